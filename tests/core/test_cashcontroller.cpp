/*
 * Tests CashController, the state machine behind the till's screens, against a fake engine and a
 * fake window that write their calls to one shared list. Rig wires the three together; a test
 * feeds events through processEvent and compares the resulting state, the screen shown and the
 * recorded calls. A table of transitions, with a path to each state and the ways each guard can
 * refuse, is run for every state and event, and further tests cover history, call order, log
 * lines, names and the link to the engine. Clear the list before the event under test, because the
 * events leading up to it are recorded too.
 */
#include "core/cashcontroller.h"
#include "core/cashcontrollerengine.h"
#include "core/cashcontrollerwindow.h"
#include "core/logwriter.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMap>
#include <QTimer>

#include <functional>
#include <map>
#include <vector>

namespace {

using C = CashController;

// Both fakes write to one list, so the order across engine and window shows.
// Questions to the engine are recorded as "ask ...", everything else by name.
struct Recording
{
    // Entries are plain text compared as whole lists, so changing the wording in a fake means
    // changing the expected lists that spell it.
    QStringList calls;
};

// Yes/no questions go through ask(), which records the question and looks up a scripted answer.
// Commands only leave their name and arguments, except startLoyaltyCardRequests(), which can also
// run a hook.
class FakeEngine : public CashControllerEngine
{
public:
    explicit FakeEngine(Recording *r) : rec(r) {}

    // Scripted answers; anything not scripted agrees (a card payment is not running).
    QMap<QString, bool> answers;
    // Decides whether the close screen is locked: 0 is expected to give setCloseChequeLocked(1),
    // and 3 gives setCloseChequeLocked(0).
    int itemCount = 0;
    // Lets a test call back into the controller while it is still inside an entry action. Empty by
    // default, in which case the call is only recorded.
    std::function<void()> onStartLoyalty;
    // Kept so that a test can check which window the controller handed over, since the recorded
    // line does not say.
    CashControllerWindow *attached = nullptr;

    void attachMainWidget(CashControllerWindow *w) override
    {
        attached = w;
        rec->calls << QStringLiteral("attachMainWidget");
    }
    bool hasOperatorRights() override { return ask(QStringLiteral("hasOperatorRights")); }
    // The operation number is part of the question, and so part of the key in answers. Refusing
    // "checkOperationRights(9)" leaves operations 0 and 1 allowed.
    bool checkOperationRights(int op) override { return ask(QStringLiteral("checkOperationRights(%1)").arg(op)); }
    bool checkNoOpenDocument(int op) override { return ask(QStringLiteral("checkNoOpenDocument(%1)").arg(op)); }
    bool canChequeClose() override { return ask(QStringLiteral("canChequeClose")); }
    // The one question where yes is the obstacle, so it defaults to false. With the general
    // default of true, leaving the card page would be refused in every unscripted test.
    bool isCardPaymentInProcess() override { return ask(QStringLiteral("isCardPaymentInProcess"), false); }
    bool checkFiscalReportAllowed() override { return ask(QStringLiteral("checkFiscalReportAllowed")); }

    void logOut() override { rec->calls << QStringLiteral("logOut"); }
    void enableScanner() override { rec->calls << QStringLiteral("scanner on"); }
    void disableScanner() override { rec->calls << QStringLiteral("scanner off"); }
    void resetEmptyReceiptView() override { rec->calls << QStringLiteral("resetEmptyReceiptView"); }
    // Centred text is the normal case and adds nothing to the line. Text sent without centring
    // gets a suffix, so a wrong flag breaks the list comparison. Both placeholders are filled in
    // one arg() call, which keeps a "%2" inside the text from being replaced.
    void showCustomerDisplayText(const QString &text, bool centre) override
    {
        rec->calls << QStringLiteral("display %1%2").arg(text, centre ? QString() : QStringLiteral(" (not centred)"));
    }
    void clearCashTotalsCache() override { rec->calls << QStringLiteral("clearCashTotalsCache"); }
    void resetPaymentEntry(const QString &text) override
    {
        rec->calls << QStringLiteral("resetPaymentEntry(%1)").arg(text);
    }
    // The call is recorded before the hook runs, so whatever the hook triggers appears after it in
    // the list.
    void startLoyaltyCardRequests() override
    {
        rec->calls << QStringLiteral("startLoyaltyCardRequests");
        if (onStartLoyalty)
            onStartLoyalty();
    }
    // Written out by hand because ask() answers only yes or no, but with the same "ask " prefix so
    // that it reads as a question in the lists.
    int chequeItemCount() override
    {
        rec->calls << QStringLiteral("ask chequeItemCount");
        return itemCount;
    }
    void showTotalOnCustomerDisplay() override { rec->calls << QStringLiteral("showTotalOnCustomerDisplay"); }
    void initReference() override { rec->calls << QStringLiteral("initReference"); }
    // The window has a method of the same name, so both fakes put their side in front. Without
    // that, a call to the wrong object would look the same in the list.
    void prepareCashOut() override { rec->calls << QStringLiteral("engine prepareCashOut"); }
    void prepareReports() override { rec->calls << QStringLiteral("prepareReports"); }
    // The flag is expected as 1 or 0 in the lists: 1 when the service payment screen is entered, 0
    // when it is left.
    void enableArifmetikaLogin(bool on) override
    {
        rec->calls << QStringLiteral("enableArifmetikaLogin(%1)").arg(on);
    }
    void finishReference() override { rec->calls << QStringLiteral("finishReference"); }
    // Not recorded, so expected lists have no entry for it. The number still shows up in the text
    // "display КАССА 7".
    int cashNumber() const override { return 7; }

private:
    // The text given here is both the recorded line, after "ask ", and the key for the scripted
    // answer. A key that does not match it exactly is ignored without notice and the default is
    // returned.
    bool ask(const QString &question, bool byDefault = true)
    {
        rec->calls << QStringLiteral("ask ") + question;
        return answers.value(question, byDefault);
    }
    // Not owned. The Recording has to outlive the fake.
    Recording *rec;
};

// Stands in for the main window. It remembers which screen was last put in front and reports that
// back when asked, so the controller sees a window that follows its own commands.
class FakeWindow : public CashControllerWindow
{
public:
    explicit FakeWindow(Recording *r) : rec(r) {}

    // Starts at the login screen, which is also the state of a fresh controller, and afterwards
    // changes only through setCurrentIndexNum().
    int shown = FSM_LOGIN; // the screen in front
    // Read when the exit menu is entered. If true, the controller is expected to end the program
    // unless a card payment is running.
    bool externalAuth = false;

