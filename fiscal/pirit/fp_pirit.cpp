#include "fiscal/pirit/fp_pirit.h"

#include "core/logwriter.h"
#include "fiscal/pirit/fp_piritcmd.h"
#include "fiscal/pirit/piritprotocol.h"
#include "fiscal/registercache.h"
#include "receipt/productmark.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

QString src(const char *function)
{
    return QStringLiteral("FP_Pirit::%1").arg(QLatin1String(function));
}

const char *const kModels[] = {"PIRIT_FR01K", "PIRIT_K", "PIRIT_1F", "PIRIT_2F"};
const int kModelYears[] = {2012, 2012, 2016, 2016};
constexpr int kCashierLimit = 64;
constexpr int kNameLimit = 224;

} // namespace

FP_Pirit::FP_Pirit(bool debug, const QString &storageDirectory, const QString &password, QObject *parent)
    : FP_PiritExchange(debug, storageDirectory, parent), m_password(pirit::kDefaultPassword)
{
    if (!password.isEmpty()) {
        if (isValidPassword(password))
            m_password = password.toLatin1();
        else
            LogWriter::writeLine(LOG_ERRR, src("FP_Pirit"),
                                 QStringLiteral("DevicePassword is not four printable ASCII characters; "
                                                "the default is kept"));
    }
}

FP_Pirit::~FP_Pirit() = default;

bool FP_Pirit::isValidPassword(const QString &text)
{
    if (text.size() != 4)
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    return true;
}

int FP_Pirit::printerType() const
{
    return FPT_PIRIT;
}

bool FP_Pirit::initModel(const QString &model)
{
    for (int i = 0; i < 4; ++i) {
        if (model == QLatin1String(kModels[i])) {
            setModelYear(kModelYears[i]);
            return true;
        }
    }
    if (model.isEmpty())
        LogWriter::writeLine(LOG_WARN, src("initModel"), QStringLiteral("Не указана модель ККТ."));
    else
        LogWriter::writeLine(LOG_WARN, src("initModel"),
                             QStringLiteral("Указана неизвестная модель: \"%1\"").arg(model));
    LogWriter::writeLine(LOG_WARN, src("initModel"),
                         QStringLiteral("Допустимые значения параметра [FISCAL_PRINTER]\\Model при указании типа "
                                        "\"PIRIT\":"));
    for (const char *name : kModels)
        LogWriter::writeLine(LOG_WARN, src("initModel"), QLatin1String(name));
    return false;
}

bool FP_Pirit::getDateRange(QDate &first, QDate &last) const
{
    first = status.firstDate;
    last = status.lastDate;
    return first.isValid() && last.isValid();
}

bool FP_Pirit::getYearRange(int &first, int &last) const
{
    first = status.firstYear;
    last = status.lastYear;
    return first >= 0 && first <= 2100 && last >= 0 && last <= 2100;
}

int FP_Pirit::getModeFlags(char &valid) const
{
    valid = char(status.fiscalDocFound);
    return int(status.fiscalDocNumber);
}

// Command records.

template <typename Check>
bool FP_Pirit::append(FiscalCommandList &list, const QByteArray &frame, int failAction, const Check &check)
{
    if (frame.size() > kCommandBufferSize) {
        // A cut frame would carry a wrong check sum or lose its end.
        LogWriter::writeLine(LOG_ERRR, src("append"),
                             QStringLiteral("command frame of %1 bytes does not fit %2; not sent")
                                 .arg(frame.size())
                                 .arg(kCommandBufferSize));
        return false;
    }
    return list.appendCommand(new FP_PiritCmd<Check>(frame, failAction, check));
}

bool FP_Pirit::append(FiscalCommandList &list, const QByteArray &frame)
{
    return append(list, frame, CFA_CONTINUE, EmptyFunctor());
}

template <typename Check>
bool FP_Pirit::statusProbe(FiscalCommandList &list, int failAction)
{
    Check check;
    check.driver = this;
    return append(list, piritStatusRequest(m_password), failAction, check);
}

QByteArray FP_Pirit::fittedLine(bool bold, const QString &text) const
{
    QString line = text;
    for (;;) {
        const QByteArray frame = bold ? piritPrintBoldLine(m_password, m_openDocumentType, line)
                                      : piritPrintLine(m_password, m_openDocumentType, line);
        if (frame.size() <= kCommandBufferSize || line.isEmpty())
            return frame;
        line.chop(qMax(1, int(frame.size() - kCommandBufferSize)));
    }
}

// Status, readiness, shift and reports.

bool FP_Pirit::requestStatus(FiscalCommandList &list)
{
    return append(list, piritStatusRequest(m_password)) && getFiscalReceiptNumber(list, 0);
}

