#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

#include <memory>

class AuthCodeTable;
class DataFileStream;
namespace discount {
class AbstractDiscount;
class Discount;
} // namespace discount
class DiscountEngine;
class FavoritesStore;
class GoodsCatalogue;
class PictureStore;
class SaleRestrictionStore;

// Parser of the data files the back office delivers (kinds: ExchangeDataKind).
// A parse fills private pending objects; each swap hands one of them to the
// live store and forgets it. Every read and every swap runs under one mutex,
// taken before the live store's own.
class FileParser : public QObject
{
public:
    explicit FileParser(QObject *parent = nullptr);
    ~FileParser() override;
    FileParser(const FileParser &) = delete;
    FileParser &operator=(const FileParser &) = delete;

    // Payload versions this parser reads; reported to the back office.
    static constexpr quint16 baseDataMajorVersion() { return 1; }
    static constexpr quint16 baseDataMinorVersion() { return 7; }
    static constexpr quint16 authDataMajorVersion() { return 1; }
    static constexpr quint16 authDataMinorVersion() { return 1; }
    static constexpr quint16 imgDataMajorVersion() { return 1; }
    static constexpr quint16 imgDataMinorVersion() { return 0; }

    // Reads one data file into the pending objects of its kind.
    bool parseFile(const QString &filename, int dataType);

    // A set handed over here stands for the next parse of its kind, file or
    // no file (the engine tests' way to give start-up goods and users).
    void holdBaseData(std::unique_ptr<GoodsCatalogue> goods);
    void holdAuthData(std::unique_ptr<AuthCodeTable> users);

    // Each hands the pending object to the live one and empties its slot;
    // with the slot empty nothing changes (the texts keep their value).
    void activateAuthData(AuthCodeTable &target);
    void activateGoods(GoodsCatalogue &target);
    void activateDiscounts(DiscountEngine &target);
    void activateRestrictions(SaleRestrictionStore &target);
    void activateFormatterScript(QString &script);
    void takeFormatterScript(QString &script) { activateFormatterScript(script); }
    void activateFavorites(FavoritesStore &target);
    void activatePictures(PictureStore &target);
    void activateUpdater(QString &path);
    void takeUpdaterPath(QString &path) { activateUpdater(path); }

private:
public:
    // The discount section of a goods file into a source engine; false only
    // when a record header cannot be read (a failed block drops its record).
    static bool readDiscounts(DataFileStream &in, discount::Discount &source);
    // The kind of a type code, with no receipt; none for a code without a kind.
    static discount::AbstractDiscount *createDiscount(int type, int extended);
    static QString readString(DataFileStream &in);

private:
    static bool readDiscountGoodsCodes(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readDiscountTrigger(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readDiscountTexts(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readBarcodeData(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readFixedGoodsEntries(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readMultiEntries(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readPercentGroups(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readTotalSteps(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readCouponSteps(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readCouponGoodsGroups(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readCouponCodeGroups(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readRoundSteps(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readGoodsSets(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readAdvertGroups(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readBonusFlag(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readBonusSteps(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readSocialCodes(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readFreePriceCodes(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readFreePriceLimits(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readMessageSteps(DataFileStream &in, discount::AbstractDiscount &d);
    static bool readKindPart(DataFileStream &in, discount::AbstractDiscount &d, int type, int extended);

    bool readBaseData(DataFileStream &in);
    bool readAuthData(DataFileStream &in);
    bool readPicturesData(DataFileStream &in);
    bool readConfiguration(DataFileStream &in, qint32 payloadSize);
    bool readUpdater(DataFileStream &in, qint32 payloadSize);
    bool parseFailed(const QString &reader, int check) const;
    void dropPending(int dataType);
    // Under the mutex: applies a filled slot to its target and empties it.
    template <typename Pending, typename Apply>
    void handOver(std::unique_ptr<Pending> &slot, Apply apply);

    QMutex m_mutex;
    std::unique_ptr<AuthCodeTable> m_users;
    std::unique_ptr<GoodsCatalogue> m_goods;
    std::unique_ptr<discount::Discount> m_discounts;
    std::unique_ptr<SaleRestrictionStore> m_restrictions;
    std::unique_ptr<QString> m_script;
    std::unique_ptr<FavoritesStore> m_favorites;
    std::unique_ptr<PictureStore> m_pictures;
    std::unique_ptr<QString> m_updaterPath;

    std::unique_ptr<GoodsCatalogue> m_readyGoods;
    std::unique_ptr<AuthCodeTable> m_readyUsers;
};
