/*
 * Declares a window without widgets that implements the three interfaces the engine talks to.
 * Requests are kept as short texts in several lists: calls for actions, attachCalls for view
 * settings, screenOrder for the end of a sale, so that a test can check one concern without the
 * others. The state number is what the engine reads back through currentStateId, and it is changed
 * both by engine requests and by events. Some public fields are switches that a test sets
 * beforehand to choose how the window responds.
 */
#pragma once

#include "core/cashcontrollerwindow.h"
#include "engine/cashwindow.h"
#include "reportsystem/docfacility.h"
#include "reportsystem/docsearchview.h"

#include <QStringList>

class Cash;

// A main window that records what the engine asks of it and follows the
// screen state the way the real window's state machine would.
class FakeWindow : public CashWindow, public CashControllerWindow, public DocSearchView
{
    Q_OBJECT
    Q_INTERFACES(DocSearchView)

public:
    // A copy of one message as it was shown, including the buttons set up to that moment; later
    // button changes don't alter it.
    struct Message
    {
        QString title;
        QString text;
        int mask = 0;
        // The handler itself is kept in the window's handler field, and only for the latest
        // message; this flag remains for older ones.
        bool hasHandler = false;
        // Written as "key/label", or empty if the button was hidden or never set.
        QString button1;
        QString button2;
    };

    explicit FakeWindow(Cash *cash);

    // Closes the message screen the way the cashier would.
    void answerMessage(bool accepted);

    // Kept as an int because the engine asks for it as one. Tests may set it directly to start
    // from another screen.
    int state = 1; // the receipt screen
    // Also holds events the window raises itself, such as CE_EXIT after an age approval.
    QList<int> events;
    // Grows with each message, so the last entry is the one on screen while state is FSM_MESSAGE.
    QList<Message> messages;
    QStringList restrictions; // "action|text|input"
    QStringList calls;        // other requests, by name
    // What the engine hands the receipt screen.
    QAbstractItemModel *chequeProxy = nullptr;
    // The mappers stay null until setChequeModels is called, and they are not owned here.
    QDataWidgetMapper *headerMapper = nullptr;
    QDataWidgetMapper *footerMapper = nullptr;
    QDataWidgetMapper *userMapper = nullptr;
    QString statusTop;
    QString versionLabel;
    QString statusToolTip;
    QStringList progress; // "range:max,min", "value:v"
    // Belongs to the latest message and is emptied by answerMessage, so a second answer takes the
    // path without a handler.
    MessageHandler handler;
    // Filled by setMsgButton and copied into the next message. It isn't cleared by that, so a
    // following message shows the same button unless it is set again.
    QString pendingButton1;
    QString pendingButton2;

