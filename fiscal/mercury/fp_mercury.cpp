/*
 * Builds the command lists for a Mercury fiscal register: the operations append ready frames to
 * the caller's list, which the exchange base class is there to run. Receipt content is not sent
 * line by line. It gathers in m_document, which openDocument resets, the print and item methods
 * extend, and appendDocument turns into a single frame. The expected order is therefore
 * openDocument, the lines, endFiscalDocument or a cash method, then closeDocument. Frames take
 * m_password, status and m_document as they stand when the list is built, not when it runs.
 * Operations with no frame of their own queue a status request or just return a fixed result.
 */
#include "fiscal/mercury/fp_mercury.h"

#include "core/logwriter.h"
#include "fiscal/mercury/fp_mercurycmd.h"
#include "fiscal/mercury/mercurycommands.h"
#include "fiscal/registercache.h"

#include <QDateTime>

using namespace mercury;

namespace {

// Source label for the log, such as FP_Mercury::appendDocument.
QString src(const char *function)
{
    return QStringLiteral("FP_Mercury::") + QLatin1String(function);
}

const char *const kModelName = "MERCURY_MSK";

// Registers read for the shift totals, with the cache kind each fills.
struct TotalRegister
{
    int number;
    int kind;
};
const TotalRegister kShiftTotals[] = {{0, RegisterCache::KindSalesRegister},
                                      {36, RegisterCache::KindRefundRegister},
                                      {25, RegisterCache::KindSalesPayment},
                                      {3, RegisterCache::KindSalesPayment + 1},
                                      {3, RegisterCache::KindSalesPayment + 2},
                                      {3, RegisterCache::KindSalesPayment + 3},
                                      {6, RegisterCache::KindRefundsPayment},
                                      {7, RegisterCache::KindRefundsPayment + 1},
                                      {7, RegisterCache::KindRefundsPayment + 2},
                                      {7, RegisterCache::KindRefundsPayment + 3}};

// Used by the plain cash request and again by getCashDiscountTotals, which stores the answer under
// KindCashInDrawer.
constexpr int kCashRegister = 11;
constexpr int kDrawerCashRegister = 4;
// getPrinterReady sends one command for each entry, so a parameter added here lengthens every list
// that asks for the full status, including the request after each item.
const int kParameters[] = {MP_FACTORY_NUMBER, MP_SHIFT_OVER_24H, 329, 330, 331, MP_HEADER_4};

} // namespace

FP_Mercury::FP_Mercury(bool debug, const QString &storageDirectory, QObject *parent)
    : FP_MercuryExchange(debug, storageDirectory, parent)
{
    setObjectName(QStringLiteral("FP_Mercury"));
    // Runs the password check from the start, so that m_password holds four characters before any
    // frame is built.
    setPassword(QString());
}

// An invalid password is replaced by 0000 so that frames can still be built, while the refusal
// text is handed to the exchange. A valid one clears that text. Frames already in a list keep the
// password they were built with, so set it before filling lists.
void FP_Mercury::setPassword(const QString &password)
{
    m_passwordValid = isMercuryPassword(password);
    m_password = m_passwordValid ? password.toLatin1() : QByteArray("0000");
    // The value itself never goes into a message.
    setOpenRefusal(m_passwordValid ? QString()
                                   : QString::fromUtf8("Пароль связи ККТ не задан: параметр [FISCAL_PRINTER]\\DevicePassword "
                                                       "должен состоять из четырёх цифр"));
}

int FP_Mercury::printerType() const
{
    return FPT_MERCURY;
}

