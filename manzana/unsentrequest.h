#pragma once

#include "manzana/chequerequest.h"

#include <QDateTime>
#include <QString>

namespace manzana {

// A queued cheque with what its later delivery needs.
struct UnsentRequest
{
    ChequeRequest<> request;
    QString orgName;
    quint16 retries = 0;
    QDateTime queued;
};

QDataStream &operator<<(QDataStream &out, const UnsentRequest &entry);
QDataStream &operator>>(QDataStream &in, UnsentRequest &entry);

} // namespace manzana
