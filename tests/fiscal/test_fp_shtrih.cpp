// The Shtrih-M model driver without a device: which commands each operation
// queues, their bytes at the model and firmware boundaries, and what the
// answer checks decide for a given device state.

#include "fiscal/code128.h"
#include "fiscal/fp_shtrihchecks.h"
#include "fiscal/registercache.h"
#include "support/logcapture.h"
#include "receipt/paymenttypes.h"
#include "shtrihdriverfixture.h"

#include <QSignalSpy>
#include <QTextCodec>

#include <qrcodegen.hpp>

using testsupport::hex;

namespace {

// Expected bytes for Cyrillic texts are built here with Qt's own codec, so they do not depend on
// the driver's deviceText. Windows-1251 takes one byte a letter, which is why the widths below can
// be counted in characters.
QByteArray cp1251(const QString &text)
{
    return QTextCodec::codecForName("Windows-1251")->fromUnicode(text);
}

// The last argument makes leftJustified cut as well as fill: "abc" at width 2 gives "ab", at width
// 5 "abc" and two zero bytes. Without it a text longer than the field would come back at full
// length and shift whatever is compared after it.
QByteArray padded(const QByteArray &bytes, int width)
{
    return bytes.leftJustified(width, '\0', true);
}

} // namespace

// ---- set-up, models and state

TEST_F(ShtrihDriverTest, ModelTableGivesCodeLevelAndSensors)
{
    // One driver goes through all the rows, so each initModel has to replace what the row before
    // it set. A name that is not recognised would leave the previous level and sensor mask in
    // place and show up as code 0, which is why the code is compared too.
    struct Case { const char *name; int code; int level; int mask; };
    const Case cases[] = {
        {"SHTRIH_FR_F_03", 1, 1012, 877},   {"ELVES_MINI_FR_F", 2, 1012, 8},  {"FELIX_R_F", 3, 1012, 12},
        {"SHTRIH_FR_K", 4, 1012, 877},      {"SHTRIH_950K_01_02", 5, 1012, 781},
        {"ELVES_FR_K", 6, 1012, 576},       {"SHTRIH_MINI_FR_K_01_02", 7, 1012, 521},
        {"SHTRIH_COMBO_FR_K_01_02", 12, 1012, 584}, {"RETAIL_01F", 22, 1014, 521},
        {"SHTRIH_M_PTK", 239, 1013, 521},   {"MSTAR_TK", 250, 1012, 521},  {"SHTRIH_FR_01F", 1004, 1014, 877},
        {"SHTRIH_MINI_01F", 1007, 1014, 521}, {"SHTRIH_M_01F", 1250, 1014, 521}, {"SHTRIH_M_02F", 2250, 1014, 521},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(driver.initModel(QLatin1String(c.name)));
        EXPECT_EQ(driver.modelCode, c.code) << c.name;
        EXPECT_EQ(driver.protocolLevel, c.level) << c.name;
        EXPECT_EQ(int(driver.sensorMask), c.mask) << c.name;
    }
}

// A known model is set first so that there are values to keep: level 1014 and mask 521. The
// lower-case name shows that the match is case-sensitive. Since initModel returns true even here,
// a caller learns of an unknown name from modelCode being 0, not from the result.
TEST_F(ShtrihDriverTest, UnknownModelTextKeepsLevelAndSensorsAndStillSucceeds)
{
    model("SHTRIH_M_02F");
    for (const char *name : {"shtrih_m_02f", "AUTO", ""}) {
        EXPECT_TRUE(driver.initModel(QLatin1String(name))) << name;
        EXPECT_EQ(driver.modelCode, 0) << name;
        EXPECT_EQ(driver.protocolLevel, 1014) << name;
        EXPECT_EQ(int(driver.sensorMask), 521) << name;
    }
}

TEST_F(ShtrihDriverTest, NumericModelOptionSelectsByCode)
{
    driver.setNumericOption(0, 2250);
    EXPECT_EQ(driver.modelCode, 2250);
    EXPECT_EQ(driver.protocolLevel, 1014);
    EXPECT_EQ(int(driver.sensorMask), 521);
    // Code 15 is not in the table above, and like an unknown name it ends as code 0. The next call
    // selects 7 normally, so a refused code does not block later choices.
    driver.setNumericOption(0, 15);
    EXPECT_EQ(driver.modelCode, 0);
    driver.setNumericOption(0, 7);
    EXPECT_EQ(driver.modelCode, 7);
}

TEST_F(ShtrihDriverTest, CommandTimeoutOptionReachesTheExchange)
{
    driver.setNumericOption(1, 30000);
    EXPECT_EQ(driver.commandTimeoutMs(), 30000);
    // 30000 is taken as given, but a request for 5000 is answered with 16000: a short timeout is
    // raised rather than obeyed.
    driver.setNumericOption(1, 5000);
    EXPECT_EQ(driver.commandTimeoutMs(), 16000);
}

// The whole mode byte counts, not just its low four bits: 0x02 means an open shift, while 0x12
// gives false for all three questions. For open documents 0x08 and 0x18 do agree. Mode 0x03 is an
// open shift that has also passed 24 hours, so both shift answers are true for it.
TEST_F(ShtrihDriverTest, ShiftAndDocumentStateFromTheModeByte)
{
    struct Case { int mode; bool shiftOpen; bool over24h; bool documentOpen; };
    const Case cases[] = {
        {0x02, true, false, false}, {0x03, true, true, false}, {0x04, false, false, false},
        {0x08, true, false, true},  {0x18, true, false, true}, {0x12, false, false, false},
        {0x06, false, false, false},
    };
    for (const Case &c : cases) {
        state().ecrMode = c.mode;
        EXPECT_EQ(driver.isShiftOpen(), c.shiftOpen) << c.mode;
        EXPECT_EQ(driver.isShiftOver24h(), c.over24h) << c.mode;
        EXPECT_EQ(driver.isDocumentOpen(), c.documentOpen) << c.mode;
    }
}

// The answers come from the driver's state, and the result says whether that state can be used.
// With the dates still unset getDateRange refuses, so a caller must look at the result before the
// two output dates.
TEST_F(ShtrihDriverTest, RangeQueriesNeedValidValues)
{
    QDate first, last;
    EXPECT_FALSE(driver.getDateRange(first, last)); // no range answer yet
    state().fmFirstDate = QDate(2020, 1, 1);
    state().fmLastDate = QDate(2026, 3, 5);
    EXPECT_TRUE(driver.getDateRange(first, last));
    EXPECT_EQ(last, QDate(2026, 3, 5));

    // Despite its name, getYearRange works from the first and last shift numbers. A last number of
    // 2100 is still accepted and 2101 is refused, so both sides of the limit are pinned.
    int from = 0, to = 0;
    state().fmFirstShift = 1;
    state().fmLastShift = 2100;
    EXPECT_TRUE(driver.getYearRange(from, to));
    state().fmLastShift = 2101;
    EXPECT_FALSE(driver.getYearRange(from, to));
}

TEST_F(ShtrihDriverTest, FixedAnswersAndModeFlags)
{
    EXPECT_EQ(driver.printerType(), 1);
    EXPECT_EQ(driver.maxReceiptItems(), 80);
    EXPECT_TRUE(driver.hasCapability95(0, 0));
    EXPECT_TRUE(driver.hasCapability96(0, 0));
    // closeDocument reports false and queues nothing, so a caller cannot count on it to finish a
    // receipt; the tests below close one with endFiscalDocument.
    EXPECT_FALSE(driver.closeDocument(list, true));
    EXPECT_TRUE(list.isEmpty());
    state().fnStatusValid = true;
    state().fnLastDocumentNumber = 4711;
    // The flag starts at 0 so that the 1 seen afterwards must have been written by the call. The
    // number itself is the last document number from the state, and no command list is involved.
    char valid = 0;
    EXPECT_EQ(driver.getModeFlags(valid), 4711);
    EXPECT_EQ(valid, 1);
}

// The ampersand belongs to neither part, and a text without one is all name with an empty number.
// Callers below pass the same form to openDocument and printZReport. The function is static, so no
// fixture is needed, and fresh strings in each pass keep an earlier result from hiding a missing
// assignment.
TEST(ShtrihDriverText, CashierTextSplitsAtAmpersand)
{
    struct Case { const char *text; const char *name; const char *inn; };
    const Case cases[] = {
        {"Иванова И.И.&500100732259", "Иванова И.И.", "500100732259"},
        {"Иванова И.И.", "Иванова И.И.", ""},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        QString name, inn;
        FP_Shtrih::splitCashierText(QString::fromUtf8(c.text), name, inn);
        EXPECT_EQ(name, QString::fromUtf8(c.name));
        EXPECT_EQ(inn, QString::fromUtf8(c.inn));
    }
}