// The match is exact and case-sensitive. On failure m_modelIndex keeps its value, and the log gets
// the reason followed by the accepted name.
bool FP_Mercury::initModel(const QString &model)
{
    if (model == QLatin1String(kModelName)) {
        m_modelIndex = 0;
        return true;
    }
    if (model.isEmpty())
        LogWriter::writeLine(LOG_WARN, QString(), QString::fromUtf8("Не указана модель ККТ."));
    else
        LogWriter::writeLine(LOG_WARN, QString(), QString::fromUtf8("Указана неизвестная модель: \"%1\"").arg(model));
    LogWriter::writeLine(LOG_WARN, QString(),
                         QString::fromUtf8("Допустимые значения параметра [FISCAL_PRINTER]\\Model при указании типа \"MERCURY\":"));
    LogWriter::writeLine(LOG_WARN, QString(), QLatin1String(kModelName));
    return false;
}

void FP_Mercury::setNumericOption(int kind, int value)
{
    // Kind 1 is the command timeout in milliseconds; other kinds are ignored without a message.
    if (kind == 1)
        setCommandTimeoutMs(value);
}

bool FP_Mercury::init(const QString &device, int baudRate)
{
    return FP_MercuryExchange::init(device, baudRate);
}

// --- building blocks

QByteArray FP_Mercury::deviceText(const QString &text) const
{
    return mercuryDeviceText(text, codec());
}

// Common path for frames that need no answer check beyond EmptyFunctor. Commands that test or
// store their answer, such as the register reads, build FP_MercuryCmd themselves.
bool FP_Mercury::appendPlain(FiscalCommandList &list, const QByteArray &frame)
{
    return list.appendCommand(new FP_MercuryCmd<EmptyFunctor>(frame));
}

bool FP_Mercury::appendStatus(FiscalCommandList &list)
{
    return getPrinterReady(list);
}

// Builds one frame from all the lines gathered so far. m_document is not cleared, so a caller that
// needs a different document next has to reset it first.
bool FP_Mercury::appendDocument(FiscalCommandList &list)
{
    const QByteArray frame = buildMercuryDocument(m_document, m_password);
    // The line count and the byte size are separate limits, since a few long lines can overflow
    // the buffer and many short ones the line table. The test comes before the append, so a
    // document that is too large leaves the list unchanged.
    if (m_document.size() > kMaxProperties || frame.size() > kCommandBufferSize) {
        LogWriter::writeLine(LOG_ERRR, src("appendDocument"),
                             QStringLiteral("document of %1 lines (%2 bytes) does not fit one frame")
                                 .arg(m_document.size())
                                 .arg(frame.size()));
        return false;
    }
    return appendPlain(list, frame);
}

// Only stores the item in m_document; the list gets a status request, and the item reaches the
// device with the frame that appendDocument builds later. A void puts its mark line before the
// name and passes the voided flag with the item line.
bool FP_Mercury::addItem(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                         const CashQuantity &quantity, int section, bool voided)
{
    if (voided)
        m_document.addFreeText(deviceText(QString::fromUtf8("СТОРНО")));
    m_document.addFreeText(deviceText(text));
    m_document.addItemLine(MercuryDocument::itemLine(section, quantity.toString(), price.toString()), voided, 0);
    return appendStatus(list);
}

// --- operations

bool FP_Mercury::getDateRange(QDate &, QDate &) const
{
    // Both dates stay as the caller passed them, so true does not mean that they were filled in.
    return true;
}

bool FP_Mercury::getYearRange(int &, int &) const
{
    return true;
}

int FP_Mercury::getModeFlags(char &valid) const
{
    // Marks the zero flags as a valid reading.
    valid = 1;
    return 0;
}

bool FP_Mercury::resetPrinter(FiscalCommandList &list)
{
    bool ok = list.appendCommand(new FP_MercuryCmd<IsOpenDocument>(mercuryStatusFrame(m_password), IsOpenDocument(this)));
    m_document.resetForCancel();
    // The append stands to the left of && so that it runs even when an earlier one failed. The
    // same order is used throughout this class: the list gets all its commands and the result
    // still reports the failure. The document stays in its cancel form until the next reset.
    return appendDocument(list) && ok;
}

