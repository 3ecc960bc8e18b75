#pragma once

#include "loymax/rootrequest.h"

#include <QDataStream>
#include <QList>

namespace loymax {

// One request of the unsent queue and how often its sending failed.
struct UnsentEntry
{
    RootRequest request;
    quint16 retryCount = 0;
};

// The request, then the retry count (16 bits, unsigned: counts up to the
// queue's limit of 64000 must survive the file).
QDataStream &operator<<(QDataStream &out, const UnsentEntry &entry);
QDataStream &operator>>(QDataStream &in, UnsentEntry &entry);

} // namespace loymax
