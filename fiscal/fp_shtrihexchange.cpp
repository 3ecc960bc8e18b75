#include "fiscal/fp_shtrihexchange.h"

#include "core/configfile.h"
#include "core/logwriter.h"
#include "fiscal/fp_shtrihcmd.h"
#include "fiscal/shtrihcommands.h"
#include "fiscal/shtrihtexts.h"

#include <QDate>
#include <QSerialPort>
#include <QTimer>

#include <cstring>

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

namespace {

const QString kSource = QStringLiteral("FP_ShtrihExchange::");

QString src(const char *function)
{
    return kSource + QLatin1String(function);
}

QString hex2(int value)
{
    return QString::number(value, 16).rightJustified(2, QLatin1Char('0'));
}

// Link states of the handshake.
enum {
    LS_SEND_ENQ = 0,
    LS_SEND_FRAME = 1,
    LS_WAIT_ENQ_REPLY = 2,
    LS_WAIT_FRAME_ACK = 3,
    LS_WAIT_ANSWER = 4,
    LS_REPEAT_NAK = 5,
    LS_REPEAT_ACK = 6,
    LS_TAKE_OLD_ANSWER = 7,
    LS_REPEAT_OLD_ACK = 8
};

constexpr int kStatusCommand = 0x11;
constexpr int kErrNoPaper = 0x6B;
constexpr int kErrReceiptClosed = 0x55;

const char *const kNoLinkText =
    "Нет связи с фискальным принтером.\nУбедитесь, что кабели надежно вставлены в разъемы принтера и что принтер включён.";

// Model names a cashier may set in FISCAL_PRINTER/Model for this driver.
const char *const kModelNames[] = {
    "SHTRIH_FR_F_03", "ELVES_MINI_FR_F", "FELIX_R_F", "SHTRIH_FR_K", "SHTRIH_FR_01F",
    "SHTRIH_950K_01_02", "ELVES_FR_K", "SHTRIH_MINI_FR_K_01_02", "SHTRIH_MINI_01F", "MSTAR_TK",
    "SHTRIH_FR_F_04", "SHTRIH_FR_F_KAZ", "SHTRIH_FR_F_BEL", "SHTRIH_950F", "SHTRIH_COMBO_FR_K_01_02",
    "SHTRIH_500", "SHTRIH_KIOSK_FR_K", "RETAIL_01F", "SHTRIH_M_PTK", "SHTRIH_M_01F", "SHTRIH_M_02F",
};

} // namespace

// --- CommandResult

bool FP_ShtrihExchange::CommandResult::readAnswerHeader(const QByteArray &answer)
{
    const int codeEnd = shtrih::frameCodeEnd(answer);
    // The error byte must lie inside the body, before the check byte.
    if (answer.size() < 4 || codeEnd >= answer.size() - 1)
        return false;
    command = shtrih::frameCommand(answer);
    error = int(qint8(answer.at(codeEnd)));
    return true;
}

void FP_ShtrihExchange::CommandResult::resetError()
{
    LogWriter::writeLine(LOG_WARN, QStringLiteral("FP_ShtrihExchange::CommandResult::resetError"),
                         QStringLiteral("Ignore error : CMD : 0x%1 ERR : 0x%2").arg(hex2(command), hex2(error & 0xFF)));
    error = 0;
}

bool FP_ShtrihExchange::CanCutPaper::operator()() const
{
    const int submode = exchange->deviceState().ecrSubmode;
    const int mode = exchange->deviceState().ecrMode & 0x0F;
    return !(submode == 4 || submode == 5 || mode == 8 || mode == 10 || mode == 11 || mode == 12);
}

// --- construction and set-up

FP_ShtrihExchange::FP_ShtrihExchange(bool debug, const QString &storageDirectory, QObject *parent)
    : AbstractFiscal(debug, storageDirectory, parent)
{
    std::memset(m_commandBuffer, 0, sizeof m_commandBuffer);
    std::memset(m_receiveBuffer, 0, sizeof m_receiveBuffer);
    createQueueTimer();
    setQueueTimerInterval(m_timings.queueTickMs);
    setQueueTimerSingleShot(false);
    connect(queueTimer(), &QTimer::timeout, this, &FP_ShtrihExchange::timeoutEvent);
    m_activity.start();
    m_repeatTimer.start();
    m_pauseClock.start();
    m_settleTimer = new QTimer(this);
    m_settleTimer->setSingleShot(true);
    m_pauseTimer = new QTimer(this);
    m_pauseTimer->setSingleShot(true);
    m_pauseTimer->setTimerType(Qt::PreciseTimer);
    connect(m_pauseTimer, &QTimer::timeout, this, &FP_ShtrihExchange::timeoutEvent);
}

FP_ShtrihExchange::~FP_ShtrihExchange()
{
    delete m_port;
}

quint32 FP_ShtrihExchange::devicePasswordSetting(ConfigFile &config)
{
    return quint32(config.getUInt(QStringLiteral("FISCAL_PRINTER"), QStringLiteral("DevicePassword"),
                                  shtrih::kDefaultPassword));
}

QByteArray FP_ShtrihExchange::makeShtrihFrame(const QByteArray &body)
{
    return ::makeShtrihFrame(body);
}

void FP_ShtrihExchange::setTimings(const Timings &timings)
{
    m_timings = timings;
    setQueueTimerInterval(m_timings.queueTickMs);
    m_waitWindowMs = m_timings.waitWindowMs;
    if (m_commandTimeoutMs < m_timings.minCommandTimeoutMs || m_commandTimeoutMs == 16000)
        m_commandTimeoutMs = m_timings.minCommandTimeoutMs;
}

void FP_ShtrihExchange::setCommandTimeoutMs(int ms)
{
    m_commandTimeoutMs = qMax(ms, m_timings.minCommandTimeoutMs);
    LogWriter::writeLine(LOG_DEBG, src("setCommandTimeoutMs"),
                         QStringLiteral("Command Timeout Value = %1").arg(m_commandTimeoutMs));
}

