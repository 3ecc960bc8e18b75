#include "manzana/balancerequest.h"
#include "manzana/balanceresponse.h"
#include "manzana/chequerequest.h"
#include "manzana/chequeresponse.h"

#include "core/logwriter.h"

// The records' trace goes to the debug log, never to the standard output:
// card numbers are masked and the holder's personal data is left out.
namespace manzana {

namespace {

void line(const QString &text, const char *function)
{
    logMessage(QStringLiteral("ManzanaModule"), 7, text, QLatin1String(function));
}

template <typename R>
void printHeader(const R &r, const char *function)
{
    line(QStringLiteral("RequestID: %1").arg(r.requestId()), function);
    line(QStringLiteral("DateTime: %1").arg(ValueForm::dateTimeText(r.dateTime())), function);
    line(QStringLiteral("Organization: %1").arg(r.organization()), function);
    line(QStringLiteral("BusinessUnit: %1").arg(r.businessUnit()), function);
    line(QStringLiteral("POS: %1").arg(r.pos()), function);
    line(QStringLiteral("Card number\n\tCardNumber: %1").arg(maskedCardNumber(r.card().text())), function);
}

template <typename R>
void printResponseHeader(const R &r, const char *function)
{
    line(QStringLiteral("TransactionID: %1").arg(r.transactionId()), function);
    line(QStringLiteral("RequestID: %1").arg(r.requestId()), function);
    line(QStringLiteral("ReturnCode: %1").arg(r.returnCode()), function);
    line(QStringLiteral("Message: %1").arg(r.message()), function);
}

} // namespace

template <>
void BalanceRequest<mz__BalanceRequestBase>::print() const
{
    printHeader(*this, "manzana::BalanceRequest::print");
}

template <>
void BalanceRequest<mz__ChequeRequestBase>::print() const
{
    printHeader(*this, "manzana::BalanceRequest::print");
}

template <>
void ChequeRequest<mz__ChequeRequestBase>::print() const
{
    const char *f = "manzana::ChequeRequest::print";
    printHeader(*this, f);
    line(QStringLiteral("Number: %1").arg(number()), f);
    line(QStringLiteral("OperationType: %1").arg(int(operationType())), f);
    line(QStringLiteral("ChequeType: %1").arg(int(chequeType())), f);
    line(QStringLiteral("Summ: %1").arg(summ().toString()), f);
    line(QStringLiteral("Discount: %1").arg(ValueForm::percentText(discount())), f);
    line(QStringLiteral("SummDiscounted: %1").arg(summDiscounted().toString()), f);
    line(QStringLiteral("PaidByBonus: %1").arg(paidByBonus().toString()), f);
    for (const auto &item : items())
        line(QStringLiteral("Item %1\n\tArticle: %2\n\tQuantity: %3\n\tSumm: %4")
                 .arg(ValueForm::positionText(item.positionNumber()), item.article(), item.quantity().toString(),
                      item.summ().toString()),
             f);
    if (extendedAttributes().isEmpty())
        line(QStringLiteral("ChequeRequest Extended attributes is empty"), f);
}

template <>
void BalanceResponse<mz__BalanceResponseBase>::print() const
{
    const char *f = "manzana::BalanceResponse::print";
    printResponseHeader(*this, f);
    line(QStringLiteral("CardBalance: %1").arg(cardBalance().toString()), f);
    line(QStringLiteral("CardStatus: %1").arg(cardStatus()), f);
}

template <>
void BalanceResponse<mz__ChequeResponseBase>::print() const
{
    printResponseHeader(*this, "manzana::BalanceResponse::print");
}

template <>
void ChequeResponse<mz__ChequeResponseBase>::print() const
{
    const char *f = "manzana::ChequeResponse::print";
    printResponseHeader(*this, f);
    line(QStringLiteral("Summ: %1").arg(summ().toString()), f);
    line(QStringLiteral("Discount: %1").arg(ValueForm::percentText(discount())), f);
    line(QStringLiteral("SummDiscounted: %1").arg(summDiscounted().toString()), f);
    line(QStringLiteral("ChargedBonus: %1").arg(chargedBonus().toString()), f);
    line(QStringLiteral("AvailablePayment: %1").arg(availablePayment().toString()), f);
    line(QStringLiteral("WriteoffBonus: %1").arg(writeoffBonus().toString()), f);
}

} // namespace manzana
