/*
 * Asks the driver for its operations with no port opened and compares what is queued, as short
 * readable strings, with the expected lists. The helper describe() makes those strings and checks
 * frame number and check byte on the way, while fill() gives every operation a fresh list. Later
 * tests write values into the driver's status by hand, in place of a printer's answer, and call
 * the check functors directly. Payments, discount and status stay in the driver for the length of
 * one test, so the order of the calls within a test matters.
 */
#include "fiscal/fiscalcommandlist.h"
#include "fiscal/posprint/fp_posprint.h"
#include "fiscal/posprint/posprintcommands.h"
#include "fiscal/registercache.h"
#include "receipt/paymenttypes.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <functional>

#include <QSignalSpy>
#include <QTextCodec>

namespace {

// Bytes outside the printable ones as \xNN.
QString escaped(const QByteArray &data)
{
    QString text;
    // The casts keep bytes from 0x80 up out of the printable range where char is signed.
    for (char c : data)
        text += (quint8(c) >= 0x20 && quint8(c) < 0x7F) ? QString(QLatin1Char(c))
                                                         : QStringLiteral("\\x%1").arg(quint8(c), 2, 16, QLatin1Char('0'));
    return text;
}

// Each command of a list as "number data", " stop" for the stop action;
// bytes outside the printable ones as \xNN.
QStringList describe(const FiscalCommandList &list)
{
    QStringList out;
    for (int i = 0; i < list.size(); ++i) {
        const Ref_handle<FiscalCommand> h = list.at(i);
        char buffer[FP_PosprintExchange::kCommandBufferSize];
        const int n = h->getCmdBuffer(buffer, int(sizeof buffer));
        const QByteArray frame(buffer, n);
        // The check covers what follows the STX up to and including the ETX, hence n - 2 bytes
        // from offset 1.
        EXPECT_EQ(quint8(frame.at(n - 1)), calcPosprintCrc(frame.constData() + 1, n - 2));
        // The frame does not say whether its command has two or three digits, so the first two are
        // compared with the known two-digit commands: 205 gives 20, no match, three digits. A
        // further two-digit command has to be added here, or the first digit of its frame number
        // is taken for part of the command.
        const int two = frame.mid(1, 2).toInt();
        const int width = (two == PP_BEEP || two == PP_CMD_72 || two == PP_CMD_86) ? 2 : 3;
        EXPECT_EQ(frame.mid(1 + width, 4), QByteArray("0000"));
        // Leaves out ETX and check at the end. The 9-byte beep frame gives 9 - 7 - 2 = 0 bytes, so
        // it is described by its number alone.
        const QByteArray data = frame.mid(1 + width + 4, n - (1 + width + 4) - 2);
        QString text = QString::fromLatin1(frame.mid(1, width));
        if (!data.isEmpty())
            text += QLatin1Char(' ');
        text += escaped(data);
        // A command with the repeat action gets no mark and looks the same here as one without a
        // special action.
        if (h->failAction() == CFA_STOP)
            text += QStringLiteral(" stop");
        out << text;
    }
    return out;
}

class PosprintOperations : public ::testing::Test
{
protected:
    QStringList fill(const std::function<bool(FP_Posprint &, FiscalCommandList &)> &operation, bool *result = nullptr)
    {
        // A new list per call keeps the commands of one operation apart, while the driver and what
        // was set in it carry over.
        FiscalCommandList list;
        const bool ok = operation(driver, list);
        if (result)
            *result = ok;
        return describe(list);
    }

    // Declared before the driver, whose constructor takes the path; destroyed in reverse order,
    // the directory also outlives the driver.
    testsupport::ScratchDir dir;
    FP_Posprint driver{false, dir.path()};
};

} // namespace

