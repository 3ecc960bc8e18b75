/*
 * Drives the till's screens as a table-driven state machine. buildTable registers the states with
 * their transitions, and processEvent lets step() move between them: guard, exit action, the
 * transition's own action, then the entry action of the new state. Entry and exit actions show the
 * page and set the scanner, the customer display and the progress bar through the window and the
 * engine. Two remembered state ids let a covering screen, such as a message, return to where it
 * came from. The engine has to be set with setCash first, since step() refuses to move without it.
 */
#include "core/cashcontroller.h"

#include "core/cashcontrollerengine.h"
#include "core/cashcontrollerwindow.h"
#include "core/logwriter.h"

#include <QCoreApplication>

namespace {

// Operation numbers of the engine's table of guarded operations.
enum { OP_CASH_IN = 0, OP_CASH_OUT = 1, OP_REFERENCE = 9 };

// A negative target makes step() return to the remembered previous state, so state ids have to be
// 0 or higher.
const int BACK = -1;

} // namespace

CashController::CashController(CashControllerWindow *mainWidget, QObject *parent)
    : QObject(parent), m_mainWidget(mainWidget)
{
    m_machine.owner = this;
    buildTable();
}

CashController::~CashController() = default;

void CashController::buildTable()
{
    // QMap does not move its nodes on insertion, so the references handed out by state() stay
    // valid while more states are added. addState copies the finished states into the machine at
    // the end.
    QMap<CashStateId, CashState> s;
    auto state = [&s](CashStateId id, Entry entry, Entry exit) -> CashState & {
        CashState &st = s[id];
        st.id = id;
        st.entry = entry;
        st.exit = exit;
        return st;
    };
    // Without a guard the transition is open. An event that has no transition in a state is
    // refused there by step(), so leaving a line out is how a screen ignores a key or a request.
    auto on = [](CashState &st, int event, int target, Guard guard = nullptr) {
        CashTransition t;
        t.target = target;
        t.guard = guard;
        st.transitions.insert(event, t);
    };
    // The exits shared by most overlay screens.
    auto loginExitCancel = [&on](CashState &st, int exitTarget) {
        // Going to FSM_LOGIN ends the operator's session, because enterLogin logs out.
        on(st, CE_LOGIN, FSM_LOGIN);
        on(st, CE_EXIT, exitTarget);
        on(st, CE_CANCEL, exitTarget);
    };

    CashState &login = state(FSM_LOGIN, &CashController::enterLogin, nullptr);
    // The sole direct way from the login screen to the receipt; if the guard refuses, the screen
    // stays as it is.
    on(login, CE_LOGINREQUEST, FSM_CHEQUE, &CashController::guardLogin);
    on(login, CE_MESSAGE, FSM_MESSAGE);
    on(login, CE_CASHBUSY, FSM_CASHBUSY);

    // No exit action here: screens that want the scanner off disable it on entry, and enterCheque
    // enables it again on return.
    CashState &cheque = state(FSM_CHEQUE, &CashController::enterCheque, nullptr);
    on(cheque, CE_LOGIN, FSM_LOGIN);
    on(cheque, CE_REFERENCE, FSM_REFERENCE, &CashController::guardReference);
    on(cheque, CE_EXIT, FSM_EXITMENU);
    on(cheque, CE_CLOSECHEQUE, FSM_CLOSECHEQUE, &CashController::guardCloseCheque);
    on(cheque, CE_MANZANA, FSM_MANZANA);
    on(cheque, CE_LOYALTY, FSM_LOYALTY);
    // The same check as for closing, here and for FSM_SUPRA: from those two screens the step to
    // FSM_CLOSECHEQUE has no guard of its own.
    on(cheque, CE_LOYMAX, FSM_LOYMAX, &CashController::guardCloseCheque);
    on(cheque, CE_REPORTS, FSM_REPORTMENU);
    on(cheque, CE_CASHIN, FSM_CASH_IN, &CashController::guardCashIn);
    on(cheque, CE_CASHOUT, FSM_CASH_OUT, &CashController::guardCashOut);
    on(cheque, CE_MESSAGE, FSM_MESSAGE);
    on(cheque, CE_REC_ACT1, FSM_CHOOSE_RECEIPT_ACT_1);
    on(cheque, CE_SALERETPRICE, FSM_SALERETPRICE);
    // The event leads to the choice of payment first; the state FSM_SALERETCLOSE itself is reached
    // with CE_REFUND_CASH_CHOSEN or, after a card refund, CE_REFUND_CARD_FINISHED.
    on(cheque, CE_SALERETCLOSE, FSM_REFUND_PAYCHOOSE);
    on(cheque, CE_REFUND_CASH_CHOSEN, FSM_SALERETCLOSE);
    on(cheque, CE_CUSTOMER_ADDRESS, FSM_CUSTOMER_ADDRESS);
    on(cheque, CE_GIFT_CARD_INPUT, FSM_GIFT_CARD_INPUT);
    on(cheque, CE_ENTERARIFMETIKA, FSM_ARIFMETIKA);
    on(cheque, CE_SUPRA, FSM_SUPRA, &CashController::guardCloseCheque);
    on(cheque, CE_RESTRICT, FSM_RESTRICT);
    on(cheque, CE_FAVORITES, FSM_FAVORITES);
    on(cheque, CE_SALEPRICE, FSM_SALEPRICE);
    on(cheque, CE_EGAIS, FSM_EGAIS);
    on(cheque, CE_CASHBUSY, FSM_CASHBUSY);
    on(cheque, CE_TOBACCOMARK, FSM_TOBACCOMARK);
    on(cheque, CE_PRODUCTMARK, FSM_PRODUCTMARK);
    on(cheque, CE_MARKCHECK, FSM_MARKCHECK);
    on(cheque, CE_VELMORA, FSM_VELMORA);
    on(cheque, CE_AGERESTRICT, FSM_AGERESTRICT);

    CashState &closeCheque = state(FSM_CLOSECHEQUE, &CashController::enterCloseCheque, &CashController::leaveDialog);
    // A fixed target instead of BACK: this screen can be opened from FSM_LOYMAX, FSM_SUPRA or
    // FSM_EGAIS, and a cancel goes to the receipt, not back to them.
    loginExitCancel(closeCheque, FSM_CHEQUE);
    on(closeCheque, CE_LOYALTY, FSM_LOYALTY);
    on(closeCheque, CE_LOYMAX, FSM_LOYMAX);
    on(closeCheque, CE_MESSAGE, FSM_MESSAGE);
    on(closeCheque, CE_ENTERCARDPAYMENT, FSM_CARDPAYMENT);
    on(closeCheque, CE_ENTERARIFMETIKA, FSM_ARIFMETIKA);
    on(closeCheque, CE_RESTRICT, FSM_RESTRICT);
    on(closeCheque, CE_CASHBUSY, FSM_CASHBUSY);

    CashState &reference = state(FSM_REFERENCE, &CashController::enterReference, &CashController::leaveReference);
    loginExitCancel(reference, FSM_CHEQUE);
    on(reference, CE_MESSAGE, FSM_MESSAGE);
    on(reference, CE_CASHBUSY, FSM_CASHBUSY);

    CashState &cashIn = state(FSM_CASH_IN, &CashController::enterCashIn, &CashController::leaveDialog);
    loginExitCancel(cashIn, BACK);
    on(cashIn, CE_MESSAGE, FSM_MESSAGE);
    on(cashIn, CE_CASHBUSY, FSM_CASHBUSY);

    CashState &cashOut = state(FSM_CASH_OUT, &CashController::enterCashOut, &CashController::leaveDialog);
    // BACK, because CE_CASHOUT arrives from the receipt and from the report menu; the operator
    // returns to whichever it was.
    loginExitCancel(cashOut, BACK);
    on(cashOut, CE_MESSAGE, FSM_MESSAGE);
    on(cashOut, CE_CASHBUSY, FSM_CASHBUSY);

    CashState &reportMenu = state(FSM_REPORTMENU, &CashController::enterReportMenu, &CashController::leaveDialog);
    loginExitCancel(reportMenu, FSM_CHEQUE);
    on(reportMenu, CE_CASHOUT, FSM_CASH_OUT, &CashController::guardCashOut);
    on(reportMenu, CE_MESSAGE, FSM_MESSAGE);
    on(reportMenu, CE_ENTERCARDPAYMENT, FSM_CARDPAYMENT);
    on(reportMenu, CE_FISCAL_DATES_REPORT, FSM_FISCAL_DATES_REP, &CashController::guardFiscalDatesReport);
    on(reportMenu, CE_CASHBUSY, FSM_CASHBUSY);
    on(reportMenu, CE_CORRECTION_CHEQUE, FSM_CORRECTION_CHEQUE);

    CashState &exitMenu = state(FSM_EXITMENU, &CashController::enterExitMenu, &CashController::leaveDialog);
    loginExitCancel(exitMenu, FSM_CHEQUE);
    on(exitMenu, CE_MESSAGE, FSM_MESSAGE);

    CashState &message = state(FSM_MESSAGE, &CashController::enterMessage, &CashController::leaveMessage);
    // There is no transition for CE_MESSAGE: a second message would make FSM_MESSAGE its own
    // previous state, and the first BACK would land on it again.
    loginExitCancel(message, BACK);

    // No CE_EXIT or CE_CANCEL: apart from a new login, the operator has to answer with CE_YES,
    // which leads to the receipt even if the restriction came up while closing.
    CashState &restrict = state(FSM_RESTRICT, &CashController::enterRestrict, &CashController::leaveDialog);
    on(restrict, CE_LOGIN, FSM_LOGIN);
    on(restrict, CE_MESSAGE, FSM_MESSAGE);
    on(restrict, CE_YES, FSM_CHEQUE);

    loginExitCancel(state(FSM_FAVORITES, &CashController::enterFavorites, &CashController::leaveDialog), FSM_CHEQUE);
    loginExitCancel(state(FSM_SALEPRICE, &CashController::enterSalePrice, &CashController::leaveDialog), FSM_CHEQUE);
    loginExitCancel(state(FSM_SALERETPRICE, &CashController::enterSaleRetPrice, &CashController::leaveDialog),
                    FSM_CHEQUE);
    loginExitCancel(state(FSM_SALERETCLOSE, &CashController::enterSaleRetClose, &CashController::leaveSaleRetClose),
                    FSM_CHEQUE);

    CashState &refundPayChoose = state(FSM_REFUND_PAYCHOOSE, &CashController::enterRefundPayChoose, nullptr);
    loginExitCancel(refundPayChoose, FSM_CHEQUE);
    on(refundPayChoose, CE_MESSAGE, FSM_MESSAGE);
    on(refundPayChoose, CE_ENTERCARDPAYMENT, FSM_CARDPAYMENT);
    on(refundPayChoose, CE_REFUND_CASH_CHOSEN, FSM_SALERETCLOSE);
    // A card refund goes to FSM_CARDPAYMENT, comes back here through BACK, and then this event
    // finishes it.
    on(refundPayChoose, CE_REFUND_CARD_FINISHED, FSM_SALERETCLOSE);

    CashState &receiptAct = state(FSM_CHOOSE_RECEIPT_ACT_1, &CashController::enterChooseReceiptAct1, nullptr);
    loginExitCancel(receiptAct, FSM_CHEQUE);
    on(receiptAct, CE_MESSAGE, FSM_MESSAGE);
    on(receiptAct, CE_DOC_OPERATION_CHOOSED, FSM_DOCUMENT_CHOOSER);

    CashState &chooser = state(FSM_DOCUMENT_CHOOSER, &CashController::enterDocumentChooser,
                               &CashController::leaveDocumentChooser);
    loginExitCancel(chooser, FSM_CHEQUE);
    on(chooser, CE_MESSAGE, FSM_MESSAGE);
    on(chooser, CE_DOCUMENT_CHOOSED, FSM_DOCUMENT_HEADERS);

    CashState &headers = state(FSM_DOCUMENT_HEADERS, &CashController::enterDocumentHeaders, nullptr);
    loginExitCancel(headers, FSM_CHEQUE);
    on(headers, CE_MESSAGE, FSM_MESSAGE);

    // Neither login, exit nor cancel is accepted here, so the page stays up until
    // CE_EXITCARDPAYMENT passes its guard. BACK then leads to the closing screen, the report menu
    // or the refund choice, wherever the payment began.
    CashState &cardPayment = state(FSM_CARDPAYMENT, &CashController::enterCardPayment, &CashController::leaveCardPayment);
    on(cardPayment, CE_EXITCARDPAYMENT, BACK, &CashController::guardExitCardPayment);
    // A refusal over the terminal's page (a key nobody aimed at) goes back to it.
    on(cardPayment, CE_MESSAGE, FSM_MESSAGE);

    CashState &fiscalDates = state(FSM_FISCAL_DATES_REP, &CashController::enterFiscalDatesRep, nullptr);
    loginExitCancel(fiscalDates, BACK);
    on(fiscalDates, CE_MESSAGE, FSM_MESSAGE);
    loginExitCancel(state(FSM_CUSTOMER_ADDRESS, &CashController::enterCustomerAddress, nullptr), BACK);
    loginExitCancel(state(FSM_GIFT_CARD_INPUT, &CashController::enterGiftCardInput, nullptr), BACK);

    CashState &arifmetika = state(FSM_ARIFMETIKA, &CashController::enterArifmetika, &CashController::leaveArifmetika);
    on(arifmetika, CE_MESSAGE, FSM_MESSAGE);
    // Reached from the receipt and the closing screen, so a normal exit goes back to either, while
    // a refund ends at the receipt.
    on(arifmetika, CE_EXITARIFMETIKA, BACK);
    on(arifmetika, CE_REFUNDARIFMETIKA, FSM_CHEQUE);

    CashState &manzana = state(FSM_MANZANA, &CashController::enterManzana, nullptr);
    on(manzana, CE_CLOSECHEQUE, FSM_CLOSECHEQUE);
    on(manzana, CE_EXITMANZANA, FSM_CHEQUE);
    on(manzana, CE_EGAIS, FSM_EGAIS);

    CashState &loyalty = state(FSM_LOYALTY, &CashController::enterLoyalty, nullptr);
    on(loyalty, CE_LOGIN, FSM_LOGIN);
    on(loyalty, CE_CLOSECHEQUE, FSM_CLOSECHEQUE);
    on(loyalty, CE_EXITLOYALTY, BACK);

    CashState &loymax = state(FSM_LOYMAX, &CashController::enterLoymax, nullptr);
    on(loymax, CE_LOGIN, FSM_LOGIN);
    on(loymax, CE_CLOSECHEQUE, FSM_CLOSECHEQUE);
    on(loymax, CE_SALERETCLOSE, FSM_REFUND_PAYCHOOSE);
    on(loymax, CE_REFUND_CASH_CHOSEN, FSM_SALERETCLOSE);
    on(loymax, CE_LOYMAXCANCEL, BACK);

    CashState &supra = state(FSM_SUPRA, &CashController::enterSupra, nullptr);
    on(supra, CE_LOGIN, FSM_LOGIN);
    on(supra, CE_CLOSECHEQUE, FSM_CLOSECHEQUE);
    on(supra, CE_SUPRACANCEL, FSM_CHEQUE);

    CashState &egais = state(FSM_EGAIS, &CashController::enterEgais, nullptr);
    on(egais, CE_CLOSECHEQUE, FSM_CLOSECHEQUE);
    on(egais, CE_EXITEGAIS, FSM_CHEQUE);

    CashState &busy = state(FSM_CASHBUSY, &CashController::enterCashBusy, &CashController::leaveBusyScreen);
    // BACK re-enters the interrupted screen, so that screen's entry action runs again and must
    // bear being repeated.
    on(busy, CE_EXITCASHBUSY, BACK, &CashController::guardExitCashBusy);

    CashState &correction = state(FSM_CORRECTION_CHEQUE, &CashController::enterCorrectionCheque,
                                  &CashController::leaveDialog);
    loginExitCancel(correction, BACK);
    on(correction, CE_MESSAGE, FSM_MESSAGE);
    on(correction, CE_YES, FSM_DOCUMENT_CHOOSER);
    on(correction, CE_CASHBUSY, FSM_CASHBUSY);

    CashState &tobacco = state(FSM_TOBACCOMARK, &CashController::enterTobaccoMark, nullptr);
    loginExitCancel(tobacco, FSM_CHEQUE);
    on(tobacco, CE_CASHBUSY, FSM_CASHBUSY);

    CashState &productMark = state(FSM_PRODUCTMARK, &CashController::enterProductMark, nullptr);
    loginExitCancel(productMark, FSM_CHEQUE);
    on(productMark, CE_CASHBUSY, FSM_CASHBUSY);

    // This screen and the next have a single way out and ignore cancel and login; whoever opens
    // one must see to it that its exit event follows.
    on(state(FSM_MARKCHECK, &CashController::enterMarkCheck, &CashController::leaveBusyScreen), CE_EXITMARKCHECK,
       FSM_CHEQUE);
    on(state(FSM_VELMORA, &CashController::enterVelmora, &CashController::leaveBusyScreen), CE_EXITVELMORA, FSM_CHEQUE);

    CashState &ageRestrict = state(FSM_AGERESTRICT, &CashController::enterAgeRestrict, nullptr);
    on(ageRestrict, CE_EXIT, FSM_CHEQUE);
    on(ageRestrict, CE_CANCEL, FSM_CHEQUE);

    // The login state goes first: it becomes the initial state.
    static const CashStateId order[] = {
        FSM_LOGIN,          FSM_CHEQUE,           FSM_REFERENCE,         FSM_CASH_IN,          FSM_CASH_OUT,
        FSM_CLOSECHEQUE,    FSM_REPORTMENU,       FSM_EXITMENU,          FSM_MESSAGE,          FSM_RESTRICT,
        FSM_FAVORITES,      FSM_SALEPRICE,        FSM_SALERETPRICE,      FSM_SALERETCLOSE,     FSM_REFUND_PAYCHOOSE,
        FSM_CHOOSE_RECEIPT_ACT_1, FSM_DOCUMENT_CHOOSER, FSM_DOCUMENT_HEADERS, FSM_CARDPAYMENT, FSM_ARIFMETIKA,
        FSM_MANZANA,        FSM_LOYALTY,          FSM_LOYMAX,            FSM_SUPRA,            FSM_EGAIS,
        FSM_FISCAL_DATES_REP, FSM_CUSTOMER_ADDRESS, FSM_GIFT_CARD_INPUT, FSM_CASHBUSY,         FSM_CORRECTION_CHEQUE,
        FSM_TOBACCOMARK,    FSM_PRODUCTMARK,      FSM_MARKCHECK,         FSM_VELMORA,          FSM_AGERESTRICT,
    };
    // A state left out of this list could not be entered, as step() refuses a target that is not
    // registered.
    for (CashStateId id : order)
        addState(s.value(id));
}

