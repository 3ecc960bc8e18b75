#pragma once

#include "support/testsupport.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextCodec>
#include <QUdpSocket>

namespace testsupport {

// The video-surveillance server on loopback: keeps every datagram the cash
// desk sends, and reads them the way each kind of server does.
class CashControlPeer
{
public:
    CashControlPeer() { socket.bind(QHostAddress(QHostAddress::LocalHost), 0); }
    quint16 port() const { return socket.localPort(); }

    // Takes in what has arrived so far.
    void collect()
    {
        while (socket.hasPendingDatagrams()) {
            QByteArray datagram(int(socket.pendingDatagramSize()), '\0');
            const qint64 read = socket.readDatagram(datagram.data(), datagram.size());
            datagram.resize(int(qMax<qint64>(read, 0)));
            datagrams << datagram;
        }
    }
    // Waits until count datagrams are in, then a moment more for any extra.
    bool waitForCount(int count, int ms = 5000)
    {
        const bool reached = waitFor(
            [&] {
                collect();
                return datagrams.size() >= count;
            },
            ms);
        idleFor(50);
        collect();
        return reached && datagrams.size() == count;
    }
    // Nothing arrives within a short while.
    bool staysQuiet()
    {
        const int before = datagrams.size();
        idleFor(50);
        collect();
        return datagrams.size() == before;
    }

    static QString text(const QByteArray &datagram) { return QTextCodec::codecForName("IBM 866")->toUnicode(datagram); }

    // The fixed-width record: 18 fields at their offsets, as sent (padding
    // kept); empty when the datagram is not a whole record.
    static QStringList prismFields(const QByteArray &datagram)
    {
        static const int widths[] = {3, 6, 4, 20, 30, 10, 3, 13, 30, 30, 15, 15, 15, 15, 3, 20, 15, 15};
        QStringList fields;
        if (datagram.size() != 262)
            return fields;
        const QString record = text(datagram);
        int offset = 0;
        for (int width : widths) {
            fields << record.mid(offset, width);
            offset += width;
        }
        return fields;
    }
    // The same with the padding taken off, joined by "|" for comparisons.
    static QString prismLine(const QByteArray &datagram)
    {
        QStringList fields = prismFields(datagram);
        for (QString &f : fields)
            f = f.trimmed();
        return fields.join(QLatin1Char('|'));
    }

    // The tagged block, one (tag, value) pair a line; a line that only
    // opens or closes the block gives its tag with an empty value. An
    // empty list when a line is none of these or a line feed is missing.
    static QList<QPair<QString, QString>> intellectLines(const QByteArray &datagram)
    {
        QList<QPair<QString, QString>> lines;
        const QString block = text(datagram);
        if (!block.endsWith(QLatin1Char('\n')))
            return {};
        static const QRegularExpression valueLine(QStringLiteral("^<([A-Za-z_]+)>(.*)</\\1>$"));
        static const QRegularExpression tagLine(QStringLiteral("^</?[A-Za-z]+>$"));
        for (const QString &line : block.left(block.size() - 1).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = valueLine.match(line);
            if (m.hasMatch())
                lines << qMakePair(m.captured(1), m.captured(2));
            else if (tagLine.match(line).hasMatch())
                lines << qMakePair(line, QString());
            else
                return {};
        }
        return lines;
    }
    // The block's lines as "tag=value" without the date and time, for
    // comparisons; "?" in place of a date or time of the wrong form.
    static QString intellectLine(const QByteArray &datagram)
    {
        static const QRegularExpression date(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d$"));
        static const QRegularExpression time(QStringLiteral("^\\d{1,2}:\\d\\d:\\d\\d$"));
        QStringList out;
        for (const auto &line : intellectLines(datagram)) {
            if (line.first == QLatin1String("TransactionDate") || line.first == QLatin1String("TransactionTime")) {
                if (!(line.first.endsWith(QLatin1String("Date")) ? date : time).match(line.second).hasMatch())
                    out << QStringLiteral("?");
                continue;
            }
            if (line.first.startsWith(QLatin1Char('<')))
                continue;
            out << line.first + QLatin1Char('=') + line.second;
        }
        return out.join(QLatin1Char(';'));
    }

    QList<QByteArray> datagrams;

private:
    QUdpSocket socket;
};

} // namespace testsupport
