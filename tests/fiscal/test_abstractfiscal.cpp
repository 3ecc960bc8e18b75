/*
 * Exercises the behaviour that AbstractFiscal gives its drivers, through the FakeFiscal subclass
 * and without a device. Each test gets a new fake on its own scratch folder, puts it into a state
 * with setters, calls one of the finishing or checking methods, and then looks at the signals, the
 * log or the register store. The receipt tests share one path: sales become pending sums, payments
 * are set beside them, and closing or cancelling settles both. The last test covers the free
 * function that decodes Windows-1251 bytes.
 */
#include "fakefiscal.h"
#include "support/logcapture.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTextCodec>
#include <QTimer>

namespace {

// The argument is in kopecks, so rub(10000) stands for 100 roubles.
CashCurrency rub(qint32 kopecks)
{
    return CashCurrency(kopecks);
}

struct AbstractFiscalTest : ::testing::Test
{
    // Must stay declared before fake: members are initialised in declaration order and fake's
    // initialiser already calls dir.file(). Destruction runs the other way, so the fake goes
    // before its folder.
    testsupport::ScratchDir dir;
    FakeFiscal fake{dir.file("storage/fiscal")};
};

} // namespace

TEST_F(AbstractFiscalTest, UnsetLineWidthsFallBackToSafeValuesWithOneWarning)
{
    LogCapture log;
    // Each width is read twice on purpose: both reads must give the fallback, but only the first
    // may log, which the counts of 1 below verify.
    EXPECT_EQ(fake.getMaxLineWidth(), 32);
    EXPECT_EQ(fake.getMaxLineWidth(), 32);
    EXPECT_EQ(fake.getMaxBoldLineWidth(), 16);
    EXPECT_EQ(fake.getMaxBoldLineWidth(), 16);
    const QStringList normal = log.matching({"WARN", "AbstractFiscal:AbstractFiscal::getMaxLineWidth",
                                             "обычным шрифтом не задано и не считано из ККТ", ": 32"});
    const QStringList bold = log.matching({"WARN", "AbstractFiscal:AbstractFiscal::getMaxBoldLineWidth",
                                           "жирным шрифтом не задано", ": 16"});
    EXPECT_EQ(normal.size(), 1);
    EXPECT_EQ(bold.size(), 1);
}

TEST_F(AbstractFiscalTest, ConfiguredLineWidthsAreReturnedSilently)
{
    LogCapture log;
    fake.setMaxLineWidth(48);
    fake.setMaxBoldLineWidth(24);
    EXPECT_EQ(fake.getMaxLineWidth(), 48);
    EXPECT_EQ(fake.getMaxBoldLineWidth(), 24);
    EXPECT_TRUE(log.matching({"WARN"}).isEmpty());
}

TEST_F(AbstractFiscalTest, FactoryNumberCheck)
{
    // No mismatch is reported for -1 or 0, nor when the shift's number equals the connected one.
    for (int shiftNumber : {-1, 0, 5678}) {
        fake.setShiftFactoryNumber(shiftNumber);
        // The spies are created inside the loop, so their counts start at zero for each shift
        // number. setErrMessage is overloaded, hence the qOverload to pick one signature.
        QSignalSpy err(&fake, qOverload<const QString &, int>(&AbstractFiscal::setErrMessage));
        QSignalSpy crit(&fake, &AbstractFiscal::signalCriticalError);
        fake.checkFactoryNumber(5678);
        EXPECT_EQ(err.count(), 0) << shiftNumber;
        EXPECT_EQ(crit.count(), 0) << shiftNumber;
    }

    fake.setShiftFactoryNumber(1234);
    // Both signals write into one list, because separate spies would count them but not show that
    // the error message comes before the critical error.
    QStringList order;
    QObject::connect(&fake, qOverload<const QString &, int>(&AbstractFiscal::setErrMessage), [&](const QString &t, int ms) {
        order << QStringLiteral("err %1 %2").arg(ms).arg(t);
    });
    QObject::connect(&fake, &AbstractFiscal::signalCriticalError, [&](const QString &t) { order << "crit " + t; });
    fake.checkFactoryNumber(5678);
    const QString text = QStringLiteral("Обнаружена замена фискального регистратора!\nСмена была открыта на ФР с заводским "
                                        "номером 1234.\nЗаводской номер подключенного ФР: 5678.");
    EXPECT_EQ(order, QStringList({"err 5000 " + text, "crit " + text}));
}

