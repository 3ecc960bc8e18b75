// The Shtrih-M driver end to end: the real front, the driver and its
// exchange on one side of a pseudo-terminal, the simulated register on the
// other; each document is checked on the simulator's registers.

#include "fiscal/fiscalprinter.h"
#include "fiscal/fp_shtrih.h"
#include "fiscal/registercache.h"
#include "receipt/paymentset.h"
#include "receipt/paymenttypes.h"
#include "shtrihsim/shtrihsimulator.h"
#include "support/fastshtrih.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTextCodec>

namespace {

QByteArray cp1251(const char *utf8)
{
    return QTextCodec::codecForName("Windows-1251")->fromUnicode(QString::fromUtf8(utf8));
}

class ShtrihEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addPaymentType(cashPaymentTypeName(), 0, 0, false);
        addPaymentType(QStringLiteral("Банковская карта"), 0, 1, false);

        sim.setModel(250, QString::fromUtf8("ШТРИХ-М-01Ф"));
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        useFastShtrihDriver(front, &driver);
        ASSERT_TRUE(front.init(QStringLiteral("SHTRIHM"), QStringLiteral("SHTRIH_M_01F"), sim.portName(), 115200,
                               false, dir.path()));
        QObject::connect(&front, &FiscalPrinter::commandDone, [this](int code) { done << code; });
        QObject::connect(&front, &FiscalPrinter::setErrMessage,
                         [this](const QString &text, int) { errors << text; });
        // As at start-up: the readiness check learns the model, the storage
        // number and the line widths the item texts are cut to.
        ASSERT_TRUE(front.getPrinterReady());
        ASSERT_TRUE(run());
    }

    // Starts the queued tasks after the readiness check and waits for the end.
    bool run()
    {
        const int before = done.size();
        if (!front.startIfReadyPrint())
            return false;
        const bool ended = testsupport::waitFor([&] { return done.size() > before || !errors.isEmpty(); }, 20000);
        return ended && errors.isEmpty() && done.size() > before && done.last() == 0;
    }

    PaymentSet payments(qint32 cash, qint32 card)
    {
        PaymentSet set;
        set.setAmount(0, CashCurrency(cash));
        set.setAmount(1, CashCurrency(card));
        return set;
    }

    bool sale(int kind, qint32 cash, qint32 card)
    {
        bool ok = front.openDocument(kind, QString::fromUtf8("Иванова И.И."), QString());
        if (kind == FDK_SALE) {
            ok = front.printRecItem(QString::fromUtf8("Хлеб"), CashCurrency(4550), CashQuantity(2000), 1, 1, 1,
                                    QString(), 0, 0, QString())
                 && ok;
            ok = front.printRecItem(QString::fromUtf8("Молоко"), CashCurrency(8990), CashQuantity(1500), 2, 2, 1,
                                    QString(), 0, 0, QString())
                 && ok;
        } else {
            ok = front.printRecRefund(QString::fromUtf8("Хлеб"), CashCurrency(4550), CashQuantity(1000), 1, 1, 1,
                                      QString(), 0)
                 && ok;
        }
        ok = front.endFiscalDocument(payments(cash, card), CashCurrency(), QString(), QString()) && ok;
        return ok;
    }

    testsupport::ScratchDir dir;
    ShtrihSimulator sim;
    FiscalPrinter front;
    FP_Shtrih *driver = nullptr;
    QList<int> done;
    QStringList errors;
};

} // namespace

TEST_F(ShtrihEndToEnd, SaleWithTwoItemsPaidInCashAndByCard)
{
    QSignalSpy closed(&front, &FiscalPrinter::endReceiptDone);
    // 2 x 45.50 + 1.5 x 89.90 = 91.00 + 134.85 = 225.85; 100.00 by card, 130.00 cash.
    ASSERT_TRUE(sale(FDK_SALE, 13000, 10000));
    ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();

    ASSERT_EQ(sim.fiscalReceipts().size(), 1);
    const ShtrihSimulator::Receipt &r = sim.fiscalReceipts().first();
    EXPECT_EQ(r.type, 0);
    ASSERT_EQ(r.items.size(), 2);
    EXPECT_EQ(r.items[0].command, 0xFF46);
    EXPECT_EQ(r.items[0].quantityMilli, 2000);
    EXPECT_EQ(r.items[0].price, 4550);
    EXPECT_EQ(r.items[1].department, 2);
    EXPECT_TRUE(r.items[1].text.startsWith(cp1251("Молоко")));
    EXPECT_EQ(r.total, 22585);
    EXPECT_EQ(r.paid[0], 13000);
    EXPECT_EQ(r.paid[1], 10000);

    // The drawer holds the cash less the change; departments and payment codes as sold.
    EXPECT_EQ(sim.moneyRegister(241), 13000 - 415);
    EXPECT_EQ(sim.moneyRegister(121), 9100);
    EXPECT_EQ(sim.moneyRegister(125), 13485);
    EXPECT_EQ(sim.moneyRegister(193), 12585);
    EXPECT_EQ(sim.moneyRegister(197), 10000);
    EXPECT_EQ(sim.operationRegister(144), 1);
    EXPECT_FALSE(sim.receiptOpen());
    EXPECT_TRUE(sim.shiftOpen());
    // The receipt counts as closed only after the storage status that follows the close.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(sim.receivedCommands().last(), 0xFF01);
    // The cashier name went into the operator table.
    EXPECT_TRUE(sim.tableField(2, 30, 2).startsWith(cp1251("Иванова И.И.")));

    // The shift registers read back into the engine's record.
    RegisterCache totals;
    ASSERT_TRUE(front.getShiftTotalizers(totals));
    ASSERT_TRUE(run());
    EXPECT_EQ(totals.salesRegisters[0], CashCurrency(9100));
    EXPECT_EQ(totals.salesRegisters[1], CashCurrency(13485));
    EXPECT_EQ(totals.salesPaymentSet.amount(0), CashCurrency(12585));
    EXPECT_EQ(totals.salesPaymentSet.amount(1), CashCurrency(10000));
    EXPECT_EQ(totals.salesCount, 1);
    EXPECT_EQ(totals.refundsCount, 0);
}

