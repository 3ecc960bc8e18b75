// Golden layouts of the emulated register's documents at the widths 32 and 42.

#include "escposfixture.h"

#include "core/utcclock.h"
#include "core/vat.h"
#include "fiscal/registercache.h"
#include "receipt/paymenttypes.h"

#include <QDateTime>

#include <functional>

namespace {

constexpr qint64 kNow = 1798365600; // the clock of every document here

class EscposLayoutTest : public EscposDriverTest
{
protected:
    void SetUp() override
    {
        UtcClock::setSource([] { return kNow; });
        addPaymentType(QStringLiteral("Наличные"), 0, 0, false);
        addPaymentType(QStringLiteral("Банковская карта"), 0, 1, false);
    }
    void TearDown() override { UtcClock::setSource(nullptr); }

    static QString now() { return QDateTime::fromSecsSinceEpoch(kNow).toString(QStringLiteral("dd.MM.yyyy hh:mm")); }

    // A driver of the width's model whose counters hold a shift in progress.
    std::unique_ptr<escpos::Fiscal> shiftInProgress(const char *model)
    {
        auto d = makeDriver(QLatin1String(model));
        fillShift(d->counters());
        return d;
    }
    static void fillShift(EscposCounters &c)
    {
        c.documentCounter = 41;
        c.totalSaleReceipts = 17;
        c.totalRefundReceipts = 2;
        c.totalVoidedReceipts = 3;
        c.totalCashIns = 4;
        c.totalCashOuts = 5;
        c.xReportCount = 6;
        c.zReportCount = 7;
        c.cashInDrawer = CashCurrency(150000);
        c.shiftSaleReceipts = 12;
        c.shiftSalesByDepartment[0] = CashCurrency(123450);
        c.shiftSalesByPayment[0] = CashCurrency(100000);
        c.shiftSalesByPayment[1] = CashCurrency(23450);
        c.shiftRefundReceipts = 1;
        c.shiftRefundsByDepartment[0] = CashCurrency(5000);
        c.shiftRefundsByPayment[0] = CashCurrency(5000);
        c.shiftCashIns = 1;
        c.shiftCashInSum = CashCurrency(50000);
        c.shiftCashOuts = 1;
        c.shiftCashOutSum = CashCurrency(20000);
        c.shiftVoidedReceipts = 1;
    }
};

using Build = std::function<void(escpos::Fiscal &, FiscalCommandList &)>;

struct LayoutCase
{
    const char *name;
    const char *model;
    Build build;
    QStringList lines; // "@" stands for the date and time
};

void saleLines(escpos::Fiscal &d, FiscalCommandList &l)
{
    d.printRecItem(l, QStringLiteral("Хлеб"), CashCurrency(1250), CashQuantity(2000), 4, 1, 1, QString(), 0, 0, QString());
    d.printRecItem(l, QStringLiteral("Яблоки"), CashCurrency(12000), CashQuantity(1234), 2, 2, 1, QString(), 0, 0,
                   QString());
}

void stornoLine(escpos::Fiscal &d, FiscalCommandList &l)
{
    d.printRecItemVoid(l, QStringLiteral("Хлеб"), CashCurrency(1250), CashQuantity(1000), 1, 1);
}

void closeWithChange(escpos::Fiscal &d, FiscalCommandList &l)
{
    d.setReceiptPayments(CashCurrency(20000), CashCurrency(0), CashCurrency(0), CashCurrency(0));
    d.endFiscalDocument(l, QString(), QString());
}

QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromUtf8(t);
    return out;
}