bool FP_ShtrihExchange::init(const QString &device, int baudRate)
{
    delete m_port;
    m_port = new QSerialPort;
    m_port->setPortName(device);
    m_baudRate = baudRate;
    m_portHungUp = false;
    m_hangUpPending = false;
    if (!openPort("init"))
        return false;
    const bool a = bool(connect(m_port, &QSerialPort::readyRead, this, &FP_ShtrihExchange::readEvent));
    const bool b = bool(connect(m_port, &QSerialPort::bytesWritten, this, &FP_ShtrihExchange::slotCrutchEvent));
    const bool c = bool(connect(m_settleTimer, &QTimer::timeout, this, &FP_ShtrihExchange::slotCrutchTimeout,
                                Qt::UniqueConnection));
    connect(m_port, &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError error) { portErrorOccurred(int(error)); });
    return a && b && (c || m_settleTimer);
}

bool FP_ShtrihExchange::openPort(const char *function)
{
    if (!m_port->open(QIODevice::ReadWrite)) {
        // Taken before the close, which puts its own text in the port.
        m_openFailure = QString::fromUtf8("Невозможно открыть устройство для записи: %1").arg(m_port->errorString());
        LogWriter::writeLine(LOG_ERRR, src(function), m_openFailure);
        m_port->close();
        return false;
    }
    static const int speeds[] = {2400, 4800, 9600, 19200, 38400, 57600};
    m_baudIndex = 6;
    for (int i = 0; i < 6; ++i) {
        if (speeds[i] == m_baudRate)
            m_baudIndex = i;
    }
    m_port->setBaudRate(m_baudIndex < 6 ? speeds[m_baudIndex] : 115200);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    return true;
}


bool FP_ShtrihExchange::portHangUpSeen() const
{
#ifdef Q_OS_UNIX
    pollfd p{};
    p.fd = int(m_port->handle());
    return p.fd >= 0 && ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
#else
    return false;
#endif
}

void FP_ShtrihExchange::portErrorOccurred(int error)
{
    // A port that hung up (adapter unplugged, device gone) fails every
    // write at once and is always readable with nothing to read: left open
    // it spins a core. A failed read comes with whatever code the last
    // system call left, so the descriptor itself is asked.
    if (!m_port || !m_port->isOpen() || m_hangUpPending)
        return;
    const bool hungUp = error == QSerialPort::ResourceError || error == QSerialPort::WriteError
        || (error != QSerialPort::NoError && error != QSerialPort::TimeoutError
            && error != QSerialPort::NotOpenError && portHangUpSeen());
    if (!hungUp)
        return;
    m_hangUpPending = true;
    // Closed from the event loop, outside the port's own notification.
    QTimer::singleShot(0, this, &FP_ShtrihExchange::closeHungUpPort);
}

void FP_ShtrihExchange::closeHungUpPort()
{
    m_mutex.lock();
    if (m_port && m_port->isOpen()) {
        LogWriter::writeLine(LOG_ERRR, src("portErrorOccurred"),
                             QStringLiteral("port %1 hung up: %2").arg(m_port->portName(), m_port->errorString()));
        m_port->clear();
        m_port->close();
        m_portHungUp = true;
        m_settleTimer->stop();
        m_pauseTimer->stop();
        stopQueueTimer();
        clearReceiveBuffer();
        m_sendOffset = 0;
        m_remaining = 0;
        // A list in progress ends as on a lost link; nothing polls the
        // closed port until the next list opens it again.
        if (m_queueState != QS_STOPPED && m_queueState != QS_LINK_LOST) {
            m_pausing = false;
            linkLost();
        }
    }
    m_hangUpPending = false;
    m_mutex.unlock();
    emitQueueFinished();
}

bool FP_ShtrihExchange::isPortOpen() const
{
    return m_port && m_port->isOpen();
}

void FP_ShtrihExchange::setModelIdentity(int code, int level, quint32 sensors)
{
    modelCode = code;
    protocolLevel = level;
    sensorMask = sensors;
}

// --- queries

bool FP_ShtrihExchange::isFiscalized() const
{
    return m_state.taxpayerNumber != ShtrihDeviceState::kUnknownTaxpayer && m_state.fiscalisationsDone != 0
        && m_state.lastShiftNumber != 0;
}

CashCurrency FP_ShtrihExchange::getCurrencyRegister() const
{
    if (m_state.moneyRegisterValue < 0)
        return CashCurrency(-1);
    return CashCurrency(qint32(quint32(quint64(m_state.moneyRegisterValue) & 0xFFFFFFFFu)));
}

int FP_ShtrihExchange::getCounterValue() const { return m_state.operationRegisterValue; }
int FP_ShtrihExchange::getDocumentCounter() const { return m_state.documentNumber; }
int FP_ShtrihExchange::getShiftCounter() const { return m_state.lastShiftNumber; }
qint64 FP_ShtrihExchange::getFactoryNumber() const { return qint64(m_state.factoryNumber); }
QString FP_ShtrihExchange::fnNumberText() const { return m_state.fnNumber; }

int FP_ShtrihExchange::checkSensors()
{
    struct Sensor { quint32 bit; int flag; bool activeWhenSet; const char *text; };
    static const Sensor sensors[] = {
        {0x200, 7, false, "\nОтсутствует чековая лента"},
        {0x100, 6, false, "\nОтсутствует контрольная лента"},
        {0x040, 9, false, "\nНе опущен рычаг чековой ленты"},
        {0x020, 8, false, "\nНе опущен рычаг контрольной ленты"},
        {0x008, 1, false, "\nЗаканчивается чековая лента"},
        {0x004, 0, false, "\nЗаканчивается контрольная лента"},
        {0x001, 10, true, "\nНе закрыта крышка регистратора"},
    };
    const quint16 flags = m_state.ecrFlags;
    quint32 word = 0;
    QString text;
    for (const Sensor &s : sensors) {
        const bool set = (flags >> s.flag) & 1;
        if (set != s.activeWhenSet)
            continue;
        if (!(sensorMask & s.bit) || (ignoredSensors() & s.bit))
            continue;
        word |= s.bit;
        text += QString::fromUtf8(s.text);
    }
    m_sensorWord = word;
    lastError = text;
    return word ? 2 : 0;
}

