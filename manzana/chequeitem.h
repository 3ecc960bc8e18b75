/*
 * Wraps a cheque line so that callers work with money, quantity and percent types while the body
 * keeps texts, ValueForm converting at each access. Lines can also be saved to a data stream and
 * restored, with extended attributes nested inside. write(), read() and minimumStreamBytes
 * describe one layout and must change together. The list helpers at the end store a count followed
 * by the records, for any record type offering the same three members.
 */
#pragma once

#include "manzana/baseobject.h"
#include "manzana/extendedattribute.h"

namespace manzana {

// One receipt line of a cheque: what the desk sends and what the service
// charged and wrote off on it.
template <typename T = mz__ChequeItem_USCOREType>
class ChequeItem : public BaseObject<T>
{
public:
    using BaseObject<T>::BaseObject;
    ChequeItem() = default;

// One use makes a getter, a setter and a clearing method named after the element: the price line
// gives price(), setPrice() and clearPrice(). Clearing goes through ValueForm::clear(), which is
// not the same as setting a sum of zero.
#define MANZANA_MONEY(Getter, Setter, Element)                                                          \
    CashCurrency Getter() const { return ValueForm::money(this->m_body.Element); }                     \
    void Setter(const CashCurrency &v) { ValueForm::setText(this->m_body.Element, ValueForm::moneyText(v)); } \
    void clear##Element() { ValueForm::clear(this->m_body.Element); }

    // Text that is not a whole number, or is negative, gives 0, as toULongLong() does on failure.
    quint64 positionNumber() const { return ValueForm::text(this->m_body.PositionNumber).trimmed().toULongLong(); }
    void setPositionNumber(quint64 v) { ValueForm::setText(this->m_body.PositionNumber, ValueForm::positionText(v)); }
    QString article() const { return ValueForm::text(this->m_body.Article); }
    void setArticle(const QString &v) { ValueForm::setText(this->m_body.Article, v); }
    QString articleName() const { return ValueForm::text(this->m_body.ArticleName); }
    void setArticleName(const QString &v) { ValueForm::setText(this->m_body.ArticleName, v); }
    // Quantity is a plain string and not a pointer, so an empty text marks a missing value and
    // reads as 0.
    CashQuantity quantity() const
    {
        return this->m_body.Quantity.empty() ? CashQuantity(0) : ValueForm::quantity(this->m_body.Quantity);
    }
    void setQuantity(const CashQuantity &v) { ValueForm::setText(this->m_body.Quantity, ValueForm::quantityText(v)); }
    // An absent discount counts as 0; otherwise the value is in thousandths, the same unit that
    // setDiscount() takes.
    qint32 discount() const { return this->m_body.Discount ? ValueForm::percent(ValueForm::text(this->m_body.Discount)) : 0; }
    void setDiscount(qint32 thousandths) { ValueForm::setText(this->m_body.Discount, ValueForm::percentText(thousandths)); }

    MANZANA_MONEY(price, setPrice, Price)
    MANZANA_MONEY(summ, setSumm, Summ)
    MANZANA_MONEY(summDiscounted, setSummDiscounted, SummDiscounted)
    MANZANA_MONEY(availablePayment, setAvailablePayment, AvailablePayment)
    MANZANA_MONEY(chargedBonus, setChargedBonus, ChargedBonus)
    MANZANA_MONEY(writeoffBonus, setWriteoffBonus, WriteoffBonus)
    MANZANA_MONEY(activeChargedBonus, setActiveChargedBonus, ActiveChargedBonus)
    CashCurrency chargedStatusBonus() const { return ValueForm::money(this->m_body.ChargedStatusBonus); }
    CashCurrency writeoffStatusBonus() const { return ValueForm::money(this->m_body.WriteoffStatusBonus); }
    CashCurrency activeChargedStatusBonus() const { return ValueForm::money(this->m_body.ActiveChargedStatusBonus); }
#undef MANZANA_MONEY