    // The state number is recorded as it is, so "show 8" in a list means that the screen of
    // FSM_MESSAGE was put in front.
    void setCurrentIndexNum(CashStateId state) override
    {
        shown = state;
        rec->calls << QStringLiteral("show %1").arg(int(state));
    }
    // Answers with the last screen shown. On entry to the receipt the question comes before "show
    // 1", so the answer there is still the screen being left. Recording works in a const method
    // because only the pointer is const here, not the list behind it.
    int currentStateId() const override
    {
        rec->calls << QStringLiteral("ask window currentStateId");
        return shown;
    }
    void restrictionExit() override { rec->calls << QStringLiteral("restrictionExit"); }
    void setCloseChequeLocked(bool locked) override
    {
        rec->calls << QStringLiteral("setCloseChequeLocked(%1)").arg(locked);
    }
    void setCashInOutType(int type) override { rec->calls << QStringLiteral("setCashInOutType(%1)").arg(type); }
    // Records the amount and then the clear flag. Entering cash-in is expected to give "window
    // prepareCashOut(0,1)", a zero amount with clear set.
    void prepareCashOut(const CashCurrency &amount, bool clear) override
    {
        rec->calls << QStringLiteral("window prepareCashOut(%1,%2)").arg(amount.value()).arg(clear);
    }
    // The maximum comes first, in the parameters and in the recorded line: "setProgressRange(1,0)"
    // means a maximum of 1 and a minimum of 0.
    void setProgressRange(int maximum, int minimum) override
    {
        rec->calls << QStringLiteral("setProgressRange(%1,%2)").arg(maximum).arg(minimum);
    }
    void setProgressValue(int value) override { rec->calls << QStringLiteral("setProgressValue(%1)").arg(value); }
    bool isExternalAuthMode() const override
    {
        rec->calls << QStringLiteral("ask window isExternalAuthMode");
        return externalAuth;
    }
    void messageExit() override { rec->calls << QStringLiteral("messageExit"); }
    void resetDocumentSearch() override { rec->calls << QStringLiteral("resetDocumentSearch"); }

private:
    Recording *rec;
};

// A controller with both fakes, handed its engine as the main window does.
struct Rig
{
    // Connecting the engine makes the controller call attachMainWidget(), which is recorded. The
    // list is then emptied so that a test starts with no calls from the set-up.
    Rig() : engine(&rec), window(&rec), controller(&window)
    {
        controller.setCash(&engine);
        rec.calls.clear();
    }
    // For steps that must succeed on the way to the situation under test. A failed ASSERT returns
    // from feed() only, not from the calling test, so a test that depends on the state reached
    // should check it as well.
    void feed(std::initializer_list<int> events)
    {
        for (int e : events)
            ASSERT_TRUE(controller.processEvent(CashEvent(e))) << C::eventName(e).toStdString() << " in " << controller.getStateId();
    }
    // Members are built in this order and destroyed in reverse. The fakes keep a pointer to rec
    // and the controller gets a pointer to window, so rec has to come first and the controller
    // last.
    Recording rec;
    FakeEngine engine;
    FakeWindow window;
    CashController controller;
};

// ---------------------------------------------------------------------------
// The transition table, transcribed from the screen flow.

enum Guard { G_NONE, G_LOGIN, G_REFERENCE, G_CASHIN, G_CASHOUT, G_CLOSE, G_EXITCARD, G_FISCALDATES, G_EXITBUSY };
// Marks a target that depends on history instead of being fixed. It cannot clash with a real
// state, since their numbers run from 0 to 34.
const int BACK = -1;

// One allowed transition. A pair of state and event without a row must be refused, so leaving a
// row out is a statement too.
struct Row
{
    int state;
    int event;
    // A state number, or BACK for the state from which this screen was entered.
    int target;
    // The condition that must agree before the transition is taken. refusals() turns it into the
    // ways in which it can say no.
    Guard guard;
};

// Built on the first call and then shared by reference. Each pair of state and event may appear
// once, which EveryStateAndEvent checks before using the rows.
const std::vector<Row> &table()
{
    // The guard belongs to the pair, not to the target: CE_LOYMAX needs G_CLOSE from the receipt
    // but nothing from the close screen, while CE_CASHOUT has G_CASHOUT from both the receipt and
    // the report menu. Some screens cannot be left by the usual events. The card page takes
    // neither CE_LOGIN, CE_EXIT nor CE_CANCEL, and the busy screen takes only CE_EXITCASHBUSY.
    static const std::vector<Row> rows = {
        {FSM_LOGIN, C::CE_LOGINREQUEST, FSM_CHEQUE, G_LOGIN},
        {FSM_LOGIN, C::CE_MESSAGE, FSM_MESSAGE, G_NONE},
        {FSM_LOGIN, C::CE_CASHBUSY, FSM_CASHBUSY, G_NONE},
        {FSM_CHEQUE, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_CHEQUE, C::CE_REFERENCE, FSM_REFERENCE, G_REFERENCE},
        {FSM_CHEQUE, C::CE_EXIT, FSM_EXITMENU, G_NONE},
        {FSM_CHEQUE, C::CE_CLOSECHEQUE, FSM_CLOSECHEQUE, G_CLOSE},
        {FSM_CHEQUE, C::CE_MANZANA, FSM_MANZANA, G_NONE},
        {FSM_CHEQUE, C::CE_LOYALTY, FSM_LOYALTY, G_NONE},
        {FSM_CHEQUE, C::CE_LOYMAX, FSM_LOYMAX, G_CLOSE},
        {FSM_CHEQUE, C::CE_REPORTS, FSM_REPORTMENU, G_NONE},
        {FSM_CHEQUE, C::CE_CASHIN, FSM_CASH_IN, G_CASHIN},
        {FSM_CHEQUE, C::CE_CASHOUT, FSM_CASH_OUT, G_CASHOUT},
        {FSM_CHEQUE, C::CE_MESSAGE, FSM_MESSAGE, G_NONE},
        {FSM_CHEQUE, C::CE_REC_ACT1, FSM_CHOOSE_RECEIPT_ACT_1, G_NONE},
        {FSM_CHEQUE, C::CE_SALERETPRICE, FSM_SALERETPRICE, G_NONE},
        {FSM_CHEQUE, C::CE_SALERETCLOSE, FSM_REFUND_PAYCHOOSE, G_NONE},
        {FSM_CHEQUE, C::CE_REFUND_CASH_CHOSEN, FSM_SALERETCLOSE, G_NONE},
        {FSM_CHEQUE, C::CE_CUSTOMER_ADDRESS, FSM_CUSTOMER_ADDRESS, G_NONE},
        {FSM_CHEQUE, C::CE_GIFT_CARD_INPUT, FSM_GIFT_CARD_INPUT, G_NONE},
        {FSM_CHEQUE, C::CE_ENTERARIFMETIKA, FSM_ARIFMETIKA, G_NONE},
        {FSM_CHEQUE, C::CE_SUPRA, FSM_SUPRA, G_CLOSE},
        {FSM_CHEQUE, C::CE_RESTRICT, FSM_RESTRICT, G_NONE},
        {FSM_CHEQUE, C::CE_FAVORITES, FSM_FAVORITES, G_NONE},
        {FSM_CHEQUE, C::CE_SALEPRICE, FSM_SALEPRICE, G_NONE},
        {FSM_CHEQUE, C::CE_EGAIS, FSM_EGAIS, G_NONE},
        {FSM_CHEQUE, C::CE_CASHBUSY, FSM_CASHBUSY, G_NONE},
        {FSM_CHEQUE, C::CE_TOBACCOMARK, FSM_TOBACCOMARK, G_NONE},
        {FSM_CHEQUE, C::CE_PRODUCTMARK, FSM_PRODUCTMARK, G_NONE},
        {FSM_CHEQUE, C::CE_MARKCHECK, FSM_MARKCHECK, G_NONE},
        {FSM_CHEQUE, C::CE_VELMORA, FSM_VELMORA, G_NONE},
        {FSM_CHEQUE, C::CE_AGERESTRICT, FSM_AGERESTRICT, G_NONE},
        {FSM_CLOSECHEQUE, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_CLOSECHEQUE, C::CE_EXIT, FSM_CHEQUE, G_NONE},
        {FSM_CLOSECHEQUE, C::CE_CANCEL, FSM_CHEQUE, G_NONE},
        {FSM_CLOSECHEQUE, C::CE_LOYALTY, FSM_LOYALTY, G_NONE},
        {FSM_CLOSECHEQUE, C::CE_LOYMAX, FSM_LOYMAX, G_NONE},
        {FSM_CLOSECHEQUE, C::CE_MESSAGE, FSM_MESSAGE, G_NONE},
        {FSM_CLOSECHEQUE, C::CE_ENTERCARDPAYMENT, FSM_CARDPAYMENT, G_NONE},
        {FSM_CLOSECHEQUE, C::CE_ENTERARIFMETIKA, FSM_ARIFMETIKA, G_NONE},
        {FSM_CLOSECHEQUE, C::CE_RESTRICT, FSM_RESTRICT, G_NONE},
        {FSM_CLOSECHEQUE, C::CE_CASHBUSY, FSM_CASHBUSY, G_NONE},
        {FSM_REFERENCE, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_REFERENCE, C::CE_EXIT, FSM_CHEQUE, G_NONE},
        {FSM_REFERENCE, C::CE_CANCEL, FSM_CHEQUE, G_NONE},
        {FSM_REFERENCE, C::CE_MESSAGE, FSM_MESSAGE, G_NONE},
        {FSM_REFERENCE, C::CE_CASHBUSY, FSM_CASHBUSY, G_NONE},
        {FSM_CASH_IN, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_CASH_IN, C::CE_EXIT, BACK, G_NONE},
        {FSM_CASH_IN, C::CE_CANCEL, BACK, G_NONE},
        {FSM_CASH_IN, C::CE_MESSAGE, FSM_MESSAGE, G_NONE},
        {FSM_CASH_IN, C::CE_CASHBUSY, FSM_CASHBUSY, G_NONE},
        {FSM_CASH_OUT, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_CASH_OUT, C::CE_EXIT, BACK, G_NONE},
        {FSM_CASH_OUT, C::CE_CANCEL, BACK, G_NONE},
        {FSM_CASH_OUT, C::CE_MESSAGE, FSM_MESSAGE, G_NONE},
        {FSM_CASH_OUT, C::CE_CASHBUSY, FSM_CASHBUSY, G_NONE},
        {FSM_REPORTMENU, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_REPORTMENU, C::CE_EXIT, FSM_CHEQUE, G_NONE},
        {FSM_REPORTMENU, C::CE_CANCEL, FSM_CHEQUE, G_NONE},
        {FSM_REPORTMENU, C::CE_CASHOUT, FSM_CASH_OUT, G_CASHOUT},
        {FSM_REPORTMENU, C::CE_MESSAGE, FSM_MESSAGE, G_NONE},
        {FSM_REPORTMENU, C::CE_ENTERCARDPAYMENT, FSM_CARDPAYMENT, G_NONE},
        {FSM_REPORTMENU, C::CE_FISCAL_DATES_REPORT, FSM_FISCAL_DATES_REP, G_FISCALDATES},
        {FSM_REPORTMENU, C::CE_CASHBUSY, FSM_CASHBUSY, G_NONE},
        {FSM_REPORTMENU, C::CE_CORRECTION_CHEQUE, FSM_CORRECTION_CHEQUE, G_NONE},
        {FSM_EXITMENU, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_EXITMENU, C::CE_EXIT, FSM_CHEQUE, G_NONE},
        {FSM_EXITMENU, C::CE_CANCEL, FSM_CHEQUE, G_NONE},
        {FSM_EXITMENU, C::CE_MESSAGE, FSM_MESSAGE, G_NONE},
        {FSM_MESSAGE, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_MESSAGE, C::CE_EXIT, BACK, G_NONE},
        {FSM_MESSAGE, C::CE_CANCEL, BACK, G_NONE},
        {FSM_RESTRICT, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_RESTRICT, C::CE_MESSAGE, FSM_MESSAGE, G_NONE},
        {FSM_RESTRICT, C::CE_YES, FSM_CHEQUE, G_NONE},
        {FSM_FAVORITES, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_FAVORITES, C::CE_EXIT, FSM_CHEQUE, G_NONE},
        {FSM_FAVORITES, C::CE_CANCEL, FSM_CHEQUE, G_NONE},
        {FSM_SALEPRICE, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_SALEPRICE, C::CE_EXIT, FSM_CHEQUE, G_NONE},
        {FSM_SALEPRICE, C::CE_CANCEL, FSM_CHEQUE, G_NONE},
        {FSM_SALERETPRICE, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_SALERETPRICE, C::CE_EXIT, FSM_CHEQUE, G_NONE},
        {FSM_SALERETPRICE, C::CE_CANCEL, FSM_CHEQUE, G_NONE},
        {FSM_SALERETCLOSE, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_SALERETCLOSE, C::CE_EXIT, FSM_CHEQUE, G_NONE},
        {FSM_SALERETCLOSE, C::CE_CANCEL, FSM_CHEQUE, G_NONE},
        {FSM_REFUND_PAYCHOOSE, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_REFUND_PAYCHOOSE, C::CE_EXIT, FSM_CHEQUE, G_NONE},
        {FSM_REFUND_PAYCHOOSE, C::CE_CANCEL, FSM_CHEQUE, G_NONE},
        {FSM_REFUND_PAYCHOOSE, C::CE_MESSAGE, FSM_MESSAGE, G_NONE},
        {FSM_REFUND_PAYCHOOSE, C::CE_ENTERCARDPAYMENT, FSM_CARDPAYMENT, G_NONE},
        {FSM_REFUND_PAYCHOOSE, C::CE_REFUND_CASH_CHOSEN, FSM_SALERETCLOSE, G_NONE},
        {FSM_REFUND_PAYCHOOSE, C::CE_REFUND_CARD_FINISHED, FSM_SALERETCLOSE, G_NONE},
        {FSM_CHOOSE_RECEIPT_ACT_1, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_CHOOSE_RECEIPT_ACT_1, C::CE_EXIT, FSM_CHEQUE, G_NONE},
        {FSM_CHOOSE_RECEIPT_ACT_1, C::CE_CANCEL, FSM_CHEQUE, G_NONE},
        {FSM_CHOOSE_RECEIPT_ACT_1, C::CE_MESSAGE, FSM_MESSAGE, G_NONE},
        {FSM_CHOOSE_RECEIPT_ACT_1, C::CE_DOC_OPERATION_CHOOSED, FSM_DOCUMENT_CHOOSER, G_NONE},
        {FSM_DOCUMENT_CHOOSER, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_DOCUMENT_CHOOSER, C::CE_EXIT, FSM_CHEQUE, G_NONE},
        {FSM_DOCUMENT_CHOOSER, C::CE_CANCEL, FSM_CHEQUE, G_NONE},
        {FSM_DOCUMENT_CHOOSER, C::CE_MESSAGE, FSM_MESSAGE, G_NONE},
        {FSM_DOCUMENT_CHOOSER, C::CE_DOCUMENT_CHOOSED, FSM_DOCUMENT_HEADERS, G_NONE},
        {FSM_DOCUMENT_HEADERS, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_DOCUMENT_HEADERS, C::CE_EXIT, FSM_CHEQUE, G_NONE},
        {FSM_DOCUMENT_HEADERS, C::CE_CANCEL, FSM_CHEQUE, G_NONE},
        {FSM_DOCUMENT_HEADERS, C::CE_MESSAGE, FSM_MESSAGE, G_NONE},
        {FSM_CARDPAYMENT, C::CE_EXITCARDPAYMENT, BACK, G_EXITCARD},
        {FSM_CARDPAYMENT, C::CE_MESSAGE, FSM_MESSAGE, G_NONE},
        {FSM_FISCAL_DATES_REP, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_FISCAL_DATES_REP, C::CE_EXIT, BACK, G_NONE},
        {FSM_FISCAL_DATES_REP, C::CE_CANCEL, BACK, G_NONE},
        // The dates refused: the message says why, Escape comes back.
        {FSM_FISCAL_DATES_REP, C::CE_MESSAGE, FSM_MESSAGE, G_NONE},
        {FSM_CUSTOMER_ADDRESS, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_CUSTOMER_ADDRESS, C::CE_EXIT, BACK, G_NONE},
        {FSM_CUSTOMER_ADDRESS, C::CE_CANCEL, BACK, G_NONE},
        {FSM_GIFT_CARD_INPUT, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_GIFT_CARD_INPUT, C::CE_EXIT, BACK, G_NONE},
        {FSM_GIFT_CARD_INPUT, C::CE_CANCEL, BACK, G_NONE},
        {FSM_ARIFMETIKA, C::CE_MESSAGE, FSM_MESSAGE, G_NONE},
        {FSM_ARIFMETIKA, C::CE_EXITARIFMETIKA, BACK, G_NONE},
        {FSM_ARIFMETIKA, C::CE_REFUNDARIFMETIKA, FSM_CHEQUE, G_NONE},
        {FSM_MANZANA, C::CE_CLOSECHEQUE, FSM_CLOSECHEQUE, G_NONE},
        {FSM_MANZANA, C::CE_EXITMANZANA, FSM_CHEQUE, G_NONE},
        {FSM_MANZANA, C::CE_EGAIS, FSM_EGAIS, G_NONE},
        {FSM_LOYALTY, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_LOYALTY, C::CE_CLOSECHEQUE, FSM_CLOSECHEQUE, G_NONE},
        {FSM_LOYALTY, C::CE_EXITLOYALTY, BACK, G_NONE},
        {FSM_LOYMAX, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_LOYMAX, C::CE_CLOSECHEQUE, FSM_CLOSECHEQUE, G_NONE},
        {FSM_LOYMAX, C::CE_SALERETCLOSE, FSM_REFUND_PAYCHOOSE, G_NONE},
        {FSM_LOYMAX, C::CE_REFUND_CASH_CHOSEN, FSM_SALERETCLOSE, G_NONE},
        {FSM_LOYMAX, C::CE_LOYMAXCANCEL, BACK, G_NONE},
        {FSM_SUPRA, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_SUPRA, C::CE_CLOSECHEQUE, FSM_CLOSECHEQUE, G_NONE},
        {FSM_SUPRA, C::CE_SUPRACANCEL, FSM_CHEQUE, G_NONE},
        {FSM_EGAIS, C::CE_CLOSECHEQUE, FSM_CLOSECHEQUE, G_NONE},
        {FSM_EGAIS, C::CE_EXITEGAIS, FSM_CHEQUE, G_NONE},
        {FSM_CASHBUSY, C::CE_EXITCASHBUSY, BACK, G_EXITBUSY},
        {FSM_CORRECTION_CHEQUE, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_CORRECTION_CHEQUE, C::CE_EXIT, BACK, G_NONE},
        {FSM_CORRECTION_CHEQUE, C::CE_CANCEL, BACK, G_NONE},
        {FSM_CORRECTION_CHEQUE, C::CE_MESSAGE, FSM_MESSAGE, G_NONE},
        {FSM_CORRECTION_CHEQUE, C::CE_YES, FSM_DOCUMENT_CHOOSER, G_NONE},
        {FSM_CORRECTION_CHEQUE, C::CE_CASHBUSY, FSM_CASHBUSY, G_NONE},
        {FSM_TOBACCOMARK, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_TOBACCOMARK, C::CE_EXIT, FSM_CHEQUE, G_NONE},
        {FSM_TOBACCOMARK, C::CE_CANCEL, FSM_CHEQUE, G_NONE},
        {FSM_TOBACCOMARK, C::CE_CASHBUSY, FSM_CASHBUSY, G_NONE},
        {FSM_PRODUCTMARK, C::CE_LOGIN, FSM_LOGIN, G_NONE},
        {FSM_PRODUCTMARK, C::CE_EXIT, FSM_CHEQUE, G_NONE},
        {FSM_PRODUCTMARK, C::CE_CANCEL, FSM_CHEQUE, G_NONE},
        {FSM_PRODUCTMARK, C::CE_CASHBUSY, FSM_CASHBUSY, G_NONE},
        {FSM_MARKCHECK, C::CE_EXITMARKCHECK, FSM_CHEQUE, G_NONE},
        {FSM_VELMORA, C::CE_EXITVELMORA, FSM_CHEQUE, G_NONE},
        {FSM_AGERESTRICT, C::CE_EXIT, FSM_CHEQUE, G_NONE},
        {FSM_AGERESTRICT, C::CE_CANCEL, FSM_CHEQUE, G_NONE},
    };
    return rows;
}

// How to reach each state from a fresh controller, all guards agreeing. The
// overlay screens are reached from a screen other than the receipt where the
// flow allows it, so that a wrong "back" shows.
const std::map<int, std::vector<int>> &paths()
{
    // The last event of each path enters the state, and the one before it decides where "back"
    // leads. FSM_MESSAGE is reached through cash-in, so back must give FSM_CASH_IN; a controller
    // that simply returned to the receipt would fail there. Every step must be a row in table(),
    // and its guard must agree with the default answers.
    static const std::map<int, std::vector<int>> p = {
        {FSM_LOGIN, {}},
        {FSM_CHEQUE, {C::CE_LOGINREQUEST}},
        {FSM_CLOSECHEQUE, {C::CE_LOGINREQUEST, C::CE_CLOSECHEQUE}},
        {FSM_REFERENCE, {C::CE_LOGINREQUEST, C::CE_REFERENCE}},
        {FSM_CASH_IN, {C::CE_LOGINREQUEST, C::CE_CASHIN}},
        {FSM_CASH_OUT, {C::CE_LOGINREQUEST, C::CE_REPORTS, C::CE_CASHOUT}},
        {FSM_REPORTMENU, {C::CE_LOGINREQUEST, C::CE_REPORTS}},
        {FSM_EXITMENU, {C::CE_LOGINREQUEST, C::CE_EXIT}},
        {FSM_MESSAGE, {C::CE_LOGINREQUEST, C::CE_CASHIN, C::CE_MESSAGE}},
        {FSM_RESTRICT, {C::CE_LOGINREQUEST, C::CE_RESTRICT}},
        {FSM_FAVORITES, {C::CE_LOGINREQUEST, C::CE_FAVORITES}},
        {FSM_SALEPRICE, {C::CE_LOGINREQUEST, C::CE_SALEPRICE}},
        {FSM_SALERETPRICE, {C::CE_LOGINREQUEST, C::CE_SALERETPRICE}},
        {FSM_SALERETCLOSE, {C::CE_LOGINREQUEST, C::CE_REFUND_CASH_CHOSEN}},
        {FSM_REFUND_PAYCHOOSE, {C::CE_LOGINREQUEST, C::CE_SALERETCLOSE}},
        {FSM_CHOOSE_RECEIPT_ACT_1, {C::CE_LOGINREQUEST, C::CE_REC_ACT1}},
        {FSM_DOCUMENT_CHOOSER, {C::CE_LOGINREQUEST, C::CE_REC_ACT1, C::CE_DOC_OPERATION_CHOOSED}},
        {FSM_DOCUMENT_HEADERS,
         {C::CE_LOGINREQUEST, C::CE_REC_ACT1, C::CE_DOC_OPERATION_CHOOSED, C::CE_DOCUMENT_CHOOSED}},
        {FSM_CARDPAYMENT, {C::CE_LOGINREQUEST, C::CE_CLOSECHEQUE, C::CE_ENTERCARDPAYMENT}},
        {FSM_FISCAL_DATES_REP, {C::CE_LOGINREQUEST, C::CE_REPORTS, C::CE_FISCAL_DATES_REPORT}},
        {FSM_CUSTOMER_ADDRESS, {C::CE_LOGINREQUEST, C::CE_CUSTOMER_ADDRESS}},
        {FSM_GIFT_CARD_INPUT, {C::CE_LOGINREQUEST, C::CE_GIFT_CARD_INPUT}},
        {FSM_ARIFMETIKA, {C::CE_LOGINREQUEST, C::CE_CLOSECHEQUE, C::CE_ENTERARIFMETIKA}},
        {FSM_MANZANA, {C::CE_LOGINREQUEST, C::CE_MANZANA}},
        {FSM_LOYALTY, {C::CE_LOGINREQUEST, C::CE_CLOSECHEQUE, C::CE_LOYALTY}},
        {FSM_LOYMAX, {C::CE_LOGINREQUEST, C::CE_CLOSECHEQUE, C::CE_LOYMAX}},
        {FSM_SUPRA, {C::CE_LOGINREQUEST, C::CE_SUPRA}},
        {FSM_EGAIS, {C::CE_LOGINREQUEST, C::CE_EGAIS}},
        {FSM_CASHBUSY, {C::CE_LOGINREQUEST, C::CE_REPORTS, C::CE_CASHBUSY}},
        {FSM_CORRECTION_CHEQUE, {C::CE_LOGINREQUEST, C::CE_REPORTS, C::CE_CORRECTION_CHEQUE}},
        {FSM_TOBACCOMARK, {C::CE_LOGINREQUEST, C::CE_TOBACCOMARK}},
        {FSM_PRODUCTMARK, {C::CE_LOGINREQUEST, C::CE_PRODUCTMARK}},
        {FSM_MARKCHECK, {C::CE_LOGINREQUEST, C::CE_MARKCHECK}},
        {FSM_VELMORA, {C::CE_LOGINREQUEST, C::CE_VELMORA}},
        {FSM_AGERESTRICT, {C::CE_LOGINREQUEST, C::CE_AGERESTRICT}},
    };
    return p;
}

// Ways each guard can refuse, and exactly which questions it then asks.
struct Refusal
{
    // Applied to a Rig that already stands in the state under test, just before the event is fed.
    // It changes only the answers or the reference switch, not the state.
    std::function<void(Rig &)> script;
    // The complete list of calls expected during the refused event. Anything beyond the questions,
    // such as a scanner or screen call, would mean that the transition had begun.
    QStringList questions;
};

// An empty result means that the guard has no refusal to try, and the caller goes straight to the
// accepted case. Where a guard has several conditions, there is one entry for each, in the order
// they are asked.
std::vector<Refusal> refusals(Guard g)
{
    // Builds a script that sets one answer. The returned lambda copies the pointer to the
    // question, not its text, so pass string literals, which live as long as the program.
    auto answer = [](const char *question, bool value) {
        return [=](Rig &r) { r.engine.answers[QString::fromLatin1(question)] = value; };
    };
    switch (g) {
    case G_NONE:
    case G_EXITBUSY: // agrees whenever the busy screen is current, the only place it stands
        return {};
    case G_LOGIN:
        return {{answer("hasOperatorRights", false), {QStringLiteral("ask hasOperatorRights")}}};
    case G_REFERENCE:
        // Two separate refusals. With the reference switched off the engine is not asked at all,
        // hence the empty list; with it switched on, the rights for operation 9 decide.
        return {{[](Rig &r) { r.controller.setReferenceEnabled(false); }, {}},
                {answer("checkOperationRights(9)", false), {QStringLiteral("ask checkOperationRights(9)")}}};
    case G_CASHIN:
        // The open document is checked before the rights. The first refusal therefore stops after
        // one question, while the second needs the document check to agree and shows both
        // questions in order.
        return {{answer("checkNoOpenDocument(0)", false), {QStringLiteral("ask checkNoOpenDocument(0)")}},
                {answer("checkOperationRights(0)", false),
                 {QStringLiteral("ask checkNoOpenDocument(0)"), QStringLiteral("ask checkOperationRights(0)")}}};
    case G_CASHOUT:
        // The same pair of checks as for cash-in, with operation number 1 instead of 0.
        return {{answer("checkNoOpenDocument(1)", false), {QStringLiteral("ask checkNoOpenDocument(1)")}},
                {answer("checkOperationRights(1)", false),
                 {QStringLiteral("ask checkNoOpenDocument(1)"), QStringLiteral("ask checkOperationRights(1)")}}};
    case G_CLOSE:
        return {{answer("canChequeClose", false), {QStringLiteral("ask canChequeClose")}}};
    case G_EXITCARD:
        // Here the scripted answer is true, because a running payment is what blocks the exit.
        return {{answer("isCardPaymentInProcess", true), {QStringLiteral("ask isCardPaymentInProcess")}}};
    case G_FISCALDATES:
        return {{answer("checkFiscalReportAllowed", false), {QStringLiteral("ask checkFiscalReportAllowed")}}};
    }
    // Each Guard value returns from the switch above. This line gives the function a result for a
    // value outside the enum.
    return {};
}

// Undoes what any script from refusals() did. Clearing the answers is enough for the engine, since
// unscripted questions fall back to their agreeing defaults; the reference switch lives in the
// controller and has to be set separately.
void agreeToEverything(Rig &r)
{
    r.engine.answers.clear();
    r.controller.setReferenceEnabled(true);
}

// The state before the last one on a path (where "back" returns).
int previousOnPath(int state)
{
    // at() throws for a state without a path, so a state forgotten in paths() cannot pass
    // unnoticed.
    const std::vector<int> &path = paths().at(state);
    // An empty path is the login state itself, and a path of one event starts from login, so both
    // have FSM_LOGIN as the answer.
    if (path.size() < 2)
        return FSM_LOGIN;
    // Walks all but the last event on a Rig of its own. For FSM_MESSAGE the path is login request,
    // cash-in, message; the first two are fed and the result is FSM_CASH_IN. Return values are not
    // checked here, because the caller feeds the same path again with checks.
    Rig r;
    for (size_t i = 0; i + 1 < path.size(); ++i)
        r.controller.processEvent(CashEvent(path[i]));
    return r.controller.getStateId();
}

// Runs 35 states against 66 event numbers, 2310 pairs, of which the 159 in the table must be
// accepted and the rest refused. After adding a state, extend paths(), the table, both counts and,
// if it follows FSM_AGERESTRICT, the loop bound.
TEST(CashControllerTable, EveryStateAndEvent)
{
    // Indexed by state and event for the lookup in the loop. emplace() reports an existing key, so
    // a pair listed twice stops the test instead of one row silently hiding the other.
    std::map<std::pair<int, int>, Row> expected;
    for (const Row &row : table())
        ASSERT_TRUE(expected.emplace(std::make_pair(row.state, row.event), row).second)
            << "listed twice: " << row.state << " " << row.event;
    // Fixed counts catch a row or a path lost in editing. A missing row alone would turn into the
    // expectation that the event is refused.
    ASSERT_EQ(expected.size(), 159u);
    ASSERT_EQ(paths().size(), 35u);

    for (int state = FSM_LOGIN; state <= FSM_AGERESTRICT; ++state) {
        const int back = previousOnPath(state);
        // Named events run from 0 to 63, so the loop also tries one number below and one above,
        // which must be refused in every state.
        for (int event = -1; event <= 64; ++event) {
            const std::string where = C::stateName(state).toStdString() + "(" + std::to_string(state) + ") + "
                                      + C::eventName(event).toStdString() + "(" + std::to_string(event) + ")";
            // A new Rig for each pair keeps the history and scripted answers of one event from
            // reaching the next.
            Rig r;
            // Fed one at a time because feed() takes an initializer list, which cannot be made
            // from a vector.
            for (int e : paths().at(state))
                r.feed({e});
            // Needed because a failed step inside feed() does not end this test. Without it, the
            // event would be tried in the wrong state.
            ASSERT_EQ(r.controller.getStateId(), state) << where;

            const auto found = expected.find(std::make_pair(state, event));
            // No row: the event is refused, the state stays, and neither the engine nor the window
            // hears of it, not even as a question.
            if (found == expected.end()) {
                r.rec.calls.clear();
                EXPECT_FALSE(r.controller.processEvent(CashEvent(event))) << where;
                EXPECT_EQ(r.controller.getStateId(), state) << where;
                EXPECT_EQ(r.rec.calls, QStringList()) << where;
                continue;
            }
            const Row &row = found->second;
            // Each refusal changes nothing: the same event then passes with
            // the guard agreeing and still finds the history it had.
            for (const Refusal &refusal : refusals(row.guard)) {
                refusal.script(r);
                r.rec.calls.clear();
                EXPECT_FALSE(r.controller.processEvent(CashEvent(event))) << where;
                EXPECT_EQ(r.controller.getStateId(), state) << where;
                EXPECT_EQ(r.rec.calls, refusal.questions) << where;
                // The next refusal has to start with everything agreeing. For cash-in, a document
                // check still refusing would keep the rights question from being asked.
                agreeToEverything(r);
            }
            r.rec.calls.clear();
            // For example, FSM_CASHBUSY is reached from the report menu, so its BACK row resolves
            // to FSM_REPORTMENU.
            const int target = row.target == BACK ? back : row.target;
            EXPECT_TRUE(r.controller.processEvent(CashEvent(event))) << where;
            EXPECT_EQ(r.controller.getStateId(), target) << where;
            // The state number and the visible screen are set separately, so both are compared; a
            // state whose entry forgot to show its screen would fail here.
            EXPECT_EQ(r.window.shown, target) << where << ": the entry action shows its screen";
        }
    }
}

// ---------------------------------------------------------------------------

TEST(CashControllerHistory, BackGoesTwoLevelsDeep)
{
    // Each case starts from a fresh login screen. Repeating a message over the same screen, as the
    // later cases do, shows that going back restores the older level instead of storing the
    // message as the place to return to.
    const struct Case
    {
        const char *name;
        std::vector<std::pair<int, int>> steps; // event, state after it
    } cases[] = {
        {"cash-in, message, back, back",
         {{C::CE_LOGINREQUEST, FSM_CHEQUE}, {C::CE_CASHIN, FSM_CASH_IN}, {C::CE_MESSAGE, FSM_MESSAGE},
          {C::CE_EXIT, FSM_CASH_IN}, {C::CE_EXIT, FSM_CHEQUE}}},
        {"report menu, cash-out, message, back, back, explicit exit",
         {{C::CE_LOGINREQUEST, FSM_CHEQUE}, {C::CE_REPORTS, FSM_REPORTMENU}, {C::CE_CASHOUT, FSM_CASH_OUT},
          {C::CE_MESSAGE, FSM_MESSAGE}, {C::CE_EXIT, FSM_CASH_OUT}, {C::CE_EXIT, FSM_REPORTMENU},
          {C::CE_EXIT, FSM_CHEQUE}}},
        {"busy screen over cash-out over the report menu",
         {{C::CE_LOGINREQUEST, FSM_CHEQUE}, {C::CE_REPORTS, FSM_REPORTMENU}, {C::CE_CASHOUT, FSM_CASH_OUT},
          {C::CE_CASHBUSY, FSM_CASHBUSY}, {C::CE_EXITCASHBUSY, FSM_CASH_OUT}, {C::CE_MESSAGE, FSM_MESSAGE},
          {C::CE_CANCEL, FSM_CASH_OUT}, {C::CE_CANCEL, FSM_REPORTMENU}}},
        {"two backs leave the previous-but-one in place",
         {{C::CE_LOGINREQUEST, FSM_CHEQUE}, {C::CE_CLOSECHEQUE, FSM_CLOSECHEQUE},
          {C::CE_ENTERARIFMETIKA, FSM_ARIFMETIKA}, {C::CE_MESSAGE, FSM_MESSAGE}, {C::CE_EXIT, FSM_ARIFMETIKA},
          {C::CE_EXITARIFMETIKA, FSM_CLOSECHEQUE}, {C::CE_CASHBUSY, FSM_CASHBUSY},
          {C::CE_EXITCASHBUSY, FSM_CLOSECHEQUE}}},
        {"a third level is not remembered",
         {{C::CE_LOGINREQUEST, FSM_CHEQUE}, {C::CE_CLOSECHEQUE, FSM_CLOSECHEQUE},
          {C::CE_ENTERARIFMETIKA, FSM_ARIFMETIKA}, {C::CE_MESSAGE, FSM_MESSAGE}, {C::CE_EXIT, FSM_ARIFMETIKA},
          {C::CE_MESSAGE, FSM_MESSAGE}, {C::CE_EXIT, FSM_ARIFMETIKA},
          // the close screen was the previous-but-one twice; now it is all that is left
          {C::CE_EXITARIFMETIKA, FSM_CLOSECHEQUE}}},
        {"busy screen from the login screen returns there",
         {{C::CE_CASHBUSY, FSM_CASHBUSY}, {C::CE_EXITCASHBUSY, FSM_LOGIN}}},
    };
    // The state is compared after every step, so a failure names the first event that went astray,
    // not just a wrong end state.
    for (const Case &c : cases) {
        Rig r;
        for (const auto &step : c.steps) {
            EXPECT_TRUE(r.controller.processEvent(CashEvent(step.first))) << c.name << ": " << C::eventName(step.first).toStdString();
            EXPECT_EQ(r.controller.getStateId(), step.second) << c.name << ": " << C::eventName(step.first).toStdString();
        }
    }
}

// A message over the terminal's page goes back to it; once the operation
// has ended under the message, it goes back to the page under the card page.
TEST(CashControllerHistory, AMessageOverTheCardPageLeadsBackToWhatStillStands)
{
    // From the bottom up: receipt, close screen, card page, message. The message is current, the
    // card page is what it returns to, and the close screen lies under that.
    Rig r;
    r.feed({C::CE_LOGINREQUEST, C::CE_CLOSECHEQUE, C::CE_ENTERCARDPAYMENT, C::CE_MESSAGE});
    ASSERT_EQ(r.controller.getStateId(), FSM_MESSAGE);
    r.engine.answers[QStringLiteral("isCardPaymentInProcess")] = true;
    // Refused because the message screen has no row for this event. The exit from the card page
    // counts only while that page is current.
    EXPECT_FALSE(r.controller.processEvent(CashEvent(C::CE_EXITCARDPAYMENT)));
    EXPECT_FALSE(r.controller.leaveCardPageUnderMessage()) << "the operation runs";
    r.feed({C::CE_CANCEL});
    EXPECT_EQ(r.controller.getStateId(), FSM_CARDPAYMENT);

    // Puts a second message over the card page, this time with the operation ending underneath it.
    r.feed({C::CE_MESSAGE});
    r.engine.answers[QStringLiteral("isCardPaymentInProcess")] = false;
    // Takes the card page out of the history without moving off the message. The next cancel
    // therefore skips it and lands on the close screen, as the checks below show.
    EXPECT_TRUE(r.controller.leaveCardPageUnderMessage());
    EXPECT_EQ(r.controller.getStateId(), FSM_MESSAGE) << "the message stays";
    r.feed({C::CE_CANCEL});
    EXPECT_EQ(r.controller.getStateId(), FSM_CLOSECHEQUE);
    // The close screen is current now, so there is nothing to take out and the call reports false.
    EXPECT_FALSE(r.controller.leaveCardPageUnderMessage()) << "no message over a card page";
}

// A refused exit must not use up the remembered state. CE_LOGIN is refused as well, as the card
// page has no row for it. Once the payment is over, the same exit event still finds the close
// screen.
TEST(CashControllerHistory, RefusedCardPaymentExitKeepsTheHistory)
{
    Rig r;
    r.feed({C::CE_LOGINREQUEST, C::CE_CLOSECHEQUE, C::CE_ENTERCARDPAYMENT});
    r.engine.answers[QStringLiteral("isCardPaymentInProcess")] = true;
    EXPECT_FALSE(r.controller.processEvent(CashEvent(C::CE_EXITCARDPAYMENT)));
    EXPECT_FALSE(r.controller.processEvent(CashEvent(C::CE_LOGIN)));
    EXPECT_EQ(r.controller.getStateId(), FSM_CARDPAYMENT);
    r.engine.answers[QStringLiteral("isCardPaymentInProcess")] = false;
    EXPECT_TRUE(r.controller.processEvent(CashEvent(C::CE_EXITCARDPAYMENT)));
    EXPECT_EQ(r.controller.getStateId(), FSM_CLOSECHEQUE);
    r.feed({C::CE_EXIT});
    EXPECT_EQ(r.controller.getStateId(), FSM_CHEQUE);
}

// ---------------------------------------------------------------------------
// Entry and exit actions: what one step asks and tells, in order.

const QString kDisplayCash = QStringLiteral("display КАССА 7");
// The calls expected each time the receipt screen is entered, whichever screen came before. The
// loyalty request comes last, when the screen is already set up, which matters because it may feed
// another event at once. A step added to this entry in the controller must be added here too.
QStringList chequeEntry()
{
    return {QStringLiteral("ask window currentStateId"), QStringLiteral("scanner on"), QStringLiteral("show 1"),
            QStringLiteral("resetPaymentEntry()"), kDisplayCash, QStringLiteral("clearCashTotalsCache"),
            QStringLiteral("startLoyaltyCardRequests")};
}
// The calls expected on every entry to the login screen. The cashier is logged out before the
// screen is shown.
QStringList loginEntry()
{
    return {QStringLiteral("logOut"), QStringLiteral("scanner on"), QStringLiteral("resetEmptyReceiptView"),
            QStringLiteral("show 0"), kDisplayCash, QStringLiteral("clearCashTotalsCache")};
}
// Expected when the card payment, busy, mark check and velmora screens are entered, after their
// "show" line. The maximum is 0 as well as the minimum.
const QStringList kBusyOn = {QStringLiteral("setProgressRange(0,0)"), QStringLiteral("setProgressValue(1)")};
// Expected when one of those screens is left, before the next screen's entry calls. Only the
// maximum differs from the range set on entry.
const QStringList kBusyOff = {QStringLiteral("setProgressRange(1,0)"), QStringLiteral("setProgressValue(1)")};

// The usual order is guard questions, exit calls of the old state, then entry calls of the new
// one. Going from the report menu to cash-out shows all three: two questions, "scanner on" from
// leaving the menu, then "scanner off" from entering cash-out. Taking the two scanner calls in the
// other order would leave it on. One exception is the restriction notice, whose restrictionExit
// follows the whole receipt entry.
TEST(CashControllerActions, EachStepCallsInOrder)
{
    const struct Case
    {
        const char *name;
        // Events that lead to the starting state. Their calls are dropped before the comparison.
        std::vector<int> before;
        int event;
        // The full list for the one event, so an extra call fails just as a missing or misplaced
        // one does.
        QStringList calls;
        // The engine's answer to chequeItemCount(). It matters only where the close screen is
        // entered, and one case uses 3 to see it unlocked.
        int items;
    } cases[] = {
        {"login screen accepts a cashier; the login entry does not run first", {}, C::CE_LOGINREQUEST,
         QStringList{QStringLiteral("ask hasOperatorRights")} + chequeEntry(), 0},
        {"log-out from the receipt", {C::CE_LOGINREQUEST}, C::CE_LOGIN, loginEntry(), 0},
        {"receipt after the restriction notice", {C::CE_LOGINREQUEST, C::CE_RESTRICT}, C::CE_YES,
         QStringList{QStringLiteral("scanner on")} + chequeEntry() + QStringList{QStringLiteral("restrictionExit")}, 0},
        {"closing an empty receipt locks the screen", {C::CE_LOGINREQUEST}, C::CE_CLOSECHEQUE,
         {QStringLiteral("ask canChequeClose"), QStringLiteral("scanner off"), QStringLiteral("ask chequeItemCount"),
          QStringLiteral("setCloseChequeLocked(1)"), QStringLiteral("show 2"), QStringLiteral("showTotalOnCustomerDisplay")},
         0},
        {"closing a receipt with items unlocks it", {C::CE_LOGINREQUEST}, C::CE_CLOSECHEQUE,
         {QStringLiteral("ask canChequeClose"), QStringLiteral("scanner off"), QStringLiteral("ask chequeItemCount"),
          QStringLiteral("setCloseChequeLocked(0)"), QStringLiteral("show 2"), QStringLiteral("showTotalOnCustomerDisplay")},
         3},
        {"goods reference", {C::CE_LOGINREQUEST}, C::CE_REFERENCE,
         {QStringLiteral("ask checkOperationRights(9)"), QStringLiteral("scanner on"), QStringLiteral("initReference"),
          QStringLiteral("show 3"), QStringLiteral("display СПРАВКА О ТОВАРЕ")}, 0},
        {"cash-in", {C::CE_LOGINREQUEST}, C::CE_CASHIN,
         {QStringLiteral("ask checkNoOpenDocument(0)"), QStringLiteral("ask checkOperationRights(0)"),
          QStringLiteral("window prepareCashOut(0,1)"), QStringLiteral("scanner off"), QStringLiteral("setCashInOutType(0)"),
          QStringLiteral("show 4"), QStringLiteral("display ВНЕСЕНИЕ")}, 0},
        {"cash-out from the report menu", {C::CE_LOGINREQUEST, C::CE_REPORTS}, C::CE_CASHOUT,
         {QStringLiteral("ask checkNoOpenDocument(1)"), QStringLiteral("ask checkOperationRights(1)"),
          QStringLiteral("scanner on"), QStringLiteral("scanner off"), QStringLiteral("setCashInOutType(1)"),
          QStringLiteral("show 5"), QStringLiteral("engine prepareCashOut"), QStringLiteral("display ВЫПЛАТА")}, 0},
        {"report menu", {C::CE_LOGINREQUEST}, C::CE_REPORTS,
         {QStringLiteral("scanner off"), QStringLiteral("show 6"), QStringLiteral("display ОТЧЕТЫ"),
          QStringLiteral("prepareReports")}, 0},
        {"exit menu", {C::CE_LOGINREQUEST}, C::CE_EXIT,
         {QStringLiteral("scanner off"), QStringLiteral("show 7"), QStringLiteral("display КАССА НЕ РАБОТАЕТ"),
          QStringLiteral("clearCashTotalsCache"), QStringLiteral("ask window isExternalAuthMode")}, 0},
        {"message", {C::CE_LOGINREQUEST}, C::CE_MESSAGE, {QStringLiteral("scanner off"), QStringLiteral("show 8")}, 0},
        {"restriction notice", {C::CE_LOGINREQUEST}, C::CE_RESTRICT, {QStringLiteral("show 9")}, 0},
        {"favourites", {C::CE_LOGINREQUEST}, C::CE_FAVORITES, {QStringLiteral("scanner off"), QStringLiteral("show 10")}, 0},
        {"sale price", {C::CE_LOGINREQUEST}, C::CE_SALEPRICE, {QStringLiteral("scanner off"), QStringLiteral("show 11")}, 0},
        {"return price", {C::CE_LOGINREQUEST}, C::CE_SALERETPRICE,
         {QStringLiteral("scanner off"), QStringLiteral("show 12")}, 0},
        {"return closing", {C::CE_LOGINREQUEST}, C::CE_REFUND_CASH_CHOSEN,
         {QStringLiteral("scanner off"), QStringLiteral("show 13")}, 0},
        {"refund payment choice", {C::CE_LOGINREQUEST}, C::CE_SALERETCLOSE, {QStringLiteral("show 14")}, 0},
        {"stored document menu", {C::CE_LOGINREQUEST}, C::CE_REC_ACT1, {QStringLiteral("show 15")}, 0},
        {"document search", {C::CE_LOGINREQUEST, C::CE_REC_ACT1}, C::CE_DOC_OPERATION_CHOOSED,
         {QStringLiteral("show 16"), QStringLiteral("scanner on")}, 0},
        {"document list, leaving the search", {C::CE_LOGINREQUEST, C::CE_REC_ACT1, C::CE_DOC_OPERATION_CHOOSED},
         C::CE_DOCUMENT_CHOOSED,
         {QStringLiteral("resetDocumentSearch"), QStringLiteral("scanner off"), QStringLiteral("show 17")}, 0},
        {"card payment", {C::CE_LOGINREQUEST, C::CE_CLOSECHEQUE}, C::CE_ENTERCARDPAYMENT,
         QStringList{QStringLiteral("scanner on"), QStringLiteral("show 18")} + kBusyOn, 0},
        {"leaving the card payment", {C::CE_LOGINREQUEST, C::CE_CLOSECHEQUE, C::CE_ENTERCARDPAYMENT},
         C::CE_EXITCARDPAYMENT,
         QStringList{QStringLiteral("ask isCardPaymentInProcess")} + kBusyOff
             + QStringList{QStringLiteral("scanner off"), QStringLiteral("ask chequeItemCount"),
                           QStringLiteral("setCloseChequeLocked(1)"), QStringLiteral("show 2"),
                           QStringLiteral("showTotalOnCustomerDisplay")},
         0},
        {"fiscal report by dates", {C::CE_LOGINREQUEST, C::CE_REPORTS}, C::CE_FISCAL_DATES_REPORT,
         {QStringLiteral("ask checkFiscalReportAllowed"), QStringLiteral("scanner on"), QStringLiteral("scanner off"),
          QStringLiteral("show 19")}, 0},
        {"customer address", {C::CE_LOGINREQUEST}, C::CE_CUSTOMER_ADDRESS,
         {QStringLiteral("scanner off"), QStringLiteral("show 20")}, 0},
        {"gift card", {C::CE_LOGINREQUEST}, C::CE_GIFT_CARD_INPUT, {QStringLiteral("show 21")}, 0},
        {"service payments", {C::CE_LOGINREQUEST}, C::CE_ENTERARIFMETIKA,
         {QStringLiteral("enableArifmetikaLogin(1)"), QStringLiteral("show 22")}, 0},
        {"leaving service payments for a message", {C::CE_LOGINREQUEST, C::CE_ENTERARIFMETIKA}, C::CE_MESSAGE,
         {QStringLiteral("enableArifmetikaLogin(0)"), QStringLiteral("scanner off"), QStringLiteral("show 8")}, 0},
        {"manzana", {C::CE_LOGINREQUEST}, C::CE_MANZANA,
         {QStringLiteral("scanner off"), QStringLiteral("show 23"), QStringLiteral("showTotalOnCustomerDisplay")}, 0},
        {"loyalty proxy", {C::CE_LOGINREQUEST}, C::CE_LOYALTY, {QStringLiteral("scanner off"), QStringLiteral("show 24")}, 0},
        {"loymax", {C::CE_LOGINREQUEST}, C::CE_LOYMAX,
         {QStringLiteral("ask canChequeClose"), QStringLiteral("scanner off"), QStringLiteral("show 25"),
          QStringLiteral("showTotalOnCustomerDisplay")}, 0},
        {"supra", {C::CE_LOGINREQUEST}, C::CE_SUPRA,
         {QStringLiteral("ask canChequeClose"), QStringLiteral("scanner off"), QStringLiteral("show 26"),
          QStringLiteral("showTotalOnCustomerDisplay")}, 0},
        {"egais", {C::CE_LOGINREQUEST}, C::CE_EGAIS, {QStringLiteral("show 27")}, 0},
        {"busy screen", {C::CE_LOGINREQUEST}, C::CE_CASHBUSY,
         QStringList{QStringLiteral("scanner off"), QStringLiteral("show 28")} + kBusyOn, 0},
        {"leaving the busy screen back to the login screen", {C::CE_CASHBUSY}, C::CE_EXITCASHBUSY,
         QStringList{QStringLiteral("scanner on")} + kBusyOff + loginEntry(), 0},
        {"correction receipt", {C::CE_LOGINREQUEST, C::CE_REPORTS}, C::CE_CORRECTION_CHEQUE,
         {QStringLiteral("scanner on"), QStringLiteral("scanner off"), QStringLiteral("show 29"),
          QStringLiteral("display ЧЕК КОРРЕКЦИИ")}, 0},
        {"tobacco mark", {C::CE_LOGINREQUEST}, C::CE_TOBACCOMARK, {QStringLiteral("show 30")}, 0},
        {"product mark", {C::CE_LOGINREQUEST}, C::CE_PRODUCTMARK, {QStringLiteral("show 31")}, 0},
        {"mark check", {C::CE_LOGINREQUEST}, C::CE_MARKCHECK,
         QStringList{QStringLiteral("scanner off"), QStringLiteral("show 32")} + kBusyOn, 0},
        {"leaving the mark check", {C::CE_LOGINREQUEST, C::CE_MARKCHECK}, C::CE_EXITMARKCHECK,
         QStringList{QStringLiteral("scanner on")} + kBusyOff + chequeEntry(), 0},
        {"velmora request", {C::CE_LOGINREQUEST}, C::CE_VELMORA,
         QStringList{QStringLiteral("scanner off"), QStringLiteral("show 33")} + kBusyOn, 0},
        {"leaving the velmora request", {C::CE_LOGINREQUEST, C::CE_VELMORA}, C::CE_EXITVELMORA,
         QStringList{QStringLiteral("scanner on")} + kBusyOff + chequeEntry(), 0},
        {"age check", {C::CE_LOGINREQUEST}, C::CE_AGERESTRICT, {QStringLiteral("show 34")}, 0},
        {"leaving the reference", {C::CE_LOGINREQUEST, C::CE_REFERENCE}, C::CE_MESSAGE,
         {QStringLiteral("finishReference"), QStringLiteral("scanner off"), QStringLiteral("show 8")}, 0},
        {"message back to cash-in prepares cash-in again", {C::CE_LOGINREQUEST, C::CE_CASHIN, C::CE_MESSAGE},
         C::CE_EXIT,
         {QStringLiteral("scanner on"), QStringLiteral("messageExit"), QStringLiteral("window prepareCashOut(0,1)"),
          QStringLiteral("scanner off"), QStringLiteral("setCashInOutType(0)"), QStringLiteral("show 4"),
          QStringLiteral("display ВНЕСЕНИЕ")}, 0},
        {"log-out from the return closing", {C::CE_LOGINREQUEST, C::CE_REFUND_CASH_CHOSEN}, C::CE_LOGIN,
         QStringList{QStringLiteral("scanner on"), QStringLiteral("clearCashTotalsCache")} + loginEntry(), 0},
        {"leaving a dialog switches the scanner on", {C::CE_LOGINREQUEST, C::CE_FAVORITES}, C::CE_CANCEL,
         QStringList{QStringLiteral("scanner on")} + chequeEntry(), 0},
    };
    for (const Case &c : cases) {
        Rig r;
        // Set before any event is fed, because entering the close screen on the way would already
        // ask for the count.
        r.engine.itemCount = c.items;
        for (int e : c.before)
            r.feed({e});
        // Removes what the preparing events recorded; only the calls of the tested event remain.
        r.rec.calls.clear();
        EXPECT_TRUE(r.controller.processEvent(CashEvent(c.event))) << c.name;
        EXPECT_EQ(r.rec.calls, c.calls) << c.name;
    }
}

// Runs a real event loop, because the controller is expected to end the program and exec()
// returning 0 is the sign that it did. The event is posted with a zero timer so that it arrives
// while the loop is running; a request to quit made before exec() would have no effect.
TEST(CashControllerActions, ExitMenuInExternalAuthModeQuitsAfterTheDisplayText)
{
    Rig r;
    r.feed({C::CE_LOGINREQUEST});
    r.window.externalAuth = true;
    r.rec.calls.clear();
    QTimer::singleShot(0, [&r] { r.controller.processEvent(CashEvent(C::CE_EXIT)); });
    // Keeps the test from hanging if the controller does not quit: after five seconds the loop
    // ends with 1 and the comparison below fails.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(r.controller.getStateId(), FSM_EXITMENU);
    // Index 2, after "scanner off" and "show 7": the customer display has its text before the
    // program ends.
    EXPECT_EQ(r.rec.calls.indexOf(QStringLiteral("display КАССА НЕ РАБОТАЕТ")), 2);
    // The card payment question follows the mode question and is the last call. In normal mode it
    // is not asked at all, as the "exit menu" case above shows.
    EXPECT_EQ(r.rec.calls.mid(r.rec.calls.size() - 2),
              (QStringList{QStringLiteral("ask window isExternalAuthMode"), QStringLiteral("ask isCardPaymentInProcess")}));
}

// The counterpart of the test before: a running card operation holds back the end of the program,
// though not the move to the exit menu.
TEST(CashControllerActions, ExitMenuInExternalAuthModeStaysWhileACardOperationRuns)
{
    Rig r;
    r.feed({C::CE_LOGINREQUEST});
    r.window.externalAuth = true;
    r.engine.answers[QStringLiteral("isCardPaymentInProcess")] = true;
    QTimer::singleShot(0, [&r] { r.controller.processEvent(CashEvent(C::CE_EXIT)); });
    // Here this timer is the expected way out. The loop must still be running after 300 ms, so the
    // result is 1, whereas a quit by the controller would give 0.
    QTimer::singleShot(300, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 1) << "the program did not end";
    EXPECT_EQ(r.controller.getStateId(), FSM_EXITMENU);
}

// The hook feeds CE_LOYALTY from inside the entry to the receipt. That event is accepted only if
// the receipt is already the current state by then, and the outer call must not overwrite the new
// state when it returns. So CE_LOGINREQUEST reports true while the controller ends up in
// FSM_LOYALTY.
TEST(CashControllerActions, EntryActionMayFeedAnEventToTheStateJustEntered)
{
    Rig r;
    r.engine.onStartLoyalty = [&r] { r.controller.processEvent(CashEvent(C::CE_LOYALTY)); };
    EXPECT_TRUE(r.controller.processEvent(CashEvent(C::CE_LOGINREQUEST)));
    EXPECT_EQ(r.controller.getStateId(), FSM_LOYALTY);
    // Leaving the loyalty screen enters the receipt again and repeats its entry calls. With the
    // hook still set, it would feed CE_LOYALTY once more and the receipt would not stay current.
    r.engine.onStartLoyalty = nullptr;
    // The loyalty screen overlays the receipt it came from.
    r.feed({C::CE_EXITLOYALTY});
    EXPECT_EQ(r.controller.getStateId(), FSM_CHEQUE);
}

// ---------------------------------------------------------------------------

class CashControllerLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogWriter::setDirectory(dir.path());
        // The program name becomes the file name: logLines() reads "screens.log".
        LogWriter::setProgramName(QStringLiteral("screens"));
        // The lines under test are written at debug level, as their DEBG field shows, so the level
        // has to let them through.
        LogWriter::setLevel(LOG_DEBG);
    }
    void TearDown() override { LogWriter::setProgramName(QString()); }

    // Returns the log without the first field of each line. section() with start 1 keeps
    // everything after the first "; ", so the text begins at "DEBG; ". Empty pieces are skipped,
    // otherwise the final line break would add an empty entry.
    QStringList logLines() const
    {
        QStringList out;
        const QString all = QString::fromUtf8(testsupport::readAll(dir.file(QStringLiteral("screens.log"))));
        for (const QString &line : all.split('\n', Qt::SkipEmptyParts))
            out << line.section(QStringLiteral("; "), 1);
        return out;
    }

    testsupport::ScratchDir dir;
};