QString FP_ShtrihExchange::shtrihModeText(int mode) const
{
    return shtrihModeTextOf(mode == -1 ? m_state.ecrMode : mode);
}

QString FP_ShtrihExchange::shtrihPaperStateText(int submode) const
{
    return shtrihPaperStateTextOf(submode == -1 ? m_state.ecrSubmode : submode);
}

void FP_ShtrihExchange::showDeviceError(int command, int error)
{
    emit signalCriticalError(shtrihDeviceErrorMessage(command, error));
}

int FP_ShtrihExchange::queueState() const
{
    return m_pausing ? int(QS_PAUSE) : m_queueState;
}

void FP_ShtrihExchange::reportCheckWithoutValue(const QString &what)
{
    m_checkWithoutValueSet = true;
    m_checkWithoutValue = what;
}

// --- protocol dump

QString FP_ShtrihExchange::protocolDumpLine(const QString &label, const char *bytes, int count, const char *frame,
                                            int frameLength, int frameOffset)
{
    // The password of a request frame, and its check byte with it: the XOR
    // of the password bytes follows from the check byte and the rest of the
    // line, which gives a small password away whole.
    int maskFrom = -1;
    int checkAt = -1;
    if (frame && frameOffset >= 0 && frameLength >= 3) {
        const int b2 = quint8(frame[2]);
        if (b2 != 0xFC) {
            maskFrom = (b2 == 0xFF || b2 == 0xFE) ? 4 : 3;
            checkAt = frameLength - 1;
        }
    }
    QString line = label + QLatin1Char(':');
    for (int i = 0; i < count; ++i) {
        const int pos = frameOffset + i;
        if (maskFrom >= 0 && ((pos >= maskFrom && pos < maskFrom + 4) || pos == checkAt))
            line += QStringLiteral(" **");
        else
            line += QStringLiteral(" %1").arg(quint8(bytes[i]), 2, 16, QLatin1Char('0')).toUpper();
    }
    return line;
}

int FP_ShtrihExchange::fiscalDebugDump(const QString &label, const char *bytes, int count, int frameOffset) const
{
    if (!debug() || !LogWriter::wouldWrite(LOG_DEBG))
        return count;
    LogWriter::writeLine(LOG_DEBG, QStringLiteral("FISCAL_DEBUG"),
                         protocolDumpLine(label, bytes, count, m_commandBuffer, m_frameLength, frameOffset));
    return count;
}

void FP_ShtrihExchange::dumpReceived(const char *label)
{
    // Answers to the dump requests carry the tax inspector's password.
    const int cmd = commandOfBuffer();
    if (cmd == 0x01 || cmd == 0x02)
        return;
    for (int i = 0; i + 2 < m_receiveCount; ++i) {
        if (m_receiveBuffer[i] == shtrih::STX) {
            const int c = quint8(m_receiveBuffer[i + 2]);
            if (c == 0x01 || c == 0x02)
                return;
        }
    }
    fiscalDebugDump(QLatin1String(label), m_receiveBuffer, m_receiveCount);
}

// --- event slots

void FP_ShtrihExchange::readEvent()
{
    m_mutex.lock();
    qint64 n = 0;
    if (m_port && m_receiveCount < kReceiveBufferSize)
        n = m_port->read(m_receiveBuffer + m_receiveCount, kReceiveBufferSize - m_receiveCount);
    if (n > 0) {
        m_receiveCount += int(n);
        restartActivity();
        processQueue();
        m_mutex.unlock();
        emitQueueFinished();
        return;
    }
    m_mutex.unlock();
}

void FP_ShtrihExchange::writeEvent(qint64)
{
    m_mutex.lock();
    processQueue();
    m_mutex.unlock();
    emitQueueFinished();
}

void FP_ShtrihExchange::timeoutEvent()
{
    m_mutex.lock();
    processQueue();
    m_mutex.unlock();
    emitQueueFinished();
}

void FP_ShtrihExchange::slotCrutchEvent(qint64)
{
    m_settleTimer->start(commandDelayMs());
}

void FP_ShtrihExchange::slotCrutchTimeout()
{
    writeEvent(0);
}

// --- link

void FP_ShtrihExchange::restartActivity()
{
    m_activity.restart();
    startQueueTimer();
}

void FP_ShtrihExchange::clearReceiveBuffer()
{
    m_receiveCount = 0;
    m_answer.clear();
}

bool FP_ShtrihExchange::silenceExceeded() const
{
    return m_activity.elapsed() > m_waitWindowMs;
}

int FP_ShtrihExchange::commandOfBuffer() const
{
    if (m_frameLength < 3)
        return 0;
    return shtrih::frameCommand(QByteArray::fromRawData(m_commandBuffer, m_frameLength));
}

QString FP_ShtrihExchange::commandHex(int command) const
{
    return hex2(command);
}

bool FP_ShtrihExchange::writeControlByte(char byte)
{
    if (!m_port || !m_port->isOpen() || m_port->write(&byte, 1) != 1)
        return false;
    fiscalDebugDump(QStringLiteral("WRITTEN to port"), &byte, 1);
    m_receiveCount = 0;
    restartActivity();
    return true;
}

// Sends the whole frame again. The repeat needs its own ACK: a second NAK
// must be seen, not taken for noise before an answer.
void FP_ShtrihExchange::resendFrame()
{
    if (m_frameLength > 0) {
        m_remaining = m_frameLength;
        m_continue = true;
    }
    m_sendOffset = 0;
    m_linkState = writeFrame() ? LS_WAIT_FRAME_ACK : LS_SEND_FRAME;
}

bool FP_ShtrihExchange::writeFrame()
{
    if (m_remaining <= 0 || !m_port || !m_port->isOpen())
        return false;
    const qint64 n = m_port->write(m_commandBuffer + m_sendOffset, m_remaining);
    if (n <= 0)
        return false;
    fiscalDebugDump(QStringLiteral("WRITTEN to port"), m_commandBuffer + m_sendOffset, int(n), m_sendOffset);
    m_sendOffset += int(n);
    m_remaining -= int(n);
    restartActivity();
    if (m_remaining > 0)
        return false;
    m_sendOffset = 0;
    m_remaining = 0;
    m_receiveCount = 0;
    return true;
}