// Queues seven commands: the status request and one read for each of the six parameters.
bool FP_Mercury::getPrinterReady(FiscalCommandList &list)
{
    bool ok = appendPlain(list, mercuryStatusFrame(m_password));
    for (int parameter : kParameters)
        ok = appendPlain(list, mercuryParameterFrame(m_password, parameter)) && ok;
    return ok;
}

// Adds no command, so true says nothing about the state of the shift on the device.
bool FP_Mercury::openShift(FiscalCommandList &, const QString &)
{
    return true;
}

bool FP_Mercury::openDocument(FiscalCommandList &list, int documentCode, const QString &)
{
    // A void stopped before its cancel answer must not block later closes.
    status.voidingReceipt = false;
    appendPlain(list, mercuryLastDocumentFrame(m_password));
    // The flag is read while the list is being built. A cashier not yet registered is registered
    // in this list, and otherwise the full status request takes that place.
    const bool ok = status.cashierRegistered ? appendStatus(list)
                                             : appendPlain(list, mercuryCashierFrame(m_password, 0, QString(), codec()));
    bool flags[4];
    for (int k = 0; k < 4; ++k)
        flags[k] = status.headerFlags[size_t(k)];
    // The header flags are those held in status now. The requests queued above have not run yet,
    // so their answers cannot change this document.
    m_document.resetForDocument(documentCode, flags, MercuryDocument::MODE_DOCUMENT);
    return ok;
}

// A document with a type has its own frame from endFiscalDocument or a cash method, so only a
// status request follows and cut has no effect. For DT_NONE the gathered text has not been sent
// yet and goes out here in text mode.
bool FP_Mercury::closeDocument(FiscalCommandList &list, bool cut)
{
    bool ok = appendPlain(list, mercuryStatusFrame(m_password));
    if (m_document.docType() != MercuryDocument::DT_NONE)
        return ok;
    QByteArray text;
    // Only free text is taken, and lines of other kinds are skipped. Two lines A and B give A, CR
    // LF, B, CR LF.
    for (const MercuryDocProperty &p : m_document.properties()) {
        if (p.kind == MercuryDocument::PK_FREE_TEXT)
            text += p.text + "\r\n";
    }
    text = mercuryBytesField(text, text.size());
    // Added after the field is built, so the length passed to mercuryBytesField does not count
    // these closing bytes.
    text += QByteArray("\r\n") + ESC + ESC;
    ok = list.appendCommand(new FP_MercuryCmd<EmptyFunctor>(mercuryTextModeFrame(m_password), EmptyFunctor(), text)) && ok;
    if (cut) {
        ok = appendPlain(list, mercuryReportFormatFrame(m_password, 5, 1)) && ok;
        ok = appendPlain(list, mercuryFeedEndFrame(m_password)) && ok;
    }
    return ok;
}

bool FP_Mercury::cutReceipt(FiscalCommandList &list)
{
    return appendStatus(list);
}

bool FP_Mercury::printXReport(FiscalCommandList &list, const QString &)
{
    // The last argument selects the report: 1 here, 0 in printZReport.
    return appendPlain(list, mercuryReportFrame(m_password, 1));
}

bool FP_Mercury::printZReport(FiscalCommandList &list, const QString &)
{
    return appendPlain(list, mercuryReportFrame(m_password, 0));
}

bool FP_Mercury::restartKKT(FiscalCommandList &)
{
    return true;
}

bool FP_Mercury::setTime(FiscalCommandList &list, const QTime &time)
{
    // The clock frame carries both date and time, so setting the time also sets the device's date
    // to that of this computer. setDate does the reverse with the time.
    return appendPlain(list, mercuryClockFrame(m_password, QDate::currentDate(), time));
}

bool FP_Mercury::setDate(FiscalCommandList &list, const QDate &date)
{
    const bool ok = appendPlain(list, mercuryClockFrame(m_password, date, QTime::currentTime()));
    // The time is read again for the second frame. Both times are those of building the list, so a
    // list that waits before it runs sets the clock behind by that wait.
    return appendPlain(list, mercuryClockFrame(m_password, date, QTime::currentTime())) && ok;
}

