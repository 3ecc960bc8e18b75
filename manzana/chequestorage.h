#pragma once

#include "manzana/chequerequest.h"

#include "core/basestoring.h"

#include <QObject>

namespace manzana {

// The dialogue's cheque request across a restart, with what the module has
// still to do with it: whether its result is committed yet and whether a
// request of the dialogue failed for want of a connection. A record store
// of its own in the folder "cheque" of the module's folder, so the module's
// record keeps its fields; a folder without it loads nothing.
class ChequeStorage : public QObject
{
    Q_OBJECT

public:
    struct State
    {
        ChequeRequest<> request;
        bool commitPending = true;
        bool delayedRequest = false;
    };

    explicit ChequeStorage(QObject *parent = nullptr);
    ~ChequeStorage() override;

    // The module's folder. The newest whole record goes into state; false
    // (state untouched) when there is none.
    bool open(const QString &moduleFolder, State *state);
    bool save(const State &state);
    QString path() const { return m_store.name(); }

    static QString folderName() { return QStringLiteral("cheque"); }

signals:
    void signalWriteError(const QString &path);

private:
    BaseStoring m_store;
};

} // namespace manzana
