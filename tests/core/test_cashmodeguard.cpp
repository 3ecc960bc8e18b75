/*
 * Checks which mode switches CashModeGuard allows and what it logs about them. A table pairs each
 * guarded switch with its target and its permitted start modes, and one test runs that table
 * against every named mode. The other tests read the log back through the fixture, so the exact
 * wording of the log lines is pinned here too.
 */
#include "core/cashmodeguard.h"
#include "core/logwriter.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class CashModeGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These settings must come before a guard switches modes, because logLines() looks for
        // guard.log in this directory.
        LogWriter::setDirectory(dir.path());
        LogWriter::setProgramName(QStringLiteral("guard"));
        LogWriter::setLevel(LOG_DEBG);
    }
    void TearDown() override { LogWriter::setProgramName(QString()); }

    // The source and message of each log line ("time; tag; source; message").
    QStringList logLines() const
    {
        QStringList out;
        const QString all = QString::fromUtf8(testsupport::readAll(dir.file(QStringLiteral("guard.log"))));
        // Dropping field 0, the time, leaves text that is the same on every run.
        for (const QString &line : all.split('\n', Qt::SkipEmptyParts))
            out << line.section(QStringLiteral("; "), 1);
        return out;
    }

    testsupport::ScratchDir dir;
};

struct Operation
{
    const char *name;
    std::function<bool(CashModeGuard &)> run;
    int target;
    std::vector<int> allowedFrom;
};

const std::vector<Operation> &operations()
{
    static const std::vector<Operation> ops = {
        {"enterReceiptEnd", [](CashModeGuard &g) { return g.enterReceiptEnd(); }, CashModeGuard::RECEIPTEND,
         {CashModeGuard::PASSIVE, CashModeGuard::AUTOVOID}},
        {"enterReceiptVoid", [](CashModeGuard &g) { return g.enterReceiptVoid(); }, CashModeGuard::RECEIPTVOID,
         {CashModeGuard::PASSIVE}},
        {"enterXReport", [](CashModeGuard &g) { return g.enterXReport(); }, CashModeGuard::XREPORT, {CashModeGuard::PASSIVE}},
        {"enterZReport", [](CashModeGuard &g) { return g.enterZReport(); }, CashModeGuard::ZREPORT, {CashModeGuard::PASSIVE}},
        {"enterPrepareCashDiscount", [](CashModeGuard &g) { return g.enterPrepareCashDiscount(); },
         CashModeGuard::PREPARE_CASH_DISCOUNT, {CashModeGuard::PASSIVE}},
        {"enterAutoVoid",
         [](CashModeGuard &g) {
             // Success is judged by whether the mode moved. Starting in AUTOVOID therefore gives
             // false, which agrees with the table, as AUTOVOID is not among its own start modes.
             const int before = g.mode();
             g.enterAutoVoid();
             return g.mode() != before;
         },
         CashModeGuard::AUTOVOID, {CashModeGuard::PASSIVE, CashModeGuard::RECEIPTEND}},
    };
    return ops;
}

TEST_F(CashModeGuardTest, EveryGuardedSwitchFromEveryMode)
{
    for (const Operation &op : operations()) {
        // Relies on the modes being consecutive integers, 0 for PASSIVE up to 6 for AUTOVOID.
        for (int from = CashModeGuard::PASSIVE; from <= CashModeGuard::AUTOVOID; ++from) {
            CashModeGuard guard;
            // setMode() applies no transition rule, so it can put the guard into any start mode.
            guard.setMode(from);
            const bool allowed = std::find(op.allowedFrom.begin(), op.allowedFrom.end(), from) != op.allowedFrom.end();
            EXPECT_EQ(op.run(guard), allowed) << op.name << " from " << from;
            EXPECT_EQ(guard.mode(), allowed ? op.target : from) << op.name << " from " << from;
        }
    }
}

TEST_F(CashModeGuardTest, SwitchAndRefusalAreLogged)
{
    CashModeGuard guard;
    EXPECT_TRUE(guard.enterXReport());
    EXPECT_FALSE(guard.enterXReport());
    guard.setPassive();
    // Going passive twice succeeds and is logged both times, whereas entering XREPORT a second
    // time is refused.
    guard.setPassive();
    EXPECT_EQ(logLines(), (QStringList{
                              QStringLiteral("INFO; ModeGuard:CashModeGuard::setMode; SUCCESS [PASSIVE]->[XREPORT]"),
                              QStringLiteral("INFO; ModeGuard:CashModeGuard::logFailed; FAILED. [XREPORT]"),
                              QStringLiteral("INFO; ModeGuard:CashModeGuard::setMode; SUCCESS [XREPORT]->[PASSIVE]"),
                              QStringLiteral("INFO; ModeGuard:CashModeGuard::setMode; SUCCESS [PASSIVE]->[PASSIVE]"),
                          }));
}

TEST_F(CashModeGuardTest, ModeNamesAndQuestions)
{
    // The position in this list is the mode number, so the order must match the mode constants.
    const QStringList names = {QStringLiteral("PASSIVE"), QStringLiteral("RECEIPTEND"), QStringLiteral("RECEIPTVOID"),
                               QStringLiteral("XREPORT"), QStringLiteral("ZREPORT"),
                               QStringLiteral("PREPARE_CASH_DISCOUNT"), QStringLiteral("AUTOVOID")};
    CashModeGuard guard;
    for (int m = 0; m < names.size(); ++m) {
        guard.setMode(m);
        EXPECT_EQ(guard.modeName(), names[m]);
        EXPECT_EQ(guard.isPassive(), m == 0);
        EXPECT_EQ(guard.isReceiptEnd(), m == 1);
        EXPECT_EQ(guard.isReceiptVoid(), m == 2);
        EXPECT_EQ(guard.isPrepareCashDiscount(), m == 5);
        EXPECT_EQ(guard.isAutoVoid(), m == 6);
    }
    // A number outside 0 to 6 is still stored, and only its name falls back to UNKNOWN. The log
    // line names AUTOVOID as the old mode because the loop above ended at 6.
    guard.setMode(7);
    EXPECT_EQ(guard.modeName(), QStringLiteral("UNKNOWN"));
    EXPECT_TRUE(logLines().last().endsWith(QStringLiteral("SUCCESS [AUTOVOID]->[UNKNOWN]")));
    guard.setMode(-1);
    EXPECT_EQ(guard.modeName(), QStringLiteral("UNKNOWN"));
    // Mode -1 is not PASSIVE, so the guarded switch is refused.
    EXPECT_FALSE(guard.enterXReport());
}

} // namespace
