#include "core/cashcontroller.h"
#include "engine/cash.h"
#include "ui/cashmainwidget.h"

#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

QWidget *frontScreen(const CashMainWidget &window)
{
    return window.findChild<QStackedWidget *>()->currentWidget();
}

TEST(CashMainWidgetScreens, StatesBringTheirScreensToTheFront)
{
    CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
    QWidget *login = frontScreen(window);
    const struct { CashStateId state; QWidget *screen; int shownAs; } cases[] = {
        {FSM_MANZANA, window.manzanaWidget(), FSM_MANZANA},
        {FSM_ARIFMETIKA, window.arifmetikaWidget(), FSM_ARIFMETIKA},
        {FSM_LOYALTY, window.loyaltyWidget(), FSM_LOYALTY},
        {FSM_LOYMAX, window.loymaxWidget(), FSM_LOYMAX},
        {FSM_SUPRA, window.supraWidget(), FSM_SUPRA},
        {FSM_CHEQUE, login, FSM_LOGIN}, // no screen of its own yet
        {FSM_CASHBUSY, login, FSM_LOGIN},
        {FSM_LOGIN, login, FSM_LOGIN},
    };
    for (const auto &c : cases) {
        window.setCurrentIndexNum(c.state);
        EXPECT_EQ(frontScreen(window), c.screen) << c.state;
        EXPECT_EQ(window.currentStateId(), c.shownAs) << c.state;
    }
}

TEST(CashMainWidgetScreens, EventsRunTheStateMachineAgainstTheEngine)
{
    Cash cash;
    CashMainWidget window(cash.cashMode());
    window.setCash(&cash);
    ASSERT_NE(window.controller(), nullptr);

    // Nobody is logged in: the login screen keeps the cashier out.
    EXPECT_FALSE(window.processEvent(CashController::CE_LOGINREQUEST));
    EXPECT_EQ(window.controller()->getStateId(), FSM_LOGIN);

    EXPECT_TRUE(window.processEvent(CashController::CE_CASHBUSY));
    EXPECT_EQ(window.controller()->currentStateName(), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(window.controller()->getStateId(), FSM_CASHBUSY);
    EXPECT_FALSE(cash.isScannerEnabled());
    EXPECT_TRUE(window.processEvent(CashController::CE_EXITCASHBUSY));
    EXPECT_EQ(window.controller()->getStateId(), FSM_LOGIN);
    EXPECT_TRUE(cash.isScannerEnabled());
    EXPECT_EQ(window.currentStateId(), FSM_LOGIN);
}

} // namespace