bool FP_Mercury::requestStatus(FiscalCommandList &list)
{
    return getPrinterReady(list);
}

// Closes the document with one amount line and a total, and queues its frame at once. Nothing here
// tells cash in from cash out, which is why printRecCashOut can share it: the direction has to
// come from the document code given to openDocument.
bool FP_Mercury::printRecCashIn(FiscalCommandList &list, const CashCurrency &amount)
{
    bool ok = appendPlain(list, mercuryLastDocumentFrame(m_password));
    m_document.addItemLine(MercuryDocument::amountLine(amount.toString()), false, 0);
    m_document.addTotalLine();
    return appendDocument(list) && ok;
}

bool FP_Mercury::printRecCashOut(FiscalCommandList &list, const CashCurrency &amount)
{
    return printRecCashIn(list, amount);
}

bool FP_Mercury::syncFnDocumentState(FiscalCommandList &, const QString &, const CashCurrency &, const CashCurrency &)
{
    return true;
}

bool FP_Mercury::printRecItem(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                              const CashQuantity &quantity, int, int section, int, const QString &, int, int,
                              const QString &)
{
    return addItem(list, text, price, quantity, section, false);
}

// The order of the lines matters, because the frame is built from m_document as it stands:
// discount, total, payments, and only then appendDocument. A line added after that call is not in
// the frame.
bool FP_Mercury::endFiscalDocument(FiscalCommandList &list, const QString &, const QString &)
{
    bool ok = true;
    if (receiptDiscount().value() != 0)
        ok = printReceiptDiscount(list, QString::fromUtf8("ОКРУГЛЕНИЕ"));
    m_document.addTotalLine();
    const auto &payments = receiptPayments();
    // Only payment codes 0 to 3 with a positive sum get a line. Sums of 100, 0, 50 and 0 give
    // lines for codes 0 and 2.
    for (int code = 0; code < 4; ++code) {
        if (payments[size_t(code)].value() > 0)
            m_document.addPayment(code, payments[size_t(code)].toString().toLatin1());
    }
    return appendDocument(list) && ok;
}

bool FP_Mercury::printReceiptDiscount(FiscalCommandList &list, const QString &)
{
    // The amount comes from receiptDiscount(), so it must be set before this call; the caption
    // argument is not used.
    m_document.addDiscountLine(receiptDiscount().toString().toLatin1(), 0);
    return appendPlain(list, mercuryStatusFrame(m_password));
}

// Queues two documents: the receipt gathered so far, then its cancel. The first frame is already
// built when resetForCancel changes m_document, so the reset cannot alter it. If the receipt does
// not fit a frame, the cancel is still queued and the result is false. The voidingReceipt flag is
// set while the list is built, and the next openDocument clears it.
bool FP_Mercury::printRecVoid(FiscalCommandList &list)
{
    status.voidingReceipt = true;
    if (m_document.docType() != MercuryDocument::DT_REFUND)
        m_document.addTotalLine();
    bool ok = appendDocument(list);
    m_document.resetForCancel();
    return appendDocument(list) && ok;
}

bool FP_Mercury::openDrawer(FiscalCommandList &list, int)
{
    const bool ok = appendPlain(list, mercuryDrawerFrame(m_password, 0));
    return appendPlain(list, mercuryDrawerFrame(m_password, 1)) && ok;
}

// Stores the same lines as a sale. Nothing added here marks a refund, so the document code given
// to openDocument must do it.
bool FP_Mercury::printRecRefund(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                                const CashQuantity &quantity, int, int section, int, const QString &, int)
{
    return addItem(list, text, price, quantity, section, false);
}

bool FP_Mercury::printRecItemVoid(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                                  const CashQuantity &quantity, int, int section)
{
    return addItem(list, text, price, quantity, section, true);
}

