#pragma once

#include "loymax/documentlists.h"

#include "core/cashcurrency.h"
#include "core/cashquantity.h"

#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <QXmlStreamWriter>

// The request document of the Loymax service ("XMLRequest"): operations of
// eleven kinds, each kind in a list of its own. The records are plain values;
// the client copies them, the unsent queue keeps them in its file.
namespace loymax {

// Writing: an attribute only when its text is not empty.
void writeIfSet(QXmlStreamWriter &out, const QString &name, const QString &value);
// Money and quantities in the service's fixed text form (150.00, 2.000),
// whatever the till's display formats are.
QString moneyText(const CashCurrency &amount);
QString quantityText(const CashQuantity &quantity);
// "yyyy-MM-ddThh:mm:ss.zzz", local time.
QString dateText(const QDateTime &time);

struct Card
{
    QString number;
    QString track2;
    QString barCode;
    QString pin;

    bool isEmpty() const { return number.isEmpty() && track2.isEmpty() && barCode.isEmpty() && pin.isEmpty(); }
    // Nothing at all when every text is empty.
    void write(QXmlStreamWriter &out) const;
    // The copy a log may show: PIN and Track2 as "***", the number as its
    // first 6 and last 4 digits (the last 4 only when it has 10 or fewer).
    Card maskedForLog() const;
};

struct ChequeLine
{
    quint32 posId = 0;
    CashCurrency amount;
    QString name;
    QString goodsId;
    CashCurrency price;
    CashQuantity quantity;
    CashCurrency cashback;
    QString discountInfo;
    CashCurrency discount;

    void write(QXmlStreamWriter &out) const;
};

struct Cheque
{
    QString chequeNumber;
    QDateTime chequeDate;
    QList<ChequeLine> lines;

    void write(QXmlStreamWriter &out) const;
};

struct Pay
{
    QString type;
    CashCurrency amount;
    QString info;

    void write(QXmlStreamWriter &out) const;
};

// What every operation starts with.
struct RequestBase
{
    RequestBase(); // a fresh OperationID and the current time

    QString deviceLogicalId;
    QString elementId;
    QString operationId;
    QDateTime operationDate;

protected:
    // The kind's start element with these attributes.
    void writeStart(QXmlStreamWriter &out, const char *element) const;
};

// An ordered list of records of one kind under its own element.
template <typename T>
struct RequestList
{
    explicit RequestList(const QString &listName = QStringLiteral("UnknownObjects")) : name(listName) {}

    QString name;
    QList<T> items;

    bool isEmpty() const { return items.isEmpty(); }
    void append(const T &item) { items.append(item); }
    // Nothing at all for an empty list.
    void write(QXmlStreamWriter &out) const
    {
        if (items.isEmpty())
            return;
        out.writeStartElement(name);
        for (const T &item : items)
            item.write(out);
        out.writeEndElement();
    }
};

struct BalanceRequest : RequestBase
{
    static const char *elementName() { return "BalanceRequest"; }
    QString cashier;
    Card card;
    void write(QXmlStreamWriter &out) const;
};

struct DirectDiscountRequest : RequestBase
{
    static const char *elementName() { return "DirectDiscountRequest"; }
    QString purchaseId;
    QString cashier;
    Card card;
    Cheque cheque;
    void write(QXmlStreamWriter &out) const;
};

struct DiscountRequest : RequestBase
{
    static const char *elementName() { return "DiscountRequest"; }
    QString purchaseId;
    QString cashier;
    Card card;
    Cheque cheque;
    RequestList<Pay> pays{QStringLiteral("Pays")};
    void write(QXmlStreamWriter &out) const;
};

struct PaymentRequest : RequestBase
{
    static const char *elementName() { return "PaymentRequest"; }
    QString purchaseId;
    QString cashier;
    CashCurrency amount;
    Card card;
    Cheque cheque;
    void write(QXmlStreamWriter &out) const;
};

struct AvailableAmountRequest : RequestBase
{
    static const char *elementName() { return "AvailableAmountRequest"; }
    QString purchaseId;
    QString cashier;
    Card card;
    Cheque cheque;
    void write(QXmlStreamWriter &out) const;
};

struct DepositRequest : RequestBase
{
    static const char *elementName() { return "DepositRequest"; }
    QString purchaseId;
    QString cashier;
    CashCurrency amount;
    bool isRest = false;
    Card card;
    void write(QXmlStreamWriter &out) const;
};

struct RefundRequest : RequestBase
{
    static const char *elementName() { return "RefundRequest"; }
    quint64 refundTransactionId = 0;
    QString purchaseId;
    QString cashier;
    Card card;
    Cheque cheque;
    void write(QXmlStreamWriter &out) const;
};

struct ConfirmRequest : RequestBase
{
    static const char *elementName() { return "ConfirmRequest"; }
    void write(QXmlStreamWriter &out) const;
};

struct CancelRequest : RequestBase
{
    static const char *elementName() { return "CancelRequest"; }
    void write(QXmlStreamWriter &out) const;
};

struct CardReplaceRequest : RequestBase
{
    static const char *elementName() { return "CardReplaceRequest"; }
    QString cashier;
    QString oldCard;
    Card card;
    void write(QXmlStreamWriter &out) const;
};

struct DiscountCalculateRequest : RequestBase
{
    static const char *elementName() { return "DiscountCalculateRequest"; }
    CashCurrency totalAmount;
    Card card;
    Cheque cheque;
    void write(QXmlStreamWriter &out) const;
};

// One request document.
class RootRequest
{
public:
    QString version;
    RequestList<BalanceRequest> balances{QStringLiteral("Balances")};
    RequestList<DirectDiscountRequest> directDiscounts{QStringLiteral("DirectDiscounts")};
    RequestList<DiscountRequest> discounts{QStringLiteral("Discounts")};
    RequestList<PaymentRequest> payments{QStringLiteral("Payments")};
    RequestList<AvailableAmountRequest> availableAmounts{QStringLiteral("AvailableAmounts")};
    RequestList<DepositRequest> deposits{QStringLiteral("Deposits")};
    RequestList<RefundRequest> refunds{QStringLiteral("Refunds")};
    RequestList<ConfirmRequest> confirms{QStringLiteral("Confirms")};
    RequestList<CancelRequest> cancels{QStringLiteral("Cancels")};
    RequestList<CardReplaceRequest> cardReplaces{QStringLiteral("CardReplaces")};
    RequestList<DiscountCalculateRequest> discountCalculates{QStringLiteral("DiscountCalculates")};

