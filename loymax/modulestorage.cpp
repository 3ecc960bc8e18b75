#include "loymax/modulestorage.h"

#include "core/recordrecovery.h"
#include "core/streamcount.h"

namespace loymax {

namespace {

const QString kCategory = QStringLiteral("LoymaxModule");

constexpr int kLineBytes = 7 * 4 + 2 * 4;
constexpr int kPayBytes = 4 + 2 * 4;
constexpr int kStringBytes = 4;

} // namespace

QDataStream &operator<<(QDataStream &out, const DialogueRecord &r)
{
    out << r.cardNumber << r.maskedNumber << r.holder << r.amountBeforeDiscount << r.discountAmount
        << r.amountAfterDiscount << r.balance << r.availableAmount << r.accruedAmount << r.firstText << r.secondText
        << r.paymentTransactionId << r.accrualTransactionId << r.refundTransactionId << r.furtherInteger
        << r.purchaseId << r.cashier << r.cheque.chequeNumber << r.cheque.chequeDate;
    out << qint32(r.cheque.lines.size());
    for (const ChequeLine &line : r.cheque.lines)
        out << line;
    out << qint32(r.pays.size());
    for (const Pay &pay : r.pays)
        out << pay;
    out << qint32(r.operationIds.size());
    for (const QString &id : r.operationIds)
        out << id;
    return out << r.paymentDone << r.bonusAmount;
}

QDataStream &operator>>(QDataStream &in, DialogueRecord &r)
{
    in >> r.cardNumber >> r.maskedNumber >> r.holder >> r.amountBeforeDiscount >> r.discountAmount
        >> r.amountAfterDiscount >> r.balance >> r.availableAmount >> r.accruedAmount >> r.firstText >> r.secondText
        >> r.paymentTransactionId >> r.accrualTransactionId >> r.refundTransactionId >> r.furtherInteger
        >> r.purchaseId >> r.cashier >> r.cheque.chequeNumber >> r.cheque.chequeDate;
    r.cheque.lines.clear();
    r.pays.clear();
    r.operationIds.clear();
    for (qint32 i = readBoundedCount(in, kLineBytes); i > 0 && in.status() == QDataStream::Ok; --i) {
        ChequeLine line;
        in >> line;
        r.cheque.lines.append(line);
    }
    for (qint32 i = readBoundedCount(in, kPayBytes); i > 0 && in.status() == QDataStream::Ok; --i) {
        Pay pay;
        in >> pay;
        r.pays.append(pay);
    }
    for (qint32 i = readBoundedCount(in, kStringBytes); i > 0 && in.status() == QDataStream::Ok; --i) {
        QString id;
        in >> id;
        r.operationIds.append(id);
    }
    return in >> r.paymentDone >> r.bonusAmount;
}

ModuleStorage::ModuleStorage(DataSource *dataSource, QObject *parent)
    : QObject(parent)
    , m_dataSource(dataSource)
{
}

ModuleStorage::~ModuleStorage() = default;

void ModuleStorage::setAccess(Take take, Apply apply)
{
    m_take = std::move(take);
    m_apply = std::move(apply);
}

void ModuleStorage::setPath(const QString &path)
{
    if (m_file.setName(path))
        load();
}

bool ModuleStorage::save()
{
    const bool written = RecordRecovery::writeWhole(
        m_file, [this](QDataStream &out) { out << (m_take ? m_take() : DialogueRecord()); });
    if (!written)
        emit signalWriteError(m_file.name());
    return written;
}

bool ModuleStorage::load()
{
    if (m_file.currentGeneration() < 0)
        return false;
    DialogueRecord record;
    const bool read = RecordRecovery::readNewestWhole(m_file, kCategory, QStringLiteral("loymax::ModuleStorage::load"),
                                                      [&record](QDataStream &in) {
                                                          record = DialogueRecord();
                                                          in >> record;
                                                          return true;
                                                      });
    QWriteLocker lock(&m_lock);
    if (m_apply)
        m_apply(read ? record : DialogueRecord());
    return read;
}

} // namespace loymax