    // CashWindow
    void setMsgButton(int button, bool visible, const QString &key, const QString &label) override;
    // Buttons have to be set before this call, since the record copies them at once.
    void setMsgMessage(const QString &title, const QString &text, int mask, MessageHandler handler) override;
    // Only noted; the message screen stays until answerMessage or another state change.
    void messageExitRequest() override { calls << QStringLiteral("messageExitRequest"); }
    bool processEvent(int eventId) override;
    // The engine's view of the current screen, so a test that changes state also changes what the
    // engine does next.
    int currentStateId() const override { return state; }
    // Independent of state: moving to another screen doesn't change the answer, only the
    // itemEntryScreen field does.
    bool isItemEntryScreen() const override { return itemEntryScreen; }
    void restartIddleTimer() override {}
    bool tryLogin(const QString &code, int scan) override;
    void setExternalAuthMode() override { calls << QStringLiteral("externalAuthMode"); }
    // Like the other scanner inputs in this class that only add to calls, this shows where a scan
    // was sent, with the code after the colon. The code isn't passed back to the engine.
    void setRestrictionScannerData(const QString &code) override { calls << QStringLiteral("restrictionInput:") + code; }
    void setDocIdScannerData(const QString &code) override;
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
    void showProductMarkInput(const QString &title, const QString &prompt) override;
    // Leaves state alone; CE_SALERETPRICE is what opens that screen.
    void setReturnPriceSource(const GoodsRecord &) override { calls << QStringLiteral("returnPrice"); }
    bool setSalePriceSource(const GoodsRecord &) override;
    // The mark-check screen opens from the receipt screen only, as in the
    // window's state machine.
    void enterMarkCheck() override
    {
        // Noted even if the screen doesn't open, so a test must look at state as well to know
        // whether it did.
        calls << QStringLiteral("enterMarkCheck");
        if (state == FSM_CHEQUE)
            state = FSM_MARKCHECK;
    }
    void exitMarkCheck() override
    {
        // Unlike entering, leaving is noted only if the screen was open. A call from FSM_CHEQUE
        // adds nothing and doesn't disturb the state.
        if (state != FSM_MARKCHECK)
            return;
        calls << QStringLiteral("exitMarkCheck");
        state = FSM_CHEQUE;
    }
    void setReferenceSearchResult(int row, const CashQuantity &) override { calls << QStringLiteral("referenceRow:%1").arg(row); }
    void initReference(int, const CashCurrency &) override {}
    // Reports success without keeping the list.
    bool setFavoritesList(const QList<QPair<QString, QString>> &) override { return true; }
    void scrollChequeToLastItem() override {}
    // Counted rather than listed, as there is nothing to tell one refresh from another.
    void refreshChequeLayout() override { ++refreshes; }
    void clearChequeInput() override {}
    void clearChequeFooter() override {}
    // Flags are written as 1 or 0 throughout, here as "chequeValidateInput:1".
    void setChequeEditValidateInput(bool on) override { attachCalls << QStringLiteral("chequeValidateInput:%1").arg(on ? 1 : 0); }
    void setChequeEditValidatorPattern(const QSet<QString> &) override {}
    void addChequeEditValidatorPattern(const QString &) override {}
    void loadChequeCatalog(PictureStore *, GoodsCatalogue *) override {}
    void setPaymentSums(const CashCurrency &total, const CashCurrency &discount, const CashCurrency &rounding,
                        int forcedType) override
    {
        // Overwritten by each call, so only the last sums can be checked. The three amounts are
        // filled in together, and the forced type goes in as the fourth part.
        paymentSums = QStringLiteral("%1|%2|%3|%4").arg(total.toString(), discount.toString(), rounding.toString()).arg(forcedType);
    }
    void clearPaymentEntry() override {}
    void resetPaymentEntry(const QString &) override {}
    void setCloseChequeLocked(bool) override {}
    void setCardTerminalInfo(int) override {}
    void setServiceMinimumSum(const CashCurrency &) override {}
    void closeChequeFinished() override
    {
        // Goes to both lists: calls shows it among the other requests, screenOrder shows whether
        // it came before or after showCashBusy.
        calls << QStringLiteral("closeChequeFinished");
        screenOrder << QStringLiteral("closeChequeFinished");
    }
    void setRefundChoice(const CashCurrency &total, const QString &text, int mode) override
    {
        // Records the choice without making it. The state moves to FSM_SALERETCLOSE only with one
        // of the two refund events.
        calls << QStringLiteral("refundChoice:%1|%2|%3").arg(total.toString(), text).arg(mode);
    }
    // Entries such as "0:name" add up over the whole life of the window; a later refund doesn't
    // clear them.
    void addRefundPayment(int index, const QString &name) override { paymentTypes << QStringLiteral("%1:%2").arg(index).arg(name); }
    bool setExternalControlWidget(const ScrnParams &params) override
    {
        // Keeps only the title from the parameters, and true tells the engine that the screen was
        // opened.
        calls << QStringLiteral("externalScreen:") + params.title;
        return true;
    }
    bool quitExternalControlWidget() override
    {
        calls << QStringLiteral("quitExternalControl");
        return true;
    }
    void addTerminalFunctionsItem(bool add) override { attachCalls << QStringLiteral("terminalFunctions:%1").arg(add ? 1 : 0); }
    void setStatusPrintGoods(bool) override {}
    void setVersionLabel(const QString &text) override { versionLabel = text; }
    void setStatusToolTip(const QString &text) override { statusToolTip = text; }
    // Left out of calls on purpose of order: only screenOrder can show it next to
    // closeChequeFinished.
    void showCashBusy() override { screenOrder << QStringLiteral("showCashBusy"); }
    void hideCashBusy() override {}
    // Stores the pointers as they come, without ownership, and ignores the selection model. They
    // are valid only as long as the engine keeps the objects.
    void setChequeModels(QAbstractItemModel *proxy, QItemSelectionModel *, QDataWidgetMapper *header,
                         QDataWidgetMapper *footer, QDataWidgetMapper *user) override
    {
        chequeProxy = proxy;
        headerMapper = header;
        footerMapper = footer;
        userMapper = user;
    }
    void setChequeFontSize(int size) override { attachCalls << QStringLiteral("chequeFontSize:%1").arg(size); }
    void setReferenceModel(QAbstractItemModel *model, ReferenceProxyModel *proxy) override
    {
        // Gives 1 only if both the model and the proxy are present, so one missing pointer already
        // shows as 0.
        attachCalls << QStringLiteral("referenceModel:%1").arg(model && proxy ? 1 : 0);
    }
    void setRestrictionInputEnabled(bool on) override { attachCalls << QStringLiteral("restrictionInput:%1").arg(on ? 1 : 0); }
    void setRestrictionAuthCodes(AuthCodeTable *users) override
    {
        // Records whether a table was passed, not which one.
        attachCalls << QStringLiteral("restrictionAuthCodes:%1").arg(users ? 1 : 0);
    }
    void setIdleTimeout(int seconds) override { attachCalls << QStringLiteral("idleTimeout:%1").arg(seconds); }
    // Stores the controller only; the signals are joined in connectDocumentSearch.
    void setDocumentQuery(DocQueryController *query) override { documentQuery = query; }
    void setDocChooserValidatorPattern(const QSet<QString> &patterns) override { documentPatterns = patterns; }
    void setEgaisModule(egais::Module *module) override { egaisModule = module; }
    void setVelmoraClient(VelmoraClient *client) override { velmoraClient = client; }
    void addArifmetikaScreen() override { hostedScreens << QStringLiteral("arifmetika"); }
    void addManzanaScreen() override { hostedScreens << QStringLiteral("manzana"); }
    void addLoyaltyScreen() override { hostedScreens << QStringLiteral("loyalty"); }
    void addLoymaxScreen() override { hostedScreens << QStringLiteral("loymax"); }
    void addSupraScreen() override { hostedScreens << QStringLiteral("supra"); }
    void setChequeFooterVisible(bool visible, bool onTop) override
    {
        // Visibility comes first and position second, so a visible footer that isn't on top reads
        // "chequeFooter:1,0".
        attachCalls << QStringLiteral("chequeFooter:%1,%2").arg(visible ? 1 : 0).arg(onTop ? 1 : 0);
    }
    void setChequeVerticalHeaderVisible(bool visible) override
    {
        attachCalls << QStringLiteral("chequeLineNumbers:%1").arg(visible ? 1 : 0);
    }
    void setReferenceFooterVisible(bool visible, bool onTop) override
    {
        attachCalls << QStringLiteral("referenceFooter:%1,%2").arg(visible ? 1 : 0).arg(onTop ? 1 : 0);
    }
    void setRefVerticalHeaderVisible(bool visible) override
    {
        attachCalls << QStringLiteral("referenceLineNumbers:%1").arg(visible ? 1 : 0);
    }
    void setReferenceEnable(bool on) override { attachCalls << QStringLiteral("referenceEnable:%1").arg(on ? 1 : 0); }
    // The total is kept as formatted text, so an expected value depends on the currency format in
    // force.
    void slotCloseArifmetikaCheque(const Currency &total) override
    {
        calls << QStringLiteral("closeArifmetikaCheque:") + total.toString();
    }
    void slotFinishArifmetikaProcess(bool) override {}
    void slotFinishManzanaProcess() override {}
    void slotFinishLoyaltyProcess(bool) override {}
    void slotLoymaxCancel() override {}
    void slotSupraCancel() override {}
    void slotEgaisDocumentRequestFinished(bool ok, const QString &text) override
    {
        // A success with the text "x" reads "egaisDocument:1:x"; the text comes last, so colons
        // inside it do no harm to the first two parts.
        calls << QStringLiteral("egaisDocument:%1:%2").arg(ok ? 1 : 0).arg(text);
    }
    void slotEgaisCancelRequestFinished(bool ok, const QString &text) override
    {
        calls << QStringLiteral("egaisCancel:%1:%2").arg(ok ? 1 : 0).arg(text);
    }
    void velmoraRequestFinished() override { calls << QStringLiteral("velmoraCards"); }
    void velmoraSendDocumentFinished() override { calls << QStringLiteral("velmoraDocument"); }
    // Only the latest text is kept, and the second argument is dropped.
    void setStatusTopText(const QString &text, int) override { statusTop = text; }
    void setStatusBottomText(const QString &, int) override {}
    // Maximum comes before minimum, the reverse of Qt's own setRange, so a range from 0 to 10
    // reads "range:10,0".
    void setProgressRange(int maximum, int minimum) override { progress << QStringLiteral("range:%1,%2").arg(maximum).arg(minimum); }
    void setProgressValue(int value) override { progress << QStringLiteral("value:%1").arg(value); }

