#include "core/recordrecovery.h"

#include "core/basestoring.h"
#include "core/durablefile.h"
#include "core/logwriter.h"

bool RecordRecovery::readNewestWhole(BaseStoring &store, const QString &category, const QString &function,
                                     const std::function<bool(QDataStream &)> &read)
{
    const int current = store.currentGeneration();
    if (current < 0)
        return false;
    for (const int g : store.generationsNewestFirst()) {
        if (!store.beginReadGeneration(g))
            continue;
        const bool whole = read(store.readStream()) && store.readStream().status() == QDataStream::Ok;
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
