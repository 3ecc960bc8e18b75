// The Pirit driver's command lists, answer checks, model choice and password.

#include "piritframetext.h"

#include "fiscal/pirit/fp_pirit.h"
#include "fiscal/registercache.h"
#include "receipt/paymenttypes.h"
#include "receipt/productmark.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDate>
#include <QSignalSpy>

namespace {

// The answer checks run against the status the test sets.
class TestPirit : public FP_Pirit
{
public:
    using FP_Pirit::FP_Pirit;
    using FP_Pirit::setModelYear;
};

// Works without a device: driver calls append commands to list, and a test reads them as text or
// runs their answer checks against a status it has filled in itself.
struct FpPiritTest : ::testing::Test
{
    // Declared before driver, whose initialiser already uses its path.
    testsupport::ScratchDir dir;
    TestPirit driver{false, dir.path()};
    FiscalCommandList list;

    // Empties the list, so the next expectation sees only the commands queued after it. Anything
    // needed from a queued command, such as its check, has to be read before this call.
    QStringList take()
    {
        const QStringList out = piritListText(list);
        list.clear();
        return out;
    }
    bool runCheck(int index)
    {
        // Runs the check that belongs to a queued command. The answer it looks at is whatever the
        // test has put into the driver's status.
        return list.at(index)->check();
    }
};

const QString kToday = QDate::currentDate().toString(QStringLiteral("ddMMyy"));

} // namespace

TEST_F(FpPiritTest, PrinterReadyAsksForWhatIsNotKnownYet)
{
    ASSERT_TRUE(driver.getPrinterReady(list));
    // The first three questions depend on what the status and the model already tell; the last
    // three are asked every time.
    EXPECT_EQ(take(), QStringList({"02 21", "78 1", "02 2", "00", "02 8", "02 1"}));
    driver.piritStatus().modelCode = 9;
    driver.piritStatus().fnNumber = QStringLiteral("9999078900001234");
    driver.piritStatus().firmwareVersion = 665;
    ASSERT_TRUE(driver.getPrinterReady(list));
    EXPECT_EQ(take(), QStringList({"00", "02 8", "02 1"}));
    // -1 and an empty string mean not known, so the values filled in above are forgotten again.
    driver.piritStatus().firmwareVersion = -1;
    driver.piritStatus().modelCode = -1;
    driver.piritStatus().fnNumber.clear();
    ASSERT_TRUE(driver.initModel(QStringLiteral("PIRIT_K")));
    ASSERT_TRUE(driver.getPrinterReady(list));
    // The status is empty once more, but choosing this model, which sets the year 2012, already
    // makes two of the three questions unnecessary.
    EXPECT_EQ(take(), QStringList({"02 2", "00", "02 8", "02 1"}));
    EXPECT_EQ(list.size(), 0);
}

TEST_F(FpPiritTest, OpenDocumentBringsTheDeviceToAKnownState)
{
    struct Case {
        int type;
        QStringList shift;
    };
    // The second list holds what is added for type 2: one more status request and the 23 command
    // with the cashier's name. Type 1 goes without them.
    for (const Case &c : {Case{1, {}}, Case{2, {"00", "23 Иванова"}}}) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(driver.openDocument(list, c.type, QStringLiteral("Иванова")));
        QStringList lines = take();
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("10 ") + kToday));
        // The rest of this command changes with the clock, so the date is checked by its prefix
        // and the line is then reduced to its code for the comparison.
        lines[1] = QStringLiteral("10");
        QStringList expected({"00", "10", "00", "32", "00", "31 0|"});
        expected << c.shift << QStringLiteral("30 %1|1|Иванова|0").arg(c.type) << "00" << "02 8";
        EXPECT_EQ(lines, expected);
        // The type is remembered as soon as the list is built, before anything is sent.
        EXPECT_EQ(driver.openDocumentType(), c.type);
    }
}