    // CashControllerWindow
    void setCurrentIndexNum(CashStateId s) override { state = int(s); }
    void restrictionExit() override {}
    void setCashInOutType(int) override {}
    void prepareCashOut(const CashCurrency &amount, bool clear) override
    {
        // The last part is 1 when the engine asks for the entry to be cleared.
        calls << QStringLiteral("prepareCashOut:%1:%2").arg(amount.toString()).arg(clear ? 1 : 0);
    }
    // Stays false even after setExternalAuthMode, which is only recorded.
    bool isExternalAuthMode() const override { return false; }
    void messageExit() override {}
    void resetDocumentSearch() override {}

    QStringList paymentTypes;
    QString paymentSums;     // "total|discount|rounding|forced type" last shown
    QStringList screenOrder; // close-screen end and busy screen, in order
    int refreshes = 0;
    // Set to false by a test to act out a price screen that refuses to open; setSalePriceSource
    // returns it.
    bool salePriceScreenOpens = true;
    // Null until the engine hands over its controller, and not owned.
    DocQueryController *documentQuery = nullptr;
    QSet<QString> documentPatterns;
    egais::Module *egaisModule = nullptr;
    VelmoraClient *velmoraClient = nullptr;
    QStringList hostedScreens; // module screens, in hosting order
    QStringList attachCalls;   // the view settings the engine hands over, in order
    // What isItemEntryScreen answers; set to false to imitate a screen that takes no items.
    bool itemEntryScreen = true;

