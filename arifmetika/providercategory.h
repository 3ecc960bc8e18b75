#pragma once

#include <QDataStream>
#include <QString>
#include <QVariant>

namespace arifmetika {

// One category of the provider catalogue.
struct ProviderCategory
{
    ProviderCategory() = default;
    explicit ProviderCategory(const QVariant &json);

    // The entry that ends the stored list and stands for every category.
    static ProviderCategory allCategories();
    static QString allCategoriesId() { return QStringLiteral("-1"); }

    QString id;
    QString description;
    qint32 order = -1;
};

QDataStream &operator<<(QDataStream &out, const ProviderCategory &c);
QDataStream &operator>>(QDataStream &in, ProviderCategory &c);

} // namespace arifmetika
