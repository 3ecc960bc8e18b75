/*
 * Defines the typed fields from which document records are put together. Each class passes its
 * value type and its Optional argument to a base template and adds the key through name(); classes
 * with special needs also override the empty value, the starting value or the text conversion. The
 * macros produce the uniform classes, the handwritten ones follow, and NamedElement covers keys
 * known only at run time. A record holds these objects as members and calls them one by one to
 * write or read itself.
 */
#pragma once

#include "reportsystem/fields/basedocelement.h"

#include <QByteArray>

// The field elements of the documents and their records, one class per
// field: the class fixes the name, the kind and the empty value once, so
// the XML and BSON forms cannot drift apart.
namespace ReportSystem {

// Defines one complete class, closing semicolon included, so uses take none. The constructor is
// explicit, so a plain QString or number does not silently turn into a field. Key must be a string
// literal: name() returns the bare pointer, which then stays valid for the whole run. Stored
// documents are found by Key, so changing it makes the field unreadable in them, while renaming
// the class does not touch them.
#define VENDRA_DOC_ELEMENT(Class, Base, Optional, Value, Key)                                                          \
    class Class final : public Base<Optional>                                                                          \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit Class(const Value &value = Value()) : Base<Optional>(value) {}                                        \
        const char *name() const override { return Key; }                                                              \
    };

// The shorthands below tie each kind to its value type, so a text key cannot be given a number
// base by mistake.
#define VENDRA_TEXT_ELEMENT(Class, Optional, Key) VENDRA_DOC_ELEMENT(Class, BaseTextElement, Optional, QString, Key)
#define VENDRA_NUM_ELEMENT(Class, Optional, Key) VENDRA_DOC_ELEMENT(Class, BaseNumElement, Optional, qint32, Key)
// Takes no Optional argument, because flags always pass 1.
#define VENDRA_BOOL_ELEMENT(Class, Key) VENDRA_DOC_ELEMENT(Class, BaseBoolElement, 1, bool, Key)
#define VENDRA_MONEY_ELEMENT(Class, Optional, Key) VENDRA_DOC_ELEMENT(Class, BaseCurrencyElement, Optional, CashCurrency, Key)

// Some keys occur twice across the classes: Discount and DiscountTotal both use "discount",
// DiscountType and DocumentType "type", Qty and DiscountQty "qty". Two such classes must not be
// members of the same record, since both would write the same key and a lookup by key would find
// only the first.
VENDRA_TEXT_ELEMENT(Account, 1, "account")
VENDRA_TEXT_ELEMENT(AdjustCategory, 1, "adjustcategory")
VENDRA_TEXT_ELEMENT(AdjustName, 1, "adjustuser")
VENDRA_TEXT_ELEMENT(AlcoholMark, 1, "alcoholMark")
VENDRA_TEXT_ELEMENT(AuthCode, 1, "authcode")
VENDRA_TEXT_ELEMENT(Barcode, 1, "bar")
VENDRA_TEXT_ELEMENT(CardHash, 1, "cardhash")
VENDRA_TEXT_ELEMENT(CardNumber, 1, "card")
VENDRA_TEXT_ELEMENT(CashRegister, 1, "ecr")
VENDRA_TEXT_ELEMENT(CategoryId, 1, "categoryid")
VENDRA_TEXT_ELEMENT(CategoryName, 1, "categoryname")
VENDRA_TEXT_ELEMENT(CatName, 1, "cat")
VENDRA_TEXT_ELEMENT(CmdErr, 1, "err")
VENDRA_TEXT_ELEMENT(CustomerReceipt, 1, "receipt")
VENDRA_TEXT_ELEMENT(Guid, 1, "guid")
VENDRA_TEXT_ELEMENT(KeyCode, 1, "key")
VENDRA_TEXT_ELEMENT(LoymaxDiscountTransactionId, 1, "discounttransactionid")
VENDRA_TEXT_ELEMENT(LoymaxPaymentTransactionId, 1, "paymenttransactionid")
VENDRA_TEXT_ELEMENT(ManzanaUserStatus, 1, "manzanauserstatus")
VENDRA_TEXT_ELEMENT(Name, 1, "name")
VENDRA_TEXT_ELEMENT(OperationId, 0, "operationid")
VENDRA_TEXT_ELEMENT(PaymentReference, 1, "payref")
VENDRA_TEXT_ELEMENT(ProductMark, 1, "productMark")
VENDRA_TEXT_ELEMENT(ProviderName, 1, "providername")
VENDRA_TEXT_ELEMENT(Reference, 1, "ref")
VENDRA_TEXT_ELEMENT(ServiceId, 1, "serviceid")
VENDRA_TEXT_ELEMENT(ServiceName, 1, "servicename")
VENDRA_TEXT_ELEMENT(ShiftId, 0, "shift")
VENDRA_TEXT_ELEMENT(Version, 1, "ver")