    // DocSearchView
    void setDocumentHeaders(QAbstractItemModel *model, QItemSelectionModel *, QDataWidgetMapper *) override
    {
        // Only the model is kept for tests to read; the selection model and the mapper are
        // ignored.
        documentHeaders = model;
    }
    void setDocCashList(const QStringList &list) override { documentCashList = list; }
    void setDocShift(const QString &shift) override { documentShift = shift; }
    // Goes through the full version with mask 0 and no handler, so these messages land in the same
    // list and their answer takes the default steps, printer query included.
    void setMsgMessage(const QString &title, const QString &text) override { setMsgMessage(title, text, 0, nullptr); }
    void showDocumentChosen() override { calls << QStringLiteral("documentList"); }
    void refreshDocumentHeaders() override {}
    void connectDocumentSearch(DocQueryController *query) override;
    QAbstractItemModel *documentHeaders = nullptr;
    QStringList documentCashList;
    QString documentShift;
    // Where a scanned document id is searched, as the document-id screen
    // would ask; -1 keeps the scan to itself.
    int scannedDocumentSource = -1;

signals:
    // Connected to the controller's slots by connectDocumentSearch; emitting it earlier reaches
    // nobody.
    void signalSetDocumentOperationMask(int mask, DocFacility::DocOperation operation);
    // setDocIdScannerData sends it with an empty shift, -1 for both cash and document number, and
    // the scanned code as receiptId.
    void signalGetDocument(const QString &shift, int cash, int docNumber, int, const QString &receiptId,
                           DocFacility::DataSource source);
    // Emitted by a test in place of a cashier picking a row.
    void signalDocumentHeaderChosen(int row);

private:
    // Not owned and used unchecked by the login, message and age-check methods, so Cash has to
    // outlive the window.
    Cash *m_cash;
    // Starts at the same screen as state and is changed only when a message opens over another
    // screen.
    int m_stateBeforeMessage = 1;
};
