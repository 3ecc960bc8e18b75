// A desk with Type MERCURY: the engine creates the Mercury driver with the
// configured password and a sale paid in cash is registered on the simulated
// register and booked.

#include "enginefixture.h"
#include "printerwaits.h"

#include "fiscal/mercury/fp_mercury.h"
#include "mercurysim/mercurysimulator.h"
#include "reportsystem/receiptdocument.h"

namespace {

// Takes a sale through the engine to an FP_Mercury driver that talks to a simulated register, then
// compares the receipt, the register and the booked document. The simulator starts in the
// constructor, because config() needs its port name for the Device key. beforeInit() installs the
// driver creator, and the test body waits for an idle printer between the steps.
class CashMercuryTest : public EngineFixture
{
protected:
    CashMercuryTest()
    {
        // Must equal DevicePassword in config(), which the driver receives through
        // devicePasswordText().
        sim.setPassword("4321");
        m_started = sim.start();
    }
    QByteArray config() const override
    {
        return "[CASH]\nShiftCashierLogic=1\n[FISCAL_PRINTER]\nType=MERCURY\nModel=MERCURY_MSK\nDevice="
               + sim.portName().toUtf8()
               + "\nBaudRate=115200\nDevicePassword=4321\n[PAYMENT]\nPayment0=Наличными, EMPTY, 0\nSinglePayType=0\n";
    }
    void beforeInit() override
    {
        // The desk's own driver with the password it read, on short protocol times.
        FiscalPrinter &printer = cash->fiscalPrinter();
        // The password is fetched inside the lambda, when the driver is created, and not while the
        // creator is being installed. The captured reference needs the printer to outlive the
        // creator.
        printer.setDriverCreator(QStringLiteral("MERCURY"), [&printer](bool debug, const QString &folder, const QString &) {
            auto *driver = new FP_Mercury(debug, folder);
            driver->setPassword(printer.devicePasswordText());
            FP_MercuryExchange::Timings t;
            t.queueTickMs = 20;
            t.silenceMs = 2000;
            driver->setTimings(t);
            return static_cast<AbstractFiscal *>(driver);
        });
    }

    MercurySimulator sim;
    bool m_started = false;
};

TEST_F(CashMercuryTest, ASaleIsRegisteredOnTheRegisterAndBooked)
{
    ASSERT_TRUE(m_started) << sim.errorString().toStdString();
    ASSERT_NE(dynamic_cast<FP_Mercury *>(cash->fiscalPrinter().driver()), nullptr);
    ASSERT_TRUE(printerIdle(*cash));

    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(cash->dispatchCode(weightBarcode(1234)));
    // 8990 for the milk and 14808 for the weighed item give 23798, the figure each later check
    // expects.
    const int total = 8990 + 14808;
    ASSERT_EQ(receipt().receiptTotal(0).value(), total);
    ASSERT_TRUE(printerIdle(*cash));
    ASSERT_TRUE(payInCashAndWait(*cash, 30000)) << logText().right(3000).toStdString();
    ASSERT_TRUE(printerIdle(*cash));

    int sales = 0;
    // Every matching document is counted and its total compared, so a sale registered twice fails
    // the count even if both totals are right.
    for (const MercurySimulator::Document &d : sim.documents())
        if (d.type == 0 && d.mode == 14 && !d.cancelled) {
            ++sales;
            EXPECT_EQ(d.total, total);
        }
    EXPECT_EQ(sales, 1);
    EXPECT_EQ(sim.registerValue(0), total);
    EXPECT_EQ(sim.drawerCash(), total) << "the change left the drawer";
    EXPECT_EQ(receipt().itemCount(), 0);
    const auto *document = dynamic_cast<const ReceiptDocument *>(cash->docStorage().documentAt(0));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->subTotal().value(), total);
}

} // namespace