TEST_F(FpPiritTest, PaymentsRoundingAndClose)
{
    struct Case {
        std::array<qint32, 4> payments;
        qint32 rounding;
        QStringList expected;
    };
    // Zero amounts are left out, but a receipt with no payment at all still gets one cash line of
    // .00. In the last case the rounding is sent first as a discount: 99.50 paid plus .50 makes
    // the total of 100.00.
    const Case cases[] = {
        {{10000, 0, 2550, 0}, 0, {"00", "47 0|100.00", "47 2|25.50"}},
        {{0, 0, 0, 0}, 0, {"00", "47 0|.00"}},
        {{9950, 0, 0, 0}, 50, {"00", "44", "45 1|ОКРУГЛЕНИЕ|.50", "47 0|99.50"}},
    };
    for (const Case &c : cases) {
        // Payments and rounding are kept in the driver until endFiscalDocument turns them into
        // commands, so both are set anew for each case.
        driver.setReceiptPayments(CashCurrency(c.payments[0]), CashCurrency(c.payments[1]), CashCurrency(c.payments[2]),
                                  CashCurrency(c.payments[3]));
        driver.setReceiptDiscount(CashCurrency(c.rounding));
        ASSERT_TRUE(driver.endFiscalDocument(list, QString(), QString()));
        EXPECT_EQ(take(), c.expected);
    }
    // The address is only stored by this call and goes out with closeDocument. Clearing the list
    // drops the payment lines, which are of no interest here.
    ASSERT_TRUE(driver.endFiscalDocument(list, QStringLiteral("a@b.ru"), QString()));
    list.clear();
    ASSERT_TRUE(driver.closeDocument(list, true));
    EXPECT_EQ(take(), QStringList({"49 0|0| Адрес покупателя: a@b.ru ", "31 0|a@b.ru", "00", "02 8"}));
    // Closing the receipt uses the address up; otherwise the next customer's receipt would carry
    // it.
    EXPECT_TRUE(driver.buyerAddress().isEmpty());
    driver.setModelYear(2012);
    ASSERT_TRUE(driver.closeDocument(list, false));
    // The argument is inverted on the way out: true was sent as 31 0 and false is sent as 31 1. On
    // a 2012 model the address field is missing altogether.
    EXPECT_EQ(take(), QStringList({"31 1", "00", "02 8"}));
}

TEST_F(FpPiritTest, PrintedLinesAndCodes)
{
    const QString fifty(50, QLatin1Char('x'));
    ASSERT_TRUE(driver.printLine_(list, fifty));
    ASSERT_TRUE(driver.printBoldLine_(list, fifty));
    // Sizes 2 and 7 are sent as given, while 1 and 8 are both replaced by 5.
    for (int size : {1, 2, 7, 8})
        ASSERT_TRUE(driver.printQrCode(list, QStringLiteral("q"), size, 0));
    // A feed of zero lines queues nothing, so the single blank line at the end of the expected
    // list comes from the next call.
    ASSERT_TRUE(driver.feedPaper(list, 0, 0));
    ASSERT_TRUE(driver.feedPaper(list, 1, 0));
    // An ordinary line is cut to 42 characters, while the bold one keeps all 50.
    EXPECT_EQ(take(), QStringList({QStringLiteral("49 0|0| %1 ").arg(QString(42, QLatin1Char('x'))),
                                   QStringLiteral("49 0|48| %1 ").arg(fifty), "41 0|5|30|8|q", "41 0|2|30|8|q",
                                   "41 0|7|30|8|q", "41 0|5|30|8|q", "49 0|0|  "}));
}

TEST_F(FpPiritTest, SetDateConfirmsOnlyWhenTheDeviceDateDiffers)
{
    const QDate date(2027, 1, 2);
    ASSERT_TRUE(driver.setDate(list, date));
    const QStringList lines = take();
    ASSERT_EQ(lines.size(), 3);
    // The time follows the separator and depends on the clock, so only the date is compared.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("14 020127|")));
    EXPECT_EQ(lines[1], QStringLiteral("13"));
    // The command is repeated after the confirmation with exactly the same date and time. The test
    // looks at the queue and does not show which of the three a device would get.
    EXPECT_EQ(lines[2], lines[0]);
}

