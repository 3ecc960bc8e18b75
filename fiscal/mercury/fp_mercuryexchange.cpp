/*
 * Works off a list of commands over a serial port, one frame and one answer at a time.
 * startQueue() loads the first command; after that, port signals and a repeating timer call
 * processQueue() under m_mutex, which moves the link state machine one step from sending to
 * waiting for the answer. A complete answer first updates status, then its error code and the
 * command's own check decide whether the next command is sent or the list ends. A started list
 * ends in stopAction(), which resets link and buffers, and the result in m_end is reported after
 * the mutex is released.
 */
#include "fiscal/mercury/fp_mercuryexchange.h"

#include "core/logwriter.h"
#include "core/typedamount.h"
#include "fiscal/mercury/fp_mercurycmd.h"
#include "fiscal/mercury/mercurycommands.h"
#include "fiscal/mercury/mercurydocument.h"
#include "fiscal/mercury/mercurytexts.h"
#include "fiscal/registercache.h"
#include "fiscal/serial/fiscaldebugdump.h"
#include "fiscal/serial/fiscalserialport.h"

#include <QTimer>

#include <cstring>

using namespace mercury;

namespace {

// Builds the origin shown in the log: src("init") gives "FP_MercuryExchange::init".
QString src(const char *function)
{
    return QStringLiteral("FP_MercuryExchange::") + QLatin1String(function);
}

// The mask matters because a frame byte arrives as a char, which may be signed: 0xC1 would come in
// as -63 and print as "-3f", with the mask it prints as "c1".
QString hex2(int value)
{
    return QString::number(value & 0xFF, 16).rightJustified(2, QLatin1Char('0'));
}

// Not masked to a byte, since error codes are read from four hex digits: 5 gives "05", 0x101 gives
// "101", where hex2() would show "01".
QString hex2Error(int value)
{
    return QString::number(value, 16).rightJustified(2, QLatin1Char('0'));
}

// Both texts are UTF-8 bytes, so they must pass through QString::fromUtf8(); a Latin-1 conversion
// would garble the Cyrillic.
const char *const kNoLinkText =
    "Нет связи с фискальным принтером.\nУбедитесь, что кабели надежно вставлены в разъемы принтера и что принтер включён.";
const char *const kPrinterErrorText =
    "Ошибка принтера, документ будет зарегистрирован.\nОтдайте товар покупателю, при необходимости распечатайте копию чека.";

// Password (bytes 2-5) and the end of a command frame: the two check
// characters and the ETX behind them.
const FrameMask kFrameMask{kFramePasswordAt, kPasswordLength, 3};

} // namespace

// Run by mercuryDecide() after the answer has updated status, so it judges the state that this
// very answer reported. Without an exchange it refuses.
bool FP_MercuryExchange::IsOpenDocument::operator()() const
{
    return m_exchange && m_exchange->status.documentState != 0;
}

// Takes the total that interpretMercuryAnswer() left in status and files it under the check's own
// kind. The value -1 means that no register answer has delivered one; then noValue() is called and
// the check fails.
bool FP_MercuryExchange::GetTotalRegister::operator()() const
{
    if (!m_exchange)
        return false;
    if (m_exchange->status.registerTotal == -1) {
        m_exchange->noValue();
        return false;
    }
    if (m_cache)
        m_cache->set(CashCurrency(qint32(m_exchange->status.registerTotal)), m_kind, 0);
    // Marks the value as used, so the next register check can't take this total for its own.
    m_exchange->status.registerTotal = -1;
    return true;
}

FP_MercuryExchange::FP_MercuryExchange(bool debug, const QString &storageDirectory, QObject *parent)
    : AbstractFiscal(debug, storageDirectory, parent)
{
    std::memset(m_commandBuffer, 0, sizeof m_commandBuffer);
    std::memset(m_rxBuffer, 0, sizeof m_rxBuffer);
    createQueueTimer();
    setQueueTimerInterval(m_timings.queueTickMs);
    // The timer has to repeat: each tick continues a partly written frame or tests the silence
    // limit, until stopAction() stops it.
    setQueueTimerSingleShot(false);
    connect(queueTimer(), &QTimer::timeout, this, &FP_MercuryExchange::timeoutEvent);
    setMaxLineWidth(40);
    setMaxBoldLineWidth(20);
    waitClock.start();
}

