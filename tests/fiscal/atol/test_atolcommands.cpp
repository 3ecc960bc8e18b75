/*
 * Checks the command class, its answer checks and the decoded device state without starting a
 * command list. The tests write values straight into driver.atolState() and then call the check
 * objects, which reach that state through the driver pointer. Checks that fetch a register also
 * move the value into a RegisterCache, and what they leave behind in both places is compared.
 */
#include "testatolexchange.h"

#include "fiscal/atol/atolframes.h"
#include "fiscal/atol/fp_atolcmd.h"
#include "support/logcapture.h"
#include "fiscal/registercache.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

struct AtolCommandsTest : ::testing::Test
{
    // The folder comes before the driver because the driver's paths are built from it; members are
    // destroyed in reverse, so the folder also outlives the driver.
    testsupport::ScratchDir dir;
    TestAtolExchange driver{false, dir.file(QStringLiteral("fiscal")), dir.file(QStringLiteral("fp_atol"))};
    RegisterCache cache;
};

} // namespace

TEST_F(AtolCommandsTest, CommandCarriesItsMethodCodeAndTypedLists)
{
    FP_AtolCmd<EmptyFunctor> cmd(atolFrameStatus(0), CFA_STOP);
    cmd.methodCode = AMC_QUERY_DATA;
    cmd.intParams = {{65587, 0}};
    cmd.doubleParams = {{65613, 1.5}};
    cmd.boolParams = {{65721, true}};
    cmd.stringParams = {{65536, QStringLiteral("текст")}};
    cmd.byteArrayParams = {{65760, QByteArray("ab")}};
    cmd.dateTimeParams = {{1, QDateTime()}};

    EXPECT_EQ(cmd.commandBytes(), atolFrameStatus(0));
    // The fields are read back through the base class. There hasFlag() returns the method code
    // itself, not a yes or no, and a plain FiscalCommand returns 0.
    FiscalCommand &base = cmd;
    EXPECT_EQ(base.hasFlag(), AMC_QUERY_DATA);
    EXPECT_EQ(base.failAction(), CFA_STOP);
    EXPECT_EQ(base.repeatDelayMs(), 0);
    FiscalCommand::IntParams ints;
    FiscalCommand::DoubleParams doubles;
    FiscalCommand::BoolParams bools;
    FiscalCommand::TextParams texts;
    FiscalCommand::BytesParams bytes;
    base.paramList(ints);
    base.paramList(doubles);
    base.paramList(bools);
    base.paramList(texts);
    base.paramList(bytes);
    EXPECT_EQ(ints, cmd.intParams);
    EXPECT_EQ(doubles, cmd.doubleParams);
    EXPECT_EQ(bools, cmd.boolParams);
    EXPECT_EQ(texts, cmd.stringParams);
    EXPECT_EQ(bytes, cmd.byteArrayParams);

    // The buffer is exactly as long as the frame, so a frame that just fits must still be copied
    // in full.
    char buffer[4];
    EXPECT_EQ(base.getCmdBuffer(buffer, 4), 4);
    EXPECT_EQ(QByteArray(buffer, 4), testsupport::hex("02 00 00 3F"));
    EXPECT_EQ(FiscalCommand().hasFlag(), 0);
}

TEST_F(AtolCommandsTest, AnswerChecksReadTheDeviceState)
{
    AtolDeviceState &s = driver.atolState();
    const FP_AtolExchange::IsShiftOpened shift{&driver};
    const FP_AtolExchange::IsOpenDocument document{&driver};
    const EmptyFunctor empty;
    // The shift check holds for states 0 and 2 and fails for 1; the document check fails for 0 and
    // holds for 1 and 2. Go by this table, not by the names.
    const struct { int shiftState, documentType; bool shiftCheck, documentCheck; } cases[] = {
        {0, 0, true, false}, {1, 1, false, true}, {2, 2, true, true}, {1, 0, false, false},
    };
    for (const auto &c : cases) {
        s.shiftState = c.shiftState;
        s.documentType = c.documentType;
        EXPECT_EQ(shift(), c.shiftCheck) << c.shiftState;
        EXPECT_EQ(document(), c.documentCheck) << c.documentType;
        EXPECT_TRUE(empty());
    }
}

