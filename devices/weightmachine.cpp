/*
 * Asks a checkout scale for a weight over a serial port, through a driver chosen by type name.
 * init() selects the driver and opens the port; sendGetWeightPriceCMD() then reopens it, sends the
 * request and starts the reply timer. read() feeds arriving bytes to the driver until a weight is
 * complete, closes the port and emits weightReceived(). m_timerId is nonzero only while a reply is
 * awaited, and whatever ends the wait goes through stopReplyTimer().
 */
#include "devices/weightmachine.h"

#include "core/logwriter.h"
#include "devices/aclas_ps1x.h"
#include "devices/baudrateindex.h"
#include "devices/cas_er_jr.h"
#include "devices/mercury_315.h"

#include <QTimerEvent>

namespace {
const QString kCategory = QStringLiteral("WeightMachine");
// Upper limit of one read; a longer reply reaches the driver in several pieces.
constexpr int kReadChunk = 32;
} // namespace

WeightMachine::WeightMachine(QObject *parent)
    : QObject(parent)
{
    connect(&m_lineWatch, &platform::SerialLineWatch::lineLost, this, &WeightMachine::portLost);
}

WeightMachine::~WeightMachine()
{
    if (m_port.isOpen())
        m_port.close();
}

bool WeightMachine::init(const QString &device, const QString &type, int baudRate)
{
    const QString source = QStringLiteral("WeightMachine::init");
    // Driver, timer and port of an earlier setup go first, so nothing of a pending request carries
    // over to the new driver. With "NONE" it stays that way: no driver and a closed port.
    m_driver.reset();
    stopReplyTimer();
    if (m_port.isOpen())
        m_port.close();
    if (type == QLatin1String("Mercury_315"))
        m_driver.reset(new Mercury_315);
    else if (type == QLatin1String("CAS_ER_jr"))
        m_driver.reset(new CAS_ER_jr);
    else if (type == QLatin1String("ACLAS_PS1X"))
        m_driver.reset(new Aclas_ps1x);
    else if (type == QLatin1String("NONE"))
        return true;
    else {
        logMessage(kCategory, LOG_INFO, QStringLiteral("WeightMachine %1 isn`t supported").arg(type), source);
        return false;
    }
    m_driver->setBaudRate(baudRate);
    m_device = device;
    m_port.setPortName(device);
    if (!openPort()) {
        logMessage(kCategory, LOG_INFO, QStringLiteral("Fail to open port: %1").arg(device), source);
        return false;
    }
    // Unique, so that a second init() does not make read() run twice for one signal.
    connect(&m_port, &QSerialPort::readyRead, this, &WeightMachine::read, Qt::UniqueConnection);
    m_weight = Quantity(0);
    return true;
}

// Needs m_driver, which supplies the line settings. Only a failed open counts as failure.
bool WeightMachine::openPort()
{
    m_port.clearError();
    if (!m_port.open(QIODevice::ReadWrite))
        return false;
    // The driver holds an index into a table of rates, not the speed itself. As below, the setter
    // comes before && so that it runs even after a refusal.
    bool set = m_port.setBaudRate(speedOfRateIndex(m_driver->baudRate()));
    set = m_port.setDataBits(static_cast<QSerialPort::DataBits>(m_driver->dataBits())) && set;
    set = m_port.setParity(portsettings::toPortParity(m_driver->parity())) && set;
    set = m_port.setStopBits(m_driver->stopBits() == portsettings::TwoStop ? QSerialPort::TwoStop : QSerialPort::OneStop)
          && set;
    set = m_port.setFlowControl(QSerialPort::NoFlowControl) && set;
    // A refused setting leaves the port as it was; the scale is still asked.
    if (!set)
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("%1 does not take every setting: %2").arg(m_device, m_port.errorString()),
                   QStringLiteral("WeightMachine::openPort"));
    m_port.clearError();
    return true;
}

void WeightMachine::sendGetWeightPriceCMD()
{
    const QString source = QStringLiteral("WeightMachine::sendGetWeightPriceCMD");
    // A reply still awaited is given up: the new request starts afresh.
    stopReplyTimer();
    // An open port can't be opened again, and closing it also drops unread bytes of an earlier
    // reply.
    if (m_port.isOpen())
        m_port.close();
    // The driver is tested first because openPort() dereferences it; after "NONE" a request ends
    // here with a log line.
    if (!m_driver || !openPort()) {
        logMessage(kCategory, LOG_INFO, QStringLiteral("WeightMachine: Fail to open port: %1").arg(m_device),
                   source);
        return;
    }
    // The driver starts a new reply before the request leaves, so that leftovers of the last one
    // don't mix with the answer.
    m_driver->startReply();
    logMessage(kCategory, LOG_INFO, QStringLiteral("WeightMachine sendToPort"), source);
    m_port.write(m_driver->request());
    m_timerId = startTimer(m_driver->timeoutMs());
}

void WeightMachine::stopReplyTimer()
{
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = 0;
}

// Ends the wait for a reply. Qt timers repeat, so it has to be killed here. No signal is emitted:
// isWaitingForReply() turns false and lastWeight() keeps the previous value.
void WeightMachine::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId) {
        QObject::timerEvent(event);
        return;
    }
    stopReplyTimer();
    logMessage(kCategory, LOG_INFO, QStringLiteral("WeightMachine timer error"), QStringLiteral("WeightMachine::timerEvent"));
}

void WeightMachine::read()
{
    if (!m_driver)
        return;
    while (m_port.isOpen() && m_port.bytesAvailable() > 0) {
        const QByteArray bytes = m_port.read(kReadChunk);
        if (bytes.isEmpty())
            return;
        Quantity weight;
        // False means no weight yet, so the next piece is read. A reply of 40 waiting bytes takes
        // two rounds, 32 and 8, unless the driver finishes earlier.
        if (!m_driver->parse(bytes.size(), bytes.constData(), weight, m_port))
            continue;
        stopReplyTimer();
        m_weight = weight;
        logMessage(kCategory, LOG_INFO, QStringLiteral("WeightMachine get weight: ") + weight.toString(),
                   QStringLiteral("WeightMachine::read"));
        // Timer, weight and port are settled before the signal, so a slot may ask for the next
        // weight at once. Return follows directly, as that slot may have reopened the port.
        m_port.close();
        emit weightReceived(weight);
        return;
    }
}

// The driver is kept, and a reply still awaited is given up without a signal.
void WeightMachine::portLost(const QString &errorText)
{
    logMessage(kCategory, LOG_ERRR, QStringLiteral("%1 is lost: %2").arg(m_device, errorText),
               QStringLiteral("WeightMachine::read"));
    // The next request opens the port again.
    stopReplyTimer();
    m_port.close();
}
