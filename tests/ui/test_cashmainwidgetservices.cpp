/*
 * Runs the engine together with its main window and checks that calls from the engine, the window
 * system and the module screens end in the right state and show the right text. Each test starts a
 * desk through the shared fixture, some with extra settings or another screen mode, and usually
 * logs in. Calls then go in through the CashWindow interface or a slot of the window, and results
 * are read from the state machine, the widgets, signal spies or the log. Timer, key and close
 * events are built by hand and sent directly.
 */
#include "windowfixture.h"

#include "arifmetika/mainwidget.h"
#include "cardpayment/extpaywidget.h"
#include "loyalty/mainwidget.h"
#include "loymax/mainwidget.h"
#include "manzana/mainwidget.h"
#include "platform/windowfocus.h"
#include "supra/mainwidget.h"
#include "ui/cashinoutwidget.h"
#include "ui/chequewidget.h"
#include "ui/closechequewidget.h"
#include "ui/dialogs/agerestrictionwidget.h"
#include "ui/dialogs/favoriteswidget.h"
#include "ui/dialogs/productmarkwidget.h"
#include "ui/dialogs/referencewidget.h"
#include "ui/dialogs/salepricewidget.h"
#include "ui/dialogs/saleretcloserecwidget.h"
#include "ui/loginwidget.h"
#include "ui/messagewidget.h"
#include "ui/statusbar.h"
#include "ui/widgets/dblhtextlabel.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/menuwidget.h"
#include "ui/widgets/menuwidget_touchscreen.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimerEvent>

#include <functional>

