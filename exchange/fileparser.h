#pragma once

#include <QMutex>
#include <QString>

#include <memory>

class AuthCodeTable;
class FavoritesStore;
class GoodsCatalogue;
class PictureStore;
class SaleRestrictionStore;

// Parser of the data files the back office delivers. It holds each parsed
// set until the engine activates it; every hand-over runs under its mutex.
//
// The binary data formats are not read yet: parseFile succeeds only for a
// kind whose set was handed over ready-made (holdBaseData, holdAuthData),
// which is how tests and benchmarks give start-up a goods base and users.
class FileParser
{
public:
    FileParser();
    ~FileParser();
    FileParser(const FileParser &) = delete;
    FileParser &operator=(const FileParser &) = delete;

    // Kinds: 0 goods data, 1 users, 2 pictures, 3 configuration, 4 update.
    bool parseFile(const QString &filename, int dataType);

    void holdBaseData(std::unique_ptr<GoodsCatalogue> goods);
    void holdAuthData(std::unique_ptr<AuthCodeTable> users);

    // Each replaces the live store with the held set and forgets the set;
    // nothing happens when none is held.
    void activateAuthData(AuthCodeTable &target);
    void activateBaseData(GoodsCatalogue &target);
    void activateRestrictions(SaleRestrictionStore &target);
    void activateFavorites(FavoritesStore &target);
    void activatePictures(PictureStore &target);
    // The out text is left alone when no script (or path) is held.
    void takeFormatterScript(QString &script);
    void takeUpdaterPath(QString &path);

private:
    mutable QMutex m_mutex;
    std::unique_ptr<GoodsCatalogue> m_goods;
    std::unique_ptr<AuthCodeTable> m_users;
    std::unique_ptr<GoodsCatalogue> m_readyGoods;
    std::unique_ptr<AuthCodeTable> m_readyUsers;
};
