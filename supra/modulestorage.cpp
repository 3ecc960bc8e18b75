#include "supra/modulestorage.h"

#include "supra/datasource.h"

#include "core/logwriter.h"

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

    bool read(QDataStream &in)
    {
        in >> cardNumber >> lastFour >> sum >> balance >> maxPayable >> authCode >> paid >> amount;
        return in.status() == QDataStream::Ok;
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
    const QString function = QStringLiteral("supra::ModuleStorage::load");
    const int current = m_store.currentGeneration();
    if (current < 0)
        return false;
    for (const int g : m_store.generationsNewestFirst()) {
        if (!m_store.beginReadGeneration(g))
            continue;
        Record r;
        bool whole = false;
        {
            QWriteLocker lock(&m_lock);
            whole = r.read(m_store.readStream());
        }
        m_store.endRead();
        if (!whole)
            continue;
        if (g != current)
            logMessage(kCategory, LOG_CRIT,
                       QStringLiteral("Record '%1': generation %2 is damaged, loaded the older generation %3")
                           .arg(m_store.name())
                           .arg(current)
                           .arg(g),
                       function);
        m_source->restore(r.cardNumber, r.lastFour, CashCurrency(r.sum), CashCurrency(r.balance),
                          CashCurrency(r.maxPayable), r.authCode, r.paid, CashCurrency(r.amount));
        return true;
    }
    logMessage(kCategory, LOG_CRIT,
               QStringLiteral("Record '%1' is damaged and no older generation reads whole; starting empty")
                   .arg(m_store.name()),
               function);
    m_source->restore(QString(), QString(), CashCurrency(0), CashCurrency(0), CashCurrency(0), QString(), false,
                      CashCurrency(0));
    return false;
}

bool ModuleStorage::save()
{
    if (!m_store.beginWrite()) {
        emit signalWriteError(m_store.name());
        return false;
    }
    const DataSource &d = *m_source;
    QDataStream &out = m_store.writeStream();
    out << d.cardNumber() << d.lastFour() << qint32(d.sum().value()) << qint32(d.balance().value())
        << qint32(d.maxPayable().value()) << d.authCode() << d.isPaid() << qint32(d.currentAmount().value());
    // endWrite checks the stream and drops a record it could not write whole.
    if (!m_store.endWrite()) {
        emit signalWriteError(m_store.name());
        return false;
    }
    return true;
}

} // namespace supra
