/*
 * Translates cash-register operations into commands for the ATOL library and appends them to a
 * FiscalCommandList. A typical method builds a byte frame, has command() join it with a method
 * code and a failure action, fills in the library parameters and appends the result; the commands
 * are made with new and never deleted here. The order of appends is the order of the operation,
 * and status queries around the steps keep deviceState current for the getters. Models differ only
 * in line widths and in the barcode frame.
 */
#include "fiscal/atol/fp_atol.h"

#include "core/logwriter.h"
#include "fiscal/atol/atolframes.h"
#include "fiscal/registercache.h"
#include "receipt/paymenttypes.h"

#include <QCoreApplication>
#include <QSet>

namespace {

const QString kCategory = QStringLiteral("FP_Atol");

QString source(const char *method)
{
    return QStringLiteral("FP_Atol::%1").arg(QLatin1String(method));
}

double roubles(const CashCurrency &sum)
{
    // The driver counts in kopecks, the library takes roubles as a double: 12345 becomes 123.45.
    return double(sum.value()) / 100.0;
}

// Tax codes of the library by VAT type; the standard rate whatever the date.
int taxCode(int vatType)
{
    // These codes are not the frame's: VAT type 3 is 5 here but 1 in itemTaxByte. A new VAT type
    // needs an entry in both switches, otherwise it falls to the standard rate in the one left
    // out.
    switch (vatType) {
    case 2: return 2; // 10 %
    case 3: return 5; // 0 %
    case 4: return 6; // without VAT
    default: return 13;
    }
}

constexpr int kMeasurePiece = 0;
constexpr int kMeasureKilogram = 11;
// The two receipt types go both into library parameters and, in getShiftTotalizers, into frame
// bytes, so a changed value alters both.
constexpr int kReceiptSale = 1;
constexpr int kReceiptSaleReturn = 2;
constexpr int kBarcodeEan13 = 1;
constexpr int kBarcodeQr = 11;
constexpr int kAlignCenter = 1;
constexpr int kReportX = 1;
constexpr int kReportZ = 0;
constexpr int kMarkStatusPieceSold = 256;
constexpr int kMarkStatusItemSold = 0;
constexpr int kMarkProcessingMode = 1;
constexpr int kPaymentCodes = 4; // codes 0..3: the payment types the record holds

// Writes tag and length as 16-bit little-endian numbers, then the text. Tag 1262 (0x04EE) with
// "030" gives EE 04 03 00 and three text bytes. The length is counted in characters, which equals
// the byte count because IBM 866 uses one byte per character.
void writeTlv(QByteArray &out, quint16 tag, const QString &text)
{
    const quint16 length = quint16(text.size());
    out.append(char(tag & 0xFF)).append(char(tag >> 8));
    out.append(char(length & 0xFF)).append(char(length >> 8));
    out.append(atolEncodeText(text));
}

QString trAtol(const char *text)
{
    // The context is the base class's, so these texts must be listed under FP_AtolExchange in the
    // translations; without an entry the source text itself is returned.
    return QCoreApplication::translate("FP_AtolExchange", text);
}

} // namespace

FP_Atol::FP_Atol(bool debug, const QString &fiscalStorageFolder, const QString &atolStorageFolder, QObject *parent)
    : FP_AtolExchange(debug, fiscalStorageFolder, atolStorageFolder, parent)
{
}

FP_Atol::~FP_Atol() = default;

// Returns the command before it belongs to any list. The caller has to fill in the parameters and
// then append it. The method code selects the library call; the frame only stands beside it.
template <typename Check>
FP_AtolCmd<Check> *FP_Atol::command(const QByteArray &frame, int failAction, quint8 method, const Check &check) const
{
    auto *cmd = new FP_AtolCmd<Check>(frame, failAction, check, 0);
    cmd->methodCode = method;
    return cmd;
}

// Shared by requestStatus, openShift and the methods that first look for an open document, so the
// parameter asking for status data is set in one place. Callers choose the failure action and may
// attach a check to the answer.
template <typename Check>
bool FP_Atol::appendStatusQuery(FiscalCommandList &list, int failAction, const Check &check)
{
    auto *cmd = command(atolFrameStatus(m_accessPassword), failAction, AMC_QUERY_DATA, check);
    cmd->intParams = {{FP10_DATA_TYPE, FP10_DT_STATUS}};
    return list.appendCommand(cmd);
}

