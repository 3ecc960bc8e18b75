#pragma once

#include "core/cashcurrency.h"
#include "ui/widgets/modulescreen.h"

class FlatTextLabel;

namespace arifmetika {
class PPMessageWidget;
}

namespace loymax {

class AmountWidget;
class DataSource;

// The Loymax dialogue's screen in the main window: the bonus amount page,
// the payment confirmation, the progress of a request and a message, with
// the service's caption under them. The dialogue chooses the page by its
// code; the screen reports the cashier's input by signals.
class MainWidget : public ModuleScreen
{
    Q_OBJECT

public:
    // Page codes as the dialogue names them.
    enum Page { AmountPage = 0, ProgressPage = 1, MessagePage = 2, ConfirmationPage = 3 };

    explicit MainWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool touch = false);

    void setDataSource(DataSource *source);
    // Shows the page of the code; a code other than 0, 1 and 3 is the message.
    void setPage(int code);
    // The code of the page shown.
    int currentPage() const;
    void setProgressText(const QString &text);
    void setMessage(const QString &text);
    QString progressText() const;
    QString message() const;
    // The amount page's typing starts anew.
    void reset();
    void enterScreen() override;

    AmountWidget *amountPage() const { return m_amount; }
    arifmetika::PPMessageWidget *confirmationPage() const { return m_confirmation; }
    arifmetika::PPMessageWidget *messagePage() const { return m_message; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signalPaymentConfirmed();
    void signalSetBonusAmount(const Currency &value);
    void signalCloseCheque();
    void signalRefundCheque();
    void signalCancel();

private:
    AmountWidget *m_amount = nullptr;
    arifmetika::PPMessageWidget *m_confirmation = nullptr;
    arifmetika::PPMessageWidget *m_progress = nullptr;
    arifmetika::PPMessageWidget *m_message = nullptr;
    FlatTextLabel *m_caption = nullptr;
};

} // namespace loymax
