#include "core/safestatestoring.h"

#include "core/logwriter.h"

namespace {

const QString kCategory = QStringLiteral("STORAGE");

} // namespace

void SafeStateNotifier::logFallback(const QString &path, int current, int used)
{
    logMessage(kCategory, LOG_CRIT,
               QStringLiteral("State record '%1': generation %2 cannot be read, loaded the older generation %3")
                   .arg(path)
                   .arg(current)
                   .arg(used),
               QStringLiteral("SafeStateStoring::read"));
}

void SafeStateNotifier::logUnreadable(const QString &path)
{
    logMessage(kCategory, LOG_CRIT,
               QStringLiteral("State record '%1' cannot be read from any generation; its counter restarts").arg(path),
               QStringLiteral("SafeStateStoring::read"));
}
