/*
 * Builds the cash desk's main window in several screen modes and checks which widget class, stack
 * index and keyboard grab go with each state. One table maps a mode to its widget classes, another
 * maps a state to its place in the screen stack. Until the last test the window has no engine, so
 * screens are switched directly with setCurrentIndexNum() and the index, state and visibility are
 * read back. The last test attaches an engine and sends events, so there the state machine moves
 * the screen. Several tests end by releasing the login screen's input, because Qt has one keyboard
 * grabber per process.
 */
#include "arifmetika/mainwidget.h"
#include "cardpayment/extpaywidget.h"
#include "core/cashcontroller.h"
#include "engine/cash.h"
#include "exchange/egaismainwidget.h"
#include "loyalty/mainwidget.h"
#include "loymax/mainwidget.h"
#include "manzana/mainwidget.h"
#include "supra/mainwidget.h"
#include "support/testsupport.h"
#include "ui/cashinoutwidget.h"
#include "ui/cashmainwidget.h"
#include "ui/chequewidget.h"
#include "ui/closechequewidget.h"
#include "ui/dialogs/agerestrictionwidget.h"
#include "ui/dialogs/corchequeparamwidget.h"
#include "ui/dialogs/customeraddresswidget.h"
#include "ui/dialogs/docidchooserwidget.h"
#include "ui/dialogs/documentheaderwidget.h"
#include "ui/dialogs/favoriteswidget.h"
#include "ui/dialogs/fiscalreportwidget.h"
#include "ui/dialogs/inputwidget.h"
#include "ui/dialogs/productmarkwidget.h"
#include "ui/dialogs/referencewidget.h"
#include "ui/dialogs/salepricewidget.h"
#include "ui/dialogs/saleretcloserecwidget.h"
#include "ui/dialogs/salereturnpricewidget.h"
#include "ui/loginwidget.h"
#include "ui/messagewidget.h"
#include "ui/statusbar.h"
#include "ui/widgets/menuwidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>

#include <gtest/gtest.h>

