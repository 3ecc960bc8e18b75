// Payments of an X or Z report: the printer's totals checked against the
// cash desk's register copy, and the stored documents when the copy is off.

#include "enginefixture.h"

#include "fiscal/abstractfiscal.h"
#include "reportsystem/receiptdocument.h"
#include "reportsystem/reportdocument.h"

namespace {

// One payment of a stored document. The sum is in hundredths and the code follows the [PAYMENT]
// lines below, so {0, 7000} is 70.00 in cash and {1, 3000} is 30.00 by card.
struct Pay
{
    int code;
    int amount;
};

struct Case
{
    const char *name;
    int printerCash;     // the printer's cash sales
    bool documentsStored;
    // Sections count from 1 here, so register 0 of the copy appears as section 1.
    QStringList sales;   // "name|amt|count|idx|section"
    QStringList refunds;
    QStringList logged;  // lines that must be logged
    // Fragments are enough: "некорректн" alone rules out every complaint that contains it.
    QStringList notLogged;
};

// The amounts are written into the text, so it fits only the case with a printer total of 8000;
// the 7500 case spells out its own line.
const char kRegisterCash[] = "Сумма продаж по типу оплаты \"Наличными\" некорректна: по данным ФР - 80.00, по данным "
                             "виртуальных регистров - 70.00";
const char kRecount[] = "Рассчитанные суммы по платежам по данным виртуальных регистров некорректны. Суммы платежей "
                        "будут пересчитаны по документам.";
const char kDocumentsCash[] = "Сумма продаж по типу оплаты \"Наличными\" некорректна: по данным ФР - 80.00, по данным "
                              "из документов - 75.00";
const char kManual[] = "Рассчитанные суммы по платежам по данным документов некорректны. Требуется ручной анализ и "
                       "корректировка.";

// The parameter interface is added to the engine fixture so that TEST_P and TEST_F tests share one
// setup. A TEST_F here must not call GetParam(), which is valid only in a parameterized test.
class ReportPaymentsTest : public EngineFixture, public ::testing::WithParamInterface<Case>
{
protected:
    // The trailing 1 puts the card on fiscal payment code 1. [PAYMENT] has to stay the last
    // section and end in a line break, because a derived fixture appends another payment line to
    // this text.
    QByteArray config() const override
    {
        // A printer on no device still keeps the register copy.
        return "[CASH]\nShiftCashierLogic=1\n[FISCAL_PRINTER]\nType=SHTRIHM\nDevice=no-such-port\n"
               "[PAYMENT]\nPayment0=Наличными, EMPTY\nPayment1=Банковская карта, EMPTY, 1\nSinglePayType=0\n";
    }
    FiscalRegisterStore &registers() { return cash->fiscalPrinter().driver()->registers(); }

