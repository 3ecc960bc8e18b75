#pragma once

#include "loymax/documentlists.h"

#include "core/cashcurrency.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

class QXmlStreamReader;

// The answer document of the Loymax service ("XMLResponse"), parsed into
// plain values: the overall error code and one result list per kind.
namespace loymax {

// Money from the answer: a decimal number in the C locale, rounded to
// hundredths half up; anything else (also an absent text, and amounts no
// till could hold) is 0.
CashCurrency parseAmount(const QString &text);

struct ResponseBase
{
    ResponseBase(); // a fresh OperationID until the reader sets it

    QString deviceLogicalId;
    QString elementId;
    QString operationId;
    quint32 errorCode = 0;
    QString errorMessage;
    QString chequeMessage;
    QString cashierMessage;

    // From the item's start element to its end element: the attributes,
    // then every child skipped (the kinds read the children they know).
    void read(QXmlStreamReader &in);
};

struct CardInfo
{
    QString maskedNumber;
    QString holder;
    QString cardType;
};

struct ChequeLineResult
{
    quint32 posId = 0;
    CashCurrency amount;
    QString goodsId;
    QString message;
    CashCurrency cashback;
    CashCurrency discount;
};

// Answers to confirmations and cancellations: the base alone.
using OperationResponse = ResponseBase;

struct BalanceResponse : ResponseBase
{

    CashCurrency amount;
    QString currency;
    QString description;
    CardInfo card;

    void read(QXmlStreamReader &in);
};

struct DiscountResponse : ResponseBase
{

    quint64 transactionId = 0;
    quint32 authCode = 0;
    CardInfo card;
    QList<ChequeLineResult> lines;

    void read(QXmlStreamReader &in);
};

struct PaymentResponse : ResponseBase
{

    quint64 transactionId = 0;
    quint32 authCode = 0;
    CardInfo card;

    void read(QXmlStreamReader &in);
};

struct AvailableAmountResponse : ResponseBase
{

    CashCurrency amount;
    CardInfo card;

    void read(QXmlStreamReader &in);
};

struct RefundResponse : ResponseBase
{

    quint64 transactionId = 0;
    quint32 authCode = 0;
    QString refundOperationType;
    CashCurrency amount;
    CardInfo card;
    QList<ChequeLineResult> lines;

    void read(QXmlStreamReader &in);
};

struct CardReplaceResponse : ResponseBase
{

    CardInfo card;

    void read(QXmlStreamReader &in);
};

struct DiscountCalculateResponse : ResponseBase
{

    CardInfo card;
    QList<ChequeLineResult> lines;

    void read(QXmlStreamReader &in);
};

// A result list: its element, the element of its items, the items read.
template <typename T>
struct ResponseList
{
    ResponseList(const QString &listName = QStringLiteral("UnknownObjects"),
                 const QString &item = QStringLiteral("UnknownObject"))
        : name(listName)
        , itemName(item)
    {
    }

    QString name;
    QString itemName;
    QList<T> items;

    bool isEmpty() const { return items.isEmpty(); }
    // From the list's start element to its end element; items accumulate.
    void read(QXmlStreamReader &in);
};

class RootResponse
{
public:
    QString version;
    QString errorCode; // compared as text: only "0" is no error
    QString errorMessage;
    ResponseList<BalanceResponse> balances{QStringLiteral("Balances"), QStringLiteral("BalanceResponse")};
    ResponseList<DiscountResponse> directDiscounts{QStringLiteral("DirectDiscounts"),
                                                   QStringLiteral("DirectDiscountResponse")};
    ResponseList<DiscountResponse> discounts{QStringLiteral("Discounts"), QStringLiteral("DiscountResponse")};
    ResponseList<PaymentResponse> payments{QStringLiteral("Payments"), QStringLiteral("PaymentResponse")};
    ResponseList<AvailableAmountResponse> availableAmounts{QStringLiteral("AvailableAmounts"),
                                                           QStringLiteral("AvailableAmountResponse")};
    ResponseList<PaymentResponse> deposits{QStringLiteral("Deposits"), QStringLiteral("DepositResponse")};
    ResponseList<RefundResponse> refunds{QStringLiteral("Refunds"), QStringLiteral("RefundResponse")};
    ResponseList<OperationResponse> confirms{QStringLiteral("Confirms"), QStringLiteral("ConfirmResponse")};
    ResponseList<OperationResponse> cancels{QStringLiteral("Cancels"), QStringLiteral("CancelResponse")};
    ResponseList<CardReplaceResponse> cardReplaces{QStringLiteral("CardReplaces"),
                                                   QStringLiteral("CardReplaceResponse")};
    ResponseList<DiscountCalculateResponse> discountCalculates{QStringLiteral("DiscountCalculates"),
                                                               QStringLiteral("DiscountCalculateResponse")};

    // Parses an answer into this (emptied first); false when the XML is
    // malformed or cut short, the parse error then in errorMessage. With a
    // log path the bytes are appended there first.
    bool readXml(const QByteArray &bytes, const QString &logPath = QString());
    // The name of the answer's first element ("XMLResponse" for a document
    // of the service); empty when none was read.
    QString rootElement() const { return m_rootElement; }
    // Empty when the answer reports no error, else the root's error and a
    // line per failed item ("\n<list>: <message or code>").
    QString errorText() const;

private:
    QString m_rootElement;
};

} // namespace loymax

Q_DECLARE_METATYPE(loymax::RootResponse)
