// The engine's Loymax side: the settings section, the amounts and texts the
// module hands back, the cheque the subtotal builds, and what a restart
// does with the operations stored for a receipt.
#include "cashfixture.h"
#include "enginefixture.h"
#include "settingsexpect.h"

#include "engine/cash.h"
#include "loymax/loymaxmodule.h"
#include "loymax/modulestorage.h"
#include "receipt/closedreceiptrecord.h"
#include "receipt/receipt.h"
#include "support/httppeer.h"

#include <gtest/gtest.h>

namespace {

using testsupport::HttpAnswer;
using testsupport::HttpRequest;

// The order here is the expected reading order. SSLCertificate, Username and Password are missing
// from the table of defaults in the first test, so the order loop is the check that they are read
// at all.
const char *const kLoymaxKeys[] = {"Enabled",  "PrintSlip", "PrintGoodsOnSlip", "URL",         "SSLCertificate",
                                   "Username", "Password",  "Timeout",          "StoragePath", "UnsentDelay"};

class CashLoymaxSettingsTest : public CashFixture
{
};

TEST_F(CashLoymaxSettingsTest, EnabledSectionIsReadInOrderWithItsDefaults)
{
    // The password is a word that occurs nowhere else, so the search of the log further down can
    // only hit a leaked password. UnsentDelay is given as well: the 60 in the table is this line's
    // value, not a default.
    writeConfig("[LOYMAX]\nEnabled=1\nPassword=geheim-55\nUnsentDelay=60\n");
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    const Setting defaults[] = {
        {"LOYMAX", "Enabled", "1"},      {"LOYMAX", "PrintSlip", "1"},   {"LOYMAX", "PrintGoodsOnSlip", "1"},
        {"LOYMAX", "URL", ""},           {"LOYMAX", "Timeout", "10000"}, {"LOYMAX", "StoragePath", "./storage/loymax"},
        {"LOYMAX", "UnsentDelay", "60"},
    };
    expectEffective(currentIni(), defaults);
    const QStringList order = readOrder(logText());
    int previous = order.indexOf(QStringLiteral("LOYALTY/Enabled"));
    // A key that was not read has index -1. With previous known to be 0 or more, such a key fails
    // the comparison in the loop; without this check a missing LOYALTY section would weaken the
    // first comparison.
    ASSERT_GE(previous, 0);
    for (const char *key : kLoymaxKeys) {
        const int at = order.indexOf(QStringLiteral("LOYMAX/%1").arg(QLatin1String(key)));
        ASSERT_GT(at, previous) << key;
        previous = at;
    }
    EXPECT_FALSE(logText().contains(QStringLiteral("geheim-55")));
    loymax::Module &module = cash.loymaxModule();
    EXPECT_TRUE(module.isEnabled());
    EXPECT_EQ(module.client().timeout(), 10000);
    // The queue of unsent operations has a client of its own, so the configured timeout has to
    // reach both clients.
    EXPECT_EQ(module.unsent().client().timeout(), 10000);
    // UnsentDelay is scaled on its way in, 60 becoming 60000, while Timeout arrives unchanged as
    // 10000. A change of unit in one of them must not be copied to the other.
    EXPECT_EQ(module.unsent().delay(), 60 * 1000);
    EXPECT_TRUE(QFileInfo(QStringLiteral("storage/loymax")).isDir());
    // The results are connected: a write error reaches the engine once.
    emit module.signalWriteError(QStringLiteral("/nowhere/loymax"));
    EXPECT_EQ(logText().count(QStringLiteral("Error: write to /nowhere/loymax failed.")), 1);
}

TEST_F(CashLoymaxSettingsTest, DisabledModuleReadsNoOtherKeyAndStoresNothing)
{
    // URL and StoragePath are filled in so that the module would have something to read and a
    // folder to create if it ignored the switch.
    writeConfig("[LOYMAX]\nEnabled=0\nURL=http://127.0.0.1:1/\nStoragePath=./lm\n");
    Cash cash;
    ASSERT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
    const QByteArray ini = currentIni();
    EXPECT_EQ(effective(ini, QStringLiteral("LOYMAX"), QStringLiteral("Enabled")), QStringLiteral("0"));
    for (const char *key : kLoymaxKeys) {
        if (qstrcmp(key, "Enabled") != 0)
            EXPECT_TRUE(effective(ini, QStringLiteral("LOYMAX"), QLatin1String(key)).isNull()) << key;
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("lm")));
    EXPECT_FALSE(cash.loymaxModule().isEnabled());
    // The reverse of the last check in the test above: while the module is off its signals lead
    // nowhere, so the emitted path must not show up in the log.
    emit cash.loymaxModule().signalWriteError(QStringLiteral("/nowhere/loymax"));
    EXPECT_FALSE(logText().contains(QStringLiteral("/nowhere/loymax")));
}