FP_MercuryExchange::~FP_MercuryExchange() = default;

// Replaces the silence limit along with the rest, so a limit set by setCommandTimeoutMs() survives
// only if that call comes later.
void FP_MercuryExchange::setTimings(const Timings &timings)
{
    m_timings = timings;
    setQueueTimerInterval(m_timings.queueTickMs);
}

// Values below kMinCommandTimeoutMs are raised to it. processQueue() reads the limit on each idle
// step, so a change also applies to a list already running.
void FP_MercuryExchange::setCommandTimeoutMs(int ms)
{
    m_timings.silenceMs = qMax(ms, kMinCommandTimeoutMs);
    LogWriter::writeLine(LOG_DEBG, src("setCommandTimeoutMs"),
                         QStringLiteral("Command Timeout Value = %1").arg(m_timings.silenceMs));
}

// --- port

bool FP_MercuryExchange::init(const QString &device, int baudRate)
{
    // Allows init() to be called again for another device or speed: deleting the old port also
    // drops its signal connections, so its events no longer arrive here.
    delete m_port;
    m_port = new FiscalSerialPort(this);
    m_portName = device;
    m_port->setPortName(device);
    setPortBaud(m_speed, baudRate);
    // The port gets the rate that baudRateFromIndex() yields for the stored index, not the
    // caller's number directly.
    m_port->setBaudRate(baudRateFromIndex(m_speed.configured));
    // Connected before the port is opened, so that bytes or a hang-up right after opening are not
    // missed.
    const bool a = bool(connect(m_port, &FiscalSerialPort::readyRead, this, &FP_MercuryExchange::readEvent));
    const bool b = bool(connect(m_port, &FiscalSerialPort::bytesWritten, this, &FP_MercuryExchange::writeEvent));
    connect(m_port, &FiscalSerialPort::hungUp, this, &FP_MercuryExchange::portHungUp);
    if (!openPort("init"))
        return false;
    return a && b;
}

// Opens the port if it is not open yet and leaves the reason of a failure in m_openFailure, which
// startQueue() passes on as the result of its list. The function name serves the log only.
bool FP_MercuryExchange::openPort(const char *function)
{
    // Tested before the open state, so a refusal holds even while the port is open.
    if (!m_openRefusal.isEmpty()) {
        LogWriter::writeLine(LOG_ERRR, src(function), m_openRefusal);
        m_openFailure = m_openRefusal;
        return false;
    }
    if (m_port && m_port->isOpen())
        return true;
    if (m_port && m_port->open(QIODevice::ReadWrite))
        return true;
    // The error text is fetched before abandon() is called on the port.
    m_openFailure = QString::fromUtf8("Невозможно открыть устройство для записи: %1")
                        .arg(m_port ? m_port->errorString() : QString());
    LogWriter::writeLine(LOG_ERRR, src(function), m_openFailure);
    if (m_port)
        m_port->abandon();
    return false;
}

// False before init() too, when there is no port object yet.
bool FP_MercuryExchange::isPortOpen() const
{
    return m_port && m_port->isOpen();
}

// Drops a half-received answer and, if a list was running, ends it as a lost link. An idle driver
// only logs; startQueue() then tries to open the port for the next list.
void FP_MercuryExchange::portHungUp(const QString &errorText)
{
    LogWriter::writeLine(LOG_ERRR, src("portHungUp"), QStringLiteral("port %1 hung up: %2").arg(m_portName, errorText));
    stopQueueTimer();
    m_mutex.lock();
    m_rxCount = 0;
    if (m_procState == PS_RUNNING)
        linkLost();
    m_mutex.unlock();
    finishMercuryQueueIfDone();
}

// --- events

