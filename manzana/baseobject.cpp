/*
 * Masks card numbers for the log and vets list counts read from a stream.
 */
#include "manzana/baseobject.h"

#include <QIODevice>

namespace manzana {

QString maskedCardNumber(const QString &number)
{
    // With ten characters or fewer, the first six and last four would reveal the whole number, so
    // all of it is starred.
    if (number.size() <= 10)
        return QString(number.size(), QLatin1Char('*'));
    // Sixteen digits 1234567890123456 become 123456******3456; the length is kept.
    return number.left(6) + QString(number.size() - 10, QLatin1Char('*')) + number.right(4);
}

qint32 boundedCount(QDataStream &in, int minimumBytes)
{
    qint32 count = 0;
    in >> count;
    // A failed read and a negative count both give 0, so the caller's loop does not run; the
    // stream's status tells this from an empty list.
    if (in.status() != QDataStream::Ok || count < 0) {
        if (count < 0)
            in.setStatus(QDataStream::ReadCorruptData);
        return 0;
    }
    // A sequential device cannot tell how much is left, so there the count passes unchecked and
    // the caller's loop must stop on a bad status.
    QIODevice *device = in.device();
    if (device && !device->isSequential()) {
        const qint64 left = device->size() - device->pos();
        // Multiplied in 64 bits to avoid overflow: a count of 2 at 56 bytes each needs 112, so
        // with 100 bytes left it is refused.
        if (qint64(count) * minimumBytes > left) {
            in.setStatus(QDataStream::ReadPastEnd);
            return 0;
        }
    }
    return count;
}

} // namespace manzana
