/*
 * Holds what the loyalty records share: the additional infos, their trace and the masking of card
 * numbers. Derived records extend dump(), and trace lines pass through print().
 */
#include "loyalty/baseobject.h"

#include "core/logexcerpt.h"
#include "core/logwriter.h"

#include "soapStub.h"

namespace loyalty {

BaseObject::~BaseObject() = default;

void BaseObject::dump() const
{
    printAdditionalInfo();
}

void BaseObject::printAdditionalInfo() const
{
    for (auto it = additionalInfo.constBegin(); it != additionalInfo.constEnd(); ++it)
        print(QStringLiteral("AdditionalInfo[") + it.key() + QStringLiteral("]: ") + it.value());
}

// Incomplete items are skipped but still counted: three items, one without a value, store two and
// return 3. For a repeated key the last value stays.
int BaseObject::setAdditionalInfos(const lx__ArrayOfAdditionalInfoDto *array)
{
    if (!array)
        return -1;
    for (const lx__AdditionalInfoDto *item : array->AdditionalInfoDto) {
        if (item && item->Key && item->Value)
            additionalInfo.insert(QString::fromStdString(*item->Key), QString::fromStdString(*item->Value));
    }
    return int(array->AdditionalInfoDto.size());
}

// Sixteen characters show 6, hide 6 and show 4; thirteen hide 3; eight hide the first 4.
QString BaseObject::maskedNumber(const QString &number)
{
    const int n = number.size();
    if (n <= 4)
        return QString(n, QLatin1Char('*'));
    if (n < 13)
        return QString(n - 4, QLatin1Char('*')) + number.right(4);
    return number.left(6) + QString(n - 10, QLatin1Char('*')) + number.right(4);
}

void BaseObject::print(const QString &line)
{
    // A text of the service's answer goes in as its start only.
    logMessage(QStringLiteral("LoyaltyModule"), LOG_DEBG, misc::logExcerpt(line),
               QStringLiteral("loyalty::BaseObject::dump"));
}

} // namespace loyalty
