/*
 * Turns each operation of the cash desk into a list of command frames for the fiscal register, and
 * sends nothing itself. Model, protocol level, line widths, firmware build and payments are read
 * while a list is built; the checks attached to commands act later, when the answers arrive. A
 * failed check repeats its command, skips the next one or ends the list, so the order of commands
 * carries the logic. Methods return false when a command could not be added or the request cannot
 * be served, and true with nothing added when there is nothing to do. Replies land in the shared
 * device state, from which the query methods answer.
 */
#include "fiscal/fp_shtrih.h"

#include "core/logwriter.h"
#include "core/utcclock.h"
#include "fiscal/code128.h"
#include "fiscal/fp_shtrihchecks.h"
#include "fiscal/fp_shtrihcmd.h"
#include "fiscal/registercache.h"
#include "fiscal/shtrihcommands.h"
#include "receipt/paymenttypes.h"
#include "receipt/productmark.h"

#include <QDateTime>
#include <QTextCodec>

#include <qrcodegen.hpp>

#include <memory>
#include <stdexcept>

using namespace shtrih;

namespace {

// One supported model. Code 0 must stay free, because initModel uses it for a model that is not
// known yet.
struct ModelEntry
{
    const char *name;
    int code;
    int level;
    quint32 sensors;
};

// Model names as FISCAL_PRINTER/Model gives them, with their code, protocol
// level and the paper and cover sensors the model has.
const ModelEntry kModels[] = {
    {"SHTRIH_FR_F_03", 1, FP_Shtrih::PL_EKLZ, 0x36D},
    {"ELVES_MINI_FR_F", 2, FP_Shtrih::PL_EKLZ, 8},
    {"FELIX_R_F", 3, FP_Shtrih::PL_EKLZ, 12},
    {"SHTRIH_FR_K", 4, FP_Shtrih::PL_EKLZ, 0x36D},
    {"SHTRIH_950K_01_02", 5, FP_Shtrih::PL_EKLZ, 0x30D},
    {"ELVES_FR_K", 6, FP_Shtrih::PL_EKLZ, 0x240},
    {"SHTRIH_MINI_FR_K_01_02", 7, FP_Shtrih::PL_EKLZ, 0x209},
    {"SHTRIH_FR_F_04", 8, FP_Shtrih::PL_EKLZ, 0x36D},
    {"SHTRIH_FR_F_KAZ", 9, FP_Shtrih::PL_EKLZ, 0x36D},
    {"SHTRIH_FR_F_BEL", 10, FP_Shtrih::PL_EKLZ, 0x36D},
    {"SHTRIH_950F", 11, FP_Shtrih::PL_EKLZ, 0x30D},
    {"SHTRIH_COMBO_FR_K_01_02", 12, FP_Shtrih::PL_EKLZ, 0x248},
    {"SHTRIH_500", 13, FP_Shtrih::PL_EKLZ, 0x240},
    {"SHTRIH_KIOSK_FR_K", 14, FP_Shtrih::PL_EKLZ, 0x248},
    {"RETAIL_01F", 22, FP_Shtrih::PL_FN, 0x209},
    {"SHTRIH_M_PTK", 239, FP_Shtrih::PL_PTK, 0x209},
    {"MSTAR_TK", 250, FP_Shtrih::PL_EKLZ, 0x209},
    {"SHTRIH_FR_01F", 1004, FP_Shtrih::PL_FN, 0x36D},
    {"SHTRIH_MINI_01F", 1007, FP_Shtrih::PL_FN, 0x209},
    {"SHTRIH_M_01F", 1250, FP_Shtrih::PL_FN, 0x209},
    {"SHTRIH_M_02F", 2250, FP_Shtrih::PL_FN, 0x209},
};

// Model codes that steer single steps.
constexpr int kModelFrK = 4;
// modelCode is compared with these when lists are built: they choose the graphics commands, the
// cliché sequence, the QR form and the way a shift is opened and closed.
constexpr int kModelMiniFrK = 7;
constexpr int kModelMstar = 250;
constexpr int kModelM02F = 2250;

// Fiscal data format requisites (tags).
constexpr int kTagCustomerContact = 1008;
constexpr int kTagQuantityMeasure = 2108;
constexpr int kTagProductCode = 1162;
constexpr int kTagCorrectionType = 1173;
constexpr int kTagCorrectionDate = 1178;
constexpr int kTagAdditionalRequisite = 1192;
constexpr int kTagCashierInn = 1203;
constexpr int kTagCustomerInn = 1228;
constexpr int kTagCustomerData = 1256;
constexpr char kPieceMeasure = 41; // "штука"

// Table fields.
constexpr int kOperatorTable = 2, kOperatorRow = 30, kOperatorField = 2, kOperatorNameBytes = 64;
constexpr int kPrintTable = 17, kPrintRow = 1, kPrintField = 7;

// Registers.
constexpr int kCashInDrawer = 241;
// Money registers, read with command 1A. Departments and payment codes advance by 4, and refunds
// lie 2 above sales: department 2 has its sales in 121 + 4 = 125 and its refunds in 127.
constexpr int kSaleDiscounts = 185;
constexpr int kDepartmentSales = 121;
constexpr int kPaymentSales = 193;
// Operation registers, read with command 1B. Their numbers are a separate range from the money
// registers above, so the two commands must not be swapped.
constexpr int kSaleReceipts = 144, kRefundReceipts = 146;
constexpr int kSaleReceiptNumber = 148, kRefundReceiptNumber = 150;

constexpr int kHeaderTitleBytes = 30;
// printQrCode cuts longer text to this many characters before encoding it.
constexpr int kQrMaxChars = 190;
constexpr int kQrBlockBytes = 64;
constexpr int kDefaultQrModule = 5;

const QString kSource = QStringLiteral("FP_Shtrih::");

} // namespace

FP_Shtrih::FP_Shtrih(bool debug, const QString &storageDirectory, QObject *parent)
    : FP_ShtrihExchange(debug, storageDirectory, parent)
{
    // Windows-1251 uses one byte a character, so line widths counted in characters and the byte
    // widths of deviceText agree. A multi-byte codec would break that match and could cut a
    // character in half.
    setDevicePassword(shtrih::kDefaultPassword);
    setCodecName(QStringLiteral("Windows-1251"));
}

FP_Shtrih::~FP_Shtrih() = default;

// Binds a frame to the check of its answer and to what happens when that check fails. Checks keep
// a pointer to this driver, which therefore has to outlive the list.
template <typename Check>
bool FP_Shtrih::add(FiscalCommandList &list, const QByteArray &frame, int failAction, const Check &check,
                    int repeatDelayMs)
{
    return list.appendCommand(new FP_ShtrihCmd<Check>(frame, failAction, check, repeatDelayMs));
}

