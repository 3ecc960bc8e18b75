// Printing of the receipt: item lines, header, closing, cancelling, the goods
// receipt and the copy, slips and the correction report. Every operation
// only queues command lists on the printer front and answers whether all of
// them could be queued; nothing reaches the device until the engine starts
// the queue.
#include "receipt/receipt.h"

#include "core/logwriter.h"
#include "core/textlayout.h"
#include "core/vat.h"
#include "receipt/printeroperations.h"

#include <QCoreApplication>
#include <QRegExp>

namespace {

const QChar kBlank = QLatin1Char(' ');

void logAt(int level, const char *source, const QString &message)
{
    LogWriter::writeLine(level, QString::fromLatin1(source), message);
}

QString moneyIntegerText(qint64 v)
{
    return QString::number(v / 100);
}

// Always at least two digits, so that 5 kopecks read as "05" and cannot be taken for 50.
QString moneyFractionText(qint64 v)
{
    return QStringLiteral("%1").arg(v % 100, 2, 10, QLatin1Char('0'));
}

// One value becomes two script fields: a price of 1205 is stored as priceInteger 12 and
// priceFractional 05.
void putMoney(ChequeFields &fields, const QString &name, qint64 v)
{
    fields.insert(name + QStringLiteral("Integer"), moneyIntegerText(v));
    fields.insert(name + QStringLiteral("Fractional"), moneyFractionText(v));
}

// Hundredths of a percent: the whole percents, and the rest as two digits.
QString percentIntegerText(const PerCent &p)
{
    return QString::number(p.value() / 100);
}

// A percent counts hundredths just as money does, so the money fraction serves here too: 1050
// becomes 10 and 50.
void putPercent(ChequeFields &fields, const QString &name, const PerCent &p)
{
    fields.insert(name + QStringLiteral("Integer"), percentIntegerText(p));
    fields.insert(name + QStringLiteral("Fractional"), moneyFractionText(p.value()));
}

QString quantityFractionText(qint32 q)
{
    return QString::number(q % 1000);
}

// A whole quantity as its number alone, any other with its three decimals.
QString shortQuantityText(const CashQuantity &q)
{
    return q.value() % 1000 == 0 ? QString::number(q.value() / 1000) : q.toString();
}

QStringList splitDroppingEmpty(const QString &text, const QString &separator)
{
    return text.split(separator, QString::SkipEmptyParts);
}

// A slip comes from outside (a terminal, a service): it is bounded before
// it is queued, so that no slip or line of any length holds the printer or
// the window up.
const int kMaxSlipChars = 64 * 1024;
const int kMaxSlipLineChars = 4 * 1024;

QStringList splitSlip(const QString &slip)
{
    const char *const source = "Receipt::printSlips";
    QString text = slip;
    // Cut before the split, so that the pattern and the loop below work on at most kMaxSlipChars
    // characters.
    if (text.size() > kMaxSlipChars) {
        logAt(LOG_WARN, source, QStringLiteral("slip of %1 characters cut to %2").arg(text.size()).arg(kMaxSlipChars));
        text.truncate(kMaxSlipChars);
    }
    // CR LF, LF and CR each end a line. Empty parts are dropped, so blank lines vanish, and a slip
    // of nothing but breaks gives an empty list, which printSlips() skips.
    QStringList lines = text.split(QRegExp(QStringLiteral("(\r\n|\n|\r)")), QString::SkipEmptyParts);
    for (QString &line : lines) {
        if (line.size() > kMaxSlipLineChars) {
            logAt(LOG_WARN, source,
                  QStringLiteral("slip line of %1 characters cut to %2").arg(line.size()).arg(kMaxSlipLineChars));
            line.truncate(kMaxSlipLineChars);
        }
    }
    return lines;
}

// The slips of one operation as far as they are printed.
QList<QStringList> boundedSlips(const QStringList &slips, int most, int mostChars)
{
    // Takes the slips in order and stops at the first that would pass a limit. Those behind it are
    // dropped too, even if they would fit, so what is printed is an unbroken run from the start.
    QList<QStringList> kept;
    int chars = 0;
    int dropped = 0;
    for (const QString &slip : slips) {
        if (kept.size() == most) {
            dropped = slips.size() - kept.size();
            break;
        }
        QStringList lines = splitSlip(slip);
        int size = 0;
        // Each line costs one character more for its break: lines of 30 and 10 characters count
        // 42.
        for (const QString &line : lines)
            size += line.size() + 1;
        if (chars + size > mostChars) {
            dropped = slips.size() - kept.size();
            break;
        }
        chars += size;
        kept.append(lines);
    }
    if (dropped > 0)
        logAt(LOG_WARN, "Receipt::printSlips",
              QStringLiteral("%1 of %2 slips not printed: at most %3 slips and %4 characters an operation")
                  .arg(dropped)
                  .arg(slips.size())
                  .arg(most)
                  .arg(mostChars));
    return kept;
}

// The kind that openDocument() is given. The three return types share one kind, each correction
// has its own, and a type not listed opens as a sale.
int fiscalDocumentKind(int receiptType)
{
    switch (receiptType) {
    case RT_SALE_RETURN:
    case RT_FULL_RETURN:
    case RT_PARTIAL_RETURN:
        return FDK_REFUND;
    case RT_INCOME_CORRECTION:
        return FDK_SALE_CORRECTION;
    case RT_REFUND_CORRECTION:
        return FDK_REFUND_CORRECTION;
    default:
        return FDK_SALE;
    }
}

// Receipt types whose lines pay money out: the device takes them as refunds.
bool paysOut(int receiptType)
{
    return receiptType != RT_SALE && receiptType != RT_INCOME_CORRECTION;
}

} // namespace

// ---------------------------------------------------------------------------
// Small helpers

bool Receipt::printPlainLine(PrinterOperations *printer, const QString &line)
{
    return printer->printMarkupLine(line, false, LA_LEFT, kBlank);
}

