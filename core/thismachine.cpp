#include "core/thismachine.h"

#include <QHostAddress>

namespace misc {

bool isThisMachine(const QUrl &url)
{
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    return QHostAddress(host).isLoopback();
}

} // namespace misc