void CashController::addState(const CashState &state)
{
    // The first state becomes current without its entry action being run. Both remembered ids
    // start out with it, so BACK has a registered target from the beginning.
    if (m_machine.states.isEmpty()) {
        m_machine.current = state;
        m_machine.initialStateId = state.id;
        m_machine.previousStateId = state.id;
        m_machine.previousButOneStateId = state.id;
    }
    m_machine.states.insert(state.id, state);
}

bool CashController::step(const CashEvent &event, CashController *owner)
{
    const auto found = m_machine.current.transitions.constFind(event.id);
    if (found == m_machine.current.transitions.constEnd())
        return false;
    // A copy, because the iterator points into m_machine.current, which would be replaced if an
    // exit action or the transition's action fed another event.
    const CashTransition transition = *found;
    const int target = transition.target < 0 ? m_machine.previousStateId : transition.target;
    const auto registered = m_machine.states.constFind(CashStateId(target));
    if (registered == m_machine.states.constEnd())
        return false;
    // The guards and actions run on this object, but the machine that changes state is the one of
    // step()'s own object.
    CashController *on = owner ? owner : m_machine.owner;
    // Guards and actions work through the engine: without it nothing may run.
    if (!on || !on->m_cash)
        return false;
    // The last point where a step can be refused. Beyond it the exit action has run, so false
    // means that this step did not change the state.
    if (transition.guard && !(on->*transition.guard)(event))
        return false;
    if (m_machine.current.exit)
        (on->*m_machine.current.exit)();
    if (transition.action)
        (on->*transition.action)(event);
    // Going back takes the older id as the new previous state. From report menu to cash-out to
    // message, the ids are cash-out and report menu; BACK shows cash-out and leaves the report
    // menu as its previous state, so the next BACK works too. With two ids, deeper nesting is not
    // remembered.
    if (transition.target < 0) {
        m_machine.previousStateId = m_machine.previousButOneStateId;
    } else {
        m_machine.previousButOneStateId = m_machine.previousStateId;
        m_machine.previousStateId = m_machine.current.id;
    }
    m_machine.current = *registered;
    // The switch is complete: an event the entry action feeds meets the new state.
    if (m_machine.current.entry)
        (on->*m_machine.current.entry)();
    return true;
}