bool FP_Mercury::testReceiptTotal(FiscalCommandList &list, const CashCurrency &, int)
{
    return appendPlain(list, mercuryStatusFrame(m_password));
}

bool FP_Mercury::cancelReceiptChecked(FiscalCommandList &list, const CashCurrency &, bool)
{
    return appendPlain(list, mercuryStatusFrame(m_password));
}

bool FP_Mercury::fetchTaxPassword(FiscalCommandList &)
{
    return true;
}

bool FP_Mercury::requestCashRegister(FiscalCommandList &list)
{
    return appendPlain(list, mercuryRegisterFrame(m_password, kCashRegister));
}

bool FP_Mercury::beep(FiscalCommandList &list)
{
    // No sound frame is sent; the status request gives the list a command to run.
    return appendPlain(list, mercuryStatusFrame(m_password));
}

bool FP_Mercury::requestMoneyRegister(FiscalCommandList &list, int, bool)
{
    return appendPlain(list, mercuryStatusFrame(m_password));
}

bool FP_Mercury::requestMoneyRegister2(FiscalCommandList &list, int)
{
    return appendPlain(list, mercuryStatusFrame(m_password));
}

bool FP_Mercury::requestOperationRegister(FiscalCommandList &list, int)
{
    return appendPlain(list, mercuryStatusFrame(m_password));
}

bool FP_Mercury::getFiscalReceiptNumber(FiscalCommandList &list, int)
{
    return appendPlain(list, mercuryLastDocumentFrame(m_password));
}

// Fills totals in two ways: the sums arrive later, as each answer is handled, while the two counts
// are set at once from registers(). The commands keep a pointer to totals, so it must stay alive
// until the list has run or been dropped.
bool FP_Mercury::getShiftTotalizers(FiscalCommandList &list, RegisterCache &totals)
{
    bool ok = true;
    for (const TotalRegister &r : kShiftTotals)
        ok = list.appendCommand(new FP_MercuryCmd<GetTotalRegister>(mercuryRegisterFrame(m_password, r.number),
                                                                     GetTotalRegister(this, &totals, r.kind)))
             && ok;
    // Each payment code once: several payment types may share a code.
    int sales = 0;
    int refunds = 0;
    // Sections count from 1 while the register indexes start at 0, hence section - 1. The loops
    // add up codes 0 to 3 over all kDepartments sections.
    for (int section = 1; section <= RegisterCache::kDepartments; ++section) {
        for (int code = 0; code < 4; ++code) {
            sales += registers().saleCount(section - 1, code);
            refunds += registers().refundCount(section - 1, code);
        }
    }
    totals.salesCount = sales;
    totals.refundsCount = refunds;
    return ok;
}

// totals is held by pointer here too and must outlive the list. The last argument is not used.
bool FP_Mercury::getCashDiscountTotals(FiscalCommandList &list, RegisterCache &totals, int)
{
    bool ok = list.appendCommand(new FP_MercuryCmd<GetTotalRegister>(
                                      mercuryRegisterFrame(m_password, kDrawerCashRegister),
                                      GetTotalRegister(this, &totals, RegisterCache::KindChangeRound)));
    return list.appendCommand(new FP_MercuryCmd<GetTotalRegister>(
                                   mercuryRegisterFrame(m_password, kCashRegister),
                                   GetTotalRegister(this, &totals, RegisterCache::KindCashInDrawer)))
           && ok;
}

bool FP_Mercury::printBarcode(FiscalCommandList &list, const QString &digits)
{
    // The digits go in as an ordinary text line, as does the text in printCode128.
    return printLine_(list, digits);
}

bool FP_Mercury::printCode128(FiscalCommandList &list, const QString &text)
{
    return printLine_(list, text);
}

