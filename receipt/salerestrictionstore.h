#pragma once

#include "receipt/salerestriction.h"

#include <QList>
#include <QMutex>

// The sale restrictions of the goods base. The loader fills a fresh store;
// activation hands its list to the live one, which the GUI thread reads
// without the lock (activation runs only while no receipt is open).
class SaleRestrictionStore
{
public:
    SaleRestrictionStore() = default;
    SaleRestrictionStore(const SaleRestrictionStore &) = delete;
    SaleRestrictionStore &operator=(const SaleRestrictionStore &) = delete;

    bool add(const SaleRestriction &restriction);
    // The restrictions that apply, prohibitions first, then warnings, then
    // information, then undefined levels; store order within a level.
    QList<SaleRestriction> restrictionsFor(qint32 goodsMask, bool prohibitionsOnly, const QDateTime &t) const;
    void assignFrom(const SaleRestrictionStore &other);
    int count() const { return m_list.size(); }

private:
    mutable QMutex m_mutex;
    QList<SaleRestriction> m_list;
};