TEST_F(PosprintOperations, CommandListsOfTheOperations)
{
    using L = QStringList;
    // Longer than the line width of 48, so the plain line shows the cut and the bold line shows
    // that none is made there.
    const QString name60(60, QLatin1Char('n'));
    struct Case {
        const char *name;
        std::function<bool(FP_Posprint &, FiscalCommandList &)> operation;
        QStringList expected;
    };
    // In the 206 and 237 entries a leading 1 is followed by a three-digit byte count: 1016 stands
    // before 1D 6B 43, the length byte 0C and 12 digits, 3 + 1 + 12 bytes. The thirteenth digit of
    // the barcode is not sent. The \x000 that ends command 86 is a zero byte followed by the
    // character 0.
    const Case cases[] = {
        {"reset", [](FP_Posprint &d, FiscalCommandList &l) { return d.resetPrinter(l); }, L{"101 0 stop", "216"}},
        {"void", [](FP_Posprint &d, FiscalCommandList &l) { return d.printRecVoid(l); }, L{"101 0 stop", "216"}},
        {"ready", [](FP_Posprint &d, FiscalCommandList &l) { return d.getPrinterReady(l); }, L{"101 0 stop", "103 stop"}},
        {"open sale", [](FP_Posprint &d, FiscalCommandList &l) { return d.openDocument(l, 0, QString()); },
         L{"205 00000010010000"}},
        {"open cash in", [](FP_Posprint &d, FiscalCommandList &l) { return d.openDocument(l, 2, QString()); },
         L{"205 02000010010000"}},
        {"close and cut", [](FP_Posprint &d, FiscalCommandList &l) { return d.closeDocument(l, true); }, L{"215 1"}},
        {"close", [](FP_Posprint &d, FiscalCommandList &l) { return d.closeDocument(l, false); }, L{"215 0"}},
        {"cut", [](FP_Posprint &d, FiscalCommandList &l) { return d.cutReceipt(l); }, L{"101 0"}},
        {"X", [](FP_Posprint &d, FiscalCommandList &l) { return d.printXReport(l, QString()); }, L{"218", "101 0 stop"}},
        {"Z", [](FP_Posprint &d, FiscalCommandList &l) { return d.printZReport(l, QString()); }, L{"204 00"}},
        {"status", [](FP_Posprint &d, FiscalCommandList &l) { return d.requestStatus(l); }, L{"101 0 stop"}},
        {"sale item", [](FP_Posprint &d, FiscalCommandList &l) {
             // The data reads 001 for the department, six zeros, 004 and the name, ten digits of
             // price (12345), eight of quantity (1500, which is 1.500) and thirteen zeros. The
             // department passed is 0, which is sent as 1.
             return d.printRecItem(l, QStringLiteral("Milk"), CashCurrency(12345), CashQuantity(1500), 1, 0, 1,
                                   QString(), 0, 0, QString());
         },
         L{"209 001000000004Milk0000012345000015000000000000000"}},
        {"refund item", [](FP_Posprint &d, FiscalCommandList &l) {
             // A refund uses the same command 209 and field order as a sale; nothing in the item
             // frame marks it as a refund.
             return d.printRecRefund(l, QStringLiteral("Milk"), CashCurrency(100), CashQuantity(1000), 1, 3, 1,
                                     QString(), 0);
         },
         L{"209 003000000004Milk0000000100000010000000000000000"}},
        {"storno", [](FP_Posprint &d, FiscalCommandList &l) {
             // Taking back an item has its own command, 210, over the same fields; the last
             // argument is the department.
             return d.printRecItemVoid(l, QStringLiteral("Milk"), CashCurrency(100), CashQuantity(1000), 1, 2);
         },
         L{"210 002000000004Milk0000000100000010000000000000000"}},
        {"drawer", [](FP_Posprint &d, FiscalCommandList &l) { return d.openDrawer(l, 0); }, L{"236 0"}},
        {"beep", [](FP_Posprint &d, FiscalCommandList &l) { return d.beep(l); }, L{"71"}},
        {"cash register", [](FP_Posprint &d, FiscalCommandList &l) { return d.requestCashRegister(l); }, L{"111 023"}},
        {"sales register", [](FP_Posprint &d, FiscalCommandList &l) { return d.requestMoneyRegister(l, 1, false); },
         L{"111 001"}},
        {"refunds register", [](FP_Posprint &d, FiscalCommandList &l) { return d.requestMoneyRegister(l, 1, true); },
         L{"111 002"}},
        {"receipt number", [](FP_Posprint &d, FiscalCommandList &l) { return d.getFiscalReceiptNumber(l, 0); }, L{"101 0"}},
        {"test total", [](FP_Posprint &d, FiscalCommandList &l) { return d.testReceiptTotal(l, CashCurrency(500), 0); },
         L{"110 stop", "216"}},
        {"checked cancel",
         [](FP_Posprint &d, FiscalCommandList &l) { return d.cancelReceiptChecked(l, CashCurrency(500), false); },
         L{"111 107 stop", "216"}},
        {"barcode", [](FP_Posprint &d, FiscalCommandList &l) { return d.printBarcode(l, QStringLiteral("4601234567893")); },
         L{"237 1003\\x1dH\\x02", "237 1016\\x1dkC\\x0c460123456789"}},
        {"line is cut to 48", [&](FP_Posprint &d, FiscalCommandList &l) { return d.printLine_(l, name60); },
         L{"206 1048" + name60.left(48)}},
        {"bold line is whole", [&](FP_Posprint &d, FiscalCommandList &l) { return d.printBoldLine_(l, name60); },
         L{"206 1060" + name60}},
        {"code 128 as a line", [](FP_Posprint &d, FiscalCommandList &l) { return d.printCode128(l, QStringLiteral("AB")); },
         L{"206 1002AB"}},
        {"feed 3", [](FP_Posprint &d, FiscalCommandList &l) { return d.feedPaper(l, 3, 0); }, L{"206 1000", "206 1000", "206 1000"}},
        {"feed 0", [](FP_Posprint &d, FiscalCommandList &l) { return d.feedPaper(l, 0, 0); }, L{}},
        {"feed -2", [](FP_Posprint &d, FiscalCommandList &l) { return d.feedPaper(l, -2, 0); }, L{}},
        {"accept mark",
         [](FP_Posprint &d, FiscalCommandList &l) { return d.acceptProductMark(l, 1); }, L{"206 1030FP_Posprint::acceptProductMark"}},
        {"check mark", [](FP_Posprint &d, FiscalCommandList &l) {
             int q = 0;
             return d.checkProductMark(l, QStringLiteral("010"), QStringLiteral("K"), 1, q);
         },
         L{"206 1004010K"}},
        {"cliche", [](FP_Posprint &d, FiscalCommandList &l) { return d.printCliche(l); }, L{"101 0 stop"}},
        {"wait", [](FP_Posprint &d, FiscalCommandList &l) { return d.wait4finishPrinting(l); }, L{"101 0 stop"}},
        {"86", [](FP_Posprint &d, FiscalCommandList &l) { return d.extraCommand115(l, 13); }, L{"86 \\x13\\x00\\x00\\x000"}},
        {"72", [](FP_Posprint &d, FiscalCommandList &l) { return d.extraCommand116(l); }, L{"72"}},
        {"open shift", [](FP_Posprint &d, FiscalCommandList &l) { return d.openShift(l, QString()); }, L{}},
        {"graphics", [](FP_Posprint &d, FiscalCommandList &l) { return d.printGraphicsEx(l, 0, 1); }, L{}},
    };
    for (const Case &c : cases) {
        // Starts false, so a success has to come from the operation. That matters for entries with
        // an empty list, such as a feed of 0 or -2: having nothing to send still counts as done.
        bool ok = false;
        EXPECT_EQ(fill(c.operation, &ok), c.expected) << c.name;
        EXPECT_TRUE(ok) << c.name;
    }
    // A header line also queues nothing but returns false, so the list alone does not tell a
    // refusal from the empty successes above.
    bool ok = true;
    EXPECT_TRUE(fill([](FP_Posprint &d, FiscalCommandList &l) { return d.printHeaderLine(l, QStringLiteral("x"), 1); }, &ok)
                    .isEmpty());
    EXPECT_FALSE(ok);
}