bool Receipt::printCashShiftNumberLines(PrinterOperations *printer, int width, const QString &shiftId, int cashNumber,
                                        unsigned documentNumber)
{
    const QString k = tr("Касса: %1").arg(cashNumber, 2);
    const QString s = tr("Смена: %1").arg(shiftId);
    const QString n = tr("Чек №: %1").arg(documentNumber, 6, 10, QLatin1Char('0'));
    const int used = k.size() + s.size() + n.size();
    // One line is used when at least one blank fits into each of the two gaps. With 48 columns and
    // 40 used, each gap is 4; an odd blank left over stays unused at the end.
    if (width >= used + 2) {
        const QString gap((width - used) / 2, kBlank);
        return printPlainLine(printer, k + gap + s + gap + n);
    }
    // &= makes every call even after one has failed and only remembers the failure, here and in
    // the methods below. For a receipt, closeCheque() and cancelCheque() then clear the partly
    // filled queue.
    bool ok = printPlainLine(printer, k);
    ok &= printPlainLine(printer, s);
    ok &= printPlainLine(printer, n);
    return ok;
}

QString Receipt::operatorText() const
{
    // Both strings go into one arg() call, which fills the places in a single pass, so a percent
    // sign in the code cannot take the name's place.
    return tr("%1 %2").arg(m_cashierCode, m_cashier.name);
}

QStringList Receipt::formatterLines(ScriptFunction function, const ChequeFields &fields)
{
    switch (function) {
    case FormatBeforeGoods: return formatter->formatBeforeGoods(fields);
    case FormatGoods: return formatter->formatGoods(fields);
    case FormatAfterGoods: return formatter->formatAfterGoods(fields);
    case FormatFooter: return formatter->formatFooter(fields);
    }
    return QStringList();
}

// Has to run before the first formatterLines() call of a job, as closeCheque() and cancelCheque()
// do, so that the formatter knows the width of this printer when it builds its lines.
void Receipt::beginFormatterJob(int width)
{
    // A script aborted in an earlier job gets its chance again.
    formatter->beginPrintJob();
    formatter->setCharactersPerLine(width);
}

// ---------------------------------------------------------------------------
// Item lines

QString Receipt::itemDisplayText(const ReceiptItem &item) const
{
    if (!printCodeWithName)
        return item.goods.name;
    // The code is padded on the left to 6 characters, so that names line up: 42 gets four blanks.
    // A longer code is not cut.
    return QStringLiteral("%1 %2").arg(QStringLiteral("%1").arg(item.goods.code, 6), item.goods.name);
}

PerCent Receipt::relativeDiscount(const CashCurrency &amount, const CashCurrency &discount)
{
    // The amount is the divisor below, so zero has to leave here.
    if (amount.value() == 0 || discount.value() == 0)
        return PerCent(0);
    // In hundredths of a percent: 150 off 1000 is 150 * 10000 / 1000 = 1500, that is 15.00. The
    // product needs 64 bits, since any discount above 214748 kopecks would overflow 32.
    qint64 r = qint64(discount.value()) * 10000 / qint64(amount.value());
    if (r < 0)
        return PerCent(0);
    if (r > 10000)
        r %= 10000;
    return PerCent(qint32(r));
}

ChequeFields Receipt::itemFields(const ReceiptItem &item, const QString &description) const
{
    ChequeFields f;
    const bool weight = item.goods.flags & GoodsRecord::WeightGoods;
    const bool noVat = item.goods.flags & GoodsRecord::NoVat;
    f.insert(QStringLiteral("code"), item.goods.code);
    f.insert(QStringLiteral("barcode"), item.barcode);
    f.insert(QStringLiteral("description"), description);
    f.insert(QStringLiteral("productType"), weight ? QStringLiteral("weight") : QStringLiteral("piece"));
    f.insert(QStringLiteral("operationType"),
             item.isCorrection() ? QStringLiteral("correction") : QStringLiteral("sale"));
    putMoney(f, QStringLiteral("price"), item.goods.price.value());
    f.insert(QStringLiteral("quantityInteger"), QString::number(item.quantity.value() / 1000));
    f.insert(QStringLiteral("quantityFractional"), quantityFractionText(item.quantity.value()));
    putMoney(f, QStringLiteral("amount"), item.amount.value());
    // Goods without VAT leave these fields out altogether, so a script has to test whether they
    // are there.
    if (!noVat) {
        putPercent(f, QStringLiteral("relativeVat"), item.printedVatRate());
        putMoney(f, QStringLiteral("absoluteVat"), item.amount.vatPart(item.printedVatRate()).value());
    }
    // Taken from the net price, the one printRecItem() gives the device, so that script text and
    // fiscal line agree. For 3.000 at 333 the amount is 999; with a net price of 300 discounted is
    // 900, absoluteDiscount 99 and relativeDiscount 99 * 10000 / 999 = 990, shown as 9 and 90.
    const CashCurrency discounted = item.netPrice() * item.quantity;
    const CashCurrency absoluteDiscount = item.amount - discounted;
    putMoney(f, QStringLiteral("discounted"), discounted.value());
    putMoney(f, QStringLiteral("absoluteDiscount"), absoluteDiscount.value());
    putPercent(f, QStringLiteral("relativeDiscount"), relativeDiscount(item.amount, absoluteDiscount));
    putMoney(f, QStringLiteral("changeRound"), item.sum(itemsums::changeRound()).value());
    if (manzanaValuesSet) {
        putMoney(f, QStringLiteral("manzanaCharged"), item.sum(itemsums::manzanaCharged()).value());
        // The status write-off has a sum of its own and is taken out of the one shown: 500 with
        // 200 of status gives 300. Widening the first value makes the subtraction run in 64 bits.
        putMoney(f, QStringLiteral("manzanaWriteoff"),
                 qint64(item.sum(itemsums::manzanaWriteoff()).value())
                     - item.sum(itemsums::manzanaStatusWriteoff()).value());
    }
    return f;
}

