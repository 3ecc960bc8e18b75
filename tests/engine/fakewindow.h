#pragma once

#include "core/cashcontrollerwindow.h"
#include "engine/cashwindow.h"

#include <QStringList>

class Cash;

// A main window that records what the engine asks of it and follows the
// screen state the way the real window's state machine would.
class FakeWindow : public CashWindow, public CashControllerWindow
{
    Q_OBJECT

public:
    struct Message
    {
        QString title;
        QString text;
        int mask = 0;
        bool hasHandler = false;
        QString button1;
        QString button2;
    };

    explicit FakeWindow(Cash *cash);

    // Closes the message screen the way the cashier would.
    void answerMessage(bool accepted);

    int state = 1; // the receipt screen
    QList<int> events;
    QList<Message> messages;
    QStringList restrictions; // "action|text|input"
    QStringList calls;        // other requests, by name
    // What the engine hands the receipt screen.
    QAbstractItemModel *chequeProxy = nullptr;
    QDataWidgetMapper *headerMapper = nullptr;
    QDataWidgetMapper *footerMapper = nullptr;
    QDataWidgetMapper *userMapper = nullptr;
    QString statusTop;
    QString versionLabel;
    QString statusToolTip;
    QStringList progress; // "range:max,min", "value:v"
    MessageHandler handler;
    QString pendingButton1;
    QString pendingButton2;

