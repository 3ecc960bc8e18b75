/*
 * Drives a line display over a serial port opened for writing only. The setters just store values;
 * open() hands speed and frame to the port, so a change to them counts from the next open().
 * setModel() takes sequences, codec and line size from a table and belongs before open(), which
 * sends the init sequence. Bytes reach the port through write(), which blocks until they are sent
 * or the time-out ends; a failure on an open port ends in closeLost().
 */
#include "devices/serialdisplay.h"

#include "core/logwriter.h"
#include "devices/portsettings.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <iterator>

namespace serial {

namespace {

const QString kCategory = QStringLiteral("LineDisplay");

struct ModelRow
{
    const char *name;
    Model number;
    const char *init; // nullptr: left as it is
    const char *clear;
};

// Names are compared exactly, case included. CD_7220 has no clear sequence here, so choosing it
// after IBM keeps the one IBM set.
const ModelRow kModels[] = {
    {"FV_2029", FV_2029, nullptr, "0c"},
    {"CD_7220", CD_7220, "1b 40 02 05 53 3c 03 02 05 43 31 03", nullptr},
    {"OU_2029", OU_2029, "1b 40 1b 74 07", "0c"},
    {"PD_2200", PD_2200, "02 05 53 3c 03 02 05 43 31 03 1b 52 0c 1b 74 06", "0c"},
    {"NCR_5975", NCR_5975, "1b 02 1b 22 1b 05", "1b 02 1b 22"},
    {"IBM", IBM, "1f 00 01 02 0a 11 14", "10 00"},
    {"ZK2W", ZK2W, "1b 52 06", "0c"},
};

const int kSpeeds[] = {50,    75,    110,   134,   150,   200,   300,   600,    1200,   1800,   2400,
                       4800,  9600,  14400, 19200, 38400, 56000, 57600, 76800, 115200, 128000, 256000};

} // namespace

Display::Display() = default;

Display::~Display()
{
    if (m_port.isOpen())
        m_port.close();
}

bool Display::open(const QString &device)
{
    const QString source = QStringLiteral("serial::Display::open");
    if (m_port.isOpen())
        m_port.close();
    // QSerialPort can't be opened twice, hence the close above; errors of the previous use are
    // cleared so that they aren't taken for this one's.
    m_port.setPortName(device);
    m_port.clearError();
    if (!m_port.open(QIODevice::WriteOnly))
        return false;
    // The setter stands left of && in the lines below, so a refused setting does not stop the
    // later ones from being tried.
    bool set = m_port.setBaudRate(m_baudRate);
    set = m_port.setDataBits(static_cast<QSerialPort::DataBits>(m_dataBits)) && set;
    set = m_port.setParity(portsettings::toPortParity(m_parity)) && set;
    // Only the value for two gives two stop bits; one and a half falls back to one, and the log
    // says so.
    if (m_stopBits == OneAndHalfStop)
        logMessage(kCategory, LOG_WARN, QStringLiteral("1.5 stop bits are not supported on %1, one is used").arg(device),
                   source);
    set = m_port.setStopBits(m_stopBits == TwoStop ? QSerialPort::TwoStop : QSerialPort::OneStop) && set;
    set = m_port.setFlowControl(QSerialPort::NoFlowControl) && set;
    if (!set)
        logMessage(kCategory, LOG_WARN, QStringLiteral("%1 does not take every setting: %2").arg(device, m_port.errorString()),
                   source);
    // Cleared once the text is logged: write() judges by m_port.error(), and an error left by a
    // refused setting must not look like a failed write.
    m_port.clearError();
    // Comes before the init sequence, because a failing write() calls setLost(), which must have
    // the last word.
    setOpened(device);
    if (!initSequence().isEmpty())
        write(initSequence());
    // write() closes the port when it fails, so this is false when the init sequence could not be
    // sent, though the port did open.
    return m_port.isOpen();
}

bool Display::setModel(const QString &model)
{
    // Returns before any sequence, codec or size is touched, so values set by hand or by an
    // earlier model stay.
    if (model == QLatin1String("CUSTOM")) {
        m_model = Custom;
        return true;
    }
    for (const ModelRow &row : kModels) {
        if (model != QLatin1String(row.name))
            continue;
        m_model = row.number;
        if (row.init)
            setInitSequence(QString::fromLatin1(row.init));
        if (row.clear)
            setClearSequence(QString::fromLatin1(row.clear));
        const bool zk2w = row.number == ZK2W;
        setCodec(zk2w ? QStringLiteral("Windows-1251") : QStringLiteral("IBM 866"));
        setLinesNumber(2);
        setCharactersPerLine(zk2w ? 18 : 20);
        return true;
    }
    m_model = UnknownModel;
    return false;
}

void Display::setBaudRateValue(int value)
{
    m_baudRate = value;
}

// A speed of 9601 is not in kSpeeds and becomes 9600, while setBaudRateValue() would store 9601 as
// given.
void Display::setBaudRate(int speed)
{
    m_baudRate = std::find(std::begin(kSpeeds), std::end(kSpeeds), speed) != std::end(kSpeeds) ? speed : 9600;
}

// Each part has its own default, so no text is rejected: "8N" or an empty text gives 8 data bits,
// no parity, one stop bit. " 7e15" becomes "7E15": 7 data bits, even parity and, from the 15, one
// and a half stop bits.
void Display::setMode(const QString &text)
{
    const QString mode = text.simplified().toUpper();
    const QChar bits = mode.size() > 0 ? mode.at(0) : QChar();
    m_dataBits = bits == QLatin1Char('5') ? 5 : bits == QLatin1Char('6') ? 6 : bits == QLatin1Char('7') ? 7 : 8;
    const QChar parity = mode.size() > 1 ? mode.at(1) : QChar();
    m_parity = parity == QLatin1Char('E')   ? EvenParity
               : parity == QLatin1Char('M') ? MarkParity
               : parity == QLatin1Char('O') ? OddParity
               : parity == QLatin1Char('S') ? SpaceParity
                                            : NoParity;
    const int stop = mode.mid(2).toInt();
    m_stopBits = stop == 2 ? TwoStop : stop == 15 ? OneAndHalfStop : OneStop;
}

void Display::setDataBits(int value)
{
    m_dataBits = value;
}

void Display::setParity(int value)
{
    m_parity = value;
}

void Display::setStopBits(int value)
{
    m_stopBits = value;
}

void Display::setFlowControl(int value)
{
    m_flowControl = value;
}

void Display::setTimeout(int ms)
{
    m_timeout = ms;
}

int Display::baudRateValue() const
{
    return m_baudRate;
}

int Display::dataBits() const
{
    return m_dataBits;
}

int Display::parity() const
{
    return m_parity;
}

int Display::stopBits() const
{
    return m_stopBits;
}

int Display::flowControl() const
{
    return m_flowControl;
}

int Display::timeout() const
{
    return m_timeout;
}

qint64 Display::write(const QByteArray &bytes)
{
    const QString source = QStringLiteral("serial::Display::write");
    if (!m_port.isOpen())
        return -1;
    const qint64 queued = m_port.write(bytes);
    if (queued < 0) {
        closeLost(source, m_port.errorString());
        return -1;
    }
    // One deadline covers the whole loop, since waitForBytesWritten() may return after only part
    // of the bytes has gone. The minimum of 1 ms keeps a zero or negative time-out from becoming
    // an endless wait.
    QDeadlineTimer deadline(qMax(1, m_timeout));
    while (m_port.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!m_port.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
    }
    // A time-out error alone is not a loss here; whether bytes are left over decides that below.
    const QSerialPort::SerialPortError error = m_port.error();
    if (error == QSerialPort::ResourceError || error == QSerialPort::WriteError) {
        closeLost(source, m_port.errorString());
        return -1;
    }
    if (m_port.bytesToWrite() > 0) {
        closeLost(source, QStringLiteral("%1 bytes not sent within %2 ms").arg(m_port.bytesToWrite()).arg(m_timeout));
        return -1;
    }
    return queued;
}

// The unsent output is discarded first, so that no rest of a line lingers in the port's buffer.
// The caller passes the reason as text taken before close().
void Display::closeLost(const QString &source, const QString &reason)
{
    m_port.clear(QSerialPort::Output);
    m_port.close();
    setLost(source, QStringLiteral("%1: %2").arg(m_port.portName(), reason));
}

} // namespace serial