// The width is a count of bytes after encoding. Four letters at width 6 get two zero bytes, at
// width 2 the last two letters are lost, and width 0 gives an empty array. That last case is what
// a driver without a known line width falls back on.
TEST_F(ShtrihDriverTest, DeviceTextIsWindows1251PaddedOrCut)
{
    EXPECT_EQ(driver.deviceText(QString::fromUtf8("Хлеб"), 6), hex("D5 EB E5 E1 00 00"));
    EXPECT_EQ(driver.deviceText(QString::fromUtf8("Хлеб"), 2), hex("D5 EB"));
    EXPECT_TRUE(driver.deviceText(QStringLiteral("x"), 0).isEmpty());
}

// A classic register and an empty name are both successes with no commands, so true does not mean
// that something was queued. With a name on an FN register the driver first reads the table field
// and then writes it, and the answer to the read decides whether the write is needed.
TEST_F(ShtrihDriverTest, CashierNameGoesIntoTheOperatorTableOnFnRegistersOnly)
{
    model("SHTRIH_FR_K");
    EXPECT_TRUE(driver.setCashierName(list, QStringLiteral("Ivanova")));
    EXPECT_TRUE(list.isEmpty());
    model("SHTRIH_M_01F");
    EXPECT_TRUE(driver.setCashierName(list, QString()));
    EXPECT_TRUE(list.isEmpty());

    ASSERT_TRUE(driver.setCashierName(list, QStringLiteral("Ivanova")));
    const QList<SentCommand> sent = sentCommands(list);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].shape(), "1f/3/0");
    // The read and the write start with the same four address bytes. They have to stay equal, or
    // the comparison made on the read would be about a different field from the one written.
    EXPECT_EQ(sent[0].params, hex("02 1E 00 02"));
    EXPECT_EQ(sent[1].shape(), "1e/0/0");
    EXPECT_EQ(sent[1].params, hex("02 1E 00 02") + padded("Ivanova", 64));

    // The write is skipped only when the device already holds exactly these 64 bytes.
    state().tableFieldValue = padded("Ivanova", 64);
    EXPECT_FALSE(check(list, 0));
    state().tableFieldValue = padded("Ivanovb", 64);
    EXPECT_TRUE(check(list, 0));
    // Seven bytes without the zero filling count as different from the 64-byte field, so the write
    // goes ahead. The comparison is of whole fields, not of the visible text.
    state().tableFieldValue = QByteArray("Ivanova");
    EXPECT_TRUE(check(list, 0));
}

// ---- answer checks

TEST_F(ShtrihDriverTest, StateChecksFollowModeAndSubmode)
{
    using namespace shtrih;
    // The checks read the driver's current state when called, so setting mode and submode is
    // enough to drive them. Opened and closed are not opposites: 0x02 with submode 5 is neither.
    // They also differ from the driver's own queries: IsShiftOpened accepts 0x06 and 0x12, for
    // which isShiftOpen above gives false.
    struct Case { int mode; int submode; bool cut, finished, dateConfirm, openDoc, zReport, nonFiscal, opened, closed; };
    const Case cases[] = {
        // mode sub  cut    fin    date   doc    z      nonfis opened closed
        {0x02, 0, true, true, false, false, true, true, true, false},
        {0x02, 5, false, false, false, false, true, false, false, false},
        {0x03, 4, false, false, false, false, true, false, false, false},
        {0x04, 0, true, true, false, false, false, true, false, true},
        {0x06, 0, true, true, true, false, false, false, true, false},
        {0x18, 0, false, true, false, true, false, false, true, false},
        {0x0A, 0, false, false, false, false, false, false, true, false},
        {0x0B, 0, false, false, false, false, false, false, true, false},
        {0x07, 0, true, true, false, false, false, true, true, false},
        {0x12, 0, true, true, false, false, false, true, true, false},
    };
    for (const Case &c : cases) {
        state().ecrMode = c.mode;
        state().ecrSubmode = c.submode;
        // Finished printing is not enough for a cut: in mode 0x18 isPrintingFinished holds while
        // CanCutPaper refuses, as a document is open. In modes 0x02 and 0x03 the tested submodes 5
        // and 4 block the cut and non-fiscal printing, yet leave the Z report allowed.
        EXPECT_EQ(FP_ShtrihExchange::CanCutPaper{&driver}(), c.cut) << c.mode << "/" << c.submode;
        EXPECT_EQ(isPrintingFinished(&driver)(), c.finished) << c.mode << "/" << c.submode;
        EXPECT_EQ(IsNeedDateConfirm(&driver)(), c.dateConfirm) << c.mode;
        EXPECT_EQ(IsOpenDocument(&driver)(), c.openDoc) << c.mode;
        EXPECT_EQ(CanPrintZreport(&driver)(), c.zReport) << c.mode;
        EXPECT_EQ(CanPrintNonFiscal(&driver)(), c.nonFiscal) << c.mode << "/" << c.submode;
        EXPECT_EQ(IsShiftOpened(&driver)(), c.opened) << c.mode << "/" << c.submode;
        EXPECT_EQ(IsShiftClosed(&driver)(), c.closed) << c.mode;
    }
}

// The field's bytes are written out as hex digits and that text is read as a decimal number. So
// byte 0x12 gives 12 and not 18, and 01 00 becomes "0100", which is 100. A text that is not
// decimal, such as "0A", gives 0, as does an empty field, and 0 counts as printing switched on.
TEST_F(ShtrihDriverTest, DocumentPrintFieldReadAsDecimalOfItsHexDigits)
{
    struct Case { const char *field; qint64 number; };
    const Case cases[] = {{"02", 2}, {"00", 0}, {"12", 12}, {"0A", 0}, {"01 00", 100}, {"", 0}};
    for (const Case &c : cases) {
        state().tableFieldValue = hex(c.field);
        EXPECT_EQ(shtrih::tableFieldNumber(state().tableFieldValue), c.number) << c.field;
        EXPECT_EQ(shtrih::IsDocumentPrintOn(&driver)(), c.number == 0) << c.field;
        EXPECT_EQ(shtrih::IsDocumentPrintOff(&driver)(), c.number != 0) << c.field;
    }
}

// These checks are used for their side effect: they divide the print width by the character width
// and store the line width, 576 / 12 = 48 and 576 / 24 = 24. Their result is false even when the
// width was taken, so it must not be read as a failure.
TEST_F(ShtrihDriverTest, FontChecksSetLineWidthsAndNeverAccept)
{
    state().printWidthDots = 576;
    state().charWidthDots = 12;
    EXPECT_FALSE(shtrih::NormalFont(&driver)());
    EXPECT_EQ(driver.normalLineWidth(), 48);
    state().charWidthDots = 24;
    EXPECT_FALSE(shtrih::BoldFont(&driver)());
    EXPECT_EQ(driver.boldLineWidth(), 24);
    // A character width of 0 must not be divided by. The earlier width of 48 stays in place.
    state().charWidthDots = 0;
    EXPECT_FALSE(shtrih::NormalFont(&driver)());
    EXPECT_EQ(driver.normalLineWidth(), 48);
}

// The queue is sixteen register reads followed by the cancel, command 0x88. Each read's check adds
// the answer to an accumulator kept in the driver's state, and the last one compares the sum with
// the expected total. True lets the queue go on, so the meaning is reversed from what one may
// expect: a correct total gives false.
TEST_F(ShtrihDriverTest, ReceiptTotalCheckSumsRegistersAndVoidsOnlyOnADifference)
{
    LogCapture log;
    QSignalSpy autoVoid(&driver, &AbstractFiscal::signalAutoVoid);
    ASSERT_TRUE(driver.testReceiptTotal(list, CashCurrency(10000), 1));
    const QList<SentCommand> sent = sentCommands(list);
    ASSERT_EQ(sent.size(), 17);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(sent[k].shape(), "1a/2/0");
        EXPECT_EQ(quint8(sent[k].params.at(0)), 4 * k + 2) << k; // 2, 6, ..., 62
    }
    EXPECT_EQ(sent[16].code, 0x88);

    // Fifteen department reads and the last one: 4000 + 6000 = 10000 matches.
    state().moneyRegisterValue = 4000;
    EXPECT_TRUE(check(list, 0));
    state().moneyRegisterValue = 0;
    for (int k = 1; k < 15; ++k)
        EXPECT_TRUE(check(list, k));
    state().moneyRegisterValue = 6000;
    EXPECT_FALSE(check(list, 15)); // equal: the queue stops before the cancel
    EXPECT_EQ(autoVoid.count(), 0);

    // One kopeck short: logged, the cancel runs and the engine hears of it.
    ASSERT_TRUE(driver.testReceiptTotal(list, CashCurrency(10001), 1));
    // Queueing a new check resets the shared accumulator. Without this the 10000 gathered by the
    // first run would be added to the second. The list was not cleared, so the second run begins
    // at index 17 and its last read is 17 + 15 = 32. That one answer of 10000 is the whole sum
    // compared with 10001.
    EXPECT_EQ(state().registerAccumulator, 0);
    state().moneyRegisterValue = 10000;
    EXPECT_TRUE(check(list, 32));
    EXPECT_EQ(autoVoid.count(), 1);
    EXPECT_EQ(log.matching({"ERRR", "IsTotalRegisterWrong", "WRONG CASH REGISTER : EXP:100.01 GOT:100.00"}).size(), 1);
}