    // CashWindow
    void setMsgButton(int button, bool visible, const QString &key, const QString &label) override;
    void setMsgMessage(const QString &title, const QString &text, int mask, MessageHandler handler) override;
    bool processEvent(int eventId) override;
    int currentStateId() const override { return state; }
    void restartIdleTimer() override {}
    void tryLogin(const QString &code, bool scanner) override;
    void setExternalAuthMode() override { calls << QStringLiteral("externalAuthMode"); }
    void setRestrictionScannerData(const QString &code) override { calls << QStringLiteral("restrictionInput:") + code; }
    void setDocumentChooserScannerData(const QString &code) override { calls << QStringLiteral("documentInput:") + code; }
    void setGiftCardValue(const QString &code) override { calls << QStringLiteral("giftCard:") + code; }
    void setTobaccoScannerData(const QString &code) override { calls << QStringLiteral("tobaccoInput:") + code; }
    void setProductMarkScannerData(const QString &code) override { calls << QStringLiteral("markInput:") + code; }
    void setAgeRestrictScannerData(const QString &code) override { calls << QStringLiteral("ageInput:") + code; }
    void showRestrictionMsg(int action, const QString &text, int additionalInput) override;
    void showAgeVerify(const QString &name) override;
    void MAXAgeVerifyResponce(bool verified) override;
    void ageApprovedSlot() override;
    void MAXAgeVerifyRequest(const QString &sessionId) override;
    void showTobaccoMarkInput() override;
    void showProductMarkInput(const QString &prompt, const QString &title) override;
    void setReturnPriceSource(const GoodsRecord &) override { calls << QStringLiteral("returnPrice"); }
    bool setSalePriceSource(const GoodsRecord &) override;
    void exitMarkCheck() override {}
    void setReferenceSearchResult(int row, const CashQuantity &) override { calls << QStringLiteral("referenceRow:%1").arg(row); }
    void setReferenceInit(int, const CashCurrency &) override {}
    bool setFavorites(const QList<QPair<QString, QString>> &) override { return true; }
    void scrollToLastItem() override {}
    void refreshLayout() override { ++refreshes; }
    void clearChequeInput() override {}
    void clearChequeFooter() override {}
    void setValidateChequeInput(bool) override {}
    void setChequeEditValidatorPattern(const QSet<QString> &) override {}
    void addChequeEditValidatorPattern(const QString &) override {}
    void loadChequeCatalog(PictureStore *, GoodsCatalogue *) override {}
    void setPaymentSums(const CashCurrency &total, const CashCurrency &discount, const CashCurrency &rounding,
                        int forcedType) override
    {
        paymentSums = QStringLiteral("%1|%2|%3|%4").arg(total.toString(), discount.toString(), rounding.toString()).arg(forcedType);
    }
    void clearPaymentEntry() override {}
    void resetPaymentEntry(const QString &) override {}
    void setCloseChequeLocked(bool) override {}
    void closeChequeFinished() override
    {
        calls << QStringLiteral("closeChequeFinished");
        screenOrder << QStringLiteral("closeChequeFinished");
    }
    void setRefundChoice(const CashCurrency &total, const QString &text, int mode) override
    {
        calls << QStringLiteral("refundChoice:%1|%2|%3").arg(total.toString(), text).arg(mode);
    }
    void addPaymentType(int index, const QString &name) override { paymentTypes << QStringLiteral("%1:%2").arg(index).arg(name); }
    bool setExternalControlWidget(const ScrnParams &params) override
    {
        calls << QStringLiteral("externalScreen:") + params.title;
        return true;
    }
    void quitExternalControlWidget() override { calls << QStringLiteral("quitExternalControl"); }
    void setTerminalMenuVisible(bool) override {}
    void setStatusPrintGoods(bool) override {}
    void setVersionLabel(const QString &text) override { versionLabel = text; }
    void setStatusToolTip(const QString &text) override { statusToolTip = text; }
    void showCashBusy() override { screenOrder << QStringLiteral("showCashBusy"); }
    void hideCashBusy() override {}
    void setChequeModels(QAbstractItemModel *proxy, QItemSelectionModel *, QDataWidgetMapper *header,
                         QDataWidgetMapper *footer, QDataWidgetMapper *user) override
    {
        chequeProxy = proxy;
        headerMapper = header;
        footerMapper = footer;
        userMapper = user;
    }
    void setChequeViewOptions(bool, bool, bool, int) override {}
    void setReferenceModels(QAbstractItemModel *, QAbstractItemModel *, bool, bool, bool, bool) override {}
    void setRestrictionOptions(bool, AuthCodeTable *) override {}
    void setAuthCodeTable(AuthCodeTable *) override {}
    void setInactivityInterval(int) override {}
    void setDocumentQuery(DocQueryController *query) override { documentQuery = query; }
    void setDocumentChooserValidatorPattern(const QSet<QString> &patterns) override { documentPatterns = patterns; }
    void setEgaisModule(egais::Module *module) override { egaisModule = module; }
    void setVelmoraClient(VelmoraClient *client) override { velmoraClient = client; }
    void slotFinishArifmetikaProcess(bool) override {}
    void slotFinishManzanaProcess() override {}
    void slotFinishLoyaltyProcess(bool) override {}
    void slotLoymaxCancel() override {}
    void slotSupraCancel() override {}
    void slotEgaisDocumentRequestFinished(bool ok, const QString &text) override
    {
        calls << QStringLiteral("egaisDocument:%1:%2").arg(ok ? 1 : 0).arg(text);
    }
    void slotEgaisCancelRequestFinished(bool ok, const QString &text) override
    {
        calls << QStringLiteral("egaisCancel:%1:%2").arg(ok ? 1 : 0).arg(text);
    }
    void velmoraRequestFinished() override { calls << QStringLiteral("velmoraCards"); }
    void velmoraSendDocumentFinished() override { calls << QStringLiteral("velmoraDocument"); }
    void setStatusTopText(const QString &text, int) override { statusTop = text; }
    void setStatusBottomText(const QString &, int) override {}
    void setProgressRange(int maximum, int minimum) override { progress << QStringLiteral("range:%1,%2").arg(maximum).arg(minimum); }
    void setProgressValue(int value) override { progress << QStringLiteral("value:%1").arg(value); }

    // CashControllerWindow
    void setCurrentIndexNum(CashStateId s) override { state = int(s); }
    void restrictionExit() override {}
    void setCashInOutType(int) override {}
    void prepareCashOut(const CashCurrency &amount, bool clear) override
    {
        calls << QStringLiteral("prepareCashOut:%1:%2").arg(amount.toString()).arg(clear ? 1 : 0);
    }
    bool isExternalAuthMode() const override { return false; }
    void messageExit() override {}
    void resetDocumentSearch() override {}

    QStringList paymentTypes;
    QString paymentSums;     // "total|discount|rounding|forced type" last shown
    QStringList screenOrder; // close-screen end and busy screen, in order
    int refreshes = 0;
    bool salePriceScreenOpens = true;
    DocQueryController *documentQuery = nullptr;
    QSet<QString> documentPatterns;
    egais::Module *egaisModule = nullptr;
    VelmoraClient *velmoraClient = nullptr;

private:
    Cash *m_cash;
    int m_stateBeforeMessage = 1;
};
