/*
 * Streams one queue entry; both operators must keep the same order of fields.
 */
#include "loymax/unsententry.h"

namespace loymax {

QDataStream &operator<<(QDataStream &out, const UnsentEntry &entry)
{
    return out << entry.request << entry.retryCount;
}

QDataStream &operator>>(QDataStream &in, UnsentEntry &entry)
{
    return in >> entry.request >> entry.retryCount;
}

} // namespace loymax
