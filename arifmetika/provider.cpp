/*
 * Reads providers, their amount limits and their property descriptions from JSON, and streams them
 * in binary form. Records with named fields come from JsonFields::records, while input masks and
 * account ranges become text pairs through pairs() and a reader function for each kind. The two
 * stream operators of a type list the same fields in the same order, so a change on one side needs
 * the same change on the other. hasEmptyAmountRange checks the loaded limits against each other.
 */
#include "arifmetika/provider.h"

#include "arifmetika/jsonfields.h"
#include "arifmetika/recordstream.h"
#include "receipt/receiptitem.h"

namespace arifmetika {

namespace {

// read turns one element into a pair. Elements are not filtered, so the result has the length and
// order of the input, and an empty list gives an empty result.
QList<TextPair> pairs(const QVariantList &elements, TextPair (*read)(const QVariant &))
{
    QList<TextPair> out;
    for (const QVariant &e : elements)
        out.append(read(e));
    return out;
}

} // namespace

// Position alone tells the two masks apart in the pair: the search mask comes first, then the
// transform mask.
TextPair inputMaskFromJson(const QVariant &json)
{
    const JsonFields f(json);
    return TextPair(f.text("searchMask"), f.text("transformMask"));
}

TextPair accountRangeFromJson(const QVariant &json)
{
    // QList::value gives an invalid QVariant past the end, which becomes an empty text: a list
    // holding just 100 yields 100 and an empty bound, and an empty list yields two empty bounds.
    // Elements after the second are ignored.
    const QVariantList bounds = JsonFields::asList(json);
    return TextPair(bounds.value(0).toString(), bounds.value(1).toString());
}

ProviderExtraProperty::ProviderExtraProperty(const QVariant &json)
{
    const JsonFields f(json);
    if (f.isEmpty())
        return;
    id = f.text("id");
    name = f.text("name");
    data = f.text("data");
    forPrint = f.boolean("forPrint");
    orderIdx = f.int32("orderIdx");
}

PropertyOption::PropertyOption(const QVariant &json)
{
    const JsonFields f(json);
    if (f.isEmpty())
        return;
    key = f.text("key");
    value = f.text("value");
    refKey = f.text("refKey");
}

TemplateProperty::TemplateProperty(const QVariant &json)
{
    const JsonFields f(json);
    if (f.isEmpty())
        return;
    id = f.text("id");
    label = f.text("label");
    hint = f.text("hint");
    print = f.boolean("print");
    readonly = f.boolean("readonly");
    hidden = f.boolean("hidden");
    index = f.int32("index");
    onlineMode = f.boolean("onlineMode");
    ct = f.text("ct");
    vm = f.text("vm");
    fm = f.text("fm");
    refPropId = f.text("refPropId");
    options = f.records<PropertyOption>("options");
}

Provider::Provider(const QVariant &json)
{
    const JsonFields f(json);
    // Returning here leaves the members as their declarations initialise them.
    if (f.isEmpty())
        return;
    id = f.text("id");
    name = f.text("name");
    categoryId = f.text("categoryId");
    accountFieldName = f.text("accountFieldName");
    accountHint = f.text("accountHint");
    accountMask = f.text("accountMask");
    userInputMask = pairs(f.list("userInputMask"), inputMaskFromJson);
    needAccountRangeCheck = f.boolean("needAccountRangeCheck");
    accountRanges = pairs(f.list("accountRanges"), accountRangeFromJson);
    hasOnePaymentProperty = f.boolean("hasOnePaymentProperty");
    extraProperties = f.records<ProviderExtraProperty>("extraProperties");
    min = f.real("min");
    max = f.real("max");
    step = f.real("step");
    isFeeIncluded = f.boolean("isFeeIncluded");
    zeroFee = f.boolean("zeroFee");
    feeDescription = f.text("feeDescription");
    allowNtfSchedule = f.boolean("allowNtfSchedule");
    templateProperties = f.records<TemplateProperty>("templateProperties");
    isMnpProvider = f.boolean("isMnpProvider");
}

// A max of 0 is not taken as a limit, so min 100 with max 0 gives false; min 100 with max 50 gives
// true, and equal bounds give false. Converting first matters for close values: min 10.004 and max
// 10.001 fall on the same kopeck, so that range does not count as empty.
bool Provider::hasEmptyAmountRange() const
{
    // In kopecks, as the amount entry bounds the amount.
    const CashCurrency top = moneyFromDouble(max);
    return top != CashCurrency() && top < moneyFromDouble(min);
}

QDataStream &operator<<(QDataStream &out, const ProviderExtraProperty &p)
{
    return out << p.id << p.name << p.data << p.forPrint << p.orderIdx;
}

QDataStream &operator>>(QDataStream &in, ProviderExtraProperty &p)
{
    return in >> p.id >> p.name >> p.data >> p.forPrint >> p.orderIdx;
}

QDataStream &operator<<(QDataStream &out, const PropertyOption &o)
{
    return out << o.key << o.value << o.refKey;
}

QDataStream &operator>>(QDataStream &in, PropertyOption &o)
{
    return in >> o.key >> o.value >> o.refKey;
}

QDataStream &operator<<(QDataStream &out, const TemplateProperty &p)
{
    out << p.id << p.label << p.hint << p.print << p.readonly << p.hidden << p.index << p.onlineMode << p.ct << p.vm
        << p.fm << p.refPropId;
    recordstream::writeList(out, p.options);
    return out;
}

QDataStream &operator>>(QDataStream &in, TemplateProperty &p)
{
    in >> p.id >> p.label >> p.hint >> p.print >> p.readonly >> p.hidden >> p.index >> p.onlineMode >> p.ct >> p.vm
        >> p.fm >> p.refPropId;
    recordstream::readList(in, p.options);
    return in;
}

// Scalars and lists alternate, so one misplaced field would make the reader take the start of a
// list for a flag or a number.
QDataStream &operator<<(QDataStream &out, const Provider &p)
{
    out << p.id << p.name << p.categoryId << p.accountFieldName << p.accountHint << p.accountMask;
    recordstream::writeList(out, p.userInputMask);
    out << p.needAccountRangeCheck;
    recordstream::writeList(out, p.accountRanges);
    out << p.hasOnePaymentProperty;
    recordstream::writeList(out, p.extraProperties);
    out << p.min << p.max << p.step << p.isFeeIncluded << p.zeroFee << p.feeDescription << p.allowNtfSchedule;
    recordstream::writeList(out, p.templateProperties);
    return out << p.isMnpProvider;
}

// p is filled while the reading goes on, so after a failed read it can hold a mix of new and
// default values; check in.status() before using it.
QDataStream &operator>>(QDataStream &in, Provider &p)
{
    in >> p.id >> p.name >> p.categoryId >> p.accountFieldName >> p.accountHint >> p.accountMask;
    recordstream::readList(in, p.userInputMask);
    in >> p.needAccountRangeCheck;
    recordstream::readList(in, p.accountRanges);
    in >> p.hasOnePaymentProperty;
    recordstream::readList(in, p.extraProperties);
    in >> p.min >> p.max >> p.step >> p.isFeeIncluded >> p.zeroFee >> p.feeDescription >> p.allowNtfSchedule;
    recordstream::readList(in, p.templateProperties);
    return in >> p.isMnpProvider;
}

} // namespace arifmetika
