#include "core/recordrecovery.h"

#include "core/basestoring.h"
#include "core/durablefile.h"
#include "core/logwriter.h"

namespace {

// A record ends with its last field: bytes after it mean the fields were
// read out of step. Asked of the device, so that a compressing filter reads
// on to the end of its stream (and fails there when the stream was cut).
bool atItsEnd(QDataStream &in)
{
    char extra;
    return in.device() && in.device()->read(&extra, 1) == 0;
}

} // namespace

bool RecordRecovery::readNewestWhole(BaseStoring &store, const QString &category, const QString &function,
                                     const std::function<bool(QDataStream &)> &read)
{
    const int current = store.currentGeneration();
    if (current < 0)
        return false;
    for (const int g : store.generationsNewestFirst()) {
        if (!store.beginReadGeneration(g))
            continue;
        const bool whole = read(store.readStream()) && store.readStream().status() == QDataStream::Ok
                           && atItsEnd(store.readStream());
        store.endRead();
        if (!whole)
            continue;
        if (g != current)
            logMessage(category, LOG_CRIT,
                       QStringLiteral("Record '%1': generation %2 is damaged, loaded the older generation %3")
                           .arg(store.name())
                           .arg(current)
                           .arg(g),
                       function);
        return true;
    }
    DurableFile::setAside(store.fileNames(),
                          QStringLiteral("Record '%1' is damaged and no older generation reads whole; starting empty")
                              .arg(store.name()),
                          DurableFile::MoveAside);
    store.setName(store.name());
    return false;
}

bool RecordRecovery::writeWhole(BaseStoring &store, const std::function<void(QDataStream &)> &write)
{
    if (!store.beginWrite())
        return false;
    write(store.writeStream());
    // endWrite checks the stream and drops a record it could not write whole.
    return store.endWrite();
}