TEST_F(AbstractFiscalTest, SensorMaskTakesIndexesZeroToNine)
{
    // Indexes outside 0 to 9 are ignored and leave the mask as it was, so 10 and -1 set no bit.
    fake.setSensorIgnored(true, 10);
    fake.setSensorIgnored(true, -1);
    EXPECT_EQ(fake.ignoredSensors(), 0u);
    fake.setSensorIgnored(true, 9);
    // Index 9 is bit 9, that is 1 << 9 = 512.
    EXPECT_EQ(fake.ignoredSensors(), 512u);
    fake.setSensorIgnored(true, 0);
    fake.setSensorIgnored(false, 9);
    // Setting bit 0 gives 513, and clearing bit 9 then leaves 1, so the two calls touch only their
    // own bits.
    EXPECT_EQ(fake.ignoredSensors(), 1u);
}

TEST_F(AbstractFiscalTest, RouteSensorBitMovesTheBitBetweenMasks)
{
    uint warn = 0x8;
    uint block = 0x1;
    // With true the bit leaves warn and joins block: warn 0x8 becomes 0, block 0x1 becomes 0x9.
    // The next call passes false and takes 0x1 back, leaving 0x8 in block.
    AbstractFiscal::routeSensorBit(warn, block, 0x8, true);
    EXPECT_EQ(warn, 0u);
    EXPECT_EQ(block, 0x9u);
    AbstractFiscal::routeSensorBit(warn, block, 0x1, false);
    EXPECT_EQ(warn, 0x1u);
    EXPECT_EQ(block, 0x8u);
}

TEST_F(AbstractFiscalTest, UnknownCodecNameSelectsIbm866)
{
    fake.setCodecName("no-such-codec");
    // An assertion rather than an expectation, as the next line dereferences the codec.
    ASSERT_NE(fake.codec(), nullptr);
    EXPECT_EQ(fake.codec()->name(), QByteArray("IBM866"));
    // The same letter is byte 9F in IBM866 and DF in Windows-1251, so the encoded byte shows which
    // codec is really in use.
    EXPECT_EQ(fake.encodeText(QStringLiteral("Я")), QByteArray("\x9f"));
    fake.setCodecName("Windows-1251");
    EXPECT_EQ(fake.encodeText(QStringLiteral("Я")), QByteArray("\xdf"));
}

TEST_F(AbstractFiscalTest, BaseOptionalOperationsRefuseWithoutQueuing)
{
    FiscalCommandList list;
    // The qualified name switches off virtual dispatch, so the base class body runs even where
    // FakeFiscal overrides the method.
    EXPECT_FALSE(fake.AbstractFiscal::printQrCode(list, "x", 5, 0));
    EXPECT_FALSE(fake.AbstractFiscal::sendTlvData(list, 1008, "a@b"));
    EXPECT_FALSE(fake.AbstractFiscal::sendCorrectionType(list, 0));
    EXPECT_FALSE(fake.AbstractFiscal::sendCorrectionReasonDate(list, QDate(2026, 1, 2)));
    EXPECT_FALSE(fake.AbstractFiscal::sendCorrectedDocFP(list, "123"));
    EXPECT_FALSE(fake.AbstractFiscal::requestFnStatus(list));
    EXPECT_FALSE(fake.AbstractFiscal::requestFnNumber(list));
    EXPECT_FALSE(fake.AbstractFiscal::requestDeviceType(list));
    EXPECT_FALSE(fake.AbstractFiscal::fetchTaxPassword(list));
    // One check covers all nine refusals above: a method that returns false must not leave a
    // command behind in the caller's list.
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(fake.AbstractFiscal::isFiscalized());
    EXPECT_TRUE(fake.AbstractFiscal::isCapable());
    EXPECT_EQ(fake.AbstractFiscal::maxReceiptItems(), 0);
}

TEST_F(AbstractFiscalTest, CloseBooksThePendingReceiptWithItsPayments)
{
    // A sale of 10000 in section 2 is paid as 6000 of the first payment kind and 4000 of the
    // second, and the close books those two parts separately under that section.
    fake.addSaleToSection(2, rub(10000));
    fake.setReceiptPayments(rub(6000), rub(4000), rub(0), rub(0));
    QSignalSpy done(&fake, &AbstractFiscal::signalCloseReceiptDone);
    // Set beforehand to show that a close resets the flag; otherwise the next receipt would start
    // with it still raised.
    fake.setPendingDropped(true);
    fake.finishCloseReceipt(true);
    ASSERT_EQ(done.count(), 1);
    EXPECT_TRUE(done.at(0).at(0).toBool());
    EXPECT_FALSE(fake.pendingDropped());
    EXPECT_EQ(fake.registerSum(2, 0), rub(6000));
    EXPECT_EQ(fake.registerSum(2, 1), rub(4000));
    EXPECT_EQ(fake.registerCount(2, 0), 1);
    // The payments are cleared once booked, so they can't be counted again with the next receipt.
    EXPECT_EQ(fake.receiptPayments()[0], rub(0));
}

