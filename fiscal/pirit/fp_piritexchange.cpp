/*
 * Runs a list of commands one at a time over the serial port. startQueue takes the list,
 * prepareCommand puts the current frame into m_commandBuffer, and piritLinkStep sends it and
 * collects the answer, which parseAnswer turns into fields of status. processQueue then lets
 * makeDecision run the command's check and pick the next step; a check sees only status, so
 * parsing must come first. Port signals and a repeating timer both drive processQueue with m_mutex
 * held. A result kept in m_end is reported only after the mutex is released.
 */
#include "fiscal/pirit/fp_piritexchange.h"

#include "core/logwriter.h"
#include "core/typedamount.h"
#include "fiscal/pirit/piritprotocol.h"
#include "fiscal/registercache.h"
#include "receipt/paymenttypes.h"
#include "fiscal/serial/fiscaldebugdump.h"
#include "fiscal/serial/fiscalportopen.h"
#include "fiscal/serial/fiscalserialport.h"

#include <QDate>
#include <QRegularExpression>
#include <QTimer>

#include <cstring>

namespace {

QString src(const char *function)
{
    return QStringLiteral("FP_PiritExchange::") + QLatin1String(function);
}

// Keeps the low byte only, so the -1 that stands for an unknown command is logged as ff; 5 becomes
// 05.
QString hex2(int value)
{
    return QString::number(value & 0xFF, 16).rightJustified(2, QLatin1Char('0'));
}

// Reads two hex digits at a byte offset: "1A" gives 26. A position past the end yields empty text,
// which fails to convert just as non-hex text does, and both return -1.
int hexAt(const QByteArray &frame, int at)
{
    bool ok = false;
    const int v = frame.mid(at, 2).toInt(&ok, 16);
    return ok ? v : -1;
}

const char *const kNoLinkText =
    "Нет связи с фискальным принтером.\nУбедитесь, что кабели надежно вставлены в разъемы принтера и что принтер включён.";

// Password (bytes 1-4) and the two check characters of a request frame.
const FrameMask kFrameMask{1, 4, 2};

} // namespace

FP_PiritExchange::FP_PiritExchange(bool debug, const QString &storageDirectory, QObject *parent)
    : AbstractFiscal(debug, storageDirectory, parent)
{
    std::memset(m_commandBuffer, 0, sizeof m_commandBuffer);
    std::memset(m_rxBuffer, 0, sizeof m_rxBuffer);
    createQueueTimer();
    setQueueTimerInterval(m_timings.queueTickMs);
    // The timer must keep ticking without traffic: the ticks are what let processQueue notice a
    // silent device or the end of a repeat wait.
    setQueueTimerSingleShot(false);
    connect(queueTimer(), &QTimer::timeout, this, &FP_PiritExchange::timeoutEvent);
    setMaxLineWidth(42);
    setMaxBoldLineWidth(22);
    m_linkClock.start();
    m_repeatClock.start();
}

FP_PiritExchange::~FP_PiritExchange() = default;

void FP_PiritExchange::setTimings(const Timings &timings)
{
    m_timings = timings;
    setQueueTimerInterval(m_timings.queueTickMs);
}

// Says which commands may go out again after a garbled answer. Those listed only read from the
// device, so running one twice changes nothing. A command left out of the list is treated as
// state-changing, and a garbled answer to it ends the whole list through linkLost.
bool FP_PiritExchange::isResendable(int command)
{
    switch (command) {
    case PIRIT_STATUS:
    case PIRIT_REGISTER:
    case PIRIT_DEVICE_INFO:
    case PIRIT_RECEIPT_DATA:
    case PIRIT_READ_DATE_TIME:
    case PIRIT_FN_NUMBER:
        return true;
    default:
        return false;
    }
}

// --- port

bool FP_PiritExchange::init(const QString &device, int baudRate)
{
    // A second init replaces the port, so the old object goes first, and with it its signal
    // connections.
    delete m_port;
    m_port = new FiscalSerialPort(this);
    m_portName = device;
    m_port->setPortName(device);
    setPortBaud(m_speed, baudRate);
    m_port->setBaudRate(baudRateFromIndex(m_speed.configured));
    const bool a = bool(connect(m_port, &FiscalSerialPort::readyRead, this, &FP_PiritExchange::readEvent));
    const bool b = bool(connect(m_port, &FiscalSerialPort::bytesWritten, this, &FP_PiritExchange::writeEvent));
    connect(m_port, &FiscalSerialPort::hungUp, this, &FP_PiritExchange::portHungUp);
    // A failed open leaves m_port in place with its name and speed set, so a later startQueue can
    // try to open it again.
    if (!openPort("init"))
        return false;
    startQueueTimer();
    return a && b;
}

bool FP_PiritExchange::openPort(const char *function)
{
    return openFiscalPort(m_port, src(function));
}

bool FP_PiritExchange::isPortOpen() const
{
    return m_port && m_port->isOpen();
}

// Ends a running list at once instead of waiting for the silence limit. With no list running it
// just stops the timer and drops received bytes; startQueue opens the port again when it finds it
// closed.
void FP_PiritExchange::portHungUp(const QString &errorText)
{
    LogWriter::writeLine(LOG_ERRR, src("portHungUp"), QStringLiteral("port %1 hung up: %2").arg(m_portName, errorText));
    stopQueueTimer();
    m_mutex.lock();
    // A list waiting to repeat a command is still a running list and must be ended too.
    const bool running = m_procState == PS_RUNNING || m_procState == PS_REPEAT_WAIT;
    m_rxCount = 0;
    if (running)
        linkLost();
    m_mutex.unlock();
}

// --- events

