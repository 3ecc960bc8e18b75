/*
 * Turns the cash program's fiscal operations into POSPRINT command frames and appends them to a
 * FiscalCommandList. The methods send nothing themselves: a true result means the commands were
 * queued, not that the printer has carried them out. Where an answer matters, the command carries
 * a functor such as IsOpenDocument or GetTotalRegister, which holds a pointer to this object. The
 * order of queueing is the order of the protocol steps, so checks stand ahead of the commands that
 * depend on them. Receipt payments and the discount are not arguments of the closing step but are
 * read from state stored in the object beforehand.
 */
#include "fiscal/posprint/fp_posprint.h"

#include "core/logwriter.h"
#include "fiscal/fiscalcommandlist.h"
#include "fiscal/posprint/fp_posprintcmd.h"
#include "fiscal/posprint/posprintcommands.h"
#include "fiscal/registercache.h"
#include "receipt/paymenttypes.h"
#include "receipt/printeroperations.h"

#include <QDate>
#include <QTime>

namespace {

// Payment types the printer keeps registers for.
constexpr int kPaymentRegisters = 4;

} // namespace

FP_Posprint::FP_Posprint(bool debug, const QString &storageDirectory, QObject *parent)
    : FP_PosprintExchange(debug, storageDirectory, parent)
{
}

int FP_Posprint::printerType() const
{
    return FPT_POSPRINT;
}

// Both outputs are overwritten with null dates even though the result is false, so a caller must
// not expect its earlier values to survive.
bool FP_Posprint::getDateRange(QDate &first, QDate &last) const
{
    first = QDate();
    last = QDate();
    return false;
}

bool FP_Posprint::getYearRange(int &first, int &last) const
{
    first = 0;
    last = 0;
    return true;
}

// Answers without queueing a command: the flags are marked valid and none of them is set.
int FP_Posprint::getModeFlags(char &valid) const
{
    valid = 1;
    return 0;
}

// For commands whose answer needs no handling of their own, hence EmptyFunctor. The command object
// is created here and handed to the list; nothing in this class keeps or deletes the pointer
// afterwards.
bool FP_Posprint::appendPlainCommand(FiscalCommandList &list, const QByteArray &bytes, int failAction)
{
    return list.appendCommand(new FP_PosprintCmd<EmptyFunctor>(bytes, failAction));
}

bool FP_Posprint::appendStatus(FiscalCommandList &list, int failAction)
{
    return appendPlainCommand(list, posprintStatusRequest(m_frameNumber), failAction);
}

// The state of the printer is unknown while the list is being built, so the cancel is always
// queued, right behind a status request whose IsOpenDocument functor looks at the answer. Keep the
// two adjacent and in this order.
bool FP_Posprint::appendCancelIfOpen(FiscalCommandList &list)
{
    bool ok = list.appendCommand(
        new FP_PosprintCmd<IsOpenDocument>(posprintStatusRequest(m_frameNumber), CFA_STOP, IsOpenDocument{this}));
    // The append stands to the left of "&& ok", so it runs even after an earlier append failed;
    // swapping the operands would skip it. The other methods build their result in the same way.
    ok = appendPlainCommand(list, posprintSimpleCommand(PP_CANCEL_DOCUMENT, m_frameNumber)) && ok;
    return ok;
}

// The functor receives the address of totals, so the cache must live until the list has been run,
// not just until this call returns. CFA_CONTINUE is used here, unlike the CFA_STOP of the state
// checks.
bool FP_Posprint::appendRegister(FiscalCommandList &list, int reg, RegisterCache &totals, int kind)
{
    return list.appendCommand(new FP_PosprintCmd<GetTotalRegister>(posprintReadRegister(m_frameNumber, reg), CFA_CONTINUE,
                                                                   GetTotalRegister{this, &totals, kind}));
}

bool FP_Posprint::resetPrinter(FiscalCommandList &list)
{
    return appendCancelIfOpen(list);
}

bool FP_Posprint::getPrinterReady(FiscalCommandList &list)
{
    bool ok = appendStatus(list, CFA_STOP);
    ok = appendPlainCommand(list, posprintSimpleCommand(PP_READ_FACTORY_NUMBER, m_frameNumber), CFA_STOP) && ok;
    return ok;
}

bool FP_Posprint::openDocument(FiscalCommandList &list, int documentCode, const QString &)
{
    return appendPlainCommand(list, posprintOpenDocument(m_frameNumber, documentCode));
}

