#pragma once

#include "discount/discount.h"
#include "receipt/timerule.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace discountrecords {

// A window that holds at every moment.
TimeRule alwaysRule();

// The common header and the blocks most kinds share.
struct Common
{
    int id = 0;
    QString name;
    int order = 0;
    bool loyaltyLimits = false;
    QList<TimeRule> timeRules{alwaysRule()};
    QList<QPair<QString, int>> goodsCodes; // code (or "##" + exact code), value
    qint32 threshold = 0;                  // trigger, kopecks
    int comparison = 3;
    QList<QPair<int, QString>> texts;      // (position, text) in file order
};

// A header with the id, its name "Скидка <id>", the order key and a GE trigger.
Common common(int id, int order, qint32 threshold = 0);

struct TotalStep
{
    qint32 threshold;
    int comparison;
    int mode; // 0 amount, 1 percent
    qint32 value;
};

struct RoundStep
{
    qint32 threshold;
    int comparison;
    int roundMode;
};

struct FixedEntry
{
    QString code;
    qint32 quantityThreshold; // thousandths
    qint32 quantityLimit;     // thousandths, 0 none
    int mode;                 // 0 fixed unit price, 1 percent
    qint32 value;
};

struct BarcodeData
{
    QString prefix = QStringLiteral("39");
    QString dateFormat = QStringLiteral("hhddMMyy");
    qint32 validHours = 24;
};

struct MultiEntry
{
    QString code;
    qint32 quantityStep; // thousandths
    qint32 minimumQuantity;
    qint32 maximumQuantity;
    int mode; // 0 unit price, 1 percent, 2 gift units
    qint32 value;
    QString gift; // mode 2: the gift's goods code, empty for the same goods
};

struct SetItem
{
    QString code;
    qint32 quantity; // thousandths
};

struct GoodsSetRecord
{
    QList<SetItem> items;
    int mode; // 0 the set's price, 1 percent
    qint32 value;
};

struct AdvertGroup
{
    QStringList codes;
    int mode; // 1 codes, 2 quantity
    qint32 value; // thousandths of the threshold as written
};

struct MessageStep
{
    qint32 threshold;
    int comparison;
    QString receiptText;
    QString screenText;
    qint32 couponCount;
};

struct FreePriceCode
{
    QString labelTemplate;
    qint32 value;
};

struct FreePriceLimitRecord
{
    QString code;
    qint32 minimumUnitPrice;
    qint32 maximumPercent;
};

// The texts block as the reader hands it to a kind: by position, equal
// positions the one read later first.
QMap<int, QString> textsByPosition(const Common &common);

// Collects kinds filled record field by record field; install hands them to
// an engine through a source engine, as the data activation does.
class RecordBuilder
{
public:
    RecordBuilder();
    ~RecordBuilder();

    RecordBuilder &maxPercent(qint32 hundredths);
    RecordBuilder &recTotal(const Common &common, const QList<TotalStep> &steps);
    RecordBuilder &recRound(const Common &common, const QList<RoundStep> &steps);
    RecordBuilder &productFixed(const Common &common, const QList<FixedEntry> &entries);
    RecordBuilder &productFixedEx(const Common &common, const QList<QPair<QStringList, qint32>> &percentGroups);
    RecordBuilder &couponProducer(const Common &common, const BarcodeData &barcode, const QList<TotalStep> &steps);
    RecordBuilder &couponConsumer(const Common &common, const BarcodeData &barcode,
                                  const QList<QList<QPair<QString, qint32>>> &goodsGroups);
    RecordBuilder &couponConsumerEx(const Common &common, const BarcodeData &barcode, const QList<QStringList> &codeGroups);

    RecordBuilder &productMulti(const Common &common, const QList<MultiEntry> &entries);
    RecordBuilder &productSet(const Common &common, const QList<GoodsSetRecord> &sets);
    RecordBuilder &advertisement(const Common &common, const QList<AdvertGroup> &groups);
    RecordBuilder &bonusProducer(const Common &common, const BarcodeData &barcode, int bonusFlag,
                                 const QList<TotalStep> &steps);
    RecordBuilder &bonusConsumer(const Common &common, const BarcodeData &barcode, int bonusFlag,
                                 const QList<QList<QPair<QString, qint32>>> &goodsGroups);
    // Kinds 15 to 21 and 27: the goods codes alone (16 and 18 not even those).
    RecordBuilder &loyalty(int type, const Common &common);
    RecordBuilder &social(const Common &common, const QStringList &socialCodes);
    RecordBuilder &freePrice(const Common &common, const QList<FreePriceCode> &codes,
                             const QList<FreePriceLimitRecord> &limits);
    RecordBuilder &expiredGoods(const Common &common, const QList<QPair<QStringList, qint32>> &percentGroups);
    RecordBuilder &message(const Common &common, const QList<MessageStep> &steps);

    // Moves everything built so far into the engine.
    void install(discount::Discount &engine);

private:
    discount::Discount m_source;
};

} // namespace discountrecords
