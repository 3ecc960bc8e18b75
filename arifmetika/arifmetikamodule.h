/*
 * Joins the payment dialogue to the service and to the current receipt. The dialogue asks for
 * steps through the DialogueOperations overrides; those that need the service go through one
 * Client, which carries a single request at a time, and a matching slot takes the result later.
 * The customer's code, the templates and the payment being built are members shared by these
 * steps, so a step relies on what earlier ones left there. Payments gather in m_payments, and
 * paymentCursor together with round tells which payment and which kind of request comes next.
 * Signals pass the outcome to the host.
 */
#pragma once

#include "arifmetika/authmethodlist.h"
#include "arifmetika/client.h"
#include "arifmetika/controller.h"
#include "arifmetika/dialogueoperations.h"
#include "arifmetika/payment.h"
#include "arifmetika/paymentamount.h"
#include "arifmetika/paymenttemplate.h"
#include "arifmetika/storage.h"
#include "arifmetika/templatemodel.h"
#include "arifmetika/terminalinfo.h"
#include "core/cashcurrency.h"
#include "core/integrationmodule.h"

#include <QList>
#include <QObject>
#include <QReadWriteLock>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// Forward declarations are enough here because this header uses these types just through pointers
// and references; code that calls into them needs the full headers.
class QAbstractProxyModel;
class QSortFilterProxyModel;
class ReceiptItem;

