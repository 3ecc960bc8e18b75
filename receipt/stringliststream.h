#pragma once

#include <QDataStream>
#include <QStringList>

// A list of texts in a data stream: a 32-bit count, then each text.
QDataStream &writeStringList(QDataStream &out, const QStringList &list);
// Clears the list and reads texts until the count is reached or the stream
// ends; the texts read before a short end are kept. The count only bounds
// the loop: a damaged count allocates nothing.
QDataStream &readStringList(QDataStream &in, QStringList &list);
