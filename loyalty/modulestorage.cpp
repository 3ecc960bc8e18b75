/*
 * Saves the dialogue's DataSource as one binary record and restores it after a restart. Opening a
 * path loads at once; load reads a record into a Snapshot and copies it to the DataSource after
 * the whole record has proved readable. The stream holds no field names, so save and
 * Snapshot::read must keep the same fields, widths and order.
 */
#include "loyalty/modulestorage.h"

#include "loyalty/datasource.h"

#include "core/recordrecovery.h"

namespace loyalty {

namespace {

const QString kCategory = QStringLiteral("LoyaltyModule");

// The least a goods line takes: an empty code's length word and two numbers.
constexpr qint64 kLeastGoodsLine = 12;

// One snapshot, read whole before any of it reaches the DataSource.
struct Snapshot
{
    QString cardNumber;
    qint32 amount = 0, discount = 0, chequeAmount = 0, balance = 0, available = 0;
    QString chequeText, chequeNumber;
    QVector<GoodsInfo> goods;
    bool paymentApplied = false;
    qint32 entered = 0;

    bool read(QDataStream &in)
    {
        in >> cardNumber >> amount >> discount >> chequeAmount >> balance >> available >> chequeText >> chequeNumber;
        qint32 count = 0;
        in >> count;
        // Checked before count is used, since a failed read leaves nothing worth comparing.
        if (in.status() != QDataStream::Ok)
            return false;
        // A damaged count must not reserve more lines than the file can hold,
        // and a negative one would read the rest out of step.
        const qint64 left = in.device()->bytesAvailable();
        // With 120 bytes left, 120 / 12 allows 10 lines, so a count of 11 is refused. Those bytes
        // include the flag and amount after the goods, so the limit is loose and the last status
        // check catches the rest.
        if (count < 0 || qint64(count) > left / kLeastGoodsLine)
            return false;
        for (qint32 i = 0; i < count; ++i) {
            GoodsInfo g;
            qint32 price = 0, qty = 0;
            in >> g.code >> price >> qty;
            g.price = CashCurrency(price);
            g.qty = CashQuantity(qty);
            goods.append(g);
        }
        in >> paymentApplied >> entered;
        // One check covers the loop too: QDataStream keeps its first error, so a line cut short
        // anywhere still shows here.
        return in.status() == QDataStream::Ok;
    }
};

} // namespace

// Keeps the pointer without owning it, so the DataSource has to outlive this object.
ModuleStorage::ModuleStorage(DataSource *dataSource, QObject *parent)
    : QObject(parent)
    , m_dataSource(dataSource)
{
}

ModuleStorage::~ModuleStorage() = default;

void ModuleStorage::open(const QString &path)
{
    if (m_records.setName(path))
        load();
}

bool ModuleStorage::load()
{
    // Nothing stored yet keeps the values as they are.
    if (m_records.currentGeneration() < 0)
        return false;
    Snapshot s;
    const bool read = RecordRecovery::readNewestWhole(m_records, kCategory,
                                                      QStringLiteral("loyalty::ModuleStorage::load"),
                                                      [&s](QDataStream &in) {
                                                          // Starts each attempt empty: goods is appended to,
                                                          // and lines from a record that failed halfway would
                                                          // otherwise precede the next one's.
                                                          s = Snapshot();
                                                          return s.read(in);
                                                      });
    if (!read) {
        // False covers two cases: here the data is reset, whereas with nothing stored it stays
        // untouched.
        m_dataSource->reset();
        return false;
    }
    QWriteLocker lock(&m_lock);
    DataSource &d = *m_dataSource;
    d.m_cardNumber = s.cardNumber;
    d.m_amount = CashCurrency(s.amount);
    d.m_discountAmount = CashCurrency(s.discount);
    d.m_chequeAmount = CashCurrency(s.chequeAmount);
    d.m_balance = CashCurrency(s.balance);
    d.m_availableAmount = CashCurrency(s.available);
    // Must come before setValueUpToMaximum below, or the restored entry would be held to the
    // previous maximum.
    d.m_range.setMaximum(d.m_availableAmount);
    d.m_chequeText = s.chequeText;
    d.m_chequeNumber = s.chequeNumber;
    d.m_goods = s.goods;
    d.m_paymentApplied = s.paymentApplied;
    d.m_range.setValueUpToMaximum(CashCurrency(s.entered));
    return true;
}

bool ModuleStorage::save()
{
    const DataSource &d = *m_dataSource;
    const bool written = RecordRecovery::writeWhole(m_records, [&d](QDataStream &out) {
        // The casts fix each number at 32 bits, the width that Snapshot::read expects.
        out << d.cardNumber() << qint32(d.amount().value()) << qint32(d.discountAmount().value())
            << qint32(d.chequeAmount().value()) << qint32(d.balance().value())
            << qint32(d.availableAmount().value()) << d.chequeText() << d.chequeNumber() << qint32(d.goods().size());
        for (const GoodsInfo &g : d.goods())
            out << g.code << qint32(g.price.value()) << qint32(g.qty.value());
        out << d.isPaymentApplied() << qint32(d.currentAmount().value());
    });
    if (!written)
        emit signalWriteError(m_records.name());
    return written;
}

} // namespace loyalty
