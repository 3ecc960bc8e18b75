#include "devices/scanner.h"

#include "core/logwriter.h"

namespace {
const QString kCategory = QStringLiteral("Scanner");
} // namespace

Scanner::Scanner(QObject *parent)
    : QObject(parent)
{
}

bool Scanner::setupScanner(const QString &device, const QString &type)
{
    m_hasDecoder = false;
    if (type != QLatin1String("STANDARD") && type != QLatin1String("MS9520"))
        return true;
    logMessage(kCategory, LOG_ERRR, QStringLiteral("No serial decoder for %1 on %2").arg(type, device),
               QStringLiteral("Scanner::setupScanner"));
    return false;
}

void Scanner::setBaudRate(int baudRate)
{
    Q_UNUSED(baudRate)
}

void Scanner::setMode(const QString &mode)
{
    Q_UNUSED(mode)
}

void Scanner::setDecoderFlag(bool on)
{
    m_extraKeyboardScanner = on;
}

void Scanner::enable()
{
    m_enabled = true;
}

void Scanner::disable()
{
    m_enabled = false;
}

void Scanner::feedCode(const QString &code)
{
    if (!m_enabled || code.isEmpty())
        return;
    m_codes.enqueue(code);
    emit signalNewScan();
}

bool Scanner::getCode(QString &code)
{
    const QString source = QStringLiteral("Scanner::getCode");
    if (m_codes.isEmpty()) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("scans is empty"), source);
        return false;
    }
    code = m_codes.dequeue();
    // A scanned code may be a login card: its text is never logged.
    logMessage(kCategory, LOG_DEBG, QStringLiteral("code of %1 characters taken").arg(code.size()), source);
    return true;
}