namespace {

// Reads the name from the meta object, so a pointer to a base class still yields the class that
// was really created. A subclass without Q_OBJECT would report the name of its nearest base that
// has it.
QString className(const QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

// The class of each variant family by screen mode.
struct Families
{
    const char *mode;
    const char *receipt;
    const char *closeReceipt;
    const char *menu;
    const char *message;
    const char *cashInOut;
    const char *mark;
    // Kept apart from the class names because the two need not agree: the lower-case mode gets
    // keyboard classes and still a true flag.
    bool touchFlag;
};

// TOUCH_SCREEN_1 has a receipt class of its own but shares the other touch classes, except for the
// mark screen, which is the plain ProductMarkWidget. The lower-case row has to stay fifth, since
// the test name generator recognises it by index 4.
const Families kFamilies[] = {
    {"USUAL_SCREEN", "ChequeWidget_UsualScreen", "CloseChequeWidget", "MenuWidget_UsualScreen",
     "MessageWidget_UsualScreen", "CashInOutWidget", "ProductMarkWidget", false},
    {"TOUCH_SCREEN", "ChequeWidget_TouchScreen", "CloseChequeWidget_TouchScreen", "MenuWidget_TouchScreen",
     "MessageWidget_TouchScreen", "CashInOutWidget_TouchScreen", "ProductMarkWidget_TouchScreen", true},
    {"TOUCH_SCREEN_1", "ChequeWidget_TouchScreen_1", "CloseChequeWidget_TouchScreen", "MenuWidget_TouchScreen",
     "MessageWidget_TouchScreen", "CashInOutWidget_TouchScreen", "ProductMarkWidget", true},
    {"ZK2W_SCREEN", "ChequeWidget_ZK2WScreen", "CloseChequeWidget_ZK2WScreen", "MenuWidget_ZK2WScreen",
     "MessageWidget_ZK2WScreen", "CashInOutWidget_ZK2WScreen", "ProductMarkWidget", true},
    // Not in the table (case matters): keyboard variants, touch-flagged dialogs.
    {"touch_screen", "ChequeWidget_UsualScreen", "CloseChequeWidget", "MenuWidget_UsualScreen",
     "MessageWidget_UsualScreen", "CashInOutWidget", "ProductMarkWidget", true},
};

class ScreenFamilies : public ::testing::TestWithParam<Families>
{
};

TEST_P(ScreenFamilies, ModeChoosesEachFamilysClassAndTheTouchFlag)
{
    const Families &f = GetParam();
    CashMainWidget window(QString::fromLatin1(f.mode));
    EXPECT_EQ(className(window.chequeScreen()), f.receipt);
    EXPECT_EQ(className(window.closeChequeScreen()), f.closeReceipt);
    for (MenuWidget *menu : {window.reportMenuScreen(), window.exitMenuScreen(), window.refundMenuScreen(),
                             window.receiptActMenuScreen()})
        EXPECT_EQ(className(menu), f.menu);
    EXPECT_EQ(className(window.messageScreen()), f.message);
    EXPECT_EQ(className(window.restrictionScreen()), f.message);
    EXPECT_EQ(className(window.cashInOutScreen()), f.cashInOut);
    EXPECT_EQ(className(window.tobaccoMarkScreen()), f.mark);
    EXPECT_EQ(className(window.productMarkScreen()), f.mark);
    // These three keep the usual class in each mode, touch modes included, so a change that lets
    // them follow the mode's message family fails here.
    for (MessageWidget *fixed : {window.busyScreen(), window.markCheckScreen(), window.velmoraScreen()})
        EXPECT_EQ(className(fixed), "MessageWidget_UsualScreen");

    // These dialogs are asked for their flag and not for their class. With USUAL_SCREEN it must be
    // false; with touch_screen it must be true although the receipt and menus came out as keyboard
    // variants.
    EXPECT_EQ(window.referenceScreen()->isTouchMode(), f.touchFlag);
    EXPECT_EQ(window.saleReturnPriceScreen()->isTouchMode(), f.touchFlag);
    EXPECT_EQ(window.docIdChooserScreen()->isTouch(), f.touchFlag);
    EXPECT_EQ(window.fiscalReportScreen()->isTouch(), f.touchFlag);
    EXPECT_EQ(window.manzanaWidget()->isTouchScreen(), f.touchFlag);
    EXPECT_EQ(window.loyaltyWidget()->isTouchScreen(), f.touchFlag);
    EXPECT_EQ(window.loymaxWidget()->isTouchScreen(), f.touchFlag);
    EXPECT_EQ(window.supraWidget()->isTouchScreen(), f.touchFlag);
    EXPECT_FALSE(window.arifmetikaWidget()->isTouchScreen());
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenFamilies, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<Families> &info) {
                             // Index 4 gives touch_screen_lower, so this name differs from
                             // TOUCH_SCREEN by more than letter case. A row inserted before it
                             // would move the suffix to another mode.
                             return std::string(info.param.mode) + (info.index == 4 ? "_lower" : "");
                         });

// Index of each state's screen in the stack; -1: the module screen, which
// shows the login screen until it is hosted.
const int kIndexOfState[] = {
    0,  // FSM_LOGIN
    1,  // FSM_CHEQUE
    2,  // FSM_CLOSECHEQUE
    3,  // FSM_REFERENCE
    4,  // FSM_CASH_IN
    4,  // FSM_CASH_OUT
    5,  // FSM_REPORTMENU
    6,  // FSM_EXITMENU
    7,  // FSM_MESSAGE
    8,  // FSM_RESTRICT
    9,  // FSM_FAVORITES
    10, // FSM_SALEPRICE
    11, // FSM_SALERETPRICE
    12, // FSM_SALERETCLOSE
    13, // FSM_REFUND_PAYCHOOSE
    14, // FSM_CHOOSE_RECEIPT_ACT_1
    15, // FSM_DOCUMENT_CHOOSER
    16, // FSM_DOCUMENT_HEADERS
    28, // FSM_CARDPAYMENT
    17, // FSM_FISCAL_DATES_REP
    18, // FSM_CUSTOMER_ADDRESS
    19, // FSM_GIFT_CARD_INPUT
    -1, // FSM_ARIFMETIKA
    -1, // FSM_MANZANA
    -1, // FSM_LOYALTY
    -1, // FSM_LOYMAX
    -1, // FSM_SUPRA
    20, // FSM_EGAIS
    21, // FSM_CASHBUSY
    22, // FSM_CORRECTION_CHEQUE
    23, // FSM_TOBACCOMARK
    24, // FSM_PRODUCTMARK
    25, // FSM_MARKCHECK
    26, // FSM_VELMORA
    27, // FSM_AGERESTRICT
};
// The table is indexed by the state's number, and its 35 rows must match 34 + 1. A state added
// before FSM_AGERESTRICT without a row stops the build, but two swapped rows pass here and are
// caught only by the test below.
static_assert(sizeof(kIndexOfState) / sizeof(int) == FSM_AGERESTRICT + 1, "one row per state");

class StateToScreen : public ::testing::TestWithParam<const char *>
{
};

TEST_P(StateToScreen, EveryStateShowsItsScreenBeforeAndAfterTheModulesAreHosted)
{
    CashMainWidget window(QString::fromLatin1(GetParam()));
    // Of the 35 states, five belong to modules that have no screen yet, and cash-in and cash-out
    // share one, which leaves 35 - 5 - 1 = 29.
    EXPECT_EQ(window.screenCount(), 29);
    for (int state = FSM_LOGIN; state <= FSM_AGERESTRICT; ++state) {
        // A state the window failed to handle would leave index 1 in place, so starting from there
        // shows the failure for each state except FSM_CHEQUE itself.
        window.setCurrentIndex(1); // from the receipt screen each time
        window.setCurrentIndexNum(static_cast<CashStateId>(state));
        const int expected = kIndexOfState[state] < 0 ? 0 : kIndexOfState[state];
        EXPECT_EQ(window.currentIndex(), expected) << state;
        // Reading back is not a plain inverse. Cash-out and cash-in both sit at index 4 and come
        // back as FSM_CASH_IN; a module state without its screen comes back as FSM_LOGIN.
        const int readBack = state == FSM_CASH_OUT ? FSM_CASH_IN : kIndexOfState[state] < 0 ? FSM_LOGIN : state;
        EXPECT_EQ(window.currentStateId(), readBack) << state;
        // isVisibleTo() asks whether the bar would show if the window did, so the test needs no
        // shown window. The bar is hidden at index 0, and so also for module states that fall back
        // to the login.
        EXPECT_EQ(window.statusBarWidget()->isVisibleTo(&window), expected != 0) << state;
    }

    // Hosted screens are appended in call order, so these calls set the indexes 29 to 33 checked
    // below. The modules table has to list them in the same order.
    window.addArifmetikaScreen();
    window.addManzanaScreen();
    window.addLoyaltyScreen();
    window.addLoymaxScreen();
    window.addSupraScreen();
    window.addSupraScreen(); // hosted once
    EXPECT_EQ(window.screenCount(), 34);
    const struct { CashStateId state; QWidget *screen; } modules[] = {
        {FSM_ARIFMETIKA, window.arifmetikaWidget()}, {FSM_MANZANA, window.manzanaWidget()},
        {FSM_LOYALTY, window.loyaltyWidget()},       {FSM_LOYMAX, window.loymaxWidget()},
        {FSM_SUPRA, window.supraWidget()},
    };
    int index = 29;
    for (const auto &m : modules) {
        window.setCurrentIndexNum(m.state);
        EXPECT_EQ(window.currentIndex(), index++) << m.state;
        EXPECT_EQ(window.currentStateId(), m.state);
        EXPECT_TRUE(m.screen->isVisibleTo(&window)) << "shown on entry";
        window.setCurrentIndexNum(FSM_CHEQUE);
        EXPECT_FALSE(m.screen->isVisibleTo(&window)) << "hidden on leave";
    }
}

// The stack is handed the window's screens and indexes one by one, several
// of one class (five message screens, four menus): each state must bring up
// the window's own screen of that state, not another of its class.
TEST_P(StateToScreen, EveryStateShowsTheWindowsOwnScreenOfThatState)
{
    CashMainWidget window(QString::fromLatin1(GetParam()));
    // Thirty rows, as the five module states have no screen here. Both cash states name the same
    // widget, while the refund, report, exit and receipt action menus each name their own.
    const struct { CashStateId state; QWidget *screen; } screens[] = {
        {FSM_LOGIN, window.loginScreen()},
        {FSM_CHEQUE, window.chequeScreen()},
        {FSM_CLOSECHEQUE, window.closeChequeScreen()},
        {FSM_REFERENCE, window.referenceScreen()},
        {FSM_CASH_IN, window.cashInOutScreen()},
        {FSM_CASH_OUT, window.cashInOutScreen()},
        {FSM_REPORTMENU, window.reportMenuScreen()},
        {FSM_EXITMENU, window.exitMenuScreen()},
        {FSM_MESSAGE, window.messageScreen()},
        {FSM_RESTRICT, window.restrictionScreen()},
        {FSM_FAVORITES, window.favoritesScreen()},
        {FSM_SALEPRICE, window.salePriceScreen()},
        {FSM_SALERETPRICE, window.saleReturnPriceScreen()},
        {FSM_SALERETCLOSE, window.saleRetCloseRecScreen()},
        {FSM_REFUND_PAYCHOOSE, window.refundMenuScreen()},
        {FSM_CHOOSE_RECEIPT_ACT_1, window.receiptActMenuScreen()},
        {FSM_DOCUMENT_CHOOSER, window.docIdChooserScreen()},
        {FSM_DOCUMENT_HEADERS, window.documentHeaderScreen()},
        {FSM_CARDPAYMENT, window.extPayScreen()},
        {FSM_FISCAL_DATES_REP, window.fiscalReportScreen()},
        {FSM_CUSTOMER_ADDRESS, window.customerAddressScreen()},
        {FSM_GIFT_CARD_INPUT, window.giftCardScreen()},
        {FSM_EGAIS, window.egaisScreen()},
        {FSM_CASHBUSY, window.busyScreen()},
        {FSM_CORRECTION_CHEQUE, window.corChequeParamScreen()},
        {FSM_TOBACCOMARK, window.tobaccoMarkScreen()},
        {FSM_PRODUCTMARK, window.productMarkScreen()},
        {FSM_MARKCHECK, window.markCheckScreen()},
        {FSM_VELMORA, window.velmoraScreen()},
        {FSM_AGERESTRICT, window.ageRestrictionScreen()},
    };
    for (const auto &s : screens) {
        window.setCurrentIndex(1); // from the receipt screen each time
        window.setCurrentIndexNum(s.state);
        // Index checks alone would pass if two message screens were handed over in the wrong
        // order; asking the named widget itself tells them apart.
        EXPECT_TRUE(s.screen->isVisibleTo(&window)) << s.state;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, StateToScreen, ::testing::Values("USUAL_SCREEN", "TOUCH_SCREEN", "ZK2W_SCREEN"));

TEST(CashMainWidgetScreens, IndexesOutsideTheStackAreIgnored)
{
    CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
    window.setCurrentIndexNum(FSM_CHEQUE);
    window.setCurrentIndex(-1);
    // The count is one past the last valid index. Both this and -1 must leave the receipt screen
    // in place.
    window.setCurrentIndex(window.screenCount());
    EXPECT_EQ(window.currentStateId(), FSM_CHEQUE);
    window.setCurrentIndexNum(FSM_SUPRA); // not hosted: the login screen, without the status bar
    EXPECT_EQ(window.currentStateId(), FSM_LOGIN);
    EXPECT_FALSE(window.statusBarWidget()->isVisibleTo(&window));
}

TEST(CashMainWidgetScreens, EachChangeLeavesTheOldScreenAndEntersTheNew)
{
    CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
    // Qt lets only visible widgets grab the keyboard, and the grabs are what this test reads.
    window.show();
    window.setCurrentIndexNum(FSM_LOGIN);
    EXPECT_EQ(QWidget::keyboardGrabber(), window.loginScreen()->passwordLine());

    window.setCurrentIndexNum(FSM_REPORTMENU);
    EXPECT_EQ(QWidget::keyboardGrabber(), window.reportMenuScreen());
    window.setCurrentIndexNum(FSM_CASH_OUT);
    EXPECT_EQ(QWidget::keyboardGrabber(), window.cashInOutScreen()->amountLine());
    window.setCurrentIndexNum(FSM_TOBACCOMARK);
    EXPECT_EQ(QWidget::keyboardGrabber(), window.tobaccoMarkScreen()->input());
    window.tobaccoMarkScreen()->input()->setText(QStringLiteral("half a mark"));
    window.setCurrentIndexNum(FSM_FAVORITES); // enters with nothing: the mark screen let go
    // The favourites screen grabs nothing, so an empty grabber shows that leaving released the
    // keyboard and not merely that the next screen took it over.
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_TRUE(window.tobaccoMarkScreen()->input()->text().isEmpty());

    // Set before the payment screen is entered. The check waits for the second entry below, since
    // only then has that screen been left once.
    window.closeChequeScreen()->setInfoText(QStringLiteral("Velmora: ok"));
    window.setCurrentIndexNum(FSM_CLOSECHEQUE);
    EXPECT_EQ(QWidget::keyboardGrabber(), window.closeChequeScreen()->amountLine());
    window.setCurrentIndexNum(FSM_CLOSECHEQUE); // again: left and entered once more
    EXPECT_EQ(QWidget::keyboardGrabber(), window.closeChequeScreen()->amountLine());
    EXPECT_TRUE(window.closeChequeScreen()->infoLine()->text().isEmpty()) << "leaving clears the info line";
    window.setCurrentIndexNum(FSM_LOGIN);
    window.loginScreen()->releaseInput();
}

TEST(CashMainWidgetScreens, MenusAndInputsAreResetWhenTheirStateIsEntered)
{
    CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
    MenuWidget *reports = window.reportMenuScreen();
    // Item 3 is chosen while the menu is off screen, so only entering the state can bring the
    // selection back to 0.
    reports->setCurrentItem(3);
    window.setCurrentIndexNum(FSM_REPORTMENU);
    EXPECT_EQ(reports->currentItem(), 0);
    window.giftCardScreen()->setText(QStringLiteral("7777"));
    window.setCurrentIndexNum(FSM_GIFT_CARD_INPUT);
    EXPECT_TRUE(window.giftCardScreen()->text().isEmpty());
    window.setCurrentIndexNum(FSM_LOGIN);
    window.loginScreen()->releaseInput();
}

TEST(CashMainWidgetScreens, ItemEntryScreensAreTheReceiptReferenceAndDocumentId)
{
    CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
    window.addArifmetikaScreen();
    for (int state = FSM_LOGIN; state <= FSM_AGERESTRICT; ++state) {
        window.setCurrentIndexNum(static_cast<CashStateId>(state));
        // Arifmetika counts because its screen was hosted above. The other four module states are
        // not hosted here, so they fall back to the login and are expected to be false.
        const bool entry = state == FSM_CHEQUE || state == FSM_REFERENCE || state == FSM_DOCUMENT_CHOOSER
            || state == FSM_ARIFMETIKA;
        EXPECT_EQ(window.isItemEntryScreen(), entry) << state;
    }
    window.setCurrentIndexNum(FSM_LOGIN);
    window.loginScreen()->releaseInput();
}

TEST(CashMainWidgetScreens, MenusCarryTheirTitlesAndItems)
{
    CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
    EXPECT_EQ(window.exitMenuScreen()->title(), QStringLiteral("Выход"));
    EXPECT_EQ(window.exitMenuScreen()->itemCount(), 4);
    EXPECT_EQ(window.reportMenuScreen()->title(), QStringLiteral("Отчеты"));
    EXPECT_EQ(window.reportMenuScreen()->itemText(3), QStringLiteral("Фискальный отчет по диапазону дат"));
    EXPECT_EQ(window.refundMenuScreen()->title(), QStringLiteral("Выберите тип оплаты возврата"));
    // Empty at the start; the payment kinds are added at run time through addRefundPayment().
    EXPECT_EQ(window.refundMenuScreen()->itemCount(), 0);
    EXPECT_EQ(window.receiptActMenuScreen()->itemText(3), QStringLiteral("Возврат чека полный"));
    EXPECT_EQ(window.giftCardScreen()->caption(), QStringLiteral("Номер подарочной карты:"));
    EXPECT_EQ(window.productMarkScreen()->prompt(), QStringLiteral("Считайте марку товара"));
    EXPECT_EQ(window.tobaccoMarkScreen()->prompt(), QStringLiteral("Считайте табачную марку"));
    EXPECT_EQ(window.markCheckScreen()->messageText(), QStringLiteral("Идёт проверка марки..."));
    EXPECT_EQ(window.velmoraScreen()->messageText(), QStringLiteral("Идёт запрос в Velmora_RB..."));
}

TEST(CashMainWidgetScreens, EventsRunTheStateMachineAgainstTheEngine)
{
    // Declared first so that it is destroyed last: the log folder outlives the engine, and the
    // window in turn goes before the engine it was given.
    const testsupport::ScratchWorkingDir folder; // the engine logs into "./log"
    Cash cash;
    CashMainWidget window(cash.cashMode());
    window.setCash(&cash);

    // Nobody is logged in: the login screen keeps the cashier out.
    EXPECT_FALSE(window.processEvent(CashController::CE_LOGINREQUEST));
    EXPECT_EQ(window.controller()->getStateId(), FSM_LOGIN);

    EXPECT_TRUE(window.processEvent(CashController::CE_CASHBUSY));
    // The busy state reads as UNKNOWN by name, so the id and not the name tells which state it is.
    EXPECT_EQ(window.controller()->currentStateName(), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(window.controller()->getStateId(), FSM_CASHBUSY);
    EXPECT_EQ(window.currentStateId(), FSM_CASHBUSY);
    EXPECT_FALSE(cash.isScannerEnabled());
    // Leaving the busy state returns to where it was entered, here the login, and must switch the
    // scanner back on.
    EXPECT_TRUE(window.processEvent(CashController::CE_EXITCASHBUSY));
    EXPECT_EQ(window.controller()->getStateId(), FSM_LOGIN);
    EXPECT_TRUE(cash.isScannerEnabled());
    EXPECT_EQ(window.currentStateId(), FSM_LOGIN);
    window.loginScreen()->releaseInput();
}

} // namespace
