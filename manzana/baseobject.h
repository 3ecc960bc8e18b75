#pragma once

#include "manzana/valueform.h"

#include "soapH.h"

#include <QDataStream>
#include <QStringList>
#include <QVector>

namespace manzana {

// Holds one body of the POSProcessing binding as a value: a copy copies the
// body with every optional element and list, so a record stays valid after
// the SOAP context that filled it has moved on.
template <typename T>
class BaseObject
{
public:
    using Body = T;

    BaseObject() = default;
    explicit BaseObject(const T &body) { body.soap_dup(nullptr, &m_body); }
    BaseObject(const BaseObject &other) { other.m_body.soap_dup(nullptr, &m_body); }
    BaseObject &operator=(const BaseObject &other)
    {
        if (this != &other)
            assignBody(other.m_body);
        return *this;
    }
    virtual ~BaseObject() { m_body.soap_del(); }

    // Replaces the body with a copy of body.
    void assignBody(const T &body)
    {
        if (&body == &m_body)
            return;
        m_body.soap_del();
        m_body = T();
        body.soap_dup(nullptr, &m_body);
    }

    const T &body() const { return m_body; }
    T &body() { return m_body; }

    // One debug-log line per field; card numbers masked, personal data left out.
    virtual void print() const {}

protected:
    T m_body;
};

// Lists of records over a vector of generated bodies.
template <typename Record>
QVector<Record> recordsFrom(const std::vector<typename Record::Body> &bodies)
{
    QVector<Record> records;
    records.reserve(int(bodies.size()));
    for (const auto &b : bodies)
        records.append(Record(b));
    return records;
}

template <typename Record>
void recordsInto(std::vector<typename Record::Body> &bodies, const QVector<Record> &records)
{
    for (const auto &b : bodies)
        b.soap_del();
    bodies.clear();
    bodies.resize(size_t(records.size()));
    for (int i = 0; i < records.size(); ++i)
        records[i].body().soap_dup(nullptr, &bodies[size_t(i)]);
}

template <typename Record>
void appendRecord(std::vector<typename Record::Body> &bodies, const Record &record)
{
    bodies.emplace_back();
    record.body().soap_dup(nullptr, &bodies.back());
}

// A card number as the log may show it: the first six and the last four.
QString maskedCardNumber(const QString &number);

// Count of a list read from a stream, never more than the bytes left could
// hold (each element takes at least minimumBytes).
qint32 boundedCount(QDataStream &in, int minimumBytes);

} // namespace manzana