const QStringList kXReport32 = lines({
    "@           #0042",
    "СУТОЧНЫЙ ОТЧЕТ БЕЗ ГАШЕНИЯ №0007",
    "ЧЕКОВ ПРОДАЖ                0017",
    "0012    =1234.50",
    " НАЛИЧНЫЕ               =1000.00",
    " БАНКОВСКАЯ КАРТА        =234.50",
    "ЧЕКОВ ВОЗВРАТОВ ПРОДАЖ      0002",
    "0001                      =50.00",
    " НАЛИЧНЫЕ                 =50.00",
    " БАНКОВСКАЯ КАРТА          =0.00",
    "ВНЕСЕНИЙ                    0004",
    "0001                     =500.00",
    "ВЫПЛАТ                      0005",
    "0001                     =200.00",
    "АННУЛИРОВАННЫХ ЧЕКОВ        0003",
    "0001",
    "НАЛ. В КАССЕ            =1500.00",
    "ВЫРУЧКА                 =1184.50",
});

TEST_F(EscposLayoutTest, DocumentsAtWidths32And42)
{
    QStringList zReport32 = kXReport32;
    zReport32[1] = QStringLiteral("СУТОЧНЫЙ ОТЧЕТ С ГАШЕНИЕМ  №0008");
    const QList<LayoutCase> cases = {
        {"sale lines at 32", "CUSTOM", saleLines,
         lines({"Хлеб", "                       2 X 12.50", "                           25.00",
                "БЕЗ НАЛОГА                  0.00", "Яблоки", "                  1.234 X 120.00",
                "                          148.08", "Ставка НДС 10%             13.46"})},
        {"sale lines at 42", "BIXOLON_SRP350III", saleLines,
         lines({"Хлеб", "                                 2 X 12.50", "                                     25.00",
                "БЕЗ НАЛОГА                            0.00", "Яблоки",
                "                            1.234 X 120.00", "                                    148.08",
                "Ставка НДС 10%                       13.46"})},
        {"storno at 32", "CUSTOM",
         [](escpos::Fiscal &d, FiscalCommandList &l) {
             FiscalCommandList items;
             saleLines(d, items);
             stornoLine(d, l);
         },
         QStringList{QStringLiteral("СТОРНО"), QStringLiteral("Хлеб"), QStringLiteral("                       1 X 12.50"),
                     QStringLiteral("                           12.50"),
                     QStringLiteral("%1              2.25").arg(standardVatName())}},
        {"close with change at 32", "CUSTOM",
         [](escpos::Fiscal &d, FiscalCommandList &l) {
             FiscalCommandList items;
             saleLines(d, items);
             closeWithChange(d, l);
         },
         lines({"ИТОГ     =173.08", " НАЛИЧНЫЕ                =200.00", "СДАЧА                     =26.92",
                "@           #0042", "ПРОДАЖА                    №0018"})},
        {"close with change at 42", "BIXOLON_SRP350III",
         [](escpos::Fiscal &d, FiscalCommandList &l) {
             FiscalCommandList items;
             saleLines(d, items);
             closeWithChange(d, l);
         },
         lines({"ИТОГ          =173.08", " НАЛИЧНЫЕ                          =200.00",
                "СДАЧА                               =26.92", "@                     #0042",
                "ПРОДАЖА                              №0018"})},
        {"cash in at 32", "CUSTOM",
         [](escpos::Fiscal &d, FiscalCommandList &l) { d.printRecCashIn(l, CashCurrency(50000)); },
         lines({"@           #0042", "ВНЕСЕНИЕ                   №0005", "                         =500.00"})},
        {"cash out at 42", "BIXOLON_SRP350III",
         [](escpos::Fiscal &d, FiscalCommandList &l) { d.printRecCashOut(l, CashCurrency(1000)); },
         lines({"@                     #0042", "ВЫПЛАТА                              №0006",
                "                                    =10.00"})},
        {"X report at 32", "CUSTOM", [](escpos::Fiscal &d, FiscalCommandList &l) { d.printXReport(l, QString()); },
         kXReport32},
        {"Z report at 32", "CUSTOM", [](escpos::Fiscal &d, FiscalCommandList &l) { d.printZReport(l, QString()); },
         zReport32},
        {"X report at 42", "BIXOLON_SRP350III",
         [](escpos::Fiscal &d, FiscalCommandList &l) { d.printXReport(l, QString()); },
         lines({"@                     #0042", "СУТОЧНЫЙ ОТЧЕТ БЕЗ ГАШЕНИЯ           №0007",
                "ЧЕКОВ ПРОДАЖ                          0017", "0012         =1234.50",
                " НАЛИЧНЫЕ                         =1000.00", " БАНКОВСКАЯ КАРТА                  =234.50",
                "ЧЕКОВ ВОЗВРАТОВ ПРОДАЖ                0002", "0001                                =50.00",
                " НАЛИЧНЫЕ                           =50.00", " БАНКОВСКАЯ КАРТА                    =0.00",
                "ВНЕСЕНИЙ                              0004", "0001                               =500.00",
                "ВЫПЛАТ                                0005", "0001                               =200.00",
                "АННУЛИРОВАННЫХ ЧЕКОВ                  0003", "0001",
                "НАЛ. В КАССЕ                      =1500.00", "ВЫРУЧКА                           =1184.50"})},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDir own;
        auto d = std::make_unique<escpos::Fiscal>(false, own.file(QStringLiteral("fiscal")), own.file(QStringLiteral("fp")));
        ASSERT_TRUE(d->initModel(QLatin1String(c.model)));
        fillShift(d->counters());
        FiscalCommandList list;
        c.build(*d, list);
        QStringList expected = c.lines;
        for (QString &line : expected)
            line.replace(QLatin1Char('@'), now());
        EXPECT_EQ(printedLines(list), expected);
    }
}