// Lets a message that covers the card page return to the screen before it once the payment has
// ended. From closing screen to card page to message, the ids are FSM_CARDPAYMENT and
// FSM_CLOSECHEQUE; afterwards both are FSM_CLOSECHEQUE. No exit action is due, since
// leaveCardPayment already ran when the message came up.
bool CashController::leaveCardPageUnderMessage()
{
    if (m_machine.current.id != FSM_MESSAGE || m_machine.previousStateId != FSM_CARDPAYMENT)
        return false;
    if (!m_cash || m_cash->isCardPaymentInProcess())
        return false;
    m_machine.previousStateId = m_machine.previousButOneStateId;
    logDebug(QStringLiteral("CashController"),
             QStringLiteral("card page under the message left for %1").arg(stateName(m_machine.previousStateId)),
             QStringLiteral("CashController::leaveCardPageUnderMessage"));
    return true;
}

void CashController::setCash(CashControllerEngine *cash)
{
    // May be null; step() then refuses to move.
    m_cash = cash;
    if (m_cash)
        m_cash->attachMainWidget(m_mainWidget);
}

void CashController::setReferenceEnabled(bool enabled)
{
    m_referenceEnabled = enabled;
}

bool CashController::processEvent(const CashEvent &event)
{
    // Read before the step. If an entry action feeds a further event, the state logged as new is
    // where that one ended.
    const int oldId = getStateId();
    const bool taken = step(event);
    logDebug(QStringLiteral("CashController"),
             QStringLiteral("currentState: %1 event: %2 newState: %3")
                 .arg(stateName(oldId), eventName(event.id), stateName(getStateId())),
             QStringLiteral("CashController::processEvent"));
    return taken;
}