// The plain form, for commands whose answer does not steer the list.
bool FP_Shtrih::add(FiscalCommandList &list, const QByteArray &frame)
{
    return add(list, frame, CFA_CONTINUE, EmptyFunctor());
}

// ---- set-up, models and state

int FP_Shtrih::printerType() const { return FPT_SHTRIH; }

// An unknown name is not an error: the method still returns true and keeps the protocol level and
// sensors already set, changing only the code to 0. The name must match the table exactly,
// including case.
bool FP_Shtrih::initModel(const QString &model)
{
    for (const ModelEntry &m : kModels) {
        if (model == QLatin1String(m.name)) {
            setModelIdentity(m.code, m.level, m.sensors);
            return true;
        }
    }
    // Unknown or "AUTO": the device type answer decides later.
    setModelIdentity(0, protocolLevel, sensorMask);
    return true;
}

// Goes through the name so that code, level and sensors are set together from one table row. A
// code that is not in the table behaves like "AUTO".
void FP_Shtrih::selectModelByCode(int code)
{
    for (const ModelEntry &m : kModels) {
        if (m.code == code) {
            initModel(QLatin1String(m.name));
            return;
        }
    }
    initModel(QStringLiteral("AUTO"));
}

// Kind 0 selects the model by its code and kind 1 sets the command timeout; other kinds are
// ignored.
void FP_Shtrih::setNumericOption(int kind, int value)
{
    if (kind == 0)
        selectModelByCode(value);
    else if (kind == 1)
        setCommandTimeoutMs(value);
}

// Mode 2 is an open shift and mode 3 one past 24 hours. A low half-byte of 8 means an open
// document, which also implies an open shift: 0x18 gives 8 after the mask and counts, whatever the
// high half says.
bool FP_Shtrih::isShiftOpen() const
{
    const int mode = deviceState().ecrMode;
    return mode == 2 || mode == 3 || (mode & 0x0F) == 8;
}

bool FP_Shtrih::isShiftOver24h() const { return deviceState().ecrMode == 3; }
bool FP_Shtrih::isDocumentOpen() const { return (deviceState().ecrMode & 0x0F) == 8; }

// Both dates are written even when the answer is false, so callers must look at the result before
// using them.
bool FP_Shtrih::getDateRange(QDate &first, QDate &last) const
{
    first = deviceState().fmFirstDate;
    last = deviceState().fmLastDate;
    return first.isValid() && last.isValid();
}

bool FP_Shtrih::getYearRange(int &first, int &last) const
{
    first = deviceState().fmFirstShift;
    last = deviceState().fmLastShift;
    return first >= 0 && first <= 2100 && last >= 0 && last <= 2100;
}

// The returned number is the last document number of the fiscal storage; it means something only
// when valid comes back as 1.
int FP_Shtrih::getModeFlags(char &valid) const
{
    valid = deviceState().fnStatusValid ? 1 : 0;
    return deviceState().fnLastDocumentNumber;
}

qint64 FP_Shtrih::getTaxpayerNumber() const { return qint64(deviceState().taxpayerNumber); }
int FP_Shtrih::maxReceiptItems() const { return kMaxReceiptItems; }
bool FP_Shtrih::isCapable() const { return true; }
bool FP_Shtrih::hasCapability95(quint32, quint32) const { return true; }
bool FP_Shtrih::hasCapability96(quint32, quint32) const { return true; }
void FP_Shtrih::reservedHook(quint32, quint32) {}
// Adds nothing and reports failure, since a receipt is finished by endFiscalDocument here.
bool FP_Shtrih::closeDocument(FiscalCommandList &, bool) { return false; }

// Filled by running the list of fetchTaxPassword. Zero stands for a password not read yet, and
// negative values are folded into it.
int FP_Shtrih::taxPassword() const
{
    const int value = deviceState().dumpValue;
    return value > 0 ? value : 0;
}

// Gives exactly width bytes: longer text is cut after encoding, shorter text is padded with zero
// bytes. With a width of 10, a 4-letter word gets 6 zeros. A width of zero or less gives no bytes
// at all, so a line queued before its width is known carries no text.
QByteArray FP_Shtrih::deviceText(const QString &text, int width) const
{
    if (width <= 0)
        return QByteArray();
    QByteArray bytes = encodeText(text).left(width);
    bytes.append(QByteArray(width - bytes.size(), '\0'));
    return bytes;
}

void FP_Shtrih::splitCashierText(const QString &text, QString &name, QString &inn)
{
    splitOwnerText(text, name, inn);
}

// Reads the operator name from the device table and writes it only if it differs. The check
// receives the same zero-padded 64 bytes that would be written, so the comparison covers the whole
// field. The write has to stay directly after the read, as it is the step skipped on a match.
bool FP_Shtrih::setCashierName(FiscalCommandList &list, const QString &name)
{
    if (!isFnRegister() || name.isEmpty())
        return true;
    const QByteArray value = deviceText(name, kOperatorNameBytes);
    bool ok = add(list, shtrihCommand1F(devicePassword(), kOperatorTable, kOperatorRow, kOperatorField),
                  CFA_SKIP_NEXT, IsOwnerChanged(this, value));
    ok = add(list, shtrihCommand1E(devicePassword(), kOperatorTable, kOperatorRow, kOperatorField, value)) && ok;
    return ok;
}

// ---- receipts and payments

bool FP_Shtrih::openDocument(FiscalCommandList &list, int documentCode, const QString &owner)
{
    QString name, inn;
    splitCashierText(owner, name, inn);
    bool ok = setCashierName(list, name);
    if (documentCode < 0)
        return ok;
    if (isFnRegister()) {
        ok = openShift(list, owner) && ok;
        ok = add(list, shtrihCommand11(devicePassword()), CFA_REPEAT, IsShiftOpened(this), 250) && ok;
    }
    ok = add(list, shtrihCommand8D(devicePassword(), documentCode)) && ok;
    if (isFnRegister() && !inn.isEmpty())
        ok = sendTlvData(list, kTagCashierInn, inn) && ok;
    return ok;
}

// Builds the frame without adding it; type 1 is a sale and type 2 a refund. The form is chosen by
// the firmware build known now, so a build still at 0 takes the form with the tax computed here.
QByteArray FP_Shtrih::operationFrame(int operationType, const QString &text, const CashCurrency &price,
                                     const CashQuantity &quantity, int tax, int department, int paymentSubject) const
{
    const QByteArray name = deviceText(text, normalLineWidth());
    // The firmware computes the tax amount itself from build 19018 when it is sent as zeros.
    if (deviceState().firmwareBuild < 19018)
        return shtrihCommandFF46(devicePassword(), quantity, price, department, tax, name, operationType,
                                 paymentSubject);
    return shtrihCommandFF46ZeroTax(devicePassword(), quantity, price, department, tax, name, operationType,
                                    paymentSubject);
}

