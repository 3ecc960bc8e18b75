/*
 * Turns the service's XML answer into plain values in a single forward pass of a QXmlStreamReader.
 * RootResponse::readXml walks the children of the root and hands a known list element to
 * ResponseList::read, which makes one item per matching child and lets that item read itself
 * through readItem. The reader's position is the state they share: whoever takes an element must
 * leave the reader on its end tag, or the loops above lose their nesting. Absent attributes become
 * empty texts or zeros; malformed XML is checked once, at the end of readXml.
 */
#include "loymax/rootresponse.h"

#include "loymax/rootrequest.h"

#include "core/identifiers.h"

#include <QLocale>
#include <QRegExp>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace loymax {

namespace {

QString text(const QXmlStreamReader &in, const char *name)
{
    return in.attributes().value(QLatin1String(name)).toString();
}

// An absent attribute, letters, a negative number or a value above 4294967295 makes the conversion
// fail and gives 0, so 0 can't be told from "not sent".
quint32 unsigned32(const QXmlStreamReader &in, const char *name)
{
    bool ok = false;
    const uint v = in.attributes().value(QLatin1String(name)).toUInt(&ok);
    return ok ? v : 0;
}

quint64 unsigned64(const QXmlStreamReader &in, const char *name)
{
    bool ok = false;
    const qulonglong v = in.attributes().value(QLatin1String(name)).toULongLong(&ok);
    return ok ? v : 0;
}

CashCurrency amount(const QXmlStreamReader &in, const char *name)
{
    return parseAmount(text(in, name));
}

// Reads the attributes of the current element into card, skips the rest.
void readCard(QXmlStreamReader &in, CardInfo &card)
{
    card.maskedNumber = text(in, "MaskedNumber");
    card.holder = text(in, "Holder");
    card.cardType = text(in, "CardType");
    // The attributes must be copied before this: skipping moves the reader to the end tag, which
    // has none.
    in.skipCurrentElement();
}

void readLines(QXmlStreamReader &in, QList<ChequeLineResult> &lines)
{
    // False comes at the end tag of the surrounding element, but also on a parse error, so a
    // broken document ends the loop too.
    while (in.readNextStartElement()) {
        if (in.name() != QLatin1String("ChequeLine")) {
            in.skipCurrentElement();
            continue;
        }
        ChequeLineResult line;
        line.posId = unsigned32(in, "PosID");
        line.amount = amount(in, "Amount");
        line.goodsId = text(in, "GoodsId");
        line.message = text(in, "Message");
        line.cashback = amount(in, "Cashback");
        line.discount = amount(in, "Discount");
        lines.append(line);
        // Moves to the end of this ChequeLine; otherwise the next round would step into its
        // children instead of its sibling.
        in.skipCurrentElement();
    }
}

void readBaseAttributes(QXmlStreamReader &in, ResponseBase &r)
{
    r.deviceLogicalId = text(in, "DeviceLogicalID");
    r.elementId = text(in, "ElementId");
    r.operationId = text(in, "OperationID");
    r.errorCode = unsigned32(in, "ErrorCode");
    r.errorMessage = text(in, "ErrorMessage");
    r.chequeMessage = text(in, "ChequeMessage");
    r.cashierMessage = text(in, "CashierMessage");
}

// The item's attributes (base, then the kind's), then each child: the kind
// takes it and reads it to its end, or it is skipped whole.
template <typename Attributes, typename Child>
void readItem(QXmlStreamReader &in, ResponseBase &r, Attributes attributes, Child child)
{
    // Both attribute steps must precede the loop, since the first readNextStartElement leaves the
    // start tag that carries them.
    readBaseAttributes(in, r);
    attributes();
    while (in.readNextStartElement()) {
        // The child callback returns true only with the reader on the child's end tag, and false
        // only without having moved it, because then the whole child is skipped here.
        if (!child())
            in.skipCurrentElement();
    }
}

bool isElement(const QXmlStreamReader &in, const char *name)
{
    return in.name() == QLatin1String(name);
}

// A "Card" child, or with lines a "Cheque" child; false for any other.
bool readCardOrLines(QXmlStreamReader &in, CardInfo &card, QList<ChequeLineResult> *lines)
{
    // With lines null a "Cheque" is reported as not taken, so readItem skips it.
    if (isElement(in, "Card"))
        readCard(in, card);
    else if (lines && isElement(in, "Cheque"))
        readLines(in, *lines);
    else
        return false;
    return true;
}

} // namespace

CashCurrency parseAmount(const QString &text)
{
    QLocale c = QLocale::c();
    // With this option "1,234" fails to convert and gives 0; without it the comma would be dropped
    // and the result be 1234.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(text, &ok);
    // "inf" and "nan" convert with ok set. A NaN would also pass both range checks below, as
    // comparisons with it are false.
    if (!ok || !std::isfinite(value))
        return CashCurrency();
    // Half up towards positive infinity: "0.125" gives 12.5 + 0.5 = 13 hundredths, "-0.125" gives
    // -12.5 + 0.5 = -12.
    const double hundredths = std::floor(value * 100 + 0.5);
    // The range is checked while the value is still a double, because casting one that doesn't fit
    // is undefined. The largest amount kept is 21474836.47.
    if (hundredths > std::numeric_limits<qint32>::max() || hundredths < std::numeric_limits<qint32>::min())
        return CashCurrency();
    return CashCurrency(qint32(hundredths));
}

