#include "loymax/rootrequest.h"

#include "core/countvalue.h"
#include "core/identifiers.h"
#include "core/streamcount.h"

#include <QFile>
#include <QRegExp>
#include <QXmlStreamWriter>

namespace loymax {

namespace {

// The smallest stream forms, which bound the counts read back: a string is
// at least its 4-byte length, a date-time 9 bytes.
constexpr int kStringBytes = 4;
constexpr int kDateBytes = 9;
constexpr int kLineBytes = 7 * 4 + 2 * kStringBytes;
constexpr int kPayBytes = 4 + 2 * kStringBytes;
constexpr int kRequestBytes = 3 * kStringBytes + kDateBytes;

template <typename T>
void writeList(QDataStream &out, const QList<T> &items)
{
    out << qint32(items.size());
    for (const T &item : items)
        out << item;
}

template <typename T>
void readList(QDataStream &in, QList<T> &items, int minimumBytes)
{
    items.clear();
    const qint32 count = readBoundedCount(in, minimumBytes);
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        T item;
        in >> item;
        items.append(item);
    }
}

qint32 count(const CashCurrency &v)
{
    return v.value();
}

void writeMoney(QXmlStreamWriter &out, const QString &name, const CashCurrency &amount)
{
    out.writeAttribute(name, moneyText(amount));
}

void writeMoneyIfSet(QXmlStreamWriter &out, const QString &name, const CashCurrency &amount)
{
    if (amount.value() != 0)
        writeMoney(out, name, amount);
}

QDataStream &writeBase(QDataStream &out, const RequestBase &v)
{
    return out << v.deviceLogicalId << v.elementId << v.operationId << v.operationDate;
}

QDataStream &readBase(QDataStream &in, RequestBase &v)
{
    return in >> v.deviceLogicalId >> v.elementId >> v.operationId >> v.operationDate;
}

CashCurrency money(QDataStream &in)
{
    qint32 v = 0;
    in >> v;
    return CashCurrency(v);
}

// PurchaseID always (also empty), Cashier when set.
void writePurchase(QXmlStreamWriter &out, const QString &purchaseId, const QString &cashier)
{
    out.writeAttribute(QStringLiteral("PurchaseID"), purchaseId);
    writeIfSet(out, QStringLiteral("Cashier"), cashier);
}

} // namespace

void writeIfSet(QXmlStreamWriter &out, const QString &name, const QString &value)
{
    if (!value.isEmpty())
        out.writeAttribute(name, value);
}

QString moneyText(const CashCurrency &amount)
{
    return formatCount(amount.value(), 100, 2, QStringLiteral("%1.%2"));
}

QString quantityText(const CashQuantity &quantity)
{
    return formatCount(quantity.value(), 1000, 3, QStringLiteral("%1.%2"));
}

QString dateText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz"));
}

void appendLogCopy(const QString &path, const QByteArray &bytes, const char *end)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // The copies hold card data: for the till's own account only.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(dateText(QDateTime::currentDateTime()).toLatin1() + '\n' + bytes + end);
}

void Card::write(QXmlStreamWriter &out) const
{
    if (isEmpty())
        return;
    out.writeStartElement(QStringLiteral("Card"));
    writeIfSet(out, QStringLiteral("Number"), number);
    writeIfSet(out, QStringLiteral("Track2"), track2);
    writeIfSet(out, QStringLiteral("BarCode"), barCode);
    writeIfSet(out, QStringLiteral("PIN"), pin);
    out.writeEndElement();
}

Card Card::maskedForLog() const
{
    Card c = *this;
    const QString stars = QStringLiteral("***");
    if (!c.pin.isEmpty())
        c.pin = stars;
    if (!c.track2.isEmpty())
        c.track2 = stars;
    // A bar code is the card's number too.
    const auto masked = [](const QString &number) {
        const int n = number.size();
        if (n > 10)
            return number.left(6) + QString(n - 10, QLatin1Char('*')) + number.right(4);
        if (n > 4)
            return QString(n - 4, QLatin1Char('*')) + number.right(4);
        return number;
    };
    c.number = masked(c.number);
    c.barCode = masked(c.barCode);
    return c;
}

