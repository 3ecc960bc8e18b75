/*
 * Turns a classified customer code into its service key and its masked log form.
 */
#include "arifmetika/customerauth.h"

namespace arifmetika {

QString authMethodName(const CustomerAuth &customer)
{
    switch (customer.type) {
    case CustomerAuth::Unknown: return QStringLiteral("unknown");
    case CustomerAuth::Card: return QStringLiteral("card");
    case CustomerAuth::Barcode: return QStringLiteral("barcode");
    case CustomerAuth::Phone: return QStringLiteral("phone");
    default: return QStringLiteral("default");
    }
}

QString maskCustomerCode(const QString &code)
{
    // Integer division hides short codes entirely: 2 characters show 0, 5 show 1, 16 show 4 after
    // 12 asterisks.
    const int shown = qMin(4, code.size() / 3);
    return QString(code.size() - shown, QLatin1Char('*')) + code.right(shown);
}

} // namespace arifmetika