bool FP_Posprint::closeDocument(FiscalCommandList &list, bool cut)
{
    return appendPlainCommand(list, posprintCloseDocument(m_frameNumber, cut));
}

// Queues only a status request. The cut itself is asked for through the cut argument of
// closeDocument.
bool FP_Posprint::cutReceipt(FiscalCommandList &list)
{
    return appendStatus(list, CFA_CONTINUE);
}

bool FP_Posprint::printXReport(FiscalCommandList &list, const QString &)
{
    bool ok = appendPlainCommand(list, posprintSimpleCommand(PP_X_REPORT, m_frameNumber));
    ok = requestStatus(list) && ok;
    return ok;
}

bool FP_Posprint::printZReport(FiscalCommandList &list, const QString &)
{
    return appendPlainCommand(list, posprintZReport(m_frameNumber));
}

// The printer's command sets date and time together, so the missing half is taken from the
// computer's clock at the moment of queueing.
bool FP_Posprint::setTime(FiscalCommandList &list, const QTime &time)
{
    return appendPlainCommand(list, posprintSetDateTime(m_frameNumber, QDate::currentDate(), time));
}

// Queues three commands: set, read back with IsNeedDateConfirm, and set again. The time in both
// set frames is the computer's time when each frame is built, not when it is sent.
bool FP_Posprint::setDate(FiscalCommandList &list, const QDate &date)
{
    bool ok = appendPlainCommand(list, posprintSetDateTime(m_frameNumber, date, QTime::currentTime()));
    ok = list.appendCommand(new FP_PosprintCmd<IsNeedDateConfirm>(
             posprintSimpleCommand(PP_READ_DATETIME, m_frameNumber), CFA_STOP, IsNeedDateConfirm{this}))
         && ok;
    // The printer takes a new date on its repetition.
    ok = appendPlainCommand(list, posprintSetDateTime(m_frameNumber, date, QTime::currentTime())) && ok;
    return ok;
}

bool FP_Posprint::requestStatus(FiscalCommandList &list)
{
    return appendStatus(list, CFA_STOP);
}

// The amount becomes the first of the four payments, and endFiscalDocument queues it from there.
// Clearing first keeps payments of an earlier receipt out of this document.
bool FP_Posprint::printRecCashIn(FiscalCommandList &list, const CashCurrency &amount)
{
    clearReceiptPayments();
    setReceiptPayments(amount, CashCurrency(), CashCurrency(), CashCurrency());
    return endFiscalDocument(list, QString(), QString());
}

// The amount is not negated, so the queued commands are the same as for a cash-in; the direction
// has to come from the document opened before.
bool FP_Posprint::printRecCashOut(FiscalCommandList &list, const CashCurrency &amount)
{
    return printRecCashIn(list, amount);
}

bool FP_Posprint::printRecItem(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                               const CashQuantity &quantity, int, int section, int, const QString &, int, int,
                               const QString &)
{
    return appendPlainCommand(list, posprintItem(PP_ITEM, m_frameNumber, section, text, price.value(), quantity.value()));
}

// Queues the document check, the discount if there is one, then the payments. The payments and the
// discount must therefore be set before this call. Closing the document is left to closeDocument.
bool FP_Posprint::endFiscalDocument(FiscalCommandList &list, const QString &, const QString &)
{
    bool ok = list.appendCommand(
        new FP_PosprintCmd<IsOpenDocument>(posprintStatusRequest(m_frameNumber), CFA_STOP, IsOpenDocument{this}));
    if (receiptDiscount().value() != 0)
        ok = printReceiptDiscount(list, tr("ОКРУГЛЕНИЕ")) && ok;
    const std::array<CashCurrency, 4> &payments = receiptPayments();
    // Payment 0 is sent even when its amount is zero, the others only when non-zero. With payments
    // 0, 500, 0, 0 two commands go out: type 0 with 0 and type 1 with 500.
    ok = appendPlainCommand(list, posprintPayment(m_frameNumber, 0, payments[0].value())) && ok;
    for (int i = 1; i < 4; ++i)
        if (payments[size_t(i)].value() != 0)
            ok = appendPlainCommand(list, posprintPayment(m_frameNumber, i, payments[size_t(i)].value())) && ok;
    return ok;
}

// The text is the caller's, but the amount comes from receiptDiscount(), and a zero amount is not
// filtered here; endFiscalDocument tests for it before calling.
bool FP_Posprint::printReceiptDiscount(FiscalCommandList &list, const QString &text)
{
    return appendPlainCommand(list, posprintDiscount(m_frameNumber, receiptDiscount().value(), text));
}

