#pragma once

#include "loymax/client.h"
#include "loymax/controller.h"
#include "loymax/datasource.h"
#include "loymax/dialogueoperations.h"
#include "loymax/rootrequest.h"
#include "loymax/rootresponse.h"
#include "loymax/unsent.h"

#include "core/cashcurrency.h"
#include "core/integrationmodule.h"

#include <QList>
#include <QPointer>
#include <QString>

namespace loymax {

class MainWidget;
class ModuleStorage;

// The engine's front to the Loymax bonus and discount service. For the
// receipt in progress it keeps the dialogue data, builds each request from
// it, applies each answer and tells the engine the results by signals; the
// dialogue controller decides the order of the requests. Confirmations and
// cancellations go through the unsent queue.
class Module : public IntegrationModule, public DialogueOperations
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);
    ~Module() override;

    // Start-up.
    void setEnabled(bool enabled) { setModuleEnabled(enabled); }
    void setUrl(const QString &url);
    void setSslCertificate(const QString &path);
    void setUsername(const QString &username);
    void setPassword(const QString &password);
    void setTimeout(int milliseconds);
    // Loads the stored dialogue data and the unsent queue from the folder; a
    // finished bonus payment reaches the engine again.
    void setStoragePath(const QString &path);
    void setUnsentDelay(int seconds);
    // One pass of the unsent queue at once.
    void processUnsent();
    void setWidget(MainWidget *widget);

    // The receipt.
    void startDialogue();
    void resetDialogue() { startDialogue(); }
    void setCardNumber(const QString &number);
    void setCheque(const Cheque &cheque);
    void setCashier(const QString &name);
    void setAvailableAmount(const CashCurrency &amount);
    void setPays(const QList<Pay> &pays);
    void setPayments(const QList<Pay> &pays) { setPays(pays); }
    void setRefundTransactionId(quint64 id);
    void requestBalance();
    // False when nothing was started: the purchase is registered already.
    bool requestDiscount();
    void requestRefund();
    void confirmOperations();
    void cancelOperations();
    // The same, as the receipt's end names them: the stored request queued
    // to be sent, or its roll-back.
    void queueConfirmation() { confirmOperations(); }
    void queueRollback() { cancelOperations(); }
    void reset();

    bool isPaymentDone() const { return m_data.isPaymentDone(); }
    quint64 refundTransactionId() const { return m_data.refundTransactionId(); }
    bool hasRefundTransaction() const { return refundTransactionId() != 0; }
    bool hasDataSourceItems() const { return !m_data.operationIds().isEmpty(); }
    quint64 paymentTransactionId() const { return m_data.paymentTransactionId(); }
    quint64 discountTransactionId() const { return m_data.depositTransactionId(); }
    // The accrual text of the receipt; not empty once the registration ended.
    QString pendingText() const { return m_accrualText; }
    QString paymentText() const { return m_paymentText; }
    QString refundText() const { return m_refundText; }
    // The cheque number of the receipt the dialogue data belongs to.
    QString chequeNumber() const { return m_data.cheque().chequeNumber; }

    DataSource &dataSource() { return m_data; }
    const DataSource &dataSource() const { return m_data; }
    Controller &controller() { return m_controller; }
    Client &client() { return m_client; }
    Unsent &unsent() { return m_unsent; }
    ModuleStorage *storage() const { return m_storage; }
    const RootRequest &currentRequest() const { return m_request; }

    // What the controller asks for.
    void showPage(int page) override;
    void showProgress(const QString &text) override;
    void setMessage(const QString &text) override;
    QString errorString() const override;
    bool sendRequest() override;
    void abortRequest() override;
    void finishProcess() override;
    void buildDirectDiscountRequest() override;
    void buildAvailableAmountRequest() override;
    void buildPaymentRequest() override;
    void applyBalance() override;
    void applyDirectDiscount() override;
    void applyAvailableAmount() override;
    void applyDiscount() override;
    void applyPayment() override;
    void applyRefund() override;
    void makeAccrualText(bool ok) override;
    void makePaymentText(bool ok) override;
    void makeRefundText(bool ok, const CashCurrency &paymentRefund, const CashCurrency &discountRefund) override;
    void emitCloseCheque() override;
    void emitRefundCheque() override;

    void buildBalanceRequest();
    void buildDiscountRequest();
    void buildRefundRequest();
    void buildConfirmRequests();
    void buildCancelRequests();

public slots:
    void slotPaymentConfirmed();
    void slotWidgetCancel();
    void slotSetBonusAmount(const Currency &value);
    void slotRequestFinished(const loymax::RootResponse &response, loymax::ErrorType error);

signals:
    void signalFinishProcess();
    void signalFinishDirectDiscount(const Currency &value);
    void signalFinishPayment(const Currency &value);
    void signalFinishRefund(const Currency &value);
    void signalSetChequeText(const QString &text);
    void signalCloseCheque();
    void signalRefundCheque();
    void signalWriteError(const QString &path);

private:
    bool post(EventId event);
    void save();
    Card card() const;
    // The list of the answer the running request reads; empty for a
    // request that expects none.
    QString missingAnswerList() const;

    const QString m_logCategory = QStringLiteral("LoymaxModule");
    Client m_client;
    Unsent m_unsent;
    Controller m_controller;
    QPointer<MainWidget> m_widget;
    DataSource m_data;
    ModuleStorage *m_storage = nullptr;
    QString m_paymentText;
    QString m_accrualText;
    QString m_refundText;
    RootRequest m_request;
    RootResponse m_response;
    QString m_answerError; // a successful answer without the list it needs
    bool m_aborting = false;
    bool m_inEvent = false;
};

} // namespace loymax