QByteArray FP_Atol::industryRequisite(const QString &value)
{
    // The first three entries are fixed and take 7 + 14 + 8 = 29 bytes; only the last one varies
    // with the value.
    QByteArray block;
    writeTlv(block, 1262, QStringLiteral("030"));
    writeTlv(block, 1263, QStringLiteral("21.11.2023"));
    writeTlv(block, 1264, QStringLiteral("1944"));
    writeTlv(block, 1265, value);
    return block;
}

// Appends the EAN-13 check digit to twelve digits. For 460000000001 the weighted sum is 4 + 6 * 3
// + 1 * 3 = 25, so the digit is 5. Input of any other length just gets a 0 appended, and the
// characters are assumed to be decimal digits.
QString FP_Atol::withEan13Digit(const QString &digits)
{
    int digit = 0;
    if (digits.size() == 12) {
        int s = 0;
        for (int i = 0; i < 12; ++i)
            s += (digits.at(i).unicode() - '0') * (i % 2 ? 3 : 1);
        // A sum that is already a multiple of ten needs its own case, since 10 - 0 would append
        // two characters.
        digit = s % 10 == 0 ? 0 : 10 - s % 10;
    }
    return digits + QString::number(digit);
}

// ---- model and getters

int FP_Atol::printerType() const { return FPT_ATOL; }

// Sets the model code, which printBarcode uses to choose its frame, and the line widths, by which
// printLine_ cuts text. The name must match exactly, case included. With an unknown or empty name
// the code and widths stay as they were, the permitted names are logged and the result is false.
bool FP_Atol::initModel(const QString &model)
{
    if (model == QLatin1String("FELIX_RK")) {
        m_modelCode = ATOL_MODEL_FELIX_RK;
        setMaxLineWidth(32);
        setMaxBoldLineWidth(18);
        return true;
    }
    if (model == QLatin1String("FPRINT_22PTK")) {
        m_modelCode = ATOL_MODEL_FPRINT_22PTK;
        setMaxLineWidth(48);
        setMaxBoldLineWidth(24);
        return true;
    }
    const QString src = source("initModel");
    if (!model.isEmpty())
        logWarning(kCategory, trAtol("Указана неизвестная модель: \"%1\"").arg(model), src);
    else
        logWarning(kCategory, trAtol("Не указана модель ККТ."), src);
    logWarning(kCategory, trAtol("Допустимые значения параметра [FISCAL_PRINTER]\\Model при указании типа \"ATOL\":"),
               src);
    logWarning(kCategory, QStringLiteral("FELIX_RK"), src);
    logWarning(kCategory, QStringLiteral("FPRINT_22PTK"), src);
    return false;
}

// The getters expose entries 1 to 3 of the statistics; entry 0 is reported by getShiftTotalizers
// as the change rounding.
int FP_Atol::auxValue1() const { return deviceState.shiftStatistics[1]; }
int FP_Atol::auxValue2() const { return deviceState.shiftStatistics[2]; }
int FP_Atol::auxValue3() const { return deviceState.shiftStatistics[3]; }

void FP_Atol::resetAuxValues()
{
    deviceState.shiftStatistics.fill(0);
    // Stored after the fill, so that the zeros are kept and not the old figures. Entry 0 is
    // cleared along with the rest.
    storeShiftStatistics();
}

bool FP_Atol::isCapable() const { return false; }
// Only state 1 counts: an expired shift, state 2, is not reported as open.
bool FP_Atol::isShiftOpen() const { return deviceState.shiftState == 1; }
bool FP_Atol::isShiftOver24h() const { return false; }
bool FP_Atol::isDocumentOpen() const { return deviceState.documentType != 0; }

bool FP_Atol::getDateRange(QDate &first, QDate &last) const
{
    // The register's dates are never read on this driver.
    first = QDate();
    last = QDate();
    // Both dates are null and therefore invalid, so the result is always false.
    return first.isValid() && last.isValid();
}

bool FP_Atol::getYearRange(int &first, int &last) const
{
    first = 0;
    last = 0;
    // Zero passes the range test, so this returns true with both years 0, while getDateRange
    // returns false.
    return first >= 0 && first <= 2100 && last >= 0 && last <= 2100;
}

int FP_Atol::getModeFlags(char &valid) const
{
    // The caller has to look at valid first: until a status query has been answered, the returned
    // number is just the initial 0.
    valid = deviceState.documentNumberRead ? 1 : 0;
    return deviceState.lastFiscalDocument;
}

MarkCheckStatus FP_Atol::markCheckResult() const
{
    return describeMarkCheckResult(0, 0, 0, 0, deviceState.markCheckResult);
}

// ---- shift, reports and queries

bool FP_Atol::requestStatus(FiscalCommandList &list)
{
    return appendStatusQuery(list, CFA_STOP);
}