void FP_MercuryExchange::readEvent()
{
    // Sorts incoming bytes into three cases: the device's ENQ, an ACK for a text byte, and
    // anything else, which is appended as part of an answer.
    m_mutex.lock();
    restartWaitClock();
    if (m_rxCount >= kReceiveBufferSize)
        m_rxCount = 0; // a full buffer without a frame is line noise
    // Index of the first new byte. Bytes before it belong to an answer still incomplete and must
    // survive the handling of ENQ and ACK below.
    const int held = m_rxCount;
    qint64 n = 0;
    if (isPortOpen())
        n = m_port->read(m_rxBuffer + m_rxCount, kReceiveBufferSize - m_rxCount);
    if (n <= 0) {
        m_mutex.unlock();
        return;
    }
    if (m_procState != PS_RUNNING) {
        // Nothing waits for these bytes: a late answer after its list ended.
        fiscalDebugDump(*this, QStringLiteral("READ from device_"), m_rxBuffer + held, int(n));
        m_rxCount = 0;
        m_mutex.unlock();
        return;
    }
    // Only the first byte of this read is tested for ENQ or ACK; the same values further back stay
    // in the buffer for waitCommandResponce().
    const char first = m_rxBuffer[held];
    if (first == ENQ) {
        fiscalDebugDump(*this, QStringLiteral("READ from device_"), m_rxBuffer + held, int(n));
        emit setErrMessage(QString::fromUtf8(kPrinterErrorText), 6000);
        emit signalCriticalError(QString::fromUtf8(kPrinterErrorText));
        m_failureReported = true; // the list goes on for the answer, but ends unreported
        status.textMode = false;
        m_pendingText.clear();
        sendMercuryByte(ENQ_REPLY);
        // Must follow sendMercuryByte(), which zeroes the count. With 3 bytes held and 2 read, the
        // count goes back to 3: the older bytes stay, those that came with the ENQ are dropped.
        m_rxCount = held;
        processQueue();
    } else if (first == ACK && status.textMode) {
        // The device took a text byte; an answer behind the ACK is kept.
        std::memmove(m_rxBuffer + held, m_rxBuffer + held + 1, size_t(n - 1));
        // With nothing held and 5 bytes read, the 4 behind the ACK remain. A lone ACK leaves the
        // count at held, and processQueue() is not needed.
        m_rxCount = held + int(n) - 1;
        sendNextTextByte();
        if (m_rxCount > held)
            processQueue();
    } else {
        m_rxCount += int(n);
        processQueue();
    }
    m_mutex.unlock();
    finishMercuryQueueIfDone();
}

// Bytes leaving the port count as activity, so a long frame on a slow line doesn't use up the
// silence limit. The number is not needed, as sendMercuryFrame() keeps its own offsets.
void FP_MercuryExchange::writeEvent(qint64 bytes)
{
    Q_UNUSED(bytes);
    restartWaitClock();
}

// Drives the list when no port signal comes. With the port closed there is nothing to step;
// portHungUp() ends the list in that case.
void FP_MercuryExchange::timeoutEvent()
{
    if (!isPortOpen())
        return;
    m_mutex.lock();
    processQueue();
    m_mutex.unlock();
    finishMercuryQueueIfDone();
}

// --- link

void FP_MercuryExchange::restartWaitClock()
{
    // Starts a new silence period. The timer is started for a running list only, otherwise a late
    // byte would set it going again after stopAction() stopped it.
    waitClock.restart();
    if (isPortOpen() && m_procState == PS_RUNNING)
        startQueueTimer();
}

// The offset tells the mask where in the frame this piece begins. If a first write took 3 bytes,
// the second piece starts at frame byte 3, so password bytes 3 to 5 are its indexes 0 to 2.
void FP_MercuryExchange::dumpWritten(const char *bytes, int count, int frameOffset)
{
    fiscalMaskedDebugDump(*this, QStringLiteral("WRITTEN to device_"), bytes, count, frameOffset, m_commandLength,
                          kFrameMask);
}

// True only once the whole frame is out. Of a 20-byte frame with 12 bytes taken, offset 12 and
// remainder 8 are kept, and the next step goes on from there.
bool FP_MercuryExchange::sendMercuryFrame()
{
    if (m_bytesToSend <= 0 || !isPortOpen())
        return false;
    const qint64 n = m_port->write(m_commandBuffer + m_sendOffset, m_bytesToSend);
    restartWaitClock();
    if (n <= 0)
        return false;
    dumpWritten(m_commandBuffer + m_sendOffset, int(n), m_sendOffset);
    m_sendOffset += int(n);
    m_bytesToSend -= int(n);
    if (m_sendOffset < m_commandLength)
        return false;
    // What came before the whole frame was out is no answer to it.
    m_sendOffset = m_bytesToSend = m_rxCount = 0;
    return true;
}

