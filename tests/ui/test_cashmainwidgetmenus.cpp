/*
 * Opens the desk's menus in the real window, picks items by their visible text and checks the
 * screen, signal, datagram or print that follows. The fixture adds cashiers who lack a single
 * right, and a login with one of them shows how the desk refuses an operation. Later tests cover
 * the Manzana and service payment screens, the touch layouts' back button and a key pressed while
 * the printer is still being queried. State carries over within a test, so a menu or message has
 * to be left before the next step starts.
 */
#include "windowfixture.h"

#include "arifmetika/mainwidget.h"
#include "core/cashcontroller.h"
#include "manzana/mainwidget.h"
#include "support/deskkeys.h"
#include "ui/cashinoutwidget.h"
#include "ui/closechequewidget.h"
#include "ui/messagewidget.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/menuwidget.h"

#include <QLineEdit>

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

namespace {

// Rights masks of cashiers that miss exactly one right each.
constexpr int kAll = 0x3FFFF;

// Adds the restricted cashiers to the window fixture and the helpers for opening a menu and
// choosing from it.
class MenusTest : public WindowFixture
{
protected:
    // Each row gives a user id, the missing right and the password. The password ends in the
    // right's number, so 300012 logs in the cashier without right 12.
    void addUsers(AuthCodeTable &users) override
    {
        const struct { int id; int right; const char *password; } missing[] = {
            {3, 12, "300012"}, {4, 13, "300013"}, {5, 14, "300014"},
            {6, 15, "300015"}, {7, 7, "300007"},  {8, 5, "300005"},
        };
        for (const auto &m : missing) {
            // kAll has bits 0 to 17 set, and one of them is cleared: for right 12 the mask is
            // 0x3FFFF without 0x1000, which is 0x3EFFF. The id serves both as the key of the
            // rights and as the user's reference to them, so it must be unique among the users'
            // rights.
            users.addRights(m.id, QStringLiteral("Без права %1").arg(m.right), kAll & ~(1 << m.right));
            users.addUser(QStringLiteral("Кассир %1").arg(m.right), QString::fromLatin1(m.password), QString(), m.id,
                          QString());
        }
    }
    // Chooses the item of that text as the cashier would: by its data.
    static void choose(MenuWidget *menu, const QString &text)
    {
        // The text finds the item, but its data is what gets emitted. The data differ between
        // layouts, so a fixed number would pick another item in some of them. A text that isn't
        // found fails the test instead of choosing nothing silently.
        for (int i = 0; i < menu->itemCount(); ++i) {
            if (menu->itemText(i) == text) {
                emit menu->menuWidgetSignal(menu->itemData(i));
                settle();
                return;
            }
        }
        ADD_FAILURE() << "no item " << text.toStdString();
    }
    // The receipt-action menu is reached by the state machine's event.
    void openMenu(int action, CashStateId menuState)
    {
        // Action numbers count from one and the list from zero: action 15 is triggered as at(14).
        // For the receipt-action menu the number isn't used.
        if (menuState == FSM_CHOOSE_RECEIPT_ACT_1)
            window->processEvent(CashController::CE_REC_ACT1);
        else
            window->actions().at(action - 1)->trigger();
        settle();
        ASSERT_EQ(state(), menuState);
    }
    // An exit is recognised by its log line, which also lets a test prove that no exit was asked
    // for.
    bool exitLogged() const { return logText().contains(QStringLiteral("Application exit")); }
};

// Runs the same test once per screen mode; the parameter is the mode's name as startDesk() takes
// it.
class MenusInEveryLayout : public MenusTest, public ::testing::WithParamInterface<const char *>
{
};

// The report menu's items from the keyboard and the touch layouts alike,
// whose item data differ (0 and 1 for the first item).
TEST_P(MenusInEveryLayout, ReportMenuLeadsToItsOperations)
{
    startDesk(QByteArray(), QString::fromLatin1(GetParam()));
    login();
    openMenu(15, FSM_REPORTMENU);
    choose(window->reportMenuScreen(), QStringLiteral("Внесение"));
    EXPECT_EQ(state(), FSM_CASH_IN) << "the menu is left, then cash in";
    // Each operation is left again, since the report menu is opened anew for the next one.
    window->cancelActionSlot();
    settle();

    openMenu(15, FSM_REPORTMENU);
    choose(window->reportMenuScreen(), QStringLiteral("Выплата"));
    EXPECT_EQ(state(), FSM_CASH_OUT);
    window->cancelActionSlot();
    settle();

    openMenu(15, FSM_REPORTMENU);
    choose(window->reportMenuScreen(), QStringLiteral("Фискальный отчет по диапазону дат"));
    EXPECT_EQ(state(), FSM_FISCAL_DATES_REP);
    window->cancelActionSlot();
    settle();

    openMenu(15, FSM_REPORTMENU);
    choose(window->reportMenuScreen(), QStringLiteral("Чек коррекции"));
    EXPECT_EQ(state(), FSM_CORRECTION_CHEQUE);
}

INSTANTIATE_TEST_SUITE_P(Modes, MenusInEveryLayout,
                         ::testing::Values("USUAL_SCREEN", "TOUCH_SCREEN", "TOUCH_SCREEN_1", "ZK2W_SCREEN"));

TEST_F(MenusTest, CorrectionReceiptNeedsRightSeven)
{
    startDesk();
    // This cashier lacks right 7 alone, so the refusal can't come from another missing right.
    login(QStringLiteral("300007"));
    openMenu(15, FSM_REPORTMENU);
    choose(window->reportMenuScreen(), QStringLiteral("Чек коррекции"));
    EXPECT_EQ(state(), FSM_MESSAGE);
    EXPECT_EQ(window->messageScreen()->captionText(), QStringLiteral("Внимание"));
    EXPECT_EQ(window->messageScreen()->messageText(),
              QStringLiteral("Вы не имеет права на выполнение операции\n Чек коррекции"));
}

TEST_F(MenusTest, XReportFromTheMenuPrints)
{
    startDesk();
    login();
    // Taken before the report, because the printer's file may already hold output from the start
    // and the login. Only growth beyond this size counts as the report.
    const QByteArray before = testsupport::readAll(m_dir.file(QStringLiteral("printer.prn")));
    openMenu(15, FSM_REPORTMENU);
    choose(window->reportMenuScreen(), QStringLiteral("X - отчет"));
    // The test printer writes one command after the other, on its own timer.
    EXPECT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return testsupport::readAll(m_dir.file(QStringLiteral("printer.prn"))).size() > before.size();
    }, 10000));
}

