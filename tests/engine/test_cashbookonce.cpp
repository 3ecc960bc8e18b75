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