void ChequeLine::write(QXmlStreamWriter &out) const
{
    out.writeStartElement(QStringLiteral("ChequeLine"));
    out.writeAttribute(QStringLiteral("PosID"), QString::number(posId));
    writeMoney(out, QStringLiteral("Amount"), amount);
    out.writeAttribute(QStringLiteral("Name"), name);
    out.writeAttribute(QStringLiteral("GoodsId"), goodsId);
    writeMoneyIfSet(out, QStringLiteral("Price"), price);
    out.writeAttribute(QStringLiteral("Quantity"), quantityText(quantity));
    writeMoneyIfSet(out, QStringLiteral("Cashback"), cashback);
    writeIfSet(out, QStringLiteral("DiscountInfo"), discountInfo);
    writeMoneyIfSet(out, QStringLiteral("Discount"), discount);
    out.writeEndElement();
}

void Cheque::write(QXmlStreamWriter &out) const
{
    out.writeStartElement(QStringLiteral("Cheque"));
    writeIfSet(out, QStringLiteral("ChequeNumber"), chequeNumber);
    out.writeAttribute(QStringLiteral("ChequeDate"), dateText(chequeDate));
    for (const ChequeLine &line : lines)
        line.write(out);
    out.writeEndElement();
}

void Pay::write(QXmlStreamWriter &out) const
{
    out.writeStartElement(QStringLiteral("Pay"));
    out.writeAttribute(QStringLiteral("Type"), type);
    writeMoney(out, QStringLiteral("Amount"), amount);
    writeIfSet(out, QStringLiteral("Info"), info);
    out.writeEndElement();
}

RequestBase::RequestBase()
    : operationId(misc::createUuidString(QRegExp(QStringLiteral("[{}-]")), true))
    , operationDate(QDateTime::currentDateTime())
{
}

void RequestBase::writeStart(QXmlStreamWriter &out, const char *element) const
{
    out.writeStartElement(QLatin1String(element));
    writeIfSet(out, QStringLiteral("DeviceLogicalID"), deviceLogicalId);
    writeIfSet(out, QStringLiteral("ElementID"), elementId);
    writeIfSet(out, QStringLiteral("OperationID"), operationId);
    out.writeAttribute(QStringLiteral("OperationDate"), dateText(operationDate));
}

void BalanceRequest::write(QXmlStreamWriter &out) const
{
    writeStart(out, elementName());
    writeIfSet(out, QStringLiteral("Cashier"), cashier);
    card.write(out);
    out.writeEndElement();
}

void DirectDiscountRequest::write(QXmlStreamWriter &out) const
{
    writeStart(out, elementName());
    writePurchase(out, purchaseId, cashier);
    card.write(out);
    cheque.write(out);
    out.writeEndElement();
}

void DiscountRequest::write(QXmlStreamWriter &out) const
{
    writeStart(out, elementName());
    writePurchase(out, purchaseId, cashier);
    card.write(out);
    cheque.write(out);
    pays.write(out);
    out.writeEndElement();
}

void PaymentRequest::write(QXmlStreamWriter &out) const
{
    writeStart(out, elementName());
    writePurchase(out, purchaseId, cashier);
    writeMoney(out, QStringLiteral("Amount"), amount);
    card.write(out);
    cheque.write(out);
    out.writeEndElement();
}

void AvailableAmountRequest::write(QXmlStreamWriter &out) const
{
    writeStart(out, elementName());
    writePurchase(out, purchaseId, cashier);
    card.write(out);
    cheque.write(out);
    out.writeEndElement();
}

void DepositRequest::write(QXmlStreamWriter &out) const
{
    writeStart(out, elementName());
    writePurchase(out, purchaseId, cashier);
    writeMoney(out, QStringLiteral("Amount"), amount);
    if (isRest)
        out.writeAttribute(QStringLiteral("IsRest"), QStringLiteral("true"));
    card.write(out);
    out.writeEndElement();
}

void RefundRequest::write(QXmlStreamWriter &out) const
{
    writeStart(out, elementName());
    if (refundTransactionId != 0)
        out.writeAttribute(QStringLiteral("RefundTransactionID"), QString::number(refundTransactionId));
    writeIfSet(out, QStringLiteral("PurchaseID"), purchaseId);
    writeIfSet(out, QStringLiteral("Cashier"), cashier);
    card.write(out);
    cheque.write(out);
    out.writeEndElement();
}

void ConfirmRequest::write(QXmlStreamWriter &out) const
{
    writeStart(out, elementName());
    out.writeEndElement();
}