TEST_F(MenusTest, ExitNeedsRightTwelve)
{
    startDesk();
    login(QStringLiteral("300012"));
    openMenu(2, FSM_EXITMENU);
    choose(window->exitMenuScreen(), QStringLiteral("Выход"));
    EXPECT_FALSE(exitLogged());
    // Without the right the menu simply stays open; the restart, reboot and power-off items show a
    // message instead.
    EXPECT_EQ(state(), FSM_EXITMENU);
}

TEST_F(MenusTest, ExitWithTheRightClosesTheProgram)
{
    startDesk();
    login();
    openMenu(2, FSM_EXITMENU);
    choose(window->exitMenuScreen(), QStringLiteral("Выход"));
    EXPECT_TRUE(exitLogged());
}

// Restart, reboot and power off refuse a cashier without their right with
// the engine's message.
TEST_F(MenusTest, SystemCommandsNeedTheirRights)
{
    const struct { const char *item; const char *password; } cases[] = {
        {"Перезапуск кассы", "300013"},
        {"Перезагрузка компьютера", "300014"},
        {"Выключение компьютера", "300015"},
    };
    startDesk();
    for (const auto &c : cases) {
        login(QString::fromLatin1(c.password));
        openMenu(2, FSM_EXITMENU);
        choose(window->exitMenuScreen(), QString::fromUtf8(c.item));
        EXPECT_EQ(state(), FSM_MESSAGE) << c.item;
        EXPECT_TRUE(window->messageScreen()->messageText().startsWith(QStringLiteral("Вы не имеете полномочий")))
            << c.item;
        // The first cancel leaves the message and the second the menu; only then does the login
        // action make way for the next cashier.
        window->cancelActionSlot();
        settle();
        window->cancelActionSlot();
        settle();
        window->loginActionSlot();
        settle();
    }
    EXPECT_FALSE(exitLogged());
}

// With the right each sends its command to the companion service (which
// does not answer here, so the desk stays).
TEST_F(MenusTest, SystemCommandsWithTheRightGoToTheCompanionService)
{
    QUdpSocket service;
    // Port 0 lets the system pick a free port. The socket is bound before the desk starts, because
    // the number chosen goes into the configuration.
    ASSERT_TRUE(service.bind(QHostAddress(QHostAddress::LocalHost), 0));
    startDesk("[INTERPROCESS]\nLocalserverAddress=127.0.0.1\nCashPort=0\nLocalServerPort="
              + QByteArray::number(service.localPort()) + "\n");
    // No answer ever comes, so a short timeout keeps each of the three commands from holding up
    // the test.
    cash->interprocessChannel().setAnswerTimeout(50);
    login();
    const struct { const char *item; const char *command; } cases[] = {
        {"Перезапуск кассы", "00000000"},
        {"Перезагрузка компьютера", "00000001"},
        {"Выключение компьютера", "00000002"},
    };
    for (const auto &c : cases) {
        // The page is set directly, which works from whatever screen the unanswered command before
        // it left behind.
        window->setCurrentIndexNum(FSM_EXITMENU);
        choose(window->exitMenuScreen(), QString::fromUtf8(c.item));
        ASSERT_TRUE(service.waitForReadyRead(1000)) << c.item;
        QByteArray datagram(int(service.pendingDatagramSize()), '\0');
        service.readDatagram(datagram.data(), datagram.size());
        // The payload is compared as hex text: 00000001 for the reboot stands for four bytes, the
        // last of them 1.
        EXPECT_EQ(datagram.toHex(), QByteArray(c.command)) << c.item;
    }
    EXPECT_FALSE(exitLogged()) << "no answer: the desk stays";
}

