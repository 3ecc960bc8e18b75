// A desk with a Pirit register: the engine creates the driver it registered
// for the type, hands it the DevicePassword text and prints a sale on the
// simulated register; a close handed over before a stop is settled at the
// next start; a cash movement ends no receipt.

#include "enginefixture.h"
#include "printerwaits.h"

#include "fiscal/pirit/fp_pirit.h"
#include "fiscal/pirit/piritprotocol.h"
#include "piritsim/piritsimulator.h"
#include "receipt/closedreceiptrecord.h"
#include "receipt/paymentset.h"
#include "receipt/printeroperations.h"

namespace {

// The key is taken by value because it is rewritten into a whole config line: "ABCD" becomes
// "DevicePassword=ABCD" plus a line break. An empty key adds no line at all, which leaves the
// driver to its own password. Payment0 is the cash payment that the tests fill with setAmount(0,
// ...).
QByteArray piritConfig(const PiritSimulator &sim, QByteArray passwordKey)
{
    if (!passwordKey.isEmpty())
        passwordKey = "DevicePassword=" + passwordKey + "\n";
    return "[CASH]\nShiftCashierLogic=1\n[FISCAL_PRINTER]\nType=PIRIT\nModel=PIRIT_2F\nDevice="
           + sim.portName().toUtf8() + "\nBaudRate=115200\n" + passwordKey
           + "[PAYMENT]\nPayment0=Наличными, EMPTY, 0\nSinglePayType=0\n";
}


struct PasswordCase {
    const char *key;      // the DevicePassword line, empty for none
    // The trailing underscore is needed because register is a reserved word in C++.
    const char *register_; // the register's password
    const char *used;     // what the driver puts into its frames
};

class CashPiritTest : public EngineFixture, public ::testing::WithParamInterface<PasswordCase>
{
protected:
    // GoogleTest runs the constructor before SetUp, so the port name exists by the time the engine
    // asks config() for it. ASSERT macros cannot be used in a constructor, so the result is kept
    // for the test body to check.
    CashPiritTest()
    {
        sim.setPassword(GetParam().register_);
        m_started = sim.start();
    }

    QByteArray config() const override { return piritConfig(sim, GetParam().key); }
    // The member hides the free function of the same name, so the call needs the leading :: to
    // reach it.
    bool printerIdle() { return ::printerIdle(*cash); }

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
    // Applies to a key that was given but not taken over: "AB D" and "12345" both end as QXEZ. An
    // empty key is skipped because every log contains the empty string, and "ABCD" because it is
    // the password in use.
    if (QByteArray(GetParam().key) != GetParam().used && *GetParam().key) {
        EXPECT_FALSE(logText().contains(QString::fromLatin1(GetParam().key))) << "the bad value is not shown";
    }
    ASSERT_TRUE(printerIdle());

    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    PaymentSet paid;
    // Amounts are in kopecks: 100.00 is handed over for milk at 89.90, and the register must count
    // 8990 as sales, not the 10000 tendered.
    paid.setAmount(0, CashCurrency(10000));
    cash->prepareReceiptProcessing(paid);
    ASSERT_TRUE(documentsStored(*cash, 1)) << logText().toStdString();
    ASSERT_TRUE(printerIdle());
    EXPECT_EQ(sim.salesByPayment(0), 8990);
    EXPECT_EQ(sim.executedCount(PIRIT_CLOSE_DOCUMENT), 1);
    EXPECT_EQ(sim.documentType(), 0);
}

INSTANTIATE_TEST_SUITE_P(Passwords, CashPiritTest,
                         ::testing::Values(PasswordCase{"", "QXEZ", "QXEZ"}, PasswordCase{"ABCD", "ABCD", "ABCD"},
                                           PasswordCase{"AB D", "QXEZ", "QXEZ"}, PasswordCase{"12345", "QXEZ", "QXEZ"}));

namespace {

// A desk on the register with the default password.
class PiritDeskTest : public EngineFixture
{
protected:
    // The register must be running before the base SetUp, because config() puts its port name into
    // the engine's settings.
    void SetUp() override
    {
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        EngineFixture::SetUp();
    }
    QByteArray config() const override { return piritConfig(sim, QByteArray()); }
    bool printerIdle() { return ::printerIdle(*cash); }
    // The chain stops at the first refusal, so the tasks are started only when both the document
    // and its sum were accepted. The result is true only once the printer has come to rest.
    bool cashIn(int kopecks)
    {
        FiscalPrinter &printer = cash->fiscalPrinter();
        return printer.openDocument(FDK_CASH_IN, QStringLiteral("Иванова"), QString())
               && printer.printRecCashIn(CashCurrency(kopecks)) && printer.startTasks() && printerIdle();
    }