// Queues a goods line in two forms: one fiscal call with name, net price and quantity, and the
// text lines that the goods script makes of the same item.
bool Receipt::printRecItem(PrinterOperations *printer, const ReceiptItem &item)
{
    if (!printer)
        return false;
    logAt(LOG_DEBG, "Receipt::printRecItem", QStringLiteral("enter"));
    // A line without quantity is no failure: true lets the rest of the receipt go on.
    if (item.quantity.value() == 0) {
        logAt(LOG_DEBG, "Receipt::printRecItem", QStringLiteral("item quantity = 0, return"));
        return true;
    }
    QString description = item.goods.name;
    if (addCodeToDescription)
        description = QStringLiteral("%1 ").arg(item.goods.code, 6) + item.goods.name;

    const ChequeFields fields = itemFields(item, description);
    const bool weight = item.goods.flags & GoodsRecord::WeightGoods;
    const int vatType = int(item.printedVatType());
    // No discount is sent by itself here; the device learns of it only through the lowered price.
    const CashCurrency price = item.netPrice();

    // A line the driver could not queue would leave the fiscal receipt short
    // of goods that were paid for: it fails the whole job.
    bool ok;
    // Tested before the receipt type, so a correction line is voided in a return receipt as well
    // as in a sale.
    if (item.isCorrection()) {
        ok = printer->printRecItemVoid(description, price, item.quantity, vatType, item.section);
    } else if (paysOut(m_receiptType)) {
        ok = printer->printRecRefund(description, price, item.quantity, vatType, item.section, item.flagKindCode(),
                                     item.productMark, weight);
    } else {
        ok = printer->printRecItem(description, price, item.quantity, vatType, item.section, item.flagKindCode(),
                                   item.productMark, weight, item.printAttribute(), item.printText());
        // Queued right behind the sale call so that it follows the item it belongs to. Voids and
        // refunds do not carry the print text.
        if (!item.printText().isEmpty())
            ok &= printer->setSectoralData(item.printText());
    }
    // The result is not added to ok: a script line that could not be queued does not fail the
    // receipt.
    printer->printMarkupLines(formatterLines(FormatGoods, fields), false, LA_LEFT, kBlank);
    return ok;
}

bool Receipt::printSubtotals(PrinterOperations *printer)
{
    if (!printer)
        return false;
    const int width = printer->getMaxLineWidth();
    auto line = [&](const QString &title, const CashCurrency &sum) {
        return printPlainLine(printer, misc::joinJustified(title, tr("=%1").arg(sum.toString()), width));
    };
    // A receipt of goods alone gets one line with the total of all sections. Otherwise services
    // come first, and goods are named only when there are some.
    if (allGoodsItems())
        return line(tr("ПОДЫТОГ"), sectionTotal(0));
    bool ok = line(tr("ПОДЫТОГ ПО УСЛУГАМ"), sectionTotal(2));
    if (hasPlainGoodsItems())
        ok &= line(tr("ПОДЫТОГ ПО ТОВАРАМ"), sectionTotal(1));
    return ok;
}

bool Receipt::printTotalLine(PrinterOperations *printer, const QString &title)
{
    if (!printer)
        return false;
    // The figure is that of section 1, so service payments are not in it. Bold text has its own
    // line width, and the sum is set to the right edge by that one.
    const QString line = misc::joinJustified(title, tr("=%1").arg(sectionTotal(1).toString()),
                                             printer->getMaxBoldLineWidth());
    return printer->printBoldText(line, false, LA_LEFT, kBlank);
}

bool Receipt::printReceiptDiscountLine(PrinterOperations *printer)
{
    if (!printer)
        return false;
    return printPlainLine(printer, misc::joinJustified(tr("СКИДКА"), tr("=%1").arg(m_receiptDiscount.toString()),
                                                       printer->getMaxLineWidth()));
}

// Shared end of the goods receipt and the copy: discounts, then the bold total. Payments and
// change follow only for the copy, which passes withPayments as true.
bool Receipt::printTotalsBlock(const GoodsChequeTotals &totals, PrinterOperations *printer, bool withPayments)
{
    if (!printer)
        return false;
    const int width = printer->getMaxLineWidth();
    bool ok = printer->feedPaper(1, 2);
    ok &= printer->printMarkupLines(receiptDiscountLines(totals.changeRound, totals.discount, width), false, LA_LEFT,
                                    kBlank);
    ok &= printer->feedPaper(1, 2);
    ok &= printer->printBoldText(totals.totalLine(printer->getMaxBoldLineWidth()), false, LA_LEFT, kBlank);
    if (!withPayments)
        return ok;
    for (int i = 0; i < totals.payments.size(); ++i)
        ok &= printPlainLine(printer, totals.paymentLine(i, width));
    ok &= printPlainLine(printer, totals.changeLine(width));
    return ok;
}

bool Receipt::printSlips(PrinterOperations *printer, const QStringList &slips, bool separateOnly)
{
    // Having no slips is answered with false as well, so false alone does not tell a caller that
    // queueing failed.
    if (!printer || slips.isEmpty())
        return false;
    QList<QStringList> rest = boundedSlips(slips, kMaxSlips, kMaxSlipsChars);
    // The first slip can travel inside the receipt: it is stored as a message under the key 0, 0
    // and printed by closeCheque(), so this has to happen before the close. If no other slip is
    // left, true means stored, not queued.
    if (!separateOnly && !m_items.isEmpty() && embeddedPaymentSlip && !rest.isEmpty()) {
        setChequeMessage(ReceiptMessageKey(0, 0), rest.takeFirst());
        if (rest.isEmpty())
            return true;
    }
    bool ok = true;
    // Each remaining slip becomes a non-fiscal document of its own, which is closed and cut before
    // the next one opens.
    for (const QStringList &lines : rest) {
        if (lines.isEmpty())
            continue;
        ok &= printer->resetPrinter();
        ok &= printer->openDocument(FDK_NON_FISCAL, QString(), QString());
        ok &= printer->printMarkupLines(lines, true, LA_LEFT, kBlank);
        ok &= endNonFiscalDocument(printer);
    }
    return ok;
}

// The common end of non-fiscal documents. The feed is queued while the document is still open, and
// the cliche comes after the cut, so it heads the next piece of paper.
bool Receipt::endNonFiscalDocument(PrinterOperations *printer)
{
    bool ok = printer->feedPaper(printer->nonFiscalFeedLines(), 2);
    ok &= printer->closeDocument(true);
    ok &= printer->cutReceipt(true);
    ok &= printer->printClicheIfEnabled();
    return ok;
}

// Waiting comes first, so that the document starts only after earlier printing is done. Each call
// needs endNonFiscalDocument() later to close and cut what it opened.
bool Receipt::beginNonFiscalDocument(PrinterOperations *printer)
{
    bool ok = printer->wait4finishPrinting();
    ok &= printer->printCliche(false);
    ok &= printer->openDocument(FDK_NON_FISCAL, QString(), QString());
    return ok;
}

// ---------------------------------------------------------------------------
// Header