namespace {

class WindowServices : public WindowFixture
{
protected:
    // The engine's own reference to its window, typed as the CashWindow base. Calling through it
    // covers the path the engine takes, while the fixture's window pointer gives access to the
    // widgets. The tests use it only after startDesk().
    CashWindow &engineWindow() { return cash->window(); }
};

// Each former stub: the engine's call on its window, then what is shown.
struct StubRow
{
    const char *name;
    std::function<void(CashWindow &)> call;
    int state; // the state afterwards, -1: unchanged
    // Optional: with nullptr the row checks only the state. Where it is given, it looks at what a
    // widget holds after the call; for example, setPaymentSums() with 10000, 500 and 0 must leave
    // 10000 - 500 = 9500 to pay.
    std::function<bool(CashMainWidget &)> shown;
};

TEST_F(WindowServices, EveryServiceOfTheEngineShowsWhatItSays)
{
    startDesk();
    login();
    // The rows below go in through the engine's reference and are judged on the fixture's window,
    // so the test makes no sense unless the two are one object.
    ASSERT_EQ(&engineWindow(), window.get()) << "attached through the state machine";
    QMap<qint32, PriceVariant> prices;
    prices[0].price = prices[0].shownPrice = CashCurrency(8990);
    prices[1].price = prices[1].shownPrice = CashCurrency(7990);
    const GoodsRecord milk(QStringLiteral("1001"), QStringLiteral("Молоко"), prices, PerCent(2000), 0, 0, QString());

    // The rows form one sequence and cannot be reordered freely: each starts in the state the one
    // before left. hideCashBusy needs the busy screen that showCashBusy opened, the second
    // hideCashBusy shows that the call changes nothing on the receipt, and the refused age answer
    // must keep FSM_AGERESTRICT open so that the accepted one has something to close. The last row
    // also shows a change of unit: a timeout of 30 reads back as 30000 and starts no timer.
    const StubRow rows[] = {
        {"showCashBusy", [](CashWindow &w) { w.showCashBusy(); }, FSM_CASHBUSY,
         [](CashMainWidget &m) { return m.busyScreen()->messageText() == QStringLiteral("Идёт обновление данных кассы")
                                    && m.busyScreen()->captionText() == QStringLiteral("Пожалуйста, подождите..."); }},
        {"hideCashBusy", [](CashWindow &w) { w.hideCashBusy(); }, FSM_CHEQUE, nullptr},
        {"hideCashBusy elsewhere", [](CashWindow &w) { w.hideCashBusy(); }, FSM_CHEQUE, nullptr},
        {"showTobaccoMarkInput", [](CashWindow &w) { w.showTobaccoMarkInput(); }, FSM_TOBACCOMARK,
         [](CashMainWidget &m) { return m.tobaccoMarkScreen()->prompt() == QStringLiteral("Считайте табачную марку"); }},
        {"setTobaccoScannerData", [](CashWindow &w) { w.setTobaccoScannerData(QStringLiteral("not a mark")); }, -1,
         nullptr},
        {"slotTobaccoMark", [](CashWindow &w) { static_cast<CashMainWidget &>(w).slotTobaccoMark(QString()); },
         FSM_CHEQUE, nullptr},
        {"showProductMarkInput", [](CashWindow &w) { w.showProductMarkInput(QStringLiteral("Обувь"), QStringLiteral("Марка")); },
         FSM_PRODUCTMARK,
         [](CashMainWidget &m) { return m.productMarkScreen()->title() == QStringLiteral("Обувь")
                                    && m.productMarkScreen()->prompt() == QStringLiteral("Марка"); }},
        {"cancel on the mark", [](CashWindow &w) { static_cast<CashMainWidget &>(w).cancelActionSlot(); }, FSM_CHEQUE,
         nullptr},
        {"enterMarkCheck", [](CashWindow &w) { w.enterMarkCheck(); }, FSM_MARKCHECK, nullptr},
        {"exitMarkCheck", [](CashWindow &w) { w.exitMarkCheck(); }, FSM_CHEQUE, nullptr},
        {"showAgeVerify", [](CashWindow &w) { w.showAgeVerify(QStringLiteral("Вино")); }, FSM_AGERESTRICT,
         [](CashMainWidget &m) { return m.ageRestrictionScreen()->mainText().startsWith(QStringLiteral("Вино")); }},
        {"MAXAgeVerifyResponce false", [](CashWindow &w) { w.MAXAgeVerifyResponce(false); }, FSM_AGERESTRICT,
         [](CashMainWidget &m) { return m.ageRestrictionScreen()->qrText()
                                    == QStringLiteral("Возраст не подтверждён.\nСчитайте QR код ещё раз или проверьте документы."); }},
        {"MAXAgeVerifyResponce true", [](CashWindow &w) { w.MAXAgeVerifyResponce(true); }, FSM_CHEQUE, nullptr},
        {"setMsgMessage", [](CashWindow &w) {
             w.setMsgButton(1, true, QStringLiteral("Да"), QStringLiteral("Подтвердить"));
             w.setMsgMessage(QStringLiteral("Вопрос"), QStringLiteral("Продолжить?"), 1, nullptr); },
         FSM_MESSAGE,
         [](CashMainWidget &m) { return m.messageScreen()->captionText() == QStringLiteral("Вопрос")
                                    && m.messageScreen()->buttons() == 1 && !m.messageScreen()->authLine()->isVisibleTo(&m); }},
        {"messageExitRequest", [](CashWindow &w) { w.messageExitRequest(); }, FSM_CHEQUE, nullptr},
        {"setStatusTopText", [](CashWindow &w) { w.setStatusTopText(QStringLiteral("Нет бумаги"), -1); }, -1,
         [](CashMainWidget &m) { return m.statusBarWidget()->topTextLabel()->text() == QStringLiteral("Нет бумаги"); }},
        {"setStatusBottomText", [](CashWindow &w) { w.setStatusBottomText(QStringLiteral("Смена открыта"), -1); }, -1,
         [](CashMainWidget &m) { return m.statusBarWidget()->bottomTextLabel()->text() == QStringLiteral("Смена открыта"); }},
        {"setVersionLabel", [](CashWindow &w) { w.setVersionLabel(QStringLiteral("2.99")); }, -1,
         [](CashMainWidget &m) { return m.statusBarWidget()->versionTextLabel()->text() == QStringLiteral("2.99"); }},
        {"setStatusToolTip", [](CashWindow &w) { w.setStatusToolTip(QStringLiteral("Связь есть")); }, -1,
         [](CashMainWidget &m) { return m.statusBarWidget()->toolTip() == QStringLiteral("Связь есть"); }},
        {"setPaymentSums", [](CashWindow &w) { w.setPaymentSums(CashCurrency(10000), CashCurrency(500), CashCurrency(0), 0); },
         -1, [](CashMainWidget &m) { return m.closeChequeScreen()->amountDue() == CashCurrency(9500); }},
        {"resetPaymentEntry", [](CashWindow &w) { w.resetPaymentEntry(QStringLiteral("Введите сумму")); }, -1,
         [](CashMainWidget &m) { return m.closeChequeScreen()->messageLine()->text() == QStringLiteral("Введите сумму"); }},
        {"setCloseChequeLocked", [](CashWindow &w) { w.setCloseChequeLocked(true); }, -1,
         [](CashMainWidget &m) { return m.closeChequeScreen()->isLocked(); }},
        {"setCardTerminalInfo", [](CashWindow &w) { w.setCardTerminalInfo(7); }, -1,
         [](CashMainWidget &m) { return m.closeChequeScreen()->cardTerminalInfo() == 7; }},
        {"setServiceMinimumSum", [](CashWindow &w) { w.setServiceMinimumSum(CashCurrency(1000)); }, -1,
         [](CashMainWidget &m) { return m.serviceMinimumSumValue() == CashCurrency(1000); }},
        {"addRefundPayment", [](CashWindow &w) { w.addRefundPayment(7, QStringLiteral("Сертификат")); }, -1,
         [](CashMainWidget &m) { return m.refundMenuScreen()->itemData(m.refundMenuScreen()->itemCount() - 1) == 7; }},
        {"addTerminalFunctionsItem", [](CashWindow &w) { w.addTerminalFunctionsItem(true); }, -1,
         [](CashMainWidget &m) { return m.reportMenuScreen()->itemText(6) == QStringLiteral("Функции платежного терминала"); }},
        {"setFavoritesList", [](CashWindow &w) {
             EXPECT_TRUE(w.setFavoritesList({{QStringLiteral("1001"), QStringLiteral("Молоко")}})); },
         -1, [](CashMainWidget &m) { return m.favoritesScreen()->buttons().size() == 1; }},
        {"setSalePriceSource", [milk](CashWindow &w) { EXPECT_TRUE(w.setSalePriceSource(milk)); }, -1,
         [](CashMainWidget &m) { return m.salePriceScreen()->buttons().size() == 2; }},
        {"setRefundChoice", [](CashWindow &w) { w.setRefundChoice(CashCurrency(8990), QStringLiteral("Возврат"), 1); },
         -1, [](CashMainWidget &m) { return m.saleRetCloseRecScreen()->toCard(); }},
        {"setGiftCardValue", [](CashWindow &w) { w.setGiftCardValue(QStringLiteral("7788")); }, -1, nullptr},
        {"clearChequeInput", [](CashWindow &w) {
             // Text is put into the receipt's line first, otherwise an already empty line would
             // let the check pass without the call doing anything.
             static_cast<CashMainWidget &>(w).chequeScreen()->findChild<QLineEdit *>()->setText(QStringLiteral("46"));
             w.clearChequeInput(); },
         -1, [](CashMainWidget &m) { return m.chequeScreen()->findChild<QLineEdit *>()->text().isEmpty(); }},
        {"initReference", [](CashWindow &w) { w.initReference(2, CashCurrency(8990)); }, -1,
         [](CashMainWidget &m) { return m.referenceScreen()->quantity() == Quantity(1000); }},
        {"setReferenceSearchResult", [](CashWindow &w) { w.setReferenceSearchResult(0, CashQuantity(2000)); }, -1,
         [](CashMainWidget &m) { return m.referenceScreen()->quantity() == Quantity(2000); }},
        {"setIdleTimeout", [](CashWindow &w) { w.setIdleTimeout(30); }, -1,
         [](CashMainWidget &m) { return m.idleTimeout() == 30000 && !m.idleTimerRunning(); }},
    };
    // Created before the loop because the gift card row checks nothing on screen; its signal is
    // what counts, and it is looked at after all rows have run.
    QSignalSpy giftCards(window.get(), &CashWindow::signalGiftCardCommited);
    for (const StubRow &row : rows) {
        // Rows with -1 compare against the state found just before the call, which depends on the
        // rows already run.
        const int before = state();
        row.call(engineWindow());
        settle();
        EXPECT_EQ(state(), row.state < 0 ? before : row.state) << row.name;
        EXPECT_EQ(window->currentStateId(), state()) << row.name << ": the screen follows the state";
        if (row.shown)
            EXPECT_TRUE(row.shown(*window)) << row.name;
    }
    ASSERT_EQ(giftCards.count(), 1);
    EXPECT_EQ(giftCards.at(0).at(0).toString(), QStringLiteral("7788"));
}

TEST_F(WindowServices, EgaisAnswersEndTheWaitAndARefusalIsShown)
{
    startDesk();
    login();
    // A refusal: the reason given by the caller becomes the message text, under a caption of its
    // own, with the second button alone. Leaving the message leads back to the receipt.
    window->slotEgaisCancelRequestFinished(false, QStringLiteral("Чек не найден в УТМ"));
    settle();
    ASSERT_EQ(state(), FSM_MESSAGE);
    EXPECT_EQ(window->messageScreen()->captionText(), QStringLiteral("Отрицательный ответ УТМ ЕГАИС!"));
    EXPECT_EQ(window->messageScreen()->messageText(), QStringLiteral("Чек не найден в УТМ"));
    EXPECT_EQ(window->messageScreen()->buttons(), int(MessageWidget::SecondButton));
    window->messageExitRequest();
    settle();
    EXPECT_EQ(state(), FSM_CHEQUE);

    // A positive cancel answer starts the void again: nothing to void here.
    window->slotEgaisCancelRequestFinished(true, QString());
    settle();
    EXPECT_EQ(state(), FSM_CHEQUE);
}

TEST_F(WindowServices, VelmoraResultReachesThePaymentScreensInfoLine)
{
    startDesk();
    login();
    // Old text is put in first, so the empty line below proves that the result was written and not
    // that nothing happened.
    window->closeChequeScreen()->setInfoText(QStringLiteral("прежний текст"));
    window->velmoraSendDocumentFinished(); // no client attached: an empty result
    EXPECT_TRUE(window->closeChequeScreen()->infoLine()->text().isEmpty());
}

TEST_F(WindowServices, CardTerminalScreenOverThePaymentScreen)
{
    startDesk();
    login();
    addMilk();
    window->subtotalActionSlot();
    settle();
    ASSERT_EQ(state(), FSM_CLOSECHEQUE);
    ScrnParams screen;
    screen.title = QStringLiteral("Оплата картой");
    screen.textLines = QStringList{QStringLiteral("Вставьте карту")};
    screen.visibleBlocks = 7;
    ASSERT_TRUE(engineWindow().setExternalControlWidget(screen));
    EXPECT_EQ(window->currentStateId(), FSM_CARDPAYMENT);
    EXPECT_EQ(window->extPayScreen()->titleText(), QStringLiteral("Оплата картой"));
    EXPECT_EQ(window->extPayScreen()->shownLines(), QStringList{QStringLiteral("Вставьте карту")});
    QSignalSpy answers(window.get(), &CashWindow::signalAnswerReady);
    window->extPayScreen()->inputLine()->setText(QStringLiteral("1234"));
    // The signal is emitted directly, which stands for the Enter key without needing focus. The
    // typed text arrives as the second argument of signalAnswerReady.
    emit window->extPayScreen()->inputLine()->returnPressed();
    ASSERT_EQ(answers.count(), 1);
    EXPECT_EQ(answers.at(0).at(1).toString(), QStringLiteral("1234"));

    // Gives the progress bar other values first, so the 1 of 1 read after the terminal screen is
    // closed shows that closing it resets the bar.
    window->setProgressRange(10, 0);
    window->setProgressValue(3);
    ASSERT_TRUE(engineWindow().quitExternalControlWidget());
    EXPECT_NE(state(), FSM_CARDPAYMENT);
    EXPECT_EQ(window->statusBarWidget()->progress()->maximum(), 1);
    EXPECT_EQ(window->statusBarWidget()->progress()->value(), 1);
    EXPECT_TRUE(logText().contains(QStringLiteral("processEvent(CashEvent(CE_EXITCARDPAYMENT) success")));
    // Asked again from another state, the same call has to return false and log the event as
    // failed, so the caller can tell the two cases apart.
    EXPECT_FALSE(engineWindow().quitExternalControlWidget()) << "not on the terminal screen";
    EXPECT_TRUE(logText().contains(QStringLiteral("processEvent(CashEvent(CE_EXITCARDPAYMENT) failed")));
}

TEST_F(WindowServices, RestrictionMessagesByLevelAndTheUndefinedLevel)
{
    startDesk();
    login();
    // Each row gives the level passed in and the button mask it must produce: level 1 only the
    // second button, 3 only the first, 2 both. Levels 0 and 7 expect the same as 2.
    const struct { int action; int buttons; bool firstShown; bool secondShown; } cases[] = {
        {1, MessageWidget::SecondButton, false, true},
        {2, MessageWidget::FirstButton | MessageWidget::SecondButton, true, true},
        {3, MessageWidget::FirstButton, true, false},
        // Level 0 ("undefined") and unknown levels ask as a confirmation,
        // never with the buttons of the restriction shown before.
        {0, MessageWidget::FirstButton | MessageWidget::SecondButton, true, true},
        {7, MessageWidget::FirstButton | MessageWidget::SecondButton, true, true},
    };
    for (const auto &c : cases) {
        // Level 3 leaves only the first button and the next call sets a button by hand, so each
        // case starts from a screen with leftovers. For level 1, which wants only the second
        // button, a mask that was not set afresh would be seen at once.
        window->showRestrictionMsg(3, QStringLiteral("Прежний товар"), 0); // the one before
        window->restrictionScreen()->setButton(1, true, QStringLiteral("Да"), QStringLiteral("Подтвердить"));
        window->restrictionExitRequest();
        settle();
        ASSERT_EQ(state(), FSM_CHEQUE);
        engineWindow().showRestrictionMsg(c.action, QStringLiteral("Пиво: после 22:00 нельзя"), MessageWidget::AI_NONE);
        settle();
        ASSERT_EQ(state(), FSM_RESTRICT) << c.action;
        MessageWidget *screen = window->restrictionScreen();
        EXPECT_EQ(screen->captionText(), QStringLiteral("Внимание")) << c.action;
        EXPECT_EQ(screen->messageText(), QStringLiteral("Пиво: после 22:00 нельзя")) << c.action;
        EXPECT_EQ(screen->buttons(), c.buttons) << c.action;
        window->restrictionExitRequest();
        settle();
    }
}

TEST_F(WindowServices, AgeVerificationIdIsLoggedMasked)
{
    startDesk();
    login();
    // The id has 36 characters, so 32 asterisks and the last four, a2f6, are expected in the log.
    window->MAXAgeVerifyRequest(QStringLiteral("3f2a9c71-55e0-4d7b-9e1a-0c8d44b1a2f6"));
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("CashMainWidget::MAXAgeVerifyRequest; sessionId: ")
                             + QString(32, QLatin1Char('*')) + QStringLiteral("a2f6")))
        << log.right(400).toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("3f2a9c71")));
    // A short id must not come out in full either: of the two characters one is masked, giving *2.
    // The newline in the expected text makes sure nothing follows.
    window->MAXAgeVerifyRequest(QStringLiteral("12"));
    EXPECT_TRUE(logText().contains(QStringLiteral("sessionId: *2\n")));
}