    // A sale of goods 60.00 and a service payment 40.00 paid 70.00 cash and
    // 30.00 by card, then a card refund of 89.90, in the register copy.
    void bookRegisters()
    {
        // The sections hold 60.00 and 40.00, the payments 70.00 and 30.00. In the report cash
        // fills section 1 with 60.00, its remaining 10.00 goes to section 2, and the card's 30.00
        // completes the 40.00 there.
        registers().addSale(0, CashCurrency(6000));
        registers().addSale(1, CashCurrency(4000));
        registers().bookReceipt(CashCurrency(7000), CashCurrency(3000), CashCurrency(), CashCurrency(), CashCurrency());
        registers().addRefund(0, CashCurrency(8990));
        registers().bookReceipt(CashCurrency(), CashCurrency(8990), CashCurrency(), CashCurrency(), CashCurrency());
    }
    void setPrinterTotals(int cashSales)
    {
        RegisterCache &totals = cash->cashTotals();
        totals.salesPaymentSet.setAmount(0, CashCurrency(cashSales));
        totals.salesPaymentSet.setAmount(1, CashCurrency(3000));
        totals.refundsPaymentSet.setAmount(1, CashCurrency(8990));
        // Derived so that sections and payments add up to the same total. With 7500 in cash this
        // is 7500 - 4000 + 3000 = 6500, and 6500 + 4000 equals 7500 + 3000.
        totals.salesRegisters[0] = CashCurrency(cashSales - 4000 + 3000);
        totals.salesRegisters[1] = CashCurrency(4000);
        totals.refundRegisters[0] = CashCurrency(8990);
    }
    void storeDocument(bool refund, int goods, int services, const QList<Pay> &payments)
    {
        auto *document = new ReceiptDocument(QStringLiteral("260101"), 1, 1, 1, 1, QString(),
                                             refund ? ReportSystem::DK_REFUND : ReportSystem::DK_SALE, QString(),
                                             QDateTime(), QString());
        document->addItem(DocReceiptItem(QDateTime(), QString(), QString(), CashCurrency(), CashCurrency(),
                                         CashQuantity(1000), CashCurrency(goods), CashCurrency(), PerCent(),
                                         CashCurrency(), CashCurrency(), CashCurrency(), QString(), false, false,
                                         QString(), QString(), QString(), CashCurrency(), CashCurrency(),
                                         CashCurrency(), QString()));
        // Zero means no service line at all, rather than a service with an empty sum.
        if (services)
            document->addService(ReceiptService(QDateTime(), CashCurrency(services), QStringLiteral("ARIFMETIKA"), 0, 2,
                                                QString(), QString(), QString(), QString(), QString(), QString(),
                                                QString()));
        for (const Pay &pay : payments)
            document->addPayment(QString(), CashCurrency(pay.amount), pay.code, QString(), QString(), QString(),
                                 QString());
        cash->docStorage().addDocument(document);
    }
    static QStringList texts(const DocPaymentList &entries)
    {
        QStringList out;
        // Name and amount go in through one arg() call, so a marker such as %2 inside a name would
        // not be replaced by the amount. The later calls fill %3 to %5 in turn.
        for (const DocPaymentEntry &e : entries.entries())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(e.name(), e.amount().toString())
                       .arg(e.count())
                       .arg(e.index())
                       .arg(e.sectionId());
        return out;
    }
    ReportDocument report{QStringLiteral("260101"), 1, 3, 3, ReportSystem::DK_XREPORT, QString(), QDateTime(), QString()};
};

TEST_P(ReportPaymentsTest, PaymentsComeFromTheSourceThatAgreesWithThePrinter)
{
    const Case &c = GetParam();
    ASSERT_NE(cash->fiscalPrinter().driver(), nullptr);
    bookRegisters();
    setPrinterTotals(c.printerCash);
    // Without stored documents the expected lines can come only from the register copy.
    if (c.documentsStored) {
        // The same sale, one more cash sale of 5.00 the register copy missed,
        // and the refund.
        storeDocument(false, 6000, 4000, {{0, 7000}, {1, 3000}});
        storeDocument(false, 500, 0, {{0, 500}});
        storeDocument(true, 8990, 0, {{1, 8990}});
    }
    cash->fillReportPayments(&report);
    EXPECT_EQ(texts(report.salesPayments()), c.sales);
    EXPECT_EQ(texts(report.refundPayments()), c.refunds);
    const QString log = logText();
    for (const QString &line : c.logged)
        EXPECT_TRUE(log.contains(line)) << line.toStdString();
    for (const QString &line : c.notLogged)
        EXPECT_FALSE(log.contains(line)) << line.toStdString();
    // The refund of 89.90 is the same in the printer's totals, the copy and the documents, so no
    // case may complain about it.
    EXPECT_FALSE(log.contains(QStringLiteral("Сумма возвратов"))) << "the refunds agree everywhere";
}

// The last argument names each instance after Case::name, which must therefore be unique and hold
// only letters, digits and underscores for GoogleTest to accept it.
INSTANTIATE_TEST_SUITE_P(
    Sources, ReportPaymentsTest,
    ::testing::Values(
        // The copy agrees: its sums per section, only the non-zero codes.
        Case{"RegisterCopyAgrees", 7000, false,
             {QStringLiteral("Наличными|60.00|1|0|1"), QStringLiteral("Наличными|10.00|1|0|2"),
              QStringLiteral("Банковская карта|30.00|1|1|2")},
             {QStringLiteral("Банковская карта|89.90|1|1|1")},
             {},
             {QStringLiteral("некорректн")}},
        // The copy missed a receipt the printer has: the documents are used.
        Case{"RegisterCopyOffDocumentsAgree", 7500, true,
             {QStringLiteral("Наличными|75.00|2|0|1"), QStringLiteral("Банковская карта|30.00|1|1|1")},
             {QStringLiteral("Банковская карта|89.90|1|1|1")},
             {QStringLiteral("Сумма продаж по типу оплаты \"Наличными\" некорректна: по данным ФР - 75.00, по данным "
                             "виртуальных регистров - 70.00"),
              QString::fromUtf8(kRecount)},
             {QStringLiteral("из документов"), QString::fromUtf8(kManual)}},
        // Neither agrees: the documents all the same, and a call for a hand.
        Case{"DocumentsOffToo", 8000, true,
             {QStringLiteral("Наличными|75.00|2|0|1"), QStringLiteral("Банковская карта|30.00|1|1|1")},
             {QStringLiteral("Банковская карта|89.90|1|1|1")},
             {QString::fromUtf8(kRegisterCash), QString::fromUtf8(kRecount), QString::fromUtf8(kDocumentsCash),
              QString::fromUtf8(kManual)},
             {}}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST_F(ReportPaymentsTest, ASectionThePrinterHasNothingInIsLeftOut)
{
    bookRegisters();
    setPrinterTotals(7500);
    // Only the section registers go to zero; the payment totals stay. The documents agree with the
    // 75.00 in cash, but their lines belong to section 1, where the printer now has no sales, so
    // none is listed.
    cash->cashTotals().salesRegisters[0] = CashCurrency();
    cash->cashTotals().refundRegisters[0] = CashCurrency();
    storeDocument(false, 6000, 4000, {{0, 7000}, {1, 3000}});
    storeDocument(false, 500, 0, {{0, 500}});
    cash->fillReportPayments(&report);
    EXPECT_EQ(report.salesPayments().count(), 0);
    EXPECT_EQ(report.refundPayments().count(), 0);
}

// Two payment types on one fiscal payment code are paid together.
class SharedCodeReportTest : public ReportPaymentsTest
{
protected:
    QByteArray config() const override
    {
        // Payment2 ends in 1 just as Payment1 does, so both card types share one printer total.
        return ReportPaymentsTest::config() + "Payment2=Кредитная карта, EMPTY, 1\n";
    }
};

TEST_F(SharedCodeReportTest, ACodeIsListedOncePerSection)
{
    bookRegisters();
    setPrinterTotals(7000);
    storeDocument(false, 6000, 4000, {{0, 7000}, {1, 3000}});
    storeDocument(true, 8990, 0, {{1, 8990}});
    cash->fillReportPayments(&report);
    // The filter keeps lines with count 1 and index 1. Cash has index 0 and drops out, while a
    // second line for the credit card would pass and make the list too long. Section 1 is where
    // the documents put the card sum in the cases above; the register copy put it in section 2.
    EXPECT_EQ(texts(report.salesPayments()).filter(QStringLiteral("|1|1|")), QStringList{QStringLiteral("Банковская карта|30.00|1|1|1")});
    EXPECT_EQ(texts(report.refundPayments()), QStringList{QStringLiteral("Банковская карта|89.90|1|1|1")});
}

} // namespace
