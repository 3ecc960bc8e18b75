/*
 * Turns cashier events into tagged text blocks, one datagram for each. An event method joins the
 * common opening made by begin() with the lines its event needs, then gives the text to send(),
 * which closes the block and passes it to the channel. The code chosen by the event method decides
 * both the function number and, through functionTable, the function name. The cash number and the
 * item count are not written in any block. setServer() has to point the channel before the first
 * event.
 */
#include "cashcontrol/intellect.h"

#include <QLocale>

// Each code maps to a pair: the Latin name, which functionLines() sends, and a Russian
// description, which it does not. The default clock is a callable, so the time is read when a
// block is built and not when the engine is made.
Intellect::Intellect()
    : functionTable{
        {RC_ENTER_CASHIER, {QStringLiteral("EnterCashier"), QStringLiteral("Регистрация кассира")}},
        {RC_ENTER_ADMIN, {QStringLiteral("EnterAdmin"), QStringLiteral("Регистрация администратора")}},
        {RC_OPEN_CHEQUE, {QStringLiteral("OpenCheque"), QStringLiteral("Открытие чека продажи")}},
        {RC_OPEN_RETURN_CHEQUE, {QStringLiteral("OpenReturnCheque"), QStringLiteral("Открытие чека возврата")}},
        {RC_CLOSE_CHEQUE, {QStringLiteral("CloseCheque"), QStringLiteral("Закрытие чека продажи")}},
        {RC_CLOSE_RETURN_CHEQUE, {QStringLiteral("CloseReturnCheque"), QStringLiteral("Закрытие чека возврата")}},
        {RC_ADD_GOODS, {QStringLiteral("AddGoods"), QStringLiteral("Добавление товара в чек")}},
        {RC_CORRECTION, {QStringLiteral("Correction"), QStringLiteral("Коррекция в чеке")}},
        {RC_ANNULATION, {QStringLiteral("Annulation"), QStringLiteral("Аннуляция чека")}},
        {RC_SUBTOTAL_CASH, {QStringLiteral("SubtotalCash"), QStringLiteral("Подытог чека")}},
        {RC_PAYMENT_CASH, {QStringLiteral("PaymentCash"), QStringLiteral("Оплата наличными")}},
        {RC_PAYMENT_CASHLESS, {QStringLiteral("PaymentCashless"), QStringLiteral("Оплата безналичная")}},
        {RC_OPEN_BOX, {QStringLiteral("OpenBox"), QStringLiteral("Открытие денежного ящика")}},
        {RC_CHEQUE_CHANGE, {QStringLiteral("Change"), QStringLiteral("Сдача")}},
        {RC_CASH_OUT, {QStringLiteral("CashOut"), QStringLiteral("Выплата")}},
        {RC_RECEIPT_DISCOUNT, {QStringLiteral("Discount"), QStringLiteral("Скидка по чеку")}},
        {RC_DISCOUNT_CARD, {QStringLiteral("DiscountCard"), QStringLiteral("Предъявлена скидочная карта")}},
    },
      m_clock([] { return QDateTime::currentDateTime(); })
{
}

Intellect::~Intellect() = default;

bool Intellect::setServer(const QString &address, quint16 port)
{
    return pointChannel(m_channel, address, port);
}

// With tag Sum and value 12.50 the result is the opening tag, 12.50, the closing tag and a
// newline. An empty value still gives its line, with nothing between the tags.
QString Intellect::line(const QString &tag, const QString &value)
{
    // Concatenated, so a value holding "%1" or markup stays as it is.
    return QLatin1Char('<') + tag + QLatin1Char('>') + value + QStringLiteral("</") + tag + QStringLiteral(">\n");
}

// Plain decimal without padding or grouping. The two login events leave this line out.
QString Intellect::checkNumber(quint32 document)
{
    return line(QStringLiteral("CheckNumber"), QString::number(document));
}

QString Intellect::blockHeader() const
{
    // Read once, so that the date and the time belong to the same moment even around midnight.
    const QDateTime now = m_clock();
    // The C locale keeps the digits and separators the same whatever language the system is set
    // to.
    const QLocale c = QLocale::c();
    // The hour has no leading zero while minutes and seconds do, as in 9:07:03. The block opened
    // here stays open until send() adds the closing tag.
    return QStringLiteral("<TransactionBlock>\n")
           + line(QStringLiteral("TransactionDate"), c.toString(now.date(), QStringLiteral("dd.MM.yy")))
           + line(QStringLiteral("TransactionTime"), c.toString(now.time(), QStringLiteral("h:mm:ss")));
}

