#pragma once

#include <bson/bson.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

#include <ostream>

// Failure messages show texts as text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// Test views of the written forms: BSON as extended JSON, XML as text.
namespace bsontext {

// Relaxed extended JSON of what append writes into a fresh builder.
template <typename Append>
QString json(Append append, bool canonical = false)
{
    bson_t builder;
    bson_init(&builder);
    append(&builder);
    char *text = canonical ? bson_as_canonical_extended_json(&builder, nullptr)
                           : bson_as_relaxed_extended_json(&builder, nullptr);
    const QString result = QString::fromUtf8(text);
    bson_free(text);
    bson_destroy(&builder);
    return result;
}

// The bytes of what append writes.
template <typename Append>
QByteArray bytes(Append append)
{
    bson_t builder;
    bson_init(&builder);
    append(&builder);
    const QByteArray result(reinterpret_cast<const char *>(bson_get_data(&builder)), int(builder.len));
    bson_destroy(&builder);
    return result;
}

// A BSON object parsed from JSON; the caller destroys it.
inline bson_t *fromJson(const char *json)
{
    bson_error_t error;
    return bson_new_from_json(reinterpret_cast<const uint8_t *>(json), -1, &error);
}

template <typename Write>
QString xml(Write write)
{
    QString text;
    QXmlStreamWriter writer(&text);
    write(writer);
    return text;
}

} // namespace bsontext