TEST_F(WindowServices, ModulesOffOnTheDeskShowTheLoginForTheirStates)
{
    // Each module's screen is hosted only when its module is on; the state
    // of one that is off shows the login.
    startDesk("[MANZANA]\nEnabled=1\n[LOYMAX]\nEnabled=1\n");
    EXPECT_EQ(window->screenCount(), 31);
    EXPECT_GT(window->indexOfState(FSM_MANZANA), 0);
    EXPECT_GT(window->indexOfState(FSM_LOYMAX), 0);
    // Index 0 is the login screen, so a module that is off cannot be told from FSM_LOGIN by its
    // index, and asking for it shows the login instead of being ignored.
    for (CashStateId module : {FSM_ARIFMETIKA, FSM_LOYALTY, FSM_SUPRA}) {
        EXPECT_EQ(window->indexOfState(module), 0) << module;
        window->setCurrentIndexNum(module);
        EXPECT_EQ(window->currentStateId(), FSM_LOGIN) << module;
    }
}

TEST_F(WindowServices, EveryModuleSwitchedOnHasItsScreen)
{
    startDesk("[MANZANA]\nEnabled=1\n[LOYALTY]\nEnabled=1\n[LOYMAX]\nEnabled=1\n[SUPRA]\nEnabled=1\n"
              "[ARIFMETIKA]\nEnabled=1\n");
    EXPECT_EQ(window->screenCount(), 34);
    for (CashStateId module : {FSM_ARIFMETIKA, FSM_MANZANA, FSM_LOYALTY, FSM_LOYMAX, FSM_SUPRA})
        EXPECT_GT(window->indexOfState(module), 0) << module;
}

