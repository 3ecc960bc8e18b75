/*
 * Builds the fixed-width records and hands them to the UDP channel. An event method calls head for
 * the seven common fields, fills in its own values, has layout join all fields into one string,
 * and passes that to send; sendTotal, sendItem and sendAmount do this for events that share a set
 * of fields. The channel is the only state kept between calls, so one event's values cannot leak
 * into the next. The bool an event returns is the result of sendText, except for scannedGoods,
 * which sends nothing.
 */
#include "cashcontrol/prism.h"

namespace {

// The width of every field, in record order; they add up to 262.
constexpr int kFieldWidth[Prism::FIELD_COUNT] = {3, 6, 4, 20, 30, 10, 3, 13, 30, 30, 15, 15, 15, 15, 3, 20, 15, 15};

// It is constexpr so that the static_assert can run it. A table with too few widths compiles, as
// the rest become 0, but the sum then falls short and the build stops. Two widths swapped keep the
// same sum, so a new order has to be compared with Field by hand.
constexpr int widthSum()
{
    int sum = 0;
    for (int width : kFieldWidth)
        sum += width;
    return sum;
}
static_assert(widthSum() == Prism::kRecordLength, "the fields fill the record exactly");

// Exactly width characters, cut and padded by code point: the code page
// writes one byte per code point, so a character outside the BMP (two
// UTF-16 units) must count once or every later field moves.
QString fitted(const QString &text, int width)
{
    // Text stays at the left: "AB" in width 4 gives AB and two spaces. A, one surrogate pair and B
    // are 4 units; width 2 keeps A and the whole pair, since the pair adds 1 to points but 2 to i.
    QString out;
    int points = 0;
    for (int i = 0; i < text.size() && points < width; ++i, ++points) {
        out += text.at(i);
        // The bounds test comes before the look at the next unit, so a lone high surrogate at the
        // end of the text counts as one character and nothing is read past it.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            out += text.at(++i);
    }
    return out + QString(width - points, QLatin1Char(' '));
}

} // namespace

Prism::Prism() = default;
Prism::~Prism() = default;

bool Prism::setServer(const QString &address, quint16 port)
{
    return pointChannel(m_channel, address, port);
}

Prism::Fields Prism::head(int cashNumber, RecordCode code, quint32 cashier, const QString &name, quint32 document,
                          int itemCount)
{
    // Entries not set below stay empty strings, and layout turns each into spaces: an unset price
    // becomes 15 of them.
    Fields f;
    f[F_TAG] = QStringLiteral("KKM");
    // Negative numbers go out as their unsigned 32-bit equivalent.
    f[F_CASH_NUMBER] = number(quint32(cashNumber));
    f[F_RECORD_CODE] = number(quint32(code));
    f[F_CASHIER_NUMBER] = number(cashier);
    f[F_CASHIER_NAME] = name;
    // The largest quint32, 4294967295, has ten digits and fills this field exactly; 42 goes out as
    // two digits and eight spaces.
    f[F_DOCUMENT_NUMBER] = number(document);
    f[F_ITEM_COUNT] = number(quint32(itemCount));
    return f;
}

// One index walks the fields and the widths together, so the order of Field is the order in the
// record. The cashier's name starts at 3 + 6 + 4 + 20 = 33 and is cut at 30 characters, so the
// document number stays at 63 however long the name is.
QString Prism::layout(const Fields &fields)
{
    QString record;
    record.reserve(kRecordLength);
    for (int i = 0; i < FIELD_COUNT; ++i)
        record += fitted(fields[i], kFieldWidth[i]);
    return record;
}

// Sends the text as given. The length of 262 comes from layout, so a direct caller has to pass a
// record already laid out.
bool Prism::send(const QString &record)
{
    return sendText(m_channel, record);
}

bool Prism::sendTotal(RecordCode code, int cashNumber, quint32 cashier, const QString &name, quint32 document,
                      int itemCount, const QString &total)
{
    Fields f = head(cashNumber, code, cashier, name, document, itemCount);
    f[F_TOTAL] = total;
    return send(layout(f));
}

