/*
 * Converts payment templates and their nested records from JSON, and to and from QDataStream. On
 * the JSON side JsonFields finds fields by name and builds the nested lists; on the stream side
 * recordstream handles the lists, and the values follow each other without names. The writing and
 * reading operators of a type therefore form a pair that must be changed together. The JSON
 * constructors and the stream operators do not cover the same set of PaymentTemplate fields.
 */
#include "arifmetika/paymenttemplate.h"

#include "arifmetika/jsonfields.h"
#include "arifmetika/recordstream.h"

namespace arifmetika {

TemplateAction::TemplateAction(const QVariant &json)
{
    const JsonFields f(json);
    // With nothing to read, the default member values stay, here empty texts. The other
    // constructors below do the same.
    if (f.isEmpty())
        return;
    id = f.text("id");
    name = f.text("name");
    hint = f.text("hint");
}

TemplateExtraProperty::TemplateExtraProperty(const QVariant &json)
{
    const JsonFields f(json);
    if (f.isEmpty())
        return;
    id = f.text("id");
    name = f.text("name");
    data = f.text("data");
    forPrint = f.boolean("forPrint");
}

ServiceProperty::ServiceProperty(const QVariant &json)
{
    const JsonFields f(json);
    if (f.isEmpty())
        return;
    name = f.text("name");
    shortName = f.text("shortName");
    unitName = f.text("unitName");
    data = f.text("data");
}

TemplateService::TemplateService(const QVariant &json)
{
    const JsonFields f(json);
    if (f.isEmpty())
        return;
    name = f.text("name");
    amount = f.real("amount");
    // A second level of nesting: the services of a template each carry a property list of their
    // own.
    serviceProperties = f.records<ServiceProperty>("serviceProperties");
}

PropertyValue::PropertyValue(const QVariant &json)
{
    const JsonFields f(json);
    if (f.isEmpty())
        return;
    id = f.int64("id");
    value = f.text("value");
}

// propertyValues, the three schedule texts and reserved are not taken from JSON and keep their
// defaults.
PaymentTemplate::PaymentTemplate(const QVariant &json)
{
    const JsonFields f(json);
    if (f.isEmpty())
        return;
    templateId = f.int64("templateId");
    name = f.text("name");
    providerId = f.text("providerId");
    accountNumber = f.text("accountNumber");
    singleUse = f.boolean("singleUse");
    immediateUse = f.boolean("immediateUse");
    amount = f.real("amount");
    amountIsFixed = f.boolean("amountIsFixed");
    feeAmount = f.real("feeAmount");
    isFeeIncluded = f.boolean("isFeeIncluded");
    zeroFee = f.boolean("zeroFee");
    errorMessage = f.text("errorMessage");
    readyForPayment = f.boolean("readyForPayment");
    actions = f.records<TemplateAction>("actions");
    extraProperties = f.records<TemplateExtraProperty>("extraProperties");
    services = f.records<TemplateService>("services");
    existed = f.boolean("existed");
}

// The comparison is strict, as std::sort requires: two templates with equal names compare false
// both ways, and their mutual order is kept only by a stable sort.
bool PaymentTemplate::lessByName(const PaymentTemplate &a, const PaymentTemplate &b)
{
    return QString::localeAwareCompare(a.name, b.name) < 0;
}

QDataStream &operator<<(QDataStream &out, const TemplateAction &a)
{
    return out << a.id << a.name << a.hint;
}

QDataStream &operator>>(QDataStream &in, TemplateAction &a)
{
    return in >> a.id >> a.name >> a.hint;
}

QDataStream &operator<<(QDataStream &out, const TemplateExtraProperty &p)
{
    return out << p.id << p.name << p.data << p.forPrint;
}

QDataStream &operator>>(QDataStream &in, TemplateExtraProperty &p)
{
    return in >> p.id >> p.name >> p.data >> p.forPrint;
}

QDataStream &operator<<(QDataStream &out, const ServiceProperty &p)
{
    return out << p.name << p.shortName << p.unitName << p.data;
}

QDataStream &operator>>(QDataStream &in, ServiceProperty &p)
{
    return in >> p.name >> p.shortName >> p.unitName >> p.data;
}

QDataStream &operator<<(QDataStream &out, const TemplateService &s)
{
    out << s.name << s.amount;
    recordstream::writeList(out, s.serviceProperties);
    return out;
}

QDataStream &operator>>(QDataStream &in, TemplateService &s)
{
    in >> s.name >> s.amount;
    recordstream::readList(in, s.serviceProperties);
    return in;
}

QDataStream &operator<<(QDataStream &out, const PropertyValue &v)
{
    return out << v.id << v.value;
}

QDataStream &operator>>(QDataStream &in, PropertyValue &v)
{
    return in >> v.id >> v.value;
}

// The order here is the format: operator>> reads by position, so a field added, dropped or moved
// on one side shifts the values after it.
QDataStream &operator<<(QDataStream &out, const PaymentTemplate &t)
{
    out << t.templateId << t.name << t.providerId << t.accountNumber << t.singleUse << t.immediateUse << t.amount
        << t.amountIsFixed << t.feeAmount << t.isFeeIncluded << t.zeroFee << t.errorMessage << t.readyForPayment;
    recordstream::writeList(out, t.actions);
    recordstream::writeList(out, t.extraProperties);
    recordstream::writeList(out, t.services);
    // Written as a literal, whatever t.reserved holds. The reader takes one bool between services
    // and propertyValues, so dropping this byte would make it read the property list one byte off.
    out << false; // the reserved flag
    recordstream::writeList(out, t.propertyValues);
    return out << t.scheduleName << t.scheduleDay << t.scheduleExpiryDate << t.existed;
}

// A stream that ends too early shows in in.status(), not in the result; check it before using t.
QDataStream &operator>>(QDataStream &in, PaymentTemplate &t)
{
    in >> t.templateId >> t.name >> t.providerId >> t.accountNumber >> t.singleUse >> t.immediateUse >> t.amount
        >> t.amountIsFixed >> t.feeAmount >> t.isFeeIncluded >> t.zeroFee >> t.errorMessage >> t.readyForPayment;
    recordstream::readList(in, t.actions);
    recordstream::readList(in, t.extraProperties);
    recordstream::readList(in, t.services);
    in >> t.reserved;
    recordstream::readList(in, t.propertyValues);
    return in >> t.scheduleName >> t.scheduleDay >> t.scheduleExpiryDate >> t.existed;
}

} // namespace arifmetika
