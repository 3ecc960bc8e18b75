#pragma once

#include "core/cashstateid.h"

#include <QMap>
#include <QObject>
#include <QString>

class CashControllerEngine;
class CashControllerWindow;

// One event fed to the screen state machine. Only the id selects the
// transition; guards and actions get the whole event.
struct CashEvent
{
    CashEvent(int eventId) : id(eventId), value(0) {} // NOLINT: built from the id alone
    int id;
    QString text;
    int value;
};

class CashController;

struct CashTransition
{
    int target = -1; // a CashStateId, or -1: back to the previous state
    void (CashController::*action)(const CashEvent &) = nullptr;
    bool (CashController::*guard)(const CashEvent &) = nullptr;
};

struct CashState
{
    CashStateId id = FSM_LOGIN;
    void (CashController::*entry)() = nullptr;
    void (CashController::*exit)() = nullptr;
    QMap<int, CashTransition> transitions;
};

// The screen state machine of the main window: which cashier screen is shown,
// which events each screen accepts and what entering and leaving it does.
// Only the main window calls it, on the GUI thread.
class CashController : public QObject
{
    Q_OBJECT

public:
    enum EventId {
        CE_LOGINREQUEST = 0,
        CE_LOGIN = 1,
        CE_REFERENCE = 2,
        CE_EXIT = 3,
        CE_CANCEL = 4,
        CE_CLOSECHEQUE = 5,
        CE_MANZANA = 6,
        CE_LOYALTY = 7,
        CE_LOYMAX = 8,
        CE_REPORTS = 9,
        CE_CASHIN = 10,
        CE_CASHOUT = 11,
        CE_MESSAGE = 12,
        CE_BEEP = 13,
        CE_DRAWER = 14,
        CE_QTY = 15,
        CE_RECADJUST = 16,
        CE_RECCOPY = 17,
        CE_REC_ACT1 = 18,
        CE_RECVOID = 19,
        CE_REPEAT = 20,
        CE_SALERET = 21,
        CE_STATUS = 22,
        CE_SUBTOTAL = 23,
        CE_TOTAL = 24,
        CE_YES = 25,
        CE_HOTSALE = 26,
        CE_SALERETPRICE = 27,
        CE_SALERETCLOSE = 28,
        CE_ENTERCARDPAYMENT = 29,
        CE_EXITCARDPAYMENT = 30,
        CE_REFUND_CASH_CHOSEN = 31,
        CE_REFUND_CARD_FINISHED = 32,
        CE_DOC_OPERATION_CHOOSED = 33,
        CE_DOCUMENT_CHOOSED = 34,
        CE_EXIT_ERROR_MESSAGE = 35,
        CE_FISCAL_DATES_REPORT = 36,
        CE_CUSTOMER_ADDRESS = 37,
        CE_GIFT_CARD_INPUT = 38,
        CE_ENTERARIFMETIKA = 39,
        CE_EXITARIFMETIKA = 40,
        CE_REFUNDARIFMETIKA = 41,
        CE_EXITMANZANA = 42,
        CE_EXITLOYALTY = 43,
        CE_LOYMAXCANCEL = 44,
        CE_LOYMAXCONFIRM = 45,
        CE_SUPRA = 46,
        CE_SUPRACANCEL = 47,
        CE_RESTRICT = 48,
        CE_FAVORITES = 49,
        CE_SALEPRICE = 50,
        CE_EGAIS = 51,
        CE_EXITEGAIS = 52,
        CE_CASHBUSY = 53,
        CE_EXITCASHBUSY = 54,
        CE_CORRECTION_CHEQUE = 55,
        CE_TOBACCOMARK = 56,
        CE_PRODUCTMARK = 57,
        CE_MARKCHECK = 58,
        CE_EXITMARKCHECK = 59,
        CE_VELMORA = 60,
        CE_EXITVELMORA = 61,
        CE_AGERESTRICT = 62,
        CE_EXITAGERESTRICT = 63
    };

    // Starts on the login screen without running its entry action.
    explicit CashController(CashControllerWindow *mainWidget, QObject *parent = nullptr);
    ~CashController() override;

    // Stores the engine and attaches the main window to it at once. No event
    // may be fed before this.
    void setCash(CashControllerEngine *cash);
    void setReferenceEnabled(bool enabled);

    // One step of the machine, logged; true when a transition was taken.
    bool processEvent(const CashEvent &event);
    // The card operation ended while a message stands over its page: the
    // message stays, and leaving it goes to the page under the card page.
    // False when no such message stands or the operation still runs.
    bool leaveCardPageUnderMessage();

    int getStateId() const;
    QString currentStateName() const;

    // Printed names; "UNKNOWN" for anything else.
    static QString stateName(int id);
    static QString eventName(int id);

private:
    using Entry = void (CashController::*)();
    using Guard = bool (CashController::*)(const CashEvent &);

    // The table and the two-level history of the screens.
    struct Machine
    {
        CashController *owner = nullptr;
        int initialStateId = FSM_LOGIN;
        int previousStateId = FSM_LOGIN;
        int previousButOneStateId = FSM_LOGIN;
        CashState current;
        QMap<CashStateId, CashState> states;
    };

    void addState(const CashState &state);
    bool step(const CashEvent &event, CashController *owner = nullptr);
    void buildTable();

    bool guardLogin(const CashEvent &event);
    bool guardReference(const CashEvent &event);
    bool guardCashIn(const CashEvent &event);
    bool guardCashOut(const CashEvent &event);
    bool guardCloseCheque(const CashEvent &event);
    bool guardExitCardPayment(const CashEvent &event);
    bool guardFiscalDatesReport(const CashEvent &event);
    bool guardExitCashBusy(const CashEvent &event);

    void enterLogin();
    void enterCheque();
    void enterCloseCheque();
    void enterReference();
    void enterCashIn();
    void enterCashOut();
    void enterReportMenu();
    void enterExitMenu();
    void enterMessage();
    void enterRestrict();
    void enterFavorites();
    void enterSalePrice();
    void enterSaleRetPrice();
    void enterSaleRetClose();
    void enterRefundPayChoose();
    void enterChooseReceiptAct1();
    void enterDocumentChooser();
    void enterDocumentHeaders();
    void enterCardPayment();
    void enterFiscalDatesRep();
    void enterCustomerAddress();
    void enterGiftCardInput();
    void enterArifmetika();
    void enterManzana();
    void enterLoyalty();
    void enterLoymax();
    void enterSupra();
    void enterEgais();
    void enterCashBusy();
    void enterCorrectionCheque();
    void enterTobaccoMark();
    void enterProductMark();
    void enterMarkCheck();
    void enterVelmora();
    void enterAgeRestrict();

    void leaveDialog();
    void leaveReference();
    void leaveMessage();
    void leaveSaleRetClose();
    void leaveCardPayment();
    void leaveArifmetika();
    void leaveDocumentChooser();
    void leaveBusyScreen();

    void show(CashStateId state);
    void display(const QString &text);
    void displayCashNumber();
    void busyIndicatorOn();
    void busyIndicatorOff();

    CashControllerWindow *m_mainWidget;
    Machine m_machine;
    CashControllerEngine *m_cash = nullptr;
    bool m_referenceEnabled = true;
};
