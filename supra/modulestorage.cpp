#include "supra/modulestorage.h"

#include "supra/datasource.h"

#include "core/recordrecovery.h"

namespace supra {

namespace {

const QString kCategory = QStringLiteral("SupraModule");

struct Record
{
    QString cardNumber, lastFour;
    qint32 sum = 0, balance = 0, maxPayable = 0;
    QString authCode;
    bool paid = false;
    qint32 amount = 0;
    // Written after the first eight fields; a record of the earlier form
    // ends before it.
    QString receiptId;

    void read(QDataStream &in)
    {
        in >> cardNumber >> lastFour >> sum >> balance >> maxPayable >> authCode >> paid >> amount;
        if (in.status() == QDataStream::Ok && !in.atEnd())
            in >> receiptId;
    }
};

} // namespace

ModuleStorage::ModuleStorage(QObject *parent, DataSource *source)
    : QObject(parent)
    , m_source(source)
{
}

bool ModuleStorage::setPath(const QString &path)
{
    if (!m_store.setName(path))
        return false;
    load();
    return true;
}

bool ModuleStorage::load()
{
    if (m_store.currentGeneration() < 0)
        return false;
    Record r;
    const bool read = RecordRecovery::readNewestWhole(m_store, kCategory, QStringLiteral("supra::ModuleStorage::load"),
                                                      [&r](QDataStream &in) {
                                                          r = Record();
                                                          r.read(in);
                                                          return true;
                                                      });
    if (!read)
        r = Record();
    QWriteLocker lock(&m_lock);
    m_source->restore(r.cardNumber, r.lastFour, CashCurrency(r.sum), CashCurrency(r.balance),
                      CashCurrency(r.maxPayable), r.authCode, r.paid, CashCurrency(r.amount), r.receiptId);
    return read;
}

bool ModuleStorage::save()
{
    const DataSource &d = *m_source;
    const bool written = RecordRecovery::writeWhole(m_store, [&d](QDataStream &out) {
        out << d.cardNumber() << d.lastFour() << qint32(d.sum().value()) << qint32(d.balance().value())
            << qint32(d.maxPayable().value()) << d.authCode() << d.isPaid() << qint32(d.currentAmount().value())
            << d.receiptId();
    });
    if (!written)
        emit signalWriteError(m_store.name());
    return written;
}

} // namespace supra