// For a single control byte outside a frame. On success it empties the receive buffer, so a caller
// that wants to keep older bytes must restore m_rxCount.
bool FP_MercuryExchange::sendMercuryByte(char byte)
{
    restartWaitClock();
    if (!isPortOpen() || m_port->write(&byte, 1) <= 0)
        return false;
    fiscalDebugDump(*this, QStringLiteral("WRITTEN to device_"), &byte, 1);
    m_rxCount = 0;
    return true;
}

// Leaves m_rxCount alone, unlike sendMercuryByte(), because readEvent() may have kept an answer
// that came behind the ACK. False also means that no text is left; the device's closing answer is
// then awaited.
bool FP_MercuryExchange::sendNextTextByte()
{
    if (m_pendingText.isEmpty())
        return false;
    const char byte = m_pendingText.at(0);
    m_pendingText.remove(0, 1);
    restartWaitClock();
    if (!isPortOpen() || m_port->write(&byte, 1) <= 0)
        return false;
    fiscalDebugDump(*this, QStringLiteral("WRITTEN to device_"), &byte, 1);
    return true;
}

// Looks for one complete answer in the receive buffer. AW_WAIT leaves an unfinished frame in place
// for the next read to extend; AW_COMPLETE puts the frame in m_answerFrame.
int FP_MercuryExchange::waitCommandResponce()
{
    for (;;) {
        // An ACK ahead of the answer only says the device is still working.
        const char *stxAt = static_cast<const char *>(std::memchr(m_rxBuffer, STX, size_t(m_rxCount)));
        // The search for an ACK stops at the STX, so a byte of that value inside a frame is not
        // taken for one. Without an STX the whole buffer is searched.
        const int scan = stxAt ? int(stxAt - m_rxBuffer) : m_rxCount;
        const char *ackAt = static_cast<const char *>(std::memchr(m_rxBuffer, ACK, size_t(scan)));
        if (ackAt) {
            // Noise ahead of the ACK goes with it: an ACK at index 2 of 10 bytes gives drop 3, and
            // 7 bytes stay.
            const int drop = int(ackAt - m_rxBuffer) + 1;
            std::memmove(m_rxBuffer, m_rxBuffer + drop, size_t(m_rxCount - drop));
            m_rxCount -= drop;
            restartWaitClock();
            LogWriter::writeLine(LOG_INFO, src("waitCommandResponce"), QStringLiteral("ACK received, timer restarted"));
            continue;
        }
        if (!stxAt)
            return AW_WAIT;
        const int stx = scan;
        const char *end = static_cast<const char *>(std::memchr(stxAt, ETX, size_t(m_rxCount - stx)));
        if (!end)
            return AW_WAIT;
        const int etx = int(end - m_rxBuffer);
        fiscalDebugDump(*this, QStringLiteral("READ from device_"), m_rxBuffer, m_rxCount);
        const QByteArray frame(m_rxBuffer + stx, etx + 1 - stx);
        // The sent frame stays in m_commandBuffer until the next command is prepared, so its code
        // can be compared with the answer's.
        const char sent = m_commandBuffer[kFrameCommandAt];
        // The code is compared only if the checksum holds, since in a damaged frame the command
        // byte itself may be wrong; such a frame ends as AW_BAD_CHECK below.
        if (frame.size() >= 4 && checkMercurySum(frame) && frame.at(kFrameCommandAt) != sent) {
            // A late answer to an earlier command; the answer may follow it.
            LogWriter::writeLine(LOG_INFO, src("waitCommandResponce"),
                                 QStringLiteral("answer 0x%1 to another command than 0x%2 dropped")
                                     .arg(hex2(frame.at(kFrameCommandAt)), hex2(sent)));
            std::memmove(m_rxBuffer, m_rxBuffer + etx + 1, size_t(m_rxCount - etx - 1));
            m_rxCount -= etx + 1;
            continue;
        }
        m_rxCount = 0; // bytes behind the frame are dropped
        if (frame.size() < 4)
            return AW_WAIT;
        if (!checkMercurySum(frame))
            return AW_BAD_CHECK;
        m_answerFrame = frame;
        // A text mode command gets two good answers. The first switches text mode on and starts
        // the text, the second, after the text, switches it off and completes the command. An
        // error code in either completes it at once.
        if (sent == MC_TEXT_MODE && frame.size() >= kAnswerErrorLength
            && mercuryHexAt(frame, kAnswerErrorAt, 4) == 0) {
            if (!status.textMode) {
                // The device takes the text now, one byte per ACK.
                status.textMode = true;
                m_answerFrame.clear();
                sendNextTextByte();
                return AW_WAIT;
            }
            status.textMode = false;
        }
        return AW_COMPLETE;
    }
}

