#pragma once

#include <QString>

class QDataStream;

// Names a cashier wherever one is recorded (shift, receipt lines, documents).
class CashierRecord
{
public:
    CashierRecord() = default;
    CashierRecord(const QString &name, qint32 id, const QString &text);

    // Copies other with its name simplified.
    void assignSimplified(const CashierRecord &other);
    void clear();

    bool operator==(const CashierRecord &other) const;
    bool operator!=(const CashierRecord &other) const { return !(*this == other); }

    QString name;
    qint32 id = -1; // -1: no cashier; also the key of the rights entry
    QString text;
};

// name (text), id (signed 32-bit), text (text).
QDataStream &operator<<(QDataStream &out, const CashierRecord &record);
QDataStream &operator>>(QDataStream &in, CashierRecord &record);
