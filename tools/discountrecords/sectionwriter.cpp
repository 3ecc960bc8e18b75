/*
 * Turns discount records into bytes by appending to one shared buffer. A public method for a kind
 * writes the common header first, then the blocks of that kind, and returns the writer so that
 * calls can be chained. Field widths and their order are the whole format: no field names or
 * record lengths are written, so one field moved or left out shifts everything behind it. The
 * header step also counts the record, and section() puts the maximum percent and that count in
 * front of the buffer.
 */
#include "sectionwriter.h"

#include "discount/abstractdiscount.h"

namespace discountrecords {

// Low byte first; int8 masks each part, so 2026 (0x07EA) becomes EA 07 and higher bits are
// dropped.
void SectionWriter::int16(qint64 v)
{
    int8(v);
    int8(v >> 8);
}

// Keeps the low 32 bits, lowest byte first: 42798 (0xA72E) becomes 2E A7 00 00, and -1 becomes
// four FF bytes.
void SectionWriter::int32(qint64 v)
{
    for (int shift = 0; shift < 32; shift += 8)
        int8(v >> shift);
}

// The zero byte is the only mark of the end, so the text must hold no NUL character itself. An
// empty text still takes one byte.
void SectionWriter::string(const QString &text)
{
    m_records.append(text.toUtf8());
    m_records.append('\0');
}

// Called once per record by each kind, which keeps m_count equal to the number of records in the
// buffer. The trigger and goods codes in Common are not written here, because some kinds leave
// them out.
void SectionWriter::header(int type, int extended, const Common &c)
{
    ++m_count;
    int16(type);
    int8(extended);
    int32(c.id);
    string(c.name);
    int32(c.order);
    int8(c.loyaltyLimits ? 1 : 0);
    // The count comes first so that a reader knows where the rules end; an empty list is just a
    // zero count. Each rule takes 15 bytes: seven for each end and one for the weekdays.
    int32(c.timeRules.size());
    for (const TimeRule &r : c.timeRules) {
        // The date and time masks are one field each end on the wire.
        int8(r.fromDate().mask | r.fromTime().mask);
        int16(r.fromDate().year);
        int8(r.fromDate().month);
        int8(r.fromDate().day);
        int8(r.fromTime().hour);
        int8(r.fromTime().minute);
        int8(r.toDate().mask | r.toTime().mask);
        int16(r.toDate().year);
        int8(r.toDate().month);
        int8(r.toDate().day);
        int8(r.toTime().hour);
        int8(r.toTime().minute);
        int8(r.weekdays());
    }
}

void SectionWriter::goodsCodes(const Common &c)
{
    int32(c.goodsCodes.size());
    for (const auto &code : c.goodsCodes) {
        string(code.first);
        int32(code.second);
    }
}

// Five bytes. Kinds that don't call this (loyalty, social, freePrice, expiredGoods, message)
// ignore the threshold and comparison set in Common.
void SectionWriter::trigger(const Common &c)
{
    int32(c.threshold);
    int8(c.comparison);
}

// Keeps list order and repeated positions as they are, since textsByPosition orders equal
// positions by when they were read.
void SectionWriter::texts(const Common &c)
{
    int32(c.texts.size());
    for (const auto &t : c.texts) {
        int32(t.first);
        string(t.second);
    }
}

void SectionWriter::barcode(const BarcodeData &b)
{
    string(b.prefix);
    string(b.dateFormat);
    int32(b.validHours);
}

// Ten bytes a step, shared by recTotal and the two producer kinds.
void SectionWriter::totalSteps(const QList<TotalStep> &steps)
{
    int32(steps.size());
    for (const TotalStep &s : steps) {
        int32(s.threshold);
        int8(s.comparison);
        int8(s.mode);
        int32(s.value);
    }
}

// The percentage follows the codes it applies to: one group of "A" and "B" with 500 is written as
// 1, 2, "A", "B", 500.
void SectionWriter::percentGroups(const QList<QPair<QStringList, qint32>> &groups)
{
    int32(groups.size());
    for (const auto &g : groups) {
        int32(g.first.size());
        for (const QString &code : g.first)
            string(code);
        int32(g.second);
    }
}

void SectionWriter::goodsGroups(const QList<QList<QPair<QString, qint32>>> &groups)
{
    int32(groups.size());
    for (const auto &group : groups) {
        int32(group.size());
        for (const auto &g : group) {
            string(g.first);
            int32(g.second);
        }
    }
}

// Only stored here and written by section(), so it may be called before or after the records; the
// last call wins.
SectionWriter &SectionWriter::maxPercent(qint32 hundredths)
{
    m_maxPercent = hundredths;
    return *this;
}

SectionWriter &SectionWriter::recTotal(const Common &c, const QList<TotalStep> &steps)
{
    header(discount::RecTotalType, 0, c);
    goodsCodes(c);
    trigger(c);
    texts(c);
    totalSteps(steps);
    return *this;
}

SectionWriter &SectionWriter::recRound(const Common &c, const QList<RoundStep> &steps)
{
    header(discount::RecRoundType, 0, c);
    goodsCodes(c);
    trigger(c);
    texts(c);
    // Six bytes a step: unlike totalSteps there is no value, only the rounding mode.
    int32(steps.size());
    for (const RoundStep &s : steps) {
        int32(s.threshold);
        int8(s.comparison);
        int8(s.roundMode);
    }
    return *this;
}

SectionWriter &SectionWriter::productFixed(const Common &c, const QList<FixedEntry> &entries)
{
    header(discount::ProductFixedType, 0, c);
    goodsCodes(c);
    trigger(c);
    int32(entries.size());
    for (const FixedEntry &e : entries) {
        string(e.code);
        int32(e.quantityThreshold);
        int32(e.quantityLimit);
        int8(e.mode);
        int32(e.value);
    }
    return *this;
}

// Has the same type as productFixed, so the extended byte alone tells a reader that percent groups
// follow instead of single entries. It must not be 0.
SectionWriter &SectionWriter::productFixedEx(const Common &c, const QList<QPair<QStringList, qint32>> &groups,
                                             int extended)
{
    header(discount::ProductFixedType, extended, c);
    goodsCodes(c);
    trigger(c);
    percentGroups(groups);
    return *this;
}

SectionWriter &SectionWriter::couponProducer(const Common &c, const BarcodeData &b, const QList<TotalStep> &steps)
{
    header(discount::BarcodeProducerType, 0, c);
    goodsCodes(c);
    trigger(c);
    texts(c);
    barcode(b);
    totalSteps(steps);
    return *this;
}

// Unlike couponProducer this kind has no texts block, so c.texts is ignored.
SectionWriter &SectionWriter::couponConsumer(const Common &c, const BarcodeData &b,
                                             const QList<QList<QPair<QString, qint32>>> &groups)
{
    header(discount::BarcodeConsumerType, 0, c);
    goodsCodes(c);
    trigger(c);
    barcode(b);
    goodsGroups(groups);
    return *this;
}

SectionWriter &SectionWriter::couponConsumerEx(const Common &c, const BarcodeData &b, const QList<QStringList> &groups,
                                               int extended)
{
    header(discount::BarcodeConsumerType, extended, c);
    goodsCodes(c);
    trigger(c);
    barcode(b);
    // Here a group is bare codes, without the number that goodsGroups writes after each code; that
    // is why the helper is not used.
    int32(groups.size());
    for (const QStringList &group : groups) {
        int32(group.size());
        for (const QString &code : group)
            string(code);
    }
    return *this;
}

SectionWriter &SectionWriter::productMulti(const Common &c, const QList<MultiEntry> &entries)
{
    header(discount::ProductMultiType, 0, c);
    goodsCodes(c);
    trigger(c);
    int32(entries.size());
    for (const MultiEntry &e : entries) {
        string(e.code);
        // Minimum, maximum, step is the order in the record; MultiEntry declares the step first,
        // so don't reorder these to match the struct.
        int32(e.minimumQuantity);
        int32(e.maximumQuantity);
        int32(e.quantityStep);
        // Two text fields that MultiEntry has no member for. They must still be written, or the
        // mode byte would be read as the start of a text.
        string(QString());
        string(QString());
        int8(e.mode);
        int32(e.value);
        // The gift field exists only in mode 2. There it is written even when empty, as a single
        // zero byte meaning the same goods.
        if (e.mode == 2)
            string(e.gift);
    }
    return *this;
}

SectionWriter &SectionWriter::productSet(const Common &c, const QList<GoodsSetRecord> &sets)
{
    header(discount::ProductSetType, 0, c);
    goodsCodes(c);
    trigger(c);
    int32(sets.size());
    for (const GoodsSetRecord &s : sets) {
        int32(s.items.size());
        for (const SetItem &item : s.items) {
            string(item.code);
            int32(item.quantity);
        }
        // Mode and value belong to the whole set, so they come once, after its last item.
        int8(s.mode);
        int32(s.value);
    }
    return *this;
}

SectionWriter &SectionWriter::advertisement(const Common &c, const QList<AdvertGroup> &groups)
{
    header(discount::AdvertisementType, 0, c);
    goodsCodes(c);
    trigger(c);
    texts(c);
    int32(groups.size());
    for (const AdvertGroup &g : groups) {
        int32(g.codes.size());
        for (const QString &code : g.codes)
            string(code);
        int8(g.mode);
        int32(g.value);
    }
    return *this;
}

SectionWriter &SectionWriter::bonusProducer(const Common &c, const BarcodeData &b, int bonusFlag,
                                            const QList<TotalStep> &steps)
{
    header(discount::BarcodeBonusProducerType, 0, c);
    goodsCodes(c);
    trigger(c);
    texts(c);
    barcode(b);
    // The flag byte sits between the barcode block and the steps; bonusConsumer puts it in the
    // same place before its groups.
    int8(bonusFlag);
    totalSteps(steps);
    return *this;
}

SectionWriter &SectionWriter::bonusConsumer(const Common &c, const BarcodeData &b, int bonusFlag,
                                            const QList<QList<QPair<QString, qint32>>> &groups)
{
    header(discount::BarcodeBonusConsumerType, 0, c);
    goodsCodes(c);
    trigger(c);
    barcode(b);
    int8(bonusFlag);
    goodsGroups(groups);
    return *this;
}

SectionWriter &SectionWriter::loyalty(int type, const Common &c)
{
    header(type, 0, c);
    // These two types end right after the header, so goods codes given in Common are dropped for
    // them.
    if (type != discount::RouletteType && type != discount::SupraType)
        goodsCodes(c);
    return *this;
}

SectionWriter &SectionWriter::social(const Common &c, const QStringList &socialCodes)
{
    header(discount::SocialGoodsType, 0, c);
    goodsCodes(c);
    int32(socialCodes.size());
    for (const QString &code : socialCodes)
        string(code);
    return *this;
}

// Writes neither goods codes nor a trigger; the two lists follow the header directly, each with
// its own count.
SectionWriter &SectionWriter::freePrice(const Common &c, const QList<FreePriceCode> &codes,
                                        const QList<FreePriceLimitRecord> &limits)
{
    header(discount::FreePriceType, 0, c);
    int32(codes.size());
    for (const FreePriceCode &code : codes) {
        string(code.labelTemplate);
        int32(code.value);
    }
    int32(limits.size());
    for (const FreePriceLimitRecord &l : limits) {
        string(l.code);
        int32(l.minimumUnitPrice);
        int32(l.maximumPercent);
    }
    return *this;
}

// The groups are laid out as in productFixedEx, but no trigger precedes them.
SectionWriter &SectionWriter::expiredGoods(const Common &c, const QList<QPair<QStringList, qint32>> &groups)
{
    header(discount::ExpiredGoodsType, 0, c);
    goodsCodes(c);
    percentGroups(groups);
    return *this;
}

// Thresholds and texts come from the steps; the goods codes, trigger and texts in Common are not
// written.
SectionWriter &SectionWriter::message(const Common &c, const QList<MessageStep> &steps)
{
    header(discount::MessageType, 0, c);
    int32(steps.size());
    for (const MessageStep &s : steps) {
        int32(s.threshold);
        int8(s.comparison);
        string(s.receiptText);
        string(s.screenText);
        int32(s.couponCount);
    }
    return *this;
}

SectionWriter &SectionWriter::headerOnly(int type, int extended, const Common &c)
{
    header(type, extended, c);
    return *this;
}

// A second writer encodes the eight leading bytes, so this object stays unchanged and more records
// can be added afterwards. With no records and no maximum set, the result is eight zero bytes.
QByteArray SectionWriter::section() const
{
    SectionWriter head;
    head.int32(m_maxPercent);
    head.int32(m_count);
    return head.m_records + m_records;
}

} // namespace discountrecords
