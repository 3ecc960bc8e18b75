#pragma once

#include "manzana/cardmanagementrequest.h"
#include "manzana/cardmanagementresponse.h"
#include "manzana/balancerequest.h"
#include "manzana/balanceresponse.h"
#include "manzana/chequeitem.h"
#include "manzana/chequerequest.h"
#include "manzana/chequeresponse.h"
#include "manzana/chequestorage.h"
#include "manzana/client.h"
#include "manzana/controller.h"
#include "manzana/datasource.h"
#include "manzana/dialogueoperations.h"
#include "manzana/unsent.h"

#include "core/integrationmodule.h"
#include "core/udpchannel.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QVector>

#include <memory>

namespace manzana {

class MainWidget;
class ModuleStorage;

// The engine's front to the Manzana loyalty service: one dialogue per
// receipt (balance, soft cheque, bonus amount, fiscal cheque), returns and
// card changes, a retry queue of undelivered cheques and the optional
// identification control messages. Service calls run one at a time on a
// worker thread of the module's own; everything else on the GUI thread.
class Module : public IntegrationModule, public DialogueOperations
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);
    ~Module() override;

    // Configuration, in the order the settings are read.
    void setOfflineHeader(const QString &text);
    void setOfflineMessage(const QString &text);
    void setUrl(const QString &url);
    void setOrgName(const QString &text);
    void setRequestPrefix(const QString &prefix);
    void setOrganization(const QString &text);
    void setUnit(const QString &text);
    void setPos(const QString &text);
    void setUsername(const QString &text);
    void setPassword(const QString &text);
    void setRealm(const QString &text);
    void setConnTimeout(int ms);
    void setSendTimeout(int ms);
    void setRecvTimeout(int ms);
    void setStoragePath(const QString &path);
    void setControlServer(const QString &address, quint16 port);
    void setCashNumber(int number) { m_cashNumber = number; }
    void setUnsentDelay(int seconds) { m_unsent->setDelay(seconds); }
    void setUnsentKeepDays(qint8 days) { m_unsent->setKeepDays(days); }
    void startUnsent() { m_unsent->slotTimer(); }

    // For the engine and the main window.
    void setWidget(MainWidget *widget);
    void resetSession();
    void setCardNumber(const QString &number) { m_dataSource->setCardNumber(number); }
    QString cardNumber() const { return m_dataSource->storedCardNumber(); }
    void setUserStatus(int status) { m_dataSource->setUserStatus(status); }
    int userStatus() const { return m_dataSource->userStatus(); }
    QString userStatusText() const { return m_dataSource->userStatusText(); }
    void setCashierName(const QString &name) { m_cashierName = name; }
    void setDocumentNumber(int number) { m_documentNumber = number; }
    void setBalanceRequest(const BalanceRequest<> &request);
    void setChequeRequest(const ChequeRequest<> &request);
    const ChequeRequest<> &chequeRequest() const { return m_chequeRequest; }
    int chequeOperationType() const { return m_chequeRequest.operationType(); }
    void requestBalance() { m_controller.processEvent(EVENT_REQUEST_BALANCE); }
    void requestCheque() { m_controller.processEvent(EVENT_REQUEST_CHEQUE); }
    void requestFiscalCheque() { m_controller.processEvent(EVENT_REQUEST_CHEQUE_FISCAL); }
    void requestReturn() { m_controller.processEvent(EVENT_REQUEST_RETURN); }
    void requestCardChange() { m_controller.processEvent(EVENT_REQUEST_CARDCHANGE); }
    void clearCoupons() override { m_dataSource->clearCoupons(); }
    // The result of this receipt is committed in the service.
    bool dataSourceFlag() const { return m_dataSource->isFinal(); }
    bool hasDelayedRequest() const { return m_delayedRequest; }
    void rollbackFiscalCheque();
    void queueChequeRollback() { rollbackFiscalCheque(); }
    void finishReceipt(bool closedOk);
    void setReturnReference(const ChequeRequest<> &request, const QString &number, const QDateTime &utcTime);
    // The stored cheque is the return of a sale loaded for a refund.
    bool hasReturnSource() const { return m_chequeRequest.operationType() == Return; }

    DataSource *dataSource() const { return m_dataSource; }
    Controller &controller() { return m_controller; }
    Unsent &unsent() { return *m_unsent; }
    bool isCallRunning() const { return m_watcher.isRunning(); }
    const BalanceResponse<> &balanceResponse() const { return m_balanceResponse; }
    const ChequeResponse<> &chequeResponse() const { return m_chequeResponse; }
    const CardManagementRequest<> &cardManagementRequest() const { return m_cardManagementRequest; }
    const BalanceRequest<> &balanceRequest() const { return m_balanceRequest; }

    // Dialogue operations for the controller.
    bool startBalanceRequest() override;
    bool startSoftChequeRequest() override;
    bool startFiscalChequeRequest() override;
    bool startCardChangeRequest() override;
    void cancelRequest() override;
    void showPage(int page) override;
    void showProgress(const QString &text) override;
    void setMessage(const QString &text) override;
    QString lastErrorText() const override { return m_client.lastError(); }
    void finishProcess() override { emit signalFinishProcess(); }
    void fillWidget(bool ok) override;
    void commitBonusAmount(bool ok) override;
    void setDelayedRequest(bool delayed) override;
    void applyBalanceResponse() override;
    bool cardStatusAllowed() const override;
    bool identificationRequired() const override { return m_dataSource->userStatus() == 1; }
    void sendIdentificationRequest() override;
    void sendIdentificationReject() override;
    void takeSoftChequeResult() override;
    void copySoftChequeResult() override;
    void prepareChequeRepeat() override;
    bool hasInapplicableCoupons() const override { return m_dataSource->hasNotApplicableCoupons(); }
    void dropInapplicableCoupons() override { m_dataSource->removeNotApplicableCoupons(); }
    void enterCouponsReview() override;
    void leaveCouponsReview() override;
    bool hasCashierMessage() const override { return !m_dataSource->cashierMessage().isEmpty(); }
    void showCashierMessage() override;

    int sendControlMessage(const QString &text);