bool FP_Atol::getPrinterReady(FiscalCommandList &list)
{
    // Unlike requestStatus, a failed query does not stop the list here.
    bool ok = appendStatusQuery(list, CFA_CONTINUE);
    if (deviceState.fnNumber.isEmpty()) {
        // The storage's number is read once.
        auto *cmd = command(atolFrameFnQuery(m_accessPassword), CFA_CONTINUE, AMC_FN_QUERY_DATA);
        cmd->intParams = {{FP10_FN_DATA_TYPE, FP10_FNDT_FN_INFO}};
        // The append stands before && so that it runs even when an earlier one failed. The same
        // order is used wherever ok is collected. The test for an empty number above is made while
        // the list is built, so lists built before the first answer each carry this query.
        ok = list.appendCommand(cmd) && ok;
    }
    return ok;
}

bool FP_Atol::wait4finishPrinting(FiscalCommandList &list) { return getPrinterReady(list); }

bool FP_Atol::openShift(FiscalCommandList &list, const QString &)
{
    bool ok = appendStatusQuery(list, CFA_STOP, IsShiftOpened{this});
    // The status frame accompanies several library calls in this class; it is AMC_OPEN_SHIFT that
    // makes this one open the shift.
    ok = list.appendCommand(command(atolFrameStatus(m_accessPassword), CFA_CONTINUE, AMC_OPEN_SHIFT)) && ok;
    return ok;
}

bool FP_Atol::printXReport(FiscalCommandList &list, const QString &)
{
    auto *cmd = command(atolFrameReport(m_accessPassword, kReportX), CFA_CONTINUE, AMC_REPORT);
    cmd->intParams = {{FP10_REPORT_TYPE, kReportX}};
    bool ok = list.appendCommand(cmd);
    return requestStatus(list) && ok;
}

bool FP_Atol::printZReport(FiscalCommandList &list, const QString &)
{
    auto *cmd = command(atolFrameZReport(m_accessPassword), CFA_CONTINUE, AMC_REPORT);
    cmd->intParams = {{FP10_REPORT_TYPE, kReportZ}};
    bool ok = list.appendCommand(cmd);
    // A Z report closes the shift, and isShiftOpen reads only the stored state, so the status is
    // asked again afterwards.
    return requestStatus(list) && ok;
}

// Queues the queries that fill totals with the shift's sums and counts. The checks keep the
// address of totals, so it must stay alive until the list has been processed. The change rounding
// is the exception: it is copied at once from the stored statistics.
bool FP_Atol::getShiftTotalizers(FiscalCommandList &list, RegisterCache &totals)
{
    totals.set(CashCurrency(deviceState.shiftStatistics[0]), RegisterCache::KindChangeRound);

    // Fiscal-storage totals of one receipt type: a sum and a count.
    const auto fnTotals = [this](quint8 registerNumber, int receiptType, int failAction, auto check) {
        // The receipt type goes into the frame and into the library parameters alike, and the two
        // have to agree. The command is returned without being appended.
        auto *cmd = command(atolFrameRegister(m_accessPassword, registerNumber, quint8(receiptType), 0), failAction,
                            AMC_FN_QUERY_DATA, check);
        cmd->intParams = {{FP10_FN_DATA_TYPE, FP10_FNDT_TOTALS}, {FP10_RECEIPT_TYPE, receiptType}, {FP10_COUNTER_KIND, 0}};
        return cmd;
    };
    bool ok = list.appendCommand(
        fnTotals(1, kReceiptSale, CFA_REPEAT, GetTotalRegister{this, &totals, RegisterCache::KindSalesRegister}));
    ok = list.appendCommand(fnTotals(1, kReceiptSaleReturn, CFA_REPEAT,
                                     GetTotalRegister{this, &totals, RegisterCache::KindRefundRegister}))
         && ok;

    // Each type's sums by its code, as its payments were registered; the
    // record holds four types per direction, codes 0..3, each once.
    QList<int> queried;
    QSet<qint32> codes;
    for (int i = 0; i < paymentTypeCount(); ++i) {
        const qint32 code = paymentTypeCode(i);
        // With codes 0, 1, 1, 3 the type at index 2 is skipped as a duplicate and 0, 1 and 3 are
        // queried. A fifth type is skipped even if its code is still free.
        if (i >= kPaymentCodes || code < 0 || code >= kPaymentCodes || codes.contains(code)) {
            logWarning(kCategory,
                       QStringLiteral("Payment type %1 \"%2\" (code %3) is not read from the register: only the first "
                                      "four types with distinct codes 0..3 are")
                           .arg(i)
                           .arg(paymentTypeName(i))
                           .arg(code),
                       source("getShiftTotalizers"));
            continue;
        }
        // Only accepted codes are remembered, so a rejected type does not block a later one.
        codes.insert(code);
        queried << i;
    }
    for (const int receiptType : {kReceiptSale, kReceiptSaleReturn}) {
        const int firstKind = receiptType == kReceiptSale ? RegisterCache::KindSalesPayment : RegisterCache::KindRefundsPayment;
        for (const int i : queried) {
            const qint32 code = paymentTypeCode(i);
            // The frame counts payment codes from 1, the library from 0, and the target slot
            // follows the type's index rather than its code. A type at index 2 with code 3 sends 4
            // in the frame and 3 to the library, and its sum belongs to firstKind + 2.
            auto *cmd = command(atolFrameRegister(m_accessPassword, 3, quint8(receiptType), quint8(code + 1)),
                                CFA_CONTINUE, AMC_QUERY_DATA, GetTotalRegister{this, &totals, firstKind + i});
            cmd->intParams = {{FP10_DATA_TYPE, FP10_DT_PAYMENT_SUM}, {FP10_RECEIPT_TYPE, receiptType},
                              {FP10_PAYMENT_TYPE, code}};
            ok = list.appendCommand(cmd) && ok;
        }
    }

    // The library parameters are the same as for the sums above; the frame's register number, the
    // check and the failure action differ.
    ok = list.appendCommand(fnTotals(6, kReceiptSale, CFA_CONTINUE,
                                     GetOperationRegister{this, &totals, RegisterCache::KindSalesCount}))
         && ok;
    ok = list.appendCommand(fnTotals(6, kReceiptSaleReturn, CFA_CONTINUE,
                                     GetOperationRegister{this, &totals, RegisterCache::KindRefundsCount}))
         && ok;
    return requestStatus(list) && ok;
}

