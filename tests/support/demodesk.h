#pragma once

#include "datafilewriter/datafilewriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// The demo desk as scripts/run-demo.sh prepares it and the paper its first
// cash sale leaves on the ESC/POS test model. Header only: a test that
// includes it links the data-file writer.
namespace demodesk {

// The demo's goods and cashier written into FOLDER (a desk's exchange/)
// and recorded there as the last received files.
inline ::testing::AssertionResult writeDataFiles(const QString &folder)
{
    for (const char *json : {"users.json", "goods.json"}) {
        QString written;
        QString error;
        if (!DataFileWriter::writeToFolder(folder, QStringLiteral(VENDRA_SOURCE_DIR "/demo/data/") + QLatin1String(json),
                                           &written, &error))
            return ::testing::AssertionFailure() << json << ": " << error.toStdString();
    }
    return ::testing::AssertionSuccess();
}

// The demo's card terminal in FOLDER (the desk's working folder): the
// stand-in of the TrSys library as trsys/trposx.dll beside the demo's
// script trsys/setup.txt. A test that calls it depends on the trposx target.
inline ::testing::AssertionResult installCardTerminal(const QString &folder)
{
    const QString trsys = folder + QStringLiteral("/trsys");
    if (!QDir().mkpath(trsys))
        return ::testing::AssertionFailure() << "no folder " << trsys.toStdString();
    const struct { QString from, to; } files[] = {
        {QStringLiteral(VENDRA_TEST_BINARY_DIR "/platform/trposx/libtrposx.so"), trsys + QStringLiteral("/trposx.dll")},
        {QStringLiteral(VENDRA_SOURCE_DIR "/demo/trsys/setup.txt"), trsys + QStringLiteral("/setup.txt")},
    };
    for (const auto &f : files) {
        QFile::remove(f.to);
        if (!QFile::copy(f.from, f.to))
            return ::testing::AssertionFailure() << "cannot copy " << f.from.toStdString();
    }
    return ::testing::AssertionSuccess();
}

inline QByteArray paperLine(const char *text) { return QByteArray(text) + '\n'; }
// A line of the 32-character paper, the right text at its end.
inline QByteArray twoColumns(const QString &left, const QString &right)
{
    return (left + QString(32 - left.size() - right.size(), QLatin1Char(' ')) + right).toUtf8() + '\n';
}

// Receipt 1 of desk 1 in the shift, from the reset to the cut: the goods
// part (name, quantity, sum and VAT lines) and the payment part (tender and
// change lines) as the printer lays them out.
inline QByteArray firstCashSale(const QString &shift, const char *cashier, const QByteArray &goods,
                                const char *total, const QByteArray &payment, qint64 now)
{
    const QByteArray init("\x1b@");
    const QByteArray barcodeDigits = (shift + QStringLiteral("010001")).toLatin1();
    return init + init + init + init + QByteArray("\x1b\x70\x00\x3c\x78", 5) // reset, drawer
           + init + "\n" + init                                               // header
           + paperLine("--------------------------------") + paperLine("Касса:  1")
           + QStringLiteral("Смена: %1\n").arg(shift).toUtf8() + paperLine("Чек №: 000001")
           + QByteArray("Кассир: ") + cashier + '\n'
           + QByteArray("\x1b\x61\x01\x1d\x68\x51\x1d\x6b\x02") + barcodeDigits + '\0' + barcodeDigits + '\n'
           + paperLine("--------------------------------") + goods
           + twoColumns(QStringLiteral("ПОДЫТОГ"), QStringLiteral("=") + QLatin1String(total))
           + init + init // total check, receipt number
           + QByteArray("\x1b!\x30") + "ИТОГ     =" + total + '\n' + QByteArray("\x1b!\x00", 3) + payment
           + QStringLiteral("%1           #0001\n")
                 .arg(QDateTime::fromSecsSinceEpoch(now).toString(QStringLiteral("dd.MM.yyyy hh:mm")))
                 .toUtf8()
           + paperLine("ПРОДАЖА                    №0001")
           + init + QByteArray("\x1d\x56\x42\x00", 4) + init; // close, cut, print switch
}

} // namespace demodesk