// The mark must follow its operation directly, with no other item between them. Registers without
// fiscal storage use the older sale command, and there the payment subject and the mark are not
// sent.
bool FP_Shtrih::printRecItem(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                             const CashQuantity &quantity, int tax, int department, int paymentSubject,
                             const QString &markingCode, int, int markKind, const QString &)
{
    if (!isFnRegister())
        return add(list, shtrihCommand80(devicePassword(), quantity, price, department, tax,
                                         deviceText(text, normalLineWidth())));
    bool ok = add(list, operationFrame(1, text, price, quantity, tax, department, paymentSubject));
    ok = addIdentificationMark(list, markingCode, markKind) && ok;
    return ok;
}

bool FP_Shtrih::printRecRefund(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                               const CashQuantity &quantity, int tax, int department, int paymentSubject,
                               const QString &markingCode, int)
{
    if (!isFnRegister())
        return add(list, shtrihCommand82(devicePassword(), quantity, price, department, tax,
                                         deviceText(text, normalLineWidth())));
    bool ok = add(list, operationFrame(2, text, price, quantity, tax, department, paymentSubject));
    // Mark kind 0 keeps the quantity measure tag out of a refund.
    ok = addIdentificationMark(list, markingCode, 0) && ok;
    return ok;
}

bool FP_Shtrih::printRecItemVoid(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                                 const CashQuantity &quantity, int tax, int department)
{
    return add(list,
               shtrihCommand84(devicePassword(), quantity, price, department, tax, deviceText(text, normalLineWidth())));
}

// The subtotal command goes first and the reduction is applied after it. The amount is read from
// the driver while the list is built, so it has to be set beforehand.
bool FP_Shtrih::printReceiptDiscount(FiscalCommandList &list, const QString &text)
{
    bool ok = add(list, shtrihCommand89(devicePassword()));
    ok = add(list, shtrihCommand86(devicePassword(), receiptDiscount(), deviceText(text, normalLineWidth()))) && ok;
    return ok;
}

bool FP_Shtrih::printSubtotal(FiscalCommandList &list)
{
    return add(list, shtrihCommand89(devicePassword()));
}

// Payments and discount are taken from the driver now, not when the list runs, so both must be set
// before this call. With fiscal storage the closing command carries the discount itself; without
// it, a nonzero discount goes ahead as a command of its own.
bool FP_Shtrih::endFiscalDocument(FiscalCommandList &list, const QString &customerContact,
                                  const QString &customerInn)
{
    // No open receipt: the list ends here, successfully.
    bool ok = add(list, shtrihCommand11(devicePassword()), CFA_STOP, IsOpenDocument(this));
    QString closingText;
    if (!customerContact.isEmpty()) {
        closingText = tr("Адрес покупателя: %1").arg(customerContact);
        if (isFnRegister())
            ok = add(list, shtrihCommandFF0CText(devicePassword(), kTagCustomerContact, customerContact)) && ok;
    }
    const std::array<CashCurrency, 4> &pay = receiptPayments();
    if (isFnRegister()) {
        if (!customerInn.isEmpty()) {
            // The customer INN is nested inside the customer data tag and must be exactly 12
            // characters: a 10-digit INN gets two trailing spaces, and anything longer is cut.
            const QByteArray inner =
                makeTextTlv(kTagCustomerInn, customerInn.leftJustified(12, QLatin1Char(' '), true));
            ok = add(list, shtrihCommandFF0C(devicePassword(), kTagCustomerData, inner)) && ok;
        }
        ok = add(list, shtrihCommandFF45(devicePassword(), pay[0], pay[1], pay[2], pay[3], int(receiptDiscount().value()),
                                         deviceText(closingText, normalLineWidth())))
             && ok;
        // The storage status is requested last, so that the device state reflects the receipt just
        // closed.
        ok = add(list, shtrihCommandFF01(devicePassword())) && ok;
        return ok;
    }
    if (receiptDiscount() != CashCurrency())
        ok = printReceiptDiscount(list, tr("ОКРУГЛЕНИЕ")) && ok;
    ok = add(list, shtrihCommand85(devicePassword(), pay[0], pay[1], pay[2], pay[3], 0,
                                   deviceText(closingText, normalLineWidth())))
         && ok;
    return ok;
}

// With no receipt open the check ends the list before the cancel command, so calling this on an
// idle device does not fail.
bool FP_Shtrih::printRecVoid(FiscalCommandList &list)
{
    bool ok = add(list, shtrihCommand11(devicePassword()), CFA_STOP, IsOpenDocument(this));
    ok = add(list, shtrihCommand88(devicePassword())) && ok;
    return ok;
}

// Cancels only on a mismatch: while the register holds the expected amount the check fails and the
// list stops before the cancel command.
bool FP_Shtrih::cancelReceiptChecked(FiscalCommandList &list, const CashCurrency &expected, bool refund)
{
    bool ok = add(list, shtrihCommand1A(devicePassword(), refund ? 66 : 64), CFA_STOP,
                  IsDiscountRegisterWrong(this, expected));
    ok = add(list, shtrihCommand88(devicePassword())) && ok;
    return ok;
}

// Adds up the receipt sums of the 16 departments on the device and cancels the receipt if the
// total is not the expected one. A matching total stops the list just before the cancel command.
bool FP_Shtrih::testReceiptTotal(FiscalCommandList &list, const CashCurrency &expected, int documentKind)
{
    // The sum starts from zero when the list is built; the running commands then add to it.
    deviceState().registerAccumulator = 0;
    // Receipt sums of departments 1..16: sales from register 0, returns of sales from 2.
    const int base = (documentKind == 0 || documentKind == 4) ? 0 : 2;
    bool ok = true;
    // Fifteen reads only accumulate: department 3 of a sale is register 4 * 2 + 0 = 8. The
    // sixteenth, register 60 or 62, is kept apart because its check also compares the finished
    // sum.
    for (int k = 0; k < 15; ++k)
        ok = add(list, shtrihCommand1A(devicePassword(), 4 * k + base), CFA_STOP, TotalRegisterAccumulator(this)) && ok;
    ok = add(list, shtrihCommand1A(devicePassword(), 60 + base), CFA_STOP, IsTotalRegisterWrong(this, expected)) && ok;
    ok = add(list, shtrihCommand88(devicePassword())) && ok;
    return ok;
}

bool FP_Shtrih::printRecCashIn(FiscalCommandList &list, const CashCurrency &amount)
{
    return add(list, shtrihCommand50(devicePassword(), amount));
}