TEST_F(MenusTest, ReturnsByReceiptNeedTheReturnRight)
{
    startDesk();
    login(QStringLiteral("300005"));
    // The signal carries the chosen operation, so its absence shows that the refused item started
    // nothing.
    QSignalSpy masks(window.get(), &CashMainWidget::signalSetDocumentOperationMask);
    openMenu(11, FSM_CHOOSE_RECEIPT_ACT_1);
    choose(window->receiptActMenuScreen(), QStringLiteral("Возврат чека полный"));
    EXPECT_EQ(masks.count(), 0);
    window->cancelActionSlot();
    settle();
    window->setCurrentIndexNum(FSM_CHOOSE_RECEIPT_ACT_1);
    window->loginActionSlot();
    settle();
    login();
    openMenu(11, FSM_CHOOSE_RECEIPT_ACT_1);
    const struct { const char *item; DocFacility::DocOperation operation; } cases[] = {
        {"Копия чека", DocFacility::DO_COPY},
        {"Печать товарного чека", DocFacility::DO_GOODS_CHEQUE},
        {"Возврат чека частичный", DocFacility::DO_PARTIAL_REFUND},
        {"Возврат чека полный", DocFacility::DO_FULL_REFUND},
    };
    for (const auto &c : cases) {
        // The screens opened by the previous item may lie several steps deep, so cancel is
        // repeated up to four times until the receipt is back. The check after the loop catches a
        // desk that didn't get there.
        for (int i = 0; i < 4 && state() != FSM_CHEQUE; ++i) {
            window->cancelActionSlot();
            settle();
        }
        ASSERT_EQ(state(), FSM_CHEQUE) << c.item;
        openMenu(11, FSM_CHOOSE_RECEIPT_ACT_1);
        choose(window->receiptActMenuScreen(), QString::fromUtf8(c.item));
        ASSERT_FALSE(masks.isEmpty()) << c.item;
        // Takes the call out of the spy, so that it can't pass for the next item's signal in the
        // check above.
        const QList<QVariant> last = masks.takeLast();
        EXPECT_EQ(last.at(0).toInt(), 33);
        EXPECT_EQ(last.at(1).value<DocFacility::DocOperation>(), c.operation) << c.item;
        // On to the document search (here its server is unreachable).
        EXPECT_NE(state(), FSM_CHOOSE_RECEIPT_ACT_1) << c.item;
    }
}

TEST_F(MenusTest, ManzanaActionsNeedTheHostedManzanaScreen)
{
    startDesk();
    login();
    // Both actions are tried before the Manzana screen exists, and neither may leave the receipt.
    window->manzanaCardChangeActionSlot();
    window->manzanaCouponsActionSlot();
    settle();
    EXPECT_EQ(state(), FSM_CHEQUE) << "the module is off: the desk stays";

    window->addManzanaScreen();
    window->manzanaCouponsActionSlot();
    EXPECT_EQ(state(), FSM_CHEQUE) << "no Manzana card";
    // The list counts from zero, so this is the action numbered 31 in openMenu()'s terms. Unlike
    // the coupons, the card change opens without a card in the receipt.
    window->actions().at(30)->trigger();
    settle();
    EXPECT_EQ(state(), FSM_MANZANA);
    EXPECT_EQ(window->manzanaWidget()->currentPage(), int(manzana::MainWidget::CardChangePage));
}

TEST_F(MenusTest, ServicePaymentsNeedASaleTheSaleRightAndRegistration)
{
    startDesk();
    login(QStringLiteral("654321")); // no sale right
    // The screen is added first, so the refusal below is about the cashier's right and not about a
    // missing screen.
    window->addArifmetikaScreen();
    window->arifmetikaActionSlot();
    settle();
    EXPECT_EQ(state(), FSM_MESSAGE);
    // Leaves the message and logs in with the default cashier; the same action then opens the
    // screen.
    window->cancelActionSlot();
    settle();
    window->loginActionSlot();
    settle();
    login();
    window->arifmetikaActionSlot();
    settle();
    EXPECT_EQ(state(), FSM_ARIFMETIKA);
}