TEST_F(FpPiritTest, NoFrameGoesOutCut)
{
    // A Cyrillic letter takes one byte in IBM 866, so this text alone has 600 bytes.
    const QString longText(600, QChar(0x0416));
    ASSERT_TRUE(driver.printBoldLine_(list, longText));
    ASSERT_TRUE(driver.openShift(list, longText));
    char buffer[1024];
    for (int i = 0; i < list.size(); ++i) {
        const int n = list.at(i)->getCmdBuffer(buffer, sizeof buffer);
        EXPECT_LE(n, FP_PiritExchange::kCommandBufferSize);
        // ETX stands before the two check characters. A frame that was simply cut at the buffer's
        // end would not have it in this place.
        EXPECT_EQ(buffer[n - 3], pirit::ETX);
    }
    list.clear();
    driver.setFfdVersion(FFD_1_2);
    LogCapture log;
    EXPECT_FALSE(driver.addIdentificationMark(list, QString(600, QLatin1Char('0')), 1));
    // A printed text can be shortened, but a shortened mark would be a different mark. The call
    // therefore fails, queues nothing and leaves a message in the log.
    EXPECT_EQ(list.size(), 0);
    EXPECT_TRUE(log.text().contains(QStringLiteral("does not fit")));
}

TEST_F(FpPiritTest, MarkedItemsByFfdVersion)
{
    // The literal is split after each \x1d because a hex escape takes in all hex digits that
    // follow, and 91 would become part of it.
    const QString mark = QStringLiteral("0104600000000001215abc\x1d" "91ee06\x1d" "92xyz");
    driver.setFfdVersion(FFD_1_2);
    driver.piritStatus().markCheck[0] = 15;
    ASSERT_TRUE(driver.printRecItem(list, QStringLiteral("Сигареты"), CashCurrency(15000), CashQuantity(1000), 1, 1, 1,
                                    mark, 0, 0, QString()));
    QStringList lines = take();
    ASSERT_EQ(lines.size(), 2);
    // The separator byte 0x1D is sent as the three characters $1D. The mark goes ahead of the item
    // line it belongs to.
    EXPECT_EQ(lines[0], QStringLiteral("79 15|0104600000000001215abc$1D91ee06$1D92xyz|1|0|15|0"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("42 Сигареты||1.000|150.00|10|")));
    ASSERT_TRUE(driver.printRecItem(list, QStringLiteral("Хлеб"), CashCurrency(100), CashQuantity(1000), 4, 1, 1,
                                    QString(), 0, 0, QString()));
    lines = take();
    // Without a mark the item is a single command.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("42 Хлеб||1.000|1.00|3|")));

    // With this version the mark is no longer sent by 79; a 24 command with the product code
    // stands before the item.
    driver.setFfdVersion(FFD_1_05);
    ASSERT_TRUE(driver.printRecRefund(list, QStringLiteral("Сигареты"), CashCurrency(15000), CashQuantity(1000), 1, 1,
                                      1, mark, 0));
    ASSERT_TRUE(driver.printRecItem(list, QStringLiteral("Хлеб"), CashCurrency(100), CashQuantity(1000), 1, 1, 1,
                                    QString(), 0, 0, QStringLiteral("ЛП-1")));
    lines = take();
    ASSERT_EQ(lines.size(), 4);
    const ProductMark parsed(mark);
    EXPECT_EQ(lines[0], QStringLiteral("24 ") + piritProductCode(parsed.groupCode(), parsed.gtin, parsed.serial)
                            + QString(13, QLatin1Char('|')));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("42 Сигареты")));
    // The item has no mark, but its last argument still calls for a 24 command. Fourteen
    // separators stand for the empty fields before the values.
    EXPECT_EQ(lines[2], QString(14, QLatin1Char('|')).prepend(QStringLiteral("24 ")) + QStringLiteral("030|21112023|1944|ЛП-1"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("42 Хлеб")));
}

