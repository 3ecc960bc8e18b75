#include "fiscal/pirit/piritprotocol.h"
#include "piritsim/piritsimulator.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QSerialPort>
#include <QTextCodec>

namespace {

const QByteArray kPassword = "QXEZ";

// The simulator driven byte by byte through its terminal.
class PiritSimulatorTest : public ::testing::Test
{
protected:
    // The port name exists only once the simulator has started.
    void SetUp() override
    {
        ASSERT_TRUE(sim.start());
        port.setPortName(sim.portName());
        ASSERT_TRUE(port.open(QIODevice::ReadWrite));
    }

    // Returns as soon as at least the expected number of bytes has arrived, or with whatever came
    // after three seconds. The result may therefore be shorter or longer, and callers have to
    // check its content.
    QByteArray exchange(const QByteArray &request, int expected)
    {
        port.write(request);
        QByteArray got;
        testsupport::waitFor([&] {
            got += port.readAll();
            return got.size() >= expected;
        }, 3000);
        return got;
    }

    PiritSimulator sim;
    QSerialPort port;
};

} // namespace

TEST_F(PiritSimulatorTest, LinkBytes)
{
    EXPECT_EQ(exchange(QByteArray(1, pirit::ENQ), 1), QByteArray(1, pirit::ACK));
    QByteArray bad = piritStatusRequest(kPassword);
    // Swaps the last checksum digit for one that is sure to differ: '0' becomes '1' and anything
    // else becomes '0'.
    bad[bad.size() - 1] = bad.at(bad.size() - 1) == '0' ? '1' : '0';
    EXPECT_EQ(exchange(bad, 1), QByteArray(1, pirit::NAK));
    // A frame with a bad checksum is refused before it counts as a received command.
    EXPECT_EQ(sim.receivedCommands().size(), 0);

    // The delay keeps the request unanswered while the ENQ behind it arrives, so SYN has to come
    // ahead of the answer.
    sim.setAnswerDelayMs(300);
    const QByteArray answer = exchange(piritStatusRequest(kPassword) + QByteArray(1, pirit::ENQ), 1);
    EXPECT_EQ(answer.left(1), QByteArray(1, pirit::SYN)); // busy with the request
}

TEST_F(PiritSimulatorTest, WrongPasswordIsAnsweredSixUnrun)
{
    const QByteArray answer = exchange(piritBeep("ABCD"), 11);
    // Command 82 with error 06. The beep must not count as an executed change either.
    EXPECT_EQ(answer.mid(2, 4), QByteArray("8206"));
    EXPECT_EQ(sim.executedChanges(), 0);
}

TEST_F(PiritSimulatorTest, CloseAnswerCarriesTheFiscalDocumentOnNewModelsOnly)
{
    for (int model : {8, 5}) {
        SCOPED_TRACE(model);
        sim.setModelCode(model);
        sim.setNeedBeginWork(false);
        exchange(piritOpenDocument(kPassword, PDT_SALE, QStringLiteral("K")), 11);
        exchange(piritAddItem(kPassword, QStringLiteral("x"), CashQuantity(1000), CashCurrency(100), 1, 1, 1), 11);
        exchange(piritPayment(kPassword, 0, CashCurrency(100)), 11);
        const QByteArray close = exchange(model >= 8 ? piritCloseDocument(kPassword, true, QStringLiteral("a@b"))
                                                     : piritCloseDocument(kPassword, true), 11);
        ASSERT_EQ(close.mid(2, 4), QByteArray("3100"));
        const QList<QByteArray> fields = close.mid(6, close.indexOf(pirit::ETX) - 6).split(pirit::FS);
        if (model >= 8) {
            ASSERT_GE(fields.size(), 3);
            EXPECT_EQ(QTextCodec::codecForName("IBM 866")->toUnicode(fields.at(2)),
                      QString::fromUtf8("ФД № %1 ФПД %2").arg(sim.documentCounter()).arg(1000000 + sim.fiscalDocuments()));
            EXPECT_EQ(sim.lastAddress(), QStringLiteral("a@b"));
        } else {
            // Splitting empty data gives one empty piece, so this means an answer with no fields
            // at all.
            EXPECT_EQ(fields, QList<QByteArray>{QByteArray()});
        }
    }
    // Changing the model keeps the counters, so both rounds add up.
    EXPECT_EQ(sim.fiscalDocuments(), 2);
    EXPECT_EQ(sim.executedCount(PIRIT_CLOSE_DOCUMENT), 2);
}

TEST_F(PiritSimulatorTest, RegistersAfterASale)
{
    sim.setNeedBeginWork(false);
    exchange(piritOpenDocument(kPassword, PDT_SALE, QStringLiteral("K")), 11);
    exchange(piritAddItem(kPassword, QStringLiteral("x"), CashQuantity(2000), CashCurrency(150), 1, 1, 1), 11);
    exchange(piritReceiptDiscount(kPassword, QStringLiteral("d"), CashCurrency(50)), 11);
    exchange(piritPayment(kPassword, 0, CashCurrency(200)), 11);
    exchange(piritPayment(kPassword, 1, CashCurrency(100)), 11);
    exchange(piritCloseDocument(kPassword, true, QString()), 11);
    // Two at 1.50 less 0.50 is 2.50, while 2.00 cash and 1.00 by card are paid. The 0.50 of change
    // comes out of the cash, leaving 1.50 there and 1.00 on the card.
    EXPECT_EQ(sim.salesByPayment(0), 150);
    EXPECT_EQ(sim.salesByPayment(1), 100);
    EXPECT_EQ(sim.drawerCash(), 150);
    const QByteArray sales = exchange(piritRegisterRequest(kPassword, 3), 20);
    // The answer repeats the register number and then gives the sums by payment type. The literals
    // are split after each \x1c so that a following digit is not read as part of the escape.
    EXPECT_TRUE(sales.contains("3\x1c" "1.50\x1c" "1.00\x1c" ".00\x1c" ".00\x1c")) << sales.toStdString();
    const QByteArray discounts = exchange(piritRegisterRequest(kPassword, 9), 14);
    EXPECT_TRUE(discounts.contains("9\x1c" ".50\x1c"));
}