// With type 0 the register numbers are 4 * k, from 0 to 4 * 15 = 60. Type 1 above uses the same
// steps shifted by 2.
TEST_F(ShtrihDriverTest, SaleReceiptTotalReadsSalesRegisters)
{
    ASSERT_TRUE(driver.testReceiptTotal(list, CashCurrency(1), 0));
    const QList<SentCommand> sent = sentCommands(list);
    EXPECT_EQ(quint8(sent[0].params.at(0)), 0);
    EXPECT_EQ(quint8(sent[15].params.at(0)), 60);
}

// Here one register is compared directly and nothing is summed: after the matching 500, an answer
// of 499 is judged by itself and lets the cancel run. The last argument picks the register, 0x42
// for true and 0x40 for false. As in the total check, equality gives false and stops before 0x88.
TEST_F(ShtrihDriverTest, CheckedCancelReadsTheDiscountRegister)
{
    QSignalSpy autoVoid(&driver, &AbstractFiscal::signalAutoVoid);
    ASSERT_TRUE(driver.cancelReceiptChecked(list, CashCurrency(500), true));
    EXPECT_EQ(shapes(list), QStringList({"1a/2/0", "88/0/0"}));
    EXPECT_EQ(sentCommands(list)[0].params, hex("42"));
    state().moneyRegisterValue = 500;
    EXPECT_FALSE(check(list, 0));
    state().moneyRegisterValue = 499;
    EXPECT_TRUE(check(list, 0));
    EXPECT_EQ(autoVoid.count(), 1);
    list.clear();
    driver.cancelReceiptChecked(list, CashCurrency(500), false);
    EXPECT_EQ(sentCommands(list)[0].params, hex("40"));
}

TEST_F(ShtrihDriverTest, ShiftTotalizersReadInOrderIntoTheRecord)
{
    // The payment types are set up before the totals are requested. The card type is added with
    // index 1, and the same index is used further down to find its sales total in salesPaymentSet.
    addPaymentType(cashPaymentTypeName(), 0, 0, false);
    addPaymentType(QStringLiteral("Карта"), 0, 1, false);
    RegisterCache totals;
    ASSERT_TRUE(driver.getShiftTotalizers(list, totals));
    QList<int> money;
    QList<int> operations;
    const QList<SentCommand> sent = sentCommands(list);
    // Money and operation registers are gathered separately, so the order is checked within each
    // kind. The nine money reads take list places 0 to 8 and the two operation reads places 9 and
    // 10, which is what the indexes passed to check() below rely on.
    for (const SentCommand &c : sent) {
        if (c.code == 0x1A) {
            money << quint8(c.params.at(0));
            EXPECT_EQ(c.shape(), "1a/1/0");
        } else if (c.code == 0x1B) {
            operations << quint8(c.params.at(0));
            EXPECT_EQ(c.shape(), "1b/0/0");
        }
    }
    EXPECT_EQ(money, QList<int>({185, 121, 123, 125, 127, 193, 197, 195, 199}));
    EXPECT_EQ(operations, QList<int>({144, 146}));
    EXPECT_EQ(sent.last().code, 0x11);

    // Each read goes into its place; a register is taken once.
    state().moneyRegisterValue = 1234;
    EXPECT_TRUE(check(list, 1)); // 121: sales of department 1
    EXPECT_EQ(totals.salesRegisters[0], CashCurrency(1234));
    // The check before this one used up the value in the state. If it stayed there, a late answer
    // would let the amount of register 121 be stored a second time under the next register.
    EXPECT_FALSE(check(list, 2)); // nothing new arrived: read again
    state().moneyRegisterValue = 777;
    EXPECT_TRUE(check(list, 6)); // 197: card sales
    EXPECT_EQ(totals.salesPaymentSet.amount(1), CashCurrency(777));
    state().operationRegisterValue = 42;
    EXPECT_TRUE(check(list, 9));
    EXPECT_EQ(totals.salesCount, 42);
}

// ---- receipts and payments

TEST_F(ShtrihDriverTest, SaleLineClassicCommand)
{
    // Quantity and price are five-byte little-endian numbers: 1000 is E8 03 00 00 00 and 12345 is
    // 39 30 00 00 00. The text takes a fixed 36 bytes at the end. The command code and the four
    // bytes 1E 00 00 00 are part of body but not of params, hence the two comparisons.
    model("SHTRIH_FR_K");
    ASSERT_TRUE(driver.printRecItem(list, QString::fromUtf8("Хлеб"), CashCurrency(12345), CashQuantity(1000), 2, 1, 1,
                                    QString(), 0, 0, QString()));
    const QList<SentCommand> sent = sentCommands(list);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body.left(5), hex("80 1E 00 00 00"));
    EXPECT_EQ(sent[0].params, hex("E8 03 00 00 00 39 30 00 00 00 01 02 00 00 00") + padded(cp1251(QString::fromUtf8("Хлеб")), 36));
}

// The five bytes after the FF block depend on the firmware build: FF up to 19017, zeros from
// 19018. The quantity is sent in millionths over six bytes, so 1500 thousandths become 1500000 =
// 0x16E360, or 60 E3 16 00 00 00. The price stays in five bytes, as in the classic command.
TEST_F(ShtrihDriverTest, SaleLineOnFnRegisterTaxFieldByFirmware)
{
    model("SHTRIH_M_01F");
    struct Case { int build; const char *tax; };
    const Case cases[] = {{19017, "FF FF FF FF FF"}, {19018, "00 00 00 00 00"}, {19500, "00 00 00 00 00"}};
    for (const Case &c : cases) {
        list.clear();
        state().firmwareBuild = c.build;
        ASSERT_TRUE(driver.printRecItem(list, QStringLiteral("Milk"), CashCurrency(12345), CashQuantity(1500), 3, 2, 1,
                                        QString(), 0, 0, QString()));
        const QList<SentCommand> sent = sentCommands(list);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].code, 0xFF46);
        EXPECT_EQ(sent[0].params,
                  hex("01  60 E3 16 00 00 00  39 30 00 00 00  FF FF FF FF FF") + hex(c.tax) + hex("04 02 04 01")
                      + padded("Milk", 36))
            << c.build;
    }
}

// A classic register has a command of its own for refunds, 82. An FN register uses the sale
// command FF46 again and tells a refund by the first byte, 2 instead of 1.
TEST_F(ShtrihDriverTest, RefundLineByGeneration)
{
    model("SHTRIH_FR_K");
    driver.printRecRefund(list, QStringLiteral("x"), CashCurrency(100), CashQuantity(1000), 1, 1, 1, QString(), 0);
    EXPECT_EQ(codes(list), QStringList({"82"}));
    model("SHTRIH_M_01F");
    state().firmwareBuild = 19018;
    list.clear();
    driver.printRecRefund(list, QStringLiteral("x"), CashCurrency(100), CashQuantity(1000), 1, 1, 1, QString(), 0);
    ASSERT_EQ(codes(list), QStringList({"ff46"}));
    EXPECT_EQ(quint8(sentCommands(list)[0].params.at(0)), 2);
    list.clear();
    // Voiding a line still uses the classic command 84, although the model is an FN register at
    // this point.
    driver.printRecItemVoid(list, QStringLiteral("x"), CashCurrency(100), CashQuantity(1000), 1, 1);
    EXPECT_EQ(codes(list), QStringList({"84"}));
}

// The cashier text is split: the name goes to the operator table before the shift is opened, and
// the number after the ampersand goes out as a tag once the document is open. The order matters,
// since command 8D needs an open shift and the last tag belongs to the document that 8D opens.
TEST_F(ShtrihDriverTest, OpenDocumentOnFnRegisterOpensTheShiftFirst)
{
    model("SHTRIH_M_01F");
    ASSERT_TRUE(driver.openDocument(list, 0, QStringLiteral("Ivanova&500100732259")));
    EXPECT_EQ(shapes(list), QStringList({"1f/3/0", "1e/0/0",                             // cashier name
                                         "11/3/0", "ff41/0/0", "11/3/0", "ff0c/0/0", // shift opening
                                         "11/0/0", "11/3/0", "e0/0/0",
                                         "11/1/250", "8d/0/0", "ff0c/0/0"}));
    const QList<SentCommand> sent = sentCommands(list);
    EXPECT_EQ(sent[10].params, hex("00"));
    // Tag 1203 (B3 04), twelve characters of the cashier's taxpayer number.
    EXPECT_EQ(sent[11].params, hex("B3 04 0C 00") + QByteArray("500100732259"));
}