VENDRA_BOOL_ELEMENT(Adjust, "adj")
VENDRA_BOOL_ELEMENT(Adjusted, "adjusted")
VENDRA_BOOL_ELEMENT(Cancelled, "void")
VENDRA_BOOL_ELEMENT(CashCancelled, "cashVoid")
VENDRA_BOOL_ELEMENT(Entire, "entire")
VENDRA_BOOL_ELEMENT(IsCorrection, "iscorrection")
VENDRA_BOOL_ELEMENT(MissedTotalDocNum, "totaldocnummissed")
VENDRA_BOOL_ELEMENT(ShiftCashier, "sc")

VENDRA_NUM_ELEMENT(CashNumber, 0, "cash")
VENDRA_NUM_ELEMENT(Cooperation, 0, "coop")
VENDRA_NUM_ELEMENT(DocumentNumber, 0, "docnum")
VENDRA_NUM_ELEMENT(Index, 0, "idx")
VENDRA_NUM_ELEMENT(NumberOfItems, 0, "n")
VENDRA_NUM_ELEMENT(TerminalId, 0, "terminalid")
VENDRA_NUM_ELEMENT(Count, 1, "count")
VENDRA_NUM_ELEMENT(DiscountIndex, 1, "id")
VENDRA_NUM_ELEMENT(DiscountType, 1, "type")
VENDRA_NUM_ELEMENT(FiscalDocNum, 1, "ecrdoc")
VENDRA_NUM_ELEMENT(FiscalDocumentNumber, 1, "fd")
VENDRA_NUM_ELEMENT(ProductMarkGroup, 1, "markGroup")
VENDRA_NUM_ELEMENT(RefundsNumber, 1, "refundsnum")
VENDRA_NUM_ELEMENT(ReportNumber, 1, "reportnum")
VENDRA_NUM_ELEMENT(SalesNumber, 1, "salesnum")
VENDRA_NUM_ELEMENT(SectionId, 1, "sectionid")
VENDRA_NUM_ELEMENT(TotalDocNum, 1, "totaldocnum")
VENDRA_NUM_ELEMENT(UsrTime, 1, "time")

VENDRA_MONEY_ELEMENT(Amount, 0, "amt")
VENDRA_MONEY_ELEMENT(Discount, 0, "discount")
VENDRA_MONEY_ELEMENT(Price, 0, "price")
VENDRA_MONEY_ELEMENT(PriceDiscounted, 0, "priceDiscounted")
VENDRA_MONEY_ELEMENT(ReceiptSubTotal, 0, "subtotal")
VENDRA_MONEY_ELEMENT(ReceiptTotal, 0, "total")
VENDRA_MONEY_ELEMENT(SalesTotal, 0, "sales")
VENDRA_MONEY_ELEMENT(Sum, 0, "sum")
VENDRA_MONEY_ELEMENT(SumDiscounted, 0, "sumDiscounted")
VENDRA_MONEY_ELEMENT(VatAmount, 0, "vatAmount")
VENDRA_MONEY_ELEMENT(ChangeRound, 1, "changeround")
VENDRA_MONEY_ELEMENT(DiscountTotal, 1, "discount")
VENDRA_MONEY_ELEMENT(ManzanaCharged, 1, "manzanaCharged")
VENDRA_MONEY_ELEMENT(ManzanaDiscount, 1, "manzanaDiscount")
VENDRA_MONEY_ELEMENT(ManzanaWriteoff, 1, "manzanaWriteoff")
VENDRA_MONEY_ELEMENT(RefundTotal, 1, "refund")

VENDRA_DOC_ELEMENT(VatRate, BasePercentElement, 0, PerCent, "vatRate")

#undef VENDRA_MONEY_ELEMENT
#undef VENDRA_BOOL_ELEMENT
#undef VENDRA_NUM_ELEMENT
#undef VENDRA_TEXT_ELEMENT
#undef VENDRA_DOC_ELEMENT

// The format version of the documents this system writes.
class Format final : public BaseNumElement<0>
{
public:
    static constexpr qint32 kCurrent = 8;
    // There is no constructor that takes a number, so each new object starts at kCurrent.
    Format() : BaseNumElement<0>(kCurrent) {}
    const char *name() const override { return "format"; }
};

