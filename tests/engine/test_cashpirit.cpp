// A desk with a Pirit register: the engine creates the driver it registered
// for the type, hands it the DevicePassword text and prints a sale on the
// simulated register.

#include "enginefixture.h"

#include "fiscal/pirit/fp_pirit.h"
#include "fiscal/pirit/piritprotocol.h"
#include "piritsim/piritsimulator.h"
#include "receipt/paymentset.h"

namespace {

struct PasswordCase {
    const char *key;      // the DevicePassword line, empty for none
    const char *register_; // the register's password
    const char *used;     // what the driver puts into its frames
};

class CashPiritTest : public EngineFixture, public ::testing::WithParamInterface<PasswordCase>
{
protected:
    CashPiritTest()
    {
        sim.setPassword(GetParam().register_);
        m_started = sim.start();
    }

    QByteArray config() const override
    {
        QByteArray key = GetParam().key;
        if (!key.isEmpty())
            key = "DevicePassword=" + key + "\n";
        return "[CASH]\nShiftCashierLogic=1\n[FISCAL_PRINTER]\nType=PIRIT\nModel=PIRIT_2F\nDevice="
               + sim.portName().toUtf8() + "\nBaudRate=115200\n" + key
               + "[PAYMENT]\nPayment0=Наличными, EMPTY, 0\nSinglePayType=0\n";
    }
    bool printerIdle()
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return !cash->fiscalPrinter().isBusy() && !cash->fiscalPrinter().isReadinessRunning();
        }, 20000);
    }

    PiritSimulator sim;
    bool m_started = false;
};

} // namespace

TEST_P(CashPiritTest, ASaleIsRegisteredThroughTheRegisteredDriver)
{
    ASSERT_TRUE(m_started);
    auto *driver = dynamic_cast<FP_Pirit *>(cash->fiscalPrinter().driver());
    ASSERT_NE(driver, nullptr) << logText().toStdString();
    EXPECT_EQ(driver->password(), QByteArray(GetParam().used));
    if (QByteArray(GetParam().key) != GetParam().used && *GetParam().key)
        EXPECT_FALSE(logText().contains(QString::fromLatin1(GetParam().key))) << "the bad value is not shown";
    ASSERT_TRUE(printerIdle());

    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    PaymentSet paid;
    paid.setAmount(0, CashCurrency(10000));
    cash->prepareReceiptProcessing(paid);
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash->docStorage().documentCount() == 1;
    }, 20000)) << logText().toStdString();
    ASSERT_TRUE(printerIdle());
    EXPECT_EQ(sim.salesByPayment(0), 8990);
    EXPECT_EQ(sim.executedCount(PIRIT_CLOSE_DOCUMENT), 1);
    EXPECT_EQ(sim.documentType(), 0);
}

INSTANTIATE_TEST_SUITE_P(Passwords, CashPiritTest,
                         ::testing::Values(PasswordCase{"", "QXEZ", "QXEZ"}, PasswordCase{"ABCD", "ABCD", "ABCD"},
                                           PasswordCase{"AB D", "QXEZ", "QXEZ"}, PasswordCase{"12345", "QXEZ", "QXEZ"}));