// All the text printing methods end here. An empty text adds no line to the document, but the
// status request is queued all the same, so the list is never left without a command by an empty
// line.
bool FP_Mercury::printLine_(FiscalCommandList &list, const QString &text)
{
    if (!text.isEmpty())
        m_document.addFreeText(deviceText(text));
    return appendPlain(list, mercuryStatusFrame(m_password));
}

bool FP_Mercury::printBoldLine_(FiscalCommandList &list, const QString &text)
{
    return printLine_(list, text);
}

bool FP_Mercury::printFontLine(FiscalCommandList &list, int, const QString &text)
{
    return printLine_(list, text);
}

bool FP_Mercury::printHeaderLine(FiscalCommandList &, const QString &, int)
{
    return true;
}

bool FP_Mercury::printCliche(FiscalCommandList &list)
{
    return appendStatus(list);
}

bool FP_Mercury::feedPaper(FiscalCommandList &list, int, int)
{
    return appendStatus(list);
}

bool FP_Mercury::hasCapability95(quint32, quint32) const
{
    // The masks are not looked at: this and hasCapability96 say yes to any of them.
    return true;
}

bool FP_Mercury::hasCapability96(quint32, quint32) const
{
    return true;
}

bool FP_Mercury::wait4finishPrinting(FiscalCommandList &list)
{
    return appendPlain(list, mercuryStatusFrame(m_password));
}

// This and the methods down to printDatePeriodFiscalReport add nothing to the list and return
// true, so a caller carries on as if the step had succeeded.
bool FP_Mercury::loadGraphics(FiscalCommandList &, int, const QByteArray &)
{
    return true;
}

bool FP_Mercury::printGraphics(FiscalCommandList &, int, int)
{
    return true;
}

bool FP_Mercury::loadGraphicsExt(FiscalCommandList &, int, const QByteArray &)
{
    return true;
}

bool FP_Mercury::printGraphicsEx(FiscalCommandList &, int, int)
{
    return true;
}

bool FP_Mercury::printSubtotal(FiscalCommandList &)
{
    return true;
}

bool FP_Mercury::printShiftPeriodFiscalReport(FiscalCommandList &, int)
{
    return true;
}

bool FP_Mercury::printDatePeriodFiscalReport(FiscalCommandList &, int, const QDate &, const QDate &, int)
{
    return true;
}

bool FP_Mercury::checkProductMark(FiscalCommandList &list, const QString &mark, const QString &cashier, int, int &)
{
    // The mark and the cashier become one text line with nothing between them. The last argument,
    // passed by reference, is left as the caller set it.
    return printLine_(list, mark + cashier);
}

bool FP_Mercury::acceptProductMark(FiscalCommandList &list, int)
{
    return printLine_(list, QStringLiteral("FP_Mercury::acceptProductMark"));
}

bool FP_Mercury::addIdentificationMark(FiscalCommandList &list, const QString &mark, int)
{
    return printLine_(list, mark);
}

MarkCheckStatus FP_Mercury::markCheckResult() const
{
    // All five bytes are zero, so resultSummary gives the text for 0x00: the check was not
    // performed and the goods status was not checked.
    return MarkCheckStatus();
}

bool FP_Mercury::setSectoralData(FiscalCommandList &list, const QString &value)
{
    return printLine_(list, value);
}

bool FP_Mercury::setDocumentPrintOn(FiscalCommandList &)
{
    return true;
}

bool FP_Mercury::setDocumentPrintOff(FiscalCommandList &)
{
    return true;
}

// The three correction methods return false and add no command, so a caller that tests the result
// learns that the step was not queued, unlike with the empty methods that return true.
bool FP_Mercury::sendCorrectionType(FiscalCommandList &, int)
{
    return false;
}

bool FP_Mercury::sendCorrectionReasonDate(FiscalCommandList &, const QDate &)
{
    return false;
}

bool FP_Mercury::sendCorrectedDocFP(FiscalCommandList &, const QString &)
{
    return false;
}