TEST_F(WindowServices, CancelOnEachKindOfScreen)
{
    startDesk();
    login();
    window->addArifmetikaScreen();
    window->addManzanaScreen();
    window->addLoyaltyScreen();
    window->addLoymaxScreen();
    window->addSupraScreen();
    // The modules do not share a signal name: two of them announce a cancel with signalReject, the
    // other three with signalCancel. Each spy is bound to one widget so that a cancel sent to the
    // wrong module is noticed.
    QSignalSpy arifmetika(window->arifmetikaWidget(), &arifmetika::MainWidget::signalReject);
    QSignalSpy manzana(window->manzanaWidget(), &manzana::MainWidget::signalReject);
    QSignalSpy loyalty(window->loyaltyWidget(), &loyalty::MainWidget::signalCancel);
    QSignalSpy loymax(window->loymaxWidget(), &loymax::MainWidget::signalCancel);
    QSignalSpy supra(window->supraWidget(), &supra::MainWidget::signalCancel);
    const struct { CashStateId state; QSignalSpy *spy; } modules[] = {
        {FSM_ARIFMETIKA, &arifmetika}, {FSM_MANZANA, &manzana}, {FSM_LOYALTY, &loyalty},
        {FSM_LOYMAX, &loymax},         {FSM_SUPRA, &supra},
    };
    for (const auto &m : modules) {
        window->setCurrentIndexNum(m.state);
        window->cancelActionSlot();
        EXPECT_EQ(m.spy->count(), 1) << m.state;
        // The spies are never cleared. Both pointers lie in the modules array, so &other <= &m is
        // true for rows already visited and the current one, which must have one signal each,
        // while later rows must still have none. In the third round the counts are 1, 1, 1, 0, 0.
        for (const auto &other : modules)
            EXPECT_EQ(other.spy->count(), &other <= &m ? 1 : 0) << m.state;
    }
    window->setCurrentIndexNum(FSM_CHEQUE);

    // A plain screen: the cancel of the state machine, the entry lines emptied.
    window->referenceActionSlot();
    settle();
    ASSERT_EQ(state(), FSM_REFERENCE);
    // Put into the login line although the reference screen is on display: cancel has to empty
    // entry lines of screens that are not shown as well.
    window->loginScreen()->passwordLine()->setText(QStringLiteral("12"));
    window->cancelActionSlot();
    settle();
    EXPECT_EQ(state(), FSM_CHEQUE);
    EXPECT_TRUE(window->loginScreen()->passwordLine()->text().isEmpty());
}