TEST_F(MenusTest, AReturnReceiptTakesNoServicePayment)
{
    startDesk();
    login();
    window->addArifmetikaScreen();
    // Switches the receipt to a return before the goods are added; the service payment must then
    // leave the desk on the receipt.
    window->saleRetActionSlot();
    settle();
    addReturnedMilk();
    window->arifmetikaActionSlot();
    settle();
    EXPECT_EQ(state(), FSM_CHEQUE);
}

TEST_F(MenusTest, ServicePaymentFromThePaymentScreenEntersWithTheSumPaid)
{
    startDesk();
    login();
    window->addArifmetikaScreen();
    addMilk();
    window->subtotalActionSlot();
    settle();
    ASSERT_EQ(state(), FSM_CLOSECHEQUE);
    CloseChequeWidget *payment = window->closeChequeScreen();
    QSignalSpy enter(payment, &CloseChequeWidget::signalEnterArifmetika);
    // Nothing has been typed as the amount yet, so the action is refused on the payment screen
    // itself, with no signal sent.
    window->arifmetikaActionSlot();
    settle();
    EXPECT_EQ(payment->messageLine()->text(), QStringLiteral("Сумма оплаты недостаточна"));
    EXPECT_EQ(enter.count(), 0);
    EXPECT_EQ(state(), FSM_CLOSECHEQUE);

    payment->amountLine()->setText(QStringLiteral("100.00"));
    window->arifmetikaActionSlot();
    settle();
    ASSERT_EQ(enter.count(), 1);
    // The typed 100.00 arrives in kopecks, as 10000, and covers the price of the milk.
    EXPECT_EQ(enter.at(0).at(0).value<Currency>(), Currency(10000));
    EXPECT_EQ(state(), FSM_ARIFMETIKA);
}

} // namespace

namespace {

// Adds nothing to its base; it gives the touch layouts' test a suite of its own.
class TouchMenusTest : public MenusTest
{
};

// "Назад" chooses nothing and leaves the menu as the cancel key does.
TEST_F(TouchMenusTest, BackLeavesTheMenuLikeTheCancelKey)
{
    for (const char *mode : {"TOUCH_SCREEN", "ZK2W_SCREEN"}) {
        startDesk(QByteArray(), QString::fromLatin1(mode));
        window->show();
        QApplication::setActiveWindow(window.get());
        login();
        openMenu(15, FSM_REPORTMENU);
        QSignalSpy chosen(window->reportMenuScreen(), &MenuWidget::menuWidgetSignal);
        // findChild() returns the first button it finds, so its text is checked before the click.
        auto *back = window->reportMenuScreen()->findChild<QPushButton *>();
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->text(), QStringLiteral("Назад"));
        back->click();
        settle();
        EXPECT_EQ(chosen.count(), 0) << mode;
        EXPECT_EQ(state(), FSM_CHEQUE) << mode;
        // The loop builds a second desk, so the first is taken down here in order: the window,
        // which works on the engine, then any tasks still running in the thread pool, and the
        // engine last.
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        cash.reset();
    }
}

} // namespace

namespace {

// Shift+F6 pressed at once after a message is left: the status query that
// leaving it starts still runs, and the drawer's cash is read after it.
TEST_F(MenusTest, TheCashOutScreenGetsTheDrawerFigureWhenAStatusQueryRuns)
{
    startDesk();
    login();
    // The keys below go to a real target widget, so the window has to be shown and active first.
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The printer starts out idle, so the activity seen further down must come from leaving the
    // message.
    ASSERT_TRUE(deskkeys::printerIdle(*cash));
    window->manualCode(QStringLiteral("9999")); // no such goods: a message
    settle();
    ASSERT_EQ(state(), FSM_MESSAGE);
    // No settle() between here and the second key: handling events at this point could let the
    // status query finish, and the overlap under test would be gone.
    QTest::keyClick(deskkeys::target(window.get()), Qt::Key_Escape);
    ASSERT_EQ(state(), FSM_CHEQUE);
    ASSERT_TRUE(cash->fiscalPrinter().isBusy() || cash->fiscalPrinter().isReadinessRunning())
        << "the status query runs";
    QTest::keyClick(deskkeys::target(window.get()), Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_EQ(state(), FSM_CASH_OUT);
    // The screen opens at once, but the drawer's figure is read only after the query, so the
    // printer must be idle again before the line is compared.
    ASSERT_TRUE(deskkeys::printerIdle(*cash));
    settle();
    EXPECT_EQ(window->cashInOutScreen()->drawerLine()->text().toStdString(), "Наличность в кассе : 0.00");
}

} // namespace
