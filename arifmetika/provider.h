#pragma once

#include <QDataStream>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace arifmetika {

// Two texts: an input mask (search mask, transform mask) or an account
// range (lower bound, upper bound). Streamed first, then second.
using TextPair = QPair<QString, QString>;

// {"searchMask": ..., "transformMask": ...}
TextPair inputMaskFromJson(const QVariant &json);
// [lower, upper]; missing elements give empty bounds.
TextPair accountRangeFromJson(const QVariant &json);

// An entry of a provider's "extraProperties".
struct ProviderExtraProperty
{
    ProviderExtraProperty() = default;
    explicit ProviderExtraProperty(const QVariant &json);

    QString id;
    QString name;
    QString data;
    bool forPrint = false;
    qint32 orderIdx = -1;
};

// An entry of a template property's "options".
struct PropertyOption
{
    PropertyOption() = default;
    explicit PropertyOption(const QVariant &json);

    QString key;
    QString value;
    QString refKey;
};

// The definition of one property of a provider's payment template; kept
// and stored as the service sends it.
struct TemplateProperty
{
    TemplateProperty() = default;
    explicit TemplateProperty(const QVariant &json);

    QString id;
    QString label;
    QString hint;
    bool print = false;
    bool readonly = false;
    bool hidden = false;
    qint32 index = -1;
    bool onlineMode = false;
    QString ct;
    QString vm;
    QString fm;
    QString refPropId;
    QList<PropertyOption> options;
};

// One service provider of the catalogue.
struct Provider
{
    Provider() = default;
    explicit Provider(const QVariant &json);

    QString id;
    QString name;
    QString categoryId;
    QString accountFieldName;
    QString accountHint;
    QString accountMask; // a typed account must contain a match of it
    QList<TextPair> userInputMask;
    bool needAccountRangeCheck = false;
    QList<TextPair> accountRanges;
    bool hasOnePaymentProperty = false;
    QList<ProviderExtraProperty> extraProperties;
    double min = 0; // roubles
    double max = 0;
    double step = 0;
    bool isFeeIncluded = false;
    bool zeroFee = false;
    QString feeDescription;
    bool allowNtfSchedule = false;
    QList<TemplateProperty> templateProperties;
    bool isMnpProvider = false;

    // A maximum set (0 is no bound) below the minimum: no amount fits.
    bool hasEmptyAmountRange() const;
};

QDataStream &operator<<(QDataStream &out, const ProviderExtraProperty &p);
QDataStream &operator>>(QDataStream &in, ProviderExtraProperty &p);
QDataStream &operator<<(QDataStream &out, const PropertyOption &o);
QDataStream &operator>>(QDataStream &in, PropertyOption &o);
QDataStream &operator<<(QDataStream &out, const TemplateProperty &p);
QDataStream &operator>>(QDataStream &in, TemplateProperty &p);
QDataStream &operator<<(QDataStream &out, const Provider &p);
QDataStream &operator>>(QDataStream &in, Provider &p);

} // namespace arifmetika