void FP_PiritExchange::readEvent()
{
    // Bytes are appended, since an answer may come in several pieces; piritLinkStep decides
    // whether they make a whole frame yet. The lock covers both the buffer and the queue state.
    m_mutex.lock();
    restartLinkClock();
    if (m_rxCount >= kReceiveBufferSize)
        m_rxCount = 0; // a full buffer without a frame is line noise
    qint64 n = 0;
    if (isPortOpen())
        n = m_port->read(m_rxBuffer + m_rxCount, kReceiveBufferSize - m_rxCount);
    if (n > 0) {
        m_rxCount += int(n);
        processQueue();
    }
    m_mutex.unlock();
    // Called after the unlock, because what the report sets off may start another list, and
    // startQueue takes m_mutex.
    finishQueueIfDone();
}

void FP_PiritExchange::writeEvent(qint64 bytes)
{
    Q_UNUSED(bytes);
    restartLinkClock();
}

// Gives the queue a turn when no bytes arrive: here the silence limit is noticed, a repeat wait
// ends and a pending control byte is tried again.
void FP_PiritExchange::timeoutEvent()
{
    if (!isPortOpen())
        return;
    m_mutex.lock();
    processQueue();
    m_mutex.unlock();
    finishQueueIfDone();
}

// --- link

void FP_PiritExchange::restartLinkClock()
{
    // Called on traffic in either direction, so the silence limit counts from the last sign of
    // life and not from the start of the command.
    m_linkClock.restart();
    if (isPortOpen())
        startQueueTimer();
}

// frameOffset tells where in the frame these bytes begin; without it the mask would hide the wrong
// characters of a chunk that doesn't start at byte 0.
void FP_PiritExchange::dumpWritten(const char *bytes, int count, int frameOffset)
{
    fiscalMaskedDebugDump(*this, QStringLiteral("WRITTEN to port"), bytes, count, frameOffset, m_commandLength,
                          kFrameMask);
}

void FP_PiritExchange::dumpReceived()
{
    fiscalDebugDump(*this, QStringLiteral("READ from port"), m_rxBuffer, m_rxCount);
}

