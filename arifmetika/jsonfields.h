#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace arifmetika {

// Reads the fields of one record from a JSON object as the service sends
// it. A key that is absent reads as the empty value of its kind; whether
// the record keeps its defaults instead (an empty object, or a value that
// is no object at all) is the caller's test of isEmpty().
class JsonFields
{
public:
    explicit JsonFields(const QVariant &value);

    bool isEmpty() const { return m_map.isEmpty(); }
    QVariant value(const char *key) const { return m_map.value(QLatin1String(key)); }

    QString text(const char *key) const;
    qint32 int32(const char *key) const;
    qint64 int64(const char *key) const;
    double real(const char *key) const;
    bool boolean(const char *key) const;
    // ISO 8601 date and time ("2024-05-01T10:00:00"); anything else is invalid.
    QDateTime dateTime(const char *key) const;
    // The elements of an array; a value that is no array gives none.
    QVariantList list(const char *key) const;

    // One record per element, in array order; an element that is no object
    // gives a record with its defaults.
    template <typename Record>
    QList<Record> records(const char *key) const
    {
        QList<Record> out;
        for (const QVariant &element : list(key))
            out.append(Record(element));
        return out;
    }

    static QVariantList asList(const QVariant &value);

private:
    QVariantMap m_map;
};

} // namespace arifmetika