TEST_F(ShtrihEndToEnd, RefundTakesCashOutOfTheDrawer)
{
    sim.setMoneyRegister(241, 50000);
    ASSERT_TRUE(sale(FDK_REFUND, 4550, 0));
    ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(sim.fiscalReceipts().size(), 1);
    const ShtrihSimulator::Receipt &r = sim.fiscalReceipts().first();
    EXPECT_EQ(r.type, 2);
    ASSERT_EQ(r.items.size(), 1);
    EXPECT_EQ(r.total, 4550);
    EXPECT_EQ(sim.moneyRegister(241), 50000 - 4550);
    EXPECT_EQ(sim.moneyRegister(123), 4550); // returns of department 1
    EXPECT_EQ(sim.moneyRegister(195), 4550); // returns paid in cash
    EXPECT_EQ(sim.operationRegister(146), 1);
}

TEST_F(ShtrihEndToEnd, CancelledReceiptLeavesNoFiscalReceipt)
{
    QSignalSpy cancelled(&front, &FiscalPrinter::cancelReceiptDone);
    ASSERT_TRUE(front.openDocument(FDK_SALE, QStringLiteral("Ivanova"), QString()));
    ASSERT_TRUE(front.printRecItem(QStringLiteral("Bread"), CashCurrency(4550), CashQuantity(1000), 1, 1, 1, QString(),
                                   0, 0, QString()));
    ASSERT_TRUE(front.printRecVoid());
    ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sim.cancelledReceipts(), 1);
    EXPECT_TRUE(sim.fiscalReceipts().isEmpty());
    EXPECT_FALSE(sim.receiptOpen());
    EXPECT_EQ(sim.moneyRegister(241), 0);
    EXPECT_EQ(cancelled.count(), 1);

    // With no receipt open the void stops at its status check, successfully.
    ASSERT_TRUE(front.printRecVoid());
    ASSERT_TRUE(run());
    EXPECT_EQ(sim.cancelledReceipts(), 1);
}

// Before the close the driver sums the open receipt's department registers
// and voids a receipt whose device total is not the expected one.
TEST_F(ShtrihEndToEnd, OpenReceiptTotalIsCheckedOnTheDeviceRegisters)
{
    struct Case {
        int kind;
        int departmentRegister; // of department 1 for this receipt type
        qint32 deviceTotal;
    };
    for (const Case &c : {Case{FDK_SALE, 0, 22585}, Case{FDK_REFUND, 2, 4550}}) {
        for (const bool matches : {true, false}) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << (matches ? " matching" : " one kopeck off"));
            const int cancelledBefore = sim.cancelledReceipts();
            bool ok = front.openDocument(c.kind, QStringLiteral("Ivanova"), QString());
            if (c.kind == FDK_SALE) {
                ok = front.printRecItem(QStringLiteral("Bread"), CashCurrency(4550), CashQuantity(2000), 1, 1, 1,
                                        QString(), 0, 0, QString())
                     && ok;
                ok = front.printRecItem(QStringLiteral("Milk"), CashCurrency(8990), CashQuantity(1500), 2, 2, 1,
                                        QString(), 0, 0, QString())
                     && ok;
            } else {
                ok = front.printRecRefund(QStringLiteral("Bread"), CashCurrency(4550), CashQuantity(1000), 1, 1, 1,
                                          QString(), 0)
                     && ok;
            }
            ASSERT_TRUE(ok);
            ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();
            ASSERT_TRUE(sim.receiptOpen());
            EXPECT_EQ(sim.moneyRegister(c.departmentRegister), c.kind == FDK_SALE ? 9100 : 4550);
            if (c.kind == FDK_SALE)
                EXPECT_EQ(sim.moneyRegister(4), 13485);

            ASSERT_TRUE(front.testReceiptTotal(CashCurrency(c.deviceTotal + (matches ? 0 : 1)), c.kind));
            run();
            EXPECT_EQ(sim.receiptOpen(), matches);
            EXPECT_EQ(sim.cancelledReceipts(), cancelledBefore + (matches ? 0 : 1));
            if (matches) {
                ASSERT_TRUE(front.printRecVoid());
                ASSERT_TRUE(run());
            }
            // Closed or cancelled, the receipt registers start again from 0.
            EXPECT_FALSE(sim.receiptOpen());
            for (int r = 0; r < 68; ++r)
                EXPECT_EQ(sim.moneyRegister(r), 0) << r;
            errors.clear();
        }
    }
}