// Returns true only when m_sendOffset has reached the end of the frame. A closed port, a failed
// write or nothing to send gives false, with the counters unchanged.
bool FP_PiritExchange::sendBytes()
{
    if (m_bytesToSend <= 0 || !isPortOpen())
        return false;
    const qint64 n = m_port->write(m_commandBuffer + m_sendOffset, m_bytesToSend);
    restartLinkClock();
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

bool FP_PiritExchange::sendPendingBytes()
{
    sendBytes();
    return m_bytesToSend == 0;
}

// Received bytes are dropped after a successful write, since what came earlier can't be the reply
// to this byte. On failure they stay, and the caller picks a state that tries again.
bool FP_PiritExchange::sendControlByte(char byte)
{
    restartLinkClock();
    if (!isPortOpen() || m_port->write(&byte, 1) <= 0)
        return false;
    fiscalDebugDump(*this, QStringLiteral("WRITTEN to port"), &byte, 1);
    m_rxCount = 0;
    return true;
}

// Finds the first ACK, NAK or SYN and removes it with everything before it. Bytes behind it are
// kept, as an answer frame may follow in the same read.
FP_PiritExchange::ControlByte FP_PiritExchange::scanPiritControlByte()
{
    for (int i = 0; i < m_rxCount; ++i) {
        const char c = m_rxBuffer[i];
        if (c != pirit::ACK && c != pirit::NAK && c != pirit::SYN)
            continue;
        dumpReceived();
        std::memmove(m_rxBuffer, m_rxBuffer + i + 1, size_t(m_rxCount - i - 1));
        m_rxCount -= i + 1;
        restartLinkClock();
        return c == pirit::ACK ? CB_ACK : c == pirit::NAK ? CB_NAK : CB_SYN;
    }
    return CB_NONE;
}

// Cuts the first frame, STX to ETX plus two check characters, out of the receive buffer. FR_NONE
// leaves the buffer alone so that later bytes can complete the frame; FR_GOOD and FR_BAD both
// empty it.
FP_PiritExchange::FrameRead FP_PiritExchange::extractAnswerFrame()
{
    const char *begin = static_cast<const char *>(std::memchr(m_rxBuffer, pirit::STX, size_t(m_rxCount)));
    if (!begin)
        return FR_NONE;
    const int stx = int(begin - m_rxBuffer);
    const char *end = static_cast<const char *>(std::memchr(begin, pirit::ETX, size_t(m_rxCount - stx)));
    if (!end)
        return FR_NONE;
    const int etx = int(end - m_rxBuffer);
    // ETX alone is not the end. With ETX at index 6 the check characters are at 7 and 8, so at
    // least 9 bytes must be there.
    if (etx + 2 >= m_rxCount)
        return FR_NONE;
    dumpReceived();
    m_answerFrame = QByteArray(m_rxBuffer + stx, etx + 3 - stx);
    m_rxCount = 0; // bytes behind the frame are dropped
    restartLinkClock();
    if (m_answerFrame.size() < pirit::kMinAnswerLength)
        return FR_BAD;
    bool ok = false;
    // The check is two hex digits. The XOR runs from the byte after STX up to and including ETX:
    // for a 9-byte frame that is 6 bytes, indexes 1 to 6.
    const int check = m_answerFrame.mid(m_answerFrame.size() - 2).toInt(&ok, 16);
    const int x = calcPiritXor(m_answerFrame.constData() + 1, m_answerFrame.size() - 3);
    return ok && check == x ? FR_GOOD : FR_BAD;
}

// Decides whether the command may be sent again; true means yes. With refused set the device
// rejected the request itself, so even a state-changing command may be repeated. After false the
// list is already ended by linkLost, and the caller must not touch the link state.
bool FP_PiritExchange::badAnswer(bool refused)
{
    m_answerFrame.clear();
    const int command = commandOfBuffer();
    if (!refused && !isResendable(command)) {
        // The device may have run it: sent again with the same packet id it
        // could run twice. The restart check finds out what happened.
        LogWriter::writeLine(LOG_ERRR, src("piritLinkStep"),
                             QStringLiteral("CMD : 0x%1 : bad answer to a state-changing command, not resent")
                                 .arg(hex2(command)));
        m_linkState = LS_IDLE;
        m_commandLength = 0;
        linkLost();
        return false;
    }
    // The count covers refusals and garbled answers alike and starts at zero for each command in
    // prepareCommand, so a line that stays bad can't keep one command going forever.
    if (++m_badAnswers >= kMaxBadAnswers) {
        LogWriter::writeLine(LOG_ERRR, src("piritLinkStep"),
                             QStringLiteral("CMD : 0x%1 : %2 bad answers in a row").arg(hex2(command)).arg(m_badAnswers));
        m_linkState = LS_IDLE;
        m_commandLength = 0;
        linkLost();
        return false;
    }
    return true;
}

// Does one step of the link protocol. The usual path is LS_SEND_COMMAND, LS_COMMAND_SENT, LS_IDLE;
// the ENQ states come into it only after a bad or refused exchange. True means something was
// achieved, not that an answer is there: that shows in m_lastCommand. m_anotherRound asks
// runPiritLink to call again at once, without waiting for bytes or a tick.
bool FP_PiritExchange::piritLinkStep()
{
    m_anotherRound = false;
    switch (m_linkState) {
    // m_commandLength is set to 0 once a command is answered, so a non-zero length here means the
    // command has to be sent again; ENQ first asks whether the device will listen.
    case LS_IDLE:
        if (m_commandLength > 0 && sendControlByte(pirit::ENQ))
            m_linkState = LS_ENQ_SENT;
        return false;
    case LS_SEND_COMMAND:
        if (m_commandLength < 1) {
            m_emptyCommand = true;
            return true;
        }
        m_emptyCommand = false;
        m_bytesToSend = m_commandLength;
        restartLinkClock();
        if (sendPendingBytes())
            m_linkState = LS_COMMAND_SENT;
        return false;
    case LS_ENQ_SENT: {
        const ControlByte c = scanPiritControlByte();
        if (c == CB_ACK) {
            if (m_commandLength > 0)
                m_bytesToSend = m_commandLength;
            m_sendOffset = 0;
            m_linkState = sendPendingBytes() ? LS_COMMAND_SENT : LS_SEND_COMMAND;
            return true;
        }
        // NAK to the enquiry is taken to mean that an earlier answer is still waiting. It must be
        // read and acknowledged before the command goes out, or it would be taken for the answer
        // to that command.
        if (c == CB_NAK) {
            m_linkState = LS_STALE_ANSWER;
            return piritLinkStep();
        }
        if (c == CB_SYN) {
            // Busy: an answer may follow; the state stays while none is there.
            const FrameRead r = extractAnswerFrame();
            if (r == FR_NONE)
                return false;
            m_answerFrame.clear();
            m_anotherRound = true;
            m_linkState = sendControlByte(pirit::ACK) ? LS_SEND_COMMAND : LS_ACK_PENDING;
            return false;
        }
        return false;
    }
    case LS_STALE_ANSWER: {
        if (extractAnswerFrame() == FR_NONE)
            return false;
        m_answerFrame.clear(); // an answer from before, dropped unread
        m_anotherRound = true;
        m_linkState = sendControlByte(pirit::ACK) ? LS_SEND_COMMAND : LS_ACK_PENDING;
        return false;
    }
    case LS_COMMAND_SENT: {
        const FrameRead r = extractAnswerFrame();
        // The refusal is looked for only while no STX is in the buffer: scanning for a control
        // byte throws away what precedes it and could eat the start of an answer that is still
        // arriving.
        if (r == FR_NONE) {
            // The device refused the frame (a garbled request): ask again.
            if (!std::memchr(m_rxBuffer, pirit::STX, size_t(m_rxCount)) && scanPiritControlByte() == CB_NAK) {
                if (!badAnswer(true))
                    return true;
                m_linkState = LS_IDLE;
                m_anotherRound = true;
            }
            return false;
        }
        // For a read-only command the answer is rejected with NAK and the state goes back to
        // LS_IDLE. m_commandLength is still set, so the extra round sends ENQ and the same frame
        // follows after the device's ACK.
        if (r == FR_BAD) {
            if (!badAnswer(false))
                return true;
            m_linkState = sendControlByte(pirit::NAK) ? LS_IDLE : LS_NAK_PENDING;
            m_rxCount = 0;
            m_anotherRound = true;
            return true;
        }
        // Parsing comes first because it also reads the request still in m_commandBuffer. Command
        // and error code are then taken from bytes 2 to 5 of the answer before the frame is
        // cleared.
        m_shortAnswer = !parseAnswer(m_answerFrame);
        m_shortAnswerBytes = m_answerFrame.size();
        m_lastCommand = hexAt(m_answerFrame, 2);
        m_lastError = hexAt(m_answerFrame, 4);
        m_commandLength = 0;
        m_answerFrame.clear();
        m_linkState = LS_IDLE;
        return true;
    }
    case LS_NAK_PENDING:
        if (sendControlByte(pirit::NAK))
            m_linkState = LS_IDLE;
        return false;
    case LS_ACK_PENDING:
        if (sendControlByte(pirit::ACK)) {
            m_linkState = LS_SEND_COMMAND;
            m_anotherRound = true;
        }
        return false;
    default:
        return false;
    }
}

// Repeats steps while they ask for it and returns the result of the last one. A step may end the
// list through linkLost, and the state check then stops the loop before another step touches the
// cleared link.
bool FP_PiritExchange::runPiritLink()
{
    bool result = false;
    m_anotherRound = true;
    while (m_anotherRound && m_procState != PS_LINK_LOST)
        result = piritLinkStep();
    return result;
}

// --- queue

int FP_PiritExchange::commandOfBuffer() const
{
    // The command code is at bytes 6 and 7 of a request, so a shorter frame has none.
    if (m_commandLength < 8)
        return -1;
    return hexAt(QByteArray::fromRawData(m_commandBuffer + 6, 2), 0);
}

// Loads the current command and wipes what the previous one left, so neither old bytes nor an old
// error code can be taken for its answer. On false the list has already been ended by stopAction,
// and the caller must not run the link.
bool FP_PiritExchange::prepareCommand()
{
    m_rxCount = 0;
    m_answerFrame.clear();
    m_lastCommand = -1;
    m_lastError = 0;
    m_badAnswers = 0;
    m_shortAnswer = false;
    const Ref_handle<FiscalCommand> &current = m_queue.current();
    m_commandLength = current.isBound() ? current->getCmdBuffer(m_commandBuffer, kCommandBufferSize) : 0;
    if (m_commandLength > 0) {
        m_bytesToSend = 0;
        m_sendOffset = 0;
        m_linkState = LS_SEND_COMMAND;
        LogWriter::writeLine(LOG_INFO, src("prepareCommand"),
                             QStringLiteral("CMD : 0x%1").arg(QString::fromLatin1(m_commandBuffer + 6, 2)));
        return true;
    }
    m_commandLength = 0;
    LogWriter::writeLine(LOG_INFO, src("prepareCommand"),
                         QStringLiteral("current->getCmdBuffer FAILED : zero-length command"));
    // Nothing to send ends the list: the link would ask for nothing and
    // report a lost line.
    stopAction(QEC_EMPTY_COMMAND, queueEndText(QEC_EMPTY_COMMAND));
    return false;
}

// True means the list was taken on and its outcome follows later, even when the port can't be
// opened. False means nothing was started and no result will be reported: the list was empty or
// the queue didn't accept it.
bool FP_PiritExchange::startQueue(FiscalCommandList &list)
{
    m_end.clear();
    if (list.isEmpty()) {
        LogWriter::writeLine(LOG_DEBG, src("startQueue"), QStringLiteral("startQueue FAILED : size = 0"));
        return false;
    }
    LogWriter::writeLine(LOG_DEBG, src("startQueue"), QStringLiteral("queue size : %1").arg(list.size()));
    m_mutex.lock();
    if (!isPortOpen()) {
        // The device may be back after a hang-up: the list opens the port first.
        if (!openPort("startQueue")) {
            m_procState = PS_STOPPED;
            m_end.set(QEC_DEVICE_NOT_OPEN, fiscalPortOpenFailedText(m_port));
            m_mutex.unlock();
            // Reported from the event loop, so the caller has its true back before the failure
            // reaches it, the same order as for a list that fails later.
            QTimer::singleShot(0, this, &FP_PiritExchange::finishQueueIfDone);
            return true;
        }
        LogWriter::writeLine(LOG_INFO, src("startQueue"), QStringLiteral("port %1 opened again").arg(m_portName));
        startQueueTimer();
    }
    if (!m_queue.start(list)) {
        m_mutex.unlock();
        LogWriter::writeLine(LOG_INFO, src("startQueue"), QStringLiteral("procQueue.getFirst FAILED"));
        return false;
    }
    m_procState = PS_RUNNING;
    m_resumeState = PS_RUNNING;
    restartLinkClock();
    if (prepareCommand())
        processQueue();
    m_mutex.unlock();
    finishQueueIfDone();
    return true;
}

// Moves the list on as far as the received bytes allow. The shown callers hold m_mutex and call
// finishQueueIfDone after releasing it. With no list running it does nothing.
bool FP_PiritExchange::processQueue()
{
    if (m_procState == PS_REPEAT_WAIT) {
        const Ref_handle<FiscalCommand> &current = m_queue.current();
        const int delay = current.isBound() ? current->repeatDelayMs() : 0;
        // Until the delay has passed the answer is left in the buffer. A delay of 0 is never above
        // the elapsed time, so such a repeat goes on at once.
        if (m_repeatClock.elapsed() < delay)
            return true;
        m_procState = m_resumeState;
    }
    switch (m_procState) {
    case PS_RUNNING: {
        const bool progress = runPiritLink();
        if (m_procState == PS_LINK_LOST)
            break;
        if (!progress) {
            // Counts from the last traffic: with a limit of 3000 ms, a device that sends a byte
            // after 2900 ms gets another 3000 ms.
            if (m_linkClock.elapsed() > m_timings.silenceMs)
                linkLost();
            break;
        }
        // Progress without an answer, for instance the frame going out after an ACK; there is
        // nothing to judge yet.
        if (m_lastCommand == -1)
            break;
        const int command = m_lastCommand;
        const int error = m_lastError;
        // Cleared before makeDecision, which already starts the next command and uses the same
        // fields for it.
        m_lastCommand = -1;
        m_lastError = 0;
        LogWriter::writeLine(LOG_DEBG, src("processQueue"),
                             QStringLiteral("state:ANSW=0x%1 ERR=0x%3 [%2]").arg(hex2(command), piritErrorText(error), hex2(error)));
        if (error != PE_OK) {
            const QString text = piritErrorText(error);
            LogWriter::writeLine(LOG_ERRR, src("processQueue"), QStringLiteral("ERROR ANSW : 0x%1 : %2").arg(hex2(command), text));
            // A close can be registered before its printing stops (the status
            // then shows state 8 and the close is repeated): its sums stay
            // pending until the repeated close books them or a cancel drops them.
            if ((error == PE_PAPER_OUT || error == PE_PRINTER_NOT_READY) && command != PIRIT_CLOSE_DOCUMENT) {
                registers().dropPending();
                setPendingDropped(true);
            }
            // The command's own check is not run for an error answer. The list is cleared on the
            // next pass through here, brought on by a tick or by received bytes.
            m_procState = PS_ERROR_ANSWER;
            m_errorCommand = command;
            emit setErrMessage(text, 6000);
            reportCommandError(command, error);
        } else if (m_shortAnswer) {
            LogWriter::writeLine(LOG_ERRR, src("processQueue"),
                                 QStringLiteral("ERROR ANSW : 0x%1 : too few fields").arg(hex2(command)));
            stopAction(QEC_SHORT_ANSWER, queueEndText(QEC_SHORT_ANSWER, command, m_shortAnswerBytes));
        } else {
            makeDecision(command);
        }
        break;
    }
    case PS_ERROR_ANSWER:
        LogWriter::writeLine(LOG_NOTE, src("processQueue"),
                             QStringLiteral("STOP after procErr : CMD = 0x%1").arg(hex2(m_errorCommand)));
        m_commandLength = 0;
        m_answerFrame.clear();
        m_queue.clear();
        m_rxCount = 0;
        m_procState = PS_STOPPED;
        break;
    default:
        break;
    }
    return true;
}

// Runs the check of the answered command and acts on the queue's verdict. When the next step sends
// a command, its frame goes out from here, without waiting for a tick.
bool FP_PiritExchange::makeDecision(int command)
{
    const Ref_handle<FiscalCommand> &current = m_queue.current();
    m_checkNoValue = false;
    const bool accepted = current.isBound() && current->check();
    // A check that found no value can say neither yes nor no, so its bool is ignored and the list
    // ends with a code of its own before the queue is asked.
    if (m_checkNoValue) {
        m_checkNoValue = false;
        LogWriter::writeLine(LOG_ERRR, src("makeDecision"),
                             QStringLiteral("CHECK CMD : 0x%1 : no value (%2)").arg(hex2(command), m_checkNoValueText));
        stopAction(QEC_CHECK_NO_VALUE, queueEndText(QEC_CHECK_NO_VALUE, command));
        return true;
    }
    // Read before answered(), which can move the queue on so that current is a different command.
    const int failAction = current.isBound() ? current->failAction() : CFA_STOP;
    const CommandQueueRunner::Step step = m_queue.answered(accepted);
    switch (step) {
    case CommandQueueRunner::SendCurrent:
        if (!accepted && failAction == CFA_SKIP_NEXT)
            LogWriter::writeLine(LOG_NOTE, src("makeDecision"), QStringLiteral("SKIP CMD : 0x%1").arg(hex2(command)));
        m_procState = PS_RUNNING;
        m_resumeState = PS_RUNNING;
        if (prepareCommand())
            runPiritLink();
        break;
    // The repeat is sent right here; PS_REPEAT_WAIT only keeps processQueue from looking at its
    // answer until the delay has passed.
    case CommandQueueRunner::RepeatCurrent:
        m_repeatClock.restart();
        m_procState = PS_REPEAT_WAIT;
        m_resumeState = PS_RUNNING;
        if (prepareCommand())
            runPiritLink();
        break;
    // A check that stops the list is a normal end and is reported with PE_OK, while used-up
    // repeats get an error code of their own below.
    case CommandQueueRunner::Stopped:
        LogWriter::writeLine(LOG_NOTE, src("makeDecision"), QStringLiteral("STOP ANSW : 0x%1").arg(hex2(command)));
        stopAction(PE_OK, piritErrorText(PE_OK));
        break;
    case CommandQueueRunner::RepeatsExhausted:
        stopAction(QEC_REPEATS_EXHAUSTED, queueEndText(QEC_REPEATS_EXHAUSTED, command));
        break;
    case CommandQueueRunner::Finished:
        stopAction(PE_OK, piritErrorText(PE_OK));
        break;
    }
    return true;
}

// Ends the list and stores the result, but does not report it: that is left to finishQueueIfDone,
// after the lock is released.
void FP_PiritExchange::stopAction(int code, const QString &text)
{
    m_commandLength = 0;
    m_answerFrame.clear();
    m_queue.clear();
    m_rxCount = 0;
    m_emptyCommand = false;
    m_end.set(code, text);
    m_procState = PS_STOPPED;
}

void FP_PiritExchange::finishQueueIfDone()
{
    m_end.report(*this);
}

void FP_PiritExchange::reportCommandError(int command, int error)
{
    if (error == 0)
        return;
    emit signalCriticalError(QString::fromUtf8("При выполнении команды 0x%2\nВозникла ошибка:\n%1\nСообщите обслуживающему персоналу.")
                                 .arg(piritErrorText(error), hex2(command)));
}

// Ends the list for a dead line, also for one that garbles too much. PS_LINK_LOST stays until
// startQueue sets the state again, so later ticks neither send anything nor repeat the message.
void FP_PiritExchange::linkLost()
{
    status.documentCounter = 0;
    m_procState = PS_LINK_LOST;
    m_commandLength = 0;
    m_answerFrame.clear();
    m_queue.clear();
    m_rxCount = 0;
    emit setErrMessage(QString::fromUtf8("Таймаут при выполнении операции"), 2000);
    LogWriter::writeLine(LOG_INFO, src("processQueue"), QStringLiteral("Communication Timeout (%1 ms)").arg(m_timings.silenceMs));
    emit signalCriticalError(QString::fromUtf8(kNoLinkText));
    LogWriter::writeLine(LOG_INFO, src("processQueue"), QStringLiteral("Communication Timeout"));
}

// --- answers

bool FP_PiritExchange::parseAnswer(const QByteArray &frame)
{
    if (frame.size() < pirit::kMinAnswerLength)
        return true;
    // Only the reading of the fields treats an over-long shift as success. m_lastError is taken
    // from the frame separately, so processQueue still sees the error code.
    int error = hexAt(frame, 4);
    if (error == PE_SHIFT_OVER_24H)
        error = PE_OK;
    const int command = hexAt(frame, 2);
    const QByteArray data = frame.mid(6, frame.size() - 9);
    QList<QByteArray> fields;
    // Fields end with FS, so splitting "250<FS>" yields "250" and an empty part; that last part is
    // dropped to keep the field counts below exact.
    if (!data.isEmpty()) {
        fields = data.split(pirit::FS);
        if (data.endsWith(pirit::FS))
            fields.removeLast();
    }
    auto number = [&fields](int i, bool *ok) { return fields.at(i).trimmed().toLongLong(ok); };
    auto unsignedAt = [&fields](int i, bool *ok) { return fields.at(i).trimmed().toUInt(ok); };
    auto money = [&fields](int i) { return currencyFromText(QString::fromLatin1(fields.at(i))); };

    switch (command) {
    case PIRIT_OPEN_DOCUMENT:
        status.fiscalDocFound = false;
        // The answer doesn't name the document type, so it is taken from byte 8 of the request,
        // its first data character. This works because the next command is not loaded before
        // parsing is done.
        if (m_commandBuffer[8] >= '0' && m_commandBuffer[8] <= '9')
            status.documentType = quint8(m_commandBuffer[8] - '0');
        return true;
    case PIRIT_CLOSE_DOCUMENT:
        if (status.documentType != PDT_SALE && status.documentType != PDT_RETURN) {
            // A cash movement or a service document ends no receipt and uses
            // up no receipt number.
            status.documentType = PDT_NONE;
            return true;
        }
        if (error != PE_OK)
            return true;
        if (m_modelYear >= 2016 && (status.documentType == PDT_SALE || status.documentType == PDT_RETURN)
            && fields.size() > 2) {
            // The number is group 2, as group 1 is the optional sign before it: "ФД № 57 ФП
            // 1234567890" gives 57. Text that doesn't match, or a number too large for uint,
            // leaves fiscalDocFound false as set when the document was opened.
            static const QRegularExpression re(QString::fromUtf8("ФД +(№ +)?(\\d+) +ФПД? +(\\d+)"));
            const QByteArray field = fields.at(2);
            const QRegularExpressionMatch m = re.match(decodeIbm866(field.constData(), field.size()));
            if (m.hasMatch()) {
                bool ok = false;
                const uint n = m.captured(2).toUInt(&ok);
                if (ok) {
                    status.fiscalDocFound = true;
                    status.fiscalDocNumber = n;
                }
            }
        }
        finishCloseReceipt(false);
        return true;
    case PIRIT_CANCEL_DOCUMENT:
        // Only an annulment the device did completes the cancel.
        if (error == PE_OK)
            finishCancelReceipt();
        return true;
    default:
        break;
    }
    if (error != PE_OK)
        return true;

    // These three commands carry several questions each, and the first field repeats which one was
    // asked. It is removed so that field 0 below is the first value: "8", "15" becomes sub 8 with
    // field 0 of 15.
    int sub = -1;
    if (command == PIRIT_REGISTER || command == PIRIT_DEVICE_INFO || command == PIRIT_RECEIPT_DATA) {
        if (fields.size() < 2)
            return false;
        bool ok = false;
        sub = int(number(0, &ok));
        if (!ok)
            return false;
        fields.removeFirst();
    }
    bool ok = false;
    switch (command) {
    case PIRIT_STATUS: {
        if (fields.size() < 3)
            return false;
        bool ok1 = false, ok2 = false, ok3 = false;
        const quint32 fatal = unsignedAt(0, &ok1);
        const quint32 flags = unsignedAt(1, &ok2);
        const quint32 document = unsignedAt(2, &ok3);
        // A fatal word is reported even if the other two fields can't be read. Without one all
        // three must convert, otherwise status keeps its earlier values.
        if (ok1 && fatal != 0)
            parseStatus(fatal, 0, 0);
        else if (ok1 && ok2 && ok3)
            parseStatus(0, flags, document);
        return true;
    }
    case PIRIT_REGISTER:
        switch (sub) {
        case 1:
        case 2: {
            const quint32 v = unsignedAt(0, &ok);
            if (ok)
                status.operationCounters[0] = v;
            return true;
        }
        case 3:
        // Fills as many registers as there are fields, up to the array size; registers with no
        // field keep their old value.
        case 5:
            for (int i = 0; i < fields.size() && i < PiritStatus::kRegisterCount; ++i)
                status.registers[i] = money(i);
            return true;
        case 7: {
            if (fields.size() < 2)
                return false;
            bool ok2 = false;
            const quint32 a = unsignedAt(0, &ok);
            const quint32 b = unsignedAt(1, &ok2);
            // The counters are stored as a pair or not at all, so one answer never leaves a new
            // count beside an old one.
            if (ok && ok2) {
                status.operationCounters[0] = a;
                status.operationCounters[1] = b;
            }
            return true;
        }
        case 9:
            status.registers[0] = money(0);
            return true;
        default:
            return true;
        }
    case PIRIT_DEVICE_INFO:
        switch (sub) {
        case 1: {
            const qint32 v = qint32(number(0, &ok));
            if (ok) {
                status.factoryNumber = v;
                checkFactoryNumber(v);
            }
            return true;
        }
        case 2: {
            const qint32 v = qint32(number(0, &ok));
            if (ok && v != status.firmwareVersion) {
                status.firmwareVersion = v;
                LogWriter::writeLine(LOG_INFO, src("parseAnswer"), QString::fromUtf8("Версия ПО ККТ: %1").arg(v));
            }
            return true;
        }
        // Kept in register 0 as well, where the checks that compare or collect a register look for
        // their value.
        case 7:
            status.cashInDrawer = money(0);
            status.registers[0] = status.cashInDrawer;
            return true;
        case 8: {
            const qint32 v = qint32(number(0, &ok));
            // Stored less one, so 15 becomes 14, while the PIRIT_RECEIPT_DATA answer below goes
            // into the same counter unchanged.
            if (ok)
                status.documentCounter = v - 1;
            return true;
        }
        case 21: {
            const qint32 v = qint32(number(0, &ok));
            if (ok && v != status.modelCode) {
                status.modelCode = v;
                status.modelText = v == 8 ? QString::fromUtf8("Пирит 2Ф") : QString::number(v);
                LogWriter::writeLine(LOG_INFO, src("parseAnswer"), QString::fromUtf8("Модель ККТ: %1").arg(status.modelText));
            }
            return true;
        }
        default:
            return true;
        }
    case PIRIT_RECEIPT_DATA:
        if (sub == 1) {
            if (fields.size() < 2)
                return false;
            status.registers[0] = money(0);
            status.registers[1] = money(1);
        } else if (sub == 2) {
            if (fields.size() < 4)
                return false;
            const qint32 v = qint32(number(3, &ok));
            if (ok)
                status.documentCounter = v;
        }
        return true;
    case PIRIT_READ_DATE_TIME: {
        if (fields.size() < 2)
            return false;
        // Qt reads a two-digit year as 19xx: "050324" becomes 5 March 1924, and the added century
        // makes it 2024. Text that is no date gives an invalid date, which IsNeedDateConfirm then
        // sees as differing from today.
        QDate date = QDate::fromString(QString::fromLatin1(fields.at(0)), QStringLiteral("ddMMyy"));
        if (date.isValid() && date.year() < 2000)
            date = date.addYears(100);
        status.deviceDate = date;
        status.deviceTime = QTime::fromString(QString::fromLatin1(fields.at(1)), QStringLiteral("hhmmss"));
        return true;
    }
    case PIRIT_FN_NUMBER:
        // Answers to other questions of this command are accepted and leave fnNumber as it is.
        if (fields.isEmpty() || fields.at(0) != "1")
            return true;
        if (fields.size() < 2)
            return false;
        status.fnNumber = QString::fromLatin1(fields.at(1));
        return true;
    case PIRIT_MARK:
        if (fields.isEmpty() || fields.at(0) != "1")
            return true;
        if (fields.size() < 6)
            return false;
        // Field 0 is the question number, so the values start at field 1. The six fields required
        // above cover indexes up to 5; kMarkCheckCount must not go beyond 5 unless that test is
        // raised too.
        for (int i = 0; i < PiritStatus::kMarkCheckCount; ++i)
            status.markCheck[i] = quint8(fields.at(i + 1).trimmed().toUInt());
        return true;
    default:
        return true;
    }
}

// Turns the three status words into the fields the checks read and into a text for the screen. It
// can also complete a receipt, so a plain status request may change more than status flags.
void FP_PiritExchange::parseStatus(quint32 fatal, quint32 flags, quint32 document)
{
    const bool fnModel = m_modelYear >= 2016;
    // Only the message is produced; the shift and document fields keep the values of the last
    // status without a fatal word. Bits add up: 0x22 shows the texts of 0x02 and 0x20.
    if (fatal != 0) {
        struct Bit { quint32 bit; const char *text; };
        static const Bit fnBits[] = {{0x01, "Неверная контрольная сумма NVR. "},
                                     {0x02, "Неверная контрольная сумма в конфигурации. "},
                                     {0x20, "ККТ не авторизовано. "},
                                     {0x40, "Фатальная ошибка ФН. "}};
        static const Bit oldBits[] = {{0x01, "Неверная контрольная сумма NVR. "},
                                      {0x02, "Неверная контрольная сумма в конфигурации. "},
                                      {0x04, "Ошибка работы с ФП. "},
                                      {0x08, "Неверная контрольная сумма фискальной памяти. "},
                                      {0x10, "Ошибка записи в фискальную память. "},
                                      {0x20, "Фискальный модуль не авторизован. "},
                                      {0x40, "Фатальная ошибка ЭКЛЗ. "},
                                      {0x80, "Расхождение данных ККМ и ЭКЛЗ. "}};
        QString text = QString::fromUtf8("Фатальная ошибка: ");
        if (fnModel) {
            for (const Bit &b : fnBits)
                if (fatal & b.bit)
                    text += QString::fromUtf8(b.text);
        } else {
            for (const Bit &b : oldBits)
                if (fatal & b.bit)
                    text += QString::fromUtf8(b.text);
        }
        emit setModeMessage(text, -1);
        return;
    }
    QString text;
    status.needBeginWork = flags & 0x01;
    if (status.needBeginWork)
        text += QString::fromUtf8("Не была вызвана функция \"Начало работы\". ");
    if (flags & 0x02)
        text += QString::fromUtf8("Нефискальный режим. ");
    status.shiftOpen = flags & 0x04;
    text += QString::fromUtf8(status.shiftOpen ? "Смена открыта. " : "Смена закрыта. ");
    status.shiftOver24h = flags & 0x08;
    if (status.shiftOver24h)
        text += QString::fromUtf8("Смена больше 24 часов. ");
    // The same bits are worded differently by model year, and 0x40 and 0x80 are looked at only for
    // models before 2016.
    if (fnModel) {
        if (flags & 0x10)
            text += QString::fromUtf8("Архив ФН закрыт. ");
        if (flags & 0x20)
            text += QString::fromUtf8("ФН не зарегистрирован. ");
    } else {
        if (flags & 0x10)
            text += QString::fromUtf8("Архив ЭКЛЗ закрыт. ");
        if (flags & 0x20)
            text += QString::fromUtf8("ЭКЛЗ не активирована. ");
        if (flags & 0x40)
            text += QString::fromUtf8("Нет памяти для закрытия смены в ФП. ");
        if (flags & 0x80)
            text += QString::fromUtf8("Был введён неверный пароль доступа к ФП. ");
    }
    if (flags & 0x100)
        text += QString::fromUtf8("Не было завершено закрытие смены, необходимо повторить операцию. ");
    // Type and state share one word: 130 is 0x82, so the type is 2, a sale receipt, and the state,
    // taken from bits 4 to 11, is 8.
    status.documentType = quint8(document & 0x0F);
    static const char *const documentTexts[] = {"Документ на ФР закрыт.",
                                                "Сервисный документ.",
                                                "Чек продажи.",
                                                "Чек возврата.",
                                                "Внесение.",
                                                "Инкассация.",
                                                "Чек на покупку (расход).",
                                                "Чек на возврат покупки (возврат расхода)."};
    if (status.documentType < 8)
        text += QString::fromUtf8(documentTexts[status.documentType]);
    status.documentOpen = status.documentType != 0;
    status.documentState = quint8((document >> 4) & 0xFF);
    // State 8 means the close was registered although its printing stopped. The receipt is
    // completed from here, since the answer to the close itself was an error.
    if (status.documentOpen && status.documentState == 8)
        finishCloseReceipt(true);
    emit setModeMessage(text, -1);
}

// Answer checks.

bool FP_PiritExchange::CanAnnulateDocument::operator()() const
{
    // A document in state 8 is excluded because its close is already registered: it has to be
    // finished, not annulled.
    return driver->status.documentOpen && driver->status.documentState != 8;
}

bool FP_PiritExchange::IsOpenDocument::operator()() const
{
    return driver->status.documentOpen;
}

bool FP_PiritExchange::IsShiftOpen::operator()() const
{
    // Accepts the answer when the shift is closed, the reverse of what the name suggests; an open
    // shift brings the command's fail action into play.
    return !driver->status.shiftOpen;
}

bool FP_PiritExchange::NeedBeginWork::operator()() const
{
    return driver->status.needBeginWork;
}

bool FP_PiritExchange::HasUnfinishedDocument::operator()() const
{
    // Looks at the state alone, without asking whether the document type says a document is open.
    if (driver->status.documentState != 8)
        return false;
    LogWriter::writeLine(LOG_ERRR, QStringLiteral("HasNotUnfinishedDocument"), QStringLiteral("document not finished!"));
    return true;
}

bool FP_PiritExchange::IsNeedDateConfirm::operator()() const
{
    // Compares with the date of this computer, so status.deviceDate must have been read earlier in
    // the list.
    return QDate::currentDate() != driver->status.deviceDate;
}

bool FP_PiritExchange::GetDiscountRegister::operator()() const
{
    // -1 marks a register without a fresh value. It is put back once the value is taken, so the
    // next check can't count an old answer again.
    CashCurrency &value = driver->status.registers[0];
    if (value == CashCurrency(-1))
        return false;
    cache->set(value, kind, 0);
    value = CashCurrency(-1);
    return true;
}

// Per payment type: the register of the type's code. Types sharing a code
// were added up by the device already, so the code counts once.
static bool takePaymentRegisters(PiritStatus &status, int firstKind, int totalKind, RegisterCache &cache)
{
    // Types with codes 0, 1 and 1 and registers of 500 and 300 give a total of 800: the third type
    // finds its register taken and is passed over.
    qint64 sum = 0;
    bool taken[PiritStatus::kRegisterCount] = {};
    for (int i = 0; i < paymentTypeCount(); ++i) {
        // The code is an index into the registers, so it is cut to a byte and tested against the
        // array size; a type beyond it is logged and left out of the total.
        const int code = int(paymentTypeCode(i) & 0xFF);
        if (code >= PiritStatus::kRegisterCount) {
            LogWriter::writeLine(LOG_WARN, src("takePaymentRegisters"),
                                 QStringLiteral("payment type %1: code %2 has no register").arg(i).arg(code));
            continue;
        }
        if (taken[code])
            continue;
        CashCurrency &value = status.registers[code];
        // Fails before the total is written. Registers taken so far are already -1, so the check
        // can succeed only after another answer has filled them.
        if (value == CashCurrency(-1))
            return false;
        taken[code] = true;
        if (i < FP_PiritExchange::kPerTypeTotals)
            cache.set(value, firstKind + i, 0);
        else
            LogWriter::writeLine(LOG_WARN, src("takePaymentRegisters"),
                                 QStringLiteral("payment type %1: no per-type total, counted in the sum only").arg(i));
        sum += value.value();
        value = CashCurrency(-1);
    }
    cache.set(CashCurrency(qint32(sum)), totalKind, 0);
    return true;
}

bool FP_PiritExchange::GetSalesRegister::operator()() const
{
    return takePaymentRegisters(driver->status, firstKind, totalKind, *cache);
}

// Takes both counters and marks them used with -1. The cache is written only when both are there,
// so it never gets a sales count without its refunds count.
bool FP_PiritExchange::GetOperationRegister::operator()() const
{
    qint64 *counters = driver->status.operationCounters;
    if (counters[0] < 0)
        return false;
    const qint64 first = counters[0];
    counters[0] = -1;
    if (counters[1] < 0)
        return false;
    const qint64 second = counters[1];
    counters[1] = -1;
    cache->salesCount = int(first);
    cache->refundsCount = int(second);
    return true;
}

// Accepted means the total is wrong, and the commands that follow such a check are the ones for
// that case. A matching total returns false and brings the fail action into play.
bool FP_PiritExchange::IsTotalRegisterWrong::operator()() const
{
    const CashCurrency got = driver->status.registers[index];
    if (got == CashCurrency(-1)) {
        // No answer value: voiding a receipt on that would lose a good sale.
        driver->checkWithoutValue(QStringLiteral("register %1").arg(index));
        return false;
    }
    if (got == expected)
        return false;
    LogWriter::writeLine(LOG_ERRR, QStringLiteral("FP_PiritExchange::IsRegisterWrong::operator ()"),
                         QStringLiteral("WRONG CASH REGISTER : EXP:%1 GOT:%2").arg(expected.toString(), got.toString()));
    // Sent before the queue moves on, so the front hears of the voiding before the next command is
    // sent.
    driver->emitAutoVoid();
    return true;
}

// Lets a check say that it had nothing to judge by. makeDecision clears the flag before each check
// and tests it straight after, so it is of use only when called from inside one.
void FP_PiritExchange::checkWithoutValue(const QString &what)
{
    m_checkNoValue = true;
    m_checkNoValueText = what;
}