// The engine with the module on, the service played by a loopback peer that
// accepts every confirmation and cancellation.
class CashLoymaxTest : public EngineFixture
{
protected:
    QByteArray config() const override
    {
        // The peer's URL is known only once the peer exists. Calling peer() here creates it if
        // need be, so the engine gets a working address.
        return "[CASH]\nShiftCashierLogic=1\n[LOYMAX]\nEnabled=1\nURL=" + peer().url(QStringLiteral("/lm")).toLatin1()
               + "\n";
    }
    static testsupport::HttpPeer &peer()
    {
        // Created at the first call and then kept until the process ends, so the tests of this
        // class share one peer and one list of requests. The responder gives the same success
        // answer to whatever is asked; a test tells the operations apart by the request bodies.
        static testsupport::HttpPeer *p = [] {
            auto *made = new testsupport::HttpPeer;
            made->setResponder([](const HttpRequest &) {
                HttpAnswer a;
                a.body = "<XMLResponse><Version>2.2</Version><ErrorCode>0</ErrorCode></XMLResponse>";
                return a;
            });
            return made;
        }();
        return *p;
    }
    void SetUp() override
    {
        // The list still holds the requests of the test before. It is emptied before the base
        // class starts the engine, because clearing it afterwards could drop requests sent during
        // that start.
        peer().requests.clear();
        EngineFixture::SetUp();
    }
    loymax::Module &module() { return cash->loymaxModule(); }

    // The dialogue data of a paid receipt as the module stores it.
    void storePaidDialogue(unsigned chequeNumber)
    {
        // Fills the data source by hand, without a call to the service, and saves it for the next
        // startEngine to load. The cheque number decides what that start makes of it, as it is
        // compared with the open receipt or the close record. A failed ASSERT leaves only this
        // helper, not the test that called it.
        loymax::DataSource &data = module().dataSource();
        loymax::Cheque cheque;
        cheque.chequeNumber = QString::number(chequeNumber);
        data.setCheque(cheque);
        data.setDiscountSum(CashCurrency(899));
        data.setAvailableAmount(CashCurrency(5000));
        data.setBonusAmount(CashCurrency(2000));
        data.setCardNumber(QStringLiteral("****2345"));
        data.setPaymentTransactionId(12345);
        data.setOperationIds({QStringLiteral("PAY-OP")});
        data.setPaymentDone(true);
        ASSERT_TRUE(module().storage()->save());
    }
    void writeCloseRecord(int documentNumber, ClosedReceiptRecord::Stage stage)
    {
        // The uuid is a fixed one that belongs to no receipt of the test, so the document number
        // is the link between this record and the stored cheque.
        ClosedReceiptRecord::Entry entry;
        entry.receiptUuid = QStringLiteral("0123456789abcdef");
        entry.documentNumber = documentNumber;
        entry.stage = stage;
        ASSERT_TRUE(receipt().closeRecord().write(entry));
    }
    int requestsWith(const QByteArray &part)
    {
        int n = 0;
        for (const HttpRequest &r : peer().requests)
            n += r.body.contains(part) ? 1 : 0;
        return n;
    }
    bool waitForRequest(const QByteArray &part)
    {
        // Events are handled inside the condition, since the request is sent and received through
        // the event loop. A request from before the call counts too, so a test that starts the
        // engine repeatedly has to clear the list first.
        return testsupport::waitFor(
            [&] {
                settle();
                return requestsWith(part) > 0;
            },
            10000);
    }
};

