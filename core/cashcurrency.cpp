#include "core/cashcurrency.h"

#include "core/logwriter.h"
#include "core/roundmethod.h"

#include <limits>

namespace {

QString &currencyFormatStore()
{
    static QString format = QStringLiteral("%1.%2");
    return format;
}

// Exact product in thousandths of a kopeck, rounded to kopecks.
qint64 roundedProduct(qint64 p)
{
    if (p < 0)
        return p / 1000; // truncation toward zero in every mode
    const qint64 whole = p / 1000;
    const qint64 rest = p % 1000;
    switch (roundMethod()) {
    case ROUND_DOWN:
        return whole;
    case ROUND_UP:
        return rest > 0 ? whole + 1 : whole;
    case ROUND_5:
        return rest > 500 ? whole + 1 : whole;
    case ROUND_45:
    default:
        return rest >= 500 ? whole + 1 : whole;
    }
}

} // namespace

QString moneytext::currencyFormat()
{
    return currencyFormatStore();
}

bool moneytext::setCurrencyFormat(const QString &format)
{
    if (format.isEmpty())
        return false;
    currencyFormatStore() = format;
    return true;
}

qint32 multiplyByQuantity(const CashCurrency &money, const CashQuantity &quantity, bool *ok)
{
    bool fits = true;
    qint32 result = 0;
    if (money.value() != 0 && quantity.value() != 0) {
        const qint64 r = roundedProduct(qint64(money.value()) * qint64(quantity.value()));
        if (r > std::numeric_limits<qint32>::max()) {
            fits = false;
            result = std::numeric_limits<qint32>::max();
        } else if (r < std::numeric_limits<qint32>::min()) {
            fits = false;
            result = std::numeric_limits<qint32>::min();
        } else {
            result = qint32(r);
        }
    }
    if (ok)
        *ok = fits;
    return result;
}

qint32 multiplyByQuantity(const CashCurrency &money, const CashQuantity &quantity)
{
    bool ok = true;
    const qint32 result = multiplyByQuantity(money, quantity, &ok);
    if (!ok)
        logError(QStringLiteral("CashCurrency"),
                 QStringLiteral("Сумма %1 x %2 вне допустимого диапазона, принято %3")
                     .arg(money.toString(), quantity.toString(), CashCurrency(result).toString()),
                 QStringLiteral("multiplyByQuantity"));
    return result;
}

CashCurrency vatPart(const PerCent &rate, const CashCurrency &amount)
{
    return amount.vatPart(rate);
}