// The generated id lasts until readBaseAttributes, which assigns the attribute's text even when it
// is absent and so leaves the id empty.
ResponseBase::ResponseBase()
    : operationId(misc::createUuidString(QRegExp(QStringLiteral("[{}-]")), true))
{
}

void ResponseBase::read(QXmlStreamReader &in)
{
    readItem(in, *this, [] {}, [] { return false; });
}

void BalanceResponse::read(QXmlStreamReader &in)
{
    readItem(in, *this, [] {}, [this, &in] {
        if (isElement(in, "Card")) {
            readCard(in, card);
            return true;
        }
        if (!isElement(in, "Balance"))
            return false;
        // The figures sit one level deeper, in CurBalance. If it occurs several times, the last
        // one wins.
        while (in.readNextStartElement()) {
            if (isElement(in, "CurBalance")) {
                // The qualifier is needed: inside the struct the plain name means the member,
                // which hides the function.
                amount = loymax::amount(in, "Amount");
                currency = text(in, "Currency");
                description = text(in, "Description");
            }
            in.skipCurrentElement();
        }
        return true;
    });
}

void DiscountResponse::read(QXmlStreamReader &in)
{
    readItem(
        in, *this,
        [this, &in] {
            transactionId = unsigned64(in, "TransactionID");
            authCode = unsigned32(in, "AuthCode");
        },
        [this, &in] { return readCardOrLines(in, card, &lines); });
}

void PaymentResponse::read(QXmlStreamReader &in)
{
    readItem(
        in, *this,
        [this, &in] {
            transactionId = unsigned64(in, "TransactionID");
            authCode = unsigned32(in, "AuthCode");
        },
        [this, &in] { return readCardOrLines(in, card, nullptr); });
}

void AvailableAmountResponse::read(QXmlStreamReader &in)
{
    readItem(
        in, *this, [this, &in] { amount = loymax::amount(in, "Amount"); },
        [this, &in] { return readCardOrLines(in, card, nullptr); });
}

void RefundResponse::read(QXmlStreamReader &in)
{
    readItem(
        in, *this,
        [this, &in] {
            transactionId = unsigned64(in, "TransactionID");
            authCode = unsigned32(in, "AuthCode");
            refundOperationType = text(in, "RefundOperationType");
            amount = loymax::amount(in, "Amount");
        },
        [this, &in] { return readCardOrLines(in, card, &lines); });
}

void CardReplaceResponse::read(QXmlStreamReader &in)
{
    readItem(in, *this, [] {}, [this, &in] { return readCardOrLines(in, card, nullptr); });
}

void DiscountCalculateResponse::read(QXmlStreamReader &in)
{
    readItem(in, *this, [] {}, [this, &in] { return readCardOrLines(in, card, &lines); });
}

// The body is visible in this file only; the lists are instantiated through their use in readXml.
template <typename T>
void ResponseList<T>::read(QXmlStreamReader &in)
{
    while (in.readNextStartElement()) {
        if (in.name() != itemName) {
            in.skipCurrentElement();
            continue;
        }
        T item;
        // read is not virtual: the static type T picks the kind's own version, which hides the one
        // of ResponseBase.
        item.read(in);
        items.append(item);
    }
}

bool RootResponse::readXml(const QByteArray &bytes, const QString &logPath)
{
    *this = RootResponse();
    appendLogCopy(logPath, bytes, "\n\n");
    QXmlStreamReader in(bytes);
    if (in.readNextStartElement()) {
        m_rootElement = in.name().toString();
        // Any other root is not walked, and the result can still be true; rootElement() tells such
        // a document apart.
        if (m_rootElement == QLatin1String("XMLResponse")) {
            while (in.readNextStartElement()) {
                const QStringRef name = in.name();
                bool taken = false;
                if (name == QLatin1String("Version")) {
                    // A child element inside the text is a reader error, which makes readXml
                    // return false.
                    version = in.readElementText();
                    taken = true;
                } else if (name == QLatin1String("ErrorCode")) {
                    errorCode = in.readElementText();
                    taken = true;
                } else if (name == QLatin1String("ErrorMessage")) {
                    errorMessage = in.readElementText();
                    taken = true;
                } else {
                    forEachList(*this, [&](auto &list) {
                        // taken must be tested first: name refers to the reader's own storage,
                        // which is no longer valid for it once list.read has moved on.
                        if (!taken && name == list.name) {
                            list.read(in);
                            taken = true;
                        }
                    });
                }
                if (!taken)
                    in.skipCurrentElement();
            }
        }
    }
    // The loops end the same way at an end tag and on an error, so only this test tells them
    // apart. Empty input counts as an error. Lists read before the error keep their items.
    if (!in.hasError())
        return true;
    errorMessage = QStringLiteral("Parsing error: %1 at line %2 column %3")
                       .arg(in.errorString())
                       .arg(in.lineNumber())
                       .arg(in.columnNumber());
    return false;
}

QString RootResponse::errorText() const
{
    QString summary;
    // An absent root code is an empty text, not "0", so the root message is used then as well.
    if (errorCode != QLatin1String("0"))
        summary = errorMessage.isEmpty() ? errorCode : errorMessage;
    forEachList(*this, [&summary](const auto &list) {
        for (const auto &item : list.items) {
            // Each failed item adds its own line, so with root code "0" and a payment failing with
            // code 7 and no message the text is "\nPayments: 7", starting with the line break.
            if (item.errorCode != 0)
                summary += QLatin1Char('\n') + list.name + QStringLiteral(": ")
                    + (item.errorMessage.isEmpty() ? QString::number(item.errorCode) : item.errorMessage);
        }
    });
    return summary;
}

} // namespace loymax