bool Prism::sendItem(RecordCode code, int cashNumber, quint32 cashier, const QString &name, quint32 document,
                     int itemCount, const QString &barcode, const QString &goodsCode, const QString &goodsName,
                     const QString &price, const QString &quantity, const QString &amount, const QString &total)
{
    Fields f = head(cashNumber, code, cashier, name, document, itemCount);
    f[F_BARCODE] = barcode;
    f[F_GOODS_CODE] = goodsCode;
    f[F_GOODS_NAME] = goodsName;
    f[F_PRICE] = price;
    f[F_QUANTITY] = quantity;
    f[F_AMOUNT] = amount;
    f[F_TOTAL] = total;
    return send(layout(f));
}

// F_AMOUNT holds the cash paid, the change or the sum withdrawn here, and the goods amount in
// sendItem, so a reader needs the record code to tell them apart.
bool Prism::sendAmount(RecordCode code, int cashNumber, quint32 cashier, const QString &name, quint32 document,
                       int itemCount, const QString &amount, const QString &total)
{
    Fields f = head(cashNumber, code, cashier, name, document, itemCount);
    f[F_AMOUNT] = amount;
    f[F_TOTAL] = total;
    return send(layout(f));
}

bool Prism::enterCashier(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                         const QString &total)
{
    return sendTotal(RC_ENTER_CASHIER, cashNumber, cashier, name, document, itemCount, total);
}

bool Prism::enterAdmin(int cashNumber, quint32 cashier, const QString &name, quint32 document)
{
    Fields f = head(cashNumber, RC_ENTER_ADMIN, cashier, name, document, 0);
    // head wrote the 0 passed above as "0"; clearing it leaves three spaces, so the record shows
    // no item count rather than a count of zero.
    f[F_ITEM_COUNT].clear();
    return send(layout(f));
}

bool Prism::openCheque(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                       const QString &total)
{
    return sendTotal(RC_OPEN_CHEQUE, cashNumber, cashier, name, document, itemCount, total);
}

bool Prism::openReturnCheque(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                             const QString &total)
{
    return sendTotal(RC_OPEN_RETURN_CHEQUE, cashNumber, cashier, name, document, itemCount, total);
}

bool Prism::closeCheque(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                        const QString &total)
{
    return sendTotal(RC_CLOSE_CHEQUE, cashNumber, cashier, name, document, itemCount, total);
}

bool Prism::closeReturnCheque(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                              const QString &total)
{
    return sendTotal(RC_CLOSE_RETURN_CHEQUE, cashNumber, cashier, name, document, itemCount, total);
}

bool Prism::addGoods(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                     const QString &barcode, const QString &goodsCode, const QString &goodsName, const QString &price,
                     const QString &quantity, const QString &amount, const QString &total)
{
    return sendItem(RC_ADD_GOODS, cashNumber, cashier, name, document, itemCount, barcode, goodsCode, goodsName, price,
                    quantity, amount, total);
}

bool Prism::correction(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                       const QString &barcode, const QString &goodsCode, const QString &goodsName, const QString &price,
                       const QString &quantity, const QString &amount, const QString &total)
{
    return sendItem(RC_CORRECTION, cashNumber, cashier, name, document, itemCount, barcode, goodsCode, goodsName, price,
                    quantity, amount, total);
}

bool Prism::annulation(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                       const QString &total)
{
    return sendTotal(RC_ANNULATION, cashNumber, cashier, name, document, itemCount, total);
}

bool Prism::subtotalCash(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                         const QString &total)
{
    return sendTotal(RC_SUBTOTAL_CASH, cashNumber, cashier, name, document, itemCount, total);
}

bool Prism::receiptEvent27(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                           const QString &total)
{
    return sendTotal(RC_RECEIPT_EVENT_27, cashNumber, cashier, name, document, itemCount, total);
}

