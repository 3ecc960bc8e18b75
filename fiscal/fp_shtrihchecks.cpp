#include "fiscal/fp_shtrihchecks.h"

#include "core/logwriter.h"
#include "fiscal/fp_shtrih.h"
#include "fiscal/registercache.h"

namespace shtrih {

namespace {

const ShtrihDeviceState &state(const FP_Shtrih *driver)
{
    return driver->deviceState();
}

int modeNumber(const FP_Shtrih *driver)
{
    return state(driver).ecrMode & 0x0F;
}

bool printing(const FP_Shtrih *driver)
{
    const int submode = state(driver).ecrSubmode;
    return submode == 4 || submode == 5;
}

QString money(qint64 kopecks)
{
    return CashCurrency(qint32(kopecks)).toString();
}

const char *const kNoRegisterValue = "Получено некорректное зачение денежного регистра.";

} // namespace

qint64 tableFieldNumber(const QByteArray &field)
{
    bool ok = false;
    const qint64 value = QString::fromLatin1(field.toHex()).toLongLong(&ok, 10);
    return ok ? value : 0;
}

bool isPrintingFinished::check() const
{
    const int mode = modeNumber(m_driver);
    return mode != 10 && mode != 11 && mode != 12 && !printing(m_driver);
}

bool IsNeedDateConfirm::check() const
{
    return modeNumber(m_driver) == 6;
}

bool IsOpenDocument::check() const
{
    return modeNumber(m_driver) == 8;
}

bool CanPrintZreport::check() const
{
    const int mode = state(m_driver).ecrMode;
    return mode == 2 || mode == 3;
}

bool CanPrintNonFiscal::check() const
{
    const int mode = modeNumber(m_driver);
    return (mode == 2 || mode == 4 || mode == 7 || mode == 9) && !printing(m_driver);
}

bool IsShiftOpened::check() const
{
    return modeNumber(m_driver) != 4 && !printing(m_driver);
}

bool IsShiftClosed::check() const
{
    return modeNumber(m_driver) == 4;
}

bool IsFNDocumentOpen::check() const
{
    return state(m_driver).fnOpenDocumentType != 0;
}

bool IsDocumentPrintOn::check() const
{
    return tableFieldNumber(state(m_driver).tableFieldValue) == 0;
}

bool IsDocumentPrintOff::check() const
{
    return tableFieldNumber(state(m_driver).tableFieldValue) != 0;
}

bool IsOwnerChanged::check() const
{
    return state(m_driver).tableFieldValue != m_expected;
}

bool TotalRegisterAccumulator::check() const
{
    if (!state(m_driver).hasMoneyRegister()) {
        LogWriter::writeLine(LOG_ERRR, QStringLiteral("TotalRegisterAccumulator"), QString::fromUtf8(kNoRegisterValue));
        // A receipt check must not pass on a value that never came.
        m_driver->reportCheckWithoutValue(QStringLiteral("TotalRegisterAccumulator"));
        return false;
    }
    m_driver->deviceState().accumulateMoneyRegister();
    return true;
}

bool IsTotalRegisterWrong::check() const
{
    ShtrihDeviceState &s = m_driver->deviceState();
    if (!s.hasMoneyRegister()) {
        LogWriter::writeLine(LOG_ERRR, QStringLiteral("TotalRegisterAccumulator"), QString::fromUtf8(kNoRegisterValue));
        // Neither void the receipt nor let it pass unchecked: the list fails.
        m_driver->reportCheckWithoutValue(QStringLiteral("IsTotalRegisterWrong"));
        return false;
    }
    const qint32 sum = s.accumulateMoneyRegister();
    if (sum == m_expected.value())
        return false;
    LogWriter::writeLine(LOG_ERRR, QStringLiteral("IsTotalRegisterWrong"),
                         QStringLiteral("WRONG CASH REGISTER : EXP:%1 GOT:%2").arg(m_expected.toString(), money(sum)));
    emit m_driver->signalAutoVoid();
    return true;
}

bool IsDiscountRegisterWrong::check() const
{
    const ShtrihDeviceState &s = state(m_driver);
    if (!s.hasMoneyRegister()) {
        m_driver->reportCheckWithoutValue(QStringLiteral("IsDiscountRegisterWrong"));
        return false;
    }
    const qint32 value = qint32(quint32(quint64(s.moneyRegisterValue) & 0xFFFFFFFFu));
    if (value == m_expected.value())
        return false;
    LogWriter::writeLine(LOG_ERRR, QStringLiteral("IsDiscountRegisterWrong"),
                         QStringLiteral("WRONG CASH REGISTER : EXP:%1 GOT:%2").arg(m_expected.toString(), money(value)));
    emit m_driver->signalAutoVoid();
    return true;
}

bool GetTotalRegister::check() const
{
    qint32 value = 0;
    if (!m_driver->deviceState().takeMoneyRegister(value)) {
        LogWriter::writeLine(LOG_ERRR, QStringLiteral("GetTotalRegister"),
                             QStringLiteral("Error in getCurrencyRegisterValue INDEX : %1 VALUE = -1").arg(m_kind));
        return false;
    }
    if (m_target)
        m_target->set(CashCurrency(value), m_kind, m_index);
    LogWriter::writeLine(LOG_DEBG, QStringLiteral("GetTotalRegister"),
                         QStringLiteral("Totals set : INDEX = %1, VALUE = %2").arg(m_kind).arg(money(value)));
    return true;
}

bool GetOperationRegister::check() const
{
    if (!m_target)
        return true;
    const int value = state(m_driver).operationRegister();
    if (m_kind == RegisterCache::KindSalesCount)
        m_target->salesCount = value;
    else if (m_kind == RegisterCache::KindRefundsCount)
        m_target->refundsCount = value;
    return true;
}

namespace {

// Characters per line of the font just described by the device.
void takeFontWidth(FP_Shtrih *driver, bool bold)
{
    const ShtrihDeviceState &s = state(driver);
    if (s.printWidthDots == 0 || s.charWidthDots == 0)
        return;
    const int width = s.printWidthDots / s.charWidthDots;
    LogWriter::writeLine(LOG_INFO, bold ? QStringLiteral("BoldFont") : QStringLiteral("NormalFont"),
                         (bold ? QString::fromUtf8("Количество символов на строку жирным шрифтом: %1")
                               : QString::fromUtf8("Количество символов на строку обычным шрифтом: %1"))
                             .arg(width));
    if (bold)
        driver->setMaxBoldLineWidth(width);
    else
        driver->setMaxLineWidth(width);
}

} // namespace

bool NormalFont::check() const
{
    takeFontWidth(m_driver, false);
    return false;
}

bool BoldFont::check() const
{
    takeFontWidth(m_driver, true);
    return false;
}

bool IsTaxPasswordRead::check() const
{
    return state(m_driver).dumpValue != 0;
}

} // namespace shtrih
