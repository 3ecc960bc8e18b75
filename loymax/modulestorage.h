#pragma once

#include "loymax/rootrequest.h"

#include "core/basestoring.h"

#include <QDataStream>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>

#include <functional>

namespace loymax {

// The fields of the dialogue data that outlive a restart, in the order of
// the state file's record. Money in kopecks, transaction ids 64-bit.
struct DialogueRecord
{
    QString cardNumber;
    QString maskedNumber;
    QString holder;
    qint32 amountBeforeDiscount = 0;
    qint32 discountAmount = 0;
    qint32 amountAfterDiscount = 0;
    qint32 balance = 0;
    qint32 availableAmount = 0;
    qint32 accruedAmount = 0;
    QString firstText;
    QString secondText;
    qint64 paymentTransactionId = 0;
    qint64 accrualTransactionId = 0;
    qint64 refundTransactionId = 0;
    qint32 furtherInteger = 0;
    QString purchaseId;
    QString cashier;
    Cheque cheque;
    QList<Pay> pays;
    QStringList operationIds;
    bool paymentDone = false;
    qint32 bonusAmount = 0;
};

QDataStream &operator<<(QDataStream &out, const DialogueRecord &record);
QDataStream &operator>>(QDataStream &in, DialogueRecord &record);

class DataSource;

// Keeps the Loymax dialogue data across a restart: one record per save in a
// rotating record file. How the data source becomes a record and back is
// given by its owner (setAccess): the record is applied only when it was
// read whole, so a cut-short record never half-fills the dialogue.
class ModuleStorage : public QObject
{
    Q_OBJECT

public:
    using Take = std::function<DialogueRecord()>;
    using Apply = std::function<void(const DialogueRecord &)>;

    explicit ModuleStorage(DataSource *dataSource, QObject *parent = nullptr);
    ~ModuleStorage() override;

    // take() makes the record that save() writes; apply() fills the data
    // source from a record load() read (the available amount becomes the
    // bonus maximum, the bonus amount is clamped to it).
    void setAccess(Take take, Apply apply);

    // The record file's path (folder and base name); then load().
    void setPath(const QString &path);
    bool save();
    // The newest generation that reads whole; when only older ones do, the
    // newest of those (logged as critical); when none does, an empty record
    // is applied and the files are set aside (critical). False without a
    // stored record (nothing applied) and after a fallback to empty.
    bool load();

    DataSource *dataSource() const { return m_dataSource; }
    QString name() const { return m_file.name(); }

signals:
    void signalWriteError(const QString &path);

private:
    DataSource *m_dataSource;
    BaseStoring m_file;
    QReadWriteLock m_lock;
    Take m_take;
    Apply m_apply;
};

} // namespace loymax
