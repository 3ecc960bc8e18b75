/*
 * Streams a list of texts behind its count; reading reports trouble only through the stream's
 * status, which the caller has to check.
 */
#include "receipt/stringliststream.h"

QDataStream &writeStringList(QDataStream &out, const QStringList &list)
{
    out << quint32(list.size());
    for (const QString &text : list)
        out << text;
    return out;
}

QDataStream &readStringList(QDataStream &in, QStringList &list)
{
    list.clear();
    quint32 count = 0;
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString text;
        in >> text;
        // Leaves out the text whose read failed.
        if (in.status() != QDataStream::Ok)
            break;
        list << text;
    }
    return in;
}