    PiritSimulator sim;
};

TEST_F(PiritDeskTest, ACashInWithAReceiptOpenEndsNoReceiptAndUsesNoNumber)
{
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    // Read after the first item, so that nothing but the cash-in can account for a change.
    const auto number = cash->docNumber().value();
    ASSERT_TRUE(cashIn(50000));
    settle();
    EXPECT_EQ(sim.drawerCash(), 50000);
    EXPECT_EQ(sim.fiscalDocuments(), 0);
    EXPECT_EQ(receipt().itemCount(), 1) << "the receipt stays open";
    EXPECT_EQ(cash->docNumber().value(), number);
    EXPECT_EQ(cash->docStorage().documentCount(), 0);
    EXPECT_FALSE(feedKinds().contains(QStringLiteral("closeCheque")));
}

// A close handed to the register just before the program stopped.
class PiritRestartTest : public PiritDeskTest
{
protected:
    enum DeviceOutcome { NotRegistered, Registered, LeftOpen };

    // Brings the desk to the moment after a hand-over, puts the register into the wanted state and
    // starts the engine again. The simulator belongs to the fixture and keeps running, so its
    // counters and any open document survive the restart. NotRegistered needs no step of its own:
    // the register is left as the hand-over left it.
    void handOverAndStop(DeviceOutcome outcome)
    {
        ClosedReceiptRecord::Entry entry;
        ASSERT_TRUE(handOverReceipt(*cash, milkBarcode(), &entry));
        uuid = entry.receiptUuid;
        if (outcome == Registered) {
            // A document moves the register's counter past the recorded one.
            ASSERT_TRUE(cashIn(100));
        } else if (outcome == LeftOpen) {
            ASSERT_TRUE(leaveSaleOpenOnDevice(*cash, FDK_SALE));
            ASSERT_EQ(sim.documentType(), int(PDT_SALE));
        }
        // Taken after the cash-in and before the restart, so that only a close sent by the
        // restarted engine can raise the count.
        closes = sim.executedCount(PIRIT_CLOSE_DOCUMENT);
        startEngine();
        ASSERT_TRUE(printerIdle());
        settle();
    }

    QString uuid;
    int closes = 0;
};

// Only the cash-in moved the counter, and the simulator holds no fiscal document. The receipt is
// booked all the same, which shows that the engine decides by the counter.
TEST_F(PiritRestartTest, ACloseTheRegisterCountedPastIsBookedWithoutPrinting)
{
    handOverAndStop(Registered);
    expectBookedAtStart(*cash, uuid);
    EXPECT_EQ(sim.executedCount(PIRIT_CLOSE_DOCUMENT), closes) << "nothing was closed again";
    EXPECT_EQ(sim.fiscalDocuments(), 0);
}

TEST_F(PiritRestartTest, ACloseTheRegisterDidNotCountLeavesTheReceiptOpen)
{
    handOverAndStop(NotRegistered);
    expectOpenAtStart(*cash, uuid);
}

// The cancelled sale must leave the receipt with its line and its uuid. Another product is then
// added, and one sale of 8990 + 5000 = 13990 kopecks is closed, stored under the uuid the receipt
// had before the stop.
TEST_F(PiritRestartTest, AReceiptLeftOpenOnTheRegisterIsCancelledAndClosedWholeLater)
{
    handOverAndStop(LeftOpen);
    EXPECT_EQ(sim.documentType(), 0);
    EXPECT_EQ(sim.executedCount(PIRIT_CANCEL_DOCUMENT), 1);
    ASSERT_EQ(receipt().itemCount(), 1);
    EXPECT_EQ(receipt().receiptUuid(), uuid);
    EXPECT_EQ(cash->docStorage().documentCount(), 0);
    EXPECT_EQ(sim.fiscalDocuments(), 0);

    ASSERT_TRUE(cash->productCode(QStringLiteral("3003")));
    ASSERT_TRUE(printerIdle());
    PaymentSet paid;
    paid.setAmount(0, CashCurrency(8990 + 5000));
    cash->prepareReceiptProcessing(paid);
    ASSERT_TRUE(documentsStored(*cash, 1)) << logText().toStdString();
    ASSERT_TRUE(printerIdle());
    EXPECT_EQ(sim.fiscalDocuments(), 1);
    EXPECT_EQ(sim.salesByPayment(0), 8990 + 5000);
    EXPECT_EQ(cash->docStorage().documentAt(0)->guid.value(), uuid);
    EXPECT_EQ(receipt().itemCount(), 0);
}

} // namespace