int CashController::getStateId() const
{
    return m_machine.current.id;
}

QString CashController::currentStateName() const
{
    return stateName(getStateId());
}

QString CashController::stateName(int id)
{
    // Several screens have always printed as UNKNOWN in the log; kept so
    // that log readers keep matching.
    static const char *const names[] = {
        "FSM_LOGIN",        "FSM_CHEQUE",           "FSM_CLOSECHEQUE",      "FSM_REFERENCE",
        "FSM_CASH_IN",      "FSM_CASH_OUT",         "FSM_REPORTMENU",       "FSM_EXITMENU",
        "FSM_MESSAGE",      "FSM_RESTRICT",         "FSM_FAVORITES",        "UNKNOWN",
        "FSM_SALERETPRICE", "FSM_SALERETCLOSE",     "FSM_REFUND_PAYCHOOSE", "FSM_CHOOSE_RECEIPT_ACT_1",
        "FSM_DOCUMENT_CHOOSER", "FSM_DOCUMENT_HEADERS", "FSM_CARDPAYMENT",  "FSM_FISCAL_DATES_REP",
        "FSM_CUSTOMER_ADDRESS", "FSM_GIFT_CARD_INPUT",  "FSM_ARIFMETIKA",   "FSM_MANZANA",
        "FSM_LOYALTY",      "FSM_LOYMAX",           "FSM_SUPRA",            "UNKNOWN",
        "UNKNOWN",          "UNKNOWN",              "UNKNOWN",              "UNKNOWN",
        "FSM_MARKCHECK",    "FSM_VELMORA",          "UNKNOWN",
    };
    // Names are found by position, so the array has to follow the values of CashStateId; ids
    // outside it print as UNKNOWN.
    if (id < 0 || id >= int(sizeof(names) / sizeof(names[0])))
        return QStringLiteral("UNKNOWN");
    return QString::fromLatin1(names[id]);
}