// A negative type stops after the cashier name: no shift is opened and no 8D is sent. On the
// classic model the reverse holds: both the name and the number are dropped, and the document
// command goes out alone with type 2 as its byte.
TEST_F(ShtrihDriverTest, OpenDocumentWithNegativeTypeOnlyWritesTheCashier)
{
    model("SHTRIH_M_01F");
    ASSERT_TRUE(driver.openDocument(list, -1, QStringLiteral("Ivanova")));
    EXPECT_EQ(codes(list), QStringList({"1f", "1e"}));
    model("SHTRIH_FR_K");
    list.clear();
    ASSERT_TRUE(driver.openDocument(list, 2, QStringLiteral("Ivanova&1234")));
    EXPECT_EQ(codes(list), QStringList({"8d"}));
    EXPECT_EQ(sentCommands(list)[0].params, hex("02"));
}

// The classic close command is not given the rounding, so it is sent before the close as a
// discount of its own, 37 = 0x25, with a printed caption. The payments follow in command 85 as
// five-byte amounts: 10000 is 10 27 and 2550 is F6 09. The discount has to come first, as the
// receipt is finished after 85.
TEST_F(ShtrihDriverTest, CloseOnClassicRegisterPrintsRoundingAsDiscount)
{
    model("SHTRIH_FR_K");
    driver.setReceiptPayments(CashCurrency(10000), CashCurrency(2550), CashCurrency(), CashCurrency());
    driver.setReceiptDiscount(CashCurrency(37));
    ASSERT_TRUE(driver.endFiscalDocument(list, QString(), QString()));
    EXPECT_EQ(shapes(list), QStringList({"11/2/0", "89/0/0", "86/0/0", "85/0/0"}));
    const QList<SentCommand> sent = sentCommands(list);
    EXPECT_EQ(sent[2].params, hex("25 00 00 00 00  00 00 00 00") + padded(cp1251(QString::fromUtf8("ОКРУГЛЕНИЕ")), 36));
    EXPECT_EQ(sent[3].params, hex("10 27 00 00 00  F6 09 00 00 00  00 00 00 00 00  00 00 00 00 00  00 00  00 00 00 00")
                                  + QByteArray(36, '\0'));
}

TEST_F(ShtrihDriverTest, CloseOnFnRegisterSendsRoundingInTwoBytes)
{
    // The close command has room for sixteen payments of five bytes, so the rounding starts at
    // offset 80. The value 0x0125 needs both of its bytes and goes out low byte first as 25 01; a
    // smaller one would not show the order. After it come six five-byte amounts up to offset 112,
    // one more byte, and the 36-byte text. No separate discount command is queued.
    model("SHTRIH_M_01F");
    driver.setReceiptPayments(CashCurrency(10000), CashCurrency(2550), CashCurrency(), CashCurrency(300));
    driver.setReceiptDiscount(CashCurrency(0x0125));
    ASSERT_TRUE(driver.endFiscalDocument(list, QString(), QString()));
    EXPECT_EQ(shapes(list), QStringList({"11/2/0", "ff45/0/0", "ff01/0/0"}));
    const QByteArray p = sentCommands(list)[1].params;
    ASSERT_EQ(p.size(), 16 * 5 + 2 + 6 * 5 + 1 + 36);
    EXPECT_EQ(p.left(20), hex("10 27 00 00 00  F6 09 00 00 00  00 00 00 00 00  2C 01 00 00 00"));
    EXPECT_EQ(p.mid(20, 60), QByteArray(60, '\0'));
    EXPECT_EQ(p.mid(80, 2), hex("25 01"));
    EXPECT_EQ(p.mid(82, 30), QByteArray(30, '\0'));
    EXPECT_EQ(quint8(p.at(112)), 1);
}

// Both customer tags go out before the close command FF45, while the document is still open. The
// contact is tag 1008, F0 03, with length 6. For the nested tag the outer length also counts the
// inner header: 4 + 12 = 16, written 10 00.
TEST_F(ShtrihDriverTest, CloseWithCustomerContactAndTaxpayerNumber)
{
    model("SHTRIH_M_01F");
    ASSERT_TRUE(driver.endFiscalDocument(list, QStringLiteral("a@b.ru"), QStringLiteral("7700000000")));
    EXPECT_EQ(codes(list), QStringList({"11", "ff0c", "ff0c", "ff45", "ff01"}));
    const QList<SentCommand> sent = sentCommands(list);
    EXPECT_EQ(sent[1].params, hex("F0 03 06 00") + QByteArray("a@b.ru"));
    // Tag 1256 holding tag 1228 with the number padded to twelve characters.
    EXPECT_EQ(sent[2].params, hex("E8 04 10 00  CC 04 0C 00") + QByteArray("7700000000  "));
    // The contact is also printed, through the text field of the close command: caption and
    // address make 24 bytes, and zeros fill the rest up to 36.
    EXPECT_EQ(sent[3].params.right(36), padded(cp1251(QString::fromUtf8("Адрес покупателя: a@b.ru")), 36));
}

TEST_F(ShtrihDriverTest, VoidCashAndPrintingCommands)
{
    model("SHTRIH_FR_K");
    driver.printRecVoid(list);
    driver.printRecCashIn(list, CashCurrency(12345));
    driver.printRecCashOut(list, CashCurrency(100));
    driver.openDrawer(list, 0);
    driver.cutReceipt(list);
    driver.printLine_(list, QStringLiteral("line"));
    driver.printBoldLine_(list, QStringLiteral("bold"));
    driver.printFontLine(list, 8, QStringLiteral("font"));
    driver.printHeaderLine(list, QStringLiteral("DOC"), 7);
    driver.feedPaper(list, 4, 2);
    driver.wait4finishPrinting(list);
    // Eleven calls give thirteen commands, because a void and a cut each put a status request in
    // front. The cut waits with 11/1/400 and the final wait uses 11/1/500. The indexes used below
    // follow this list, so a new command in the middle shifts them.
    EXPECT_EQ(shapes(list), QStringList({"11/2/0", "88/0/0", "50/0/0", "51/0/0", "28/0/0", "11/1/400", "25/0/0",
                                         "17/0/0", "12/0/0", "2f/0/0", "18/0/0", "29/0/0", "11/1/500"}));
    const QList<SentCommand> s = sentCommands(list);
    EXPECT_EQ(s[2].params, hex("39 30 00 00 00"));
    EXPECT_EQ(s[6].params, hex("01"));
    EXPECT_EQ(s[7].params, hex("03") + padded("line", 36));
    // A bold line is cut or filled to 18 characters, half of the normal 36, because the widths are
    // kept separately.
    EXPECT_EQ(s[8].params, hex("03") + padded("bold", 18));
    EXPECT_EQ(s[9].params, hex("22 08") + padded("font", 36));
    // The header text takes 30 bytes and the document number follows as two bytes, low byte first.
    EXPECT_EQ(s[10].params, padded("DOC", 30) + hex("07 00"));
    // The two numbers are sent in the reverse of the argument order: feedPaper(list, 4, 2) gives
    // 02 04.
    EXPECT_EQ(s[11].params, hex("02 04"));
}

// A driver that has not yet learnt its line width treats it as 0, so the text is cut to nothing
// and just the leading byte 03 is left. The line is still queued, which is why the widths have to
// be known before printing.
TEST_F(ShtrihDriverTest, UnknownLineWidthGivesEmptyTexts)
{
    FP_Shtrih fresh(false, dir.path());
    fresh.printLine_(list, QStringLiteral("line"));
    EXPECT_EQ(sentCommands(list)[0].params, hex("03"));
}

// The header text needs anything from one status request to a five-command sequence, depending on
// the model, and printCliche succeeds in each case. The list is cleared in each pass so that the
// codes belong to one model.
TEST_F(ShtrihDriverTest, ClicheByModel)
{
    struct Case { const char *model; QStringList codes; };
    const Case cases[] = {
        {"SHTRIH_FR_F_03", {"11"}},
        {"MSTAR_TK", {"11", "e2", "11", "e3", "52"}},
        {"SHTRIH_M_01F", {"52"}},
    };
    for (const Case &c : cases) {
        list.clear();
        model(c.model);
        ASSERT_TRUE(driver.printCliche(list));
        EXPECT_EQ(codes(list), c.codes) << c.model;
    }
}

// ---- reports, registers and service operations

TEST_F(ShtrihDriverTest, ZReportByModel)
{
    // With report printing off, a second table read and write comes before the shift is closed. It
    // writes the same bytes as setDocumentPrintOff, 11 01 00 07 02. It has to come before command
    // 41, or the report would be printed before the switch took effect.
    model("SHTRIH_M_01F");
    driver.setPrintReports(false);
    ASSERT_TRUE(driver.printZReport(list, QStringLiteral("Ivanova&500100732259")));
    EXPECT_EQ(shapes(list), QStringList({"1f/3/0", "1e/0/0", "1f/3/0", "1e/0/0", "11/2/0", "ff42/0/0", "ff0c/0/0",
                                         "41/0/0", "11/0/0"}));
    EXPECT_EQ(sentCommands(list)[3].params, hex("11 01 00 07 02"));

    // With printing on, the table pair for the switch is gone, and on this model the FF42 and FF0C
    // commands are absent as well. The cashier name is still written first. The X report on the
    // classic model further down leaves the name out and is a single command.
    model("SHTRIH_M_02F");
    driver.setPrintReports(true);
    list.clear();
    ASSERT_TRUE(driver.printZReport(list, QStringLiteral("Ivanova&500100732259")));
    EXPECT_EQ(codes(list), QStringList({"1f", "1e", "11", "41", "11"}));

    model("SHTRIH_FR_K");
    list.clear();
    ASSERT_TRUE(driver.printXReport(list, QStringLiteral("Ivanova")));
    EXPECT_EQ(codes(list), QStringList({"40"}));
}