TEST_F(FpPiritTest, ServiceListsAndTheirProbesOnAnOlderModel)
{
    // The first command of each list, checked against a status with no
    // document open: a probe that refuses ends its list.
    driver.setModelYear(2012);
    // With no document open, the check of the first 00 in resetPrinter and printRecVoid refuses,
    // and CFA_STOP then keeps the 32 behind it from being sent.
    driver.piritStatus().documentOpen = false;
    struct Case {
        const char *name;
        std::function<bool(FiscalCommandList &)> fill;
        QStringList expected;
        bool firstAccepts;
        int firstFailAction;
    };
    // The address line is the one first command here that may fail without ending its list, so a
    // receipt is still closed when that line cannot be printed.
    const Case cases[] = {
        {"closeDocument with an address",
         [&](FiscalCommandList &l) {
             // endFiscalDocument is needed to store the address, and its own commands are then
             // thrown away. The comma expression gives the void clear call a value, so that it can
             // stand in the && chain.
             return driver.endFiscalDocument(l, QStringLiteral("a@b.ru"), QString()) && (l.clear(), true)
                    && driver.closeDocument(l, true);
         },
         {"49 0|0| Адрес покупателя: a@b.ru ", "31 0", "00", "02 8"}, true, CFA_CONTINUE},
        {"printCliche", [&](FiscalCommandList &l) { return driver.printCliche(l); }, {"00"}, true, CFA_STOP},
        {"wait4finishPrinting", [&](FiscalCommandList &l) { return driver.wait4finishPrinting(l); }, {"00"}, true,
         CFA_STOP},
        {"resetPrinter", [&](FiscalCommandList &l) { return driver.resetPrinter(l); }, {"00", "32"}, false, CFA_STOP},
        {"printRecVoid", [&](FiscalCommandList &l) { return driver.printRecVoid(l); }, {"00", "32", "00", "02 8"},
         false, CFA_STOP},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.fill(list));
        ASSERT_GT(list.size(), 0);
        // The check and the fail action are read before take, which empties the list.
        EXPECT_EQ(list.at(0)->check(), c.firstAccepts);
        EXPECT_EQ(list.at(0)->failAction(), c.firstFailAction);
        EXPECT_EQ(take(), c.expected);
    }
    // The first case stored an address, and its closeDocument has used it up.
    EXPECT_TRUE(driver.buyerAddress().isEmpty());
    EXPECT_FALSE(driver.sendTlvData(list, 1008, QStringLiteral("a@b.ru"))) << "0x57 needs a 2016 model";
    EXPECT_EQ(list.size(), 0);
}

// Before the five-type test: the payment-type table is process-wide, and
// these are the first three names that test gives, in its order.
TEST_F(FpPiritTest, SalesAndRefundsChecksRefuseAtTheFirstTypeNotRead)
{
    addPaymentType(cashPaymentTypeName(), 0, 0, false);
    addPaymentType(QStringLiteral("Карта"), 0, 1, false);
    addPaymentType(QStringLiteral("СБП"), 0, 2, false);
    ASSERT_EQ(paymentTypeCount(), 3);
    // A marker that no register below contains, so a field that still holds it was not written.
    const CashCurrency untouched(777);
    for (const bool sales : {true, false}) {
        SCOPED_TRACE(sales ? "sales" : "refunds");
        RegisterCache cache;
        // Both rounds share the code below; the references choose the sales or the refunds half of
        // the cache.
        PaymentSet &perType = sales ? cache.salesPaymentSet : cache.refundsPaymentSet;
        CashCurrency &total = (sales ? cache.salesRegisters : cache.refundRegisters)[0];
        perType.setAmount(2, untouched);
        total = untouched;
        PiritStatus &s = driver.piritStatus();
        s.registers[0] = CashCurrency(100);
        // -1 stands for a value that did not come. The check reads in order, stores register 0,
        // stops here and does not get to register 2.
        s.registers[1] = CashCurrency(-1);
        s.registers[2] = CashCurrency(5);
        FP_PiritExchange::GetSalesRegister salesCheck;
        FP_PiritExchange::GetRefundsRegister refundsCheck;
        // The refunds check can be bound to this reference, so its fields are filled through the
        // shared base.
        FP_PiritExchange::GetSalesRegister &check = sales ? salesCheck : refundsCheck;
        check.firstKind = sales ? RegisterCache::KindSalesPayment : RegisterCache::KindRefundsPayment;
        check.totalKind = sales ? RegisterCache::KindSalesRegister : RegisterCache::KindRefundRegister;
        check.cache = &cache;
        check.driver = &driver;
        // Called on the concrete objects and not through the reference, so each check runs its own
        // call operator.
        EXPECT_FALSE(sales ? salesCheck() : refundsCheck());
        EXPECT_EQ(perType.amount(0).value(), 100);
        EXPECT_EQ(perType.amount(2), untouched);
        EXPECT_EQ(total, untouched) << "no total from a partial answer";
        EXPECT_EQ(s.registers[0].value(), -1) << "taken";
        EXPECT_EQ(s.registers[2].value(), 5) << "not reached";
    }

    // In the list the refusal goes on to the next register request.
    RegisterCache cache;
    ASSERT_TRUE(driver.getShiftTotalizers(list, cache));
    for (int i = 0; i < list.size(); ++i)
        EXPECT_EQ(list.at(i)->failAction(), CFA_CONTINUE) << i;
}