bool FP_Atol::getCashDiscountTotals(FiscalCommandList &list, RegisterCache &totals, int)
{
    auto *cmd = command(atolFrameRegister(m_accessPassword, 10, 0, 0), CFA_CONTINUE, AMC_QUERY_DATA,
                        GetTotalRegister{this, &totals, RegisterCache::KindCashInDrawer});
    cmd->intParams = {{FP10_DATA_TYPE, FP10_DT_CASH_SUM}};
    return list.appendCommand(cmd);
}

bool FP_Atol::requestCashRegister(FiscalCommandList &list)
{
    // Asks for the same cash sum as getCashDiscountTotals, but without a check, so there is no
    // RegisterCache to keep alive.
    auto *cmd = command(atolFrameCashQuery(m_accessPassword), CFA_CONTINUE, AMC_QUERY_DATA);
    cmd->intParams = {{FP10_DATA_TYPE, FP10_DT_CASH_SUM}};
    return list.appendCommand(cmd);
}

bool FP_Atol::getFiscalReceiptNumber(FiscalCommandList &list, int)
{
    auto *cmd = command(atolFrameStatus(m_accessPassword), CFA_CONTINUE, AMC_FN_QUERY_DATA);
    cmd->intParams = {{FP10_FN_DATA_TYPE, FP10_FNDT_LAST_DOCUMENT}};
    return list.appendCommand(cmd);
}

// No library call answers these: they append nothing rather than a command
// the exchange would end the list on.
bool FP_Atol::requestMoneyRegister(FiscalCommandList &, int, bool) { return true; }
bool FP_Atol::requestDeviceType(FiscalCommandList &) { return true; }
bool FP_Atol::extraCommand116(FiscalCommandList &, int) { return true; }
bool FP_Atol::extraCommand117(FiscalCommandList &) { return true; }

// ---- receipts

bool FP_Atol::operatorLogin(FiscalCommandList &list, const QString &owner)
{
    QString name, inn;
    // Splits the owner text into the cashier's name and INN. The INN may come out empty, and its
    // tag is then left out instead of being sent blank.
    splitOwnerText(owner, name, inn);
    auto *cmd = command(atolFrameStatus(m_accessPassword), CFA_STOP, AMC_OPERATOR_LOGIN);
    cmd->stringParams = {{FP10_CASHIER_NAME_TAG, name}};
    if (!inn.isEmpty())
        cmd->stringParams.append({FP10_CASHIER_INN_TAG, inn});
    return list.appendCommand(cmd);
}