// On a classic register opening a shift is a success with nothing to send. On the FN model the
// commands are status requests and E0. The operator table is not written here, even though the
// text holds a name; openDocument queues that write itself.
TEST_F(ShtrihDriverTest, ShiftOpening)
{
    model("SHTRIH_FR_K");
    EXPECT_TRUE(driver.openShift(list, QStringLiteral("Ivanova")));
    EXPECT_TRUE(list.isEmpty());
    model("SHTRIH_M_02F");
    ASSERT_TRUE(driver.openShift(list, QStringLiteral("Ivanova&1")));
    EXPECT_EQ(shapes(list), QStringList({"11/3/0", "11/0/0", "11/3/0", "e0/0/0"}));
}

// Command 23, the confirmation, stands both before and after the date command 22, each time behind
// a status request whose answer decides whether to go on. IsNeedDateConfirm above is true for mode
// 0x06 alone among the tested modes. The date is sent as day, month and year less 2000, so 2026
// becomes 1A.
TEST_F(ShtrihDriverTest, DateSettingConfirmsOnlyWhenAsked)
{
    ASSERT_TRUE(driver.setDate(list, QDate(2026, 3, 5)));
    EXPECT_EQ(shapes(list), QStringList({"11/3/0", "23/0/0", "22/0/0", "11/2/0", "23/0/0", "11/0/0"}));
    EXPECT_EQ(sentCommands(list)[2].params, hex("05 03 1A"));
    list.clear();
    driver.setTime(list, QTime(9, 5, 7));
    EXPECT_EQ(sentCommands(list)[0].params, hex("09 05 07"));
}

// Each question is left out once its answer is in the driver. With the device name, the FN number
// and both line widths filled in, FC, FF02 and the two 26 requests disappear and just the status
// request remains. FC is sent as a bare code, without the four bytes that follow the code in a
// sale command.
TEST_F(ShtrihDriverTest, ReadinessAsksOnlyForWhatIsUnknown)
{
    FP_Shtrih fresh(false, dir.path());
    fresh.initModel(QStringLiteral("SHTRIH_M_01F"));
    ASSERT_TRUE(fresh.getPrinterReady(list));
    EXPECT_EQ(shapes(list), QStringList({"fc/0/0", "ff02/0/0", "26/0/0", "26/0/0", "11/0/0"}));
    EXPECT_EQ(sentCommands(list)[0].body, hex("FC"));

    list.clear();
    fresh.deviceState().deviceName = QStringLiteral("x");
    fresh.deviceState().fnNumber = QStringLiteral("9999078900012345");
    fresh.setMaxLineWidth(48);
    fresh.setMaxBoldLineWidth(24);
    ASSERT_TRUE(fresh.getPrinterReady(list));
    EXPECT_EQ(codes(list), QStringList({"11"}));
}

TEST_F(ShtrihDriverTest, ResetRestartAndRegisters)
{
    // A reset is a cancel as in printRecVoid followed by a cut. The cut has a status request of
    // its own in front, so it does not rely on the one made before the cancel.
    model("SHTRIH_M_01F");
    driver.resetPrinter(list);
    EXPECT_EQ(shapes(list), QStringList({"11/2/0", "88/0/0", "11/1/250", "25/0/0"}));

    list.clear();
    // Restarting is off until setRestartAfterZ(true). Before that the call succeeds and queues
    // nothing, so true does not mean that the device will restart.
    EXPECT_TRUE(driver.restartKKT(list));
    EXPECT_TRUE(list.isEmpty());
    driver.setRestartAfterZ(true);
    driver.restartKKT(list);
    EXPECT_EQ(codes(list), QStringList({"fef3"}));

    // Registers run in steps of four a department, plus 2 for refunds: department 2 with refund is
    // 121 + 4 + 2 = 127, and department 16 is 121 + 60 = 181. Numbers outside 1 to 16 are treated
    // as department 1, so 0 with refund gives 123 and 17 gives 121.
    struct Case { int department; bool refund; int reg; };
    const Case cases[] = {{0, true, 123}, {1, false, 121}, {2, true, 127}, {16, false, 181}, {17, false, 121}};
    for (const Case &c : cases) {
        list.clear();
        driver.requestMoneyRegister(list, c.department, c.refund);
        EXPECT_EQ(quint8(sentCommands(list)[0].params.at(0)), c.reg) << c.department;
    }
    list.clear();
    driver.requestCashRegister(list);
    driver.getFiscalReceiptNumber(list, 1);
    driver.getFiscalReceiptNumber(list, 0);
    driver.requestOperationRegister(list, 0x190);
    const QList<SentCommand> s = sentCommands(list);
    EXPECT_EQ(s[0].params, hex("F1"));
    EXPECT_EQ(s[1].body.left(1) + s[1].params, hex("1B 96"));
    EXPECT_EQ(s[2].params, hex("94"));
    // The register number is one byte on the wire, so 0x190 goes out as its low byte, 0x90.
    EXPECT_EQ(s[3].params, hex("90"));
}

// In these commands the tax password stands right after the code, where a sale line has 1E 00 00
// 00, so the whole body is compared instead of params. 123456 is 0x1E240, sent as 40 E2 01 00. The
// date report adds its type byte and two dates of three bytes each, with 1A for 2026.
TEST_F(ShtrihDriverTest, FiscalMemoryReportsCarryTheTaxPassword)
{
    driver.printShiftPeriodFiscalReport(list, 123456);
    driver.printDatePeriodFiscalReport(list, 123456, QDate(2026, 1, 1), QDate(2026, 3, 5), 1);
    const QList<SentCommand> s = sentCommands(list);
    EXPECT_EQ(s[0].body, hex("64 40 E2 01 00"));
    EXPECT_EQ(s[1].body, hex("66 40 E2 01 00 01 01 01 1A 05 03 1A"));
}

TEST_F(ShtrihDriverTest, TaxPasswordIsReadFromTheDump)
{
    // A value left over from before must not be taken for the new answer. Starting a reading drops
    // the 77, so the check on the middle command refuses until a dump value arrives, and that
    // command is repeated. A value of -1 also ends the reading, with password 0, so a dump without
    // a password does not keep the queue waiting.
    state().dumpValue = 77;
    ASSERT_TRUE(driver.fetchTaxPassword(list));
    EXPECT_EQ(shapes(list), QStringList({"1/0/0", "2/1/0", "3/0/0"}));
    EXPECT_EQ(sentCommands(list)[0].params, hex("01"));
    EXPECT_EQ(driver.taxPassword(), 0); // a new reading starts from nothing
    EXPECT_FALSE(check(list, 1));
    state().dumpValue = 12345678;
    EXPECT_TRUE(check(list, 1));
    EXPECT_EQ(driver.taxPassword(), 12345678);
    state().dumpValue = -1; // the dump holds no password
    EXPECT_TRUE(check(list, 1));
    EXPECT_EQ(driver.taxPassword(), 0);
}

// ---- marks, correction and sectoral data

