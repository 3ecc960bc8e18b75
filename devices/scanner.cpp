#include "devices/scanner.h"

#include "core/identifiers.h"
#include "core/logwriter.h"
#include "devices/baudrateindex.h"
#include "devices/bs_ms9520.h"
#include "devices/bs_standardscanner.h"

#include <QCoreApplication>

namespace {

const QString kCategory = QStringLiteral("Scanner");
constexpr int kReadChunk = 256;
constexpr int kMaxCodeBytes = 4096;
constexpr int kReopenMs = 2000;

} // namespace

Scanner::Scanner(QObject *parent)
    : QObject(parent)
{
    m_reopenTimer.setInterval(kReopenMs);
    connect(&m_reopenTimer, &QTimer::timeout, this, &Scanner::tryReopen);
    connect(&m_port, &QSerialPort::readyRead, this, &Scanner::read);
    connect(&m_lineWatch, &platform::SerialLineWatch::lineLost, this, &Scanner::portLost);
}

Scanner::~Scanner()
{
    if (m_port.isOpen())
        m_port.close();
}

bool Scanner::setupScanner(const QString &device, const QString &type)
{
    const QString source = QStringLiteral("Scanner::setupScanner");
    m_decoder.reset();
    m_portUsable = false;
    m_reopenTimer.stop();
    if (m_port.isOpen())
        m_port.close();
    if (type == QLatin1String("STANDARD"))
        m_decoder.reset(new BS_StandardScanner);
    else if (type == QLatin1String("MS9520"))
        m_decoder.reset(new BS_MS9520);
    if (!m_decoder) {
        m_serialScannerSet = false;
        return true;
    }
    m_serialScannerSet = true;
    m_device = device;
    if (!openPort()) {
        logMessage(kCategory, LOG_ERRR, QStringLiteral("%1 does not open: %2").arg(device, m_port.errorString()), source);
        m_port.close();
        return false;
    }
    m_portUsable = true;
    return true;
}

bool Scanner::openPort()
{
    m_port.setPortName(m_device);
    m_port.clearError();
    if (!m_port.open(QIODevice::ReadOnly))
        return false;
    applySettings();
    return true;
}

void Scanner::applySettings()
{
    if (!m_decoder || !m_port.isOpen())
        return;
    const QString source = QStringLiteral("Scanner::applySettings");
    bool set = m_port.setBaudRate(speedOfRateIndex(m_decoder->baudRate()));
    set = m_port.setDataBits(static_cast<QSerialPort::DataBits>(m_decoder->dataBits())) && set;
    set = m_port.setParity(portsettings::toPortParity(m_decoder->parity())) && set;
    if (m_decoder->stopBits() == portsettings::OneAndHalfStop)
        logMessage(kCategory, LOG_WARN, QStringLiteral("1.5 stop bits are not supported on %1, one is used").arg(m_device),
                   source);
    set = m_port.setStopBits(m_decoder->stopBits() == portsettings::TwoStop ? QSerialPort::TwoStop : QSerialPort::OneStop)
          && set;
    set = m_port.setFlowControl(QSerialPort::NoFlowControl) && set;
    // A refused setting leaves the port as it was; the scanner is still read.
    if (!set)
        logMessage(kCategory, LOG_WARN, QStringLiteral("%1 does not take every setting: %2").arg(m_device, m_port.errorString()),
                   source);
    m_port.clearError();
}

void Scanner::setBaudRate(int speed)
{
    if (!m_decoder)
        return;
    m_decoder->setBaudRate(speed);
    if (m_port.isOpen() && !m_port.setBaudRate(speedOfRateIndex(m_decoder->baudRate())))
        logMessage(kCategory, LOG_WARN, QStringLiteral("%1 does not take the speed").arg(m_device),
                   QStringLiteral("Scanner::setBaudRate"));
    m_port.clearError();
}

void Scanner::setMode(const QString &mode)
{
    if (!m_decoder)
        return;
    m_decoder->setMode(mode);
    applySettings();
}

void Scanner::setDecoderFlag(bool on)
{
    m_keyboardScanning = on;
}