QString CashController::eventName(int id)
{
    // Positions must match the event numbers: an event inserted in the middle of the enum needs
    // its name at the same place, or the later ones are logged under wrong names.
    static const char *const names[] = {
        "CE_LOGINREQUEST",      "CE_LOGIN",          "CE_REFERENCE",          "CE_EXIT",
        "CE_CANCEL",            "CE_CLOSECHEQUE",    "CE_MANZANA",            "CE_LOYALTY",
        "CE_LOYMAX",            "CE_REPORTS",        "CE_CASHIN",             "CE_CASHOUT",
        "CE_MESSAGE",           "CE_BEEP",           "CE_DRAWER",             "CE_QTY",
        "CE_RECADJUST",         "CE_RECCOPY",        "CE_REC_ACT1",           "CE_RECVOID",
        "CE_REPEAT",            "CE_SALERET",        "CE_STATUS",             "CE_SUBTOTAL",
        "CE_TOTAL",             "CE_YES",            "CE_HOTSALE",            "CE_SALERETPRICE",
        "CE_SALERETCLOSE",      "CE_ENTERCARDPAYMENT", "CE_EXITCARDPAYMENT",  "CE_REFUND_CASH_CHOSEN",
        "CE_REFUND_CARD_FINISHED", "CE_DOC_OPERATION_CHOOSED", "CE_DOCUMENT_CHOOSED", "CE_EXIT_ERROR_MESSAGE",
        "CE_FISCAL_DATES_REPORT", "CE_CUSTOMER_ADDRESS", "CE_GIFT_CARD_INPUT", "CE_ENTERARIFMETIKA",
        "CE_EXITARIFMETIKA",    "CE_REFUNDARIFMETIKA", "CE_EXITMANZANA",      "CE_EXITLOYALTY",
        "CE_LOYMAXCANCEL",      "CE_LOYMAXCONFIRM",  "CE_SUPRA",              "CE_SUPRACANCEL",
        "CE_RESTRICT",          "CE_FAVORITES",      "CE_SALEPRICE",          "CE_EGAIS",
        "CE_EXITEGAIS",         "CE_CASHBUSY",       "CE_EXITCASHBUSY",       "CE_CORRECTION_CHEQUE",
        "CE_TOBACCOMARK",       "CE_PRODUCTMARK",    "CE_MARKCHECK",          "CE_EXITMARKCHECK",
        "CE_VELMORA",           "CE_EXITVELMORA",    "CE_AGERESTRICT",        "CE_EXITAGERESTRICT",
    };
    if (id < 0 || id >= int(sizeof(names) / sizeof(names[0])))
        return QStringLiteral("UNKNOWN");
    return QString::fromLatin1(names[id]);
}