TEST_F(AbstractFiscalTest, CancelDropsThePendingReceiptUnlessTheDriverDidAlready)
{
    fake.addSaleToSection(1, rub(500));
    fake.setReceiptPayments(rub(500), rub(0), rub(0), rub(0));
    fake.setReceiptDiscount(rub(7));
    // The flag says the pending receipt is already dealt with. The cancel then reports itself but
    // must not touch the store, the discount or the payments.
    fake.setPendingDropped(true);
    QSignalSpy cancelled(&fake, &AbstractFiscal::signalCancelReceiptDone);
    fake.finishCancelReceipt();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(fake.registers().pending(0), rub(500)); // store left untouched
    EXPECT_EQ(fake.receiptDiscount(), rub(7));

    fake.setPendingDropped(false);
    fake.finishCancelReceipt();
    // The spy has been counting since before the first cancel, so 2 means one signal from each
    // call.
    EXPECT_EQ(cancelled.count(), 2);
    EXPECT_EQ(fake.registers().pending(0), rub(0));
    EXPECT_EQ(fake.registers().pendingKind(), FiscalRegisterStore::PendingNone);
    EXPECT_EQ(fake.receiptDiscount(), rub(0));
    EXPECT_EQ(fake.receiptPayments()[0], rub(0));
}

TEST_F(AbstractFiscalTest, ZReportEndClearsPaymentsAndSignals)
{
    // Each of the four slots gets a non-zero amount, so a slot that the Z report failed to clear
    // would show up.
    fake.setReceiptPayments(rub(1), rub(2), rub(3), rub(4));
    QSignalSpy z(&fake, &AbstractFiscal::signalZReportDone);
    fake.finishZReport();
    EXPECT_EQ(z.count(), 1);
    for (const CashCurrency &p : fake.receiptPayments())
        EXPECT_EQ(p, rub(0));
}

TEST_F(AbstractFiscalTest, SectionZeroCountsAsOneAndSectionsBeyondSixteenAreNotBooked)
{
    // Section 0 is booked as section 1, while 17 lies past the last section and is dropped: the
    // pending sum is 100, not 1000.
    fake.addSaleToSection(0, rub(100));
    fake.addSaleToSection(17, rub(900));
    EXPECT_EQ(fake.registers().pending(0), rub(100));
    fake.setReceiptPayments(rub(100), rub(0), rub(0), rub(0));
    fake.finishCloseReceipt(false);
    // Reading section 0 gives the same register as section 1. The total stays at 100, so the sale
    // was booked once and not under both numbers.
    EXPECT_EQ(fake.registerSum(0, 0), rub(100));
    EXPECT_EQ(fake.registerSum(1, 0), rub(100));
    EXPECT_EQ(fake.registerSum(17, 0), rub(0));
    EXPECT_EQ(fake.registerTotal(0), rub(100));
}

TEST_F(AbstractFiscalTest, QueueTimerExistsOnlyOnDemand)
{
    // Setting an interval while there is no timer is allowed and creates none.
    fake.setQueueTimerInterval(400);
    fake.startQueueTimer(); // no timer: nothing happens
    EXPECT_EQ(fake.queueTimer(), nullptr);
    EXPECT_TRUE(fake.createQueueTimer());
    ASSERT_NE(fake.queueTimer(), nullptr);
    // As a QObject child, the timer is deleted together with the fiscal object.
    EXPECT_EQ(fake.queueTimer()->parent(), &fake);
    // Set again now that the timer exists, so the test does not rely on the earlier value having
    // been remembered.
    fake.setQueueTimerInterval(400);
    EXPECT_EQ(fake.queueTimer()->interval(), 400);
}

TEST_F(AbstractFiscalTest, AutoVoidIsAskedThroughItsSignal)
{
    QSignalSpy autoVoid(&fake, &AbstractFiscal::signalAutoVoid);
    fake.emitAutoVoid();
    EXPECT_EQ(autoVoid.count(), 1);
}

TEST(DecodeWindows1251, DecodesASpanOfDeviceBytes)
{
    // Seven bytes of text, a zero byte at index 7 and FF at index 8. The length passed in limits
    // the decoding, not a terminator, so the single byte behind the zero can be decoded on its
    // own.
    const QByteArray bytes = QByteArray::fromHex("cff0e8e2e5f22100ff");
    EXPECT_EQ(decodeWindows1251(bytes.constData(), 7), QStringLiteral("Привет!"));
    EXPECT_EQ(decodeWindows1251(bytes.constData() + 8, 1), QStringLiteral("я"));
    EXPECT_EQ(decodeWindows1251(bytes.constData(), 0), QString());
    // A null pointer gives an empty string even when the length is not zero.
    EXPECT_EQ(decodeWindows1251(nullptr, 3), QString());
}
