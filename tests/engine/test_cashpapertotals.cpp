// What the register counts, what it was paid and what the stored document
// says must agree with the paper: receipts with weighed lines and rounded
// totals on the Shtrih-M simulator and the ESC/POS test printer, and the VAT
// the document keeps on either side of the standard rate's change.

#include "enginefixture.h"
#include "printerwaits.h"
#include "support/fastshtrih.h"

#include "core/utcclock.h"
#include "fiscal/escpos/fiscal.h"
#include "receipt/discountengine.h"
#include "reportsystem/receiptdocument.h"
#include "shtrihsim/shtrihsimulator.h"

#include <QDateTime>

namespace {

enum class Printer { Shtrih, Escpos };

struct PaperCase
{
    // Doubles as the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char *name;
    Printer printer;
    bool smartRound;
    const char *roundValue;
    QList<int> appleGrams; // weighed lines after one milk
};

class PaperTotalsTest : public EngineFixture, public ::testing::WithParamInterface<PaperCase>
{
protected:
    bool onShtrih() const { return GetParam().printer == Printer::Shtrih; }
    // The Shtrih-M Device line carries the simulator's port name, so this text depends on sim; the
    // rounding settings go in exactly as the case spells them.
    QByteArray config() const override
    {
        const QByteArray printer = onShtrih()
                                       ? "Type=SHTRIHM\nModel=SHTRIH_M_01F\nDevice=" + sim.portName().toUtf8() + "\n"
                                       : QByteArray("Type=ESCPOS\nModel=TEST\nDevice=printer.prn\n");
        return "[CASH]\nShiftCashierLogic=1\nUseSmartRound=" + QByteArray(GetParam().smartRound ? "1" : "0")
               + "\n[CHANGE]\nRoundValue=" + GetParam().roundValue + "\n[FISCAL_PRINTER]\n" + printer
               + "[PAYMENT]\nPayment0=Наличными, EMPTY, 0\nSinglePayType=0\n";
    }
    void SetUp() override
    {
        // The simulator has to serve its port before the base set-up brings the engine up on it. A
        // failed start leaves this method at the assertion, and GoogleTest then skips the test
        // body.
        if (onShtrih()) {
            sim.setModel(250, QString::fromUtf8("ШТРИХ-М-01Ф"));
            ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        }
        EngineFixture::SetUp();
    }
    void beforeInit() override
    {
        if (onShtrih())
            useFastShtrihDriver(cash->fiscalPrinter());
    }

