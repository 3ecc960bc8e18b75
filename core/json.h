#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// JSON text <-> Qt variant tree. Objects read as QVariantMap (keys sorted),
// arrays as QVariantList; null as an invalid QVariant.

// ok is false when the text does not start with a well-formed value; the
// result is then partial or empty. A null text reads as an invalid value
// with ok true. Text after the first value is ignored.
QVariant jsonParse(const QString &json, bool &ok);
QVariant jsonParse(const QString &json);

// UTF-8 text with fixed spacing ("[ 1, 2 ]", "{ \"a\" : 1 }"). A value that
// cannot be written anywhere in the tree gives a null array and ok false.
QByteArray jsonSerialize(const QVariant &data, bool &ok);
QByteArray jsonSerializeBytes(const QVariant &data);
QString jsonSerializeString(const QVariant &data);
