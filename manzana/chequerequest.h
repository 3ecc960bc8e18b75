/*
 * Wraps the generated cheque request body in typed accessors and gives it a binary form for
 * storage. The values stay in m_body, inherited from BalanceRequest, and the accessors convert
 * them through ValueForm at the moment of use, so there is no second copy to keep in step. An
 * absent type, operation or discount is a null pointer there and reads as a default. write() and
 * read() turn the request into one untagged run of fields and back; ChequeStorage puts that run at
 * the head of its record.
 */
#pragma once

#include "manzana/balancerequest.h"
#include "manzana/chequeitem.h"
#include "manzana/coupon.h"
#include "manzana/payment.h"

namespace manzana {

// The numbers go into the stored record as one byte, so renumbering would change the meaning of
// records already written.
enum ChequeType : qint8 { Fiscal = 0, Soft = 1 };
// Stored as a byte as well, and used as index into the names table of setOperationType(): the
// values must stay consecutive from 0 and in that table's order.
enum OperationType : qint8 { Sale = 0, Return = 1, Rollback = 2 };

// The ChequeRequest element: a soft or fiscal cheque, a return or a rollback.
template <typename T = mz__ChequeRequestBase>
class ChequeRequest : public BalanceRequest<T>
{
public:
    using BalanceRequest<T>::BalanceRequest;
    ChequeRequest() = default;

    // Tells an absent type from an explicit Fiscal, which chequeType() cannot.
    bool hasChequeType() const { return this->m_body.ChequeType != nullptr; }
    // An absent type reads Fiscal.
    ChequeType chequeType() const
    {
        return ValueForm::text(this->m_body.ChequeType) == QLatin1String("Soft") ? Soft : Fiscal;
    }
    void setChequeType(ChequeType t)
    {
        ValueForm::setText(this->m_body.ChequeType, t == Soft ? QStringLiteral("Soft") : QStringLiteral("Fiscal"));
    }
    QString number() const { return ValueForm::text(this->m_body.Number); }
    void setNumber(const QString &v) { ValueForm::setText(this->m_body.Number, v); }
    OperationType operationType() const
    {
        // Only the exact words Return and Rollback are recognised; an absent element or any other
        // text reads Sale.
        const QString t = ValueForm::text(this->m_body.OperationType);
        return t == QLatin1String("Return") ? Return : (t == QLatin1String("Rollback") ? Rollback : Sale);
    }
    void setOperationType(OperationType t)
    {
        static const char *const names[] = {"Sale", "Return", "Rollback"};
        // A value outside the enum falls back to Sale instead of indexing past the table. read()
        // casts an unchecked byte, so a stored 7 arrives here and becomes "Sale".
        ValueForm::setText(this->m_body.OperationType, QLatin1String(names[t >= Sale && t <= Rollback ? t : Sale]));
    }

    CashCurrency summ() const { return ValueForm::money(this->m_body.Summ); }
    void setSumm(const CashCurrency &v) { ValueForm::setText(this->m_body.Summ, ValueForm::moneyText(v)); }
    qint32 discount() const { return this->m_body.Discount ? ValueForm::percent(ValueForm::text(this->m_body.Discount)) : 0; }
    void setDiscount(qint32 thousandths) { ValueForm::setText(this->m_body.Discount, ValueForm::percentText(thousandths)); }
    CashCurrency summDiscounted() const { return ValueForm::money(this->m_body.SummDiscounted); }
    void setSummDiscounted(const CashCurrency &v)
    {
        ValueForm::setText(this->m_body.SummDiscounted, ValueForm::moneyText(v));
    }
    CashCurrency paidByBonus() const { return ValueForm::money(this->m_body.PaidByBonus); }
    void setPaidByBonus(const CashCurrency &v) { ValueForm::setText(this->m_body.PaidByBonus, ValueForm::moneyText(v)); }

    QVector<Payment<>> payments() const { return recordsFrom<Payment<>>(this->m_body.Payment); }
    void setPayments(const QVector<Payment<>> &list) { recordsInto(this->m_body.Payment, list); }