FP_ShtrihExchange::LinkScan FP_ShtrihExchange::scanControlByte()
{
    for (int i = 0; i < m_receiveCount; ++i) {
        const char c = m_receiveBuffer[i];
        if (c == shtrih::ACK || c == shtrih::NAK) {
            dumpReceived("READ from port");
            std::memmove(m_receiveBuffer, m_receiveBuffer + i + 1, size_t(m_receiveCount - i - 1));
            m_receiveCount -= i + 1;
            restartActivity();
            return c == shtrih::ACK ? ScanAck : ScanNak;
        }
    }
    return ScanNone;
}

FP_ShtrihExchange::AnswerRead FP_ShtrihExchange::readAnswerFrame()
{
    int stx = -1;
    for (int i = 0; i < m_receiveCount; ++i) {
        if (m_receiveBuffer[i] == shtrih::STX) {
            stx = i;
            break;
        }
    }
    // Bytes before the frame are no part of it: drop them, so noise can
    // never fill the buffer ahead of an answer.
    if (stx < 0) {
        m_receiveCount = 0;
        return AnswerIncomplete;
    }
    if (stx > 0) {
        std::memmove(m_receiveBuffer, m_receiveBuffer + stx, size_t(m_receiveCount - stx));
        m_receiveCount -= stx;
    }
    if (m_receiveCount < 2)
        return AnswerIncomplete;
    const int length = quint8(m_receiveBuffer[1]);
    if (m_receiveCount < length + 3)
        return AnswerIncomplete;
    dumpReceived("READ from port");
    m_receiveCount = 0;
    restartActivity();
    quint8 lrc = quint8(length);
    for (int i = 0; i < length; ++i)
        lrc ^= quint8(m_receiveBuffer[2 + i]);
    if (length == 0 || lrc != quint8(m_receiveBuffer[length + 2]))
        return AnswerBad;
    m_answer = QByteArray(m_receiveBuffer, length + 3);
    return AnswerGood;
}

bool FP_ShtrihExchange::runLink()
{
    bool result = false;
    m_continue = true;
    while (m_continue)
        result = doProcessCommand();
    return result;
}

bool FP_ShtrihExchange::doProcessCommand()
{
    m_continue = false;
    bool result = false;
    for (;;) {
        switch (m_linkState) {
        case LS_SEND_ENQ:
            if (writeControlByte(shtrih::ENQ)) {
                m_linkState = LS_WAIT_ENQ_REPLY;
                continue;
            }
            return result;
        case LS_SEND_FRAME:
            if (m_frameLength < 1) {
                m_emptyFrame = true;
                return true;
            }
            m_emptyFrame = false;
            m_remaining = m_frameLength - m_sendOffset;
            if (silenceExceeded()) {
                restartActivity();
                m_linkState = LS_SEND_ENQ;
                continue;
            }
            if (writeFrame()) {
                m_linkState = LS_WAIT_FRAME_ACK;
                m_continue = true;
            }
            return result;
        case LS_WAIT_ENQ_REPLY:
            switch (scanControlByte()) {
            case ScanAck:
                m_linkState = LS_TAKE_OLD_ANSWER;
                continue;
            case ScanNak:
                resendFrame();
                return true;
            case ScanNone:
                return result;
            }
            return result;
        case LS_WAIT_FRAME_ACK:
            switch (scanControlByte()) {
            case ScanAck:
                m_waitWindowMs = m_commandTimeoutMs;
                m_linkState = LS_WAIT_ANSWER;
                continue;
            case ScanNak:
                LogWriter::writeLine(LOG_INFO, src("doProcessCommand"),
                                     QStringLiteral("sent CMD : 0x%1 : NAK responce Communication error")
                                         .arg(hex2(quint8(m_commandBuffer[2]))));
                if (++m_badExchanges >= kMaxBadExchanges) {
                    m_linkFailed = true;
                    return false;
                }
                resendFrame();
                return true;
            case ScanNone:
                return result;
            }
            return result;
        case LS_WAIT_ANSWER: {
            const AnswerRead read = readAnswerFrame();
            if (read == AnswerIncomplete)
                return result;
            result = true;
            m_waitWindowMs = m_timings.waitWindowMs;
            if (read == AnswerBad)
                return rejectAnswer();
            return takeGoodAnswer();
        }
        case LS_REPEAT_NAK:
            if (writeControlByte(shtrih::NAK))
                m_linkState = LS_SEND_ENQ;
            return result;
        case LS_REPEAT_ACK:
            if (writeControlByte(shtrih::ACK)) {
                m_linkState = LS_SEND_ENQ;
                m_continue = false;
                result = true;
            }
            return result;
        case LS_TAKE_OLD_ANSWER: {
            const AnswerRead read = readAnswerFrame();
            if (read == AnswerIncomplete)
                return result;
            if (m_ownAnswerHeld) {
                // The device repeats the answer to our own frame, which came
                // garbled before: it is that command's answer, and sending
                // the frame again would execute the command twice.
                if (read == AnswerBad)
                    return rejectAnswer();
                m_waitWindowMs = m_timings.waitWindowMs;
                return takeGoodAnswer();
            }
            // An answer from before is never parsed; only a finished Z
            // report is worth knowing of.
            if (read == AnswerGood && m_answer.size() >= 5 && quint8(m_answer.at(2)) == 0x41
                && m_answer.at(3) == 0)
                finishZReport();
            m_answer.clear();
            m_continue = true;
            m_linkState = writeControlByte(shtrih::ACK) ? LS_SEND_FRAME : LS_REPEAT_OLD_ACK;
            return result;
        }
        case LS_REPEAT_OLD_ACK:
            if (writeControlByte(shtrih::ACK)) {
                m_linkState = LS_SEND_FRAME;
                m_continue = true;
            }
            return result;
        default:
            m_linkState = LS_SEND_ENQ;
            return result;
        }
    }
}

