#pragma once

#include "core/cashcurrency.h"
#include "ui/widgets/modulescreen.h"

class FlatTextLabel;

namespace arifmetika {
class PPMessageWidget;
}

namespace loyalty {

class AmountWidget;
class DataSource;

// The loyalty-proxy dialogue's screen in the main window: the amount page,
// the wait page and the message page, one of them shown as the dialogue
// chooses.
class MainWidget : public ModuleScreen
{
    Q_OBJECT

public:
    enum Page { AmountPage = 0, WaitPage = 1, MessagePage = 2 };

    explicit MainWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool touch = false);

    void setDataSource(DataSource *source);
    // 0 amount, 1 wait, anything else the message page.
    void setCurrentPage(int page);
    void setCurrentIndex(int index);
    void setMessageTitle(const QString &text);
    void setMessage(const QString &text);
    void setWaitMessage(const QString &text);
    void resetAmountEntry();
    void activateAmountPage();
    // The window shows the screen.
    void enterScreen() override { activateAmountPage(); }

    bool eventFilter(QObject *watched, QEvent *event) override;

    AmountWidget *amountPage() const { return m_amountPage; }
    arifmetika::PPMessageWidget *waitPage() const { return m_waitPage; }
    arifmetika::PPMessageWidget *messagePage() const { return m_messagePage; }

signals:
    void signalSetBonusAmount(const Currency &amount);
    void signalSubTotal();
    void signalCancel();
    void signalCommit();

private:
    FlatTextLabel *m_footer = nullptr;
    AmountWidget *m_amountPage = nullptr;
    arifmetika::PPMessageWidget *m_waitPage = nullptr;
    arifmetika::PPMessageWidget *m_messagePage = nullptr;
    int amountIndex = 0;
    int waitIndex = 1;
    int messageIndex = 2;
};

} // namespace loyalty
