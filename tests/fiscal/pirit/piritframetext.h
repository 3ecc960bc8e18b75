#pragma once

#include "fiscal/fiscalcommandlist.h"
#include "fiscal/pirit/fp_piritcmd.h"
#include "fiscal/pirit/piritprotocol.h"

#include <QStringList>
#include <QTextCodec>

// A queued list as readable lines: the command code in hex and the frame's
// fields decoded from IBM 866, joined by "|".
inline QString piritFrameText(const QByteArray &frame)
{
    // STX, password (4), packet id, code (2), data, ETX, check (2).
    const QByteArray code = frame.mid(6, 2);
    const QByteArray data = frame.mid(8, frame.size() - 8 - 3);
    QString text = QString::fromLatin1(code);
    if (!data.isEmpty()) {
        QStringList fields;
        for (const QByteArray &f : data.split(pirit::FS))
            fields << QTextCodec::codecForName("IBM 866")->toUnicode(f);
        if (!fields.isEmpty() && fields.last().isEmpty())
            fields.removeLast();
        text += QLatin1Char(' ') + fields.join(QLatin1Char('|'));
    }
    return text;
}

inline QStringList piritListText(const FiscalCommandList &list)
{
    QStringList out;
    char buffer[1024];
    for (int i = 0; i < list.size(); ++i) {
        const int n = list.at(i)->getCmdBuffer(buffer, sizeof buffer);
        out << piritFrameText(QByteArray(buffer, n));
    }
    return out;
}