TEST_F(PosprintOperations, PaymentsCloseWithCashAlwaysAndTheOthersWhenPaid)
{
    struct Case {
        const char *name;
        // The index is the payment type sent as the first two digits of command 214; index 0 is
        // cash.
        std::array<qint32, 4> paid;
        qint32 rounding;
        QStringList expected;
    };
    // Cash is sent even when it is 0, another type when it has an amount: {0, 4550, 0, 0} gives
    // 214 with type 00 and 0, then type 01 and 4550. The rounding of 45 goes out before the
    // payments as 211: 11, ten digits of amount, the count 010 and the ten letters.
    const Case cases[] = {
        {"card only", {0, 4550, 0, 0}, 0, {"101 0 stop", "214 000000000000", "214 010000004550"}},
        {"cash and type 3", {100, 0, 0, 7}, 0, {"101 0 stop", "214 000000000100", "214 030000000007"}},
        {"rounding", {1000, 0, 0, 0}, 45,
         {"101 0 stop", QStringLiteral("211 110000000045010")
              + escaped(QTextCodec::codecForName("IBM 866")->fromUnicode(QString::fromUtf8("ОКРУГЛЕНИЕ"))),
          "214 000000001000"}},
    };
    for (const Case &c : cases) {
        // Payments and discount are not passed to endFiscalDocument but kept in the driver, so
        // both must be set before it. Setting all of them in every case leaves nothing over from
        // the case before.
        driver.setReceiptPayments(CashCurrency(c.paid[0]), CashCurrency(c.paid[1]), CashCurrency(c.paid[2]),
                                  CashCurrency(c.paid[3]));
        driver.setReceiptDiscount(CashCurrency(c.rounding));
        EXPECT_EQ(fill([](FP_Posprint &d, FiscalCommandList &l) { return d.endFiscalDocument(l, QString(), QString()); }),
                  c.expected)
            << c.name;
    }
    // The last case left a discount of 45 in the driver.
    driver.setReceiptDiscount(CashCurrency());
    // With four non-zero amounts stored, the single 214 expected below shows that the cash-out
    // puts its own 2500 in place of the cash and drops the other types.
    driver.setReceiptPayments(CashCurrency(1), CashCurrency(2), CashCurrency(3), CashCurrency(4));
    EXPECT_EQ(fill([](FP_Posprint &d, FiscalCommandList &l) { return d.printRecCashOut(l, CashCurrency(2500)); }),
              (QStringList{"101 0 stop", "214 000000002500"}));
    // The replacement outlasts the call: type 1 held 2 and now reads zero, so payments stored
    // before a cash-out have to be set again.
    EXPECT_EQ(driver.receiptPayments()[1], CashCurrency());
}