bool Prism::paymentCash(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                        const QString &cash, const QString &total)
{
    return sendAmount(RC_PAYMENT_CASH, cashNumber, cashier, name, document, itemCount, cash, total);
}

bool Prism::paymentCashless(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                            const QString &total)
{
    return sendTotal(RC_PAYMENT_CASHLESS, cashNumber, cashier, name, document, itemCount, total);
}

bool Prism::openBox(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                    const QString &total, bool withDocument)
{
    // head has to run first, since it writes the two fields changed below. With document 57, 3
    // items and withDocument false, the record shows 0 and nine spaces, then three spaces; the
    // total is sent in both cases.
    Fields f = head(cashNumber, RC_OPEN_BOX, cashier, name, document, itemCount);
    // A drawer opened outside a receipt names no document and no items.
    if (!withDocument) {
        f[F_DOCUMENT_NUMBER] = QStringLiteral("0");
        f[F_ITEM_COUNT].clear();
    }
    f[F_TOTAL] = total;
    return send(layout(f));
}

bool Prism::chequeChange(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                         const QString &change, const QString &total)
{
    return sendAmount(RC_CHEQUE_CHANGE, cashNumber, cashier, name, document, itemCount, change, total);
}

bool Prism::cashOut(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                    const QString &withdrawn, const QString &total)
{
    return sendAmount(RC_CASH_OUT, cashNumber, cashier, name, document, itemCount, withdrawn, total);
}

bool Prism::receiptDiscount(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                            const QString &total, const QString &discount)
{
    Fields f = head(cashNumber, RC_RECEIPT_DISCOUNT, cashier, name, document, itemCount);
    f[F_TOTAL] = total;
    f[F_DISCOUNT] = discount;
    return send(layout(f));
}

bool Prism::discountCard(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                         const QString &total, const QString &card)
{
    Fields f = head(cashNumber, RC_DISCOUNT_CARD, cashier, name, document, itemCount);
    f[F_TOTAL] = total;
    f[F_CARD] = card;
    return send(layout(f));
}

bool Prism::unknownCode(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                        const QString &barcode, const QString &code)
{
    // An empty barcode, null included, selects the plain code kind. The code goes out in both
    // cases, so a record of the barcode kind can carry both values.
    const RecordCode kind = barcode.isEmpty() ? RC_UNKNOWN_CODE : RC_UNKNOWN_BARCODE;
    Fields f = head(cashNumber, kind, cashier, name, document, itemCount);
    f[F_BARCODE] = barcode;
    f[F_GOODS_CODE] = code;
    return send(layout(f));
}

bool Prism::scannedCode(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                        const QString &code)
{
    Fields f = head(cashNumber, RC_SCANNED_CODE, cashier, name, document, itemCount);
    // The scan goes to the barcode field, not the goods code, and is cut at 13 characters.
    f[F_BARCODE] = code;
    return send(layout(f));
}

// Fills the same fields as addGoods; the record code alone tells the receiver that the barcode was
// typed.
bool Prism::addGoodsByTypedBarcode(int cashNumber, quint32 cashier, const QString &name, quint32 document,
                                   int itemCount, const QString &barcode, const QString &goodsCode,
                                   const QString &goodsName, const QString &price, const QString &quantity,
                                   const QString &amount, const QString &total)
{
    return sendItem(RC_TYPED_BARCODE, cashNumber, cashier, name, document, itemCount, barcode, goodsCode, goodsName,
                    price, quantity, amount, total);
}

// Makes no channel call, so false here does not point to a network failure, and repeating the call
// cannot help.
bool Prism::scannedGoods(int, quint32, const QString &, quint32, int, const QString &, const QString &, const QString &,
                         const QString &, const QString &)
{
    // The feed has no record for goods found by a barcode with a factor.
    return false;
}

// Sends the bare head: 76 characters for the seven common fields, then 186 spaces.
bool Prism::chequeEnd(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount)
{
    return send(layout(head(cashNumber, RC_CHEQUE_END, cashier, name, document, itemCount)));
}