// Code 0 opens a sale receipt, 1 a sale return and 4 a non-fiscal document. Any other code appends
// nothing and still returns true, so true does not prove that a document was opened.
bool FP_Atol::openDocument(FiscalCommandList &list, int documentCode, const QString &owner)
{
    // Returns, corrections and the rest open nothing here.
    if (documentCode != 0 && documentCode != 1 && documentCode != 4)
        return true;
    const QByteArray frame = atolFrameOpenReceipt(m_accessPassword, quint8(documentCode));
    if (documentCode == 4)
        return list.appendCommand(command(frame, CFA_CONTINUE, AMC_BEGIN_NONFISCAL_DOCUMENT));
    // The cashier is registered ahead of the opening so that the new receipt carries the name.
    // Non-fiscal documents have already returned above and log nobody in.
    bool ok = operatorLogin(list, owner);
    auto *cmd = command(frame, CFA_CONTINUE, AMC_OPEN_RECEIPT);
    // The frame takes the document code itself, while the library counts from 1: code 0 becomes 1
    // and code 1 becomes 2.
    cmd->intParams = {{FP10_RECEIPT_TYPE, documentCode == 1 ? kReceiptSaleReturn : kReceiptSale}};
    return list.appendCommand(cmd) && ok;
}

bool FP_Atol::appendItem(FiscalCommandList &list, const QString &name, const CashCurrency &price,
                         const CashQuantity &quantity, int vatType, int section, const QString &mark, bool weighed,
                         const QString &industry)
{
    requestStatus(list); // refreshes the open document; its result does not count
    // Only the frame gets the shortened name; the library receives the full one below.
    auto *cmd = command(atolFrameItem(m_accessPassword, name.left(kItemNameFrameChars), price.value(),
                                      quantity.value(), vatType, section),
                        CFA_CONTINUE, AMC_REGISTRATION);
    cmd->stringParams = {{FP10_COMMODITY_NAME, name}};
    // Quantities are held in thousandths: 1500 is passed as 1.5, which for a weighed item means
    // 1.5 kg.
    cmd->doubleParams = {{FP10_PRICE, roubles(price)},
                         {FP10_QUANTITY, double(quantity.value()) / 1000.0},
                         {FP10_POSITION_SUM, 0.0}};
    // This assigns the whole list, so the marking parameters have to be appended after it or they
    // would be lost.
    cmd->intParams = {{FP10_TAX_TYPE, taxCode(vatType)}, {FP10_MEASUREMENT_UNIT, weighed ? kMeasureKilogram : kMeasurePiece}};
    if (!industry.isEmpty())
        cmd->byteArrayParams.append({FP10_INDUSTRY_REQUISITE_TAG, industryRequisite(industry)});
    if (!mark.isEmpty()) {
        cmd->intParams.append({FP10_MARKING_CODE_STATUS, kMarkStatusItemSold});
        cmd->intParams.append({FP10_MARKING_PROCESSING_MODE, kMarkProcessingMode});
        cmd->intParams.append({FP10_MARKING_FRACTIONAL, 0});
        cmd->intParams.append({FP10_MARKING_VALIDATION_RESULT, 0});
        // One byte per character, control characters such as the 0x1D separator included.
        cmd->byteArrayParams.append({FP10_MARKING_CODE, mark.toLatin1()});
    }
    return list.appendCommand(cmd);
}

bool FP_Atol::printRecItem(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                           const CashQuantity &quantity, int vatType, int section, int, const QString &itemValue,
                           int flag, int, const QString &extraText)
{
    // Only the lowest bit of flag matters: 1 and 5 both mean a weighed item, 4 does not.
    return appendItem(list, text, price, quantity, vatType, section, itemValue, (flag & 1) != 0, extraText);
}

// Takes the same path as printRecItem, but passes an empty industry value, for which appendItem
// leaves the requisite out.
bool FP_Atol::printRecRefund(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                             const CashQuantity &quantity, int vatType, int section, int, const QString &itemValue,
                             int flag)
{
    // The receipt is a return from its opening on; the line is a sale line.
    return appendItem(list, text, price, quantity, vatType, section, itemValue, (flag & 1) != 0, QString());
}

bool FP_Atol::printRecItemVoid(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                               const CashQuantity &quantity, int, int section)
{
    // The text may be cut twice, here and again to the line width in printLine_.
    printLine_(list, text.left(kVoidLineChars));
    // No library call voids a line: the command has no method, so the list
    // ends on it with an error instead of reporting a storno as done.
    return list.appendCommand(command(atolFrameStorno(m_accessPassword, price.value(), quantity.value(), section),
                                      CFA_CONTINUE, AMC_NONE));
}

// The receipt discount reaches the library through the receipt total.
bool FP_Atol::printReceiptDiscount(FiscalCommandList &, const QString &) { return true; }