// Each call of processEvent leaves one line, whether the event was taken or not; for a refused one
// the old and new states are equal. The line is written after the work is done, so the nested
// CE_LOYALTY comes before the CE_LOGINREQUEST that caused it. The outer line keeps the state from
// its start, FSM_LOGIN, and names the state in force at its end, FSM_LOYALTY.
TEST_F(CashControllerLog, OneLinePerEventTakenOrRefused)
{
    Rig r;
    r.engine.onStartLoyalty = [&r] {
        r.engine.onStartLoyalty = nullptr;
        r.controller.processEvent(CashEvent(C::CE_LOYALTY));
    };
    r.controller.processEvent(CashEvent(C::CE_LOGIN));
    r.controller.processEvent(CashEvent(C::CE_LOGINREQUEST));
    // The loyalty screen has no row for this event, so it is logged as refused under its name. The
    // number 64 on the next line has no name and is logged as UNKNOWN.
    r.controller.processEvent(CashEvent(C::CE_RECVOID));
    r.controller.processEvent(CashEvent(64));
    const QString src = QStringLiteral("DEBG; CashController:CashController::processEvent; ");
    EXPECT_EQ(logLines(), (QStringList{
                              src + QStringLiteral("currentState: FSM_LOGIN event: CE_LOGIN newState: FSM_LOGIN"),
                              src + QStringLiteral("currentState: FSM_CHEQUE event: CE_LOYALTY newState: FSM_LOYALTY"),
                              src + QStringLiteral("currentState: FSM_LOGIN event: CE_LOGINREQUEST newState: FSM_LOYALTY"),
                              src + QStringLiteral("currentState: FSM_LOYALTY event: CE_RECVOID newState: FSM_LOYALTY"),
                              src + QStringLiteral("currentState: FSM_LOYALTY event: UNKNOWN newState: FSM_LOYALTY"),
                          }));
}