bool FP_Posprint::printRecVoid(FiscalCommandList &list)
{
    return appendCancelIfOpen(list);
}

bool FP_Posprint::openDrawer(FiscalCommandList &list, int)
{
    return appendPlainCommand(list, posprintOpenDrawer(m_frameNumber));
}

bool FP_Posprint::printRecRefund(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                                 const CashQuantity &quantity, int, int section, int, const QString &, int)
{
    return appendPlainCommand(list, posprintItem(PP_ITEM, m_frameNumber, section, text, price.value(), quantity.value()));
}

// Price and quantity go out with their signs unchanged; PP_ITEM_VOID alone marks the line as a
// reversal.
bool FP_Posprint::printRecItemVoid(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                                   const CashQuantity &quantity, int, int section)
{
    return appendPlainCommand(list,
                              posprintItem(PP_ITEM_VOID, m_frameNumber, section, text, price.value(), quantity.value()));
}

bool FP_Posprint::testReceiptTotal(FiscalCommandList &list, const CashCurrency &expected, int)
{
    bool ok = list.appendCommand(new FP_PosprintCmd<IsTotalRegisterWrong>(
        posprintSimpleCommand(PP_READ_RECEIPT_TOTAL, m_frameNumber), CFA_STOP, IsTotalRegisterWrong{this, expected.value()}));
    ok = appendPlainCommand(list, posprintSimpleCommand(PP_CANCEL_DOCUMENT, m_frameNumber)) && ok;
    return ok;
}

// The total has to be read ahead of the cancel, while the receipt still exists. Unlike
// testReceiptTotal, it is taken from the PR_RECEIPT_TOTAL register.
bool FP_Posprint::cancelReceiptChecked(FiscalCommandList &list, const CashCurrency &expected, bool)
{
    bool ok = list.appendCommand(new FP_PosprintCmd<IsTotalRegisterWrong>(
        posprintReadRegister(m_frameNumber, PR_RECEIPT_TOTAL), CFA_STOP, IsTotalRegisterWrong{this, expected.value()}));
    ok = appendPlainCommand(list, posprintSimpleCommand(PP_CANCEL_DOCUMENT, m_frameNumber)) && ok;
    return ok;
}

bool FP_Posprint::requestCashRegister(FiscalCommandList &list)
{
    return appendPlainCommand(list, posprintReadRegister(m_frameNumber, PR_CASH));
}

bool FP_Posprint::beep(FiscalCommandList &list)
{
    return appendPlainCommand(list, posprintSimpleCommand(PP_BEEP, m_frameNumber));
}

// The flag picks the register: true reads refunds, false reads sales. No cache is passed, so the
// value is not stored through GetTotalRegister as in getShiftTotalizers.
bool FP_Posprint::requestMoneyRegister(FiscalCommandList &list, int, bool flag)
{
    return appendPlainCommand(list, posprintReadRegister(m_frameNumber, flag ? PR_REFUNDS : PR_SALES));
}

bool FP_Posprint::getFiscalReceiptNumber(FiscalCommandList &list, int)
{
    return appendStatus(list, CFA_CONTINUE);
}