void Scanner::enable()
{
    m_enabled = true;
    if (m_portUsable && !m_port.isOpen()) {
        tryReopen();
        if (!m_port.isOpen())
            m_reopenTimer.start();
    }
    setRequestToSend(true);
}

void Scanner::disable()
{
    m_enabled = false;
    m_reopenTimer.stop();
    setRequestToSend(false);
}

void Scanner::setRequestToSend(bool on)
{
    if (!m_port.isOpen())
        return;
    if (!m_port.setRequestToSend(on) && !m_rtsRefusalLogged) {
        m_rtsRefusalLogged = true;
        logMessage(kCategory, LOG_DEBG, QStringLiteral("%1 has no RTS line: %2").arg(m_device, m_port.errorString()),
                   QStringLiteral("Scanner::setRequestToSend"));
    }
    m_port.clearError();
}

void Scanner::read()
{
    const QString source = QStringLiteral("Scanner::read");
    // Everything the port holds is taken now: a second code in the same
    // burst must not wait for bytes that may never come.
    qint64 total = 0;
    while (m_port.isOpen() && m_port.bytesAvailable() > 0) {
        const QByteArray bytes = m_port.read(kReadChunk);
        if (bytes.isEmpty())
            break;
        m_buffer.append(bytes);
        total += bytes.size();
    }
    if (total == 0)
        return;
    // A code can be a login card: only counts and positions are logged.
    logMessage(kCategory, LOG_DEBG, QStringLiteral("%1; readed %2 bytes from port").arg(source).arg(total), source);
    for (;;) {
        int end = -1;
        for (int i = 0; i < m_buffer.size(); ++i) {
            if (m_buffer.at(i) == '\r' || m_buffer.at(i) == '\n') {
                end = i;
                break;
            }
        }
        logMessage(kCategory, LOG_DEBG, QStringLiteral("buffer: %1 bytes index: %2").arg(m_buffer.size()).arg(end), source);
        if (end < 0) {
            if (m_buffer.size() > kMaxCodeBytes) {
                logMessage(kCategory, LOG_WARN,
                           QStringLiteral("|||%1 bytes|||").arg(m_buffer.size()),
                           QCoreApplication::translate("Scanner", "Не найден конец штрих-кода."));
                m_buffer.clear();
            }
            return;
        }
        int taken = end + 1;
        if (m_buffer.at(end) == '\r' && taken < m_buffer.size() && m_buffer.at(taken) == '\n')
            ++taken;
        const QByteArray raw = m_buffer.left(end);
        m_buffer.remove(0, taken);
        setRequestToSend(false);
        deliver(raw);
        setRequestToSend(true);
    }
}

void Scanner::feedCode(const QString &code)
{
    deliver(code.toLatin1());
}

void Scanner::deliver(const QByteArray &raw)
{
    const QString code = misc::normalizeLoginCode(QString::fromLatin1(raw).simplified());
    if (code.isEmpty())
        return;
    if (!m_enabled) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("Scanner is disabled"), QStringLiteral("Scanner::read"));
        m_codes.clear();
        return;
    }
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
    // A scanned code may be a login card: its text is never logged. Bytes of
    // a code still arriving stay in the buffer.
    logMessage(kCategory, LOG_DEBG, QStringLiteral("code of %1 characters taken").arg(code.size()), source);
    return true;
}

void Scanner::portLost(const QString &errorText)
{
    logMessage(kCategory, LOG_ERRR, QStringLiteral("%1 is lost: %2").arg(m_device, errorText), QStringLiteral("Scanner::read"));
    m_port.close();
    m_buffer.clear();
    if (m_enabled && m_portUsable)
        m_reopenTimer.start();
}

void Scanner::tryReopen()
{
    if (m_port.isOpen()) {
        m_reopenTimer.stop();
        return;
    }
    if (!openPort()) {
        m_port.close();
        return;
    }
    m_reopenTimer.stop();
    logMessage(kCategory, LOG_INFO, QStringLiteral("%1 is back").arg(m_device), QStringLiteral("Scanner::enable"));
    setRequestToSend(m_enabled);
}