QString Intellect::functionLines(int code) const
{
    // RC_ENTER_CASHIER gives the number 3 and the name EnterCashier. For a code without a row
    // value() returns an empty pair, so the name line would go out empty.
    return line(QStringLiteral("FunctionNumber"), QString::number(code))
           + line(QStringLiteral("FunctionName"), functionTable.value(code).first);
}

QString Intellect::begin(RecordCode code, quint32 cashier, const QString &name) const
{
    // The order is fixed: date, time, function, cashier. Callers append their own lines after
    // these, never before, or they would fall outside the opening tag.
    return blockHeader() + functionLines(code) + line(QStringLiteral("UserNumber"), QString::number(cashier))
           + line(QStringLiteral("UserName"), name);
}

bool Intellect::send(const QString &block)
{
    // arg() fills only the marker of the template and does not scan the inserted text again, so a
    // goods name holding "%1" passes unchanged.
    return sendText(m_channel, QStringLiteral("%1</TransactionBlock>\n").arg(block));
}

bool Intellect::sendItem(RecordCode code, quint32 cashier, const QString &name, quint32 document,
                         const QString &barcode, const QString &goodsCode, const QString &goodsName,
                         const QString &price, const QString &quantity, const QString &amount, const QString &total)
{
    // Item_Count takes the quantity text of this item, not the receipt's item count. Item_Total is
    // the amount of the item, while Sum is the total passed along with it.
    return send(begin(code, cashier, name) + checkNumber(document) + line(QStringLiteral("Barcode"), barcode)
                + line(QStringLiteral("Item_Code"), goodsCode) + line(QStringLiteral("Item_Name"), goodsName)
                + line(QStringLiteral("Item_Price"), price) + line(QStringLiteral("Item_Count"), quantity)
                + line(QStringLiteral("Item_Total"), amount) + line(QStringLiteral("Sum"), total));
}

bool Intellect::enterCashier(int, quint32 cashier, const QString &name, quint32, int, const QString &)
{
    // The document number and the total are dropped, so the block ends after the cashier's name.
    return send(begin(RC_ENTER_CASHIER, cashier, name));
}

bool Intellect::enterAdmin(int, quint32 cashier, const QString &name, quint32)
{
    return send(begin(RC_ENTER_ADMIN, cashier, name));
}

bool Intellect::openCheque(int, quint32 cashier, const QString &name, quint32 document, int, const QString &)
{
    // The total is dropped, so an opening block ends with the check number.
    return send(begin(RC_OPEN_CHEQUE, cashier, name) + checkNumber(document));
}

bool Intellect::openReturnCheque(int, quint32 cashier, const QString &name, quint32 document, int, const QString &)
{
    // Differs from a sale opening only in the function lines: number 46 instead of 4, with its own
    // name.
    return send(begin(RC_OPEN_RETURN_CHEQUE, cashier, name) + checkNumber(document));
}

bool Intellect::closeCheque(int, quint32 cashier, const QString &name, quint32 document, int, const QString &total)
{
    // The total is a ready text: nothing is parsed or rounded on the way to Sum.
    return send(begin(RC_CLOSE_CHEQUE, cashier, name) + checkNumber(document) + line(QStringLiteral("Sum"), total));
}

bool Intellect::closeReturnCheque(int, quint32 cashier, const QString &name, quint32 document, int,
                                  const QString &total)
{
    return send(begin(RC_CLOSE_RETURN_CHEQUE, cashier, name) + checkNumber(document)
                + line(QStringLiteral("Sum"), total));
}

bool Intellect::addGoods(int, quint32 cashier, const QString &name, quint32 document, int, const QString &barcode,
                         const QString &goodsCode, const QString &goodsName, const QString &price,
                         const QString &quantity, const QString &amount, const QString &total)
{
    // The lines are the same as for correction(); a receiver tells the two apart by function
    // number 6 here and 9 there.
    return sendItem(RC_ADD_GOODS, cashier, name, document, barcode, goodsCode, goodsName, price, quantity, amount,
                    total);
}

bool Intellect::correction(int, quint32 cashier, const QString &name, quint32 document, int, const QString &barcode,
                           const QString &goodsCode, const QString &goodsName, const QString &price,
                           const QString &quantity, const QString &amount, const QString &total)
{
    return sendItem(RC_CORRECTION, cashier, name, document, barcode, goodsCode, goodsName, price, quantity, amount,
                    total);
}