TEST_F(EscposLayoutTest, PaidExactlyHasNoChangeLineAndAnUnnamedPaymentCodeAnEmptyLabel)
{
    auto d = makeDriver(QStringLiteral("CUSTOM"));
    FiscalCommandList items, l;
    d->printRecItem(items, QStringLiteral("Хлеб"), CashCurrency(10000), CashQuantity(1000), 4, 1, 1, QString(), 0, 0,
                    QString());
    d->setReceiptPayments(CashCurrency(6000), CashCurrency(0), CashCurrency(0), CashCurrency(4000));
    d->endFiscalDocument(l, QString(), QString());
    const QStringList printed = printedLines(l);
    ASSERT_EQ(printed.size(), 5);
    EXPECT_EQ(printed.at(1), QStringLiteral(" НАЛИЧНЫЕ                 =60.00"));
    EXPECT_EQ(printed.at(2), QStringLiteral("                          =40.00")); // code 3 has no type
    EXPECT_FALSE(printed.join(QLatin1Char('\n')).contains(QStringLiteral("СДАЧА")));
}

TEST_F(EscposLayoutTest, ShiftTotalizersAndCashTotalsComeFromTheCounters)
{
    auto d = shiftInProgress("CUSTOM");
    d->counters().shiftDiscounts = CashCurrency(700);
    // A type whose code the counters have no entry for.
    const int voucher = addPaymentType(QStringLiteral("Сертификат"), 0, 7, false);
    ASSERT_EQ(voucher, 2);
    RegisterCache totals;
    FiscalCommandList l;
    EXPECT_TRUE(d->getShiftTotalizers(l, totals));
    EXPECT_EQ(commandBytes(l), QList<QByteArray>{QByteArray("\x1b@")});
    EXPECT_EQ(totals.changeRoundTotal.value(), 700);
    EXPECT_TRUE(totals.roundingRead);
    EXPECT_EQ(totals.salesRegisters[0].value(), 123450);
    EXPECT_EQ(totals.refundRegisters[0].value(), 5000);
    EXPECT_EQ(totals.salesPaymentSet.amount(0).value(), 100000);
    EXPECT_EQ(totals.salesPaymentSet.amount(1).value(), 23450);
    EXPECT_EQ(totals.salesPaymentSet.amount(voucher).value(), 0);
    EXPECT_EQ(totals.refundsPaymentSet.amount(voucher).value(), 0);
    EXPECT_EQ(totals.refundsPaymentSet.amount(0).value(), 5000);
    EXPECT_EQ(totals.salesCount, 12);
    EXPECT_EQ(totals.refundsCount, 1);

    RegisterCache cash;
    FiscalCommandList l2;
    EXPECT_TRUE(d->getCashDiscountTotals(l2, cash, 0));
    EXPECT_EQ(cash.cashInDrawer.value(), 150000);
    EXPECT_TRUE(cash.cashRead);
    EXPECT_EQ(cash.changeRoundTotal.value(), 700);
}

