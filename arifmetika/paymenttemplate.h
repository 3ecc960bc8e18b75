/*
 * Declares the value types of payment templates: plain structs with public fields, tied to no
 * widget or connection. A PaymentTemplate holds lists of the smaller records, and a
 * TemplateService holds a further list of its own. An object can be default-built, filled from
 * JSON by its explicit constructor, or overwritten field by field with operator>>.
 */
#pragma once

#include <QDataStream>
#include <QList>
#include <QString>
#include <QVariant>

namespace arifmetika {

struct TemplateAction
{
    TemplateAction() = default;
    // explicit keeps a QVariant from turning into a record through an implicit conversion.
    explicit TemplateAction(const QVariant &json);

    QString id;
    QString name;
    QString hint;
};

struct TemplateExtraProperty
{
    TemplateExtraProperty() = default;
    explicit TemplateExtraProperty(const QVariant &json);

    QString id;
    QString name;
    QString data;
    bool forPrint = false;
};

struct ServiceProperty
{
    ServiceProperty() = default;
    explicit ServiceProperty(const QVariant &json);

    QString name;
    QString shortName;
    QString unitName;
    QString data;
};

struct TemplateService
{
    TemplateService() = default;
    explicit TemplateService(const QVariant &json);

    QString name;
    double amount = 0; // roubles
    QList<ServiceProperty> serviceProperties;
};

// The value given for one template property.
struct PropertyValue
{
    PropertyValue() = default;
    explicit PropertyValue(const QVariant &json);

    // Starts at -1, so an id of 0 can be told from one never set.
    qint64 id = -1;
    QString value;
};

// A payment template of the customer, or the one built for a new payment.
struct PaymentTemplate
{
    PaymentTemplate() = default;
    explicit PaymentTemplate(const QVariant &json);

    // Templates are listed by name, locale-aware, ascending.
    static bool lessByName(const PaymentTemplate &a, const PaymentTemplate &b);

    // Stays -1 when the template is built from empty JSON.
    qint64 templateId = -1;
    QString name;
    QString providerId;
    QString accountNumber;
    bool singleUse = false;
    bool immediateUse = false;
    double amount = 0; // roubles
    bool amountIsFixed = false;
    double feeAmount = 0;
    bool isFeeIncluded = false;
    bool zeroFee = false;
    QString errorMessage;
    bool readyForPayment = false;
    QList<TemplateAction> actions;
    QList<TemplateExtraProperty> extraProperties;
    QList<TemplateService> services;
    bool reserved = false; // never set; stored as false
    // Filled for a template to be created; never read from the service.
    QList<PropertyValue> propertyValues;
    // The schedule texts pass through the stream operators but are not read from JSON, so a
    // template just built from JSON has them empty.
    QString scheduleName;
    QString scheduleDay;
    QString scheduleExpiryDate;
    bool existed = false;
};

// The two operators of a type must agree on field order and types, since the stream carries no
// field names.
QDataStream &operator<<(QDataStream &out, const TemplateAction &a);
QDataStream &operator>>(QDataStream &in, TemplateAction &a);
QDataStream &operator<<(QDataStream &out, const TemplateExtraProperty &p);
QDataStream &operator>>(QDataStream &in, TemplateExtraProperty &p);
QDataStream &operator<<(QDataStream &out, const ServiceProperty &p);
QDataStream &operator>>(QDataStream &in, ServiceProperty &p);
QDataStream &operator<<(QDataStream &out, const TemplateService &s);
QDataStream &operator>>(QDataStream &in, TemplateService &s);
QDataStream &operator<<(QDataStream &out, const PropertyValue &v);
QDataStream &operator>>(QDataStream &in, PropertyValue &v);
QDataStream &operator<<(QDataStream &out, const PaymentTemplate &t);
QDataStream &operator>>(QDataStream &in, PaymentTemplate &t);

} // namespace arifmetika