bool FP_ShtrihExchange::rejectAnswer()
{
    LogWriter::writeLine(LOG_INFO, src("doProcessCommand"),
                         QStringLiteral("recv CMD : 0x%1 : Communication error").arg(hex2(m_result.command)));
    m_ownAnswerHeld = true;
    if (++m_badExchanges >= kMaxBadExchanges) {
        m_linkFailed = true;
        return false;
    }
    m_continue = true;
    m_linkState = writeControlByte(shtrih::NAK) ? LS_SEND_ENQ : LS_REPEAT_NAK;
    return true;
}

bool FP_ShtrihExchange::takeGoodAnswer()
{
    m_badExchanges = 0;
    m_ownAnswerHeld = false;
    if (!m_result.readAnswerHeader(m_answer)) {
        m_shortAnswer = true;
        m_shortAnswerWanted = 1;
        m_result.command = qMax(1, shtrih::frameCommand(m_answer));
    } else {
        parseAnswer(m_answer);
    }
    m_frameLength = 0;
    m_answer.clear();
    if (writeControlByte(shtrih::ACK)) {
        m_linkState = LS_SEND_ENQ;
        m_continue = false;
        return true;
    }
    m_linkState = LS_REPEAT_ACK;
    m_continue = true;
    return true;
}

// --- answers

void FP_ShtrihExchange::parseAnswer(const QByteArray &answer)
{
    const ShtrihDeviceState::ParseResult r = m_state.parse(answer);
    if (r == ShtrihDeviceState::TooShort) {
        m_shortAnswer = true;
        m_shortAnswerWanted = m_state.wantedLength();
        LogWriter::writeLine(LOG_ERRR, src("parseAnswer"),
                             QStringLiteral("short answer : CMD : 0x%1 : %2 bytes, its layout needs %3 data bytes")
                                 .arg(hex2(m_state.parsedCommand()))
                                 .arg(answer.size())
                                 .arg(m_state.wantedLength()));
        return;
    }
    if (r != ShtrihDeviceState::Parsed)
        return;
    if (m_state.parsedCommand() == 0x11) {
        if (m_state.firmwareChanged()) {
            const int v = m_state.firmwareVersion;
            LogWriter::writeLine(LOG_INFO, src("parseAnswer"),
                                 QString::fromUtf8("Версия ПО ККТ: %1.%2 сборка %3 (%4)")
                                     .arg(QChar(char((v >> 8) & 0xFF)))
                                     .arg(QChar(char(v & 0xFF)))
                                     .arg(m_state.firmwareBuild)
                                     .arg(m_state.firmwareDate.toString(QStringLiteral("dd.MM.yyyy"))));
        }
        checkFactoryNumber(m_state.factoryNumber);
    } else if (m_state.parsedCommand() == 0xFC) {
        detectModel();
    }
}

void FP_ShtrihExchange::detectModel()
{
    if (m_state.modelNameChanged())
        LogWriter::writeLine(LOG_INFO, src("parseAnswer"), QString::fromUtf8("Модель ККТ: %1").arg(m_state.deviceName));
    // A model chosen in the settings (or detected before) is never replaced.
    if (modelCode != 0)
        return;
    const int number = m_state.modelNumber;
    const QString &name = m_state.deviceName;
    struct Known { int number; const char *name; const char *model; };
    static const Known known[] = {
        {22, "РИТЕЙЛ-01Ф", "RETAIL_01F"},
        {4, "ШТРИХ-ФР-01Ф", "SHTRIH_FR_01F"},
        {7, "ШТРИХ-МИНИ-01Ф", "SHTRIH_MINI_01F"},
        {250, "ШТРИХ-М-01Ф", "SHTRIH_M_01F"},
        {250, "ШТРИХ-М-02Ф", "SHTRIH_M_02F"},
    };
    for (const Known &k : known) {
        if (k.number == number && name == QString::fromUtf8(k.name)) {
            initModel(QLatin1String(k.model));
            LogWriter::writeLine(LOG_INFO, src("parseAnswer"), QString::fromUtf8("Модель ККТ успешно определена."));
            return;
        }
    }
    LogWriter::writeLine(LOG_WARN, src("parseAnswer"),
                         QString::fromUtf8("Автоопределение данной модели ещё не реализовано. "
                                           "Пожалуйста укажите модель вручную."));
    LogWriter::writeLine(LOG_WARN, src("parseAnswer"),
                         QString::fromUtf8("Допустимые значения параметра [FISCAL_PRINTER]\\Model при указании типа "
                                           "\"SHTRIHM\":"));
    for (const char *model : kModelNames)
        LogWriter::writeLine(LOG_WARN, src("parseAnswer"), QLatin1String(model));
    if (number == 250)
        return; // a family member we do not know by name: the port stays open
    if (m_port)
        m_port->close();
    emit setModeMessage(QString::fromUtf8("Не удалось определить модель ККТ."), -1);
    emit signalCriticalError(QString::fromUtf8("Продолжение работы невозможно, т.к. не удалось определить модель ККТ. "
                                               "Подробности в журнале приложения (vendra.log)."));
}

// --- queue

bool FP_ShtrihExchange::restartQueue(FiscalCommandList &list)
{
    return startQueue(list);
}

bool FP_ShtrihExchange::startQueue(FiscalCommandList &list)
{
    m_finished = false;
    m_finishCode = 0;
    m_finishText.clear();
    if (list.isEmpty()) {
        LogWriter::writeLine(LOG_DEBG, src("startQueue"), QStringLiteral("startQueue FAILED : size = 0"));
        return false;
    }
    m_mutex.lock();
    m_queue.clear();
    m_queueState = QS_RUNNING;
    m_pausing = false;
    m_linkFailed = false;
    m_badExchanges = 0;
    if (m_portHungUp && m_port && !m_port->isOpen()) {
        // The device may be back: a port that hung up is opened again by
        // the next list. If it does not open, the list ends at once.
        if (!openPort("startQueue")) {
            endList(QEC_DEVICE_NOT_OPEN, m_openFailure);
            m_mutex.unlock();
            QTimer::singleShot(0, this, &FP_ShtrihExchange::emitQueueFinished);
            return true;
        }
        m_portHungUp = false;
        LogWriter::writeLine(LOG_INFO, src("startQueue"), QStringLiteral("port %1 opened again").arg(m_port->portName()));
        restartActivity();
    }
    if (!m_queue.start(list)) {
        m_mutex.unlock();
        LogWriter::writeLine(LOG_INFO, src("startQueue"), QStringLiteral("procQueue.getFirst FAILED"));
        return false;
    }
    m_current = m_queue.current();
    if (prepareCommand())
        processQueue();
    m_mutex.unlock();
    emitQueueFinished();
    return true;
}