void CancelRequest::write(QXmlStreamWriter &out) const
{
    writeStart(out, elementName());
    out.writeEndElement();
}

void CardReplaceRequest::write(QXmlStreamWriter &out) const
{
    writeStart(out, elementName());
    writeIfSet(out, QStringLiteral("Cashier"), cashier);
    out.writeTextElement(QStringLiteral("OldCard"), oldCard);
    card.write(out);
    out.writeEndElement();
}

void DiscountCalculateRequest::write(QXmlStreamWriter &out) const
{
    writeStart(out, elementName());
    writeMoney(out, QStringLiteral("TotalAmount"), totalAmount);
    card.write(out);
    cheque.write(out);
    out.writeEndElement();
}

QByteArray &RootRequest::writeXml(QByteArray &out, const QString &logPath) const
{
    out.clear();
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("XMLRequest"));
    writer.writeTextElement(QStringLiteral("Version"), version);
    forEachList(*this, [&writer](const auto &list) { list.write(writer); });
    writer.writeEndElement();
    writer.writeEndDocument();
    if (!logPath.isEmpty()) {
        QByteArray masked;
        maskedForLog().writeXml(masked);
        appendLogCopy(logPath, masked, "\n");
    }
    return out;
}

void RootRequest::setDeviceLogicalId(const QString &id)
{
    forEachList(*this, [&id](auto &list) {
        for (auto &item : list.items)
            item.deviceLogicalId = id;
    });
}

void RootRequest::clear()
{
    forEachList(*this, [](auto &list) { list.items.clear(); });
}

bool RootRequest::isEmpty() const
{
    bool empty = true;
    forEachList(*this, [&empty](const auto &list) { empty = empty && list.items.isEmpty(); });
    return empty;
}

QStringList RootRequest::operationNames() const
{
    QStringList names;
    forEachList(*this, [&names](const auto &list) {
        if (!list.items.isEmpty())
            names << QLatin1String(list.items.first().elementName());
    });
    return names;
}

namespace {

template <typename T>
auto maskCard(T &item, int) -> decltype(item.card, void())
{
    item.card = item.card.maskedForLog();
}

template <typename T>
void maskCard(T &, long)
{
}

} // namespace

RootRequest RootRequest::maskedForLog() const
{
    RootRequest copy = *this;
    forEachList(copy, [](auto &list) {
        for (auto &item : list.items)
            maskCard(item, 0);
    });
    return copy;
}

QDataStream &operator<<(QDataStream &out, const Card &v)
{
    return out << v.number << v.track2 << v.barCode << v.pin;
}

QDataStream &operator>>(QDataStream &in, Card &v)
{
    return in >> v.number >> v.track2 >> v.barCode >> v.pin;
}

QDataStream &operator<<(QDataStream &out, const ChequeLine &v)
{
    return out << qint32(v.posId) << count(v.amount) << v.name << v.goodsId << count(v.price)
               << qint32(v.quantity.value()) << count(v.cashback) << v.discountInfo << count(v.discount);
}

QDataStream &operator>>(QDataStream &in, ChequeLine &v)
{
    qint32 posId = 0;
    qint32 quantity = 0;
    in >> posId;
    v.posId = quint32(posId);
    v.amount = money(in);
    in >> v.name >> v.goodsId;
    v.price = money(in);
    in >> quantity;
    v.quantity = CashQuantity(quantity);
    v.cashback = money(in);
    in >> v.discountInfo;
    v.discount = money(in);
    return in;
}

QDataStream &operator<<(QDataStream &out, const Cheque &v)
{
    out << v.chequeNumber << v.chequeDate;
    writeList(out, v.lines);
    return out;
}

QDataStream &operator>>(QDataStream &in, Cheque &v)
{
    in >> v.chequeNumber >> v.chequeDate;
    readList(in, v.lines, kLineBytes);
    return in;
}

QDataStream &operator<<(QDataStream &out, const Pay &v)
{
    return out << v.type << count(v.amount) << v.info;
}

QDataStream &operator>>(QDataStream &in, Pay &v)
{
    in >> v.type;
    v.amount = money(in);
    return in >> v.info;
}

QDataStream &operator<<(QDataStream &out, const BalanceRequest &v)
{
    return writeBase(out, v) << v.cashier << v.card;
}

