#pragma once

#include <QString>

// Twelve digits and their EAN-13 check digit.
inline QString ean13(qint64 body12)
{
    QString s = QString::number(body12).rightJustified(12, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += s.at(i).digitValue() * (i % 2 ? 3 : 1);
    s.append(QChar('0' + (10 - sum % 10) % 10));
    return s;
}