namespace arifmetika {

class MainWidget;
class ProviderCategoryModel;
class ProviderCategoryProxyModel;
class ProviderModel;
class ProviderProxyModel;

// Sells the payments of the outside service inside a receipt: runs the
// dialogue, asks the service, and keeps the receipt's payments until they
// are committed or refunded.
class Module : public IntegrationModule, public DialogueOperations, public TemplateSource
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);
    ~Module() override;

    // Set-up.
    void setPhoneRegExp(const QString &pattern);
    void setBarcodeRegExp(const QString &pattern);
    void setCardRegExp(const QString &pattern);
    void addAuthPromptRow();
    // A second name for addAuthPromptRow(), so calling both runs the same step twice.
    void addAuthCodeLogin() { addAuthPromptRow(); }
    // The flag is stored inverted: passing true clears skipServerValidation. That member starts as
    // true, so server validation is off by default.
    void setServerAuthValidation(bool on) { skipServerValidation = !on; }
    void setServers(const QString &setting);
    void setCaCertificates(const QString &path);
    void setCertificate(const QString &path, const QString &password);
    void setSyncPeriod(int minutes);
    void setTimeout(int milliseconds);
    void setChangeRoundValue(const QString &text);
    void setPrintSlipMode(const QString &text);
    int printSlipMode() const { return m_printSlipMode; }
    void setStoragePath(const QString &folder);
    void setTerminalId(int id);

    void setMainWidget(MainWidget *widget);
    QSortFilterProxyModel *categoryModel();
    QSortFilterProxyModel *providerModel();
    void enableLoginInput(bool on);

    // The terminal number known to the module; 0 until its terminal
    // information arrived.
    int terminalId() const { return terminalInfo.id > 0 ? terminalInfo.id : 0; }
    QString terminalInfoText(bool withoutPrintInfo) const;
    CashCurrency minimumSumAmount() const;
    CashCurrency minimumPaymentSum() const { return minimumSumAmount(); }

    // The receipt.
    bool setMode(const CashCurrency &total, const CashCurrency &given);
    void reset();
    void closeCheque();
    bool hasUncommittedPayments() const;
    void onPaymentRegistered(bool registered);
    void clearStateReceived();
    void markPaymentsRegistered();
    // The same marks, as the close's end names them.
    void markPaymentsFailed() { clearStateReceived(); }
    void markPaymentsPaid() { markPaymentsRegistered(); }
    // A voided receipt: only the payments no closed receipt carried go.
    void clearPayments();
    // A closed return receipt: the payments whose return lines it carried go.
    void clearRefundedPayments(const QStringList &returnLines);
    // Asks the service about payments a closed receipt left registered:
    // committed ones go, refused ones are refunded, unanswered ones stay.
    // False when there are none.
    bool resolveRegisteredPayments();
    bool hasRegisteredPayments() const;
    void removePayment(const QString &text);
    void removePaymentOfItem(const ReceiptItem &item);
    // Returns a copy of the vector: a caller may iterate over it while payments are removed, but
    // will not see later changes.
    QVector<Payment> payments() const { return m_payments; }
    CashCurrency receiptTotal() const { return m_receiptTotal; }
    Controller &controller() { return m_controller; }
    // This is the same client the module's own requests use. A request started through it occupies
    // the single slot, and the module's next one is refused until that reply has been read.
    Client &client() { return m_client; }
    Storage &storage() { return m_storage; }
    PaymentAmount &amount() { return m_amount; }

    // The dialogue's operations.
    bool processActionGetTerminalInfo();
    // The service's answer comes later, through the slot for the same request: templates asked for
    // here arrive in slotGetPaymentTemplatesFinished(). The return value therefore cannot tell how
    // the service answered.
    bool processActionGetTemplates() override;
    bool processActionCreateCustomerSpace() override;
    bool processActionDeletePaymentTemplate() override;
    bool processActionCreatePaymentTemplate() override;
    bool processActionCreatePayment() override;
    bool processActionGetPaymentFee() override;
    bool processActionCommitPayments() override;
    bool processActionGetPaymentStates() override;
    bool processActionGetMobileOperator() override;
    void cancelRequest() override;
    // This is the text of the client's latest failure. Reading the next reply overwrites or clears
    // it, so take it before another request finishes.
    QString errorText() const override { return m_client.errorMessage(); }
    void showPage(int page) override;
    void setWaitText(const QString &text) override;
    void setMessage(const QString &text) override;
    void setTemplateDeleteMode(bool on) override;
    void selectTemplateRow(int row) override;
    void askDeleteConfirmation() override;
    void removeCurrentTemplate() override;
    void resetCategoryPage() override;
    void showProvidersOfCategory() override;
    void prepareAmountEntry() override;
    bool setCurrentPaymentAmount() override;
    void preparePaymentConfirmation() override;
    QString currentPaymentErrorText() const override;
    void addCurrentPayment() override;
    bool isExtendedMode() const override { return extendedMode; }
    // Cash handed over less the receipt total: with 500 given on a receipt of 420, 80 is left to
    // spend on payments.
    CashCurrency remainingChange() const override { return m_cashGiven - m_receiptTotal; }
    bool hasTemplates() const override;
    bool hasPayments() const override { return !m_payments.isEmpty(); }
    bool hasPaymentsToRefund() const override;
    bool isScreenShown() const override;
    bool startPaymentIteration() override;
    bool hasMorePayments() const override;
    QString failedPaymentsText() const override;
    QString unconfirmedPaymentsText() const override;
    void removeFailedPayments() override;
    void emitCloseCheque() override { emit signalCloseCheque(); }
    void refund() override;
    // The refunded flag becomes the ok argument of signalFinishProcess.
    void emitFinishProcess(bool refunded) override { emit signalFinishProcess(refunded); }

    // For the template page.
    int templateCount() const override;
    PaymentTemplate templateAt(int row) const override;
    bool isTemplateUnusable(int row) const override;

signals:
    void signalCloseCheque();
    void signalRefund();
    void signalFinishProcess(bool ok);
    void terminalInfoUpdated();
    void registerPayment(const QString &description, const Currency &total, bool isRefund);
    void signalPaymentRemoved(const QString &description);
    void startSlipPrint(const QString &text);

public slots:
    void slotLogin(const QString &code, int type = 0);
    void slotCategoryDataChanged();
    void slotProviderDataChanged();
    void slotWidgetAffirm();
    void slotWidgetReject();
    void slotTemplateChosenIndex(int row);
    void slotCategoryChosen(const QString &account, int row);
    void slotProviderChosen(int row);
    // The type is spelled with its full namespace because Qt matches signal and slot signatures as
    // text, and the client registers the type under exactly this name.
    void slotGetTerminalInfoFinished(arifmetika::Client::ErrorType result);
    void slotGetPaymentTemplatesFinished(arifmetika::Client::ErrorType result);
    void slotGetMobileOperatorFinished(arifmetika::Client::ErrorType result);
    void slotCreatePaymentTemplateFinished(arifmetika::Client::ErrorType result);
    // Unlike the commit and state results, this one carries the real error of the request.
    void slotCreatePaymentFinished(arifmetika::Client::ErrorType result);
    // The client passes CET_NO_ERROR here even when the commit failed. The failure is told by the
    // client's payment state and payment answer, so the argument alone must not be taken as
    // success.
    void slotCommitPaymentFinished(arifmetika::Client::ErrorType result);
    // As with a commit, the argument is CET_NO_ERROR whatever happened; the payment state holds
    // the result.
    void slotGetPaymentStateFinished(arifmetika::Client::ErrorType result);
    void slotDeletePaymentTemplateFinished(arifmetika::Client::ErrorType result);
    void slotGetPaymentFeeFinished(arifmetika::Client::ErrorType result);
    void slotCreateCustomerSpaceFinished(arifmetika::Client::ErrorType result);

