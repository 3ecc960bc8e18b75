#pragma once

#include "discountrecordbuilder.h"

#include <QByteArray>

namespace discountrecords {

// Writes the discount section of a goods file (little-endian, strings ended
// by a zero byte) from the same fields the record builder takes, so that a
// kind built directly and one read from its written record can be compared.
class SectionWriter
{
public:
    SectionWriter &maxPercent(qint32 hundredths);
    SectionWriter &recTotal(const Common &common, const QList<TotalStep> &steps);
    SectionWriter &recRound(const Common &common, const QList<RoundStep> &steps);
    SectionWriter &productFixed(const Common &common, const QList<FixedEntry> &entries);
    // extended: the header's byte; any value but 0 selects this layout.
    SectionWriter &productFixedEx(const Common &common, const QList<QPair<QStringList, qint32>> &percentGroups,
                                  int extended = 1);
    SectionWriter &couponProducer(const Common &common, const BarcodeData &barcode, const QList<TotalStep> &steps);
    SectionWriter &couponConsumer(const Common &common, const BarcodeData &barcode,
                                  const QList<QList<QPair<QString, qint32>>> &goodsGroups);
    SectionWriter &couponConsumerEx(const Common &common, const BarcodeData &barcode, const QList<QStringList> &codeGroups,
                                    int extended = 1);
    SectionWriter &productMulti(const Common &common, const QList<MultiEntry> &entries);
    SectionWriter &productSet(const Common &common, const QList<GoodsSetRecord> &sets);
    SectionWriter &advertisement(const Common &common, const QList<AdvertGroup> &groups);
    SectionWriter &bonusProducer(const Common &common, const BarcodeData &barcode, int bonusFlag,
                                 const QList<TotalStep> &steps);
    SectionWriter &bonusConsumer(const Common &common, const BarcodeData &barcode, int bonusFlag,
                                 const QList<QList<QPair<QString, qint32>>> &goodsGroups);
    SectionWriter &loyalty(int type, const Common &common);
    SectionWriter &social(const Common &common, const QStringList &socialCodes);
    SectionWriter &freePrice(const Common &common, const QList<FreePriceCode> &codes,
                             const QList<FreePriceLimitRecord> &limits);
    SectionWriter &expiredGoods(const Common &common, const QList<QPair<QStringList, qint32>> &percentGroups);
    SectionWriter &message(const Common &common, const QList<MessageStep> &steps);

    // A record's common header alone (a code without a kind, or a kind without a part).
    SectionWriter &headerOnly(int type, int extended, const Common &common);

    // Maximum percent, record count, records.
    QByteArray section() const;
    // The records alone.
    const QByteArray &records() const { return m_records; }

private:
    void int8(qint64 v) { m_records.append(char(v & 0xFF)); }
    void int16(qint64 v);
    void int32(qint64 v);
    void string(const QString &text);
    void header(int type, int extended, const Common &common);
    void goodsCodes(const Common &common);
    void trigger(const Common &common);
    void texts(const Common &common);
    void barcode(const BarcodeData &barcode);
    void totalSteps(const QList<TotalStep> &steps);
    void percentGroups(const QList<QPair<QStringList, qint32>> &groups);
    void goodsGroups(const QList<QList<QPair<QString, qint32>>> &groups);

    qint32 m_maxPercent = 0;
    int m_count = 0;
    QByteArray m_records;
};

} // namespace discountrecords
