#pragma once

#include "discount/goodscodeset.h"
#include "discount/lineview.h"
#include "discount/trigger.h"
#include "receipt/basecheque.h"
#include "receipt/timerule.h"
#include "reportsystem/fields/docadditionalinfo.h"

#include <QList>
#include <QMap>
#include <QStringList>

namespace discount {

// Type codes of the discount kinds.
enum DiscountType {
    ProductFixedType = 1,
    ProductMultiType = 2,
    ProductSetType = 3,
    RecTotalType = 6,
    AdvertisementType = 8,
    BarcodeProducerType = 10,
    BarcodeConsumerType = 11,
    BarcodeBonusProducerType = 12,
    BarcodeBonusConsumerType = 13,
    RecRoundType = 14,
    ManzanaType = 15,
    RouletteType = 16,
    LoymaxType = 17,
    SupraType = 18,
    LoymaxDirectType = 19,
    PayByPointsType = 20,
    ManzanaPayType = 21,
    SocialGoodsType = 22,
    FreePriceType = 23,
    ExpiredGoodsType = 24,
    MessageType = 26,
    ManzanaIdentType = 27,
};

// The common base of the discount kinds: identity, order, activating codes,
// time windows, the trigger on the amount the engine passes, texts and the
// per-receipt state the engine resets for the next sale.
class AbstractDiscount
{
public:
    explicit AbstractDiscount(int type);
    virtual ~AbstractDiscount();

    AbstractDiscount(const AbstractDiscount &) = delete;
    AbstractDiscount &operator=(const AbstractDiscount &) = delete;

    virtual void setBarcodeData(const QString &prefix, const QString &dateFormat, int validHours);
    virtual bool acceptsCode(const QString &code, const CashCurrency &base, const QDateTime &now);
    virtual int roundingValue() const;
    virtual void reset();
    virtual bool check(LineView &view, const CashCurrency &base, int position) = 0;
    virtual bool apply(LineView &view, const CashCurrency &base) = 0;

    // The engine's entry: the time test, then check.
    bool process(LineView &view, const CashCurrency &base, int position, const QDateTime &now);
    bool isActiveAt(const QDateTime &now);
    bool triggerThenApply(LineView &view, const CashCurrency &base);
    void resetReceiptState();
    void setReceipt(BaseCheque *receipt) { m_receipt = receipt; }

    int type() const { return m_type; }
    bool isType(int t) const { return m_type == t; }
    int id() const { return m_id; }
    QString name() const { return m_name; }
    int orderKey() const { return m_order; }
    bool loyaltyLimits() const { return m_loyaltyLimits; }
    BaseCheque *receipt() const { return m_receipt; }
    QStringList texts() const { return m_texts; }
    QList<DocAdditionalInfo> additionalInfos() const { return m_additionalInfos; }
    QStringList acceptedCodes() const { return m_goodsCodes.acceptedCodes(); }
    QStringList maskPatterns() const { return m_goodsCodes.maskPatterns(); }
    int tailRank() const;

    // Filled from the base data file.
    void setIdentity(int id, const QString &name, int order, bool loyaltyLimits);
    void setOrderKey(int order) { m_order = order; }
    void setTimeRules(const QList<TimeRule> &rules) { m_timeRules = rules; }
    void addDiscountGoodsCode(const QString &code, int value);
    void setTrigger(const CashCurrency &threshold, int comparison) { m_trigger.set(threshold, comparison); }
    void appendTexts(const QMap<int, QString> &byPosition);

    // The key this discount's texts are filed under on the receipt (set by the engine).
    void setTextKey(const ReceiptMessageKey &key) { m_textKey = key; }
    ReceiptMessageKey textKey() const { return m_textKey; }
    // The text key as one 64-bit value: the key of requests filed by this object.
    qint64 identityKey() const { return (qint64(m_textKey.first) << 32) | quint32(m_textKey.second); }
    // The key of what is filed under the discount's id.
    ReceiptMessageKey idKey() const { return ReceiptMessageKey(m_id, 0); }
    void publishReceiptTexts();
    void setReceiptTexts(const ReceiptMessageKey &key, const QStringList &lines);
    void setScreenTexts(const ReceiptMessageKey &key, const QStringList &lines);
    void clearReceiptTexts(const ReceiptMessageKey &key) { setReceiptTexts(key, QStringList()); }
    void clearScreenTexts(const ReceiptMessageKey &key) { setScreenTexts(key, QStringList()); }

protected:
    // The code condition and the trigger; then apply.
    bool commonCheck(LineView &view, const CashCurrency &base);
    // The same conditions, apply given a zero amount.
    bool goodsAndTriggerCheck(LineView &view, const CashCurrency &base);
    // The trigger alone (the goods codes not consulted), apply given a zero amount.
    bool triggerOnlyCheck(LineView &view, const CashCurrency &base);
    GoodsCodeSet &goodsCodes() { return m_goodsCodes; }
    const MoneyTrigger &trigger() const { return m_trigger; }
    QList<DocAdditionalInfo> &additionalInfoList() { return m_additionalInfos; }

private:
    GoodsCodeSet m_goodsCodes;
    QList<TimeRule> m_timeRules;
    MoneyTrigger m_trigger;
    QStringList m_texts;
    QList<DocAdditionalInfo> m_additionalInfos;
    BaseCheque *m_receipt = nullptr;
    bool inTime = true;
    bool timeChecked = false;
    int m_type;
    int m_id = 0;
    QString m_name;
    bool m_loyaltyLimits = false;
    int m_order = 0;
    ReceiptMessageKey m_textKey;
};

} // namespace discount