TEST_F(ShtrihDriverTest, TlvDataNeedsAnFnRegister)
{
    model("SHTRIH_FR_K");
    EXPECT_FALSE(driver.sendTlvData(list, 1203, QStringLiteral("1")));
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(ShtrihDriverTest, ProductCodeTagIsBigEndianInsideALittleEndianTlv)
{
    model("SHTRIH_M_01F");
    // In this form the product number follows 01, and the serial number follows 21 and ends at the
    // 0x1D separator. What comes after the separator is not part of the tag value.
    const QString gs1 = QStringLiteral("0104606203098187") + QStringLiteral("21ABC123") + QChar(0x1d)
                        + QStringLiteral("93dGVz");
    struct Case { QString mark; QByteArray value; };
    // The product number 04606203098187 becomes the six bytes 04 30 77 19 74 4B, high byte first,
    // unlike the tag and length around it. The value is then 2 + 6 + 6 = 14 bytes. In the second
    // mark fourteen digits are followed by an eleven-character serial number, filled with spaces
    // to thirteen, and the last four characters are left out.
    const Case cases[] = {
        {gs1, hex("44 4D  04 30 77 19 74 4B") + QByteArray("ABC123")},
        // GTIN 0: no GTIN bytes at all.
        {QStringLiteral("00000000000000ABCDEFGHIJKMMMM"), hex("44 4D") + QByteArray("ABCDEFGHIJK  ")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FP_Shtrih::productCodeValue(c.mark), c.value);
        list.clear();
        ASSERT_TRUE(driver.addIdentificationMark(list, c.mark, 0));
        const QList<SentCommand> s = sentCommands(list);
        ASSERT_EQ(s.size(), 1);
        EXPECT_EQ(s[0].code, 0xFF4D);
        // Tag 1162 and the length little-endian, then the value.
        EXPECT_EQ(s[0].params, hex("8A 04") + QByteArray(1, char(c.value.size())) + QByteArray(1, '\0') + c.value);
    }
    list.clear();
    // An empty mark is a success without commands, so a sale line without a mark can go through
    // the same call.
    EXPECT_TRUE(driver.addIdentificationMark(list, QString(), 0));
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(ShtrihDriverTest, MarkUnderFfd12WithPieceMeasure)
{
    model("SHTRIH_M_01F");
    // The format version changes how a mark is sent: the raw mark goes out in FF67 behind its
    // length, instead of the tag 1162 value used in the test above. The measure follows as tag
    // 2108, 3C 08, with one byte, where 2 becomes 0x29. Measure 0 adds no tag, and without a mark
    // the measure is not sent either.
    driver.setFfdVersion(FFD_1_2);
    ASSERT_TRUE(driver.addIdentificationMark(list, QStringLiteral("MARK"), 2));
    const QList<SentCommand> s = sentCommands(list);
    ASSERT_EQ(codes(list), QStringList({"ff67", "ff4d"}));
    EXPECT_EQ(s[0].params, hex("04") + QByteArray("MARK"));
    EXPECT_EQ(s[1].params, hex("3C 08 01 00 29"));
    list.clear();
    driver.addIdentificationMark(list, QStringLiteral("MARK"), 0);
    EXPECT_EQ(codes(list), QStringList({"ff67"}));
    list.clear();
    EXPECT_TRUE(driver.addIdentificationMark(list, QString(), 2));
    EXPECT_TRUE(list.isEmpty());

    // A sale line carries its mark after it.
    state().firmwareBuild = 19018;
    driver.printRecItem(list, QStringLiteral("x"), CashCurrency(1), CashQuantity(1000), 1, 1, 1, QStringLiteral("MARK"),
                        0, 2, QString());
    EXPECT_EQ(codes(list), QStringList({"ff46", "ff67", "ff4d"}));
}

TEST_F(ShtrihDriverTest, MarkCheckQuantityTlv)
{
    model("SHTRIH_M_02F");
    struct Case { int status; int quantity; const char *block; };
    // Quantities are in thousandths and are sent as a count of decimals and a whole number, with
    // trailing zeros dropped: 1500 is 1.5, sent as 01 and 15 (0F), 2000 is 00 and 2, and 1234
    // keeps three decimals and 04D2. Both tags make 5 + 12 = 17 bytes, and that size stands in
    // front of the mark. Status 1 sends no block, so its size is 0 even with a quantity of 1500.
    const Case cases[] = {
        {2, 1500, "3C 08 01 00 29  FF 03 08 00  01 0F 00 00 00 00 00 00"},
        {2, 2000, "3C 08 01 00 29  FF 03 08 00  00 02 00 00 00 00 00 00"},
        {2, 1234, "3C 08 01 00 29  FF 03 08 00  03 D2 04 00 00 00 00 00"},
        {1, 1500, ""},
    };
    for (const Case &c : cases) {
        list.clear();
        int quantity = c.quantity;
        ASSERT_TRUE(driver.checkProductMark(list, QStringLiteral("ABC"), QStringLiteral("Ivanova"), c.status, quantity));
        const SentCommand last = sentCommands(list).last();
        EXPECT_EQ(last.code, 0xFF61);
        const QByteArray block = hex(c.block);
        EXPECT_EQ(last.params, QByteArray(1, char(c.status)) + hex("00 03") + QByteArray(1, char(block.size()))
                                   + QByteArray("ABC") + block)
            << c.quantity;
    }
    EXPECT_EQ(codes(list).first(), "11"); // the shift is opened first
}

TEST_F(ShtrihDriverTest, MarkCheckResultAndDecision)
{
    // The values differ from each other, so a swapped index would show. The remote result comes
    // from the fifth byte, 0x10; the zero before it is not what remoteMarkCheckResult returns.
    const quint8 bytes[5] = {1, 0x0F, 3, 0, 0x10};
    std::copy(bytes, bytes + 5, state().markCheckBytes);
    const MarkCheckStatus r = driver.markCheckResult();
    EXPECT_EQ(r.localMarkCheckResult(), 1);
    EXPECT_EQ(r.localMarkCheckReason(), 0x0F);
    EXPECT_EQ(r.recognizedMarkType(), 3);
    EXPECT_EQ(r.remoteMarkCheckResult(), 0x10);
    driver.acceptProductMark(list, 1);
    EXPECT_EQ(sentCommands(list)[0].body, hex("FF 69 1E 00 00 00 01"));
}

TEST_F(ShtrihDriverTest, SectoralRequisites)
{
    // One call gives four separate tags, 1262 to 1265 in rising order, and the caller's text is
    // just the last of them. The date is sent as ten characters of text, unlike the binary date in
    // the correction test below.
    ASSERT_TRUE(driver.setSectoralData(list, QStringLiteral("x=1")));
    const QList<SentCommand> s = sentCommands(list);
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s[0].params, hex("EE 04 03 00") + QByteArray("030"));
    EXPECT_EQ(s[1].params, hex("EF 04 0A 00") + QByteArray("21.11.2023"));
    EXPECT_EQ(s[2].params, hex("F0 04 04 00") + QByteArray("1944"));
    EXPECT_EQ(s[3].params, hex("F1 04 03 00") + QByteArray("x=1"));
}

TEST_F(ShtrihDriverTest, DocumentPrintingSwitch)
{
    model("SHTRIH_FR_K");
    EXPECT_TRUE(driver.setDocumentPrintOff(list));
    EXPECT_TRUE(list.isEmpty());
    model("SHTRIH_M_01F");
    ASSERT_TRUE(driver.setDocumentPrintOff(list));
    ASSERT_TRUE(driver.setDocumentPrintOn(list));
    EXPECT_EQ(shapes(list), QStringList({"1f/3/0", "1e/0/0", "1f/3/0", "1e/0/0"}));
    const QList<SentCommand> s = sentCommands(list);
    // The two writes differ in the last byte alone: 02 switches printing off and 00 switches it
    // on. This agrees with IsDocumentPrintOff, which takes a field other than 0 as off.
    EXPECT_EQ(s[1].params, hex("11 01 00 07 02"));
    EXPECT_EQ(s[3].params, hex("11 01 00 07 00"));
    state().tableFieldValue = hex("02"); // printing already off
    EXPECT_FALSE(check(list, 0));         // the write is skipped
    // The same field value of 02 now lets the write run, because here printing is to be switched
    // on. Each read therefore judges the field against its own target.
    EXPECT_TRUE(check(list, 2));
}

TEST_F(ShtrihDriverTest, CorrectionRequisites)
{
    ASSERT_TRUE(driver.sendCorrectionType(list, 5));
    // An invalid date is refused, while an empty fiscal sign two lines below is accepted; neither
    // queues anything. This is why three commands are expected from five calls.
    EXPECT_FALSE(driver.sendCorrectionReasonDate(list, QDate()));
    ASSERT_TRUE(driver.sendCorrectionReasonDate(list, QDate(2024, 3, 1)));
    EXPECT_TRUE(driver.sendCorrectedDocFP(list, QString()));
    ASSERT_TRUE(driver.sendCorrectedDocFP(list, QStringLiteral("FP 123")));
    const QList<SentCommand> s = sentCommands(list);
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].params, hex("95 04 01 00 00"));
    // The date travels as seconds since 1970, low byte first: 80 1A E1 65 is 0x65E11A80 =
    // 1709251200, which is midnight UTC on 1 March 2024. A conversion through local time would
    // give other bytes on a machine in another time zone.
    EXPECT_EQ(s[1].params, hex("9A 04 04 00 80 1A E1 65"));
    EXPECT_EQ(s[2].params, hex("A8 04 06 00") + QByteArray("FP 123"));
}

