/*
 * Carries one goods line between memory, BSON and XML, field by field, each field using its own
 * name as key or attribute. Two values get special care: the product mark is held in an encoded
 * form that XML can carry, and the barcode is left out where it merely repeats the key code. The
 * amounts are stored as they are passed in; nothing here works out or compares sums, discounts or
 * tax. A new field belongs in both writers and both readers.
 */
#include "reportsystem/fields/docreceiptitem.h"

#include "reportsystem/fields/recordio.h"

namespace {
// The group separator of a mark may not stand in an XML attribute.
const QChar kGroupSeparator(0x1D);
// Six plain characters that stand in for the separator, not a character reference:
// QXmlStreamWriter escapes the ampersand, so the file holds "&amp;#x1D;" and the reader gives back
// these same six characters. Only productMark() turns them into the separator again, so changing
// this text leaves marks in stored records undecoded.
const QString kSeparatorText = QStringLiteral("&#x1D;");
} // namespace

// The fields start with the defaults of their own types; this is the form to fill by readFromBson
// or readXml.
DocReceiptItem::DocReceiptItem() = default;

// Takes the values unchecked, except that the mark is encoded on the way in: "A", separator, "B"
// goes from 3 characters to the 8 of "A&#x1D;B". The copy of productMark is needed because replace
// changes the string it is called on. Several neighbouring parameters share the type CashCurrency,
// so the compiler will not notice two of them swapped. The mark group and check result are not set
// here but through their setters.
DocReceiptItem::DocReceiptItem(const QDateTime &time, const QString &keyCode, const QString &barcode,
                               const CashCurrency &price, const CashCurrency &priceDiscounted, const CashQuantity &qty,
                               const CashCurrency &sum, const CashCurrency &sumDiscounted, const PerCent &vatRate,
                               const CashCurrency &vatAmount, const CashCurrency &discount,
                               const CashCurrency &changeRound, const QString &name, bool adjust, bool adjusted,
                               const QString &adjustName, const QString &adjustCategory, const QString &alcoholMark,
                               const CashCurrency &manzanaCharged, const CashCurrency &manzanaWriteoff,
                               const CashCurrency &manzanaDiscount, const QString &productMark)
    : m_timeStamp(time)
    , m_adjust(adjust)
    , m_adjusted(adjusted)
    , m_keyCode(keyCode)
    , m_barcode(barcode)
    , m_price(price)
    , m_priceDiscounted(priceDiscounted)
    , m_qty(qty)
    , m_sum(sum)
    , m_sumDiscounted(sumDiscounted)
    , m_vatRate(vatRate)
    , m_vatAmount(vatAmount)
    , m_discount(discount)
    , m_changeRound(changeRound)
    , m_name(name)
    , m_adjustName(adjustName)
    , m_adjustCategory(adjustCategory)
    , m_alcoholMark(alcoholMark)
    , m_manzanaCharged(manzanaCharged)
    , m_manzanaWriteoff(manzanaWriteoff)
    , m_manzanaDiscount(manzanaDiscount)
    , m_productMark(QString(productMark).replace(kGroupSeparator, kSeparatorText))
{
}

// Undoes the encoding of the constructor. The call to value() returns a copy, so replace leaves
// the stored, encoded text as it is and the item can still be written afterwards.
QString DocReceiptItem::productMark() const
{
    return m_productMark.value().replace(kSeparatorText, QString(kGroupSeparator));
}

// With key code "4601", a barcode "4601" is left out and "4602" is written; an empty one is left
// out too. A record without a barcode therefore reads back with an empty barcode(), even if the
// item written held one equal to its key code.
bool DocReceiptItem::barcodeWritten() const
{
    return !m_barcode.isEmpty() && m_barcode.value() != m_keyCode.value();
}

// The order of calls fixes the order of the keys in the stored object. It differs slightly from
// writeXml, which puts the key code before the adjust flags; the readers look fields up by name,
// so this does not affect them.
void DocReceiptItem::appendToBson(bson_t *builder) const
{
    m_timeStamp.appendToBson(builder);
    m_adjust.appendToBson(builder);
    m_adjusted.appendToBson(builder);
    m_keyCode.appendToBson(builder);
    // The same test guards the attribute in writeXml, so both forms omit the barcode in the same
    // cases.
    if (barcodeWritten())
        m_barcode.appendToBson(builder);
    m_price.appendToBson(builder);
    m_priceDiscounted.appendToBson(builder);
    m_qty.appendToBson(builder);
    m_sum.appendToBson(builder);
    m_sumDiscounted.appendToBson(builder);
    m_vatRate.appendToBson(builder);
    m_vatAmount.appendToBson(builder);
    m_discount.appendToBson(builder);
    m_changeRound.appendToBson(builder);
    m_name.appendToBson(builder);
    m_adjustName.appendToBson(builder);
    m_adjustCategory.appendToBson(builder);
    m_alcoholMark.appendToBson(builder);
    m_productMark.appendToBson(builder);
    m_markGroup.appendToBson(builder);
    m_markCheckResult.appendToBson(builder);
    m_manzanaCharged.appendToBson(builder);
    m_manzanaWriteoff.appendToBson(builder);
    m_manzanaDiscount.appendToBson(builder);
}

