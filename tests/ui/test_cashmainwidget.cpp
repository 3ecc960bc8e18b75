/*
 * Checks the main window mostly without a running desk: which module screens it owns, how signals
 * pass between it and the engine, and what is left when the engine is deleted first. It also
 * covers the input grab of a screen being entered and the smallest size each layout asks for. No
 * test here calls the engine's init, so the window stays on its login screen.
 */
#include "arifmetika/mainwidget.h"
#include "engine/cash.h"
#include "loyalty/mainwidget.h"
#include "loymax/mainwidget.h"
#include "manzana/mainwidget.h"
#include "supra/mainwidget.h"
#include "ui/cashmainwidget.h"
#include "ui/loginwidget.h"
#include "ui/statusbar.h"
#include "ui/widgets/flattextlabel.h"

#include <QApplication>
#include <QLineEdit>

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(CashMainWidget, OwnsDistinctModuleScreens)
{
    // A QPointer turns null when its widget is destroyed, so these can be asked after the window's
    // scope has ended, where plain pointers would dangle.
    QPointer<QWidget> screens[5];
    {
        CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
        QWidget *all[] = {window.arifmetikaWidget(), window.manzanaWidget(), window.loyaltyWidget(),
                          window.loymaxWidget(), window.supraWidget()};
        for (int i = 0; i < 5; ++i) {
            ASSERT_NE(all[i], nullptr);
            EXPECT_TRUE(window.isAncestorOf(all[i]));
            // Each screen is compared with the ones before it, which covers all ten pairs once.
            for (int j = 0; j < i; ++j)
                EXPECT_NE(all[i], all[j]);
            screens[i] = all[i];
        }
        EXPECT_EQ(window.cashMode(), QStringLiteral("USUAL_SCREEN"));
    }
    for (const auto &s : screens)
        EXPECT_TRUE(s.isNull()) << "destroyed with the window";
}

TEST(CashMainWidget, EngineSignalsReachTheWindowAndBack)
{
    Cash cash;
    CashMainWidget window(cash.cashMode());
    window.setCash(&cash);
    EXPECT_EQ(window.cash(), &cash);
    // The signal is overloaded, so qOverload picks the form with text and number. The direct
    // connection sets the label before emit returns, and no event loop is needed.
    QObject::connect(&cash, qOverload<const QString &, int>(&Cash::setLoginLabel), &window, &CashMainWidget::setDenialLabel, Qt::DirectConnection);
    emit cash.setLoginLabel(QStringLiteral("Недопустимый код"), 0);
    EXPECT_EQ(window.loginScreen()->denialTextLabel()->text(), QStringLiteral("Недопустимый код"));

    QSignalSpy search(&window, &CashMainWidget::referenceSearch);
    QSignalSpy restrict(&window, &CashMainWidget::signalRestrictChecked);
    emit window.referenceSearch(QStringLiteral("молоко"));
    emit window.signalRestrictChecked(true, QStringLiteral("18+"));
    ASSERT_EQ(search.count(), 1);
    EXPECT_EQ(search.at(0).at(0).toString(), QStringLiteral("молоко"));
    ASSERT_EQ(restrict.count(), 1);
    EXPECT_TRUE(restrict.at(0).at(0).toBool());
}

// The engine may go first: the window lets go of it, and its keys and its
// screens' answers then reach nothing.
TEST(CashMainWidget, LetsGoOfAnEngineThatWentFirst)
{
    CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
    // The engine is on the heap so that it can be deleted while the window lives on.
    auto *cash = new Cash;
    window.setCash(cash);
    ASSERT_EQ(window.cash(), cash);
    delete cash;
    EXPECT_EQ(window.cash(), nullptr);

    // From here on the calls and the signal find no engine. Getting through them without a crash
    // is half of the check; the other half is that the window is still on the login screen.
    window.beepActionSlot();
    window.loginActionSlot();
    window.subtotalActionSlot();
    window.manualCode(QStringLiteral("4600000000001"));
    emit window.referenceSearch(QStringLiteral("молоко"));
    window.messageExit();
    EXPECT_EQ(window.currentStateId(), FSM_LOGIN);
}

TEST(CashMainWidget, EnterScreenReadiesTheScreenShown)
{
    CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
    window.show();
    window.enterScreen(window.currentIndex());
    // The grabber is one for the whole application, which is why it is asked of QWidget and
    // released at the end of the test.
    EXPECT_EQ(QWidget::keyboardGrabber(), window.loginScreen()->passwordLine());
    window.enterScreen(999); // no such screen: nothing changes
    EXPECT_EQ(window.currentIndex(), 0);
    window.loginScreen()->releaseInput();
}

// The test mode shows the window at 600 x 440: whatever a screen would
// like, the stack never asks the window for more.
TEST(CashMainWidget, EveryModeFitsTheTestModeWindow)
{
    for (const char *mode : {"USUAL_SCREEN", "TOUCH_SCREEN", "TOUCH_SCREEN_1", "ZK2W_SCREEN"}) {
        CashMainWidget window(QString::fromLatin1(mode));
        // The module screens join the stack before it is measured, so that their size demands
        // count as well.
        window.addArifmetikaScreen();
        window.addManzanaScreen();
        window.addLoyaltyScreen();
        window.addLoymaxScreen();
        window.addSupraScreen();
        EXPECT_LE(window.minimumSizeHint().width(), 600) << mode;
        EXPECT_LE(window.minimumSizeHint().height(), 440) << mode;
    }
}

} // namespace
