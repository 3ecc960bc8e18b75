#pragma once

#include "ui/widgets/modulescreen.h"

#include <QVector>

class FlatTextLabel;
class QAbstractItemModel;
class QEvent;

namespace arifmetika {

class ConfirmWidget;
class EnterWidget;
class PaymentAmount;
class PaymentAmountWidget;
class PaymentConfirmWidget;
class PPMessageWidget;
class ProviderCategoryWidget;
class ProviderWidget;
class TemplateWidget;

// The service-payment dialogue's screen: nine pages, one shown, and a
// caption line under them. The page id is the page's stack index.
class MainWidget : public ModuleScreen
{
    Q_OBJECT

public:
    enum PageId {
        PAGE_LOGIN = 0,
        PAGE_TEMPLATES = 1,
        PAGE_WAIT = 2,
        PAGE_MESSAGE = 3,
        PAGE_AMOUNT = 4,
        PAGE_PAYMENT_CONFIRM = 5,
        PAGE_DELETE_CONFIRM = 6,
        PAGE_CATEGORIES = 7,
        PAGE_PROVIDERS = 8,
        PAGE_COUNT = 9,
    };

    explicit MainWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Ids 1 to 8 show that page; any other empties the login input and
    // shows the login page.
    void showPage(int id);
    void setCurrentPage(int index);
    int currentPage() const { return shownPage(); }

    void setWaitText(const QString &text);
    void setMessage(const QString &text);
    void setDeleteQuestion(const QString &question, const QString &text, const QString &confirmCaption,
                           const QString &cancelCaption);
    void selectTemplateRow(int row);
    void selectProviderRow(int row);
    void resetCategoryPage();
    void setCategoryModel(QAbstractItemModel *model);
    void setProviderModel(QAbstractItemModel *model);
    void setTemplateModel(QAbstractItemModel *model);
    void setAuthModel(QAbstractItemModel *model);
    void setPaymentAmount(PaymentAmount *entry);
    void setConfirmationSource(PaymentAmount *entry);
    void resetAmountEntry();

    // Set by the module while the window shows the screen: pages then take
    // the keyboard as they are shown, and a code typed on the login page
    // logs the customer in; off, the page's input reaches nobody.
    void setLoginEnabled(bool on);
    bool isLoginEnabled() const { return loginEnabled; }

    // The login input gets the focus and the keyboard.
    void enterScreen() override;
    void grabLoginInput() { enterScreen(); }
    void releaseLoginInput() { leaveScreen(); }
    // The card reader took the key being forwarded; the login line does not see it.
    void ignoreCurrentKey() { setKeyConsumed(true); }
    QLineEdit *inputLine() const;

    EnterWidget *loginPage() const { return m_login; }
    TemplateWidget *templatePage() const { return m_templates; }
    PPMessageWidget *waitPage() const { return m_wait; }
    PPMessageWidget *messagePage() const { return m_message; }
    PaymentAmountWidget *amountPage() const { return m_amount; }
    PaymentConfirmWidget *paymentConfirmPage() const { return m_paymentConfirm; }
    ConfirmWidget *deleteConfirmPage() const { return m_deleteConfirm; }
    ProviderCategoryWidget *categoryPage() const { return m_categories; }
    ProviderWidget *providerPage() const { return m_providers; }
    QString captionText() const;

signals:
    void signalLogin(const QString &code, int method);
    void signalAffirm();
    void signalReject();
    void signalTemplateChosenIndex(int row);
    void signalCategoryChosen(const QString &account, int row);
    void signalProviderChosen(int row);
    void signalKeyboardEvent(QEvent *event);

protected:
    void keyEvent(QEvent *event) override { emit signalKeyboardEvent(event); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FlatTextLabel *m_caption = nullptr;
    EnterWidget *m_login = nullptr;
    TemplateWidget *m_templates = nullptr;
    PPMessageWidget *m_wait = nullptr;
    PPMessageWidget *m_message = nullptr;
    PaymentAmountWidget *m_amount = nullptr;
    PaymentConfirmWidget *m_paymentConfirm = nullptr;
    ConfirmWidget *m_deleteConfirm = nullptr;
    ProviderCategoryWidget *m_categories = nullptr;
    ProviderWidget *m_providers = nullptr;
    QVector<QWidget *> pageList;
    bool loginEnabled = false;
    QMetaObject::Connection loginInput;

    void pageInputGrab(int index);
    void pageInputRelease(int index);
};

} // namespace arifmetika
