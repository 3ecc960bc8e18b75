#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"

#include <QDateTime>
#include <QString>

#include <string>

namespace manzana {

// The text forms of the service's elements. Every optional element is a
// heap string owned by its record's body (allocated with new, freed by the
// body's generated delete), absent while null.
class ValueForm
{
public:
    static void setText(std::string *&element, const QString &text);
    static void setText(std::string &element, const QString &text);
    static QString text(const std::string *element);
    static QString text(const std::string &element);
    static void clear(std::string *&element);

    static QString moneyText(const CashCurrency &money);
    static CashCurrency money(const std::string *element);
    static QString quantityText(const CashQuantity &quantity);
    static CashQuantity quantity(const std::string &element);

    // Thousandths of a percent, "12.500" for 12500.
    static QString percentText(qint32 thousandths);
    // Never fails; negatives read 0 and values above 100 % are held at
    // 100 %, so a faulty answer never turns into a small discount.
    static qint32 percent(const QString &text);
    static qint32 clampPercent(qint64 thousandths);

    // Decimal, a signed 64-bit number; anything else reads 0.
    static qint64 integer(const std::string *element);
    // The leading decimal digits; none read 0.
    static qint64 leadingInteger(const QString &text);

    static QString positionText(quint64 position);

    // The date and time of day as they read, followed by "Z".
    static QString dateTimeText(const QDateTime &dateTime);
    // Those digits back, as a UTC date-time.
    static QDateTime dateTime(const QString &text);
};

} // namespace manzana