    bool hasCoupons() const { return this->m_body.Coupons != nullptr; }
    QVector<Coupon<>> coupons() const
    {
        return this->m_body.Coupons ? recordsFrom<Coupon<>>(this->m_body.Coupons->Coupon) : QVector<Coupon<>>();
    }
    // An existing Coupons element is emptied; a new one only for a non-empty list.
    void setCoupons(const QVector<Coupon<>> &list)
    {
        if (!this->m_body.Coupons) {
            if (list.isEmpty())
                return;
            this->m_body.Coupons = new mz__Coupons_USCOREType;
        }
        recordsInto(this->m_body.Coupons->Coupon, list);
    }
    // Takes the whole element away, so hasCoupons() turns false. setCoupons() with an empty list
    // leaves an existing element in place, and hasCoupons() stays true.
    void removeCoupons() { this->drop(this->m_body.Coupons); }

    QVector<ExtendedAttribute<>> extendedAttributes() const
    {
        return recordsFrom<ExtendedAttribute<>>(this->m_body.ExtendedAttribute);
    }
    void setExtendedAttributes(const QVector<ExtendedAttribute<>> &list)
    {
        recordsInto(this->m_body.ExtendedAttribute, list);
    }
    void appendExtendedAttribute(const ExtendedAttribute<> &a) { appendRecord(this->m_body.ExtendedAttribute, a); }

    QVector<ChequeItem<>> items() const { return recordsFrom<ChequeItem<>>(this->m_body.Item); }
    void setItems(const QVector<ChequeItem<>> &list) { recordsInto(this->m_body.Item, list); }
    void appendItem(const ChequeItem<> &item) { appendRecord(this->m_body.Item, item); }

    // The fields carry no tags, so their order and integer widths are the format: a change here
    // needs the same change in read().
    void write(QDataStream &out) const
    {
        out << this->requestId();
        this->card().write(out);
        out << this->dateTime() << this->organization() << this->businessUnit() << this->pos();
        // A missing reference still fills its place, with four empty strings and a null time, so
        // the reader finds the fields after it where it expects them.
        if (this->hasChequeReference())
            this->chequeReference().write(out);
        else
            out << QString() << QString() << QString() << QString() << QDateTime();
        // 0 stands for "no transaction reference"; read() sets one only for another value.
        out << qint64(this->hasTransactionReference() ? this->transactionReference().transactionId() : 0);
        out << number() << qint8(operationType());
        writeRecordList(out, payments());
        out << qint32(summ().value()) << qint32(discount()) << qint32(summDiscounted().value())
            << qint32(paidByBonus().value());
        writeRecordList(out, coupons());
        writeRecordList(out, items());
        // An absent type is stored as Fiscal and read() sets it explicitly, so after a round trip
        // hasChequeType() is true.
        out << qint8(hasChequeType() ? chequeType() : Fiscal);
    }

    // Starts from an empty request, so no field of the earlier content survives, then takes the
    // fields in write()'s order.
    void read(QDataStream &in)
    {
        *this = ChequeRequest();
        QString id, organization, unit, pos, number;
        QDateTime when;
        Card<> card;
        in >> id;
        card.read(in);
        in >> when >> organization >> unit >> pos;
        this->setRequestId(id);
        this->setCard(card);
        this->setDateTime(when);
        this->setOrganization(organization);
        this->setBusinessUnit(unit);
        this->setPos(pos);
        ChequeReference<> reference;
        // The reference's place in the stream is filled in either case, so it is read in either
        // case; the result decides only whether the request gets a reference.
        if (ChequeReference<>::readInto(in, reference))
            this->setChequeReference(reference);
        qint64 transaction = 0;
        qint8 operation = 0;
        in >> transaction >> number >> operation;
        if (transaction != 0)
            this->setTransactionReference(quint64(transaction));
        setNumber(number);
        setOperationType(OperationType(operation));
        setPayments(readRecordList<Payment<>>(in));
        qint32 sum = 0, disc = 0, sumDisc = 0, paid = 0;
        in >> sum >> disc >> sumDisc >> paid;
        setSumm(CashCurrency(sum));
        // The stored discount passes clampPercent() before it becomes text, unlike the money
        // amounts, which are taken as they are.
        setDiscount(ValueForm::clampPercent(disc));
        setSummDiscounted(CashCurrency(sumDisc));
        setPaidByBonus(CashCurrency(paid));
        setCoupons(readRecordList<Coupon<>>(in));
        setItems(readRecordList<ChequeItem<>>(in));
        qint8 type = 0;
        in >> type;
        // Only the byte 1 gives Soft; a byte such as 5 is taken as Fiscal rather than cast to a
        // value the enum does not name.
        setChequeType(type == Soft ? Soft : Fiscal);
    }

    void print() const override;
};

template <>
void ChequeRequest<mz__ChequeRequestBase>::print() const;

} // namespace manzana