// The position is this item's place in the array; BSON arrays key their elements by decimal index,
// counted from 0.
void DocReceiptItem::appendToArray(bson_t *array, int position) const
{
    ReportSystem::appendRecordToArray(*this, array, position);
}

// Every field is assigned, from its key or with its empty value, so an item that is used again
// keeps nothing from the record read before. The result is true even for an object with none of
// the keys.
bool DocReceiptItem::readFromBson(const bson_t *object)
{
    m_timeStamp.readBsonOrEmpty(object);
    m_adjust.readBsonOrEmpty(object);
    m_adjusted.readBsonOrEmpty(object);
    m_keyCode.readBsonOrEmpty(object);
    m_barcode.readBsonOrEmpty(object);
    m_price.readBsonOrEmpty(object);
    m_priceDiscounted.readBsonOrEmpty(object);
    m_qty.readBsonOrEmpty(object);
    m_sum.readBsonOrEmpty(object);
    m_sumDiscounted.readBsonOrEmpty(object);
    m_vatRate.readBsonOrEmpty(object);
    m_vatAmount.readBsonOrEmpty(object);
    m_discount.readBsonOrEmpty(object);
    m_changeRound.readBsonOrEmpty(object);
    m_name.readBsonOrEmpty(object);
    m_adjustName.readBsonOrEmpty(object);
    m_adjustCategory.readBsonOrEmpty(object);
    m_alcoholMark.readBsonOrEmpty(object);
    // Stays in its encoded form here; productMark() decodes it on each call.
    m_productMark.readBsonOrEmpty(object);
    m_markGroup.readBsonOrEmpty(object);
    m_markCheckResult.readBsonOrEmpty(object);
    m_manzanaCharged.readBsonOrEmpty(object);
    m_manzanaWriteoff.readBsonOrEmpty(object);
    m_manzanaDiscount.readBsonOrEmpty(object);
    return true;
}

void DocReceiptItem::writeXml(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QString(), QStringLiteral("item"));
    m_timeStamp.writeXmlAttributeWhenSet(writer);
    m_keyCode.writeXmlAttributeWhenSet(writer);
    m_adjust.writeXmlAttributeWhenSet(writer);
    m_adjusted.writeXmlAttributeWhenSet(writer);
    // The plain write is enough, because barcodeWritten() has already ruled out an empty barcode.
    if (barcodeWritten())
        m_barcode.writeXmlAttribute(writer);
    m_price.writeXmlAttributeWhenSet(writer);
    m_priceDiscounted.writeXmlAttributeWhenSet(writer);
    m_qty.writeXmlAttributeWhenSet(writer);
    m_sum.writeXmlAttributeWhenSet(writer);
    m_sumDiscounted.writeXmlAttributeWhenSet(writer);
    m_vatRate.writeXmlAttributeWhenSet(writer);
    m_vatAmount.writeXmlAttributeWhenSet(writer);
    m_discount.writeXmlAttributeWhenSet(writer);
    m_changeRound.writeXmlAttributeWhenSet(writer);
    m_name.writeXmlAttributeWhenSet(writer);
    m_adjustName.writeXmlAttributeWhenSet(writer);
    m_adjustCategory.writeXmlAttributeWhenSet(writer);
    m_alcoholMark.writeXmlAttributeWhenSet(writer);
    m_productMark.writeXmlAttributeWhenSet(writer);
    m_markGroup.writeXmlAttributeWhenSet(writer);
    m_markCheckResult.writeXmlAttributeWhenSet(writer);
    m_manzanaCharged.writeXmlAttributeWhenSet(writer);
    m_manzanaWriteoff.writeXmlAttributeWhenSet(writer);
    m_manzanaDiscount.writeXmlAttributeWhenSet(writer);
    writer.writeEndElement();
}

// The reader has to stand on the item's start element. An absent attribute is parsed as the empty
// text, so each field is assigned here too.
void DocReceiptItem::readXml(QXmlStreamReader &reader)
{
    m_timeStamp.readXmlAttribute(reader);
    m_keyCode.readXmlAttribute(reader);
    m_adjust.readXmlAttribute(reader);
    m_adjusted.readXmlAttribute(reader);
    m_barcode.readXmlAttribute(reader);
    m_price.readXmlAttribute(reader);
    m_priceDiscounted.readXmlAttribute(reader);
    m_qty.readXmlAttribute(reader);
    m_sum.readXmlAttribute(reader);
    m_sumDiscounted.readXmlAttribute(reader);
    m_vatRate.readXmlAttribute(reader);
    m_vatAmount.readXmlAttribute(reader);
    m_discount.readXmlAttribute(reader);
    m_changeRound.readXmlAttribute(reader);
    m_name.readXmlAttribute(reader);
    m_adjustName.readXmlAttribute(reader);
    m_adjustCategory.readXmlAttribute(reader);
    m_alcoholMark.readXmlAttribute(reader);
    m_productMark.readXmlAttribute(reader);
    m_markGroup.readXmlAttribute(reader);
    m_markCheckResult.readXmlAttribute(reader);
    m_manzanaCharged.readXmlAttribute(reader);
    m_manzanaWriteoff.readXmlAttribute(reader);
    m_manzanaDiscount.readXmlAttribute(reader);
    // Has to follow the last attribute, since moving the reader on drops the attributes of the
    // start element.
    ReportSystem::skipElement(reader);
}