TEST_F(CashLoymaxTest, AmountsReachTheReceiptAndTheDiscountLowersTheAvailableAmount)
{
    ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
    emit module().signalFinishDirectDiscount(CashCurrency(899));
    EXPECT_EQ(receipt().loymaxDiscount(), CashCurrency(899));
    // The expected value is the receipt's own total and not a fixed number: after the discount the
    // module's available amount and the receipt have to agree.
    EXPECT_EQ(module().dataSource().availableAmount(), receipt().receiptTotal(0));
    emit module().signalFinishPayment(CashCurrency(2000));
    EXPECT_EQ(receipt().loymaxPayment(), CashCurrency(2000));
    // A refund goes to the same receipt amount as the direct discount.
    emit module().signalFinishRefund(CashCurrency(500));
    // The refund replaces the amount and is not added to it: 899 followed by 500 leaves 500, not
    // 1399.
    EXPECT_EQ(receipt().loymaxDiscount(), CashCurrency(500));
    emit module().signalSetChequeText(QStringLiteral("\nВозврат бонусов: 5.00\n"));
    EXPECT_EQ(receipt().loymaxText(), QStringLiteral("\nВозврат бонусов: 5.00\n"));
}

TEST_F(CashLoymaxTest, SubtotalHandsTheReceiptAsALoymaxCheque)
{
    ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
    ASSERT_TRUE(cash->productCode(QStringLiteral("3003")));
    cash->startLoymax();
    const loymax::Cheque &cheque = module().dataSource().cheque();
    EXPECT_EQ(cheque.chequeNumber, QString::number(cash->docNumber().value()));
    EXPECT_EQ(cheque.chequeDate, receipt().startTime());
    ASSERT_EQ(cheque.lines.size(), 2);
    // Positions count from 1 while the list counts from 0, so lines[0] carries posId 1 and
    // lines[1] posId 2.
    EXPECT_EQ(cheque.lines[0].posId, 1u);
    EXPECT_EQ(cheque.lines[0].goodsId, QStringLiteral("1001"));
    EXPECT_EQ(cheque.lines[0].name, QStringLiteral("Молоко"));
    EXPECT_EQ(cheque.lines[0].amount, CashCurrency(8990));
    EXPECT_EQ(cheque.lines[1].posId, 2u);
    // Quantities are in thousandths: one piece is 1000.
    EXPECT_EQ(cheque.lines[1].quantity, CashQuantity(1000));
    EXPECT_EQ(module().dataSource().availableAmount(), receipt().receiptTotal(0));
    EXPECT_EQ(module().currentRequest().balances.items.size(), 1);
    // A finished payment is not started again.
    module().dataSource().setPaymentDone(true);
    // The 1 is a marker. A dialogue that started again would overwrite it with the receipt total,
    // so finding it unchanged shows that startLoymax left a paid receipt alone.
    module().dataSource().setAvailableAmount(CashCurrency(1));
    cash->startLoymax();
    EXPECT_EQ(module().dataSource().availableAmount(), CashCurrency(1));
}

TEST_F(CashLoymaxTest, RestartWithTheReceiptHandsItsDiscountAndPaymentBack)
{
    ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
    // The stored cheque gets the number of the open receipt. That match lets the restart give the
    // amounts back; with a foreign number the operations would be settled as in the last test.
    storePaidDialogue(cash->docNumber().value());
    startEngine();
    ASSERT_EQ(receipt().itemCount(), 1);
    EXPECT_EQ(receipt().loymaxDiscount(), CashCurrency(899));
    EXPECT_EQ(receipt().loymaxPayment(), CashCurrency(2000));
    EXPECT_TRUE(module().hasDataSourceItems()) << "kept for the receipt's own close";
    // The text shows roubles: the stored 2000 kopecks appear as 20.00.
    EXPECT_TRUE(module().paymentText().contains(QStringLiteral("Списано бонусов: 20.00")));
}