    ShtrihSimulator sim;
};

// One number, due, is fixed while the receipt is still open, and everything after the payment is
// measured against it: first the stored document, then the printer's own counters. Amounts are
// whole kopecks, so 89.90 + 148.08 = 237.98 has the value 23798 before the rounding is taken off.
TEST_P(PaperTotalsTest, TheRegisterThePaymentAndTheDocumentAgree)
{
    ASSERT_TRUE(printerIdle(*cash));
    ASSERT_TRUE(cash->dispatchCode(milkBarcode())) << logText().right(3000).toStdString();
    for (int grams : GetParam().appleGrams)
        ASSERT_TRUE(cash->dispatchCode(weightBarcode(grams)));
    ASSERT_TRUE(printerIdle(*cash));
    // What the close screen asks for cash: the total less its change rounding.
    const qint64 due = (receipt().receiptTotal(0) - receipt().discountEngine()->changeRound()).value();

    // Exactly what the close screen asks.
    ASSERT_TRUE(payInCashAndWait(*cash, due)) << logText().right(3000).toStdString();
    ASSERT_TRUE(printerIdle(*cash));

    // The cast yields null for a document of another type, and the assertion stops the test before
    // the pointer is used.
    const auto *document = dynamic_cast<const ReceiptDocument *>(cash->docStorage().documentAt(0));
    ASSERT_NE(document, nullptr);
    // The document keeps the goods' sum and the discounts apart, so the sum owed is their
    // difference.
    EXPECT_EQ(document->subTotal().value() - document->discountTotal().value(), due);
    if (onShtrih()) {
        ASSERT_EQ(sim.fiscalReceipts().size(), 1);
        const ShtrihSimulator::Receipt &r = sim.fiscalReceipts().first();
        EXPECT_EQ(r.total, due);
        EXPECT_EQ(r.paid[0], due);
        EXPECT_EQ(sim.moneyRegister(241), due) << "no change was given";
    } else {
        // The cast is unchecked; it holds because config() chose Type=ESCPOS for this branch.
        const EscposCounters &c = static_cast<escpos::Fiscal *>(cash->fiscalPrinter().driver())->counters();
        EXPECT_EQ(c.totalSaleReceipts, 1);
        // Adding up the departments keeps the check independent of where each line was posted.
        CashCurrency sales;
        for (const CashCurrency &d : c.shiftSalesByDepartment)
            sales += d;
        EXPECT_EQ(sales.value(), due);
        EXPECT_EQ(c.shiftSalesByPayment[0].value(), due);
        EXPECT_EQ(c.cashInDrawer.value(), due);
    }
}

// Both printers go through the same four settings. At 120.00 a kilogram, 1234 g and 777 g cost
// 148.08 and 93.24, so with the milk the longer receipt comes to 331.22, already a multiple of
// 0.01.
INSTANTIATE_TEST_SUITE_P(
    WeighedLines, PaperTotalsTest,
    ::testing::Values(
        // 89.90 + 148.08: the last kopeck of smart rounding lands on no price.
        PaperCase{"ShtrihSmartRound", Printer::Shtrih, true, "1.00", {1234}},
        PaperCase{"ShtrihSmartRoundTwoWeighed", Printer::Shtrih, true, "1.00", {1234, 777}},
        PaperCase{"ShtrihRoundWithoutSmart", Printer::Shtrih, false, "1.00", {1234}},
        PaperCase{"ShtrihNoRound", Printer::Shtrih, false, "0.01", {1234, 777}},
        PaperCase{"EscposSmartRound", Printer::Escpos, true, "1.00", {1234}},
        PaperCase{"EscposSmartRoundTwoWeighed", Printer::Escpos, true, "1.00", {1234, 777}},
        PaperCase{"EscposRoundWithoutSmart", Printer::Escpos, false, "1.00", {1234}},
        PaperCase{"EscposNoRound", Printer::Escpos, false, "0.01", {1234, 777}}),
    [](const ::testing::TestParamInfo<PaperCase> &info) { return std::string(info.param.name); });

// A Shtrih-M register computes its tax itself: the document keeps the rate
// the register applies on the receipt's day to the tax group it was sent.
struct ShtrihVatCase
{
    const char *name;
    QDate date;
    // Hundredths of a percent: 2000 is 20 %.
    int rate;
    // Kopecks of tax contained in the price of 89.90: 8990 * 20 / 120 = 1498.33 gives 1498, and
    // 8990 * 22 / 122 = 1621.15 gives 1621.
    int amount;
};

class ShtrihVatTest : public EngineFixture, public ::testing::WithParamInterface<ShtrihVatCase>
{
protected:
    QByteArray config() const override
    {
        return "[CASH]\nShiftCashierLogic=1\n[FISCAL_PRINTER]\nType=SHTRIHM\nModel=SHTRIH_M_01F\nDevice="
               + sim.portName().toUtf8() + "\n[PAYMENT]\nPayment0=Наличными, EMPTY, 0\nSinglePayType=0\n";
    }
    void SetUp() override
    {
        // Noon is far from either midnight, so the case's date survives the conversion to seconds.
        // The lambda copies the number and so can outlive this method; the clock then stands
        // still. It is set first so that the simulator and the engine start on the case's day.
        const qint64 noon = QDateTime(GetParam().date, QTime(12, 0), Qt::LocalTime).toSecsSinceEpoch();
        UtcClock::setSource([noon] { return noon; });
        sim.setModel(250, QString::fromUtf8("ШТРИХ-М-01Ф"));
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        EngineFixture::SetUp();
    }
    void TearDown() override
    {
        // The engine is shut down while the clock still shows the case's date. Only then is the
        // source cleared, because it is static state that would otherwise carry over into later
        // tests.
        EngineFixture::TearDown();
        UtcClock::setSource(nullptr);
    }
    void beforeInit() override { useFastShtrihDriver(cash->fiscalPrinter()); }

    ShtrihSimulator sim;
};

// The goods record says the same in both cases, so the 22 % expected in 2026 cannot come from it.
// The tendered 100.00 exceeds the price, yet the tax must be that of 89.90.
TEST_P(ShtrihVatTest, TheDocumentKeepsTheRateOfTheReceiptsDay)
{
    ASSERT_TRUE(printerIdle(*cash));
    ASSERT_TRUE(cash->dispatchCode(milkBarcode())); // the goods record says 20 %
    ASSERT_TRUE(printerIdle(*cash));
    ASSERT_TRUE(payInCashAndWait(*cash, 10000)) << logText().right(3000).toStdString();
    ASSERT_EQ(sim.fiscalReceipts().size(), 1);
    const auto *document = dynamic_cast<const ReceiptDocument *>(cash->docStorage().documentAt(0));
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->items().size(), 1);
    EXPECT_EQ(document->items().at(0).vatRate().value(), GetParam().rate);
    EXPECT_EQ(document->items().at(0).vatAmount().value(), GetParam().amount);
}

INSTANTIATE_TEST_SUITE_P(AcrossTheRateChange, ShtrihVatTest,
                         ::testing::Values(ShtrihVatCase{"LastDayOf2025", QDate(2025, 12, 31), 2000, 1498},
                                           ShtrihVatCase{"FirstDayOf2026", QDate(2026, 1, 1), 2200, 1621}),
                         [](const ::testing::TestParamInfo<ShtrihVatCase> &info) { return std::string(info.param.name); });

} // namespace
