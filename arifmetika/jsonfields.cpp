#include "arifmetika/jsonfields.h"

namespace arifmetika {

JsonFields::JsonFields(const QVariant &value)
{
    if (value.type() == QVariant::Map)
        m_map = value.toMap();
}

QString JsonFields::text(const char *key) const
{
    return value(key).toString();
}

qint32 JsonFields::int32(const char *key) const
{
    return value(key).toInt();
}

qint64 JsonFields::int64(const char *key) const
{
    return value(key).toLongLong();
}

double JsonFields::real(const char *key) const
{
    return value(key).toDouble();
}

bool JsonFields::boolean(const char *key) const
{
    return value(key).toBool();
}

QDateTime JsonFields::dateTime(const char *key) const
{
    const QVariant v = value(key);
    if (v.type() != QVariant::String)
        return QDateTime();
    const QString text = v.toString();
    // A bare date would read as midnight; the service always sends both.
    if (!text.contains(QLatin1Char('T')))
        return QDateTime();
    return QDateTime::fromString(text, Qt::ISODate);
}

QVariantList JsonFields::list(const char *key) const
{
    return asList(value(key));
}

QVariantList JsonFields::asList(const QVariant &value)
{
    return value.type() == QVariant::List ? value.toList() : QVariantList();
}

} // namespace arifmetika