// Makes one state change. True means processQueue() has something to look at: an empty command, a
// full answer, or a frame with a bad checksum, which leaves m_lastCommand at -1 and so has no
// effect.
bool FP_MercuryExchange::mercuryLinkStep()
{
    m_anotherRound = false;
    switch (m_linkState) {
    case LS_IDLE:
        m_linkState = LS_SEND_COMMAND;
        return false;
    case LS_SEND_COMMAND:
        if (m_commandLength < 1) {
            m_emptyCommand = true;
            return true;
        }
        m_emptyCommand = false;
        // Loads the length for a fresh frame only; after a partial write the offset is above zero
        // and the remainder stands.
        if (m_bytesToSend <= 0 && m_sendOffset == 0)
            m_bytesToSend = m_commandLength;
        if (sendMercuryFrame())
            m_linkState = LS_COMMAND_SENT;
        return false;
    case LS_COMMAND_SENT: {
        const int r = waitCommandResponce();
        if (r == AW_WAIT)
            return false;
        if (r == AW_BAD_CHECK)
            return true; // dropped; the answer may come again, or the silence limit ends it
        // Must come before m_commandLength is cleared, because the interpretation also reads the
        // frame that was sent.
        interpretMercuryAnswer(m_answerFrame);
        readMercuryHeader(m_answerFrame);
        m_shortLength = m_answerFrame.size();
        m_commandLength = 0;
        m_answerFrame.clear();
        m_linkState = LS_IDLE;
        return true;
    }
    default:
        return false;
    }
}

// A step clears m_anotherRound on entry, so the loop goes round again only if the step sets it.
bool FP_MercuryExchange::runMercuryLink()
{
    bool result = false;
    m_anotherRound = true;
    while (m_anotherRound)
        result = mercuryLinkStep();
    return result;
}

// --- answers

void FP_MercuryExchange::readMercuryHeader(const QByteArray &frame)
{
    m_lastCommand = quint8(frame.at(kFrameCommandAt));
    // An answer too short for an error code yields 0, but m_shortNeed is set by then, and
    // processQueue() stops on that first.
    m_lastError = frame.size() >= kAnswerErrorLength ? mercuryHexAt(frame, kAnswerErrorAt, 4) : 0;
}

