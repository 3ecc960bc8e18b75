#pragma once

#include "core/basestoring.h"

#include <QObject>
#include <QReadWriteLock>

namespace manzana {

class DataSource;

// Keeps the Manzana dialogue's values across a restart: one record of the
// data source in a rotating record file.
class ModuleStorage : public QObject
{
    Q_OBJECT

public:
    ModuleStorage(QObject *parent, DataSource *source);
    ~ModuleStorage() override;

    // Takes the folder and loads the newest whole record from it.
    void open(const QString &path);
    bool load();
    bool save();

signals:
    void signalWriteError(const QString &path);

private:
    DataSource *m_source;
    BaseStoring m_store;
    QReadWriteLock m_lock;
};

} // namespace manzana
