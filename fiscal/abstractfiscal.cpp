#include "fiscal/abstractfiscal.h"

#include "core/logwriter.h"

#include <QTextCodec>
#include <QTimer>

QString decodeWindows1251(const char *bytes, int length)
{
    static QTextCodec *const codec = QTextCodec::codecForName("Windows-1251");
    if (!bytes || length <= 0)
        return QString();
    return codec->toUnicode(bytes, length);
}

QString decodeIbm866(const char *bytes, int length)
{
    static QTextCodec *const codec = QTextCodec::codecForName("IBM 866");
    if (!bytes || length <= 0)
        return QString();
    return codec->toUnicode(bytes, length);
}

AbstractFiscal::AbstractFiscal(bool debug, const QString &storageFolder, QObject *parent)
    : QObject(parent), m_debug(debug), m_registers(storageFolder)
{
    setObjectName(QStringLiteral("AbstractFiscal"));
}

AbstractFiscal::~AbstractFiscal() = default;

bool AbstractFiscal::createQueueTimer()
{
    if (!m_queueTimer)
        m_queueTimer = new QTimer(this);
    return m_queueTimer != nullptr;
}

void AbstractFiscal::setQueueTimerInterval(int ms)
{
    if (m_queueTimer)
        m_queueTimer->setInterval(ms);
}

void AbstractFiscal::setQueueTimerSingleShot(bool singleShot)
{
    if (m_queueTimer)
        m_queueTimer->setSingleShot(singleShot);
}

void AbstractFiscal::startQueueTimer()
{
    if (m_queueTimer)
        m_queueTimer->start();
}

void AbstractFiscal::stopQueueTimer()
{
    if (m_queueTimer)
        m_queueTimer->stop();
}

void AbstractFiscal::setCodecName(const QString &name)
{
    QTextCodec *codec = QTextCodec::codecForName(name.toLocal8Bit());
    m_codec = codec ? codec : QTextCodec::codecForName("IBM 866");
}

QByteArray AbstractFiscal::encodeText(const QString &text) const
{
    return m_codec ? m_codec->fromUnicode(text) : text.toLocal8Bit();
}

void AbstractFiscal::setSensorIgnored(bool ignore, int index)
{
    if (index < 0 || index > 9)
        return;
    const quint32 bit = 1u << index;
    if (ignore)
        m_ignoredSensors |= bit;
    else
        m_ignoredSensors &= ~bit;
}

void AbstractFiscal::routeSensorBit(uint &warnMask, uint &blockMask, uint bit, bool blocking)
{
    if (blocking) {
        blockMask |= bit;
        warnMask &= ~bit;
    } else {
        warnMask |= bit;
        blockMask &= ~bit;
    }
}

void AbstractFiscal::checkFactoryNumber(int factoryNumber)
{
    if (m_shiftFactoryNumber <= 0 || m_shiftFactoryNumber == factoryNumber)
        return;
    const QString text = tr("Обнаружена замена фискального регистратора!\nСмена была открыта на ФР с заводским номером %1.\n"
                            "Заводской номер подключенного ФР: %2.")
                             .arg(m_shiftFactoryNumber)
                             .arg(factoryNumber);
    emit setErrMessage(text, 5000);
    emit signalCriticalError(text);
}

void AbstractFiscal::finishCancelReceipt()
{
    bookCancelledReceipt();
    emit signalCancelReceiptDone();
}

void AbstractFiscal::bookCancelledReceipt()
{
    if (!m_pendingDropped) {
        m_registers.dropPending();
        m_receiptDiscount = CashCurrency();
        m_receiptPayments.fill(CashCurrency());
    }
}

void AbstractFiscal::finishCloseReceipt(bool needRepeatClose)
{
    bookClosedReceipt();
    emit signalCloseReceiptDone(needRepeatClose);
}

void AbstractFiscal::bookClosedReceipt()
{
    m_pendingDropped = false;
    m_registers.bookReceipt(m_receiptPayments[0], m_receiptPayments[1], m_receiptPayments[2], m_receiptPayments[3],
                            m_receiptDiscount);
    m_receiptDiscount = CashCurrency();
    m_receiptPayments.fill(CashCurrency());
}

void AbstractFiscal::emitAutoVoid()
{
    emit signalAutoVoid();
}

void AbstractFiscal::finishZReport()
{
    m_receiptDiscount = CashCurrency();
    m_receiptPayments.fill(CashCurrency());
    emit signalZReportDone();
}

int AbstractFiscal::sectionIndex(int section)
{
    // Section 0 is booked as section 1; beyond 16 lies outside the table.
    return section <= 0 ? 0 : section - 1;
}

quint16 AbstractFiscal::registerCount(int section, int paymentCode) const
{
    return m_registers.saleCount(sectionIndex(section), paymentCode);
}

quint16 AbstractFiscal::refundRegisterCount(int section, int paymentCode) const
{
    return m_registers.refundCount(sectionIndex(section), paymentCode);
}

CashCurrency AbstractFiscal::registerSum(int section, int paymentCode) const
{
    return m_registers.saleSum(sectionIndex(section), paymentCode);
}

