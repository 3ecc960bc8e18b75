#include "engine/cash.h"

#include "support/testsupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(CashScreenChecks, CashNumberComesFromTheSettings)
{
    testsupport::ScratchDir dir;
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ASSERT_TRUE(testsupport::writeAll(dir.file(QStringLiteral("config.ini")), "[CASH]\nNumber = 12\n"));
    Cash configured;
    configured.init(QStringLiteral("config.ini"), QString(), QString());
    QDir::setCurrent(saved);
    EXPECT_EQ(configured.cashNumber(), 12);
    EXPECT_EQ(Cash().cashNumber(), 1);
}

TEST(CashScreenChecks, GuardedOperationsStayClosedWithoutACashier)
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
