#include "fiscal/escpos/fiscal.h"

#include "core/logwriter.h"
#include "core/textlayout.h"
#include "core/utcclock.h"
#include "core/vat.h"
#include "fiscal/escpos/command.h"
#include "fiscal/escpos/escposbytes.h"
#include "fiscal/escpos/visualizer.h"
#include "fiscal/registercache.h"
#include "receipt/paymenttypes.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>

namespace escpos {

namespace {

const char *const kModels[] = {"TEST", "CUSTOM", "BIXOLON_SRP150", "BIXOLON_SRP350III", "BIXOLON_SRP352III",
                               "AXIOHM_A798"};

struct ModelWidths
{
    int normal; // 0: the widths stay as they are
    int bold;
};
const ModelWidths kWidths[] = {{0, 0}, {0, 0}, {32, 16}, {42, 21}, {48, 24}, {44, 22}};

const QString kDateFormat = QStringLiteral("dd.MM.yyyy hh:mm");

QString src(const char *function)
{
    return QStringLiteral("escpos::Fiscal::%1").arg(QLatin1String(function));
}

QString quantityIntegerText(const CashQuantity &quantity)
{
    return QString::number(quantity.value() / 1000);
}

} // namespace

Fiscal::Fiscal(bool debug, const QString &fiscalFolder, const QString &countersName, QObject *parent)
    : Exchange(debug, fiscalFolder, countersName, parent)
{
    setCodecName(QStringLiteral("IBM 866"));
    setMaxLineWidth(32);
    setMaxBoldLineWidth(16);
}

Fiscal::~Fiscal()
{
    delete m_visualizer.data();
}

QStringList Fiscal::modelNames()
{
    QStringList names;
    for (const char *m : kModels)
        names << QLatin1String(m);
    return names;
}

bool Fiscal::initModel(const QString &model)
{
    const QStringList names = modelNames();
    const int index = names.indexOf(model);
    if (index < 0) {
        const QString source = src("initModel");
        LogWriter::writeLine(LOG_WARN, source,
                             model.isEmpty() ? tr("Не указана модель ККТ.")
                                             : tr("Указана неизвестная модель: \"%1\"").arg(model));
        LogWriter::writeLine(LOG_WARN, source,
                             tr("Допустимые значения параметра [FISCAL_PRINTER]\\Model при указании типа \"ESCPOS\":"));
        for (const QString &name : names)
            LogWriter::writeLine(LOG_WARN, source, name);
        return false;
    }
    m_model = index;
    if (kWidths[index].normal > 0) {
        setMaxLineWidth(kWidths[index].normal);
        setMaxBoldLineWidth(kWidths[index].bold);
    }
    if (index == ModelTest) {
        setCodecName(QStringLiteral("UTF-8"));
        if (!m_visualizer) {
            m_visualizer = new Visualizer(nullptr);
            // Beside the desk: at the right edge of the screen, no taller
            // than it, or the last lines printed fall below its bottom.
            if (const QScreen *screen = QGuiApplication::primaryScreen()) {
                const QRect area = screen->availableGeometry();
                m_visualizer->resize(m_visualizer->width(), qMin(m_visualizer->height(), area.height()));
                m_visualizer->move(area.right() + 1 - m_visualizer->width(), area.top());
            }
            m_visualizer->show();
            connect(this, &Fiscal::signalVisualize, m_visualizer.data(), &Visualizer::slotPrintText);
        }
    }
    return true;
}

// ---- layout helpers

QString Fiscal::twoColumnLine(const QString &left, const QString &right, bool bold, const QString &prefix) const
{
    const int width = bold ? storedMaxBoldLineWidth() : storedMaxLineWidth();
    const QString tail = prefix + right;
    if (tail.size() > width)
        return left + tail;
    return left.leftJustified(width - tail.size(), QLatin1Char(' '), true) + tail;
}

QString Fiscal::zeroPadded(int value, int width, QChar fill)
{
    return QString::number(value).rightJustified(width, fill);
}

QString Fiscal::currentDateTimeText(const QString &format)
{
    return QDateTime::fromSecsSinceEpoch(UtcClock::now()).toString(format);
}

QString Fiscal::paymentLabel(int paymentCode)
{
    const QString name = paymentTypeNameByCode(paymentCode);
    return name.isEmpty() ? QString() : QStringLiteral(" ") + name.toUpper();
}

int Fiscal::ean13CheckDigit(const QString &text)
{
    if (text.size() != 12)
        return 0;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += text.at(i).digitValue() * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

// ---- print operations

bool Fiscal::append(FiscalCommandList &list, const QByteArray &bytes, const QString &preview)
{
    const CommandMark mark = m_nextMark;
    m_nextMark = MarkNone;
    return list.appendCommand(new Command<>(bytes, EmptyFunctor(), mark, preview));
}

void Fiscal::commandWritten(const FiscalCommand &command)
{
    // The preview shows the paper the printer was given: a list dropped
    // before it ran, or ended early, shows no more than reached it.
    if (const auto *printed = dynamic_cast<const Command<> *>(&command); printed && !printed->previewText().isEmpty())
        emit signalVisualize(printed->previewText());
}

bool Fiscal::printLine_(FiscalCommandList &list, const QString &text)
{
    const QString line = text.left(storedMaxLineWidth());
    return append(list, escposTextLine(encodeText(line)), QStringLiteral("%1<br>").arg(line.toHtmlEscaped()));
}

bool Fiscal::printBoldLine_(FiscalCommandList &list, const QString &text)
{
    const QString line = text.left(storedMaxBoldLineWidth());
    return append(list, escposDoubleWidthLine(encodeText(line)), QStringLiteral("<b>%1</b><br>").arg(line.toHtmlEscaped()));
}

bool Fiscal::printBigLine(FiscalCommandList &list, const QString &text)
{
    const QString line = text.left(storedMaxBoldLineWidth());
    return append(list, escposDoubleSizeLine(encodeText(line)), QStringLiteral("<b>%1</b><br>").arg(line.toHtmlEscaped()));
}

bool Fiscal::printBarcode(FiscalCommandList &list, const QString &digits)
{
    return append(list, escposEan13(digits.toLocal8Bit()),
                  QStringLiteral("%1<br>%1<br>|%2%3|<br>")
                      .arg(QStringLiteral("|||||||||||||||"), digits.toHtmlEscaped(),
                           QString::number(ean13CheckDigit(digits))));
}

bool Fiscal::printQrCode(FiscalCommandList &list, const QString &text, int size, int level)
{
    const QString preview = QStringLiteral("=QRCODE=<br>");
    if (m_model != ModelAxiohmA798)
        return append(list, escposInitialize(), preview); // this printer has no QR codes
    const QByteArray data = text.toLocal8Bit();
    if (data.size() > kMaxQrData) {
        // Cut, it would print another code than the one asked for.
        LogWriter::writeLine(LOG_WARN, src("printQrCode"),
                             QStringLiteral("QR code of %1 bytes not printed: at most %2 fit one command")
                                 .arg(data.size())
                                 .arg(kMaxQrData));
        return true;
    }
    const QList<QByteArray> commands = escposQrCode(data, size, level);
    bool ok = true;
    for (int i = 0; i < commands.size(); ++i)
        ok = append(list, commands.at(i), i + 1 == commands.size() ? preview : QString()) && ok;
    return ok;
}

bool Fiscal::cutReceipt(FiscalCommandList &list)
{
    return append(list, escposCut(), QString(storedMaxLineWidth(), QLatin1Char('~')) + QStringLiteral("<br>"));
}

bool Fiscal::feedPaper(FiscalCommandList &list, int lines, int)
{
    return append(list, escposFeed(quint8(qBound(0, lines, 255))));
}

bool Fiscal::openDrawer(FiscalCommandList &list, int)
{
    return append(list, escposDrawerPulse());
}

bool Fiscal::initPrinterCommand(FiscalCommandList &list)
{
    bool ok = append(list, escposInitialize());
    if (m_model == ModelAxiohmA798)
        ok = append(list, escposSelectCharacterSet(7)) && ok;
    return ok;
}

bool Fiscal::resetPrinter(FiscalCommandList &list)
{
    // Every document starts here: what an unfinished earlier one left (an
    // open receipt, a booking waiting for its cut) must not go into this one.
    if (m_counters.isReceiptOpen()) {
        LogWriter::writeLine(LOG_WARN, src("resetPrinter"),
                             QStringLiteral("open receipt of an unfinished document dropped"));
        m_counters.resetReceipt();
        m_counters.save();
    }
    dropPendingOperation();
    return initPrinterCommand(list);
}

// ---- receipts

bool Fiscal::itemLines(FiscalCommandList &list, const QString &name, const CashCurrency &price,
                       const CashQuantity &quantity, int vatType, CashCurrency &sum)
{
    const int width = storedMaxLineWidth();
    bool ok = printLine_(list, name);
    const QString quantityText = quantity.value() % 1000 ? quantity.toString() : quantityIntegerText(quantity);
    ok = printLine_(list, misc::joinJustified(QString(), quantityText + tr(" X %1").arg(price.toString()), width)) && ok;
    sum = CashCurrency(multiplyByQuantity(price, quantity));
    ok = printLine_(list, misc::joinJustified(QString(), sum.toString(), width)) && ok;
    const VatType vat = VatType(vatType);
    ok = printLine_(list, misc::joinJustified(vatName(vat), vatSum(vat, sum).toString(), width)) && ok;
    return ok;
}

bool Fiscal::printRecItem(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                          const CashQuantity &quantity, int vatType, int section, int, const QString &, int, int,
                          const QString &)
{
    CashCurrency sum;
    if (!itemLines(list, text, price, quantity, vatType, sum))
        return false;
    return m_counters.addSaleItem(sum, section);
}

bool Fiscal::printRecRefund(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                            const CashQuantity &quantity, int vatType, int section, int, const QString &, int)
{
    CashCurrency sum;
    if (!itemLines(list, text, price, quantity, vatType, sum))
        return false;
    return m_counters.addRefundItem(sum, section);
}

bool Fiscal::printRecItemVoid(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                              const CashQuantity &quantity, int vatType, int section)
{
    CashCurrency sum;
    bool ok = printLine_(list, tr("СТОРНО"));
    ok = itemLines(list, text, price, quantity, vatType, sum) && ok;
    if (!ok)
        return false;
    return m_counters.voidItem(sum, section);
}

bool Fiscal::printReceiptDiscount(FiscalCommandList &list, const QString &text)
{
    const CashCurrency amount = receiptDiscount();
    bool ok = printLine_(list, twoColumnLine(text.isEmpty() ? tr("СКИДКА") : text, amount.toString(), false,
                                             QStringLiteral("=")));
    ok = append(list, escposFeed(1)) && ok;
    if (!ok)
        return false;
    return m_counters.addDiscount(amount);
}

bool Fiscal::dateAndNumberLines(FiscalCommandList &list, const QString &kind, int number)
{
    bool ok = printLine_(list, twoColumnLine(currentDateTimeText(kDateFormat),
                                             zeroPadded(EscposCounters::nextValue(m_counters.documentCounter)), false,
                                             QStringLiteral("#")));
    ok = printLine_(list, twoColumnLine(kind, number < 0 ? zeroPadded(0) : zeroPadded(number), false,
                                        QStringLiteral("№")))
         && ok;
    return ok;
}

bool Fiscal::endFiscalDocument(FiscalCommandList &list, const QString &customerAddress, const QString &)
{
    // The register counts the receipt before its first closing line.
    m_nextMark = MarkCountReceipt;
    bool ok = true;
    if (receiptDiscount().value() != 0)
        ok = printReceiptDiscount(list, tr("ОКРУГЛЕНИЕ")) && ok;
    if (!customerAddress.isEmpty())
        ok = printLine_(list, tr("Адрес покупателя: %1").arg(customerAddress)) && ok;
    const CashCurrency total = m_counters.receiptTotal();
    ok = printBigLine(list, twoColumnLine(tr("ИТОГ"), total.toString(), true, QStringLiteral("="))) && ok;
    CashCurrency paid;
    const std::array<CashCurrency, 4> &payments = receiptPayments();
    for (int code = 0; code < 4; ++code) {
        if (payments[size_t(code)].value() == 0)
            continue;
        ok = pairLine(list, paymentLabel(code), payments[size_t(code)].toString(), QStringLiteral("=")) && ok;
        paid += payments[size_t(code)];
    }
    const CashCurrency change = paid - total;
    if (change.value() != 0)
        ok = pairLine(list, tr("СДАЧА"), change.toString(), QStringLiteral("=")) && ok;
    QString kind;
    int number = -1;
    if (m_counters.receiptState == EscposCounters::SaleReceipt) {
        kind = tr("ПРОДАЖА");
        number = EscposCounters::nextValue(m_counters.totalSaleReceipts);
    } else if (m_counters.receiptState == EscposCounters::RefundReceipt) {
        kind = tr("ВОЗВРАТ ПРОДАЖИ");
        number = EscposCounters::nextValue(m_counters.totalRefundReceipts);
    }
    ok = dateAndNumberLines(list, kind, number) && ok;
    m_nextMark = MarkNone;
    if (!ok)
        return false;
    setPendingSums(payments);
    pendingOperation = m_counters.isReceiptOpen() ? m_counters.receiptState : PendingNone;
    return true;
}

bool Fiscal::printRecVoid(FiscalCommandList &list)
{
    if (!printLine_(list, tr("ЧЕК АННУЛИРОВАН")))
        return false;
    pendingOperation = PendingVoid;
    return true;
}

bool Fiscal::testReceiptTotal(FiscalCommandList &list, const CashCurrency &expected, int)
{
    if (m_counters.receiptDepartmentTotal() != expected)
        pendingOperation = PendingAutoVoid;
    return initPrinterCommand(list);
}

bool Fiscal::cancelReceiptChecked(FiscalCommandList &list, const CashCurrency &expected, bool)
{
    if (m_counters.receiptDiscount != expected)
        pendingOperation = PendingAutoVoid;
    return initPrinterCommand(list);
}

bool Fiscal::getFiscalReceiptNumber(FiscalCommandList &list, int receiptType)
{
    if (receiptType == 0)
        counterValue = quint16(m_counters.totalSaleReceipts);
    else if (receiptType >= 1 && receiptType <= 3)
        counterValue = quint16(m_counters.totalRefundReceipts);
    else
        counterValue = 0;
    return initPrinterCommand(list);
}

// ---- cash in and out

bool Fiscal::cashLines(FiscalCommandList &list, const QString &title, int number, const CashCurrency &amount,
                       int pending)
{
    bool ok = dateAndNumberLines(list, title, number);
    ok = pairLine(list, QString(), amount.toString(), QStringLiteral("=")) && ok;
    if (!ok)
        return false;
    setPending(pending, amount);
    return true;
}

bool Fiscal::printRecCashIn(FiscalCommandList &list, const CashCurrency &amount)
{
    return cashLines(list, tr("ВНЕСЕНИЕ"), EscposCounters::nextValue(m_counters.totalCashIns), amount, PendingCashIn);
}

bool Fiscal::printRecCashOut(FiscalCommandList &list, const CashCurrency &amount)
{
    // A register refuses to pay out more than the drawer holds; nothing is printed unbooked.
    if (amount > m_counters.cashInDrawer) {
        LogWriter::writeLine(LOG_WARN, src("printRecCashOut"),
                             QStringLiteral("cash out %1 refused: the drawer holds %2")
                                 .arg(amount.toString(), m_counters.cashInDrawer.toString()));
        return false;
    }
    return cashLines(list, tr("ВЫПЛАТА"), EscposCounters::nextValue(m_counters.totalCashOuts), amount,
                     PendingCashOut);
}

// ---- reports

bool Fiscal::pairLine(FiscalCommandList &list, const QString &left, const QString &right, const QString &prefix)
{
    return printLine_(list, twoColumnLine(left, right, false, prefix));
}

bool Fiscal::paymentLines(FiscalCommandList &list, const std::array<CashCurrency, 4> &byPayment)
{
    bool ok = true;
    for (int code = 0; code < 4; ++code) {
        const QString label = paymentLabel(code);
        if (byPayment[size_t(code)].value() == 0 && label.isEmpty())
            continue;
        ok = pairLine(list, label.isEmpty() ? QStringLiteral(" %1").arg(code) : label,
                      byPayment[size_t(code)].toString(), QStringLiteral("="))
             && ok;
    }
    return ok;
}

bool Fiscal::printShiftTotals(FiscalCommandList &list)
{
    const EscposCounters &c = m_counters;
    const QString blank = QStringLiteral(" ");
    const QString equals = QStringLiteral("=");
    bool ok = pairLine(list, tr("ЧЕКОВ ПРОДАЖ"), zeroPadded(c.totalSaleReceipts), blank);
    ok = printBigLine(list, twoColumnLine(zeroPadded(c.shiftSaleReceipts), c.shiftSalesByDepartment[0].toString(),
                                          true, equals))
         && ok;
    ok = paymentLines(list, c.shiftSalesByPayment) && ok;
    ok = pairLine(list, tr("ЧЕКОВ ВОЗВРАТОВ ПРОДАЖ"), zeroPadded(c.totalRefundReceipts), blank) && ok;
    ok = pairLine(list, zeroPadded(c.shiftRefundReceipts), c.shiftRefundsByDepartment[0].toString(), equals) && ok;
    ok = paymentLines(list, c.shiftRefundsByPayment) && ok;
    ok = pairLine(list, tr("ВНЕСЕНИЙ"), zeroPadded(c.totalCashIns), blank) && ok;
    ok = pairLine(list, zeroPadded(c.shiftCashIns), c.shiftCashInSum.toString(), equals) && ok;
    ok = pairLine(list, tr("ВЫПЛАТ"), zeroPadded(c.totalCashOuts), blank) && ok;
    ok = pairLine(list, zeroPadded(c.shiftCashOuts), c.shiftCashOutSum.toString(), equals) && ok;
    ok = pairLine(list, tr("АННУЛИРОВАННЫХ ЧЕКОВ"), zeroPadded(c.totalVoidedReceipts), blank) && ok;
    ok = printLine_(list, zeroPadded(c.shiftVoidedReceipts)) && ok;
    ok = pairLine(list, tr("НАЛ. В КАССЕ"), c.cashInDrawer.toString(), equals) && ok;
    ok = pairLine(list, tr("ВЫРУЧКА"), (c.shiftSalesByDepartment[0] - c.shiftRefundsByDepartment[0]).toString(), equals)
         && ok;
    return ok;
}

bool Fiscal::reportLines(FiscalCommandList &list, const QString &title, int number, int pending)
{
    bool ok = dateAndNumberLines(list, title, number);
    ok = printShiftTotals(list) && ok;
    if (!ok)
        return false;
    setPending(pending);
    return true;
}

bool Fiscal::printXReport(FiscalCommandList &list, const QString &)
{
    return reportLines(list, tr("СУТОЧНЫЙ ОТЧЕТ БЕЗ ГАШЕНИЯ"), EscposCounters::nextValue(m_counters.xReportCount),
                       PendingXReport);
}

bool Fiscal::printZReport(FiscalCommandList &list, const QString &)
{
    return reportLines(list, tr("СУТОЧНЫЙ ОТЧЕТ С ГАШЕНИЕМ"), EscposCounters::nextValue(m_counters.zReportCount),
                       PendingZReport);
}

bool Fiscal::getShiftTotalizers(FiscalCommandList &list, RegisterCache &totals)
{
    const EscposCounters &c = m_counters;
    totals.set(c.shiftDiscounts, RegisterCache::KindChangeRound);
    // A payment code the counters have no entry for has no sum.
    auto entry = [](const std::array<CashCurrency, 4> &table, int code) {
        return code >= 0 && code < 4 ? table[size_t(code)] : CashCurrency(0);
    };
    const int types = paymentTypeCount();
    for (int n = 0; n < types; ++n)
        totals.set(entry(c.shiftSalesByPayment, paymentTypeCode(n)), RegisterCache::KindSalesPayment + n);
    for (int n = 0; n < types; ++n)
        totals.set(entry(c.shiftRefundsByPayment, paymentTypeCode(n)), RegisterCache::KindRefundsPayment + n);
    for (int i = 0; i < 2; ++i) {
        totals.set(c.shiftSalesByDepartment[size_t(i)], RegisterCache::KindSalesRegister, i);
        totals.set(c.shiftRefundsByDepartment[size_t(i)], RegisterCache::KindRefundRegister, i);
    }
    totals.salesCount = c.shiftSaleReceipts;
    totals.refundsCount = c.shiftRefundReceipts;
    return initPrinterCommand(list);
}

bool Fiscal::getCashDiscountTotals(FiscalCommandList &list, RegisterCache &totals, int)
{
    totals.set(m_counters.cashInDrawer, RegisterCache::KindCashInDrawer);
    totals.set(m_counters.shiftDiscounts, RegisterCache::KindChangeRound);
    return initPrinterCommand(list);
}

int Fiscal::getModeFlags(char &valid) const
{
    valid = 1;
    return 0;
}

// ---- marks and industry data: printed as text

bool Fiscal::checkProductMark(FiscalCommandList &list, const QString &mark, const QString &cashier, int, int &)
{
    return printLine_(list, mark + cashier);
}

bool Fiscal::acceptProductMark(FiscalCommandList &list, int)
{
    return printLine_(list, QStringLiteral("escpos::Fiscal::acceptProductMark"));
}

bool Fiscal::addIdentificationMark(FiscalCommandList &list, const QString &mark, int)
{
    return printLine_(list, mark);
}

bool Fiscal::setSectoralData(FiscalCommandList &list, const QString &value)
{
    const QByteArray line = QStringLiteral("%1; reqInfo: %2\n")
                                .arg(QStringLiteral("escpos::Fiscal::setSectoralData"), value)
                                .toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
    return printLine_(list, value);
}

} // namespace escpos