// Carries the answer into status before processQueue() looks at the error, so a refused command
// can change state as well. An answer shorter than its command needs is noted in m_shortNeed with
// the length expected.
void FP_MercuryExchange::interpretMercuryAnswer(const QByteArray &frame)
{
    m_shortNeed = 0;
    const int size = frame.size();
    if (size < kAnswerErrorLength) {
        m_shortNeed = kAnswerErrorLength;
        return;
    }
    const int error = mercuryHexAt(frame, kAnswerErrorAt, 4);
    // A refusal may end after the error code, but a good answer must also hold the status word.
    if (error == ME_OK && size < kAnswerStatusLength) {
        m_shortNeed = kAnswerStatusLength;
        return;
    }
    const bool hasStatus = size >= kAnswerStatusLength;
    if (hasStatus) {
        bool ok = false;
        const int word = mercuryHexAt(frame, kAnswerStatusAt, 4, &ok);
        if (ok) {
            // Example: the word 0x0201 has bit 0 set, so the shift is open, and 0x0201 >> 8 is 2,
            // the document state.
            status.shiftOpen = word & 0x01;
            status.documentState = (word >> 8) & 0x03;
        }
    }
    if (error == ME_CASHIER_NOT_REGISTERED)
        status.cashierRegistered = false;

    // Wraps the command buffer without copying, which holds because nothing here rewrites that
    // buffer.
    const QByteArray sent = QByteArray::fromRawData(m_commandBuffer, m_commandLength);
    switch (frame.at(kFrameCommandAt)) {
    case MC_CASHIER:
        if (error == ME_OK)
            status.cashierRegistered = true;
        break;
    case MC_LAST_DOCUMENT:
        if (error != ME_OK)
            break;
        if (size < kAnswerCounterLength) {
            m_shortNeed = kAnswerCounterLength;
            break;
        }
        status.documentCounter = mercuryAnswerField(frame, 19, 5).toInt();
        break;
    case MC_DOCUMENT: {
        // The mode is read from the two hex digits at 9 and 10, hence at least 11 bytes.
        if (sent.size() < 11 || sent.at(kFrameCommandAt) != MC_DOCUMENT)
            break;
        bool typeOk = false;
        bool modeOk = false;
        const int type = mercuryHexAt(sent, kFrameDataAt, 1, &typeOk);
        // Bits 2 and 3 of the byte: 04 gives mode 1, a document closed, and 08 gives mode 2, a
        // document cancelled.
        const int mode = (mercuryHexAt(sent, 9, 2, &modeOk) >> 2) & 0x03;
        if (!typeOk || !modeOk)
            break;
        if (mode == 1) {
            if ((type == MercuryDocument::DT_SALE || type == MercuryDocument::DT_REFUND
                 || type == MercuryDocument::DT_REFUND_NON_CASH)
                && error == ME_OK && !status.voidingReceipt)
                finishCloseReceipt(false);
        } else if (mode == 2) {
            // Cleared whether or not the device accepted the cancellation; otherwise the next
            // receipt would end without finishCloseReceipt().
            status.voidingReceipt = false;
            if (error == ME_OK)
                finishCancelReceipt();
        }
        break;
    }
    case MC_REGISTER:
        if (error != ME_OK)
            break;
        if (size < kAnswerRegisterLength) {
            m_shortNeed = kAnswerRegisterLength;
            break;
        }
        status.registerTotal = currencyFromText(QString::fromLatin1(mercuryAnswerField(frame, 27, 15))).value();
        // The answer repeats the register number, so the drawer amount is recognised from the
        // answer and not from the command.
        if (mercuryAnswerField(frame, 16, 4).toInt() == 4)
            status.cashInDrawer = status.registerTotal;
        break;
    case MC_PARAMETER: {
        if (error != ME_OK)
            break;
        if (size < kAnswerParameterLength) {
            m_shortNeed = kAnswerParameterLength;
            break;
        }
        const int parameter = mercuryAnswerField(frame, 16, 4).toInt();
        // Text that is not a number converts to 0, which the flags below read as false.
        const qint64 value = mercuryAnswerField(frame, 20, 40).toLongLong();
        if (parameter == MP_FACTORY_NUMBER) {
            status.factoryNumber = qint32(value);
            checkFactoryNumber(status.factoryNumber);
        } else if (parameter >= MP_HEADER_1 && parameter <= MP_HEADER_4) {
            // MP_HEADER_1 goes to slot 0; the range test above keeps the index within the four
            // headers.
            status.headerFlags[size_t(parameter - MP_HEADER_1)] = value != 0;
        } else if (parameter == MP_SHIFT_OVER_24H) {
            status.shiftOver24h = value != 0;
        }
        break;
    }
    case MC_REPORT:
        if (sent.size() > kFrameDataAt && sent.at(kFrameCommandAt) == MC_REPORT && sent.at(kFrameDataAt) == '0') {
            // Done before the error is looked at, so a failed '0' report costs the registration
            // too.
            status.cashierRegistered = false;
            if (error == ME_OK)
                finishZReport();
        }
        break;
    default:
        break;
    }
    // Sent after the switch, so the text shows the updated state. If the status word was not valid
    // hex, it repeats the former one.
    if (hasStatus)
        emit setModeMessage(QString::fromUtf8(status.shiftOpen ? "Смена открыта. " : "Смена закрыта. ")
                                + mercuryDocStateText(status.documentState),
                            -1);
}

// --- queue