bool FP_ShtrihExchange::loadFrame(const Ref_handle<FiscalCommand> &command)
{
    m_frameLength = 0;
    if (command.isBound())
        m_frameLength = command->getCmdBuffer(m_commandBuffer, kCommandBufferSize);
    m_frameLength = qBound(0, m_frameLength, kCommandBufferSize);
    m_sendOffset = 0;
    m_remaining = 0;
    return m_frameLength > 0;
}

bool FP_ShtrihExchange::prepareCommand()
{
    m_receiveCount = 0;
    m_answer.clear();
    m_result.clear();
    m_shortAnswer = false;
    m_ownAnswerHeld = false;
    m_checkWithoutValueSet = false;
    if (!loadFrame(m_current)) {
        LogWriter::writeLine(LOG_INFO, src("prepareCommand"),
                             QStringLiteral("current->getCmdBuffer FAILED : zero-length command"));
        m_current = Ref_handle<FiscalCommand>();
        endList(QEC_EMPTY_COMMAND, queueEndText(QEC_EMPTY_COMMAND, 0, 0));
        return false;
    }
    m_linkState = LS_SEND_ENQ;
    const int cmd = commandOfBuffer();
    LogWriter::writeLine(LOG_INFO, src("prepareCommand"), QStringLiteral("CMD : 0x%1").arg(hex2(cmd)));
    if (cmd == 0x40 || cmd == 0xC5 || cmd == 0x1E)
        startPause();
    return true;
}

void FP_ShtrihExchange::startPause()
{
    // The device needs a moment before these; the wait is a queue state
    // ended by a timer, never a sleep, and it is no silence of the line.
    m_pausing = true;
    m_pauseClock.restart();
    m_pauseTimer->start(m_timings.pauseMs);
}

void FP_ShtrihExchange::loadStatusRequest()
{
    const QByteArray frame = shtrihCommand11(m_password);
    std::memcpy(m_commandBuffer, frame.constData(), size_t(frame.size()));
    m_frameLength = frame.size();
    m_sendOffset = 0;
    m_remaining = 0;
    m_linkState = LS_SEND_FRAME;
    m_errorStep = 1;
    m_result.clear();
    m_shortAnswer = false;
    m_ownAnswerHeld = false;
}

void FP_ShtrihExchange::endList(int code, const QString &text)
{
    m_frameLength = 0;
    m_answer.clear();
    m_current = Ref_handle<FiscalCommand>();
    clearReceiveBuffer();
    m_queue.clear();
    m_pausing = false;
    m_finished = true;
    m_finishCode = code;
    m_finishText = text;
    m_queueState = QS_STOPPED;
}

void FP_ShtrihExchange::processQueue()
{
    if (m_queueState > QS_STOPPED)
        m_queueState = QS_RUNNING;
    if (m_pausing) {
        const qint64 left = m_timings.pauseMs - m_pauseClock.elapsed();
        if (left > 0) {
            if (!m_pauseTimer->isActive())
                m_pauseTimer->start(int(left));
            return;
        }
        m_pausing = false;
        restartActivity();
    }
    switch (m_queueState) {
    case QS_RUNNING: {
        const bool over = runLink();
        if (m_linkFailed) {
            linkLost();
        } else if (over && (m_shortAnswer || !m_result.isEmpty())) {
            handleAnswer();
            m_result.clear();
        } else if (!over && silenceExceeded()) {
            linkLost();
        }
        break;
    }
    case QS_ERROR:
        if (processError()) {
            LogWriter::writeLine(LOG_NOTE, src("processQueue"),
                                 QStringLiteral("STOP after procErr : CMD = 0x%1").arg(hex2(m_result.command)));
            m_frameLength = 0;
            m_answer.clear();
            m_current = Ref_handle<FiscalCommand>();
            clearReceiveBuffer();
            m_queue.clear();
            m_queueState = QS_STOPPED;
        }
        break;
    case QS_REPEAT_WAIT:
        if (m_current.isBound() && m_repeatTimer.elapsed() > m_current->repeatDelayMs()) {
            m_queueState = QS_RUNNING;
            restartActivity();
            processQueue();
        }
        break;
    default: // link lost, stopped
        break;
    }
}

