#pragma once

#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

// Favourites groups 1..255, each up to 255 goods codes, for the favourites screen.
class FavoritesStore
{
public:
    static constexpr int MaxGroupCodes = 255;

    FavoritesStore();
    ~FavoritesStore();
    FavoritesStore(const FavoritesStore &) = delete;
    FavoritesStore &operator=(const FavoritesStore &) = delete;

    // Group 0, empty codes and codes beyond a full group are dropped.
    void addCode(quint8 group, const QString &code);
    QStringList group(quint8 number) const;
    void assignFrom(const FavoritesStore &other);

private:
    QMutex m_mutex;
    QMap<quint8, QStringList> m_groups;
};