bool FP_MercuryExchange::prepareCommand()
{
    // Clears what the previous answer left behind, so that an old error, length or check result
    // can't be charged to the new command. The frame is only loaded here; the link step sends it.
    m_rxCount = 0;
    m_answerFrame.clear();
    m_lastCommand = -1;
    m_lastError = 0;
    m_shortNeed = 0;
    m_checkNoValue = false;
    const Ref_handle<FiscalCommand> &current = m_queue.current();
    m_commandLength = current.isBound() ? current->getCmdBuffer(m_commandBuffer, kCommandBufferSize) : 0;
    if (m_commandLength > 0) {
        m_bytesToSend = 0;
        m_sendOffset = 0;
        m_linkState = LS_SEND_COMMAND;
        // Finds the text through the command's second base class; for other commands the cast
        // gives null and the pending text is emptied.
        const auto *text = dynamic_cast<const MercuryCommandText *>(current.get());
        m_pendingText = text ? text->textModeBytes() : QByteArray();
        LogWriter::writeLine(LOG_INFO, src("prepareCommand"),
                             QStringLiteral("CMD : 0x%1").arg(hex2(m_commandBuffer[kFrameCommandAt])));
        return true;
    }
    m_commandLength = 0;
    LogWriter::writeLine(LOG_INFO, src("prepareCommand"),
                         QStringLiteral("current->getCmdBuffer FAILED : zero-length command"));
    releaseMercuryCommand();
    stopAction(QEC_EMPTY_COMMAND, queueEndText(QEC_EMPTY_COMMAND));
    return false;
}

bool FP_MercuryExchange::startQueue(FiscalCommandList &list)
{
    // False means the list never started: it was empty or the queue refused it. A port that can't
    // be opened still returns true, and the failure comes as the list's result.
    m_end.clear();
    if (list.isEmpty()) {
        LogWriter::writeLine(LOG_DEBG, src("startQueue"), QStringLiteral("startQueue FAILED : size = 0"));
        return false;
    }
    m_mutex.lock();
    m_failureReported = false;
    if (!isPortOpen()) {
        // The device may be back after a hang-up: the list opens the port first.
        if (!openPort("startQueue")) {
            m_procState = PS_STOPPED;
            m_end.set(QEC_DEVICE_NOT_OPEN, m_openFailure);
            m_mutex.unlock();
            // Deferred to the event loop, so the caller gets its return value before the failure
            // is reported.
            QTimer::singleShot(0, this, &FP_MercuryExchange::finishMercuryQueueIfDone);
            return true;
        }
        LogWriter::writeLine(LOG_INFO, src("startQueue"), QStringLiteral("port %1 opened again").arg(m_portName));
    }
    if (!m_queue.start(list)) {
        m_mutex.unlock();
        LogWriter::writeLine(LOG_INFO, src("startQueue"), QStringLiteral("procQueue.getFirst FAILED"));
        return false;
    }
    // Set before restartWaitClock(), which starts the timer only in this state.
    m_procState = PS_RUNNING;
    status.textMode = false;
    restartWaitClock();
    if (prepareCommand())
        processQueue();
    m_mutex.unlock();
    finishMercuryQueueIfDone();
    return true;
}

// Callers hold m_mutex. Silence is measured only when a step brought nothing, and bytes sent or
// received restart the clock, so a slow device that keeps answering is not cut off.
void FP_MercuryExchange::processQueue()
{
    if (m_procState != PS_RUNNING)
        return;
    const bool progress = runMercuryLink();
    if (!progress) {
        if (waitClock.elapsed() > m_timings.silenceMs)
            linkLost();
        return;
    }
    if (m_emptyCommand) {
        stopAction(QEC_EMPTY_COMMAND, queueEndText(QEC_EMPTY_COMMAND));
        return;
    }
    if (m_lastCommand < 0)
        return;
    const int command = m_lastCommand;
    const int error = m_lastError;
    // Taken over and reset at once, so that the next tick doesn't handle the same answer again.
    m_lastCommand = -1;
    m_lastError = 0;
    LogWriter::writeLine(LOG_DEBG, src("processQueue"),
                         QStringLiteral("state:ANSW=0x%1 ERR=0x%3 [%2]")
                             .arg(hex2(command), mercuryErrorText(error), hex2Error(error)));
    if (m_shortNeed > 0) {
        LogWriter::writeLine(LOG_ERRR, src("processQueue"),
                             QStringLiteral("short answer to 0x%1: %2 bytes, %3 needed")
                                 .arg(hex2(command))
                                 .arg(m_shortLength)
                                 .arg(m_shortNeed));
        stopAction(QEC_SHORT_ANSWER, queueEndText(QEC_SHORT_ANSWER, command, m_shortNeed));
        return;
    }
    if (error != ME_OK) {
        const QString text = mercuryErrorText(error);
        LogWriter::writeLine(LOG_ERRR, src("processQueue"), QStringLiteral("ERROR ANSW : 0x%1 : %2").arg(hex2(command), text));
        m_procState = PS_ERROR_ANSWER;
        emit setErrMessage(text, 6000);
        reportMercuryCommandError(command, error);
        // Silent, because the two calls above have already told the user; m_end stays unset.
        stopAction(error, text, true);
        return;
    }
    mercuryDecide(command);
}