QDataStream &operator>>(QDataStream &in, BalanceRequest &v)
{
    return readBase(in, v) >> v.cashier >> v.card;
}

QDataStream &operator<<(QDataStream &out, const DirectDiscountRequest &v)
{
    return writeBase(out, v) << v.purchaseId << v.cashier << v.card << v.cheque;
}

QDataStream &operator>>(QDataStream &in, DirectDiscountRequest &v)
{
    return readBase(in, v) >> v.purchaseId >> v.cashier >> v.card >> v.cheque;
}

QDataStream &operator<<(QDataStream &out, const DiscountRequest &v)
{
    writeBase(out, v) << v.purchaseId << v.cashier << v.card << v.cheque;
    writeList(out, v.pays.items);
    return out;
}

QDataStream &operator>>(QDataStream &in, DiscountRequest &v)
{
    readBase(in, v) >> v.purchaseId >> v.cashier >> v.card >> v.cheque;
    readList(in, v.pays.items, kPayBytes);
    return in;
}

QDataStream &operator<<(QDataStream &out, const PaymentRequest &v)
{
    return writeBase(out, v) << v.purchaseId << v.cashier << count(v.amount) << v.card << v.cheque;
}

QDataStream &operator>>(QDataStream &in, PaymentRequest &v)
{
    readBase(in, v) >> v.purchaseId >> v.cashier;
    v.amount = money(in);
    return in >> v.card >> v.cheque;
}

QDataStream &operator<<(QDataStream &out, const AvailableAmountRequest &v)
{
    return writeBase(out, v) << v.purchaseId << v.cashier << v.card << v.cheque;
}

QDataStream &operator>>(QDataStream &in, AvailableAmountRequest &v)
{
    return readBase(in, v) >> v.purchaseId >> v.cashier >> v.card >> v.cheque;
}

QDataStream &operator<<(QDataStream &out, const DepositRequest &v)
{
    return writeBase(out, v) << v.purchaseId << v.cashier << count(v.amount) << v.isRest << v.card;
}

QDataStream &operator>>(QDataStream &in, DepositRequest &v)
{
    readBase(in, v) >> v.purchaseId >> v.cashier;
    v.amount = money(in);
    return in >> v.isRest >> v.card;
}

QDataStream &operator<<(QDataStream &out, const RefundRequest &v)
{
    return writeBase(out, v) << qint64(v.refundTransactionId) << v.purchaseId << v.cashier << v.card << v.cheque;
}

QDataStream &operator>>(QDataStream &in, RefundRequest &v)
{
    qint64 id = 0;
    readBase(in, v) >> id >> v.purchaseId >> v.cashier >> v.card >> v.cheque;
    v.refundTransactionId = quint64(id);
    return in;
}

QDataStream &operator<<(QDataStream &out, const ConfirmRequest &v)
{
    return writeBase(out, v);
}

QDataStream &operator>>(QDataStream &in, ConfirmRequest &v)
{
    return readBase(in, v);
}

QDataStream &operator<<(QDataStream &out, const CancelRequest &v)
{
    return writeBase(out, v);
}

QDataStream &operator>>(QDataStream &in, CancelRequest &v)
{
    return readBase(in, v);
}

QDataStream &operator<<(QDataStream &out, const CardReplaceRequest &v)
{
    return writeBase(out, v) << v.cashier << v.oldCard << v.card;
}

QDataStream &operator>>(QDataStream &in, CardReplaceRequest &v)
{
    return readBase(in, v) >> v.cashier >> v.oldCard >> v.card;
}

QDataStream &operator<<(QDataStream &out, const DiscountCalculateRequest &v)
{
    return writeBase(out, v) << count(v.totalAmount) << v.card << v.cheque;
}

QDataStream &operator>>(QDataStream &in, DiscountCalculateRequest &v)
{
    readBase(in, v);
    v.totalAmount = money(in);
    return in >> v.card >> v.cheque;
}

QDataStream &operator<<(QDataStream &out, const RootRequest &v)
{
    forEachList(v, [&out](const auto &list) { writeList(out, list.items); });
    return out;
}

QDataStream &operator>>(QDataStream &in, RootRequest &v)
{
    forEachList(v, [&in](auto &list) { readList(in, list.items, kRequestBytes); });
    return in;
}

} // namespace loymax