// Guards

bool CashController::guardLogin(const CashEvent &)
{
    return m_cash->hasOperatorRights();
}

bool CashController::guardReference(const CashEvent &)
{
    // The switch is tested first, so the engine is not asked for rights while the reference is
    // off.
    return m_referenceEnabled && m_cash->checkOperationRights(OP_REFERENCE);
}

bool CashController::guardCashIn(const CashEvent &)
{
    return m_cash->checkNoOpenDocument(OP_CASH_IN) && m_cash->checkOperationRights(OP_CASH_IN);
}

bool CashController::guardCashOut(const CashEvent &)
{
    return m_cash->checkNoOpenDocument(OP_CASH_OUT) && m_cash->checkOperationRights(OP_CASH_OUT);
}

bool CashController::guardCloseCheque(const CashEvent &)
{
    // Shared by the transitions to closing, FSM_LOYMAX and FSM_SUPRA, so a change here affects all
    // three.
    return m_cash->canChequeClose();
}

bool CashController::guardExitCardPayment(const CashEvent &)
{
    return !m_cash->isCardPaymentInProcess();
}

bool CashController::guardFiscalDatesReport(const CashEvent &)
{
    return m_cash->checkFiscalReportAllowed();
}

bool CashController::guardExitCashBusy(const CashEvent &)
{
    return getStateId() == FSM_CASHBUSY;
}

