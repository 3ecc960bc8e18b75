#include "core/cashquantity.h"

namespace {

QString &quantityFormatStore()
{
    static QString format = QStringLiteral("%1.%2");
    return format;
}

} // namespace

QString quantitytext::quantityFormat()
{
    return quantityFormatStore();
}

bool quantitytext::setQuantityFormat(const QString &format)
{
    if (format.isEmpty())
        return false;
    quantityFormatStore() = format;
    return true;
}