bool FP_Shtrih::printRecCashOut(FiscalCommandList &list, const CashCurrency &amount)
{
    return add(list, shtrihCommand51(devicePassword(), amount));
}

bool FP_Shtrih::openDrawer(FiscalCommandList &list, int drawer)
{
    return add(list, shtrihCommand28(devicePassword(), drawer));
}

// The status is repeated, 400 ms apart, until the paper may be cut; cutting earlier could catch a
// receipt that is still printing.
bool FP_Shtrih::cutReceipt(FiscalCommandList &list)
{
    bool ok = add(list, shtrihCommand11(devicePassword()), CFA_REPEAT, CanCutPaper{this}, 400);
    ok = add(list, shtrihCommand25(devicePassword(), 1)) && ok;
    return ok;
}

bool FP_Shtrih::printLine_(FiscalCommandList &list, const QString &text)
{
    return add(list, shtrihCommand17(devicePassword(), 3, deviceText(text, normalLineWidth())));
}

// Bold lines have their own, separately measured width; using the normal one would give the frame
// the wrong length.
bool FP_Shtrih::printBoldLine_(FiscalCommandList &list, const QString &text)
{
    return add(list, shtrihCommand12(devicePassword(), 3, deviceText(text, boldLineWidth())));
}

bool FP_Shtrih::printFontLine(FiscalCommandList &list, int font, const QString &text)
{
    return add(list, shtrihCommand2F(devicePassword(), 0x22, font, deviceText(text, normalLineWidth())));
}

bool FP_Shtrih::printHeaderLine(FiscalCommandList &list, const QString &text, int number)
{
    return add(list, shtrihCommand18(devicePassword(), deviceText(text, kHeaderTitleBytes), number));
}

// The frame takes the tape flags before the number of lines, the reverse of this method's
// parameters.
bool FP_Shtrih::feedPaper(FiscalCommandList &list, int lines, int flags)
{
    return add(list, shtrihCommand29(devicePassword(), flags, lines));
}

// Depends on the model code known now; a model still unknown takes the default branch.
bool FP_Shtrih::printCliche(FiscalCommandList &list)
{
    switch (modelCode) {
    case 1:
    case 8:
    case 9:
    case 10:
        // These print the cliché with the receipt themselves.
        return wait4finishPrinting(list);
    case kModelMstar: {
        // This model needs a non-fiscal document around the cliché. If the device cannot print
        // one, the list stops before E2; if E2 opened nothing, it stops before E3 and 52.
        bool ok = add(list, shtrihCommand11(devicePassword()), CFA_STOP, CanPrintNonFiscal(this));
        ok = add(list, shtrihCommandE2(devicePassword())) && ok;
        ok = add(list, shtrihCommand11(devicePassword()), CFA_STOP, IsOpenDocument(this)) && ok;
        ok = add(list, shtrihCommandE3(devicePassword())) && ok;
        ok = add(list, shtrihCommand52(devicePassword())) && ok;
        return ok;
    }
    default:
        return add(list, shtrihCommand52(devicePassword()));
    }
}

// Adds a barrier: later commands of the list wait until the printer reports that printing has
// ended, asked every 500 ms.
bool FP_Shtrih::wait4finishPrinting(FiscalCommandList &list)
{
    return add(list, shtrihCommand11(devicePassword()), CFA_REPEAT, isPrintingFinished(this), 500);
}

// ---- reports, registers and service operations

bool FP_Shtrih::printXReport(FiscalCommandList &list, const QString &cashier)
{
    QString name, inn;
    splitCashierText(cashier, name, inn);
    bool ok = setCashierName(list, name);
    if (!printReports())
        ok = setDocumentPrintOff(list) && ok;
    ok = add(list, shtrihCommand40(devicePassword())) && ok;
    return ok;
}

// Runs in the order the device expects: cashier name, printing mode, shift check, start of
// closing, cashier INN, closing report. Name and printing mode come before the shift check, so
// they are applied even when no shift is open.
bool FP_Shtrih::printZReport(FiscalCommandList &list, const QString &cashier)
{
    QString name, inn;
    splitCashierText(cashier, name, inn);
    bool ok = setCashierName(list, name);
    if (!printReports())
        ok = setDocumentPrintOff(list) && ok;
    // No open shift: nothing to close, the list ends successfully.
    ok = add(list, shtrihCommand11(devicePassword()), CFA_STOP, CanPrintZreport(this)) && ok;
    // The INN has to arrive between the start of closing and the report. The model left out here
    // gets the report command alone, without the INN.
    if (isFnRegister() && modelCode != kModelM02F) {
        ok = add(list, shtrihCommandFF42(devicePassword())) && ok;
        if (!inn.isEmpty())
            ok = sendTlvData(list, kTagCashierInn, inn) && ok;
    }
    ok = add(list, shtrihCommand41(devicePassword())) && ok;
    // Refreshes the device state, so that isShiftOpen sees the result of the report.
    ok = add(list, shtrihCommand11(devicePassword())) && ok;
    return ok;
}

// Each check guards exactly one following command, so a step placed between a check and its
// command would change what is skipped. With a closed shift the run is check, start of opening,
// check, INN, status, check, opening.
bool FP_Shtrih::openShift(FiscalCommandList &list, const QString &cashier)
{
    if (!isFnRegister())
        return true;
    QString name, inn;
    splitCashierText(cashier, name, inn);
    // Each status check skips the step after it while the shift is open, so
    // an open shift is left alone and a closed one is opened.
    bool ok = add(list, shtrihCommand11(devicePassword()), CFA_SKIP_NEXT, IsShiftClosed(this));
    if (modelCode != kModelM02F) {
        ok = add(list, shtrihCommandFF41(devicePassword())) && ok;
        ok = add(list, shtrihCommand11(devicePassword()), CFA_SKIP_NEXT, IsShiftClosed(this)) && ok;
        if (!inn.isEmpty())
            ok = sendTlvData(list, kTagCashierInn, inn) && ok;
    }
    // Without an INN, or on the model passed over above, the preceding check skips this status
    // request instead of the opening itself, and the next check still decides.
    ok = requestStatus(list) && ok;
    ok = add(list, shtrihCommand11(devicePassword()), CFA_SKIP_NEXT, IsShiftClosed(this)) && ok;
    ok = add(list, shtrihCommandE0(devicePassword())) && ok;
    return ok;
}

// An empty list counts as success, so a register without fiscal storage, or a switched-off option,
// simply needs no restart.
bool FP_Shtrih::restartKKT(FiscalCommandList &list)
{
    if (!isFnRegister() || !restartAfterZ())
        return true;
    return add(list, shtrihCommandFEF3(devicePassword()));
}

