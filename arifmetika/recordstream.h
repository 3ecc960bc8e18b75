#pragma once

#include <QDataStream>
#include <QList>
#include <QVector>

namespace arifmetika {

// Lists of records in the cache files: a signed 32-bit count, then the
// records. Reading trusts nothing of the count: records are read one by one
// (nothing is reserved for it), and reading stops, keeping the records read
// whole, when the data ends first. A list that cannot be read whole marks
// the stream as damaged: the record holding it, and every field after it,
// would otherwise be read from the wrong bytes.
namespace recordstream {

template <typename Container>
void writeList(QDataStream &out, const Container &list)
{
    out << qint32(list.size());
    for (const auto &record : list)
        out << record;
}

// True when every announced record was read.
template <typename Container>
bool readList(QDataStream &in, Container &list)
{
    list.clear();
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok)
        return false;
    if (count < 0) {
        in.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    for (qint32 i = 0; i < count; ++i) {
        if (in.atEnd()) {
            in.setStatus(QDataStream::ReadPastEnd);
            return false;
        }
        typename Container::value_type record;
        in >> record;
        if (in.status() != QDataStream::Ok)
            return false;
        list.append(record);
    }
    return true;
}

} // namespace recordstream
} // namespace arifmetika