TEST_F(FpPiritTest, ShiftTotalizersWithFiveTypesAndASharedCode)
{
    // Five types: the fifth's value only in the sum. Two types on code 1 count once.
    addPaymentType(cashPaymentTypeName(), 0, 0, false);
    // With cash as index 0, СБП gets index 2 and shares code 1 with index 1. Six types thus use
    // the five codes 0 to 4.
    for (const auto &t : {std::make_pair("Карта", 1), std::make_pair("СБП", 1),
                          std::make_pair("Кредит", 2), std::make_pair("Бонусы", 3), std::make_pair("Тара", 4)})
        addPaymentType(QString::fromUtf8(t.first), 0, t.second, false);
    RegisterCache cache;
    ASSERT_TRUE(driver.getShiftTotalizers(list, cache));
    EXPECT_EQ(take().mid(0, 4), QStringList({"01 9", "01 3", "01 5", "01 7"}));
    // Queued a second time because take has emptied the list. Index 1 is the sales request and
    // index 2 the refunds request.
    ASSERT_TRUE(driver.getShiftTotalizers(list, cache));
    PiritStatus &s = driver.piritStatus();
    // Gives the codes 0 to 4 the values 100 to 500.
    for (int i = 0; i < 5; ++i)
        s.registers[i] = CashCurrency(100 * (i + 1));
    LogCapture log;
    ASSERT_TRUE(runCheck(1));
    EXPECT_EQ(cache.salesPaymentSet.amount(0).value(), 100);
    EXPECT_EQ(cache.salesPaymentSet.amount(1).value(), 200);
    EXPECT_EQ(cache.salesPaymentSet.amount(2).value(), 0) << "the code was taken by the type before";
    // Register 1 goes to index 1 alone. Index 3 has code 2 and so gets 300 from register 2.
    EXPECT_EQ(cache.salesPaymentSet.amount(3).value(), 300);
    // Summed over the five registers, 1500 in all. A sum over the types would miss the fifth code,
    // which has no place in the payment set and is only logged.
    EXPECT_EQ(cache.salesRegisters[0].value(), 100 + 200 + 300 + 400 + 500);
    EXPECT_TRUE(log.text().contains(QStringLiteral("payment type 4")));
    // Both answers arrive in the same registers. Taking the values sets them back to -1, so the
    // refunds check that follows cannot mistake the sales values for its own.
    EXPECT_EQ(s.registers[0].value(), -1);
    EXPECT_FALSE(runCheck(2)) << "the refunds answer did not come";
}

TEST_F(FpPiritTest, AnswerChecks)
{
    PiritStatus &s = driver.piritStatus();
    // The checks hold a pointer to the driver and read its status when called, so the same three
    // objects serve all the cases.
    FP_PiritExchange::CanAnnulateDocument annul{&driver};
    FP_PiritExchange::HasUnfinishedDocument unfinished{&driver};
    FP_PiritExchange::IsOpenDocument open{&driver};
    struct Case {
        bool documentOpen;
        int state;
        bool annul, unfinished, open;
    };
    // An open document in state 8 counts as unfinished and cannot be annulled, while in state 1 it
    // is the other way round. With no document open, all three refuse.
    for (const Case &c : {Case{true, 8, false, true, true}, Case{true, 1, true, false, true},
                          Case{false, 0, false, false, false}}) {
        s.documentOpen = c.documentOpen;
        s.documentState = quint8(c.state);
        EXPECT_EQ(annul(), c.annul);
        EXPECT_EQ(unfinished(), c.unfinished);
        EXPECT_EQ(open(), c.open);
    }

    // The receipt total: right, wrong (auto-void), not read (the list ends, nothing voided).
    QSignalSpy voids(&driver, &AbstractFiscal::signalAutoVoid);
    // True means that the total is wrong, so a correct total and a missing one both give false.
    FP_PiritExchange::IsTotalRegisterWrong total;
    total.index = 0;
    total.expected = CashCurrency(1000);
    total.driver = &driver;
    LogCapture log;
    s.registers[0] = CashCurrency(1000);
    EXPECT_FALSE(total());
    // 900 against the expected 1000 is logged as 9.00 and 10.00 and raises the automatic void
    // once.
    s.registers[0] = CashCurrency(900);
    EXPECT_TRUE(total());
    EXPECT_TRUE(log.text().contains(QStringLiteral("WRONG CASH REGISTER : EXP:10.00 GOT:9.00")));
    EXPECT_EQ(voids.count(), 1);
    EXPECT_EQ(s.registers[0].value(), 900) << "not reset";
    s.registers[0] = CashCurrency(-1);
    EXPECT_FALSE(total());
    EXPECT_EQ(voids.count(), 1) << "an answer without the value voids nothing";

    // The operation counters: both read, or the check refuses.
    RegisterCache cache;
    FP_PiritExchange::GetOperationRegister ops{&driver, &cache};
    s.operationCounters[0] = 7;
    s.operationCounters[1] = -1;
    EXPECT_FALSE(ops());
    // The counter that did come is used up although the check refused, so it has to be set again
    // for the next attempt.
    EXPECT_EQ(s.operationCounters[0], -1);
    s.operationCounters[0] = 7;
    s.operationCounters[1] = 2;
    EXPECT_TRUE(ops());
    EXPECT_EQ(cache.salesCount, 7);
    EXPECT_EQ(cache.refundsCount, 2);
    // A successful read sets the counters back to -1 as well, so old values cannot pass for a new
    // answer.
    EXPECT_EQ(s.operationCounters[1], -1);
}