bool FP_Shtrih::setTime(FiscalCommandList &list, const QTime &time)
{
    return add(list, shtrihCommand21(devicePassword(), time));
}

bool FP_Shtrih::setDate(FiscalCommandList &list, const QDate &date)
{
    // A confirmation the device already waits for is answered first; after
    // the new date, a confirmation goes only when the device asks for one.
    bool ok = add(list, shtrihCommand11(devicePassword()), CFA_SKIP_NEXT, IsNeedDateConfirm(this));
    ok = add(list, shtrihCommand23(devicePassword(), date)) && ok;
    ok = add(list, shtrihCommand22(devicePassword(), date)) && ok;
    ok = add(list, shtrihCommand11(devicePassword()), CFA_STOP, IsNeedDateConfirm(this)) && ok;
    ok = add(list, shtrihCommand23(devicePassword(), date)) && ok;
    // Reached only after a confirmation. Otherwise the list has ended at the check above, whose
    // own status answer already refreshed the state.
    ok = add(list, shtrihCommand11(devicePassword())) && ok;
    return ok;
}

bool FP_Shtrih::requestStatus(FiscalCommandList &list) { return add(list, shtrihCommand11(devicePassword())); }
bool FP_Shtrih::requestFnStatus(FiscalCommandList &list) { return add(list, shtrihCommandFF01(devicePassword())); }
bool FP_Shtrih::requestFnNumber(FiscalCommandList &list) { return add(list, shtrihCommandFF02(devicePassword())); }
bool FP_Shtrih::requestDeviceType(FiscalCommandList &list) { return add(list, shtrihCommandFC()); }

// Asks only for what is still unknown, so later calls usually cost a single status request. What
// is missing is judged before the list runs: values that depend on the device type answer of this
// same list are asked for by a later call.
bool FP_Shtrih::getPrinterReady(FiscalCommandList &list)
{
    bool ok = true;
    if (deviceState().deviceName.isEmpty())
        ok = requestDeviceType(list) && ok;
    if (isFnRegister() && deviceState().fnNumber.isEmpty())
        ok = requestFnNumber(list) && ok;
    if (normalLineWidth() < 1)
        ok = add(list, shtrihCommand26(devicePassword(), 1), CFA_CONTINUE, NormalFont(this)) && ok;
    if (boldLineWidth() < 1)
        ok = add(list, shtrihCommand26(devicePassword(), 2), CFA_CONTINUE, BoldFont(this)) && ok;
    ok = requestStatus(list) && ok;
    return ok;
}

// Cancels a receipt left open and cuts the paper once that is allowed. With nothing open the list
// stops at the first check, and no paper is cut.
bool FP_Shtrih::resetPrinter(FiscalCommandList &list)
{
    bool ok = add(list, shtrihCommand11(devicePassword()), CFA_STOP, IsOpenDocument(this));
    ok = add(list, shtrihCommand88(devicePassword())) && ok;
    ok = add(list, shtrihCommand11(devicePassword()), CFA_REPEAT, CanCutPaper{this}, 250) && ok;
    ok = add(list, shtrihCommand25(devicePassword(), 1)) && ok;
    return ok;
}

bool FP_Shtrih::beep(FiscalCommandList &list) { return add(list, shtrihCommand13(devicePassword())); }

bool FP_Shtrih::fetchTaxPassword(FiscalCommandList &list)
{
    // The password is the first word of the fiscal memory dump: a dump is
    // asked for, its blocks are read until the word has come, and the data
    // output is ended. A new reading starts from nothing.
    ShtrihDeviceState &s = deviceState();
    s.dumpValue = 0;
    s.dumpBuffer.clear();
    bool ok = add(list, shtrihCommand01(devicePassword(), 1));
    ok = add(list, shtrihCommand02(devicePassword()), CFA_REPEAT, IsTaxPasswordRead(this)) && ok;
    ok = add(list, shtrihCommand03(devicePassword())) && ok;
    return ok;
}

bool FP_Shtrih::requestCashRegister(FiscalCommandList &list)
{
    return add(list, shtrihCommand1A(devicePassword(), kCashInDrawer));
}

// Department 3 refunds are read from 121 + 4 * 2 + 2 = 131. Numbers below 1 count as department 1,
// and numbers above 16 wrap: 17 reads department 1 again.
bool FP_Shtrih::requestMoneyRegister(FiscalCommandList &list, int department, bool refund)
{
    const int d = department < 1 ? 1 : department;
    return add(list, shtrihCommand1A(devicePassword(), kDepartmentSales + 4 * ((d - 1) % 16) + (refund ? 2 : 0)));
}

// The register number is kept to one byte, so 300 would ask for register 44.
bool FP_Shtrih::requestMoneyRegister2(FiscalCommandList &list, int registerNumber)
{
    return add(list, shtrihCommand1A(devicePassword(), registerNumber & 0xFF));
}

bool FP_Shtrih::requestOperationRegister(FiscalCommandList &list, int registerNumber)
{
    return add(list, shtrihCommand1B(devicePassword(), registerNumber & 0xFF));
}

bool FP_Shtrih::getFiscalReceiptNumber(FiscalCommandList &list, int refund)
{
    return add(list, shtrihCommand1B(devicePassword(), refund ? kRefundReceiptNumber : kSaleReceiptNumber));
}

// Nothing is filled in during this call: the checks keep the address of totals and write to it as
// answers arrive. The cache must therefore stay alive and in place until the list has run.
bool FP_Shtrih::getShiftTotalizers(FiscalCommandList &list, RegisterCache &totals)
{
    auto money = [&](int reg, int kind, int index) {
        return add(list, shtrihCommand1A(devicePassword(), reg), CFA_REPEAT,
                   GetTotalRegister(this, &totals, kind, index));
    };
    bool ok = money(kSaleDiscounts, RegisterCache::KindChangeRound, 0);
    // Only the first two departments are read, each for sales and refunds: 121 and 123, then 125
    // and 127.
    for (int i = 0; i < 2; ++i) {
        ok = money(kDepartmentSales + 4 * i, RegisterCache::KindSalesRegister, i) && ok;
        ok = money(kDepartmentSales + 2 + 4 * i, RegisterCache::KindRefundRegister, i) && ok;
    }
    const int types = paymentTypeCount();
    // The register comes from the payment type's device code, while the cache kind comes from its
    // position in the list. A type with code 2 at position 1 is read from 193 + 8 = 201 and stored
    // as KindSalesPayment + 1; its refunds come from 203.
    for (int i = 0; i < types; ++i)
        ok = money(kPaymentSales + 4 * paymentTypeCode(i), RegisterCache::KindSalesPayment + i, 0) && ok;
    for (int i = 0; i < types; ++i)
        ok = money(kPaymentSales + 2 + 4 * paymentTypeCode(i), RegisterCache::KindRefundsPayment + i, 0) && ok;
    ok = add(list, shtrihCommand1B(devicePassword(), kSaleReceipts), CFA_CONTINUE,
             GetOperationRegister(this, &totals, RegisterCache::KindSalesCount))
         && ok;
    ok = add(list, shtrihCommand1B(devicePassword(), kRefundReceipts), CFA_CONTINUE,
             GetOperationRegister(this, &totals, RegisterCache::KindRefundsCount))
         && ok;
    ok = requestStatus(list) && ok;
    return ok;
}