// A line's mark check: -1 (no check) is left out of BSON, while an XML
// element without it reads as 0.
class MarkCheckResult final : public BaseNumElement<1>
{
public:
    explicit MarkCheckResult(qint32 value = -1) : BaseNumElement<1>(value) {}
    // With 0 as the empty value, a real result of 0 could not be told from no check.
    qint32 emptyValue() const override { return -1; }
    const char *name() const override { return "markCheckResult"; }
};

// The bank terminal's transaction: "0" (none) is left out of BSON, an empty
// text is written as it is.
class GazpromTransactionId final : public BaseTextElement<1>
{
public:
    explicit GazpromTransactionId(const QString &value = QString()) : BaseTextElement<1>(value) {}
    // Because "0" is the empty value here, "" counts as a value of its own.
    QString emptyValue() const override { return QStringLiteral("0"); }
    // Overridden separately so that the starting text is "" and not the "0" of emptyValue.
    QString initialValue() const override { return QString(); }
    const char *name() const override { return "gazpromtransactionid"; }
};

// A point in time, kept as text with milliseconds in both forms. The text carries no time zone,
// and its two-digit year is read as 20yy, so only times from 2000 to 2099 survive writing and
// reading back.
class TimeStamp final : public BaseDocElement<QDateTime, XmlAttribute, 1>
{
public:
    explicit TimeStamp(const QDateTime &value = QDateTime()) : BaseDocElement<QDateTime, XmlAttribute, 1>(value) {}
    void appendToBson(bson_t *builder) const override;
    // Reads the clock at each call, so two calls can give different times; a default-constructed
    // element, by contrast, is given the null time.
    QDateTime initialValue() const override { return QDateTime::currentDateTime(); }
    QString toString() const override { return timeStampText(m_value); }
    // Empty or malformed text gives the null time, which toString turns into "" again.
    void fromString(const QString &text) override { m_value = timeStampFromText(text); }
    const char *name() const override { return "ts"; }
    bool readFromBson(const bson_t *object) override;
};

// The document kind, written as its text ("sale" ...) in both forms.
class DocumentType final : public BaseDocElement<qint32, XmlAttribute, 1>
{
public:
    explicit DocumentType(qint32 value = DK_NONE) : BaseDocElement<qint32, XmlAttribute, 1>(value) {}
    void appendToBson(bson_t *builder) const override;
    // DK_SALE is 0, so the number's usual zero cannot stand for "no kind"; -1 does.
    qint32 emptyValue() const override { return DK_NONE; }
    QString toString() const override { return documentTypeText(m_value); }
    // The match is exact: "refund" gives 1, but "Refund" gives DK_NONE.
    void fromString(const QString &text) override { m_value = documentTypeFromText(text); }
    const char *name() const override { return "type"; }
    bool readFromBson(const bson_t *object) override;
};

// The quantity of a line: one piece is the usual case and is left out.
class Qty final : public BaseQuantityElement<1000>
{
public:
    // The value 1000 is one piece, and it has to agree with the template argument, which names the
    // quantity that is left out.
    explicit Qty(const CashQuantity &value = CashQuantity(1000)) : BaseQuantityElement<1000>(value) {}
    // "" gives one piece.
    void fromString(const QString &text) override { m_value = quantityValueFromText(text); }
    const char *name() const override { return "qty"; }
};

// The quantity a discount was given on; 0 is left out.
class DiscountQty final : public BaseQuantityElement<0>
{
public:
    explicit DiscountQty(const CashQuantity &value = CashQuantity()) : BaseQuantityElement<0>(value) {}
    void fromString(const QString &text) override
    {
        // The shared parser turns "" into one piece, so empty text is caught first; otherwise a
        // discount without a quantity would read as given on one piece.
        m_value = text.isEmpty() ? CashQuantity() : quantityValueFromText(text);
    }
    const char *name() const override { return "qty"; }
};

// Elements whose name is given at construction (the records whose field
// names vary). Always optional.
template <typename Base, typename Value>
class NamedElement final : public Base
{
public:
    // The name is stored as Latin-1, so characters outside that set do not survive; keep names to
    // plain ASCII.
    NamedElement(const QString &name, const Value &value) : Base(value), m_name(name.toLatin1()) {}
    // The pointer refers to this element's own m_name, so it must not be kept after the element is
    // destroyed or assigned to.
    const char *name() const override { return m_name.constData(); }

private:
    QByteArray m_name;
};

using TextElement = NamedElement<BaseTextElement<1>, QString>;
using NumericElement = NamedElement<BaseNumElement<1>, qint32>;
using CurrencyElement = NamedElement<BaseCurrencyElement<1>, CashCurrency>;

} // namespace ReportSystem