bool FP_Pirit::getFiscalReceiptNumber(FiscalCommandList &list, int)
{
    return append(list, piritDeviceInfoRequest(m_password, 8));
}

bool FP_Pirit::cutReceipt(FiscalCommandList &list)
{
    return requestStatus(list);
}

bool FP_Pirit::printCliche(FiscalCommandList &list)
{
    return append(list, piritStatusRequest(m_password), CFA_STOP, EmptyFunctor());
}

bool FP_Pirit::wait4finishPrinting(FiscalCommandList &list)
{
    return printCliche(list);
}

bool FP_Pirit::resetPrinter(FiscalCommandList &list)
{
    return statusProbe<CanAnnulateDocument>(list, CFA_STOP) && append(list, piritCancelDocument(m_password));
}

bool FP_Pirit::getPrinterReady(FiscalCommandList &list)
{
    bool ok = true;
    if (status.modelCode < 0 && is2016Model())
        ok = ok && append(list, piritDeviceInfoRequest(m_password, 21));
    if (status.fnNumber.isEmpty() && is2016Model())
        ok = ok && append(list, piritFnNumberRequest(m_password));
    if (status.firmwareVersion < 0)
        ok = ok && append(list, piritDeviceInfoRequest(m_password, 2));
    return ok && requestStatus(list)
           && append(list, piritDeviceInfoRequest(m_password, 1), CFA_STOP, EmptyFunctor());
}

bool FP_Pirit::openShift(FiscalCommandList &list, const QString &cashier)
{
    QString name = cashier;
    QByteArray frame = piritOpenShift(m_password, name);
    while (frame.size() > kCommandBufferSize && !name.isEmpty()) {
        name.chop(qMax(1, int(frame.size() - kCommandBufferSize)));
        frame = piritOpenShift(m_password, name);
    }
    return statusProbe<IsShiftOpen>(list, CFA_SKIP_NEXT) && append(list, frame);
}

bool FP_Pirit::printXReport(FiscalCommandList &list, const QString &cashier)
{
    return append(list, piritXReport(m_password, cashier.left(kCashierLimit))) && requestStatus(list);
}

bool FP_Pirit::printZReport(FiscalCommandList &list, const QString &cashier)
{
    return append(list, piritZReport(m_password, cashier.left(kCashierLimit))) && requestStatus(list);
}

// Registers and totals.

bool FP_Pirit::requestCashRegister(FiscalCommandList &list)
{
    return append(list, piritDeviceInfoRequest(m_password, 7));
}

bool FP_Pirit::requestMoneyRegister(FiscalCommandList &list, int, bool flag)
{
    return append(list, piritRegisterRequest(m_password, flag ? 2 : 1));
}

bool FP_Pirit::getShiftTotalizers(FiscalCommandList &list, RegisterCache &totals)
{
    // The register's discount total holds only the 0x45 discounts this driver
    // sends, which are the change rounding: it is the shift's rounding total.
    GetDiscountRegister discount;
    discount.kind = RegisterCache::KindChangeRound;
    discount.cache = &totals;
    discount.driver = this;
    GetSalesRegister sales;
    sales.firstKind = RegisterCache::KindSalesPayment;
    sales.totalKind = RegisterCache::KindSalesRegister;
    sales.cache = &totals;
    sales.driver = this;
    GetRefundsRegister refunds;
    refunds.firstKind = RegisterCache::KindRefundsPayment;
    refunds.totalKind = RegisterCache::KindRefundRegister;
    refunds.cache = &totals;
    refunds.driver = this;
    GetOperationRegister operations;
    operations.driver = this;
    operations.cache = &totals;
    return append(list, piritRegisterRequest(m_password, 9), CFA_CONTINUE, discount)
           && append(list, piritRegisterRequest(m_password, 3), CFA_CONTINUE, sales)
           && append(list, piritRegisterRequest(m_password, 5), CFA_CONTINUE, refunds)
           && append(list, piritRegisterRequest(m_password, 7), CFA_CONTINUE, operations);
}

bool FP_Pirit::getCashDiscountTotals(FiscalCommandList &list, RegisterCache &totals, int)
{
    GetCashAmountRegister cash;
    cash.kind = RegisterCache::KindCashInDrawer;
    cash.cache = &totals;
    cash.driver = this;
    GetDiscountRegister discount;
    discount.kind = RegisterCache::KindChangeRound;
    discount.cache = &totals;
    discount.driver = this;
    return append(list, piritDeviceInfoRequest(m_password, 7), CFA_CONTINUE, cash)
           && append(list, piritRegisterRequest(m_password, 9), CFA_CONTINUE, discount);
}