bool Intellect::annulation(int, quint32 cashier, const QString &name, quint32 document, int, const QString &)
{
    // Unlike the closing blocks this one has no Sum line, so the total passed in is not sent.
    return send(begin(RC_ANNULATION, cashier, name) + checkNumber(document));
}

bool Intellect::subtotalCash(int, quint32 cashier, const QString &name, quint32 document, int, const QString &total)
{
    return send(begin(RC_SUBTOTAL_CASH, cashier, name) + checkNumber(document) + line(QStringLiteral("Sum"), total));
}

bool Intellect::receiptEvent27(int, quint32 cashier, const QString &name, quint32 document, int, const QString &total)
{
    return send(begin(RC_RECEIPT_EVENT_27, cashier, name) + checkNumber(document) + line(QStringLiteral("Sum"), total));
}

bool Intellect::paymentCash(int, quint32 cashier, const QString &name, quint32 document, int, const QString &cash,
                            const QString &total)
{
    // Item_Total carries the event's own sum and Sum the total: cash 500.00 with total 430.00
    // gives 500.00 in the first and 430.00 in the second.
    return send(begin(RC_PAYMENT_CASH, cashier, name) + checkNumber(document) + line(QStringLiteral("Item_Total"), cash)
                + line(QStringLiteral("Sum"), total));
}

bool Intellect::paymentCashless(int, quint32 cashier, const QString &name, quint32 document, int, const QString &total)
{
    // No Item_Total line here, because the operation gets the total alone and no separate paid
    // sum.
    return send(begin(RC_PAYMENT_CASHLESS, cashier, name) + checkNumber(document) + line(QStringLiteral("Sum"), total));
}

bool Intellect::openBox(int, quint32 cashier, const QString &name, quint32 document, int, const QString &total, bool)
{
    // The unnamed flag is dropped, so a drawer opened with or without a document gives the same
    // kind of block.
    return send(begin(RC_OPEN_BOX, cashier, name) + checkNumber(document) + line(QStringLiteral("Sum"), total));
}

bool Intellect::chequeChange(int, quint32 cashier, const QString &name, quint32 document, int, const QString &change,
                             const QString &)
{
    // Only the change is sent, as Item_Total: a change text of 70.00 goes out there, and the total
    // that follows it is dropped.
    return send(begin(RC_CHEQUE_CHANGE, cashier, name) + checkNumber(document)
                + line(QStringLiteral("Item_Total"), change));
}

bool Intellect::cashOut(int, quint32 cashier, const QString &name, quint32 document, int, const QString &withdrawn,
                        const QString &)
{
    return send(begin(RC_CASH_OUT, cashier, name) + checkNumber(document)
                + line(QStringLiteral("Item_Total"), withdrawn));
}

bool Intellect::receiptDiscount(int, quint32 cashier, const QString &name, quint32 document, int, const QString &,
                                const QString &discount)
{
    // The unnamed text before discount is the total. Both are strings, so exchanging them would
    // compile and put the total into DiscSum.
    return send(begin(RC_RECEIPT_DISCOUNT, cashier, name) + checkNumber(document)
                + line(QStringLiteral("DiscSum"), discount));
}

bool Intellect::discountCard(int, quint32 cashier, const QString &name, quint32 document, int, const QString &,
                             const QString &card)
{
    // The total is dropped here too; the card text is written as it came.
    return send(begin(RC_DISCOUNT_CARD, cashier, name) + checkNumber(document)
                + line(QStringLiteral("CardNumber"), card));
}

// The codes, the typed barcode, the factor goods and the receipt end have no
// function number in this feed: nothing goes out for them.
bool Intellect::unknownCode(int, quint32, const QString &, quint32, int, const QString &, const QString &)
{
    // The caller sees the same false as for a failed send or a missing engine.
    return false;
}

bool Intellect::scannedCode(int, quint32, const QString &, quint32, int, const QString &)
{
    return false;
}

bool Intellect::addGoodsByTypedBarcode(int, quint32, const QString &, quint32, int, const QString &, const QString &,
                                       const QString &, const QString &, const QString &, const QString &,
                                       const QString &)
{
    // There is no fallback to addGoods(), so an item reported through this operation leaves no
    // block in this feed.
    return false;
}

bool Intellect::scannedGoods(int, quint32, const QString &, quint32, int, const QString &, const QString &,
                             const QString &, const QString &, const QString &)
{
    return false;
}

// Present, like the other empty operations, because the base declares it pure virtual and
// createEngine() could not make an Intellect without it.
bool Intellect::chequeEnd(int, quint32, const QString &, quint32, int)
{
    return false;
}
