#pragma once

#include "core/basestoring.h"

#include <QObject>

#include <type_traits>

// The signal side of SafeStateStoring (a template cannot declare signals).
class SafeStateNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void signalWriteError(QString path);

protected:
    // Logs that the record could not be read from its current generation.
    static void logFallback(const QString &path, int current, int used);
    static void logUnreadable(const QString &path);
};

// A 32-bit value and one small data item (a text or a flag) in a record
// file, without digest:
//   offset 4: the value (32-bit, big-endian), 8: the data item.
// A current generation that cannot be read falls back to the older ones,
// newest first. No lock: the owner serialises access. The owner sets the
// path with setName().
template <typename T>
class SafeStateStoring : public SafeStateNotifier, public BaseStoring
{
    static_assert(std::is_integral<T>::value && sizeof(T) == 4, "the value is stored as 32 bits");

public:
    SafeStateStoring() = default;

    template <typename Data>
    bool write(T value, const Data &data)
    {
        if (!beginWrite()) {
            emit signalWriteError(name());
            return false;
        }
        writeStream() << value << data;
        const bool streamOk = writeStream().status() == QDataStream::Ok;
        const bool committed = endWrite(); // commits nothing after a bad stream
        if (!streamOk || !committed) {
            emit signalWriteError(name());
            return false;
        }
        return true;
    }

    // False, leaving both untouched, when no generation can be read.
    template <typename Data>
    bool read(T &value, Data &data)
    {
        const int current = currentGeneration();
        for (const int g : generationsNewestFirst()) {
            if (!beginReadGeneration(g))
                continue;
            T v{};
            Data d{};
            readStream() >> v >> d;
            const bool ok = readStream().status() == QDataStream::Ok;
            endRead();
            if (!ok)
                continue;
            if (g != current)
                logFallback(name(), current, g);
            value = v;
            data = d;
            return true;
        }
        if (current >= 0)
            logUnreadable(name());
        return false;
    }
};