// As with the shift totals, the cache is written while the list runs and has to outlive it.
bool FP_Shtrih::getCashDiscountTotals(FiscalCommandList &list, RegisterCache &totals, int)
{
    bool ok = add(list, shtrihCommand1A(devicePassword(), kSaleDiscounts), CFA_REPEAT,
                  GetTotalRegister(this, &totals, RegisterCache::KindChangeRound, 0));
    ok = add(list, shtrihCommand1A(devicePassword(), kCashInDrawer), CFA_REPEAT,
             GetTotalRegister(this, &totals, RegisterCache::KindCashInDrawer, 0))
         && ok;
    ok = requestStatus(list) && ok;
    return ok;
}

// Sent with the tax password instead of the device password, so fetchTaxPassword must have run
// first if the value comes from taxPassword.
bool FP_Shtrih::printShiftPeriodFiscalReport(FiscalCommandList &list, int taxPassword)
{
    return add(list, shtrihCommand64(quint32(taxPassword)));
}

bool FP_Shtrih::printDatePeriodFiscalReport(FiscalCommandList &list, int taxPassword, const QDate &first,
                                            const QDate &last, int full)
{
    // A nonzero value of full is folded to 1, the only other value the frame gets being 0.
    return add(list, shtrihCommand66(quint32(taxPassword), full ? 1 : 0, first, last));
}

// ---- marks, correction and sectoral data

bool FP_Shtrih::sendTlvData(FiscalCommandList &list, int tag, const QString &value)
{
    if (!isFnRegister())
        return false;
    return add(list, shtrihCommandFF0CText(devicePassword(), tag, value));
}

// Layout: two bytes of group code, six of GTIN, both with the high byte first, then the serial in
// code page 866. A GTIN with the numeric value 258 becomes 00 00 00 00 01 02. Six bytes are enough
// for 14 digits, as 10^14 is below 2^48.
QByteArray FP_Shtrih::productCodeValue(const QString &markingCode)
{
    const ProductMark mark(markingCode);
    QByteArray value;
    value.append(char((mark.groupCode() >> 8) & 0xFF)).append(char(mark.groupCode() & 0xFF));
    const quint64 gtin = mark.gtin.toULongLong();
    // A missing or non-numeric GTIN parses as zero, and its six bytes are left out rather than
    // sent as zeros.
    if (gtin != 0) {
        for (int shift = 40; shift >= 0; shift -= 8)
            value.append(char((gtin >> shift) & 0xFF));
    }
    QTextCodec *codec = QTextCodec::codecForName("IBM 866");
    value.append(codec ? codec->fromUnicode(mark.serial) : mark.serial.toLatin1());
    return value;
}

// Before data format 1.2 the mark is taken apart and sent as a product code tag; from 1.2 on the
// whole mark text goes to the device. A mark without identification, or an empty one, adds nothing
// and still succeeds, so unmarked goods take the same path.
bool FP_Shtrih::addIdentificationMark(FiscalCommandList &list, const QString &markingCode, int markKind)
{
    if (ffdVersion() != FFD_1_2) {
        const ProductMark mark(markingCode);
        if (!mark.hasIdentification())
            return true;
        LogWriter::writeLine(LOG_DEBG, kSource + QStringLiteral("addIdentificationMark"),
                             QStringLiteral("OFD Tag: groupCode 0x%1, GTIN %2, serial %3")
                                 .arg(mark.groupCode(), 4, 16, QLatin1Char('0'))
                                 .arg(mark.gtin, mark.serial));
        return add(list, shtrihCommandFF4D(devicePassword(), kTagProductCode, productCodeValue(markingCode)));
    }
    if (markingCode.isEmpty())
        return true;
    bool ok = add(list, shtrihCommandFF67(devicePassword(), encodeText(markingCode)));
    // Mark kind 2 also states the unit of the quantity, here pieces.
    if (markKind == 2)
        ok = add(list, shtrihCommandFF4D(devicePassword(), kTagQuantityMeasure, QByteArray(1, kPieceMeasure))) && ok;
    return ok;
}

bool FP_Shtrih::checkProductMark(FiscalCommandList &list, const QString &markingCode, const QString &cashier,
                                 int plannedStatus, int &quantity)
{
    // A closed shift is opened before the check command is sent. The verdict is not known on
    // return; markCheckResult gives it once the list has run.
    bool ok = openShift(list, cashier);
    ok = add(list, shtrihCommandFF61(devicePassword(), encodeText(markingCode), plannedStatus, quantity)) && ok;
    return ok;
}

bool FP_Shtrih::acceptProductMark(FiscalCommandList &list, int decision)
{
    return add(list, shtrihCommandFF69(devicePassword(), decision));
}

MarkCheckStatus FP_Shtrih::markCheckResult() const
{
    // Five raw bytes left by the last check answer; before a check has run they say nothing about
    // a mark.
    const quint8 *b = deviceState().markCheckBytes;
    return describeMarkCheckResult(b[0], b[1], b[2], b[3], b[4]);
}

// Three of the requisites are constant and only the last comes from the caller. They are sent in
// ascending order of their tags.
bool FP_Shtrih::setSectoralData(FiscalCommandList &list, const QString &value)
{
    // Requisites of the permissive regime: authority, founding document date and number, value.
    bool ok = add(list, shtrihCommandFF4DText(devicePassword(), 1262, QStringLiteral("030")));
    ok = add(list, shtrihCommandFF4DText(devicePassword(), 1263, QStringLiteral("21.11.2023"))) && ok;
    ok = add(list, shtrihCommandFF4DText(devicePassword(), 1264, QStringLiteral("1944"))) && ok;
    ok = add(list, shtrihCommandFF4DText(devicePassword(), 1265, value)) && ok;
    return ok;
}

