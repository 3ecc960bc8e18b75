/*
 * Collects goods codes per group in the order added and takes over another store's groups under
 * its own mutex.
 */
#include "receipt/favoritesstore.h"

#include <QMutexLocker>

FavoritesStore::FavoritesStore() = default;
FavoritesStore::~FavoritesStore() = default;

void FavoritesStore::addCode(quint8 group, const QString &code)
{
    if (group == 0 || code.isEmpty())
        return;
    // Creates the group on its first code; a 256th code is dropped.
    QStringList &codes = m_groups[group];
    if (codes.size() < MaxGroupCodes)
        codes.append(code);
}

QStringList FavoritesStore::group(quint8 number) const
{
    return m_groups.value(number);
}

void FavoritesStore::assignFrom(const FavoritesStore &other)
{
    QMutexLocker lock(&m_mutex);
    if (!m_groups.isSharedWith(other.m_groups))
        m_groups = other.m_groups;
}