TEST_F(ShtrihDriverTest, CorrectionReceiptCancelsAnOpenFnDocumentFirst)
{
    model("SHTRIH_M_01F");
    ASSERT_TRUE(driver.syncFnDocumentState(list, QStringLiteral("Ivanova&12"), CashCurrency(1000), CashCurrency(250)));
    const QStringList all = shapes(list);
    ASSERT_GE(all.size(), 7);
    // The list is compared from its end, since the shift opening in front can vary in length. FF01
    // asks which document is open and FF08 cancels it, before FF35 begins the correction. The
    // correction command itself comes last, after its two tags.
    EXPECT_EQ(all.mid(all.size() - 7),
              QStringList({"11/1/250", "ff01/3/0", "ff08/0/0", "ff35/0/0", "ff0c/0/0", "ff0c/0/0", "ff4a/0/0"}));
    EXPECT_EQ(all.first(), "11/3/0"); // the shift is opened first
    const SentCommand last = sentCommands(list).last();
    // The total is made from the two payments: 1000 + 250 = 1250 = 0x04E2. It is followed by the
    // payments themselves, each in five bytes.
    EXPECT_EQ(last.params.left(17), hex("00 01  E2 04 00 00 00  E8 03 00 00 00  FA 00 00 00 00"));
    state().fnOpenDocumentType = 0;
    // Six places from the end is the FF01 request. Type 0 means that no document is open, so the
    // check refuses and the cancel is skipped; any leftover document, here type 2, lets FF08 run.
    EXPECT_FALSE(check(list, list.size() - 6));
    state().fnOpenDocumentType = 2;
    EXPECT_TRUE(check(list, list.size() - 6));
}

// ---- barcodes, QR codes and graphics

