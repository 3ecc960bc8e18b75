#pragma once

#include <QDataStream>
#include <QString>

#include <functional>

class BaseStoring;

// The load and the save of a record store that never applies a damaged
// record in part and never keeps one written in part.
class RecordRecovery
{
public:
    // Tries the generations newest first until read() takes one whole (its
    // stream still Ok and at its end after the last field); an older one is
    // logged at the critical level. With
    // none whole the files are moved aside (logged) and the store starts
    // empty. False when nothing was read whole, and at once when the store
    // holds no record yet.
    static bool readNewestWhole(BaseStoring &store, const QString &category, const QString &function,
                                const std::function<bool(QDataStream &)> &read);
    // One new generation written by write(); false, with the record dropped,
    // when it cannot be begun or is not written whole.
    static bool writeWhole(BaseStoring &store, const std::function<void(QDataStream &)> &write);
};
