#pragma once

#include "engine/cash.h"
#include "receipt/closedreceiptrecord.h"
#include "receipt/paymentset.h"
#include "receipt/receipt.h"
#include "reportsystem/documentstorage.h"
#include "support/testsupport.h"

#include <QCoreApplication>

// Waits of the engine tests on a real printer front, and the close record a
// restart test leaves behind.

inline bool printerIdle(Cash &cash)
{
    return testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return !cash.fiscalPrinter().isBusy() && !cash.fiscalPrinter().isReadinessRunning();
    }, testsupport::kDeviceMs);
}

inline bool documentsStored(Cash &cash, int count)
{
    return testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash.docStorage().documentCount() == count;
    }, testsupport::kDeviceMs);
}

// Pays the open receipt in cash and waits until its document is stored;
// false when it never was.
inline bool payInCashAndWait(Cash &cash, qint64 kopecks)
{
    const int stored = cash.docStorage().documentCount();
    PaymentSet payments;
    payments.setAmount(0, CashCurrency(kopecks));
    cash.prepareReceiptProcessing(payments);
    return documentsStored(cash, stored + 1);
}

// Registers the code and writes the receipt's close record as handed to the
// printer at the device's present document counter; false when either failed.
inline bool handOverReceipt(Cash &cash, const QString &code, ClosedReceiptRecord::Entry *written)
{
    if (!printerIdle(cash) || !cash.dispatchCode(code) || !printerIdle(cash))
        return false;
    ClosedReceiptRecord::Entry entry;
    entry.receiptUuid = cash.receipt()->receiptUuid();
    entry.documentNumber = int(cash.docNumber().value());
    entry.deviceDocumentCounter = cash.fiscalPrinter().getDocumentCounter();
    entry.stage = ClosedReceiptRecord::HandedToPrinter;
    *written = entry;
    return cash.receipt()->closeRecord().write(entry);
}

// A sale document left open on the device with one line: the line reached
// it, the payment never did. kind: the front's document kind of a sale.
inline bool leaveSaleOpenOnDevice(Cash &cash, int kind)
{
    FiscalPrinter &printer = cash.fiscalPrinter();
    return printer.openDocument(kind, QStringLiteral("Иванова"), QString())
           && printer.printRecItem(QStringLiteral("Молоко"), CashCurrency(8990), CashQuantity(1000), 1, 1, 1, QString(), 0,
                                   0, QString())
           && printer.startTasks() && printerIdle(cash);
}

// After a restart: the handed-over receipt was found registered and booked
// without printing.
inline void expectBookedAtStart(Cash &cash, const QString &uuid)
{
    EXPECT_EQ(cash.receipt()->itemCount(), 0);
    ASSERT_EQ(cash.docStorage().documentCount(), 1);
    EXPECT_EQ(cash.docStorage().documentAt(0)->guid.value(), uuid);
    EXPECT_TRUE(cash.receipt()->closeRecord().isBooked(uuid));
}

// After a restart: the handed-over receipt was not registered; it is open
// again and takes the next item.
inline void expectOpenAtStart(Cash &cash, const QString &uuid)
{
    ASSERT_EQ(cash.receipt()->itemCount(), 1);
    EXPECT_EQ(cash.receipt()->receiptUuid(), uuid);
    EXPECT_EQ(cash.docStorage().documentCount(), 0);
    EXPECT_TRUE(cash.productCode(QStringLiteral("1001"))) << "registration goes on once the register answered";
    EXPECT_EQ(cash.receipt()->itemCount(), 2);
}
