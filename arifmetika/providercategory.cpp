/*
 * Builds categories from the service's JSON and streams them to and from the cache; JSON without
 * fields leaves the defaults in place.
 */
#include "arifmetika/providercategory.h"

#include "arifmetika/jsonfields.h"

#include <QCoreApplication>

namespace arifmetika {

ProviderCategory::ProviderCategory(const QVariant &json)
{
    const JsonFields f(json);
    if (f.isEmpty())
        return;
    id = f.text("id");
    description = f.text("description");
    order = f.int32("order");
}

ProviderCategory ProviderCategory::allCategories()
{
    ProviderCategory c;
    c.id = allCategoriesId();
    c.description = QCoreApplication::translate("arifmetika::Storage", "ВСЕ КАТЕГОРИИ");
    c.order = -1;
    return c;
}

QDataStream &operator<<(QDataStream &out, const ProviderCategory &c)
{
    return out << c.id << c.description << c.order;
}

// Reads in the order operator<< writes; change both together, or stored category files are read
// from the wrong bytes.
QDataStream &operator>>(QDataStream &in, ProviderCategory &c)
{
    return in >> c.id >> c.description >> c.order;
}

} // namespace arifmetika
