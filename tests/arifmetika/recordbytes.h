/*
 * Turns a record into bytes and back through its own stream operators, both ways at stream version
 * 11 so that they agree, and parses JSON text for tests.
 */
#pragma once

#include "core/json.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>

// A record written and read in the cache files' stream form.
template <typename Record>
QByteArray streamed(const Record &record)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(11);
    out << record;
    return bytes;
}

template <typename Record>
Record unstreamed(const QByteArray &bytes, QDataStream::Status *status = nullptr)
{
    QDataStream in(bytes);
    in.setVersion(11);
    Record record;
    in >> record;
    if (status)
        *status = in.status();
    return record;
}

inline QVariant json(const char *text)
{
    bool ok = false;
    const QVariant v = jsonParse(QString::fromUtf8(text), ok);
    // Text that fails to parse becomes a plain string.
    return ok ? v : QVariant(QStringLiteral("unparsable test text"));
}
