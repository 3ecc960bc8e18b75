#pragma once

#include "core/basestoring.h"

#include <QObject>
#include <QReadWriteLock>

namespace loyalty {

class DataSource;

// Keeps the state of a payment by points across a restart: one snapshot of
// the DataSource per save in a rotating record file.
class ModuleStorage : public QObject
{
    Q_OBJECT

public:
    ModuleStorage(DataSource *dataSource, QObject *parent = nullptr);
    ~ModuleStorage() override;

    // Takes the path (folder and base name) and loads the newest whole
    // snapshot from it.
    void open(const QString &path);
    bool save();
    // A damaged newest snapshot is never applied in part: the older ones
    // are tried newest first; with none whole the DataSource is emptied and
    // the files are moved aside. False when nothing whole was loaded.
    bool load();

signals:
    void signalWriteError(const QString &path);

private:
    DataSource *m_dataSource;
    BaseStoring m_records;
    QReadWriteLock m_lock;
};

} // namespace loyalty