// Settles the receipt in a fixed order: look for an open document, register the total, add the
// payments, close, confirm the closing and refresh the status. The results of the first two
// appends do not enter the return value.
bool FP_Atol::endFiscalDocument(FiscalCommandList &list, const QString &, const QString &)
{
    appendStatusQuery(list, CFA_STOP, IsOpenDocument{this});
    list.appendCommand(command(atolFrameStatus(m_accessPassword), CFA_CONTINUE, AMC_RECEIPT_TOTAL));
    bool ok = true;
    const std::array<CashCurrency, 4> &payments = receiptPayments();
    for (int i = 0; i < int(payments.size()); ++i) {
        const CashCurrency sum = payments[size_t(i)];
        // Unused payment types are left out, so with only the first sum set a single payment is
        // sent.
        if (sum == CashCurrency())
            continue;
        // The same shift by one as in getShiftTotalizers: index 0 is type 1 in the frame and code
        // 0 for the library. A sum of 50000 goes into the frame as kopecks and to the library as
        // 500.00 roubles.
        auto *cmd = command(atolFramePayment(m_accessPassword, i + 1, sum.value()), CFA_CONTINUE, AMC_PAYMENT);
        cmd->intParams = {{FP10_PAYMENT_TYPE, i}};
        cmd->doubleParams = {{FP10_PAYMENT_SUM, roubles(sum)}};
        ok = list.appendCommand(cmd) && ok;
    }
    // The sum is 0 because the payments were sent in commands of their own.
    ok = list.appendCommand(command(atolFrameClose(m_accessPassword, 1, 0), CFA_CONTINUE, AMC_CLOSE_RECEIPT)) && ok;
    // Closing can report an error although the document did reach the fiscal storage, so the
    // library is asked separately whether it is closed.
    ok = list.appendCommand(command(atolFrameStatus(m_accessPassword), CFA_CONTINUE, AMC_CHECK_DOCUMENT_CLOSED)) && ok;
    return requestStatus(list) && ok;
}

bool FP_Atol::printRecVoid(FiscalCommandList &list)
{
    appendStatusQuery(list, CFA_STOP, IsOpenDocument{this});
    return list.appendCommand(command(atolFrameCancel(m_accessPassword), CFA_CONTINUE, AMC_CANCEL_RECEIPT));
}

// Appends the same two commands as printRecVoid, but here a failed append of the status query also
// makes the result false.
bool FP_Atol::resetPrinter(FiscalCommandList &list)
{
    bool ok = appendStatusQuery(list, CFA_STOP, IsOpenDocument{this});
    return list.appendCommand(command(atolFrameCancel(m_accessPassword), CFA_CONTINUE, AMC_CANCEL_RECEIPT)) && ok;
}

// Ends the non-fiscal document that openDocument starts for code 4; fiscal receipts are closed by
// endFiscalDocument.
bool FP_Atol::closeDocument(FiscalCommandList &list, bool)
{
    bool ok = appendStatusQuery(list, CFA_STOP, IsOpenDocument{this});
    auto *cmd = command(atolFrameClose(m_accessPassword, 1, 0), CFA_CONTINUE, AMC_END_NONFISCAL_DOCUMENT);
    cmd->boolParams = {{FP10_PRINT_FOOTER, false}};
    ok = list.appendCommand(cmd) && ok;
    return requestStatus(list) && ok;
}

// More than a query: a cancel of the receipt is always appended behind it. Whether the exchange
// gets that far depends on the check, which receives the expected total in kopecks, and on
// CFA_STOP.
bool FP_Atol::testReceiptTotal(FiscalCommandList &list, const CashCurrency &expected, int)
{
    auto *cmd = command(atolFrameStatus(m_accessPassword), CFA_STOP, AMC_QUERY_DATA,
                        IsTotalRegisterWrong{this, expected.value()});
    cmd->intParams = {{FP10_DATA_TYPE, FP10_DT_RECEIPT_STATE}};
    bool ok = list.appendCommand(cmd);
    return list.appendCommand(command(atolFrameCancel(m_accessPassword), CFA_CONTINUE, AMC_CANCEL_RECEIPT)) && ok;
}

// Appends a status query and no cancel; the sum and the flag are not used. The cancel is part of
// the list that testReceiptTotal builds.
bool FP_Atol::cancelReceiptChecked(FiscalCommandList &list, const CashCurrency &, bool)
{
    return requestStatus(list);
}

