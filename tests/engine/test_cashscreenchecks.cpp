/*
 * Checks what a cash engine does before any cashier has logged in, and where its number comes
 * from.
 */
#include "engine/cash.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

// The engine writes its logs beside itself ("./log").
class CashScreenChecks : public ::testing::Test
{
protected:
    testsupport::ScratchWorkingDir dir;
};

TEST_F(CashScreenChecks, CashNumberComesFromTheSettings)
{
    ASSERT_TRUE(testsupport::writeAll(dir.file(QStringLiteral("config.ini")), "[CASH]\nNumber = 12\n"));
    Cash configured;
    configured.init(QStringLiteral("config.ini"), QString(), QString());
    EXPECT_EQ(configured.cashNumber(), 12);
    // An engine on which init() was not called keeps number 1, so the 12 above can only have come
    // from the file.
    EXPECT_EQ(Cash().cashNumber(), 1);
}

TEST_F(CashScreenChecks, GuardedOperationsStayClosedWithoutACashier)
{
    Cash cash;
    EXPECT_FALSE(cash.hasOperatorRights());
    for (int operation : {0, 1, 8, 9})
        EXPECT_FALSE(cash.checkOperationRights(operation)) << operation;
    EXPECT_FALSE(cash.checkFiscalReportAllowed());
    EXPECT_FALSE(cash.canChequeClose());
    EXPECT_FALSE(cash.isCardPaymentInProcess());
}

} // namespace