    // Writes the document into out (replacing what it held) and returns it.
    // With a log path the document is appended there too, cards masked.
    QByteArray &writeXml(QByteArray &out, const QString &logPath = QString()) const;
    void setDeviceLogicalId(const QString &id);
    // Every list emptied; the version stays.
    void clear();
    bool isEmpty() const;
    // The kinds of request the document carries ("ConfirmRequest"), for a log.
    QStringList operationNames() const;
    // The same document with every card masked for a log.
    RootRequest maskedForLog() const;
};

// Appends a text to a log file (created owner-only), "<time>\n<bytes><end>";
// a file that cannot be opened is skipped.
void appendLogCopy(const QString &path, const QByteArray &bytes, const char *end);

// The data-stream forms the state file and the unsent queue keep. Every
// count read is bounded by the bytes left, so a damaged count fails the
// stream instead of filling memory.
QDataStream &operator<<(QDataStream &out, const Card &v);
QDataStream &operator>>(QDataStream &in, Card &v);
QDataStream &operator<<(QDataStream &out, const ChequeLine &v);
QDataStream &operator>>(QDataStream &in, ChequeLine &v);
QDataStream &operator<<(QDataStream &out, const Cheque &v);
QDataStream &operator>>(QDataStream &in, Cheque &v);
QDataStream &operator<<(QDataStream &out, const Pay &v);
QDataStream &operator>>(QDataStream &in, Pay &v);
QDataStream &operator<<(QDataStream &out, const BalanceRequest &v);
QDataStream &operator>>(QDataStream &in, BalanceRequest &v);
QDataStream &operator<<(QDataStream &out, const DirectDiscountRequest &v);
QDataStream &operator>>(QDataStream &in, DirectDiscountRequest &v);
QDataStream &operator<<(QDataStream &out, const DiscountRequest &v);
QDataStream &operator>>(QDataStream &in, DiscountRequest &v);
QDataStream &operator<<(QDataStream &out, const PaymentRequest &v);
QDataStream &operator>>(QDataStream &in, PaymentRequest &v);
QDataStream &operator<<(QDataStream &out, const AvailableAmountRequest &v);
QDataStream &operator>>(QDataStream &in, AvailableAmountRequest &v);
QDataStream &operator<<(QDataStream &out, const DepositRequest &v);
QDataStream &operator>>(QDataStream &in, DepositRequest &v);
QDataStream &operator<<(QDataStream &out, const RefundRequest &v);
QDataStream &operator>>(QDataStream &in, RefundRequest &v);
QDataStream &operator<<(QDataStream &out, const ConfirmRequest &v);
QDataStream &operator>>(QDataStream &in, ConfirmRequest &v);
QDataStream &operator<<(QDataStream &out, const CancelRequest &v);
QDataStream &operator>>(QDataStream &in, CancelRequest &v);
QDataStream &operator<<(QDataStream &out, const CardReplaceRequest &v);
QDataStream &operator>>(QDataStream &in, CardReplaceRequest &v);
QDataStream &operator<<(QDataStream &out, const DiscountCalculateRequest &v);
QDataStream &operator>>(QDataStream &in, DiscountCalculateRequest &v);
// The eleven lists in document order; neither the version nor the names.
QDataStream &operator<<(QDataStream &out, const RootRequest &v);
QDataStream &operator>>(QDataStream &in, RootRequest &v);

} // namespace loymax