TEST_F(CashLoymaxTest, ACloseTheRestartBooksConfirmsTheReceiptsOperations)
{
    ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
    storePaidDialogue(cash->docNumber().value());
    ClosedReceiptRecord::Entry entry;
    // Here the record carries the uuid and number of the receipt that is really open, unlike the
    // one from writeCloseRecord. Booked tells the restart that the sale took place, so it finishes
    // the close, empties the receipt and confirms the stored operation.
    entry.receiptUuid = receipt().receiptUuid();
    entry.documentNumber = receipt().documentNumber();
    entry.stage = ClosedReceiptRecord::Booked;
    ASSERT_TRUE(receipt().closeRecord().write(entry));
    startEngine();
    ASSERT_TRUE(waitForRequest("<Confirms>")) << logText().right(3000).toStdString();
    EXPECT_TRUE(peer().requests.last().body.contains("OperationID=\"PAY-OP\""));
    // Confirming and cancelling exclude each other: a sale that was booked must not have its
    // bonuses given back.
    EXPECT_EQ(requestsWith("<Cancels>"), 0);
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_FALSE(module().hasDataSourceItems());
}

TEST_F(CashLoymaxTest, RestartWithoutTheReceiptConfirmsWhatTheCloseRecordBooked)
{
    struct Case
    {
        int documentOffset; // the close record's number against the stored cheque's
        ClosedReceiptRecord::Stage stage;
        bool record;
        const char *sent; // "" for nothing
    };
    // Confirmation needs a record that is both about the stored cheque and past booking. Offset -1
    // makes it number 39 against cheque 40: that record speaks of another receipt, so even Done
    // leads to a cancel, just as no record does. At HandedToPrinter the outcome is open, and
    // neither is sent.
    const Case cases[] = {
        {0, ClosedReceiptRecord::Booked, true, "<Confirms>"},
        {0, ClosedReceiptRecord::Done, true, "<Confirms>"},
        {-1, ClosedReceiptRecord::Done, true, "<Cancels>"},
        {0, ClosedReceiptRecord::Done, false, "<Cancels>"},
        {0, ClosedReceiptRecord::HandedToPrinter, true, ""},
    };
    for (const Case &c : cases) {
        // Each round looks at the peer's requests as if they were its own, so those of the round
        // before have to go first.
        peer().requests.clear();
        const unsigned number = 40;
        storePaidDialogue(number);
        // The record file outlives the round. Left in place, the case without a record would still
        // find the one written before it.
        QFile::remove(receipt().closeRecord().path());
        if (c.record)
            writeCloseRecord(int(number) + c.documentOffset, c.stage);
        startEngine();
        settle();
        EXPECT_EQ(receipt().itemCount(), 0);
        EXPECT_EQ(receipt().loymaxPayment(), CashCurrency(0)) << "no receipt to take it";
        // The stored dialogue is gone after the start in each case, even when nothing was sent, so
        // a further start cannot settle the same operation again.
        EXPECT_FALSE(module().hasDataSourceItems()) << c.stage << " " << c.documentOffset;
        // Tests the first character: an empty string means that no request is expected.
        if (*c.sent) {
            ASSERT_TRUE(waitForRequest(c.sent)) << c.sent;
            EXPECT_TRUE(peer().requests.last().body.contains("OperationID=\"PAY-OP\""));
            // Answered and off the queue before the next start.
            ASSERT_TRUE(testsupport::waitFor(
                [&] {
                    // An operation stays queued until its answer has been handled. One left over
                    // would go out during the next round and be counted there, most visibly in the
                    // case that expects silence.
                    settle();
                    return module().unsent().entries().isEmpty();
                },
                10000));
        } else {
            // Nothing can be waited for when nothing should come, so the event loop gets another
            // turn before the list is checked. The log line then tells a deliberate stop from a
            // dialogue that was simply not seen.
            settle();
            EXPECT_TRUE(peer().requests.isEmpty());
            EXPECT_TRUE(logText().contains(QStringLiteral("stopped at the printer hand-over")));
        }
    }
}

} // namespace
