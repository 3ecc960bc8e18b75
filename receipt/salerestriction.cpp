/*
 * Turns group and type numbers into a mask bit and a level, then uses both, together with the time
 * rules, to decide whether a restriction applies to given goods.
 */
#include "receipt/salerestriction.h"

void SaleRestriction::setup(quint8 group, const QString &text, qint32 type)
{
    m_text = text;
    // Group 35 gives bit 3 and the mask 8, so groups 32 apart share a bit. The shift is unsigned
    // because bit 31 would not fit a signed 1.
    m_mask = qint32(quint32(1) << (group % 32));
    switch (type) {
    case 0:
        m_level = Prohibition;
        break;
    case 1:
        m_level = Warning;
        break;
    case 2:
        m_level = Information;
        break;
    default:
        m_level = Undefined;
        break;
    }
}

QString SaleRestriction::levelName() const
{
    switch (m_level) {
    case Prohibition:
        return QStringLiteral("PROHIBITION");
    case Warning:
        return QStringLiteral("WARNING");
    case Information:
        return QStringLiteral("INFORMATION");
    default:
        return QStringLiteral("UNDEFINED");
    }
}

qint32 SaleRestriction::groupIndex() const
{
    for (int bit = 0; bit < 16; ++bit) {
        if (m_mask & (1 << bit))
            return bit;
    }
    // The same result as for bit 0, so callers cannot tell the two cases apart.
    return 0;
}

bool SaleRestriction::appliesTo(qint32 goodsMask, bool prohibitionsOnly, const QDateTime &t) const
{
    if (prohibitionsOnly && m_level != Prohibition)
        return false;
    if ((goodsMask & m_mask) != m_mask)
        return false;
    return matchesAnyTimeRule(m_rules, t);
}