signals:
    void signalCommitBonusAmount(const QVector<manzana::ChequeItem<> > &items, const QString &info);
    void signalWriteError(const QString &path);
    void signalFinishProcess();

public slots:
    void slotFunctionFinished();
    void slotSetBonusAmount(const CashCurrency &value);
    void slotWidgetAffirm();
    void slotWidgetReject();
    void slotUserVerified();
    void slotSaveState();
    void slotCardChange(const QString &cardOld, const QString &cardNew);

private:
    enum class CallKind { Balance, SoftCheque, FiscalCheque, CardManagement };
    // The worker's own copies of one call's request and answer.
    struct Call
    {
        CallKind kind = CallKind::Balance;
        BalanceRequest<> balanceRequest;
        ChequeRequest<> chequeRequest;
        CardManagementRequest<> cardManagementRequest;
        BalanceResponse<> balanceResponse;
        ChequeResponse<> chequeResponse;
        CardManagementResponse<> cardManagementResponse;
    };

    ModuleStorage *m_storage;
    // The cheque request and the two flags below, kept as they change.
    ChequeStorage *m_chequeStorage;
    Controller m_controller;
    QPointer<MainWidget> m_widget;
    DataSource *m_dataSource;
    Client m_client;
    bool m_commitPending = true;
    Unsent *m_unsent;
    QString m_logCategory = QStringLiteral("ManzanaModule");
    QThreadPool m_pool;
    QFutureWatcher<int> m_watcher;
    std::shared_ptr<Call> m_call;
    bool m_cancelled = false;
    QString m_offlineHeader;
    QString m_offlineMessage;
    BalanceRequest<> m_balanceRequest;
    ChequeRequest<> m_chequeRequest;
    CardManagementRequest<> m_cardManagementRequest;
    BalanceResponse<> m_balanceResponse;
    ChequeResponse<> m_chequeResponse;
    CardManagementResponse<> m_cardManagementResponse;
    UdpChannel m_controlChannel;
    QString m_cashierName;
    int m_cashNumber = 0;
    int m_documentNumber = 0;
    bool m_controlEnabled = false;
    bool m_delayedRequest = false;

    bool startThreadedFunction(const std::shared_ptr<Call> &call);
    static int runCall(Client *client, Call *call);
    // The thread bodies, one per kind of call.
    static int balanceCall(Client *client, Call *call);
    static int softChequeCall(Client *client, Call *call);
    static int fiscalChequeCall(Client *client, Call *call);
    static int cardManagementCall(Client *client, Call *call);
    void mirrorDiscount(ChequeRequest<> &request) const;
    ChequeRequest<> queuedCopy(OperationType type) const;
    void saveState();
    void saveCheque();
    void log(int level, const QString &text, const char *function) const;
    QString controlMessage(const QString &event, const QString &extraKey, const QString &extraValue) const;
    static QString decodeLineBreaks(const QString &text);
};

} // namespace manzana