CashCurrency AbstractFiscal::refundRegisterSum(int section, int paymentCode) const
{
    return m_registers.refundSum(sectionIndex(section), paymentCode);
}

CashCurrency AbstractFiscal::registerTotal(int paymentCode) const
{
    return m_registers.saleTotal(paymentCode);
}

CashCurrency AbstractFiscal::refundRegisterTotal(int paymentCode) const
{
    return m_registers.refundTotal(paymentCode);
}

void AbstractFiscal::setReceiptPayments(const CashCurrency &code0, const CashCurrency &code1, const CashCurrency &code2,
                                        const CashCurrency &code3)
{
    m_receiptPayments = {code0, code1, code2, code3};
}

void AbstractFiscal::setReceiptDiscount(const CashCurrency &discount)
{
    m_receiptDiscount = discount;
}

void AbstractFiscal::clearReceiptPayments()
{
    m_receiptPayments.fill(CashCurrency());
}

void AbstractFiscal::addSaleToSection(int section, const CashCurrency &amount)
{
    m_registers.addSale(sectionIndex(section), amount);
}

void AbstractFiscal::addRefundToSection(int section, const CashCurrency &amount)
{
    m_registers.addRefund(sectionIndex(section), amount);
}

void AbstractFiscal::voidInSection(int section, const CashCurrency &amount)
{
    m_registers.voidAmount(sectionIndex(section), amount);
}

void AbstractFiscal::resetRegisters()
{
    m_registers.resetAll();
}

void AbstractFiscal::readEvent() {}

void AbstractFiscal::writeEvent(qint64 bytes)
{
    Q_UNUSED(bytes);
}

QString AbstractFiscal::lastErrorText() const
{
    return lastError;
}

int AbstractFiscal::auxValue1() const { return 0; }
int AbstractFiscal::auxValue2() const { return 0; }
int AbstractFiscal::auxValue3() const { return 0; }
void AbstractFiscal::resetAuxValues() {}

void AbstractFiscal::setNumericOption(int kind, int value)
{
    Q_UNUSED(kind);
    Q_UNUSED(value);
}

void AbstractFiscal::reservedHook(quint32 first, quint32 second)
{
    Q_UNUSED(first);
    Q_UNUSED(second);
}

int AbstractFiscal::maxReceiptItems() const { return 0; }

void splitOwnerText(const QString &text, QString &name, QString &inn)
{
    const QStringList parts = text.split(QLatin1Char('&'));
    name = parts.size() < 2 ? text : parts.at(0);
    inn = parts.size() < 2 ? QString() : parts.at(1);
}

// A width neither configured nor read from the device falls back to a safe
// value, stored so that the warning is written once.
static int widthOrSafeValue(int &width, int safeValue, const QString &warning, const QString &category,
                            const char *function)
{
    if (width > 0)
        return width;
    width = safeValue;
    logWarning(category, warning.arg(width), QLatin1String(function));
    return width;
}

int AbstractFiscal::getMaxLineWidth()
{
    return widthOrSafeValue(maxLineWidth, 32,
                            tr("Количество символов на строку обычным шрифтом не задано и не считано из ККТ, поэтому "
                               "будет использовано безопасное значение: %1"),
                            logCategory, "AbstractFiscal::getMaxLineWidth");
}

int AbstractFiscal::getMaxBoldLineWidth()
{
    return widthOrSafeValue(maxBoldLineWidth, 16,
                            tr("Количество символов на строку жирным шрифтом не задано и не считано из ККТ, поэтому "
                               "будет использовано безопасное значение: %1"),
                            logCategory, "AbstractFiscal::getMaxBoldLineWidth");
}

bool AbstractFiscal::isFiscalized() const { return true; }
bool AbstractFiscal::isCapable() const { return true; }

void AbstractFiscal::setShiftFactoryNumber(int factoryNumber) { m_shiftFactoryNumber = factoryNumber; }
void AbstractFiscal::setPrintReports(bool on) { m_printReports = on; }
bool AbstractFiscal::printReports() const { return m_printReports; }
void AbstractFiscal::setRestartAfterZ(bool on) { m_restartAfterZ = on; }
bool AbstractFiscal::restartAfterZ() const { return m_restartAfterZ; }

bool AbstractFiscal::requestFnStatus(FiscalCommandList &) { return false; }
bool AbstractFiscal::requestFnNumber(FiscalCommandList &) { return false; }
bool AbstractFiscal::sendTlvData(FiscalCommandList &, int, const QString &) { return false; }
bool AbstractFiscal::requestDeviceType(FiscalCommandList &) { return false; }
bool AbstractFiscal::fetchTaxPassword(FiscalCommandList &) { return false; }
bool AbstractFiscal::printQrCode(FiscalCommandList &, const QString &, int, int) { return false; }
bool AbstractFiscal::sendCorrectionType(FiscalCommandList &, int) { return false; }
bool AbstractFiscal::sendCorrectionReasonDate(FiscalCommandList &, const QDate &) { return false; }
bool AbstractFiscal::sendCorrectedDocFP(FiscalCommandList &, const QString &) { return false; }