// Clock.

bool FP_Pirit::setTime(FiscalCommandList &list, const QTime &time)
{
    return append(list, piritSetDateTime(m_password, QDate::currentDate(), time));
}

bool FP_Pirit::setDate(FiscalCommandList &list, const QDate &date)
{
    const QByteArray set = piritSetDateTime(m_password, date, QTime::currentTime());
    IsNeedDateConfirm confirm;
    confirm.driver = this;
    return append(list, set) && append(list, piritReadDateTime(m_password), CFA_STOP, confirm) && append(list, set);
}

// Printing and service.

bool FP_Pirit::printLine_(FiscalCommandList &list, const QString &text)
{
    return append(list, fittedLine(false, text.left(getMaxLineWidth())));
}

bool FP_Pirit::printBoldLine_(FiscalCommandList &list, const QString &text)
{
    return append(list, fittedLine(true, text));
}

bool FP_Pirit::printCode128(FiscalCommandList &list, const QString &text)
{
    return printLine_(list, text);
}

bool FP_Pirit::printFontLine(FiscalCommandList &list, int, const QString &text)
{
    return printLine_(list, text);
}

bool FP_Pirit::feedPaper(FiscalCommandList &list, int lines, int)
{
    for (int i = 0; i < lines; ++i)
        if (!printLine_(list, QString()))
            return false;
    return true;
}

bool FP_Pirit::printBarcode(FiscalCommandList &list, const QString &digits)
{
    return append(list, piritEan13(m_password, digits));
}

bool FP_Pirit::printQrCode(FiscalCommandList &list, const QString &text, int size, int)
{
    const int moduleSize = (size < 2 || size > 7) ? 5 : size;
    return append(list, piritQrCode(m_password, moduleSize, text));
}

bool FP_Pirit::openDrawer(FiscalCommandList &list, int)
{
    return append(list, piritOpenDrawer(m_password));
}

bool FP_Pirit::beep(FiscalCommandList &list)
{
    return append(list, piritBeep(m_password));
}

// Documents and receipts.

bool FP_Pirit::openDocument(FiscalCommandList &list, int documentCode, const QString &owner)
{
    m_openDocumentType = documentCode;
    bool ok = statusProbe<NeedBeginWork>(list, CFA_SKIP_NEXT)
              && append(list, piritBeginWork(m_password, QDateTime::currentDateTime()))
              && statusProbe<CanAnnulateDocument>(list, CFA_SKIP_NEXT) && append(list, piritCancelDocument(m_password))
              && statusProbe<HasUnfinishedDocument>(list, CFA_SKIP_NEXT)
              && append(list, is2016Model() ? piritCloseDocument(m_password, true, QString())
                                            : piritCloseDocument(m_password, true));
    if (ok && documentCode != PDT_SERVICE)
        ok = openShift(list, owner);
    return ok && append(list, piritOpenDocument(m_password, documentCode, owner.left(kCashierLimit)))
           && requestStatus(list);
}

bool FP_Pirit::closeDocument(FiscalCommandList &list, bool cut)
{
    m_openDocumentType = 0;
    bool ok = true;
    if (!m_buyerAddress.isEmpty())
        ok = printLine_(list, QStringLiteral("Адрес покупателя: %1").arg(m_buyerAddress));
    ok = ok
         && append(list, is2016Model() ? piritCloseDocument(m_password, cut, m_buyerAddress)
                                       : piritCloseDocument(m_password, cut));
    m_buyerAddress.clear();
    return ok && requestStatus(list);
}

bool FP_Pirit::printRecItem(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                            const CashQuantity &quantity, int vatType, int section, int subjectKind,
                            const QString &itemValue, int, int, const QString &extraText)
{
    if (!addIdentificationMark(list, itemValue, 1))
        return false;
    if (!extraText.isEmpty() && !append(list, piritIndustryRequisite(m_password, extraText)))
        return false;
    return append(list, piritAddItem(m_password, text.left(kNameLimit), quantity, price, vatType, section,
                                     subjectKind));
}

bool FP_Pirit::printRecRefund(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                              const CashQuantity &quantity, int vatType, int section, int subjectKind,
                              const QString &itemValue, int)
{
    return addIdentificationMark(list, itemValue, 3)
           && append(list, piritAddItem(m_password, text.left(kNameLimit), quantity, price, vatType, section,
                                        subjectKind));
}

bool FP_Pirit::printRecItemVoid(FiscalCommandList &list, const QString &text, const CashCurrency &price,
                                const CashQuantity &quantity, int vatType, int section)
{
    return append(list, piritItemStorno(m_password, text.left(kNameLimit), quantity, price, vatType, section));
}