void FP_MercuryExchange::mercuryDecide(int command)
{
    const Ref_handle<FiscalCommand> &current = m_queue.current();
    // The check sees the status this answer just updated. A queue without a current command counts
    // as not accepted.
    const bool accepted = current.isBound() && current->check();
    switch (m_queue.answered(accepted)) {
    case CommandQueueRunner::SendCurrent:
    case CommandQueueRunner::RepeatCurrent:
        m_procState = PS_RUNNING;
        // The next frame goes out at once instead of at the next tick. The result of the step is
        // ignored, as no answer can be there yet.
        if (prepareCommand())
            runMercuryLink();
        break;
    case CommandQueueRunner::Stopped:
        LogWriter::writeLine(LOG_NOTE, src("mercuryDecide"), QStringLiteral("STOP ANSW : 0x%1").arg(hex2(command)));
        // Separates a check that found no value from one that ended the list on purpose, which is
        // reported as ME_OK.
        if (m_checkNoValue)
            stopAction(QEC_CHECK_NO_VALUE, queueEndText(QEC_CHECK_NO_VALUE, command));
        else
            stopAction(ME_OK, mercuryErrorText(ME_OK));
        break;
    case CommandQueueRunner::RepeatsExhausted:
        stopAction(QEC_REPEATS_EXHAUSTED, queueEndText(QEC_REPEATS_EXHAUSTED, command));
        break;
    case CommandQueueRunner::Finished:
        stopAction(ME_OK, mercuryErrorText(ME_OK));
        break;
    }
}

void FP_MercuryExchange::releaseMercuryCommand()
{
    m_queue.clear();
}

// Common end of a started list: drops the remaining commands and returns the link to its idle
// state. The result is stored for finishMercuryQueueIfDone() unless the caller asks for silence or
// an ENQ was already reported during this list.
void FP_MercuryExchange::stopAction(int code, const QString &text, bool silent)
{
    m_commandLength = 0;
    m_answerFrame.clear();
    releaseMercuryCommand();
    m_rxCount = 0;
    m_emptyCommand = false;
    m_pendingText.clear(); // a slip's text never reaches the next list
    status.textMode = false;
    m_linkState = LS_IDLE;
    if (!silent && !m_failureReported)
        m_end.set(code, text);
    m_procState = PS_STOPPED;
    stopQueueTimer();
}

// Called after m_mutex is released, since whatever the report sets off may start the next list,
// and startQueue() takes the mutex itself.
void FP_MercuryExchange::finishMercuryQueueIfDone()
{
    m_end.report(*this);
}

void FP_MercuryExchange::reportMercuryCommandError(int command, int error)
{
    if (error == 0)
        return;
    // The placeholders stand in reverse order in the text: %1 is the error text, %2 the command
    // code.
    emit signalCriticalError(
        QString::fromUtf8("При выполнении команды 0x%2\nВозникла ошибка:\n%1\nСообщите обслуживающему персоналу.")
            .arg(mercuryErrorText(error), hex2(command)));
}

// Ends the list after silence or a hang-up, with m_mutex held by the caller. The user is told
// here, so stopAction() is silent and its code 0 is not stored.
void FP_MercuryExchange::linkLost()
{
    m_procState = PS_LINK_LOST;
    emit setErrMessage(QString::fromUtf8("Таймаут при выполнении операции"), 2000);
    emit signalCriticalError(QString::fromUtf8(kNoLinkText));
    LogWriter::writeLine(LOG_INFO, src("processQueue"), QStringLiteral("Communication Timeout"));
    stopAction(0, QString(), true);
}
