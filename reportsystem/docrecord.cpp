/*
 * Keeps a document's fields as a list of key and value pairs and looks a key up by walking that
 * list. Fields stay in the order in which they were first set, and set() keeps keys unique, so the
 * first match is the only one.
 */
#include "reportsystem/docrecord.h"

void DocRecord::set(const QString &key, const QVariant &value)
{
    for (auto &field : m_fields) {
        if (field.first == key) {
            field.second = value;
            return;
        }
    }
    m_fields.append(qMakePair(key, value));
}

QVariant DocRecord::value(const QString &key) const
{
    for (const auto &field : m_fields) {
        if (field.first == key)
            return field.second;
    }
    return QVariant();
}

bool DocRecord::contains(const QString &key) const
{
    for (const auto &field : m_fields) {
        if (field.first == key)
            return true;
    }
    return false;
}

CashCurrency DocRecord::money(const QString &key) const
{
    // An absent key gives an invalid QVariant, whose type also differs from CashCurrency. A plain
    // number such as int 5 is not converted and reads as the default amount.
    const QVariant field = value(key);
    return field.userType() == qMetaTypeId<CashCurrency>() ? field.value<CashCurrency>() : CashCurrency();
}

DocPayment DocPayment::entry(const QString &name, const CashCurrency &amount, int count, int index, int sectionId)
{
    DocPayment payment;
    payment.set(QStringLiteral("name"), name);
    payment.set(QStringLiteral("amt"), QVariant::fromValue(amount));
    payment.set(QStringLiteral("count"), count);
    payment.set(QStringLiteral("idx"), index);
    payment.set(QStringLiteral("sectionid"), sectionId);
    for (const char *empty : {"payref", "receipt", "authcode", "card"})
        payment.set(QLatin1String(empty), QString());
    return payment;
}
