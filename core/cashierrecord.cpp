#include "core/cashierrecord.h"

#include <QDataStream>

CashierRecord::CashierRecord(const QString &name, qint32 id, const QString &text)
    : name(name.simplified()), id(id), text(text)
{
}

void CashierRecord::assignSimplified(const CashierRecord &other)
{
    name = other.name.simplified();
    id = other.id;
    text = other.text;
}

void CashierRecord::clear()
{
    name.clear();
    text.clear();
    id = -1;
}

bool CashierRecord::operator==(const CashierRecord &other) const
{
    return id == other.id && name == other.name && text == other.text;
}

QDataStream &operator<<(QDataStream &out, const CashierRecord &record)
{
    out << record.name << record.id << record.text;
    return out;
}

QDataStream &operator>>(QDataStream &in, CashierRecord &record)
{
    CashierRecord read;
    in >> read.name >> read.id >> read.text;
    record = read;
    return in;
}
