#include "manzana/modulestorage.h"

#include "manzana/couponsmodel.h"
#include "manzana/datasource.h"

#include "core/recordrecovery.h"

#include <QFileInfo>

namespace manzana {

namespace {

// One stored record, read whole before any of it reaches the data source.
struct StoredState
{
    QString cardNumber, firstName, middleName, lastName, fullName;
    qint64 age = 0;
    qint32 summ = 0, discount = 0, summDiscounted = 0, cardBalance = 0, activeBalance = 0, writeoff = 0,
           charged = 0, statusBalance = 0, statusWriteoff = 0, statusCharged = 0, available = 0;
    QString personalMessage, chequeMessage, cashierMessage;
    qint64 transactionId = 0;
    bool chequeAnswer = false;
    qint32 bonusAmount = 0, balance = 0;
    QVector<ChequeItem<>> items;
    QVector<Coupon<>> coupons;
    QVector<ExtendedAttribute<>> attributes;
    QString storedCardNumber;

    void read(QDataStream &in)
    {
        in >> cardNumber >> firstName >> middleName >> lastName >> fullName >> age >> summ >> discount
            >> summDiscounted >> cardBalance >> activeBalance >> writeoff >> charged >> statusBalance
            >> statusWriteoff >> statusCharged >> available >> personalMessage >> chequeMessage >> cashierMessage
            >> transactionId >> chequeAnswer >> bonusAmount >> balance;
        items = readRecordList<ChequeItem<>>(in);
        coupons = readRecordList<Coupon<>>(in);
        attributes = readRecordList<ExtendedAttribute<>>(in);
        in >> storedCardNumber;
    }
};

const QString kCategory = QStringLiteral("ManzanaModule");

} // namespace

ModuleStorage::ModuleStorage(QObject *parent, DataSource *source)
    : QObject(parent)
    , m_source(source)
{
}

ModuleStorage::~ModuleStorage() = default;

void ModuleStorage::open(const QString &path)
{
    if (m_store.setName(path))
        load();
}

bool ModuleStorage::load()
{
    if (m_store.currentGeneration() < 0)
        return false;
    StoredState s;
    const bool read = RecordRecovery::readNewestWhole(m_store, kCategory,
                                                      QStringLiteral("manzana::ModuleStorage::load"),
                                                      [&s](QDataStream &in) {
                                                          s = StoredState();
                                                          s.read(in);
                                                          return true;
                                                      });
    if (!read) {
        m_source->reset();
        return false;
    }
    QWriteLocker lock(&m_lock);
    DataSource &d = *m_source;
    d.setCardNumber(s.cardNumber);
    d.setFirstName(s.firstName);
    d.setMiddleName(s.middleName);
    d.setLastName(s.lastName);
    d.setFullName(s.fullName);
    d.setAge(s.age);
    d.setChequeSumm(CashCurrency(s.summ));
    d.setChequeDiscount(ValueForm::clampPercent(s.discount));
    d.setSummDiscounted(CashCurrency(s.summDiscounted));
    d.setChequeCardBalance(CashCurrency(s.cardBalance));
    d.setActiveBalance(CashCurrency(s.activeBalance));
    d.setWriteoffBonus(CashCurrency(s.writeoff));
    d.setChargedBonus(CashCurrency(s.charged));
    d.setStatusActiveBalance(CashCurrency(s.statusBalance));
    d.setWriteoffStatusBonus(CashCurrency(s.statusWriteoff));
    d.setChargedStatusBonus(CashCurrency(s.statusCharged));
    d.amountRange().setMaximum(CashCurrency(s.available));
    d.setAvailablePayment(CashCurrency(s.available));
    d.setPersonalMessage(s.personalMessage);
    d.setChequeMessage(s.chequeMessage);
    d.setCashierMessage(s.cashierMessage);
    d.setTransactionId(s.transactionId);
    d.setFinal(s.chequeAnswer);
    d.amountRange().setValueClamped(CashCurrency(s.bonusAmount));
    d.setBalanceCardBalance(CashCurrency(s.balance));
    d.setItems(s.items);
    d.setCoupons(s.coupons);
    d.setExtendedAttributes(s.attributes);
    d.setStoredCardNumber(s.storedCardNumber);
    emit d.signalInvalidate();
    return true;
}

bool ModuleStorage::save()
{
    const DataSource &d = *m_source;
    const bool written = RecordRecovery::writeWhole(m_store, [&d](QDataStream &out) {
        out << d.cardNumber() << d.firstName() << d.middleName() << d.lastName() << d.fullName() << qint64(d.age())
            << qint32(d.chequeSumm().value()) << qint32(d.chequeDiscount()) << qint32(d.summDiscounted().value())
            << qint32(d.chequeCardBalance().value()) << qint32(d.activeBalance().value())
            << qint32(d.writeoffBonus().value()) << qint32(d.chargedBonus().value())
            << qint32(d.statusActiveBalance().value()) << qint32(d.writeoffStatusBonus().value())
            << qint32(d.chargedStatusBonus().value()) << qint32(d.availablePayment().value())
            << d.personalMessage() << d.chequeMessage() << d.cashierMessage() << qint64(d.transactionId())
            << d.isFinal() << qint32(d.bonusAmount().value()) << qint32(d.balanceCardBalance().value());
        writeRecordList(out, d.items());
        writeRecordList(out, d.coupons());
        writeRecordList(out, d.extendedAttributes());
        out << QString();
    });
    if (!written)
        emit signalWriteError(m_store.name());
    return written;
}

} // namespace manzana