bool FP_Pirit::printReceiptDiscount(FiscalCommandList &list, const QString &text)
{
    return append(list, piritSubtotal(m_password))
           && append(list, piritReceiptDiscount(m_password, text, receiptDiscount()));
}

bool FP_Pirit::endFiscalDocument(FiscalCommandList &list, const QString &customerAddress, const QString &)
{
    m_buyerAddress = customerAddress;
    if (!statusProbe<IsOpenDocument>(list, CFA_STOP))
        return false;
    if (receiptDiscount() != CashCurrency(0) && !printReceiptDiscount(list, QStringLiteral("ОКРУГЛЕНИЕ")))
        return false;
    const auto &payments = receiptPayments();
    bool any = false;
    for (int i = 0; i < int(payments.size()); ++i) {
        if (payments[size_t(i)] == CashCurrency(0))
            continue;
        any = true;
        if (!append(list, piritPayment(m_password, i, payments[size_t(i)])))
            return false;
    }
    return any || append(list, piritPayment(m_password, 0, CashCurrency(0)));
}

bool FP_Pirit::printRecVoid(FiscalCommandList &list)
{
    return statusProbe<IsOpenDocument>(list, CFA_STOP) && append(list, piritCancelDocument(m_password))
           && requestStatus(list);
}

bool FP_Pirit::testReceiptTotal(FiscalCommandList &list, const CashCurrency &expected, int)
{
    IsTotalRegisterWrong check;
    check.index = 0;
    check.expected = expected;
    check.driver = this;
    return append(list, piritReceiptDataRequest(m_password), CFA_STOP, check)
           && append(list, piritCancelDocument(m_password));
}

bool FP_Pirit::cancelReceiptChecked(FiscalCommandList &list, const CashCurrency &expected, bool)
{
    IsDiscountRegisterWrong check;
    check.index = 1;
    check.expected = expected;
    check.driver = this;
    return append(list, piritReceiptDataRequest(m_password), CFA_STOP, check)
           && append(list, piritCancelDocument(m_password));
}

bool FP_Pirit::printRecCashIn(FiscalCommandList &list, const CashCurrency &amount)
{
    return statusProbe<IsOpenDocument>(list, CFA_STOP)
           && append(list, piritCashAmount(m_password, QStringLiteral("Внесение"), amount))
           && closeDocument(list, true);
}

bool FP_Pirit::printRecCashOut(FiscalCommandList &list, const CashCurrency &amount)
{
    return statusProbe<IsOpenDocument>(list, CFA_STOP)
           && append(list, piritCashAmount(m_password, QStringLiteral("Выплата"), amount))
           && closeDocument(list, true);
}

// Marking codes and additional fiscal data.

bool FP_Pirit::addIdentificationMark(FiscalCommandList &list, const QString &mark, int kind)
{
    if (ffdVersion() == FFD_1_2) {
        if (mark.isEmpty())
            return true;
        return append(list, piritItemMark(m_password, mark, kind, status.markCheck[0]));
    }
    const ProductMark parsed(mark);
    if (!parsed.hasIdentification())
        return true;
    return append(list, piritIdentificationCode(m_password, parsed.groupCode(), parsed.gtin, parsed.serial));
}

bool FP_Pirit::checkProductMark(FiscalCommandList &list, const QString &mark, const QString &cashier,
                                int plannedStatus, int &)
{
    return statusProbe<IsShiftOpen>(list, CFA_SKIP_NEXT)
           && append(list, piritOpenShift(m_password, cashier.left(kCashierLimit)))
           && append(list, piritMarkCheck(m_password, mark, quint8(plannedStatus)));
}

bool FP_Pirit::acceptProductMark(FiscalCommandList &list, int accept)
{
    return append(list, piritMarkAccept(m_password, quint8(accept)));
}

MarkCheckStatus FP_Pirit::markCheckResult() const
{
    const quint8 *m = status.markCheck;
    return describeMarkCheckResult(m[0], m[1], m[2], m[3], m[4]);
}

bool FP_Pirit::sendTlvData(FiscalCommandList &list, int tag, const QString &value)
{
    if (!is2016Model())
        return false;
    return append(list, piritAdditionalData(m_password, tag, value));
}

bool FP_Pirit::syncFnDocumentState(FiscalCommandList &list, const QString &text, const CashCurrency &first,
                                   const CashCurrency &second)
{
    return append(list, piritSyncDocument(m_password, text, first, second, QDate::currentDate()))
           && requestStatus(list);
}
