#include "manzana/unsentrequest.h"

namespace manzana {

QDataStream &operator<<(QDataStream &out, const UnsentRequest &entry)
{
    entry.request.write(out);
    out << entry.orgName << entry.retries << entry.queued;
    return out;
}

QDataStream &operator>>(QDataStream &in, UnsentRequest &entry)
{
    entry.request.read(in);
    in >> entry.orgName >> entry.retries >> entry.queued;
    return in;
}

} // namespace manzana
