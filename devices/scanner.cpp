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
               QStringLiteral("Scanner::setup"));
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
    Q_UNUSED(on)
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

QString Scanner::getCode()
{
    return m_codes.isEmpty() ? QString() : m_codes.dequeue();
}