TEST_F(AtolCommandsTest, TotalRegisterCheckAsksForAnAutoVoidOnlyOnADifference)
{
    LogCapture log;
    QSignalSpy autoVoid(&driver, &AbstractFiscal::signalAutoVoid);
    // The last row differs only above the low 32 bits: 0x100000001 cut to 32 bits would be 1 and
    // match. The comparison therefore has to use the full 64-bit sum.
    const struct { qint32 expected; qint64 device; bool wrong; } cases[] = {
        {0, 0, false}, {12345, 12345, false}, {-100, -100, false}, {12345, 12346, true}, {1, 0x100000001LL, true},
    };
    for (const auto &c : cases) {
        driver.atolState().registerSum = c.device;
        EXPECT_EQ((FP_AtolExchange::IsTotalRegisterWrong{&driver, c.expected})(), c.wrong) << c.expected;
    }
    // Two rows are wrong, and a wrong sum asks for one auto void, so matching rows must have sent
    // none.
    EXPECT_EQ(autoVoid.count(), 2);
    EXPECT_EQ(log.matching({"ERRR", "IsTotalRegisterWrong class", "WRONG CASH REGISTER : EXP:12345 GOT:12346"}).size(), 1);
}

TEST_F(AtolCommandsTest, TotalRegisterIsTakenOnce)
{
    // The low half is 0x4D2, which is 1234.
    driver.atolState().registerSum = 0x1000004D2LL; // only the low 32 bits count
    const FP_AtolExchange::GetTotalRegister take{&driver, &cache, RegisterCache::KindSalesRegister};
    EXPECT_TRUE(take());
    EXPECT_EQ(cache.salesRegisters[0].value(), 1234);
    // Taking the sum puts kNoSum back, so a second take without a new query fails instead of
    // storing the old sum again.
    EXPECT_EQ(driver.atolState().registerSum, AtolDeviceState::kNoSum);
    EXPECT_FALSE(take());

    driver.atolState().registerSum = 500;
    EXPECT_TRUE((FP_AtolExchange::GetTotalRegister{&driver, &cache, RegisterCache::KindCashInDrawer})());
    EXPECT_TRUE(cache.cashRead);
    EXPECT_EQ(cache.cashInDrawer.value(), 500);
}

TEST_F(AtolCommandsTest, OperationRegisterStoresReceiptCounts)
{
    // The cache is shared by the rows: the first stores 7 as sales, the second 3 as refunds while
    // 7 stays. A kind that is not a receipt count still succeeds but stores nothing.
    const struct { int kind; int sales, refunds; } cases[] = {
        {RegisterCache::KindSalesCount, 7, 0}, {RegisterCache::KindRefundsCount, 7, 3}, {RegisterCache::KindDiscount, 7, 3},
    };
    int counter = 7;
    for (const auto &c : cases) {
        driver.atolState().counterValue = counter;
        EXPECT_TRUE((FP_AtolExchange::GetOperationRegister{&driver, &cache, c.kind})());
        EXPECT_EQ(cache.salesCount, c.sales);
        EXPECT_EQ(cache.refundsCount, c.refunds);
        counter = 3;
    }
    EXPECT_FALSE(cache.discountRead);
}

TEST_F(AtolCommandsTest, ModeTexts)
{
    // A shift state outside the known ones, such as 7, reads as a closed shift.
    const struct { int shift, document; const char *text; } cases[] = {
        {0, 0, "Смена закрыта. Документ закрыт"},     {1, 1, "Смена открыта. Чек прихода"},
        {2, 1, "Смена истекла. Чек прихода"},          {7, 2, "Смена закрыта. Чек возврата прихода"},
        {1, 9, "Смена открыта. Чек закрыт"},           {1, 11, "Смена открыта. Отчёт о состоянии расчётов"},
        {1, 15, "Смена открыта. Чек коррекции возврата расхода"}, {1, 20, "Смена открыта. Сервисный документ"},
        {1, 21, "Смена открыта. Копия документа"},     {1, 8, "Смена открыта. Документ закрытия архива ФН"},
    };
    for (const auto &c : cases) {
        AtolDeviceState s;
        s.shiftState = c.shift;
        s.documentType = c.document;
        EXPECT_EQ(s.modeText(), QString::fromUtf8(c.text));
    }
}

TEST_F(AtolCommandsTest, SumsAreWholeKopecksHalvesAwayFromZero)
{
    // 0.125 roubles is exactly 12.5 kopecks and becomes 13, its negative becomes -13, while -0.004
    // is -0.4 kopecks and becomes 0.
    const struct { double roubles; qint64 kopecks; } cases[] = {
        {0.125, 13}, {-0.004, 0}, {-0.125, -13}, {99.99, 9999}, {123.0, 12300},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AtolDeviceState::kopecks(c.roubles), c.kopecks) << c.roubles;
}
