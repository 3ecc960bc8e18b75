#include "arifmetika/payment.h"

#include "arifmetika/recordstream.h"
#include "receipt/receiptitem.h"

#include <QCoreApplication>

namespace arifmetika {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("arifmetika::Payment", text);
}

void appendPrintable(QString &out, const QString &name, const QString &data)
{
    out += QLatin1Char('\n') + name + QStringLiteral(": ") + data;
}

} // namespace

QDataStream &operator<<(QDataStream &out, const FeeQuery &q)
{
    return out << q.providerId << q.amount << q.isFeeIncluded;
}

QDataStream &operator>>(QDataStream &in, FeeQuery &q)
{
    return in >> q.providerId >> q.amount >> q.isFeeIncluded;
}

Payment::Payment(const QString &accountNumber, const Provider &provider, const ProviderCategory &category,
                 const PaymentTemplate &paymentTemplate, double amountRoubles)
    : accountNumber(accountNumber)
    , provider(provider)
    , category(category)
    , paymentTemplate(paymentTemplate)
    , amount(moneyFromDouble(amountRoubles))
{
    feeQuery.providerId = provider.id;
    feeQuery.amount = amountRoubles;
    feeQuery.isFeeIncluded = provider.isFeeIncluded;
}

void Payment::setAmount(const CashCurrency &value)
{
    amount = value;
    feeQuery.amount = value.value() / 100.0;
}

CashCurrency Payment::chargedSum() const
{
    return provider.isFeeIncluded ? amount : amount + fee;
}

CashCurrency Payment::creditedSum() const
{
    return provider.isFeeIncluded ? amount - fee : amount;
}

QString Payment::slipText(SlipMode mode) const
{
    QString out;
    if (mode != SlipDocument) {
        out += QStringLiteral("%2 %5\n%1\n%2\n%3\n%4\n%5")
                   .arg(provider.id, provider.name, category.id, category.description, accountNumber);
        out += tr("\n№ операции: ") + QString::number(paymentId);
    }
    if (mode != ReturnLine) {
        for (const ProviderExtraProperty &p : provider.extraProperties)
            if (p.forPrint)
                appendPrintable(out, p.name, p.data);
        for (const TemplateExtraProperty &p : paymentTemplate.extraProperties)
            if (p.forPrint)
                appendPrintable(out, p.name, p.data);
        appendPrintable(out, provider.accountFieldName, accountNumber);
        out += tr("\nСумма платежа: ") + chargedSum().toString();
        out += (provider.isFeeIncluded ? tr("\nВ т.ч. комиссия: ") : tr("\nКомиссия: ")) + fee.toString();
        out += tr("\nК зачислению: ") + creditedSum().toString();
    }
    if (mode == SlipDocument) {
        out += tr("\n \nНастоящим подтверждаю правильность реквизитов платежа и выражаю согласие с условиями его "
                  "проведения");
        out += tr("\n \nПодпись клиента: _______________");
    }
    return out;
}

QDataStream &operator<<(QDataStream &out, const Payment &p)
{
    return out << p.paymentId << p.fee.value() << p.accountNumber << p.provider << p.category << p.paymentTemplate
               << p.feeQuery << p.state << p.amount.value() << p.registered;
}

QDataStream &operator>>(QDataStream &in, Payment &p)
{
    qint32 fee = 0;
    qint32 amount = 0;
    in >> p.paymentId >> fee >> p.accountNumber >> p.provider >> p.category >> p.paymentTemplate >> p.feeQuery
        >> p.state >> amount >> p.registered;
    p.fee = CashCurrency(fee);
    p.amount = CashCurrency(amount);
    p.stateReceived = false;
    return in;
}

} // namespace arifmetika