TEST_F(ShtrihDriverTest, Ean13Barcode)
{
    // The digits are sent as one number in five bytes, low byte first. A text that is not a number
    // therefore has no encoding: both the letter and the empty text are refused before anything is
    // queued.
    ASSERT_TRUE(driver.printBarcode(list, QStringLiteral("460620309818")));
    // 460620309818 = 0x6B3F1C253A
    EXPECT_EQ(sentCommands(list)[0].params, hex("3A 25 1C 3F 6B"));
    list.clear();
    EXPECT_FALSE(driver.printBarcode(list, QStringLiteral("46062030981A")));
    EXPECT_FALSE(driver.printBarcode(list, QString()));
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(ShtrihDriverTest, Code128CentredOnTheLineWithTheTextBelow)
{
    // 11 characters: 55 + 121 = 176 modules, 22 bytes; (64 - 22) / 2 = 21 zero bytes first.
    ASSERT_TRUE(driver.printCode128(list, QStringLiteral("ABCDEFGHIJK")));
    QList<SentCommand> s = sentCommands(list);
    ASSERT_EQ(codes(list), QStringList({"c5", "17"}));
    EXPECT_EQ(s[0].params.left(3), hex("63 00 02"));
    const QByteArray line = s[0].params.mid(3);
    EXPECT_EQ(line.size(), 21 + 22);
    EXPECT_EQ(line.left(21), QByteArray(21, '\0'));
    EXPECT_EQ(line.mid(21), code128Raster(QStringLiteral("ABCDEFGHIJK")));
    // The text line is centred by itself, in characters: (36 - 11) / 2 = 12 spaces, with the half
    // dropped.
    EXPECT_EQ(s[1].params, hex("03") + padded(QByteArray(12, ' ') + "ABCDEFGHIJK", 36));

    // Nine characters give 154 modules, 20 bytes, so 22 zero bytes go first.
    list.clear();
    driver.printCode128(list, QStringLiteral("ABCDEFGHI"));
    ASSERT_EQ(code128Raster(QStringLiteral("ABCDEFGHI")).size(), 20);
    EXPECT_EQ(sentCommands(list)[0].params.mid(3), QByteArray(22, '\0') + code128Raster(QStringLiteral("ABCDEFGHI")));
}

TEST_F(ShtrihDriverTest, Code128WiderThanTheLinePrintsOnlyTheText)
{
    // 42 characters need 55 + 42 * 11 = 517 modules, or 65 bytes, one more than the 64 of a line.
    // The barcode is then left out, but the text is still printed and the call succeeds. The text
    // with a space ends the same way.
    const QString wide(42, QLatin1Char('A')); // 65 bytes
    ASSERT_EQ(code128Raster(wide).size(), 65);
    ASSERT_TRUE(driver.printCode128(list, wide));
    EXPECT_EQ(codes(list), QStringList({"17"}));
    list.clear();
    ASSERT_TRUE(driver.printCode128(list, QStringLiteral("two words")));
    EXPECT_EQ(codes(list), QStringList({"17"}));
    ASSERT_TRUE(driver.printCode128(list, QString(41, QLatin1Char('A'))));
    // 41 characters make 506 modules, exactly 64 bytes after rounding up, so the barcode just fits
    // with no zero bytes in front. The list still holds the text line of "two words" at index 0,
    // so the barcode command is at index 1.
    EXPECT_EQ(sentCommands(list)[1].params.size(), 3 + 64);
}

TEST_F(ShtrihDriverTest, NativeQrCodeInBlocksOf64)
{
    model("SHTRIH_M_01F");
    struct Case { int length; int module; QList<int> blocks; int sentLength; int sentModule; };
    // Module sizes 3 and 8 are kept, while 2 and 9 are replaced by 5. Text beyond 190 bytes is
    // cut, so 300 characters go out as 64 + 64 + 62, and the length in the final command has to be
    // the cut one.
    const Case cases[] = {
        {150, 9, {64, 64, 22}, 150, 5},
        {128, 3, {64, 64}, 128, 3},
        {300, 8, {64, 64, 62}, 190, 8},
        {10, 2, {10}, 10, 5},
    };
    for (const Case &c : cases) {
        list.clear();
        ASSERT_TRUE(driver.printQrCode(list, QString(c.length, QLatin1Char('q')), c.module, 2));
        const QList<SentCommand> s = sentCommands(list);
        ASSERT_EQ(s.size(), c.blocks.size() + 1) << c.length;
        for (int b = 0; b < c.blocks.size(); ++b) {
            EXPECT_EQ(s[b].code, 0xDD);
            EXPECT_EQ(quint8(s[b].params.at(0)), 0);
            EXPECT_EQ(quint8(s[b].params.at(1)), b);
            // Each block starts with a zero byte and its own number, and these two bytes are not
            // counted in the 64.
            EXPECT_EQ(s[b].params.size() - 2, c.blocks[b]) << c.length << " block " << b;
        }
        const QByteArray de = s.last().params;
        EXPECT_EQ(s.last().code, 0xDE);
        EXPECT_EQ(de, hex("03") + QByteArray(1, char(c.sentLength & 0xFF)) + QByteArray(1, char(c.sentLength >> 8))
                          + hex("00 00 00") + QByteArray(1, char(c.sentModule)) + hex("00 02 01"))
            << c.length;
    }
}

TEST_F(ShtrihDriverTest, NativeQrCodeTextIsWindows1251)
{
    model("SHTRIH_M_02F");
    ASSERT_TRUE(driver.printQrCode(list, QString::fromUtf8("Чек №1"), 5, 0));
    EXPECT_EQ(sentCommands(list)[0].params.mid(2), cp1251(QString::fromUtf8("Чек №1")));
    // The literal bytes are compared as well as the codec's result, so an error shared by the
    // helper and the driver would still show. The first two bytes are the block header and are
    // skipped.
    EXPECT_EQ(sentCommands(list)[0].params.mid(2), hex("D7 E5 EA 20 B9 31"));
}

TEST_F(ShtrihDriverTest, OldMstarFirmwareSendsTheBarcodeCommandFirst)
{
    model("MSTAR_TK");
    // Build 215 is the last to need the reversed order; from 216 the data is loaded first, as on
    // the other FN models here. The old command also has a layout of its own: the module size 4 is
    // its sixth byte instead of the seventh.
    state().firmwareBuild = 215;
    ASSERT_TRUE(driver.printQrCode(list, QStringLiteral("abc"), 4, 1));
    EXPECT_EQ(codes(list), QStringList({"de", "dd"}));
    EXPECT_EQ(sentCommands(list)[0].params, hex("03 03 00 00 01 04 00 00 00 01"));
    list.clear();
    state().firmwareBuild = 216;
    driver.printQrCode(list, QStringLiteral("abc"), 4, 1);
    EXPECT_EQ(codes(list), QStringList({"dd", "de"}));
}

TEST(ShtrihQrDrawing, RowBitsLowestFirstWithTheFinderPatterns)
{
    // Any version-1 symbol: row 0 is finder (7 dark), separator (light),
    // format and data modules 8..12, timing-free light module 13, finder 14..20.
    const qrcodegen::QrCode symbol = qrcodegen::QrCode::encodeText("1", qrcodegen::QrCode::Ecc::LOW);
    ASSERT_EQ(symbol.getSize(), 21);
    const QList<QByteArray> lines = FP_Shtrih::qrGraphicsLines(symbol, 1, false);
    // There are 21 rows of modules plus a blank line at each end. A line is 40 bytes, which is 320
    // dots, whatever the size of the symbol.
    ASSERT_EQ(lines.size(), 23);
    EXPECT_EQ(lines.first(), QByteArray(40, '\0'));
    EXPECT_EQ(lines.last(), QByteArray(40, '\0'));
    const QByteArray row0 = lines.at(1);
    ASSERT_EQ(row0.size(), 40);
    EXPECT_EQ(quint8(row0.at(0)), 0x7F);            // dots 0..6 dark, dot 7 light
    // The mask keeps dots 13 to 15. Dots 8 to 12 depend on the content and format of the symbol,
    // so no fixed value can be expected for them here.
    EXPECT_EQ(quint8(row0.at(1)) & 0xE0, 0xC0);     // dot 13 light, dots 14, 15 dark
    EXPECT_EQ(quint8(row0.at(2)), 0x1F);            // dots 16..20 dark: the last dots are kept
    EXPECT_EQ(row0.mid(3), QByteArray(37, '\0'));
    // Row 1 of the finder: dark, five light, dark.
    EXPECT_EQ(quint8(lines.at(2).at(0)), 0x41);
    // Every module is drawn: the dots of each row match the symbol.
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            EXPECT_EQ(bool(quint8(lines.at(1 + y).at(x / 8)) & (1 << (x % 8))), symbol.getModule(x, y)) << x << "," << y;
}

TEST(ShtrihQrDrawing, ModuleSizeRepeatsDotsAndRows)
{
    const qrcodegen::QrCode symbol = qrcodegen::QrCode::encodeText("1", qrcodegen::QrCode::Ecc::LOW);
    const QList<QByteArray> lines = FP_Shtrih::qrGraphicsLines(symbol, 5, false);
    // Each module becomes five dots across and five lines down. In the first row 35 dark dots fill
    // four bytes and three bits, which gives FF FF FF FF 07. The 105th dot is alone in byte 13, so
    // rounding the byte count down would lose it.
    ASSERT_EQ(lines.size(), 21 * 5 + 2);
    // Row 0 at five dots a module: 35 dark dots, 5 light, ...; 105 dots in 14 bytes.
    EXPECT_EQ(lines.at(1).left(5), hex("FF FF FF FF 07"));
    EXPECT_EQ(quint8(lines.at(1).at(13)), 0x01); // dot 104, the last module's last dot
    EXPECT_EQ(lines.at(1).mid(14), QByteArray(26, '\0'));
    for (int r = 2; r <= 5; ++r)
        EXPECT_EQ(lines.at(r), lines.at(1));
    // With true the rows are not repeated: one line a module row plus the two blanks, 23 in all.
    // This suits commands that are given the module size and stretch the lines themselves.
    EXPECT_EQ(FP_Shtrih::qrGraphicsLines(symbol, 5, true).size(), 21 + 2);
}

TEST(ShtrihQrDrawing, LastPartialByteOfARowIsKept)
{
    // 33 modules at 5 dots: 165 dots; the last module (a finder column) lies in byte 20.
    const qrcodegen::QrCode symbol = qrcodegen::QrCode::encodeText("https://example.com/receipt/check?id=abcdefghijkl",
                                                                   qrcodegen::QrCode::Ecc::MEDIUM);
    ASSERT_EQ(symbol.getSize(), 33);
    const QByteArray row0 = FP_Shtrih::qrGraphicsLines(symbol, 5, false).at(1);
    // Dots 160 to 164 are the low five bits of byte 20, hence 0x1F. Counting just whole bytes, 165
    // / 8 = 20, would stop before this byte and cut the edge of the finder.
    EXPECT_EQ(quint8(row0.at(20)), 0x1F);
    EXPECT_EQ(row0.mid(21), QByteArray(19, '\0'));
}

TEST_F(ShtrihDriverTest, DrawnQrCodeLoadsAndPrintsInBlocks)
{
    model("SHTRIH_FR_K");
    ASSERT_TRUE(driver.printQrCode(list, QStringLiteral("1"), 5, 0));
    const QList<SentCommand> s = sentCommands(list);
    // 107 lines: loaded at 0..105, printed 1..106, then the closing blank loaded at 106.
    ASSERT_EQ(s.size(), 108);
    // Lines are loaded by numbers that start at 0, but the print command counts from 1, so loading
    // 0 to 105 matches the range 01 6A. Each load is one number byte and forty bytes of dots.
    for (int i = 0; i < 106; ++i) {
        EXPECT_EQ(s[i].code, 0xC0);
        EXPECT_EQ(quint8(s[i].params.at(0)), i);
        EXPECT_EQ(s[i].params.size(), 41);
    }
    EXPECT_EQ(s[106].code, 0xC1);
    EXPECT_EQ(s[106].params, hex("01 6A"));
    EXPECT_EQ(s[107].code, 0xC0);
    EXPECT_EQ(quint8(s[107].params.at(0)), 106);
}

TEST_F(ShtrihDriverTest, DrawnQrCodeOverBlockBoundaries)
{
    model("SHTRIH_FR_K");
    // Version 3 (29 modules) at 8 dots: 232 rows + 2 blank = 234 lines.
    const QString text = QStringLiteral("https://example.com/receipt?id=abcdefgh");
    // The line counts below hold for a symbol of 29 modules, so the size is checked first; a
    // change in the text could move it to another version.
    ASSERT_EQ(qrcodegen::QrCode::encodeText(text.toLatin1().constData(), qrcodegen::QrCode::Ecc::LOW).getSize(), 29);
    ASSERT_TRUE(driver.printQrCode(list, text, 8, 0));
    const QList<SentCommand> s = sentCommands(list);
    QStringList prints;
    int loads = 0;
    for (const SentCommand &c : s) {
        if (c.code == 0xC1)
            prints << QString::fromLatin1(c.params.toHex(' '));
        else if (c.code == 0xC0)
            ++loads;
    }
    EXPECT_EQ(loads, 234);
    EXPECT_EQ(prints, QStringList({"01 c8", "01 21"})); // 200 lines, then 33 of the 34 left
    // After 200 loads at 0 to 199 comes the first print, and numbering starts again. The second
    // block prints 33 = 0x21 lines, and the closing blank is loaded after it, just as in the
    // single-block case.
    EXPECT_EQ(s[200].code, 0xC1);
    EXPECT_EQ(quint8(s[201].params.at(0)), 0); // the next block starts at line 0
}

TEST_F(ShtrihDriverTest, DrawnQrCodeTooWideUsesTheLargestModuleThatFits)
{
    model("SHTRIH_FR_K");
    // 21 modules at 20 dots would be 420 dots; 15 dots (315) is the most that fits 320.
    ASSERT_TRUE(driver.printQrCode(list, QStringLiteral("1"), 20, 0));
    int loads = 0;
    for (const SentCommand &c : sentCommands(list))
        loads += c.code == 0xC0 ? 1 : 0;
    EXPECT_EQ(loads, 21 * 15 + 2);
    list.clear();
    // A module size below 1 is replaced before the width is considered, so the result is 21 * 5 +
    // 2 = 107 lines rather than an empty drawing.
    ASSERT_TRUE(driver.printQrCode(list, QStringLiteral("1"), 0, 0)); // below 1: the default 5
    loads = 0;
    for (const SentCommand &c : sentCommands(list))
        loads += c.code == 0xC0 ? 1 : 0;
    EXPECT_EQ(loads, 21 * 5 + 2);
}

TEST_F(ShtrihDriverTest, DrawnQrCodeScaledOnSpecialFrKFirmware)
{
    model("SHTRIH_FR_K");
    state().fmFirmwareVersion = 0x3231;
    state().fmFirmwareBuild = 135;
    ASSERT_TRUE(driver.printQrCode(list, QStringLiteral("1"), 4, 0));
    const QList<SentCommand> s = sentCommands(list);
    ASSERT_EQ(s.size(), 23 + 1);
    EXPECT_EQ(s[0].code, 0xC4);
    EXPECT_EQ(s[0].params.left(2), hex("00 00"));
    EXPECT_EQ(s[22].code, 0x4F);
    EXPECT_EQ(s[22].params, hex("01 16 04 01"));

    model("SHTRIH_MINI_FR_K_01_02");
    list.clear();
    driver.printQrCode(list, QStringLiteral("1"), 4, 0);
    // The codes are gathered in the order of first use, so the result also shows that loading, C4,
    // comes before printing, C3.
    QStringList used;
    for (const SentCommand &c : sentCommands(list))
        if (!used.contains(QString::number(c.code, 16)))
            used << QString::number(c.code, 16);
    EXPECT_EQ(used, QStringList({"c4", "c3"}));
}

TEST_F(ShtrihDriverTest, GraphicsCommands)
{
    const QByteArray dots(40, '\x55');
    driver.loadGraphics(list, 3, dots);
    driver.loadGraphicsExt(list, 300, dots);
    driver.printGraphics(list, 1, 200);
    driver.printGraphicsEx(list, 1, 300);
    const QList<SentCommand> s = sentCommands(list);
    EXPECT_EQ(s[0].params, hex("03") + dots);
    EXPECT_EQ(s[1].params, hex("2C 01") + dots);
    EXPECT_EQ(s[2].params, hex("01 C8"));
    EXPECT_EQ(s[3].params, hex("01 00 2C 01"));
}