private:
    // Which requests the payment cursor walks.
    enum class Round {
        StateCheck,  // before the close
        Commit,      // after the close
        CommitState, // states of commits the service left unanswered
    };

    Controller m_controller;
    MainWidget *mainWidget = nullptr;
    PaymentAmount m_amount;
    Storage m_storage;
    ProviderCategoryModel *m_categoryModel = nullptr;
    ProviderModel *m_providerModel = nullptr;
    ProviderCategoryProxyModel *m_categoryProxy = nullptr;
    ProviderProxyModel *m_providerProxy = nullptr;
    TemplateModel *m_templateModel = nullptr;
    TemplateProxyModel *m_templateProxy = nullptr;
    // Members are destroyed in reverse order, so the client and its pending request go before the
    // storage, amount and controller declared above it.
    Client m_client;
    AuthMethodList authMethods;
    QString customerCode;
    // Kept beside customerCode because the client's customer requests take a CustomerAuth, which
    // pairs a code with its type.
    int customerCodeType = CustomerAuth::Unknown;
    TerminalInfo terminalInfo;
    // Rows count from 0, so -1 stands for no chosen template.
    int chosenTemplateIndex = -1;
    PaymentTemplate currentTemplate;
    QString accountNumber;
    PaymentTemplate newTemplate;
    Payment currentPayment;
    QVector<Payment> m_payments;
    int paymentCursor = 0; // the payment the next request is about
    Round round = Round::StateCheck;
    // Both sets hold values of the payment id type rather than positions in m_payments, so
    // removing a payment from the vector does not shift their meaning.
    QSet<qint64> awaitingState; // commits without a state from the service
    QSet<qint64> unconfirmed;   // and their states not told either
    bool extendedMode = false;
    // remainingChange() subtracts this from m_cashGiven, so both must describe the same receipt.
    CashCurrency m_receiptTotal;
    CashCurrency m_cashGiven;
    QList<PaymentTemplate> templates;
    // Mutable so that const readers such as templateCount() can lock it. A QReadWriteLock made
    // this way is not recursive: a method holding it for writing must not call another that locks
    // it, or the thread waits for itself.
    mutable QReadWriteLock templatesLock;
    bool skipServerValidation = true;
    QString logName = QStringLiteral("ArifmetikaModule");
    int m_printSlipMode = 2;
    QString messageLogText; // the message's log line when it must differ

    void log(int level, const QString &text, const char *function) const;
    bool clientIsBusy(const char *function) const;
    void processResult(Client::ErrorType result);
    void post(EventId event, const QString &text = QString());
    void resetTemplateModels();
    void clearTemplates();
    void setTemplates(const QList<PaymentTemplate> &list);
    void putTemplate(const PaymentTemplate &t);
    // A page's row as the row of the list behind its proxy.
    static int sourceRowOf(const QAbstractProxyModel *proxy, int row);
    bool isUsableInMode(const PaymentTemplate &t, const Provider &p, QString *failure) const;
    // In extended mode a payment is bounded by the change still left, for example 80 from 500
    // given on 420. Otherwise a default amount is returned and the change plays no part.
    CashCurrency changeLimit() const { return extendedMode ? remainingChange() : CashCurrency(); }
    void savePayments();
    void removeAt(int index);
    void dropUnregisteredPayments();
    void seekAwaitingPayment();
    void finishCommitState(Client::PaymentAnswer answer, const PaymentState &state);
    // The state alone cannot decide this: the client reports kFailed both when the service refused
    // a commit and when no answer arrived. The answer argument separates a known refusal from an
    // unknown outcome.
    static bool toldNotCommitted(Client::PaymentAnswer answer, const PaymentState &state);
};

} // namespace arifmetika
