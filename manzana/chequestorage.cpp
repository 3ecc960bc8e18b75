/*
 * Keeps the dialogue's cheque request and its two flags as one record in a folder below the
 * module's. open() names the store and reads it back, so it comes before save(), which does
 * nothing while the store has no name.
 */
#include "manzana/chequestorage.h"

#include "core/recordrecovery.h"

namespace manzana {

ChequeStorage::ChequeStorage(QObject *parent)
    : QObject(parent)
{
}

ChequeStorage::~ChequeStorage() = default;

bool ChequeStorage::open(const QString &moduleFolder, State *state)
{
    if (!m_store.setName(moduleFolder + QLatin1Char('/') + folderName()) || m_store.currentGeneration() < 0)
        return false;
    // Read into a local first, so the caller's state changes only after a whole record was found.
    State read;
    if (!RecordRecovery::readNewestWhole(m_store, QStringLiteral("ManzanaModule"),
                                         QStringLiteral("manzana::ChequeStorage::open"), [&read](QDataStream &in) {
                                             // Each run of the reader starts from defaults.
                                             read = State();
                                             read.request.read(in);
                                             in >> read.commitPending >> read.delayedRequest;
                                             return true;
                                         }))
        return false;
    *state = read;
    return true;
}

bool ChequeStorage::save(const State &state)
{
    // Before the module has its folder there is nothing to keep.
    if (m_store.name().isEmpty())
        return false;
    const bool written = RecordRecovery::writeWhole(m_store, [&state](QDataStream &out) {
        // The order must match the reader in open().
        state.request.write(out);
        out << state.commitPending << state.delayedRequest;
    });
    if (!written)
        emit signalWriteError(m_store.name());
    return written;
}

} // namespace manzana
