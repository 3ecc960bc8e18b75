#pragma once

#include <QDateTime>
#include <QString>

// What the header of a goods receipt or a receipt copy shows: made by the
// close of a sale, or by the engine from a stored document.
struct GoodsChequeHeader
{
    QString shiftId;
    int cashNumber = 0;
    int documentNumber = 0;
    QString cashierName;
    QString secondText;
    QString title;
    QDateTime dateTime;
    int deviceDocumentNumber = 0;
};
