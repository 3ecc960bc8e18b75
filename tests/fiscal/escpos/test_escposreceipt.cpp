// The test model behind the real front: the receipt prints into a file,
// byte for byte, and is booked once even when its first close failed.

#include "escposfixture.h"

#include "core/roundmethod.h"
#include "fiscal/escpos/escposbytes.h"
#include "fiscal/fiscalprinter.h"
#include "receipt/paymenttypes.h"
#include "receipt/receipt.h"

#include <QCoreApplication>
#include <QSignalSpy>

namespace {

// Runs a Receipt through the real front and driver, with an ordinary file as the printer, so the
// printed bytes can be read back. The counters, the pending operation and the close signal show
// whether a document was booked.
class EscposReceiptTest : public EscposDriverTest
{
protected:
    void SetUp() override
    {
        // The rounding method is set by a free function and is not part of the fixture, so it is
        // fixed here for the expected totals and set again in TearDown() for whatever runs next.
        setRoundMethod(ROUND_45);
        addPaymentType(QStringLiteral("Наличные"), PayType::PB_REMAINDER, 0, false);
        addPaymentType(QStringLiteral("Карта"), PayType::PB_REMAINDER, 1, false);
        front.setDriverCreator(QStringLiteral("ESCPOS"), [](bool debug, const QString &fiscal, const QString &own) {
            return static_cast<AbstractFiscal *>(new escpos::Fiscal(debug, fiscal, own));
        });
        // The device is a plain file in the test's directory; a test may point the same driver at
        // another path later with driver->init().
        ASSERT_TRUE(front.init(QStringLiteral("ESCPOS"), QStringLiteral("TEST"), printerFile(), 115200, false,
                               dir.path()));
        driver = static_cast<escpos::Fiscal *>(front.driver());
        QObject::connect(&front, &FiscalPrinter::setErrMessage, [this](const QString &t, int) { errors << t; });
        ASSERT_TRUE(receipt.restoreFromFile(dir.file(QStringLiteral("cheque"))));
        receipt.setCashier(CashierRecord(QStringLiteral("Иванова"), 7, QString()), QStringLiteral("007"));
        receipt.setCashNumber(1);
        receipt.setShiftId(QStringLiteral("261227"));
        receipt.setDocumentNumber(12);
    }
    void TearDown() override { setRoundMethod(ROUND_45); }

    QString printerFile() const { return dir.file(QStringLiteral("printer.prn")); }

    // Prices are in hundredths and quantities in thousandths: 8990 with 1000 is one piece at
    // 89.90, and 5000 with 2000 is two at 50.00.
    bool reg(const QString &code, const QString &name, qint32 price, qint32 quantity)
    {
        GoodsRecord g;
        g.code = code;
        g.name = name;
        g.price = CashCurrency(price);
        g.vatRate = PerCent(2000);
        return receipt.registerItem(g.code, g, CashQuantity(quantity), CashierRecord(), RightsEntry(), 0, false, false,
                                    QString(), QString(), -1, 0, QString());
    }
    // Puts the whole amount under payment number 0, the number the fixture gives to the first
    // payment type.
    static PaymentSet cash(qint32 amount)
    {
        PaymentSet p;
        p.setAmount(0, CashCurrency(amount));
        return p;
    }
    // Starts the queued tasks and waits until the front is idle again.
    bool run()
    {
        // False means that the tasks did not start or the front stayed busy for 20 seconds. True
        // means only that it became idle: a list that ended with a write error returns true too,
        // so callers look at errors for the outcome.
        if (!front.startTasks())
            return false;
        return testsupport::waitFor([&] { return !front.isBusy(); }, 20000);
    }

    FiscalPrinter front;
    escpos::Fiscal *driver = nullptr;
    Receipt receipt{nullptr, 1, nullptr};
    QStringList errors;
};

TEST_F(EscposReceiptTest, RefusedCloseClosedAgainIsBookedOnceAndASlipAfterItCommitsNothing)
{
    ASSERT_TRUE(reg(QStringLiteral("1001"), QStringLiteral("Молоко"), 8990, 1000));
    ASSERT_TRUE(reg(QStringLiteral("3003"), QStringLiteral("Вода"), 5000, 2000));

    // The paper runs out under the first close: every write fails.
    ASSERT_TRUE(driver->init(QStringLiteral("/dev/full"), 0));
    // Watches for the moment a close is really done; the count must stay 0 through the failed
    // attempt and reach 1 after the second.
    QSignalSpy closed(driver, &AbstractFiscal::signalCloseReceiptDone);
    // On Linux /dev/full opens normally and fails writes for lack of space. The close is therefore
    // accepted and the tasks start, and the fault surfaces in errors instead of a return value.
    ASSERT_TRUE(receipt.closeCheque(cash(20000), &front, QStringList(), false));
    ASSERT_TRUE(run());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith(QStringLiteral("Ошибка : Ошибка записи в устройство: ")))
        << errors.first().toStdString();
    EXPECT_EQ(driver->counters().totalSaleReceipts, 0);
    // The failed list has dropped its pending booking, so the slip printed next, which has a cut
    // of its own, finds nothing to commit.
    EXPECT_EQ(driver->pendingOperationCode(), escpos::Exchange::PendingNone);
    EXPECT_EQ(closed.size(), 0);

