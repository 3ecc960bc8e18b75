#include "reportsystem/docrecord.h"

void DocRecord::set(const QString &key, const QVariant &value)
{
    for (auto &field : m_fields) {
        if (field.first == key) {
            field.second = value;
            return;
        }
    }
    m_fields.append(qMakePair(key, value));
}

QVariant DocRecord::value(const QString &key) const
{
    for (const auto &field : m_fields) {
        if (field.first == key)
            return field.second;
    }
    return QVariant();
}

bool DocRecord::contains(const QString &key) const
{
    for (const auto &field : m_fields) {
        if (field.first == key)
            return true;
    }
    return false;
}