// Reads the print setting and writes 0 only when printing is off now, which spares the device
// table a needless write. setDocumentPrintOff mirrors this with the value 2, and the two checks
// are deliberately opposite.
bool FP_Shtrih::setDocumentPrintOn(FiscalCommandList &list)
{
    if (!isFnRegister())
        return true;
    bool ok = add(list, shtrihCommand1F(devicePassword(), kPrintTable, kPrintRow, kPrintField), CFA_SKIP_NEXT,
                  IsDocumentPrintOff(this));
    ok = add(list, shtrihCommand1E(devicePassword(), kPrintTable, kPrintRow, kPrintField, QByteArray(1, '\0'))) && ok;
    return ok;
}

bool FP_Shtrih::setDocumentPrintOff(FiscalCommandList &list)
{
    if (!isFnRegister())
        return true;
    bool ok = add(list, shtrihCommand1F(devicePassword(), kPrintTable, kPrintRow, kPrintField), CFA_SKIP_NEXT,
                  IsDocumentPrintOn(this));
    ok = add(list, shtrihCommand1E(devicePassword(), kPrintTable, kPrintRow, kPrintField, QByteArray(1, '\x02'))) && ok;
    return ok;
}

bool FP_Shtrih::sendCorrectionType(FiscalCommandList &list, int)
{
    return add(list, shtrihCommandFF0C(devicePassword(), kTagCorrectionType, QByteArray(1, '\0')));
}