// Each answer is filed in totals under its own kind, so the cache fills up only while the list
// runs and must outlive it.
bool FP_Posprint::getShiftTotalizers(FiscalCommandList &list, RegisterCache &totals)
{
    bool ok = appendRegister(list, PR_CHANGE_ROUND, totals, RegisterCache::KindChangeRound);
    ok = appendRegister(list, PR_SALES, totals, RegisterCache::KindSalesRegister) && ok;
    ok = appendRegister(list, PR_REFUNDS, totals, RegisterCache::KindRefundRegister) && ok;
    // The printer has sales and refund registers for payment codes 0..3 only;
    // a fifth type's kind would land among the refunds.
    QList<int> types;
    for (int i = 0; i < paymentTypeCount(); ++i) {
        // The index selects the cache kind and the code selects the printer's register, so both
        // must lie in 0..3. A type at index 2 with code 5 is logged and left out.
        const int code = int(paymentTypeCode(i));
        if (i < kPaymentRegisters && code >= 0 && code < kPaymentRegisters)
            types << i;
        else
            LogWriter::writeLine(LOG_WARN, QStringLiteral("FP_Posprint::getShiftTotalizers"),
                                 QStringLiteral("payment type %1 (code %2) has no register on the printer, not read")
                                     .arg(i)
                                     .arg(code));
    }
    // A type at index 2 with code 3 is read from register PR_PAYMENT_SALES + 3 and stored as
    // KindSalesPayment + 2. Mixing up the two offsets would file sums under the wrong payment
    // type.
    for (int i : types)
        ok = appendRegister(list, int(paymentTypeCode(i)) + PR_PAYMENT_SALES, totals, RegisterCache::KindSalesPayment + i)
             && ok;
    for (int i : types)
        ok = appendRegister(list, int(paymentTypeCode(i)) + PR_PAYMENT_REFUNDS, totals,
                            RegisterCache::KindRefundsPayment + i)
             && ok;
    // Document counts come from operation registers, which have their own read command and
    // functor: number 1 for sales, number 2 for refunds.
    ok = list.appendCommand(new FP_PosprintCmd<GetOperationRegister>(
             posprintReadOperationRegister(m_frameNumber, 1), CFA_CONTINUE,
             GetOperationRegister{this, &totals, RegisterCache::KindSalesCount}))
         && ok;
    ok = list.appendCommand(new FP_PosprintCmd<GetOperationRegister>(
             posprintReadOperationRegister(m_frameNumber, 2), CFA_CONTINUE,
             GetOperationRegister{this, &totals, RegisterCache::KindRefundsCount}))
         && ok;
    return ok;
}

bool FP_Posprint::getCashDiscountTotals(FiscalCommandList &list, RegisterCache &totals, int)
{
    return appendRegister(list, PR_CASH, totals, RegisterCache::KindCashInDrawer);
}

// The text position is queued ahead of the barcode so that it is already set when the barcode
// prints.
bool FP_Posprint::printBarcode(FiscalCommandList &list, const QString &digits)
{
    bool ok = appendPlainCommand(list, posprintBarcodeTextPosition(m_frameNumber, 2));
    ok = appendPlainCommand(list, posprintEan13(m_frameNumber, digits)) && ok;
    return ok;
}

// The code is printed as a text line, not as bars, and so falls under the 48-character limit of
// printLine_.
bool FP_Posprint::printCode128(FiscalCommandList &list, const QString &text)
{
    return printLine_(list, text);
}

// Text past 48 characters is dropped, not wrapped: of a 60-character line the last 12 are lost.
// The limit counts QString characters, before posprintPrintText encodes them.
bool FP_Posprint::printLine_(FiscalCommandList &list, const QString &text)
{
    return appendPlainCommand(list, posprintPrintText(m_frameNumber, text.left(48)));
}

bool FP_Posprint::printBoldLine_(FiscalCommandList &list, const QString &text)
{
    return appendPlainCommand(list, posprintPrintText(m_frameNumber, text));
}

bool FP_Posprint::printFontLine(FiscalCommandList &list, int, const QString &text)
{
    return printLine_(list, text);
}

bool FP_Posprint::printCliche(FiscalCommandList &list)
{
    return appendStatus(list, CFA_STOP);
}

// Feeds by printing one empty line per step. For zero or a negative count nothing is queued and
// the result is true.
bool FP_Posprint::feedPaper(FiscalCommandList &list, int lines, int)
{
    bool ok = true;
    for (int i = 0; i < lines; ++i)
        ok = appendPlainCommand(list, posprintPrintText(m_frameNumber, QString())) && ok;
    return ok;
}

bool FP_Posprint::wait4finishPrinting(FiscalCommandList &list)
{
    return appendStatus(list, CFA_STOP);
}

bool FP_Posprint::checkProductMark(FiscalCommandList &list, const QString &mark, const QString &cashier, int, int &)
{
    return printLine_(list, mark + cashier);
}

bool FP_Posprint::acceptProductMark(FiscalCommandList &list, int)
{
    return printLine_(list, QStringLiteral("FP_Posprint::acceptProductMark"));
}

bool FP_Posprint::addIdentificationMark(FiscalCommandList &list, const QString &mark, int)
{
    return printLine_(list, mark);
}

bool FP_Posprint::setSectoralData(FiscalCommandList &list, const QString &value)
{
    return printLine_(list, value);
}

bool FP_Posprint::extraCommand115(FiscalCommandList &list, int value)
{
    return appendPlainCommand(list, posprintCommand86(m_frameNumber, value));
}

bool FP_Posprint::extraCommand116(FiscalCommandList &list)
{
    return appendPlainCommand(list, posprintSimpleCommand(PP_CMD_72, m_frameNumber));
}
