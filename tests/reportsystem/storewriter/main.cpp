// Adds numbered sales to a document store in an endless loop, announcing
// each stored one on stdout, until it is killed. Usage: storewriter PATH.
// Before document k is added the first (k - 1) / 2 entries are marked sent,
// so the state saved with document k holds that many sent flags.

#include "reportsystem/documentstorage.h"
#include "reportsystem/receiptdocument.h"

#include <QCoreApplication>
#include <QDir>

#include <unistd.h>

namespace {

void announce(const QByteArray &line)
{
    const QByteArray text = line + '\n';
    // Unbuffered: whatever was announced has reached the pipe before a kill.
    if (::write(STDOUT_FILENO, text.constData(), size_t(text.size())) != text.size())
        _exit(3);
}

BaseDocument *sale(int k)
{
    auto *document = new ReceiptDocument(QStringLiteral("150301"), 3, k, k, k, QStringLiteral("g%1").arg(k),
                                         ReportSystem::DK_SALE, QString(), QDateTime(QDate(2026, 1, 1), QTime(10, 0)),
                                         QString());
    for (int line = 0; line < 5; ++line)
        document->addItem(DocReceiptItem(QDateTime(), QStringLiteral("100%1").arg(line), QString(), CashCurrency(1000),
                                         CashCurrency(1000), CashQuantity(1000), CashCurrency(1000), CashCurrency(1000),
                                         PerCent(2000), CashCurrency(166), CashCurrency(), CashCurrency(),
                                         QStringLiteral("Товар %1").arg(line), false, false, QString(), QString(),
                                         QString(), CashCurrency(), CashCurrency(), CashCurrency(), QString()));
    document->addPayment(QStringLiteral("Наличными"), CashCurrency(5000), 0, QString(), QString(), QString(), QString());
    return document;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    DocumentStorage storage;
    storage.setReportsPath(QFileInfo(path).absolutePath() + QStringLiteral("/reports"));
    storage.init(path);
    storage.setUseMongoServer(false);
    const int restored = storage.documentCount();
    announce("ready " + QByteArray::number(restored));
    for (int k = restored + 1;; ++k) {
        while (storage.lastSent() + 1 < (k - 1) / 2)
            storage.markSent(storage.lastSent() + 2);
        storage.addDocument(sale(k));
        if (storage.documentCount() != k)
            return 4;
        announce(QByteArray::number(k));
    }
}