bool Receipt::internalPrintChequeHeader(const QString &shiftId, int cashNumber, unsigned documentNumber,
                                        const QString &cashierName, PrinterOperations *printer,
                                        bool suppressDocumentId, int deviceDocumentNumber, bool copyMode,
                                        bool suppressDocumentId2)
{
    if (!printer)
        return false;
    const int width = printer->getMaxLineWidth();
    // The version, filled up with dashes on its left, doubles as the upper rule of the header.
    bool ok = printPlainLine(printer, QCoreApplication::applicationVersion().rightJustified(width, QLatin1Char('-')));
    ok &= printCashShiftNumberLines(printer, width, shiftId, cashNumber, documentNumber);
    if (!skipCashierInHeader)
        ok &= printPlainLine(printer, tr("Кассир: %1").arg(cashierName));
    // The id goes on sales only, and only when neither flag suppresses it; printCheque() passes
    // m_headerFlag as the first and false as the second.
    if (!suppressDocumentId && !suppressDocumentId2 && m_receiptType == RT_SALE) {
        QString id = documentId();
        if (copyMode) {
            const QChar zero = QLatin1Char('0');
            // A copy builds the id from the header values it was given instead of this object's
            // own. Shift 12, till 3 and document 123456 give 000012, 03 and 3456, joined to
            // 000012033456; the remainder keeps the last part at four digits.
            id = QStringLiteral("%1%2%3")
                     .arg(shiftId.rightJustified(6, zero))
                     .arg(cashNumber, 2, 10, zero)
                     .arg(documentNumber % 10000, 4, 10, zero);
            logAt(LOG_DEBG, "Receipt::internalPrintChequeHeader", QStringLiteral("docIdString: %1").arg(id));
        }
        if (m_printDocIdBarcode)
            ok &= printer->printBarcode(id);
        else
            ok &= printPlainLine(printer, tr("Чек: %1").arg(id));
    }
    // printCheque() passes copyMode as false, so this line belongs to copies, and a device number
    // of 0 leaves it out there too.
    if (copyMode && deviceDocumentNumber != 0)
        ok &= printPlainLine(printer, tr("Номер документа на ФР: %1").arg(deviceDocumentNumber));
    ok &= printPlainLine(printer, QString(width, QLatin1Char('-')));
    return ok;
}

bool Receipt::printCopyHeader(const GoodsChequeHeader &header, PrinterOperations *printer, bool suppressDocumentId,
                              bool copyMode)
{
    // May be called before the null test, because the header method answers false by itself when
    // there is no printer.
    bool ok = internalPrintChequeHeader(header.shiftId, header.cashNumber, unsigned(header.documentNumber),
                                        header.cashierName, printer, suppressDocumentId, header.deviceDocumentNumber,
                                        copyMode, false);
    if (!printer)
        return false;
    ok &= printer->feedPaper(1, 2);
    ok &= printPlainLine(printer, header.dateTime.toString(QStringLiteral("dd.MM.yy hh:mm")));
    ok &= printPlainLine(printer, header.title);
    return ok;
}

