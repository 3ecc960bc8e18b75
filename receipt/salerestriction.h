#pragma once

#include "receipt/timerule.h"

#include <QList>
#include <QString>

// A restriction on selling one goods group, in force during its rules.
class SaleRestriction
{
public:
    enum Level { Undefined = 0, Prohibition = 1, Warning = 2, Information = 3 };

    SaleRestriction() = default;

    // mask := 1 << (group % 32); type 0, 1, 2 give the levels 1, 2, 3, any
    // other type level 0.
    void setup(quint8 group, const QString &text, qint32 type);
    void addTimeRule(const TimeRule &rule) { m_rules.append(rule); }

    qint32 mask() const { return m_mask; }
    qint32 level() const { return m_level; }
    QString text() const { return m_text; }
    QList<TimeRule> rules() const { return m_rules; }
    QString levelName() const;
    // Lowest set bit among bits 0..15 of the mask; 0 when none is set.
    qint32 groupIndex() const;
    // The goods carry the group bit, the level passes the filter and one
    // rule holds at t.
    bool appliesTo(qint32 goodsMask, bool prohibitionsOnly, const QDateTime &t) const;

private:
    qint32 m_mask = 0;
    qint32 m_level = Undefined;
    QString m_text;
    QList<TimeRule> m_rules;
};