TEST_F(ShtrihEndToEnd, ClosingAReceiptClearsItsRegisters)
{
    ASSERT_TRUE(sale(FDK_SALE, 22585, 0));
    ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(sim.fiscalReceipts().size(), 1);
    for (int r = 0; r < 68; ++r)
        EXPECT_EQ(sim.moneyRegister(r), 0) << r;
    EXPECT_EQ(sim.moneyRegister(121), 9100) << "the shift keeps the sale";
}

TEST_F(ShtrihEndToEnd, CashInAndCashOut)
{
    ASSERT_TRUE(front.printRecCashIn(CashCurrency(150000)));
    ASSERT_TRUE(front.printRecCashOut(CashCurrency(20050)));
    ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sim.moneyRegister(241), 150000 - 20050);

    RegisterCache totals;
    ASSERT_TRUE(front.getCashDiscountTotals(totals, 0));
    ASSERT_TRUE(run());
    EXPECT_EQ(totals.cashInDrawer, CashCurrency(129950));
    EXPECT_TRUE(totals.cashRead);

    // More than the drawer holds: the device refuses and the front reports it.
    ASSERT_TRUE(front.printRecCashOut(CashCurrency(200000)));
    EXPECT_FALSE(run());
    EXPECT_FALSE(errors.isEmpty());
    EXPECT_EQ(sim.moneyRegister(241), 129950);
}

TEST_F(ShtrihEndToEnd, XReportThenZReportClosesTheShift)
{
    QSignalSpy zDone(&front, &FiscalPrinter::printZreportDone);
    ASSERT_TRUE(sale(FDK_SALE, 22585, 0));
    ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();
    const int shift = sim.lastShiftNumber();

    ASSERT_TRUE(front.printXReport(QStringLiteral("Ivanova")));
    ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sim.xReports(), 1);
    EXPECT_TRUE(sim.shiftOpen());

    ASSERT_TRUE(front.printZReport(QStringLiteral("Ivanova"), QString()));
    ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sim.zReports(), 1);
    EXPECT_FALSE(sim.shiftOpen());
    EXPECT_EQ(sim.lastShiftNumber(), shift + 1);
    EXPECT_EQ(sim.countReceived(0xFF42), 1);
    EXPECT_EQ(zDone.count(), 1);
    EXPECT_EQ(sim.moneyRegister(121), 0); // the shift registers start again
    EXPECT_EQ(sim.moneyRegister(241), 22585);
    EXPECT_FALSE(front.isShiftOpen());

    // A second Z report finds no open shift and ends at its status check.
    ASSERT_TRUE(front.printZReport(QStringLiteral("Ivanova"), QString()));
    ASSERT_TRUE(run());
    EXPECT_EQ(sim.zReports(), 1);
}

TEST_F(ShtrihEndToEnd, ReadinessReadsModelStorageNumberAndLineWidths)
{
    EXPECT_EQ(driver->deviceState().deviceName, QString::fromUtf8("ШТРИХ-М-01Ф"));
    EXPECT_EQ(front.fnNumberText(), QStringLiteral("9999078900012345"));
    EXPECT_EQ(driver->normalLineWidth(), 48);
    EXPECT_GT(driver->boldLineWidth(), 0);
}

TEST_F(ShtrihEndToEnd, TaxPasswordDumpIsReadAndItsOutputEnded)
{
    QSignalSpy finished(driver, &AbstractFiscal::queueFinished);
    FiscalCommandList list;
    ASSERT_TRUE(driver->fetchTaxPassword(list));
    ASSERT_TRUE(driver->startQueue(list));
    ASSERT_TRUE(testsupport::waitFor([&] { return !finished.isEmpty(); }, 5000));
    EXPECT_EQ(finished.last().at(0).toInt(), 0);
    const QList<int> sent = sim.receivedCommands();
    ASSERT_GE(sent.size(), 3);
    EXPECT_EQ(sent.mid(sent.size() - 3), QList<int>({0x01, 0x02, 0x03}));
    EXPECT_EQ(driver->taxPassword(), 0); // this dump holds no password
}
