#pragma once

#include <QDataStream>

// A list count read from a record stream, refused when the stream cannot
// hold that many items of at least minimumBytes each (or it is negative):
// the result is then 0 and the stream fails, so a damaged count never
// becomes a huge allocation.
qint32 readBoundedCount(QDataStream &in, int minimumBytes);
