/*
 * Keeps restrictions in the order they were added and answers a query with copies of those that
 * apply, ordered by rank.
 */
#include "receipt/salerestrictionstore.h"

#include <QMutexLocker>

#include <algorithm>

namespace {

// An undefined level must never hide a prohibition, so it sorts last.
int rank(qint32 level)
{
    return level >= SaleRestriction::Prohibition && level <= SaleRestriction::Information ? level : 4;
}

} // namespace

bool SaleRestrictionStore::add(const SaleRestriction &restriction)
{
    m_list.append(restriction);
    return true;
}

QList<SaleRestriction> SaleRestrictionStore::restrictionsFor(qint32 goodsMask, bool prohibitionsOnly,
                                                             const QDateTime &t) const
{
    QList<SaleRestriction> out;
    for (const SaleRestriction &r : m_list) {
        if (r.appliesTo(goodsMask, prohibitionsOnly, t))
            out.append(r);
    }
    // The levels 2, 0, 1 come out as 1, 2, 0; a plain sort could also reorder restrictions of
    // equal level.
    std::stable_sort(out.begin(), out.end(), [](const SaleRestriction &a, const SaleRestriction &b) {
        return rank(a.level()) < rank(b.level());
    });
    return out;
}

void SaleRestrictionStore::assignFrom(const SaleRestrictionStore &other)
{
    if (&other == this)
        return;
    // Locks this store only, so the other one must not change during the copy.
    QMutexLocker lock(&m_mutex);
    m_list = other.m_list;
}