void FP_ShtrihExchange::handleAnswer()
{
    if (m_shortAnswer) {
        const int cmd = m_result.command;
        LogWriter::writeLine(LOG_ERRR, src("processQueue"),
                             QStringLiteral("ERROR CMD : 0x%1 : answer too short for its layout").arg(hex2(cmd)));
        endList(QEC_SHORT_ANSWER, queueEndText(QEC_SHORT_ANSWER, cmd, m_shortAnswerWanted));
        return;
    }
    CommandResult &r = m_result;
    LogWriter::writeLine(LOG_DEBG, src("processQueue"),
                         QStringLiteral("state:CMD=%1 ERR=%5 MODE=%3 SUBMODE=%4 [%2]")
                             .arg(hex2(r.command), shtrihErrorText(r.error), hex2(m_state.ecrMode),
                                  hex2(m_state.ecrSubmode), hex2(r.error & 0xFF)));
    if ((r.error & 0xFF) == kErrNoPaper) {
        emit signalCanAddProductsToCheque(false);
        m_pendingCommand = r.command;
    } else {
        emit signalCanAddProductsToCheque(true);
    }
    if (r.command == 0x23 && (r.error & 0xFF) == 0x73)
        r.resetError();
    if (r.error != 0) {
        const QString text = shtrihErrorText(r.error);
        LogWriter::writeLine(LOG_ERRR, src("processQueue"), QStringLiteral("ERROR CMD : 0x%1 : %2").arg(hex2(r.command), text));
        emit setErrMessage(text, 6000);
        if ((r.error & 0xFF) == kErrNoPaper) {
            registers().dropPending();
            setPendingDropped(true);
            m_errorStep = 5;
        } else {
            m_errorStep = 0;
        }
        m_queueState = QS_ERROR;
        showDeviceError(r.command, r.error);
        return;
    }
    if (r.command == kStatusCommand && m_state.ecrMode != 0)
        emit setModeMessage(QStringLiteral("%1 : %2").arg(shtrihModeText(), shtrihPaperStateText()), -1);
    switch (r.command) {
    case 0x41:
        finishZReport();
        break;
    case 0x85:
    case 0xFF45:
        if (protocolLevel < 1014)
            finishCloseReceipt(false);
        else
            m_pendingCommand = r.command;
        break;
    case 0x88:
        finishCancelReceipt();
        break;
    case 0xFF01:
        if (m_pendingCommand == 0x85 || m_pendingCommand == 0xFF45) {
            m_pendingCommand = 0;
            finishCloseReceipt(false);
        }
        break;
    default:
        break;
    }
    m_checkWithoutValueSet = false;
    const bool passed = m_current.isBound() ? m_current->check() : true;
    if (m_checkWithoutValueSet) {
        LogWriter::writeLine(LOG_ERRR, src("processQueue"),
                             QStringLiteral("CHECK CMD : 0x%1 : no value (%2)").arg(hex2(r.command), m_checkWithoutValue));
        endList(QEC_CHECK_NO_VALUE, queueEndText(QEC_CHECK_NO_VALUE, r.command, 0));
        return;
    }
    makeDecision(passed);
}

void FP_ShtrihExchange::makeDecision(bool checkPassed)
{
    const int cmd = commandOfBuffer() ? commandOfBuffer() : m_result.command;
    const int failAction = m_current.isBound() ? m_current->failAction() : CFA_CONTINUE;
    const int lastCommand = m_result.command;
    if (!checkPassed) {
        if (failAction == CFA_REPEAT)
            LogWriter::writeLine(LOG_NOTE, src("makeDecision"), QStringLiteral("REPEATE CMD : 0x%1").arg(hex2(lastCommand)));
        else if (failAction == CFA_SKIP_NEXT)
            LogWriter::writeLine(LOG_NOTE, src("makeDecision"), QStringLiteral("SKIP CMD : 0x%1").arg(hex2(lastCommand)));
        else if (failAction != CFA_CONTINUE)
            LogWriter::writeLine(LOG_NOTE, src("makeDecision"), QStringLiteral("STOP CMD : 0x%1").arg(hex2(lastCommand)));
    }
    switch (m_queue.answered(checkPassed)) {
    case CommandQueueRunner::SendCurrent:
        m_queueState = QS_RUNNING;
        m_current = m_queue.current();
        prepareCommand();
        break;
    case CommandQueueRunner::RepeatCurrent:
        m_repeatTimer.restart();
        m_queueState = QS_REPEAT_WAIT;
        m_current = m_queue.current();
        if (prepareCommand())
            m_queueState = QS_REPEAT_WAIT;
        break;
    case CommandQueueRunner::RepeatsExhausted:
        stopAction();
        endList(QEC_REPEATS_EXHAUSTED, queueEndText(QEC_REPEATS_EXHAUSTED, cmd, 0));
        break;
    case CommandQueueRunner::Finished:
    case CommandQueueRunner::Stopped:
        stopAction();
        break;
    }
}

void FP_ShtrihExchange::stopAction()
{
    if (m_result.error != 0) {
        LogWriter::writeLine(LOG_ERRR, src("stopAction"),
                             QStringLiteral("ANS = 0x%1, err : %2, mode=%3, smode=%4")
                                 .arg(QString::number(m_result.command, 16), 2, QLatin1Char(' '))
                                 .arg(shtrihErrorText(m_result.error), shtrihModeText(), shtrihPaperStateText()));
    }
    // Commands without a frame end their list before they reach the link
    // (prepareCommand), so every stop here reports its end.
    m_emptyFrame = false;
    const int code = m_result.error;
    endList(code, shtrihErrorText(code));
}

void FP_ShtrihExchange::emitQueueFinished()
{
    if (!m_finished)
        return;
    const int code = m_finishCode;
    const QString text = m_finishText.isEmpty() ? shtrihErrorText(code) : m_finishText;
    m_finished = false;
    m_finishCode = 0;
    m_finishText.clear();
    emit queueFinished(code, text);
}

void FP_ShtrihExchange::linkLost()
{
    loadStatusRequest();
    m_queueState = QS_LINK_LOST;
    m_linkFailed = false;
    m_badExchanges = 0;
    m_state.documentNumber = 0;
    emit setErrMessage(QString::fromUtf8("Таймаут при выполнении операции"), 6000);
    LogWriter::writeLine(LOG_INFO, src("processQueue"), QStringLiteral("Communication Timeout (%1 ms)").arg(m_waitWindowMs));
    const QString text = QString::fromUtf8(kNoLinkText);
    emit signalCriticalError(text);
    LogWriter::writeLine(LOG_ERRR, src("processQueue"), text.simplified());
    m_waitWindowMs = m_timings.waitWindowMs;
}

// --- error recovery

void FP_ShtrihExchange::prepareRecoveryCommand(bool withEnq)
{
    loadFrame(m_recoveryCurrent);
    m_receiveCount = 0;
    m_answer.clear();
    m_result.clear();
    m_shortAnswer = false;
    m_ownAnswerHeld = false;
    m_linkState = withEnq ? LS_SEND_ENQ : LS_SEND_FRAME;
    LogWriter::writeLine(LOG_INFO, src("processError"), QStringLiteral("prepare CMD : 0x%1").arg(hex2(commandOfBuffer())));
}

