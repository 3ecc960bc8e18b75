#pragma once

#include <QString>

// The number a receipt goes under at the Manzana service: desk, shift and
// document number.
inline QString manzanaChequeNumber(int cashNumber, const QString &shiftId, qint64 documentNumber)
{
    return QStringLiteral("%1_%2_%3")
        .arg(cashNumber, 2, 10, QLatin1Char('0'))
        .arg(shiftId)
        .arg(documentNumber, 6, 10, QLatin1Char('0'));
}
