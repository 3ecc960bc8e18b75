#pragma once

#include "core/basestoring.h"

#include <QObject>
#include <QReadWriteLock>

namespace supra {

class DataSource;

// Keeps the Supra dialogue's data across a restart: one record of the data
// source in a rotating record file.
class ModuleStorage : public QObject
{
    Q_OBJECT

public:
    ModuleStorage(QObject *parent, DataSource *source);

    // Names the record file and loads it; false when the name is refused.
    bool setPath(const QString &path);
    QString path() const { return m_store.name(); }
    // The newest record that reads whole; with none the data is emptied.
    bool load();
    bool save();

signals:
    void signalWriteError(const QString &path);

private:
    DataSource *m_source;
    BaseStoring m_store;
    QReadWriteLock m_lock;
};

} // namespace supra