TEST_F(PosprintOperations, SetDateConfirmsOnlyWhenThePrinterDidNotTakeIt)
{
    // Queues the write, a clock read 104 and the same write again. The 104 has the stop action:
    // when its check returns false, the list ends there and the second 401 is not sent.
    const QStringList l = fill([](FP_Posprint &d, FiscalCommandList &list) { return d.setDate(list, QDate(2026, 3, 7)); });
    ASSERT_EQ(l.size(), 3);
    // Compared by its beginning, because 401 carries the time as well and setDate is given none.
    EXPECT_TRUE(l.at(0).startsWith(QStringLiteral("401 07032026")));
    EXPECT_EQ(l.at(1), QStringLiteral("104 stop"));
    EXPECT_TRUE(l.at(2).startsWith(QStringLiteral("401 07032026")));
    // For the same reason setting the time sends a date too, and the driver fills in today's.
    const QStringList t = fill([](FP_Posprint &d, FiscalCommandList &list) { return d.setTime(list, QTime(9, 5, 1)); });
    EXPECT_EQ(t, QStringList{QStringLiteral("401 ") + QDate::currentDate().toString(QStringLiteral("ddMMyyyy"))
                             + QStringLiteral("090501")});
}

TEST_F(PosprintOperations, ShiftTotalsReadOnlyThePrinterPaymentRegisters)
{
    // Payment types are kept outside the driver, so the registers read below depend on what has
    // been added up to each call.
    addPaymentType(cashPaymentTypeName(), 0, 0, false);
    addPaymentType(QString::fromUtf8("Карта"), 1, 1, false);
    RegisterCache totals;
    // These lists follow one pattern: a payment code n has the registers 7 + n and 11 + n, the
    // first group read before the second. Codes 0 and 1 give 007, 008, 011 and 012.
    EXPECT_EQ(fill([&](FP_Posprint &d, FiscalCommandList &l) { return d.getShiftTotalizers(l, totals); }),
              (QStringList{"111 027", "111 001", "111 002", "111 007", "111 008", "111 011", "111 012", "112 01", "112 02"}));

    LogCapture log;
    addPaymentType(QStringLiteral("C2"), 1, 2, false);
    addPaymentType(QStringLiteral("C3"), 1, 3, false);
    // By that pattern code 4 would lead to 7 + 4 = 011, which belongs to code 0. The type is left
    // out with a warning.
    addPaymentType(QStringLiteral("C4"), 1, 4, false);
    ASSERT_EQ(paymentTypeCount(), 5);
    EXPECT_EQ(fill([&](FP_Posprint &d, FiscalCommandList &l) { return d.getShiftTotalizers(l, totals); }),
              (QStringList{"111 027", "111 001", "111 002", "111 007", "111 008", "111 009", "111 010", "111 011",
                           "111 012", "111 013", "111 014", "112 01", "112 02"}));
    EXPECT_EQ(log.matching({QStringLiteral("WARN"), QStringLiteral("payment type 4 (code 4)")}).size(), 1) << log.text().toStdString();
}

