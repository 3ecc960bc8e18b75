#pragma once

#include <QString>

// Permit-mode data of the back office's answer to a product-mark lock.
struct PermitModeData
{
    // 255: none; otherwise the answer's flag.
    int kind = 255;
    QString uuid;
    QString time;
    QString inst;
    QString ver;
};

// The item attribute registration attaches: empty without uuid or time;
// "UUID=..&Time=.." when inst or ver is missing; else all four.
QString permitModeAttribute(const PermitModeData &data);