bool FP_Atol::appendCashMovement(FiscalCommandList &list, const CashCurrency &amount, bool income)
{
    // The direction is chosen twice, for the frame and for the method code, and both must match.
    // The frame takes kopecks, the library parameter roubles.
    auto *cmd = command(income ? atolFrameCashIn(m_accessPassword, amount.value())
                               : atolFrameCashOut(m_accessPassword, amount.value()),
                        CFA_STOP, income ? AMC_CASH_INCOME : AMC_CASH_OUTCOME);
    cmd->doubleParams = {{FP10_SUM, roubles(amount)}};
    return list.appendCommand(cmd);
}

bool FP_Atol::printRecCashIn(FiscalCommandList &list, const CashCurrency &amount)
{
    return appendCashMovement(list, amount, true);
}

bool FP_Atol::printRecCashOut(FiscalCommandList &list, const CashCurrency &amount)
{
    return appendCashMovement(list, amount, false);
}

// ---- printing

bool FP_Atol::appendText(FiscalCommandList &list, const QString &text)
{
    auto *cmd = command(atolFrameText(m_accessPassword, text), CFA_CONTINUE, AMC_PRINT_TEXT);
    cmd->stringParams = {{FP10_TEXT, text}};
    return list.appendCommand(cmd);
}

bool FP_Atol::printLine_(FiscalCommandList &list, const QString &text)
{
    // Text beyond the line width is dropped, not wrapped: 32 characters remain on FELIX_RK and 48
    // on FPRINT_22PTK. appendText itself does not cut.
    return appendText(list, text.left(getMaxLineWidth()));
}

// No bold print on this driver.
bool FP_Atol::printBoldLine_(FiscalCommandList &list, const QString &text) { return printLine_(list, text); }

bool FP_Atol::feedPaper(FiscalCommandList &list, int lines, int)
{
    bool ok = true;
    // Each empty text line feeds one line of paper. Zero or a negative count appends nothing and
    // returns true.
    for (int i = 0; i < lines; ++i)
        ok = appendText(list, QString()) && ok;
    return ok;
}

bool FP_Atol::printBarcode(FiscalCommandList &list, const QString &digits)
{
    const QString full = withEan13Digit(digits);
    // Only FPRINT_22PTK gets a real barcode frame; otherwise the digits stand in a text frame.
    // Either way the frame holds the completed number, while the library parameter below gets the
    // digits as they were passed in.
    const QByteArray frame = m_modelCode == ATOL_MODEL_FPRINT_22PTK ? atolFrameBarcode(m_accessPassword, full)
                                                                   : atolFrameText(m_accessPassword, full);
    auto *cmd = command(frame, CFA_CONTINUE, AMC_PRINT_BARCODE);
    cmd->intParams = {{FP10_BARCODE_TYPE, kBarcodeEan13}, {FP10_ALIGNMENT, kAlignCenter}};
    cmd->stringParams = {{FP10_BARCODE, digits}};
    cmd->boolParams = {{FP10_BARCODE_PRINT_TEXT, true}};
    return list.appendCommand(cmd);
}

bool FP_Atol::printQrCode(FiscalCommandList &list, const QString &text, int, int)
{
    auto *cmd = command(atolFrameText(m_accessPassword, text), CFA_CONTINUE, AMC_PRINT_BARCODE);
    // The module size is fixed; the two integer arguments of the method have no effect.
    cmd->intParams = {{FP10_BARCODE_TYPE, kBarcodeQr}, {FP10_ALIGNMENT, kAlignCenter}, {FP10_BARCODE_SCALE, kQrModuleSize}};
    cmd->stringParams = {{FP10_BARCODE, text}};
    return list.appendCommand(cmd);
}

bool FP_Atol::beep(FiscalCommandList &list)
{
    return list.appendCommand(command(atolFrameBeep(m_accessPassword), CFA_CONTINUE, AMC_BEEP));
}

bool FP_Atol::openDrawer(FiscalCommandList &list, int)
{
    return list.appendCommand(command(atolFrameDrawer(m_accessPassword), CFA_CONTINUE, AMC_OPEN_DRAWER));
}

// ---- marking codes