TEST_F(EscposLayoutTest, CashOutAboveTheDrawerIsRefusedUnprinted)
{
    auto d = shiftInProgress("CUSTOM");
    FiscalCommandList l;
    EXPECT_FALSE(d->printRecCashOut(l, CashCurrency(150001)));
    EXPECT_TRUE(l.isEmpty());
    EXPECT_EQ(d->pendingOperationCode(), escpos::Exchange::PendingNone);
    EXPECT_TRUE(d->printRecCashOut(l, CashCurrency(150000)));
    EXPECT_EQ(d->pendingOperationCode(), escpos::Exchange::PendingCashOut);
    EXPECT_EQ(d->pendingSums()[0].value(), 150000);
}

TEST_F(EscposLayoutTest, NumbersAndAnswersWithoutCommands)
{
    auto d = shiftInProgress("CUSTOM");
    EXPECT_EQ(d->getDocumentCounter(), 40);
    EXPECT_EQ(d->nextDocumentNumber(), 42) << "the number the next document prints";
    EXPECT_EQ(d->getShiftCounter(), 6);
    d->counters().documentCounter = 9999;
    EXPECT_EQ(d->nextDocumentNumber(), 0) << "9999 is followed by 0";
    d->counters().documentCounter = 0;
    d->counters().zReportCount = 0;
    EXPECT_EQ(d->getDocumentCounter(), 9999);
    EXPECT_EQ(d->nextDocumentNumber(), 1) << "a fresh register's first document";
    EXPECT_EQ(d->getShiftCounter(), 9999);
    struct Case { int kind; int value; };
    const Case cases[] = {{0, 17}, {1, 2}, {3, 2}, {5, 0}, {-1, 0}};
    for (const Case &c : cases) {
        FiscalCommandList l;
        EXPECT_TRUE(d->getFiscalReceiptNumber(l, c.kind));
        EXPECT_EQ(d->getCounterValue(), c.value) << c.kind;
    }
    EXPECT_EQ(d->fnNumberText(), QStringLiteral("9999000000000000"));
    EXPECT_EQ(d->maxReceiptItems(), 80);
    char flags = 0;
    EXPECT_EQ(d->getModeFlags(flags), 0);
    EXPECT_EQ(flags, 1);
}

TEST_F(EscposLayoutTest, TotalChecksSetTheAutoVoidOnlyOnAMismatch)
{
    auto d = makeDriver(QStringLiteral("CUSTOM"));
    FiscalCommandList items;
    d->printRecItem(items, QStringLiteral("Хлеб"), CashCurrency(10000), CashQuantity(1000), 4, 1, 1, QString(), 0, 0,
                    QString());
    FiscalCommandList l;
    EXPECT_TRUE(d->testReceiptTotal(l, CashCurrency(10000), 0));
    EXPECT_EQ(commandBytes(l), QList<QByteArray>{QByteArray("\x1b@")});
    EXPECT_EQ(d->pendingOperationCode(), escpos::Exchange::PendingNone);
    EXPECT_TRUE(d->cancelReceiptChecked(l, CashCurrency(0), false));
    EXPECT_EQ(d->pendingOperationCode(), escpos::Exchange::PendingNone);
    EXPECT_TRUE(d->testReceiptTotal(l, CashCurrency(9999), 0));
    EXPECT_EQ(d->pendingOperationCode(), escpos::Exchange::PendingAutoVoid);
}

} // namespace