// Not every valid state has a printed name: 11, 27 to 31 and 34 are expected as UNKNOWN, just like
// the out-of-range numbers 35 and -1. These names appear in the log lines, so a change here
// changes the log.
TEST(CashControllerNames, PrintedNames)
{
    const struct { int id; const char *name; } states[] = {
        {0, "FSM_LOGIN"},      {1, "FSM_CHEQUE"},     {10, "FSM_FAVORITES"},          {11, "UNKNOWN"},
        {12, "FSM_SALERETPRICE"}, {15, "FSM_CHOOSE_RECEIPT_ACT_1"}, {26, "FSM_SUPRA"}, {27, "UNKNOWN"},
        {28, "UNKNOWN"},       {29, "UNKNOWN"},       {30, "UNKNOWN"},                {31, "UNKNOWN"},
        {32, "FSM_MARKCHECK"}, {33, "FSM_VELMORA"},   {34, "UNKNOWN"},                {35, "UNKNOWN"},
        {-1, "UNKNOWN"},
    };
    for (const auto &s : states)
        EXPECT_EQ(C::stateName(s.id), QString::fromLatin1(s.name)) << s.id;
    // Having a name does not mean that an event is accepted: CE_BEEP and CE_LOYMAXCONFIRM are
    // named here but have no row in the transition table.
    const struct { int id; const char *name; } events[] = {
        {0, "CE_LOGINREQUEST"}, {13, "CE_BEEP"}, {35, "CE_EXIT_ERROR_MESSAGE"}, {45, "CE_LOYMAXCONFIRM"},
        {63, "CE_EXITAGERESTRICT"}, {64, "UNKNOWN"}, {-1, "UNKNOWN"},
    };
    for (const auto &e : events)
        EXPECT_EQ(C::eventName(e.id), QString::fromLatin1(e.name)) << e.id;

    // The same rule seen through a live controller: it stands in FSM_SALEPRICE, state 11, and
    // still reports its name as UNKNOWN.
    Rig r;
    EXPECT_EQ(r.controller.currentStateName(), QStringLiteral("FSM_LOGIN"));
    r.feed({C::CE_LOGINREQUEST, C::CE_SALEPRICE});
    EXPECT_EQ(r.controller.getStateId(), FSM_SALEPRICE);
    EXPECT_EQ(r.controller.currentStateName(), QStringLiteral("UNKNOWN"));
}