// Helpers of the actions

void CashController::show(CashStateId state)
{
    // The state id doubles as the page number, so both numberings have to stay the same;
    // enterCheque also compares the window's page with a state id.
    m_mainWidget->setCurrentIndexNum(state);
}

void CashController::display(const QString &text)
{
    m_cash->showCustomerDisplayText(text, true);
}

void CashController::displayCashNumber()
{
    display(tr("КАССА %1").arg(m_cash->cashNumber()));
}

void CashController::busyIndicatorOn()
{
    // In Qt a progress range of 0 to 0 means a busy bar without an end.
    m_mainWidget->setProgressRange(0, 0);
    m_mainWidget->setProgressValue(1);
}

void CashController::busyIndicatorOff()
{
    // QProgressBar reads a maximum below the minimum as the minimum alone, here 1 to 1, which is
    // no longer the busy form.
    m_mainWidget->setProgressRange(1, 0);
    m_mainWidget->setProgressValue(1);
}

// Entry actions

void CashController::enterLogin()
{
    // Logging out comes before the page is shown, so the login page appears after the session has
    // ended.
    m_cash->logOut();
    m_cash->enableScanner();
    m_cash->resetEmptyReceiptView();
    show(FSM_LOGIN);
    displayCashNumber();
    m_cash->clearCashTotalsCache();
}

void CashController::enterCheque()
{
    // The window still shows the screen being left.
    const bool fromRestriction = m_mainWidget->currentStateId() == FSM_RESTRICT;
    m_cash->enableScanner();
    show(FSM_CHEQUE);
    m_cash->resetPaymentEntry(QString());
    displayCashNumber();
    m_cash->clearCashTotalsCache();
    m_cash->startLoyaltyCardRequests();
    // Called after the page is shown and the payment entry is reset, so the window's handler
    // already finds the receipt in place.
    if (fromRestriction)
        m_mainWidget->restrictionExit();
}

void CashController::enterCloseCheque()
{
    m_cash->disableScanner();
    // Set anew on entry, so after a message or a card payment the lock follows the current number
    // of items.
    m_mainWidget->setCloseChequeLocked(m_cash->chequeItemCount() == 0);
    show(FSM_CLOSECHEQUE);
    m_cash->showTotalOnCustomerDisplay();
}

void CashController::enterReference()
{
    m_cash->enableScanner();
    m_cash->initReference();
    show(FSM_REFERENCE);
    display(tr("СПРАВКА О ТОВАРЕ"));
}

void CashController::enterCashIn()
{
    // The window's prepareCashOut serves the pay-in page too, with a zero amount. The type set
    // below tells them apart: 0 for paying in, 1 for paying out.
    m_mainWidget->prepareCashOut(CashCurrency(0), true);
    m_cash->disableScanner();
    m_mainWidget->setCashInOutType(0);
    show(FSM_CASH_IN);
    display(tr("ВНЕСЕНИЕ"));
}

void CashController::enterCashOut()
{
    m_cash->disableScanner();
    m_mainWidget->setCashInOutType(1);
    show(FSM_CASH_OUT);
    m_cash->prepareCashOut();
    display(tr("ВЫПЛАТА"));
}

void CashController::enterReportMenu()
{
    m_cash->disableScanner();
    show(FSM_REPORTMENU);
    display(tr("ОТЧЕТЫ"));
    m_cash->prepareReports();
}

// With external authorisation this state ends the program. quit() just tells the event loop to
// stop, so step() still finishes the transition.
void CashController::enterExitMenu()
{
    m_cash->disableScanner();
    show(FSM_EXITMENU);
    display(tr("КАССА НЕ РАБОТАЕТ"));
    m_cash->clearCashTotalsCache();
    // Not while a card operation runs: the menu's items say why.
    if (m_mainWidget->isExternalAuthMode() && !m_cash->isCardPaymentInProcess())
        QCoreApplication::quit();
}

void CashController::enterMessage()
{
    m_cash->disableScanner();
    show(FSM_MESSAGE);
}

void CashController::enterRestrict()
{
    show(FSM_RESTRICT);
}

void CashController::enterFavorites()
{
    m_cash->disableScanner();
    show(FSM_FAVORITES);
}