    // A card slip printed meanwhile opens its own document and books nothing.
    ASSERT_TRUE(driver->init(printerFile(), 0));
    // The driver now writes to the ordinary file again, with the same counters and the same
    // unclosed receipt behind it.
    ASSERT_TRUE(receipt.printSlips(&front, {QStringLiteral("СЛИП\nОДОБРЕНО")}, true));
    ASSERT_TRUE(run());
    EXPECT_EQ(driver->counters().totalSaleReceipts, 0);
    EXPECT_EQ(driver->counters().documentCounter, 0);
    // The slip must also leave no trace of the sale receipt that was being laid out when the write
    // failed.
    EXPECT_EQ(driver->counters().receiptState, EscposCounters::NoReceipt);
    EXPECT_TRUE(testsupport::readAll(printerFile()).contains("ОДОБРЕНО\n"));

    // Closed again: the receipt is laid out and booked once, with its own total.
    receipt.reloadFormatterScript();
    // The goods are not registered again: the receipt kept them after the failed close, and the
    // same 200.00 is paid.
    ASSERT_TRUE(receipt.closeCheque(cash(20000), &front, QStringList(), false));
    ASSERT_TRUE(run());
    // Still the single error of the first attempt, so the slip and the second close went through
    // without one.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(closed.size(), 1);
    const EscposCounters &c = driver->counters();
    EXPECT_EQ(c.totalSaleReceipts, 1);
    EXPECT_EQ(c.documentCounter, 1);
    // One at 89.90 and two at 50.00 make 8990 + 10000 = 18990. Had the items of the failed attempt
    // been kept in the counters, this would be twice as much.
    EXPECT_EQ(c.shiftSalesByDepartment[0].value(), 18990);
    // 20000 was handed over and 1010 is change, so the drawer gains 18990 and not the amount paid.
    EXPECT_EQ(c.cashInDrawer.value(), 18990);
    EXPECT_EQ(c.receiptState, EscposCounters::NoReceipt);
    const QByteArray printed = testsupport::readAll(printerFile());
    EXPECT_TRUE(printed.contains(QStringLiteral("ИТОГ     =189.90").toUtf8())) << printed.constData();
    EXPECT_TRUE(printed.endsWith(escposCut() + escposInitialize())); // the print switch after the cut

    // A later slip commits no stale booking.
    ASSERT_TRUE(receipt.printSlips(&front, {QStringLiteral("СЛИП")}, true));
    ASSERT_TRUE(run());
    // The slip ends with a cut as well, so unchanged counters show that the booking was cleared
    // when it was committed.
    EXPECT_EQ(c.totalSaleReceipts, 1);
    EXPECT_EQ(c.documentCounter, 1);
    EXPECT_EQ(closed.size(), 1);
}

TEST_F(EscposReceiptTest, AnOpenReceiptLeftByAKilledDeskIsDroppedByTheNextDocument)
{
    {
        // The desk was killed after the items were laid out.
        escpos::Fiscal before(false, dir.file(QStringLiteral("f2")), dir.file(QStringLiteral("c2")));
        // The list is not sent anywhere. Laying out the item is enough to open a sale receipt in
        // the driver's state, and that state is on disk by the time this driver is destroyed.
        FiscalCommandList l;
        before.printRecItem(l, QStringLiteral("Молоко"), CashCurrency(8990), CashQuantity(1000), 1, 1, 1, QString(), 0,
                            0, QString());
    }
    // Given the same two paths, a new driver takes up the stored state and finds the receipt open.
    escpos::Fiscal after(false, dir.file(QStringLiteral("f2")), dir.file(QStringLiteral("c2")));
    ASSERT_EQ(after.counters().receiptState, EscposCounters::SaleReceipt);
    FiscalCommandList l;
    // The open receipt is dropped while the reset is being built, before any byte is sent; the
    // list itself holds nothing but the initialize command.
    EXPECT_TRUE(after.resetPrinter(l));
    EXPECT_EQ(commandBytes(l), QList<QByteArray>{escposInitialize()});
    EXPECT_EQ(after.counters().receiptState, EscposCounters::NoReceipt);
    EXPECT_EQ(after.counters().receiptDepartmentTotal().value(), 0);
    // Saved: a second restart finds no receipt open either.
    escpos::Fiscal again(false, dir.file(QStringLiteral("f3")), dir.file(QStringLiteral("c2")));
    // This driver shares only the second path with the others, so the receipt state it reads comes
    // from there and not from the first.
    EXPECT_EQ(again.counters().receiptState, EscposCounters::NoReceipt);
}

} // namespace