TEST_F(FpPiritTest, ModelChoice)
{
    struct Case {
        const char *model;
        bool ok;
        int year;
        const char *warning;
    };
    // Names are compared with their case: pirit_2f is refused although PIRIT_2F is known.
    for (const Case &c : {Case{"PIRIT_FR01K", true, 2012, ""}, Case{"PIRIT_K", true, 2012, ""},
                          Case{"PIRIT_1F", true, 2016, ""}, Case{"PIRIT_2F", true, 2016, ""},
                          Case{"pirit_2f", false, 2012, "Указана неизвестная модель: \"pirit_2f\""},
                          Case{"", false, 2012, "Не указана модель ККТ."}}) {
        SCOPED_TRACE(c.model);
        // A known name starts from 0, so the expected year must have been set by initModel. A
        // refused name has to end with 2012.
        driver.setModelYear(c.ok ? 0 : 2012);
        LogCapture log;
        EXPECT_EQ(driver.initModel(QString::fromUtf8(c.model)), c.ok);
        EXPECT_EQ(driver.modelYear(), c.year);
        if (!c.ok) {
            EXPECT_TRUE(log.text().contains(QString::fromUtf8(c.warning)));
            // A refusal also logs the names that would be accepted, of which one is looked for
            // here.
            EXPECT_TRUE(log.text().contains(QStringLiteral("при указании типа \"PIRIT\":")));
            EXPECT_TRUE(log.text().contains(QStringLiteral("PIRIT_FR01K")));
        }
    }
}

TEST(FpPiritPassword, FourPrintableCharactersOrTheDefault)
{
    struct Case {
        const char *configured;
        const char *used;
    };
    // A value is used only if it has exactly four printable ASCII characters. A blank inside, a
    // fifth character or Cyrillic letters each lead to the default.
    for (const Case &c : {Case{"", "QXEZ"}, Case{"ABCD", "ABCD"}, Case{"AB D", "QXEZ"}, Case{"ABCDE", "QXEZ"},
                          Case{"АБВГ", "QXEZ"}}) {
        SCOPED_TRACE(c.configured);
        testsupport::ScratchDir dir;
        LogCapture log;
        FP_Pirit driver(false, dir.path(), QString::fromUtf8(c.configured));
        EXPECT_EQ(driver.password(), QByteArray(c.used));
        FiscalCommandList list;
        ASSERT_TRUE(driver.beep(list));
        // The text form leaves out the password bytes, so this line is the same for every case;
        // the bytes themselves are compared below.
        EXPECT_EQ(piritListText(list), QStringList({"82 2000"}));
        char buffer[64];
        // Makes sure that the four password bytes after STX were written before they are read.
        ASSERT_GT(list.at(0)->getCmdBuffer(buffer, sizeof buffer), 5);
        EXPECT_EQ(QByteArray(buffer + 1, 4), QByteArray(c.used));
        // Leaves out an empty configured value, because every text contains the empty string and
        // the check would fail for no reason.
        if (QByteArray(c.configured) != c.used && *c.configured) {
            EXPECT_FALSE(log.text().contains(QString::fromUtf8(c.configured))) << "the bad value is not shown";
        }
    }
}