// Wires the parts by hand because Rig connects the engine in its constructor, and the time before
// that is what matters here. Without an engine the login request is refused and nothing is
// recorded, not even a question to the window.
TEST(CashControllerEngineLink, SetCashAttachesTheWindowAndNothingRunsBefore)
{
    Recording rec;
    FakeEngine engine(&rec);
    FakeWindow window(&rec);
    CashController controller(&window);
    EXPECT_EQ(controller.getStateId(), FSM_LOGIN);
    // No engine yet: the guard and the entry action have nothing to work with.
    EXPECT_FALSE(controller.processEvent(CashEvent(C::CE_LOGINREQUEST)));
    EXPECT_EQ(controller.getStateId(), FSM_LOGIN);
    EXPECT_TRUE(rec.calls.isEmpty());
    controller.setCash(&engine);
    // Connecting the engine records just this one call. The entry calls of the login state, such
    // as logOut, do not run, although the controller already stands in that state.
    EXPECT_EQ(rec.calls, QStringList{QStringLiteral("attachMainWidget")});
    EXPECT_EQ(engine.attached, &window);
    // The same event as before is now accepted, so the earlier refusal left nothing behind.
    EXPECT_TRUE(controller.processEvent(CashEvent(C::CE_LOGINREQUEST)));
    EXPECT_EQ(controller.getStateId(), FSM_CHEQUE);
}

} // namespace