    QVector<ExtendedAttribute<>> extendedAttributes() const
    {
        return recordsFrom<ExtendedAttribute<>>(this->m_body.ExtendedAttribute);
    }
    void setExtendedAttributes(const QVector<ExtendedAttribute<>> &list)
    {
        recordsInto(this->m_body.ExtendedAttribute, list);
    }
    void appendExtendedAttribute(const ExtendedAttribute<> &a) { appendRecord(this->m_body.ExtendedAttribute, a); }

    // Sums and the quantity are stored as their raw integer values in 32 bits, with no separators
    // or field names, so order and width alone identify a field.
    void write(QDataStream &out) const
    {
        out << qint64(positionNumber()) << article() << articleName() << qint32(price().value())
            << qint32(quantity().value()) << qint32(summ().value()) << qint32(discount())
            << qint32(summDiscounted().value()) << qint32(availablePayment().value())
            << qint32(chargedBonus().value()) << qint32(writeoffBonus().value())
            << qint32(activeChargedBonus().value());
        const auto attributes = extendedAttributes();
        out << qint32(attributes.size());
        for (const auto &a : attributes)
            a.write(out);
    }
    // Takes the fields in exactly the order and widths of write(); swapping two of the qint32
    // values would mix up sums without any stream error.
    void read(QDataStream &in)
    {
        qint64 position = 0;
        QString a, n;
        qint32 price = 0, qty = 0, sum = 0, disc = 0, sumDisc = 0, avail = 0, charged = 0, writeoff = 0, active = 0;
        in >> position >> a >> n >> price >> qty >> sum >> disc >> sumDisc >> avail >> charged >> writeoff >> active;
        setPositionNumber(quint64(position));
        setArticle(a);
        setArticleName(n);
        setPrice(CashCurrency(price));
        setQuantity(CashQuantity(qty));
        setSumm(CashCurrency(sum));
        // The stored discount is brought into range before use, as the stream's content is not
        // checked elsewhere.
        setDiscount(ValueForm::clampPercent(disc));
        setSummDiscounted(CashCurrency(sumDisc));
        setAvailablePayment(CashCurrency(avail));
        setChargedBonus(CashCurrency(charged));
        setWriteoffBonus(CashCurrency(writeoff));
        setActiveChargedBonus(CashCurrency(active));
        QVector<ExtendedAttribute<>> attributes;
        // The count is limited by the bytes left, and the loop stops at the first bad status, so a
        // damaged count cannot cause a long run of empty attributes.
        const qint32 count = boundedCount(in, ExtendedAttribute<>::minimumStreamBytes);
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            ExtendedAttribute<> e;
            e.read(in);
            attributes.append(e);
        }
        // Replaces the whole list, so attributes the line had before the read do not remain.
        setExtendedAttributes(attributes);
    }
    // The smallest line: 8 bytes of position, 4 for the length of each of two empty texts, nine
    // 4-byte numbers and a 4-byte attribute count, 56 in all. A value too large would make
    // boundedCount() refuse valid lists.
    static constexpr int minimumStreamBytes = 8 + 4 + 4 + 9 * 4 + 4;
};

// Reads a list written as a count and its elements; the list is replaced.
template <typename Record>
QVector<Record> readRecordList(QDataStream &in)
{
    QVector<Record> list;
    const qint32 count = boundedCount(in, Record::minimumStreamBytes);
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        Record r;
        r.read(in);
        list.append(r);
    }
    return list;
}

// The count comes first because readRecordList() needs it to know where the list ends; an empty
// list is just a 0.
template <typename Record>
void writeRecordList(QDataStream &out, const QVector<Record> &list)
{
    out << qint32(list.size());
    for (const auto &r : list)
        r.write(out);
}

} // namespace manzana

// Lets a line travel in a QVariant; the macro has to stand outside the namespace.
Q_DECLARE_METATYPE(manzana::ChequeItem<>)