TEST_F(PosprintOperations, RegisterChecksStoreWhatTheAnswerCarried)
{
    RegisterCache totals;
    PosprintStatus &s = driver.posprintStatus();
    FP_PosprintExchange::GetTotalRegister cash{&driver, &totals, RegisterCache::KindCashInDrawer};
    // -1 stands for no total read: the check fails and the cache keeps its state.
    s.receiptTotal = -1;
    EXPECT_FALSE(cash());
    EXPECT_FALSE(totals.cashRead);
    // The cache gets the low 32 bits of the total, so 0x100000000 + 777 arrives as 777.
    s.receiptTotal = 0x100000000LL + 777;
    EXPECT_TRUE(cash());
    EXPECT_EQ(totals.cashInDrawer, CashCurrency(777));
    // Storing the total uses it up. Without a new answer, a second call would fail instead of
    // storing the old amount again.
    EXPECT_EQ(s.receiptTotal, -1);
    s.operationRegister = 12;
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_TRUE((FP_PosprintExchange::GetOperationRegister{&driver, &totals, RegisterCache::KindRefundsCount}()));
    EXPECT_EQ(totals.refundsCount, 12);
    // The kind decides which field takes the 12; the other count is untouched.
    EXPECT_EQ(totals.salesCount, 0);

    s.deviceDate = QDate::currentDate();
    EXPECT_FALSE(FP_PosprintExchange::IsNeedDateConfirm{&driver}());
    s.deviceDate = QDate::currentDate().addDays(-1);
    EXPECT_TRUE(FP_PosprintExchange::IsNeedDateConfirm{&driver}());
}

TEST_F(PosprintOperations, AWrongTotalVoidsTheReceipt)
{
    LogCapture log;
    QSignalSpy autoVoid(&driver, &AbstractFiscal::signalAutoVoid);
    driver.posprintStatus().receiptTotal = 4550;
    // True means the total is wrong. On a command with the stop action a matching total therefore
    // ends the list before a cancel queued behind it, and a wrong one lets that cancel go out.
    EXPECT_FALSE((FP_PosprintExchange::IsTotalRegisterWrong{&driver, 4550}()));
    EXPECT_EQ(autoVoid.count(), 0);
    // A mismatch also raises signalAutoVoid and writes to the log, so calling the check has
    // effects beyond its result. Amounts are in hundredths: 4600 is logged as 46.00.
    EXPECT_TRUE((FP_PosprintExchange::IsTotalRegisterWrong{&driver, 4600}()));
    EXPECT_EQ(autoVoid.count(), 1);
    EXPECT_EQ(log.matching({QStringLiteral("WRONG CASH REGISTER : EXP:46.00 GOT:45.50")}).size(), 1)
        << log.text().toStdString();
    EXPECT_EQ(log.matching({QStringLiteral("IsTotalRegisterWrong class"), QStringLiteral("Required total: 4600")}).size(), 1);
}

TEST_F(PosprintOperations, WhatTheDriverAnswersWithoutThePrinter)
{
    EXPECT_EQ(driver.printerType(), FPT_POSPRINT);
    EXPECT_EQ(driver.maxReceiptItems(), 80);
    EXPECT_EQ(driver.getMaxLineWidth(), 48);
    EXPECT_EQ(driver.getMaxBoldLineWidth(), 48);
    EXPECT_FALSE(driver.isDocumentOpen());
    EXPECT_FALSE(driver.isShiftOpen());
    EXPECT_EQ(driver.getDocumentCounter(), 0);
    EXPECT_EQ(driver.getShiftCounter(), 0);
    // Before any answer these two numbers read -1, unlike the counters, which read 0.
    EXPECT_EQ(driver.getFactoryNumber(), -1);
    EXPECT_EQ(driver.getTaxpayerNumber(), -1);
    EXPECT_EQ(driver.getCurrencyRegister(), CashCurrency(0));
    // Preset to 0, so the 1 shows that the call wrote it.
    char valid = 0;
    EXPECT_EQ(driver.getModeFlags(valid), 0);
    EXPECT_EQ(valid, 1);
    // Starting from 5, a sum of 0 shows that the values were overwritten.
    int first = 5, last = 5;
    EXPECT_TRUE(driver.getYearRange(first, last));
    EXPECT_EQ(first + last, 0);
    FiscalCommandList list;
    EXPECT_FALSE(driver.restartQueue(list));
}
