#pragma once

#include "supra/dialogueoperations.h"

#include "ui/widgets/modulescreen.h"

class FlatTextLabel;
class QEvent;
class QLineEdit;

namespace arifmetika {
class PPMessageWidget;
}

namespace supra {

class AmountWidget;
class AuthWidget;
class CardWidget;
class DataSource;

// The Supra dialogue's screen in the main window: the card, last-digits,
// amount, wait and message pages over a title line. The pages collect
// input; the dialogue chooses the page. Key presses of the card field reach
// the window, which reads a magnetic card from them.
class MainWidget : public ModuleScreen
{
    Q_OBJECT

public:
    explicit MainWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool touch = false);

    // Kinds outside 0..4 show the wait page.
    void showPage(int kind);
    void setDataSource(DataSource *source);
    void setMessage(const QString &text);
    void setWaitText(const QString &text);
    void clearCardInput();
    void swallowNextCardKey() { setKeyConsumed(true); }

    QString message() const;
    QString waitText() const;
    QLineEdit *cardLine() const;
    QLineEdit *authLine() const;
    QLineEdit *amountLine() const;
    CardWidget *cardPage() const { return m_card; }
    AuthWidget *authPage() const { return m_auth; }
    AmountWidget *amountPage() const { return m_amount; }
    arifmetika::PPMessageWidget *waitPage() const { return m_wait; }
    arifmetika::PPMessageWidget *messagePage() const { return m_message; }

signals:
    void signalCard(const QString &cardNumber);
    void signalAuth(const QString &pinCode);
    void signalPayment();
    void signalCancel();
    void signalKeyboardEvent(QEvent *event);
    void signalRefundCheque();

protected:
    void keyEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CardWidget *m_card = nullptr;
    AuthWidget *m_auth = nullptr;
    AmountWidget *m_amount = nullptr;
    arifmetika::PPMessageWidget *m_wait = nullptr;
    arifmetika::PPMessageWidget *m_message = nullptr;
    FlatTextLabel *m_title = nullptr;
};

} // namespace supra
