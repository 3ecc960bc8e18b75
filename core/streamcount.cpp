#include "core/streamcount.h"

#include <QIODevice>

qint32 readBoundedCount(QDataStream &in, int minimumBytes)
{
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok)
        return 0;
    if (count < 0) {
        in.setStatus(QDataStream::ReadCorruptData);
        return 0;
    }
    const QIODevice *device = in.device();
    if (device && !device->isSequential() && qint64(count) * minimumBytes > device->size() - device->pos()) {
        in.setStatus(QDataStream::ReadPastEnd);
        return 0;
    }
    return count;
}
