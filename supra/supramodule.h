#pragma once

#include "supra/client.h"
#include "supra/controller.h"
#include "supra/datasource.h"
#include "supra/dialogueoperations.h"

#include "core/cashcurrency.h"
#include "core/integrationmodule.h"
#include "receipt/closedreceiptcheck.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>

namespace supra {

class MainWidget;
class ModuleStorage;

// Pays part of the open receipt with Supra bonus points: owns the exchange
// client, the dialogue, its data and their saved copy. A payment reaches
// the engine as an amount and a receipt text; a void refunds it.
class Module : public IntegrationModule, public DialogueOperations
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);
    ~Module() override;

    void setEnabled(bool enabled) { setModuleEnabled(enabled); }
    void setAddress(const QHostAddress &address) { m_client.setAddress(address); }
    void setPort(quint16 port) { m_client.setPort(port); }
    void setServerAddress(const QHostAddress &address) { setAddress(address); }
    void setServerPort(quint16 port) { setPort(port); }
    void setTimeout(int milliseconds) { m_client.setTimeout(milliseconds); }
    void setPosCode(const QString &code) { m_posCode = code; }
    // Loads the saved record. A payment made before a restart goes to the
    // engine again when it belongs to the receipt restored open (its
    // identity, empty when no receipt has items). The payment of a receipt
    // that the close record names as closed stays with it. Any other was
    // left by a void whose refund may not have run: it is logged, kept for
    // the cashier's message (restartNotice), and not refunded again, since
    // the service may have done it.
    void setStoragePath(const QString &path, const QString &openReceiptId, const ClosedReceiptCheck &closed);
    // The failed-refund message a restart left for the cashier; its payment
    // stays stored until restartNoticeSeen, so a stop before the cashier
    // has seen it brings it again.
    QString restartNotice() const { return m_restartNotice; }
    void restartNoticeSeen();
    void setWidget(MainWidget *screen);

    bool dataSourceFlag() const { return m_data.isPaid(); }
    bool hasCommittedOperations() const { return dataSourceFlag(); }
    void setSumm(const CashCurrency &sum);
    void setReceiptId(const QString &id) { m_data.setReceiptId(id); }
    void rollbackOperation();

    DataSource &dataSource() { return m_data; }
    Client &client() { return m_client; }
    Controller &controller() { return m_controller; }
    ModuleStorage *storage() const { return m_storage; }
    QString posCode() const { return m_posCode; }

    // DialogueOperations
    void showPage(int page) override;
    void setWaitText(const QString &text) override;
    void setMessage(const QString &text) override;
    QString lastError() const override { return m_client.errorText(); }
    void requestBalance() override;
    void requestPayment() override;
    void requestRefund() override;
    void updateBalance() override;
    void updatePayment() override;
    void updateRefund() override;
    void dumpReply() override;
    void cancelRequest() override;
    void finishProcess() override;
    void reset() override;

    void applyBalance();
    void applyPayment();

public slots:
    void slotCard(const QString &cardNumber);
    void slotAuth(const QString &pinCode);
    void slotPayment();
    void slotWidgetCancel();
    void slotRequestFinished(supra::ErrorType result);

signals:
    void signalFinishPayment(const Currency &value);
    void signalSetChequeText(const QString &chequeText);
    void signalFinishProcess();
    void signalWriteError(const QString &path);
    // A message for the cashier outside the dialogue (a refund that failed).
    void signalShowMessage(const QString &text);

private:
    // The payment a running refund gives back, kept until its first outcome
    // so that a reset meanwhile cannot lose a failure.
    struct PendingRefund
    {
        bool running = false;
        QString card;
        CashCurrency amount;
        QString authCode;
    };

    void startRequest(int transType);
    void store();
    void endRefund(bool refunded);
    static QString failedRefundText(const QString &card, const CashCurrency &amount, const QString &authCode);

    Client m_client;
    Controller m_controller;
    QPointer<MainWidget> m_screen;
    DataSource m_data;
    ModuleStorage *m_storage;
    QString m_posCode;
    PendingRefund m_refund;
    QString m_restartNotice;
};

} // namespace supra
