#pragma once

#include <QDateTime>
#include <QString>

struct soap;
class lx__ChequeInfoDto;

namespace loyalty {

// The receipt that the gift-card calls speak of.
struct ChequeInfo
{
    QString chequeGuid;
    QString chequeIdd;
    QDateTime date = QDateTime::currentDateTime();
    QString deviceGuid;

    // The service's form, allocated in the call's context.
    lx__ChequeInfoDto *toDto(struct soap *soap) const;
};

} // namespace loyalty