namespace {

// Midnight UTC of the date in seconds, low byte first. 2 January 1970 is 86400, or 0x15180, and
// gives 80 51 01 00. Building the time in UTC keeps the calendar day from shifting with the desk's
// time zone.
QByteArray dateSeconds(const QDate &date)
{
    const quint32 seconds = quint32(QDateTime(date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch());
    QByteArray value;
    for (int i = 0; i < 4; ++i)
        value.append(char((seconds >> (8 * i)) & 0xFF));
    return value;
}

} // namespace

bool FP_Shtrih::sendCorrectionReasonDate(FiscalCommandList &list, const QDate &date)
{
    // An invalid date would turn into meaningless seconds, so nothing is queued and the operation
    // fails.
    if (!date.isValid())
        return false;
    return add(list, shtrihCommandFF0C(devicePassword(), kTagCorrectionDate, dateSeconds(date)));
}

bool FP_Shtrih::sendCorrectedDocFP(FiscalCommandList &list, const QString &text)
{
    // The sign is optional: an empty one leaves the tag out and counts as success.
    if (text.isEmpty())
        return true;
    return add(list, shtrihCommandFF0CText(devicePassword(), kTagAdditionalRequisite, text));
}

// Books a correction for the given cash and electronic sums. Order matters: an open shift, no
// document left in the storage, the start of the correction, its tags, and the command with the
// sums at the end.
bool FP_Shtrih::syncFnDocumentState(FiscalCommandList &list, const QString &cashier, const CashCurrency &cash,
                                    const CashCurrency &electronic)
{
    QString name, inn;
    splitCashierText(cashier, name, inn);
    bool ok = true;
    if (isFnRegister()) {
        ok = openShift(list, cashier) && ok;
        ok = add(list, shtrihCommand11(devicePassword()), CFA_REPEAT, IsShiftOpened(this), 250) && ok;
        // A document left open in the storage is cancelled first.
        ok = add(list, shtrihCommandFF01(devicePassword()), CFA_SKIP_NEXT, IsFNDocumentOpen(this)) && ok;
        ok = add(list, shtrihCommandFF08(devicePassword())) && ok;
    }
    ok = add(list, shtrihCommandFF35(devicePassword())) && ok;
    if (!inn.isEmpty())
        ok = sendTlvData(list, kTagCashierInn, inn) && ok;
    // The day is taken in local time. At 01:30 on 5 March in UTC+3 it is still the 4th in UTC, but
    // the correction gets the 5th.
    const QDate today = QDateTime::fromSecsSinceEpoch(UtcClock::now()).toLocalTime().date();
    ok = add(list, shtrihCommandFF0C(devicePassword(), kTagCorrectionDate, dateSeconds(today))) && ok;
    ok = add(list, shtrihCommandFF4A(devicePassword(), cash, electronic)) && ok;
    return ok;
}

// ---- barcodes, QR codes and graphics

bool FP_Shtrih::printBarcode(FiscalCommandList &list, const QString &digits)
{
    bool isNumber = false;
    const quint64 number = digits.toULongLong(&isNumber, 10);
    // Text that is not a plain decimal number, or one too large for 64 bits, is refused before a
    // command is queued.
    if (!isNumber)
        return false;
    return add(list, shtrihCommandC2(devicePassword(), qint64(number & 0xFFFFFFFFFFULL)));
}

bool FP_Shtrih::printCode128(FiscalCommandList &list, const QString &text)
{
    bool ok = true;
    const QByteArray row = code128Raster(text);
    // A row wider than the line cannot be centred or printed whole: only the text goes.
    if (!row.isEmpty() && row.size() <= kCode128LineBytes) {
        // Half of the free bytes go in front of the row: one that is 6 bytes shorter than the line
        // gets 3 zero bytes on its left.
        const QByteArray line = QByteArray((kCode128LineBytes - row.size()) / 2, '\0') + row;
        ok = add(list, shtrihCommandC5(devicePassword(), 99, line));
    }
    // Centres the text below the bars: 12 characters on a 48-character line get 18 spaces. Text
    // wider than the line gets none and is cut by printLine_.
    const int spaces = qMax(0, (normalLineWidth() - text.length()) / 2);
    ok = printLine_(list, QString(spaces, QLatin1Char(' ')) + text) && ok;
    return ok;
}

bool FP_Shtrih::printQrCode(FiscalCommandList &list, const QString &text, int moduleSize, int level)
{
    QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    const QString cut = text.left(kQrMaxChars);
    const QByteArray bytes = codec ? codec->fromUnicode(cut) : cut.toLocal8Bit();
    // The listed models make the symbol themselves from the text; the others get it as graphics
    // lines. A model still unknown has code 0 and is drawn.
    switch (modelCode) {
    case 22:
    case 239:
    case kModelMstar:
    case 1004:
    case 1007:
    case 1250:
    case kModelM02F:
        return nativeQrCode(list, bytes, moduleSize, level);
    default:
        return drawnQrCode(list, bytes, moduleSize, level);
    }
}

// Text travels in numbered blocks of 64 bytes: 190 bytes make blocks 0, 1 and 2 of 64, 64 and 62.
// A module size outside 3 to 8 becomes 5.
bool FP_Shtrih::nativeQrCode(FiscalCommandList &list, const QByteArray &bytes, int moduleSize, int level)
{
    const int size = (moduleSize < 3 || moduleSize > 8) ? kDefaultQrModule : moduleSize;
    // Older builds of this model want the print command, with the byte count, before the blocks;
    // the others want it after them. The firmware build must therefore be known when the list is
    // built.
    const bool oldForm = modelCode == kModelMstar && deviceState().firmwareBuild < 216;
    bool ok = true;
    if (oldForm)
        ok = add(list, shtrihCommandDEOld(devicePassword(), bytes.size(), size, level));
    for (int block = 0, pos = 0; pos < bytes.size(); ++block, pos += kQrBlockBytes)
        ok = add(list, shtrihCommandDD(devicePassword(), block, bytes.mid(pos, kQrBlockBytes))) && ok;
    if (!oldForm)
        ok = add(list, shtrihCommandDE(devicePassword(), bytes.size(), size, level)) && ok;
    return ok;
}

// Turns the symbol into rows of dots with a blank row above and below. At 5 dots a module, 21
// modules are 105 dots, or 13 full bytes and one more dot, and each row is repeated 5 times: 107
// lines in all. With rowsOnce the rows are not repeated, because the printer stretches them
// itself.
QList<QByteArray> FP_Shtrih::qrGraphicsLines(const qrcodegen::QrCode &symbol, int moduleSize, bool rowsOnce)
{
    const QByteArray blank(kGraphicsLineBytes, '\0');
    QList<QByteArray> lines;
    lines << blank;
    const int size = symbol.getSize();
    for (int y = 0; y < size; ++y) {
        QByteArray row;
        quint8 byte = 0;
        int dots = 0;
        for (int x = 0; x < size; ++x) {
            const bool dark = symbol.getModule(x, y);
            for (int r = 0; r < moduleSize; ++r) {
                // The leftmost dot is the lowest bit. The dot counter runs on across modules,
                // since a module of 5 dots does not end on a byte boundary.
                if (dark)
                    byte |= quint8(1u << dots);
                if (++dots == 8) {
                    row.append(char(byte));
                    byte = 0;
                    dots = 0;
                }
            }
        }
        // The dots of the last, partial byte belong to the symbol's last column.
        if (dots > 0)
            row.append(char(byte));
        row = row.leftJustified(kGraphicsLineBytes, '\0', true);
        const int copies = rowsOnce ? 1 : moduleSize;
        for (int c = 0; c < copies; ++c)
            lines << row;
    }
    lines << blank;
    return lines;
}

bool FP_Shtrih::drawnQrCode(FiscalCommandList &list, const QByteArray &bytes, int moduleSize, int level)
{
    qrcodegen::QrCode::Ecc ecc = qrcodegen::QrCode::Ecc::LOW;
    if (level == 3)
        ecc = qrcodegen::QrCode::Ecc::HIGH;
    else if (level == 2)
        ecc = qrcodegen::QrCode::Ecc::QUARTILE;
    else if (level == 1)
        ecc = qrcodegen::QrCode::Ecc::MEDIUM;

    std::unique_ptr<qrcodegen::QrCode> symbol;
    // The library throws when the text does not fit the largest symbol at this correction level;
    // that is logged and becomes a plain failure.
    try {
        // The library chooses the segment mode (numeric, alphanumeric or bytes) itself.
        symbol.reset(new qrcodegen::QrCode(qrcodegen::QrCode::encodeText(bytes.constData(), ecc)));
    } catch (const std::exception &e) {
        LogWriter::writeLine(LOG_ERRR, kSource + QStringLiteral("printQrCode"),
                             QStringLiteral("QR code not made: %1").arg(QString::fromLocal8Bit(e.what())));
        return false;
    }

    const int size = symbol->getSize();
    int module = moduleSize < 1 ? kDefaultQrModule : moduleSize;
    // A symbol wider than the graphics line is drawn smaller, never cut.
    if (size * module > kGraphicsWidthDots)
        module = kGraphicsWidthDots / size;
    if (module < 1) {
        LogWriter::writeLine(LOG_ERRR, kSource + QStringLiteral("printQrCode"),
                             QStringLiteral("QR code of %1 modules does not fit %2 dots").arg(size).arg(kGraphicsWidthDots));
        return false;
    }

    // Three ways to print: Classic loads with C0 and prints with C1, Scaled loads with C4 and
    // prints with 4F, which enlarges the rows, and Extended loads with C4 and prints with C3. Load
    // and print commands must stay paired, and blockLines limits how many lines are loaded before
    // a print.
    enum PrintKind { Classic, Scaled, Extended };
    PrintKind kind = Classic;
    int blockLines = 200;
    const ShtrihDeviceState &s = deviceState();
    if (modelCode == kModelFrK && s.fmFirmwareVersion == 0x3231 && s.fmFirmwareBuild == 135) {
        kind = Scaled;
        blockLines = 100;
    } else if (modelCode == kModelMiniFrK) {
        kind = Extended;
        blockLines = 2000;
    }

    const QList<QByteArray> lines = qrGraphicsLines(*symbol, module, kind == Scaled);
    const quint32 pw = devicePassword();
    auto printBlock = [&](int last) {
        if (kind == Scaled)
            return add(list, shtrihCommand4F(pw, 1, last, module));
        if (kind == Extended)
            return add(list, shtrihCommandC3(pw, 1, last));
        return add(list, shtrihCommandC1(pw, 1, last));
    };
    bool ok = true;
    const int n = lines.size();
    for (int i = 0; i < n; ++i) {
        const int p = i % blockLines;
        // Load numbers count from 0, print numbers from 1: the lines loaded
        // so far in the block are printed before the next block begins.
        if (i > 0 && (p == 0 || i == n - 1))
            ok = printBlock(p > 0 ? p : blockLines) && ok;
        if (kind == Classic)
            ok = add(list, shtrihCommandC0(pw, p, lines.at(i))) && ok;
        else
            ok = add(list, shtrihCommandC4(pw, p, lines.at(i))) && ok;
    }
    return ok;
}

bool FP_Shtrih::loadGraphics(FiscalCommandList &list, int line, const QByteArray &dots)
{
    return add(list, shtrihCommandC0(devicePassword(), line, dots));
}

// Lines loaded here belong to the extended graphics commands and are printed by printGraphicsEx,
// while those of loadGraphics go with printGraphics.
bool FP_Shtrih::loadGraphicsExt(FiscalCommandList &list, int line, const QByteArray &dots)
{
    return add(list, shtrihCommandC4(devicePassword(), line, dots));
}

bool FP_Shtrih::printGraphics(FiscalCommandList &list, int firstLine, int lastLine)
{
    return add(list, shtrihCommandC1(devicePassword(), firstLine, lastLine));
}

bool FP_Shtrih::printGraphicsEx(FiscalCommandList &list, int firstLine, int lastLine)
{
    return add(list, shtrihCommandC3(devicePassword(), firstLine, lastLine));
}