void CashController::enterSalePrice()
{
    m_cash->disableScanner();
    show(FSM_SALEPRICE);
}

void CashController::enterSaleRetPrice()
{
    m_cash->disableScanner();
    show(FSM_SALERETPRICE);
}

void CashController::enterSaleRetClose()
{
    m_cash->disableScanner();
    show(FSM_SALERETCLOSE);
}

void CashController::enterRefundPayChoose()
{
    show(FSM_REFUND_PAYCHOOSE);
}

void CashController::enterChooseReceiptAct1()
{
    show(FSM_CHOOSE_RECEIPT_ACT_1);
}

void CashController::enterDocumentChooser()
{
    show(FSM_DOCUMENT_CHOOSER);
    m_cash->enableScanner();
}

void CashController::enterDocumentHeaders()
{
    show(FSM_DOCUMENT_HEADERS);
}

void CashController::enterCardPayment()
{
    show(FSM_CARDPAYMENT);
    busyIndicatorOn();
}

void CashController::enterFiscalDatesRep()
{
    m_cash->disableScanner();
    show(FSM_FISCAL_DATES_REP);
}

void CashController::enterCustomerAddress()
{
    m_cash->disableScanner();
    show(FSM_CUSTOMER_ADDRESS);
}

void CashController::enterGiftCardInput()
{
    show(FSM_GIFT_CARD_INPUT);
}

void CashController::enterArifmetika()
{
    // The login is on just while this page is the current state: leaveArifmetika switches it off,
    // also when a message covers the page, and returning enters here again.
    m_cash->enableArifmetikaLogin(true);
    show(FSM_ARIFMETIKA);
}

void CashController::enterManzana()
{
    m_cash->disableScanner();
    show(FSM_MANZANA);
    m_cash->showTotalOnCustomerDisplay();
}

void CashController::enterLoyalty()
{
    m_cash->disableScanner();
    show(FSM_LOYALTY);
}

void CashController::enterLoymax()
{
    m_cash->disableScanner();
    show(FSM_LOYMAX);
    m_cash->showTotalOnCustomerDisplay();
}

void CashController::enterSupra()
{
    m_cash->disableScanner();
    show(FSM_SUPRA);
    m_cash->showTotalOnCustomerDisplay();
}

void CashController::enterEgais()
{
    show(FSM_EGAIS);
}

void CashController::enterCashBusy()
{
    m_cash->disableScanner();
    show(FSM_CASHBUSY);
    busyIndicatorOn();
}

void CashController::enterCorrectionCheque()
{
    m_cash->disableScanner();
    show(FSM_CORRECTION_CHEQUE);
    display(tr("ЧЕК КОРРЕКЦИИ"));
}

void CashController::enterTobaccoMark()
{
    show(FSM_TOBACCOMARK);
}

void CashController::enterProductMark()
{
    show(FSM_PRODUCTMARK);
}

void CashController::enterMarkCheck()
{
    m_cash->disableScanner();
    show(FSM_MARKCHECK);
    busyIndicatorOn();
}

void CashController::enterVelmora()
{
    m_cash->disableScanner();
    show(FSM_VELMORA);
    busyIndicatorOn();
}

void CashController::enterAgeRestrict()
{
    show(FSM_AGERESTRICT);
}

// Exit actions

void CashController::leaveDialog()
{
    // Runs before the next entry action. From FSM_CLOSECHEQUE to FSM_MESSAGE the scanner is
    // switched on here and off again by enterMessage, so the next screen has the last word.
    m_cash->enableScanner();
}

void CashController::leaveReference()
{
    m_cash->finishReference();
}

void CashController::leaveMessage()
{
    m_cash->enableScanner();
    // The machine and the window are still on the message here; an event fed from messageExit
    // would meet FSM_MESSAGE, not the screen below.
    m_mainWidget->messageExit();
}

void CashController::leaveSaleRetClose()
{
    m_cash->enableScanner();
    m_cash->clearCashTotalsCache();
}

void CashController::leaveCardPayment()
{
    // A message over the card page ends the busy bar as well; coming back turns it on again.
    busyIndicatorOff();
}

void CashController::leaveArifmetika()
{
    m_cash->enableArifmetikaLogin(false);
}

void CashController::leaveDocumentChooser()
{
    // Also runs when a message covers the chooser, so the search starts afresh after it.
    m_mainWidget->resetDocumentSearch();
    // The reverse of leaveDialog: this page used the scanner, and FSM_DOCUMENT_HEADERS leaves it
    // off. FSM_CHEQUE turns it on again on entry.
    m_cash->disableScanner();
}

void CashController::leaveBusyScreen()
{
    // Enables the scanner for the screen that follows; a dialog under the busy page disables it
    // once more when it is re-entered.
    m_cash->enableScanner();
    busyIndicatorOff();
}