bool Receipt::printServicePaymentsHeading(PrinterOperations *printer)
{
    if (!printer)
        return false;
    const int width = printer->getMaxLineWidth();
    const QString title = tr("Daduvudire");
    const QChar star = QLatin1Char('*');
    // Centres the title between stars in two steps. With 10 characters on 40 columns it is first
    // padded on the left to 25, which is 15 stars, and then on the right to 40, which adds the
    // other 15.
    bool ok = printPlainLine(printer, title.rightJustified((title.size() + width) / 2, star).leftJustified(width, star));
    ok &= printPlainLine(printer, startTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    // This split keeps empty parts, so blank lines of the terminal text are printed, unlike those
    // of texts that go through splitDroppingEmpty().
    ok &= printer->printMarkupLines(terminalInfoText.split(QLatin1Char('\n')), true, LA_LEFT, kBlank);
    ok &= printPlainLine(printer, QStringLiteral(" "));
    return ok;
}

bool Receipt::printManzanaSlip(PrinterOperations *printer)
{
    if (!printer)
        return false;
    bool ok = printer->wait4finishPrinting();
    ok &= printer->printCliche(false);
    ok &= printer->openDocument(FDK_NON_FISCAL, QString(), QString());
    ok &= printer->printMarkupLines(manzanaSlip.split(QLatin1Char('\n')), true, LA_LEFT, kBlank);
    // When closeCheque() has left out the cut before an embedded slip, the cut made here takes
    // receipt and slip off as one piece.
    ok &= endNonFiscalDocument(printer);
    return ok;
}

bool Receipt::printEgaisSlip(PrinterOperations *printer)
{
    if (!printer)
        return false;
    // Goes without the cliche that beginNonFiscalDocument() would queue and starts with a short
    // feed instead.
    bool ok = printer->wait4finishPrinting();
    ok &= printer->openDocument(FDK_NON_FISCAL, QString(), QString());
    ok &= printer->feedPaper(1, 2);
    ok &= printer->printMarkupLines(egaisSlip.split(QLatin1Char('\n')), true, LA_LEFT, kBlank);
    ok &= endNonFiscalDocument(printer);
    return ok;
}

// ---------------------------------------------------------------------------
// The fiscal receipt

QVector<ReceiptItem> Receipt::printableItems()
{
    // Each pass works on the result of the one before, so the order matters: the fixed rounding is
    // put into the lines before itemsForPrinting() gets them.
    QVector<ReceiptItem> items = itemsByPosition(true).values().toVector();
    if (fixedChangeRound)
        items = itemsWithFixedChangeRound(items).values().toVector();
    return itemsForPrinting(items).values().toVector();
}

// Queues the receipt from the logo down to the subtotals and leaves it open: closeCheque() ends it
// with the payments, cancelCheque() with a void. The cancel argument changes only the isCancel
// field that the closing script sees.
bool Receipt::printCheque(PrinterOperations *printer, bool cancel)
{
    if (!printer)
        return false;
    logAt(LOG_INFO, "Receipt::printCheque",
          QStringLiteral("%1 receipt size = %2").arg(documentTypeName()).arg(m_itemIndex.orderedItems().size()));
    bool ok = true;
    if (m_headerLogo.enabled)
        ok = printer->printGraphicsEx(m_headerLogo.firstLine, m_headerLogo.lastLine);
    ok &= printer->wait4finishPrinting();
    ok &= printer->printCliche(false);

    // Taken once and used for both the mark checks and the item lines, so that both see the same
    // lines in the same order.
    const QVector<ReceiptItem> items = printableItems();
    const QString owner = operatorText();
    // The marks go ahead of openDocument(). The answers of these calls are not added to ok, so a
    // check that could not be queued does not stop the receipt.
    if (printer->printerType() == FPT_ATOL && printer->isDocumentOpen()) {
        for (const ReceiptItem &item : items)
            if (!item.productMark.isEmpty())
                printer->checkProductMark(item.productMark, owner, item.printAttribute(), item.quantity);
    }
    ok &= printer->openDocument(fiscalDocumentKind(m_receiptType), owner, m_cashier.text);
    ok &= internalPrintChequeHeader(m_shiftId, m_cashNumber, unsigned(m_documentNumber), m_cashier.name, printer,
                                    m_headerFlag, 0, false, false);

    // A field is set only when there is text for it, so a script can tell a receipt without cards
    // by the missing field.
    ChequeFields before;
    const QStringList presented = m_discountEngine->discountTexts(false);
    if (!presented.isEmpty())
        before.insert(QStringLiteral("cardsPresented"), presented.join(QLatin1Char('\n')));
    const QStringList used = m_discountEngine->discountTexts(true);
    if (!used.isEmpty())
        before.insert(QStringLiteral("cardsUsed"), used.join(QLatin1Char('\n')));
    printer->printMarkupLines(formatterLines(FormatBeforeGoods, before), false, LA_LEFT, kBlank);

    bool headingPrinted = false;
    for (const ReceiptItem &item : items) {
        if (item.section == 1) {
            ok &= printRecItem(printer, item);
            continue;
        }
        // Section 2 gets the heading once, before its first line. Lines of higher sections take
        // the same path below but have no heading.
        if (item.section == 2 && !headingPrinted) {
            ok &= printServicePaymentsHeading(printer);
            headingPrinted = true;
        }
        // The service payment is part of the receipt's sum like any line:
        // a line the driver cannot queue fails the job. In a return receipt
        // it is the payment's refund, paid out, never a second sale.
        if (paysOut(m_receiptType))
            ok &= printer->printRecRefund(servicePaymentText(item), item.goods.price, item.quantity, VAT_NO_TAX,
                                          item.section, 4, QString(), false);
        else
            ok &= printer->printRecItem(servicePaymentText(item), item.goods.price, item.quantity, VAT_NO_TAX,
                                        item.section, 4, QString(), 0, 0, QString());
        ok &= printer->printMarkupLines(servicePaymentLines(item), true, LA_LEFT, kBlank);
        ok &= printPlainLine(printer, QStringLiteral(" "));
    }

    // Embedded slips add just their heading and text to the open receipt. closeCheque() can queue
    // the same texts again as separate slips after the cut.
    if (!loymaxChequeText.isEmpty())
        ok &= printLoymaxSlip(printer, true);
    if (!supraChequeText.isEmpty())
        ok &= printSupraSlip(printer, true);

    ChequeFields after;
    after.insert(QStringLiteral("receiptType"), m_receiptType == RT_SALE ? QStringLiteral("sale") : QStringLiteral("refund"));
    after.insert(QStringLiteral("isCancel"), cancel ? QStringLiteral("true") : QStringLiteral("false"));
    // Both are asked for section 1, while closeCheque() holds the payments against
    // receiptTotal(0). With a subtotal of 20000 and a discount of 1000 the script gets 5 and 00 as
    // relativeDiscount.
    const CashCurrency subTotal = sectionTotal(1);
    const CashCurrency total = receiptTotal(1);
    putMoney(after, QStringLiteral("subTotal"), subTotal.value());
    putMoney(after, QStringLiteral("total"), total.value());
    putMoney(after, QStringLiteral("absoluteDiscount"), m_receiptDiscount.value());
    putPercent(after, QStringLiteral("relativeDiscount"), relativeDiscount(subTotal, m_receiptDiscount));
    printer->printMarkupLines(formatterLines(FormatAfterGoods, after), false, LA_LEFT, kBlank);

    // These details belong to the correction document and are queued while it is still open, ahead
    // of the subtotals and the closing calls. Their results are not added to ok.
    if (isCorrectionReceipt(m_receiptType)) {
        printer->sendCorrectionType(0);
        printer->sendCorrectionReasonDate(m_correctionReasonDate);
        printer->sendCorrectedDocFP(m_correctedDocumentSign);
    }
    ok &= printSubtotals(printer);
    return ok;
}

bool Receipt::printLoyaltyFamilySlip(PrinterOperations *printer, bool embedded, const LoyaltySlip &slip)
{
    if (!printer)
        return false;
    bool ok = true;
    // Standing alone, the slip needs a document, the goods lines if asked for, and a total at the
    // end. Embedded, it borrows the open receipt and must neither open nor cut anything.
    if (!embedded) {
        ok &= beginNonFiscalDocument(printer);
        if (slip.withItems)
            ok &= printItemLines(printer, true);
    }
    // With onlyWhenSet an empty heading or text is skipped. Without it the call is made even with
    // an empty list, and its result still counts.
    if (!slip.onlyWhenSet || !slip.heading.isEmpty())
        ok &= printer->printMarkupLines(splitDroppingEmpty(slip.heading, QStringLiteral("\n")), false, LA_CENTER,
                                        kBlank);
    if (!slip.onlyWhenSet || !slip.text.isEmpty())
        ok &= printer->printMarkupLines(splitDroppingEmpty(slip.text, QStringLiteral("\n")), true, LA_LEFT, kBlank);
    if (embedded)
        return ok;
    ok &= printTotalLine(printer, tr("ИТОГ"));
    ok &= endNonFiscalDocument(printer);
    return ok;
}

bool Receipt::printLoyaltySlip(PrinterOperations *printer, bool embedded)
{
    return printLoyaltyFamilySlip(printer, embedded, LoyaltySlip{loyaltySlipHeading, loyaltyChequeText, true, false});
}

bool Receipt::printLoymaxSlip(PrinterOperations *printer, bool embedded)
{
    // Here the goods lines depend on a setting, and an empty heading or text is left out; the
    // other two slips have both choices fixed.
    return printLoyaltyFamilySlip(printer, embedded,
                                  LoyaltySlip{loymaxSlipHeading, loymaxChequeText, loymaxPrintGoodsOnSlip, true});
}

bool Receipt::printSupraSlip(PrinterOperations *printer, bool embedded)
{
    return printLoyaltyFamilySlip(printer, embedded, LoyaltySlip{supraSlipHeading, supraChequeText, true, false});
}

// The order of the steps is the contract: tests that may refuse come before printingStarted is
// set, then the whole job is queued, then the close record is written, and last progressEnabled is
// set. A refusal by an early test leaves the receipt open for another try.
bool Receipt::closeCheque(const PaymentSet &payments, PrinterOperations *printer, const QStringList &goodsChequeHeader,
                          bool printGoodsCheque)
{
    static const char *const src = "Receipt::closeCheque";
    if (!printer)
        return false;
    if (printingStarted) {
        logAt(LOG_ERRR, src, QStringLiteral("printing already started"));
        return false;
    }
    const int width = printer->getMaxLineWidth();
    beginFormatterJob(width);

    // With a non-cash payment the approved amounts count, not the ones the caller passed in; from
    // here on only paid is used.
    const PaymentSet paid = hasNonCashPayment() ? m_approvedPayments : payments;
    const CashCurrency payTotal = paid.total();
    const CashCurrency total = receiptTotal(0);
    CashCurrency changeRound = m_discountEngine->changeRound();
    // The change rounding may cover what the payments lack: for a total of 10050, payments of
    // 10000 and a rounding of 50 are just enough. Adding in 64 bits keeps a large sum from
    // wrapping and being refused or let through by mistake.
    if (qint64(payTotal.value()) + changeRound.value() < total.value()) {
        logAt(LOG_ERRR, src,
              QStringLiteral("Payment total : %1 + changeRound: %2 is less then Receipt total : %3")
                  .arg(payTotal.toString(), changeRound.toString(), total.toString()));
        return false;
    }
    printingStarted = true;
    m_enteredPayments = paid;
    logAt(LOG_INFO, src, QStringLiteral("printer->beginDocument(%1)").arg(m_documentNumber));

    bool ok = true;
    // Has to come before beginDocument(), so that it covers the document from its start;
    // setDocumentPrintOn() further down ends it.
    if (paperReceiptDecision() == 2)
        ok &= printer->setDocumentPrintOff();
    ok &= printer->beginDocument(unsigned(m_documentNumber));
    ok &= printer->resetPrinter();
    // The drawer opens when some of payment 0 stays after the change. For a total of 30000 and
    // 50000 paid that way, change is 20000 and the drawer opens; when payment 0 is zero and
    // nothing is overpaid, 0 < 0 keeps it shut.
    const qint64 change = qint64(payTotal.value()) - total.value();
    if (change < paid.amount(0).value())
        ok &= printer->openDrawer(0);
    // This slip is a document of its own, so it has to be finished before printCheque() opens the
    // fiscal one.
    if (printEgaisSlipEnabled && !egaisSlip.isEmpty())
        ok &= printEgaisSlip(printer);
    ok &= printCheque(printer, false);

    const bool flaggedPayment = paid.hasFlaggedPayment();
    bool roundingPrinted = false;
    if (m_receiptDiscount.value() > 0) {
        ok &= printReceiptDiscountLine(printer);
        // The rounding is part of the discount printed above, so it gets its own line only beneath
        // that one and only for a flagged payment. The amount is padded to the width the title
        // leaves, which puts it at the right edge.
        if (changeRound.value() > 0 && flaggedPayment) {
            const QString title = tr("в т.ч. округление чека ");
            const QString amount = QStringLiteral("=%1").arg(changeRound.toString());
            ok &= printPlainLine(printer, title + amount.rightJustified(width - title.size(), kBlank));
            roundingPrinted = true;
        }
    }
    // A rounding that was not shown is withdrawn. The engine forgets it, the index is rebuilt
    // because merging compares the rounding of the lines, and the local value becomes zero so that
    // the goods receipt below does not mention it.
    if (!roundingPrinted) {
        m_discountEngine->clearChangeRound();
        rebuildItemIndex();
        changeRound = CashCurrency(0);
    }

    ChequeFields footer;
    // The card fields are missing altogether when no card was used. Of the discount just the whole
    // percents are given, so 1050 reaches the script as 10.
    if (!m_cardNumber.isEmpty()) {
        footer.insert(QStringLiteral("cardNumber"), m_cardNumber);
        footer.insert(QStringLiteral("cardDiscountInteger"), percentIntegerText(cardDiscount));
        putMoney(footer, QStringLiteral("cardBalance"), cardBalance.value());
    }
    printer->printMarkupLines(formatterLines(FormatFooter, footer), false, LA_LEFT, kBlank);

    // One row of stars opens the block and one follows each message, so neighbours share a row.
    // Empty messages are passed over without adding a second row. An embedded payment slip is
    // printed here.
    if (!m_chequeMessages.isEmpty()) {
        const QString stars = QStringLiteral("*");
        ok &= printer->printMarkupLine(stars, false, LA_RIGHT, QLatin1Char('*'));
        for (auto it = m_chequeMessages.constBegin(); it != m_chequeMessages.constEnd(); ++it) {
            if (it->isEmpty())
                continue;
            ok &= printer->printMarkupLines(*it, true, LA_LEFT, kBlank);
            ok &= printer->printMarkupLine(stars, false, LA_RIGHT, QLatin1Char('*'));
        }
    }
    if (m_footerLogo.enabled)
        ok &= printer->printGraphicsEx(m_footerLogo.firstLine, m_footerLogo.lastLine);

    // A fixed rounding takes precedence; otherwise the engine's value counts for a flagged payment
    // only. The same value goes into the total test and the closing call, so both speak of one
    // sum.
    const CashCurrency rounding = fixedChangeRound ? m_fixedChangeRoundAmount
                                                     : (flaggedPayment ? changeRound : CashCurrency(0));
    ok &= printer->testReceiptTotal(total + rounding, m_receiptType);
    ok &= printer->getFiscalReceiptNumber(m_receiptType);
    ok &= printer->endFiscalDocument(paid, rounding, m_customerAddress, m_customerInn);
    // At this point printingStarted and m_enteredPayments are already set, and the fiscal end is
    // only queued, not yet carried out by the device.
    writeStateFile();
    ok &= printer->closeDocument(true);
    // An embedded slip stays on the receipt's paper, so the cut is left to the end of
    // printManzanaSlip().
    if (manzanaSlip.isEmpty() || !embeddedManzanaSlip)
        ok &= printer->cutReceipt(false);
    if (openDrawerOnCardPayment && paid.nonCashTotal().value() != 0)
        printer->openDrawer(0);
    if (!manzanaSlip.isEmpty())
        ok &= printManzanaSlip(printer);
    if (!loyaltyChequeText.isEmpty())
        ok &= printLoyaltySlip(printer, false);
    // The text itself tells whether bonuses were written off. The phrase passes through tr(), so a
    // translation changes what is searched for and must match the wording of the slip.
    if (loymaxChequeText.contains(tr("Списано бонусов")) && loymaxPrintSlip)
        ok &= printLoymaxSlip(printer, false);
    if (!supraChequeText.isEmpty())
        ok &= printSupraSlip(printer, false);
    // Comes after the slips, so they share the setting of the receipt, while the correction report
    // and the goods receipt below are queued with printing on again. It is called whether or not
    // printing was turned off.
    ok &= printer->setDocumentPrintOn();
    // The report is an extra: its result is dropped, so it cannot fail a sale that is otherwise
    // queued.
    if (!disableCorrectionReport && m_receiptType == RT_SALE && hasCorrections())
        printCorrectionReport(printer);
    if (printGoodsCheque) {
        GoodsChequeHeader header;
        header.shiftId = m_shiftId;
        header.cashNumber = m_cashNumber;
        header.documentNumber = m_documentNumber;
        header.cashierName = m_cashier.name;
        header.title = tr("ПРОДАЖА");
        header.dateTime = QDateTime::currentDateTime();
        // The queue has not run yet, so the device still counts the document before this one, and
        // the receipt will be the next: a counter of 41 gives 42.
        header.deviceDocumentNumber = printer->getDocumentCounter() + 1;
        // The bool parameter has the same name and hides the method, so the call needs this.
        ok &= this->printGoodsCheque(header, GoodsChequeTotals(sectionTotal(0), m_receiptDiscount, changeRound),
                                     printer, goodsChequeHeader);
    }
    // Written only once everything is queued, and a record that cannot be written fails the job as
    // well. The counter passed is the one from before this receipt, without the 1 added above.
    if (ok)
        ok = writeCloseRecord(printer->getDocumentCounter());
    // A job with a gap must not be printed in part, so all its commands are thrown away, not just
    // those after the failure.
    if (!ok) {
        printer->clearTasks();
        reloadFormatterScript();
    }
    logAt(LOG_INFO, src, QStringLiteral("printer->startProcessDocument(%1)").arg(m_documentNumber));
    // Set last, when the record is on file and the queue is either complete or empty.
    printer->progressEnabled = ok;
    return ok;
}

// Queues the same receipt as a sale would and then voids it in place of payments and a fiscal end.
// No payments are checked, and neither the state file nor the close record is written here.
bool Receipt::cancelCheque(PrinterOperations *printer)
{
    if (!printer)
        return false;
    if (printingStarted) {
        logAt(LOG_ERRR, "Receipt::cancelCheque", QStringLiteral("printing already started"));
        return false;
    }
    beginFormatterJob(printer->getMaxLineWidth());
    bool ok = printer->beginDocument(unsigned(m_documentNumber));
    ok &= printer->resetPrinter();
    ok &= printCheque(printer, true);
    ok &= printer->getFiscalReceiptNumber(m_receiptType);
    ok &= printer->printRecVoid();
    ok &= printer->cutReceipt(false);
    if (!ok)
        printer->clearTasks();
    printer->progressEnabled = ok;
    // After a failure the flag is down again, so cancelling or closing can be tried once more;
    // after success it blocks both.
    printingStarted = ok;
    return ok;
}

// ---------------------------------------------------------------------------
// Goods receipt and copy

bool Receipt::printItemLines(PrinterOperations *printer, bool withPrices)
{
    if (!printer)
        return false;
    const int width = printer->getMaxLineWidth();
    // With the setting on, the lines come from itemsByPosition(true), the source printableItems()
    // starts from too; otherwise they come from the index, where corrections are lines of their
    // own.
    const QVector<ReceiptItem> items = hideCorrectedItemsInCopy ? itemsByPosition(true).values().toVector()
                                                                  : m_itemIndex.orderedItems();
    bool ok = true;
    bool headingPrinted = false;
    for (const ReceiptItem &item : items) {
        if (item.section == 1) {
            QStringList lines;
            if (item.isCorrection())
                lines << tr("СТОРНО");
            lines << itemDisplayText(item);
            const QString q = shortQuantityText(item.quantity);
            // A quantity of 2000 prints as "2 X price =sum" with prices and as "X 2" without.
            // Price and sum are net ones, so discounts are already inside them.
            const QString amounts = withPrices ? QStringLiteral("%1 X %2 =%3").arg(q, item.netPrice().toString(),
                                                                                    item.netSum().toString())
                                               : QStringLiteral("X %1  ").arg(q);
            lines << amounts.rightJustified(width, kBlank);
            lines << vatNameForRate(item.goods.vatRate);
            ok &= printer->printMarkupLines(lines, false, LA_LEFT, kBlank);
            continue;
        }
        if (item.section == 2 && !headingPrinted) {
            ok &= printServicePaymentsHeading(printer);
            headingPrinted = true;
        }
        // A service line has no quantity or price: its name may run over several lines, and the
        // amount stands alone at the right.
        ok &= printer->printMarkupLines(splitDroppingEmpty(item.goods.name, QStringLiteral("\n")), true, LA_LEFT,
                                        kBlank);
        ok &= printer->printMarkupLine(QStringLiteral("=%1").arg(item.amount.toString()), false, LA_RIGHT, kBlank);
    }
    ok &= printSubtotals(printer);
    return ok;
}

bool Receipt::printGoodsCheque(const GoodsChequeHeader &header, const GoodsChequeTotals &totals,
                               PrinterOperations *printer, const QStringList &headerLines)
{
    if (!printer)
        return false;
    const int width = printer->getMaxLineWidth();
    bool ok = beginNonFiscalDocument(printer);
    ok &= printer->feedPaper(2, 2);
    ok &= printPlainLine(printer, misc::justify(tr("ТОВАРНЫЙ ЧЕК"), width));
    ok &= printPlainLine(printer,
                         misc::joinJustified(tr("%1").arg(header.dateTime.toString(QStringLiteral("dd.MM.yy hh:mm"))),
                                             tr("№%1").arg(documentId()), width));
    // The number is padded with zeros to 12 digits, so one of 10 digits, such as 1234567890, is
    // printed as 001234567890.
    ok &= printPlainLine(printer, tr("ИНН: %1").arg(QStringLiteral("%1").arg(printer->getTaxpayerNumber(), 12, 10,
                                                                             QLatin1Char('0'))));
    if (!headerLines.isEmpty())
        ok &= printer->printMarkupLines(headerLines, false, LA_LEFT, kBlank);
    ok &= printer->feedPaper(1, 2);
    ok &= printPlainLine(printer, tr("Наименование  Кол-во  Цена  Сумма"));
    ok &= printItemLines(printer, true);
    // Payments are left out here, unlike on the copy, so the change line is missing as well.
    ok &= printTotalsBlock(totals, printer, false);
    ok &= printPlainLine(printer, tr("Отпустил:"));
    ok &= printPlainLine(printer, misc::joinJustified(tr("Кассир"), header.cashierName, width));
    ok &= printPlainLine(printer, QString(width, QLatin1Char('-')));
    ok &= printPlainLine(printer, misc::justify(tr("ПОДПИСЬ"), width));
    ok &= printer->feedPaper(2, 2);
    // The text ends a quarter of the width before the right edge: at 48 columns that is column 36.
    ok &= printPlainLine(printer, tr("М. П.").rightJustified(width - width / 4, kBlank));
    ok &= endNonFiscalDocument(printer);
    return ok;
}

bool Receipt::printChequeCopy(const GoodsChequeHeader &header, const GoodsChequeTotals &totals,
                              PrinterOperations *printer)
{
    if (!printer)
        return false;
    const int width = printer->getMaxLineWidth();
    bool ok = beginNonFiscalDocument(printer);
    ok &= printPlainLine(printer, misc::justify(tr("НЕФИСКАЛЬНЫЙ ДОКУМЕНТ"), width));
    ok &= printer->feedPaper(1, 2);
    ok &= printPlainLine(printer, misc::justify(tr("КОПИЯ ЧЕКА"), width));
    ok &= printer->feedPaper(1, 2);
    // The third argument suppresses the document id, hence the negation: with printRecCopyBarcode
    // off the copy carries no id. The last one makes the header build the id from its own values
    // and add the device number.
    ok &= printCopyHeader(header, printer, !printRecCopyBarcode, true);
    ok &= printItemLines(printer, true);
    ok &= printTotalsBlock(totals, printer, true);
    ok &= endNonFiscalDocument(printer);
    return ok;
}

// ---------------------------------------------------------------------------
// Correction report

bool Receipt::printCorrectionReport(PrinterOperations *printer)
{
    if (!printer)
        return false;
    const int width = printer->getMaxLineWidth();
    bool ok = beginNonFiscalDocument(printer);
    ok &= printer->feedPaper(2, 2);
    ok &= printPlainLine(printer, misc::justify(tr("ОТЧЕТ ПО КОРРЕКЦИЯМ"), width));
    ok &= printPlainLine(printer, QCoreApplication::applicationVersion().rightJustified(width, QLatin1Char('-')));
    ok &= printCashShiftNumberLines(printer, width, m_shiftId, m_cashNumber, unsigned(m_documentNumber));
    ok &= printPlainLine(printer, tr("Кассир: %1").arg(m_cashier.name));
    ok &= printPlainLine(printer, tr("Время: %1").arg(startTime().toString(QStringLiteral("hh:mm:ss   dd.MM.yyyy"))));
    // One more than the counter, because the receipt this report belongs to is queued but not yet
    // counted by the device.
    ok &= printPlainLine(printer, tr("Номер документа на ФР: %1").arg(printer->getDocumentCounter() + 1));
    ok &= printPlainLine(printer, QString(width, QLatin1Char('-')));
    ok &= printer->feedPaper(1, 2);

    CashCurrency total(0);
    // Walks the raw lines, not the index, so equal corrections that the index would merge are
    // listed one by one.
    for (const ReceiptItem &item : m_items) {
        if (!item.isCorrection())
            continue;
        // Goods price times quantity, without discounts, so the report's total can differ from the
        // net sums of the receipt.
        const CashCurrency sum = item.goods.price * item.quantity;
        total += sum;
        ok &= printPlainLine(printer, itemDisplayText(item));
        // Exactly one unit, 1000 thousandths, shows the sum alone, since price and sum are then
        // the same figure.
        const QString amount = item.quantity.value() == 1000
                                   ? QStringLiteral("=%1").arg(sum.toString())
                                   : QStringLiteral("%1 X %2 =%3")
                                         .arg(item.quantity.toString(), item.goods.price.toString(), sum.toString());
        ok &= printer->printMarkupLine(amount, false, LA_RIGHT, kBlank);
        ok &= printPlainLine(printer, vatNameForRate(item.goods.vatRate));
    }
    ok &= printer->feedPaper(1, 2);
    ok &= printPlainLine(printer, misc::joinJustified(tr("ИТОГО НА СУММУ"), tr("=%1").arg(total.toString()), width));
    ok &= endNonFiscalDocument(printer);
    return ok;
}

// ---------------------------------------------------------------------------
// Close record

bool Receipt::writeCloseRecord(int deviceDocumentCounter)
{
    // closeCheque() calls this between filling the queue and setting progressEnabled, so the stage
    // says that the job was handed over, not that it was printed. The result of the write goes
    // back to it, and false there clears the queue.
    ClosedReceiptRecord::Entry entry;
    entry.receiptUuid = m_receiptUuid;
    entry.documentId = documentId();
    entry.documentNumber = m_documentNumber;
    entry.receiptType = m_receiptType;
    entry.deviceDocumentCounter = deviceDocumentCounter;
    entry.stage = ClosedReceiptRecord::HandedToPrinter;
    return m_closeRecord.write(entry);
}