bool FP_Atol::checkProductMark(FiscalCommandList &list, const QString &mark, const QString &, int, int &)
{
    // A validation still running is ended first.
    bool ok = list.appendCommand(
        command(atolFrameStatus(m_accessPassword), CFA_CONTINUE, AMC_CANCEL_MARKING_CODE_VALIDATION));
    // Starts the validation without waiting for its result, which is why one may still be running
    // when the next mark arrives. The code is passed as a string here but as bytes in appendItem,
    // and with status 256 instead of 0. The int reference is left unwritten.
    auto *cmd = command(atolFrameStatus(m_accessPassword), CFA_CONTINUE, AMC_BEGIN_MARKING_CODE_VALIDATION);
    cmd->intParams = {{FP10_MARKING_CODE_STATUS, kMarkStatusPieceSold},
                      {FP10_MARKING_PROCESSING_MODE, kMarkProcessingMode},
                      {FP10_MARKING_FRACTIONAL, 0}};
    cmd->stringParams = {{FP10_MARKING_CODE, mark}};
    cmd->boolParams = {{FP10_MARKING_WAIT_FOR_RESULT, false}};
    return list.appendCommand(cmd) && ok;
}

// The code was accepted while the validation ran.
bool FP_Atol::acceptProductMark(FiscalCommandList &list, int) { return requestStatus(list); }

// ---- the cash-void watch

void FP_Atol::connectCashVoidWatch() { connectErrorState(); }

// Starts the watch. Qt::UniqueConnection keeps a repeated call from connecting twice, which would
// count each report double. Such a call returns false, so false can also mean that the watch was
// already connected.
bool FP_Atol::connectErrorState()
{
    m_watchFlag = true;
    return bool(connect(this, qOverload<bool>(&FP_AtolExchange::errorState), this, &FP_Atol::changeCashVoidState,
                        Qt::UniqueConnection));
}

// Ends the watch after kCashVoidReports reports in a row without an error; one error starts the
// count again. If the limit were 3, the reports good, good, error, good, good, good would end it
// at the sixth.
void FP_Atol::changeCashVoidState(bool error)
{
    if (error) {
        m_watchCount = 0;
        return;
    }
    if (++m_watchCount < kCashVoidReports)
        return;
    m_watchFlag = false;
    m_watchCount = 0;
    // The slot disconnects itself, so later reports are not counted until connectErrorState is
    // called again.
    disconnect(this, qOverload<bool>(&FP_AtolExchange::errorState), this, &FP_Atol::changeCashVoidState);
}

// ---- what this driver does not do

bool FP_Atol::cutReceipt(FiscalCommandList &) { return true; }
bool FP_Atol::restartKKT(FiscalCommandList &) { return true; }
// True means here that there was nothing to append, not that the register did anything: its clock
// is left alone.
bool FP_Atol::setTime(FiscalCommandList &, const QTime &) { return true; }
bool FP_Atol::setDate(FiscalCommandList &, const QDate &) { return true; }
bool FP_Atol::syncFnDocumentState(FiscalCommandList &, const QString &, const CashCurrency &, const CashCurrency &)
{
    return true;
}
bool FP_Atol::printCode128(FiscalCommandList &, const QString &) { return true; }
bool FP_Atol::printFontLine(FiscalCommandList &, int, const QString &) { return true; }
bool FP_Atol::printCliche(FiscalCommandList &) { return true; }
bool FP_Atol::printGraphicsEx(FiscalCommandList &, int, int) { return true; }
// Marks and industry values go with the item line.
bool FP_Atol::addIdentificationMark(FiscalCommandList &, const QString &, int) { return true; }
bool FP_Atol::setSectoralData(FiscalCommandList &, const QString &) { return true; }
bool FP_Atol::setDocumentPrintOn(FiscalCommandList &) { return true; }
bool FP_Atol::setDocumentPrintOff(FiscalCommandList &) { return true; }

// From here on the answer is false, which lets a caller tell these operations from the ones above
// that pass as done without a command.
bool FP_Atol::fetchTaxPassword(FiscalCommandList &) { return false; }
bool FP_Atol::requestMoneyRegister2(FiscalCommandList &, int) { return false; }
bool FP_Atol::requestOperationRegister(FiscalCommandList &, int) { return false; }
bool FP_Atol::printHeaderLine(FiscalCommandList &, const QString &, int) { return false; }
bool FP_Atol::hasCapability95(quint32, quint32) const { return false; }
bool FP_Atol::hasCapability96(quint32, quint32) const { return false; }
bool FP_Atol::loadGraphics(FiscalCommandList &, int, const QByteArray &) { return false; }
bool FP_Atol::printGraphics(FiscalCommandList &, int, int) { return false; }
bool FP_Atol::loadGraphicsExt(FiscalCommandList &, int, const QByteArray &) { return false; }
bool FP_Atol::printSubtotal(FiscalCommandList &) { return false; }
bool FP_Atol::printShiftPeriodFiscalReport(FiscalCommandList &, int) { return false; }
bool FP_Atol::printDatePeriodFiscalReport(FiscalCommandList &, int, const QDate &, const QDate &, int) { return false; }