TEST_F(WindowServices, IdleLockFollowsKeysAndLocksTheDesk)
{
    startDesk("InactivityInterval=30\n");
    login();
    EXPECT_EQ(window->idleTimeout(), 30000);
    EXPECT_FALSE(window->idleTimerRunning()) << "not started by the setting";
    QKeyEvent key(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    // Sent to the receipt screen and not to the window: the window has to notice keys that go to
    // its child widgets, or the timer would never start while the cashier works there.
    QCoreApplication::sendEvent(window->chequeScreen(), &key);
    ASSERT_TRUE(window->idleTimerRunning());

    // An expiry made by hand from the running timer's id, so the test does not wait for the real
    // one. The timer has to be running at this point, otherwise there would be no valid id to
    // send.
    QTimerEvent expiry(window->idleTimer());
    QCoreApplication::sendEvent(window.get(), &expiry);
    settle();
    EXPECT_FALSE(window->idleTimerRunning()) << "fires once";
    EXPECT_EQ(state(), FSM_LOGIN);
}

TEST_F(WindowServices, IdleIntervalZeroStartsNoTimer)
{
    startDesk("InactivityInterval=0\n");
    login();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QCoreApplication::sendEvent(window->chequeScreen(), &key);
    // Neither a key press nor an explicit restart may start the timer when the interval is 0; a Qt
    // timer of 0 would fire at once and lock the desk.
    window->restartIddleTimer();
    EXPECT_FALSE(window->idleTimerRunning());
}

TEST_F(WindowServices, ExternalAuthenticationSwitchesOffTheLocks)
{
    startDesk();
    // Takes the place of login(): the desk goes straight to the receipt.
    cash->externalAuth(QStringLiteral("auth=123456"));
    settle();
    ASSERT_EQ(state(), FSM_CHEQUE);
    EXPECT_TRUE(window->isExternalAuthMode());
    EXPECT_EQ(window->idleTimeout(), 0);
    window->loginActionSlot();
    window->restartIddleTimer();
    EXPECT_EQ(state(), FSM_CHEQUE);
    EXPECT_FALSE(window->idleTimerRunning());
}

TEST_F(WindowServices, TheWindowSystemsCloseLeadsToTheExitMenuOnly)
{
    startDesk();
    login();
    // A QCloseEvent starts out accepted, so false afterwards means that the window refused it.
    QCloseEvent close;
    QCoreApplication::sendEvent(window.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(state(), FSM_EXITMENU);
}

// Counts the window system's raise and activate calls.
class CountingFocus : public platform::WindowFocus
{
public:
    // Only notes the window, so the test sees which widget was asked for and how often, without
    // depending on a window manager.
    void raise(QWidget *window) override { raised.append(window); }
    void activate(QWidget *window) override { activated.append(window); }
    QList<QWidget *> raised;
    QList<QWidget *> activated;
};

TEST_F(WindowServices, ForegroundTimerRaisesActivatesAndReentersTheScreen)
{
    startDesk();
    login();
    window->addSupraScreen();
    CountingFocus focus;
    // The pointer is kept outside this test while focus lives on its stack, so it has to be set
    // back to nullptr before the function ends. The checks in between are EXPECT and not ASSERT,
    // which means a failed one does not skip that step.
    platform::setWindowFocus(&focus);
    window->show();
    QTimerEvent tick(window->foregroundTimer());
    QCoreApplication::sendEvent(window.get(), &tick);
    EXPECT_EQ(focus.raised, QList<QWidget *>{window.get()});
    EXPECT_EQ(focus.activated, QList<QWidget *>{window.get()});
    EXPECT_EQ(QWidget::keyboardGrabber(), window->chequeScreen()->findChild<QLineEdit *>()) << "entered again";

    // Changing to Supra takes the grab away from the receipt's line. No grabber after the second
    // tick means that the tick raised the window without entering a screen again.
    window->setCurrentIndexNum(FSM_SUPRA); // keeps its own focus: not entered again
    QCoreApplication::sendEvent(window.get(), &tick);
    EXPECT_EQ(focus.raised.size(), 2);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    platform::setWindowFocus(nullptr);
}

TEST_F(WindowServices, TouchBackReachesTheCancelHandling)
{
    startDesk(QByteArray(), QStringLiteral("TOUCH_SCREEN"));
    login();
    window->show();
    QApplication::setActiveWindow(window.get());
    addMilk();
    window->subtotalActionSlot();
    settle();
    ASSERT_EQ(state(), FSM_CLOSECHEQUE);
    // Called by name through the meta object, so the test needs no touch class here. A missing
    // method would only make invokeMethod() return false, and the state check after it would then
    // fail.
    QMetaObject::invokeMethod(window->closeChequeScreen(), "back");
    settle();
    EXPECT_EQ(state(), FSM_CHEQUE) << "the payment screen's back";

    window->reportsActionSlot();
    settle();
    ASSERT_EQ(state(), FSM_REPORTMENU);
    auto *menu = qobject_cast<MenuWidget_TouchScreen *>(window->reportMenuScreen());
    ASSERT_NE(menu, nullptr);
    // Button 0 of the touch menu is its back button, not the first report.
    menu->button(0)->click();
    settle();
    EXPECT_EQ(state(), FSM_CHEQUE) << "the menu's back";
}

} // namespace