bool FP_ShtrihExchange::processError()
{
    auto statusAnswered = [this](bool *over) {
        const bool done = runLink();
        if (m_linkFailed || (!done && silenceExceeded())) {
            // Silence during the recovery: the list is given up quietly.
            m_linkFailed = false;
            loadStatusRequest();
            m_queueState = QS_LINK_LOST;
            *over = false;
            return false;
        }
        *over = done && (m_shortAnswer || !m_result.isEmpty());
        return *over;
    };

    for (;;) {
        switch (m_errorStep) {
        case 0:
            loadStatusRequest();
            restartActivity();
            continue;
        case 5:
            loadStatusRequest();
            m_errorStep = 6;
            restartActivity();
            continue;
        case 1:
        case 6: {
            bool over = false;
            if (!statusAnswered(&over))
                return false;
            if (m_result.command != kStatusCommand) {
                const int step = m_errorStep == 6 ? 1 : m_errorStep;
                loadStatusRequest();
                m_errorStep = step;
                return false;
            }
            LogWriter::writeLine(LOG_ERRR, src("processError"),
                                 QStringLiteral("ERROR : MODE:%1 SUBMODE:%2").arg(m_state.ecrMode).arg(m_state.ecrSubmode));
            restartActivity();
            m_frameLength = 0;
            m_linkState = LS_SEND_FRAME;
            m_receiveCount = 0;
            m_recovery.clear();
            const int mode = m_state.ecrMode & 0x0F;
            const int submode = m_state.ecrSubmode;
            if (m_errorStep == 6) {
                if (submode != 0 && submode != 3) {
                    // No paper yet: keep asking until it is back.
                    m_recovery.appendCommand(new FP_ShtrihCmd<EmptyFunctor>(shtrihCommand11(m_password), CFA_CONTINUE));
                } else {
                    m_recovery.appendCommand(new FP_ShtrihCmd<EmptyFunctor>(shtrihCommand88(m_password), CFA_CONTINUE));
                    m_errorStep = 2;
                }
            } else if (submode == 3) {
                m_recovery.appendCommand(new FP_ShtrihCmd<EmptyFunctor>(shtrihCommandB0(m_password), CFA_CONTINUE));
            } else if (mode == 1) {
                m_recovery.appendCommand(new FP_ShtrihCmd<EmptyFunctor>(shtrihCommand03(m_password), CFA_CONTINUE));
            } else if (mode == 6) {
                m_recovery.appendCommand(
                    new FP_ShtrihCmd<EmptyFunctor>(shtrihCommand23(m_password, QDate::currentDate()), CFA_CONTINUE));
            } else if (mode == 10) {
                m_recovery.appendCommand(new FP_ShtrihCmd<EmptyFunctor>(shtrihCommand2B(m_password), CFA_CONTINUE));
                m_recovery.appendCommand(
                    new FP_ShtrihCmd<CanCutPaper>(shtrihCommand11(m_password), CFA_REPEAT, CanCutPaper{this}, 400));
                m_recovery.appendCommand(new FP_ShtrihCmd<EmptyFunctor>(shtrihCommand25(m_password, 1), CFA_CONTINUE));
            }
            if (m_recovery.getFirst(m_recoveryCurrent)) {
                if (m_errorStep == 1)
                    m_errorStep = 2;
                m_recoveryRepeats = 0;
                prepareRecoveryCommand(false);
                continue;
            }
            m_queueState = QS_RUNNING;
            m_linkState = LS_SEND_FRAME;
            return true;
        }
        case 2: {
            bool over = false;
            if (!statusAnswered(&over))
                return false;
            if (m_shortAnswer) {
                m_shortAnswer = false;
                m_recovery.clear();
                loadStatusRequest();
                return false;
            }
            if (m_result.command == 0x88) {
                const int err = m_result.error & 0xFF;
                if (err == kErrReceiptClosed && (m_pendingCommand == 0x85 || m_pendingCommand == 0xFF45)) {
                    // The close had gone through before the paper ran out.
                    finishCloseReceipt(false);
                    emit signalShowMessage(QString::fromUtf8("Чек был успешно закрыт на фискальном регистраторе.\n"
                                                             "Пробивать товары заново не нужно."));
                    emit signalCanAddProductsToCheque(true);
                } else if (err == kErrReceiptClosed && m_pendingCommand == 0x41) {
                    finishZReport();
                } else if (err == kErrReceiptClosed && m_pendingCommand == 0x88) {
                    finishCancelReceipt();
                } else if (err != kErrReceiptClosed) {
                    emit signalCanAddProductsToCheque(true);
                }
                m_pendingCommand = 0;
            }
            const bool passed = m_recoveryCurrent.isBound() ? m_recoveryCurrent->check() : true;
            makeErrorDecision(passed);
            if (m_errorStep == 4)
                return false;
            continue;
        }
        case 4:
            if (m_recoveryCurrent.isBound() && m_repeatTimer.elapsed() > m_recoveryCurrent->repeatDelayMs()) {
                m_errorStep = m_savedErrorStep;
                restartActivity();
                continue;
            }
            return false;
        default:
            m_errorStep = 0;
            continue;
        }
    }
}

void FP_ShtrihExchange::makeErrorDecision(bool checkPassed)
{
    const int failAction = m_recoveryCurrent.isBound() ? m_recoveryCurrent->failAction() : CFA_CONTINUE;
    if (checkPassed || failAction == CFA_CONTINUE || failAction == CFA_SKIP_NEXT) {
        if (checkPassed)
            m_recoveryRepeats = 0;
        if (m_recovery.getNext(m_recoveryCurrent)) {
            m_savedErrorStep = 2;
            m_errorStep = 2;
            prepareRecoveryCommand(true);
        } else {
            m_recovery.clear();
            loadStatusRequest();
        }
        return;
    }
    if (failAction == CFA_REPEAT) {
        m_repeatTimer.restart();
        m_errorStep = 4;
        m_recovery.current(m_recoveryCurrent);
        if (++m_recoveryRepeats < 33) {
            m_savedErrorStep = 2;
            prepareRecoveryCommand(true);
        } else {
            m_recoveryRepeats = 0;
            m_recovery.clear();
            loadStatusRequest();
        }
        return;
    }
    LogWriter::writeLine(LOG_NOTE, src("makeErrorDecision"),
                         QStringLiteral("STOP errorQueue CMD : 0x%1").arg(hex2(m_result.command)));
    m_recovery.clear();
    loadStatusRequest();
}
