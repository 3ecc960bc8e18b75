// A stop between the device's end of a receipt and its Booked record: the
// next start books what was left, and the shift's count, the journal line
// and the document each happen once, wherever the stop fell.

#include "shtrihenginefixture.h"

#include "receipt/closedreceiptrecord.h"
#include "receipt/shift.h"

#include <QDirIterator>
#include <QTemporaryDir>

namespace {

// Copies every file of one folder into another, the log left out.
void copyFiles(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(from).relativeFilePath(path);
        if (relative.startsWith(QLatin1String("log/")))
            continue;
        const QString target = QDir(to).filePath(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        QFile::copy(path, target);
    }
}

void removeFiles(const QString &folder)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!QDir(folder).relativeFilePath(path).startsWith(QLatin1String("log/")))
            QFile::remove(path);
    }
}

class BookOnceTest : public ShtrihEngineFixture
{
};

TEST_F(BookOnceTest, AStopAtAnyStepOfTheBookingBooksTheReceiptOnce)
{
    const QString work = QDir::currentPath();
    QTemporaryDir snapshots;
    ASSERT_TRUE(snapshots.isValid());
    QList<int> steps;
    cash->setBookingStepSeam([&](Cash::BookingStep step) {
        steps << int(step);
        copyFiles(work, QDir(snapshots.path()).filePath(QString::number(int(step))));
    });
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    const QString uuid = receipt().receiptUuid();
    ASSERT_EQ(cash->docStorage().documentCount(), 0);
    ASSERT_NO_FATAL_FAILURE(payInCashAndBook(8990));
    ASSERT_EQ(steps, QList<int>({1, 2, 3}));

    for (int step : steps) {
        SCOPED_TRACE(step);
        window.reset();
        cash.reset();
        removeFiles(work);
        copyFiles(QDir(snapshots.path()).filePath(QString::number(step)), work);
        startEngine();
        ASSERT_TRUE(printerIdle());
        settle();

        EXPECT_EQ(receipt().itemCount(), 0);
        EXPECT_TRUE(receipt().closeRecord().isBooked(uuid));
        ASSERT_EQ(cash->docStorage().documentCount(), 1);
        EXPECT_EQ(cash->docStorage().documentAt(0)->guid.value(), uuid);
        EXPECT_EQ(journalLines(QStringLiteral("RECEND")).size(), 1);
        EXPECT_EQ(cash->shift().currentRecord().totals.receiptCount, 1);
        EXPECT_EQ(cash->shift().dayTotals().saleSum, CashCurrency(8990));
    }
}

} // namespace

// The device closed the receipt but its answer was lost on the line: the
// next status answer finds it counted, books it once and tells the cashier
// so with the change; the paper is whole, so no copy prints.
TEST_F(BookOnceTest, AReceiptWhoseCloseAnswerIsLostIsBookedAndTheCashierToldWithTheChange)
{
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    sim.loseAnswerOf(0xFF45);
    window->messages.clear();
    PaymentSet payments;
    payments.setAmount(0, CashCurrency(10000));
    cash->prepareReceiptProcessing(payments);
    ASSERT_TRUE(printerIdle());
    settle();
    ASSERT_EQ(sim.fiscalReceipts().size(), 1) << "the device closed it";
    // Leaving the failure's message asks for the status.
    cash->queryPrinterStatus();
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash->docStorage().documentCount() == 1;
    }, testsupport::kDeviceMs)) << logText().right(4000).toStdString();
    ASSERT_TRUE(printerIdle());
    settle();
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_EQ(journalLines(QStringLiteral("RECEND")).size(), 1);
    EXPECT_EQ(sim.fiscalReceipts().size(), 1);
    EXPECT_FALSE(printed().contains(QStringLiteral("КОПИЯ ЧЕКА")));
    int told = 0;
    for (const FakeWindow::Message &m : window->messages) {
        told += m.text == QStringLiteral("Чек зарегистрирован в ККТ.\nСдача: 10.10") ? 1 : 0;
        EXPECT_FALSE(m.text.startsWith(QStringLiteral("Чек не напечатан"))) << "it was printed and counted";
    }
    EXPECT_EQ(told, 1) << logText().right(4000).toStdString();
}
