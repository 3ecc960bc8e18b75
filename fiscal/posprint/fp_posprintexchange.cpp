/*
 * Runs a list of commands over the serial port, one command at a time. For each one an ENQ is
 * sent, an ACK lets the frame out, and the answer is collected up to its check byte, parsed into
 * status and judged by the command's own check, which decides what is sent next. Received bytes
 * and timer ticks both drive processQueue, so the state lives in members (m_linkState for the
 * handshake, m_procState for the list) and is changed under m_mutex. An end recorded by stopAction
 * is reported only after the mutex is released. init has to come before the first startQueue.
 */
#include "fiscal/posprint/fp_posprintexchange.h"

#include "core/logwriter.h"
#include "fiscal/posprint/posprintcommands.h"
#include "fiscal/posprint/posprinttexts.h"
#include "fiscal/registercache.h"
#include "fiscal/serial/fiscaldebugdump.h"
#include "fiscal/serial/fiscalportopen.h"
#include "fiscal/serial/fiscalserialport.h"

#include <QTimer>

#include <cstring>

namespace {

QString src(const char *function)
{
    return QStringLiteral("FP_PosprintExchange::") + QLatin1String(function);
}

// Only the low byte is shown: 5 gives "05" and 300 gives "2c".
QString hex2(int value)
{
    return QString::number(value & 0xFF, 16).rightJustified(2, QLatin1Char('0'));
}

} // namespace

// --- answer checks

bool FP_PosprintExchange::GetTotalRegister::operator()() const
{
    // A receiptTotal of -1 stands for "no value since the last one was taken". The check fails on
    // it, and a taken value is replaced by -1 below, so one answer cannot satisfy two checks.
    PosprintStatus &s = driver->status;
    if (s.receiptTotal == -1)
        return false;
    // The low 32 bits are kept and read as a signed number, so a negative total such as -5 stays
    // -5.
    totals->set(CashCurrency(qint32(quint32(quint64(s.receiptTotal) & 0xFFFFFFFFu))), kind, 0);
    s.receiptTotal = -1;
    return true;
}

bool FP_PosprintExchange::GetOperationRegister::operator()() const
{
    // A selector other than these two kinds stores nothing, and the check still succeeds.
    if (selector == RegisterCache::KindSalesCount)
        totals->salesCount = driver->status.operationRegister;
    else if (selector == RegisterCache::KindRefundsCount)
        totals->refundsCount = driver->status.operationRegister;
    return true;
}

bool FP_PosprintExchange::IsTotalRegisterWrong::operator()() const
{
    // The total must have been read by an earlier or the same command; unlike GetTotalRegister,
    // this check leaves receiptTotal in place. The result is true when the totals differ and false
    // when they match, which the fail action of the command has to take into account.
    const qint64 total = driver->status.receiptTotal;
    const QString source = QStringLiteral("IsTotalRegisterWrong class");
    LogWriter::writeLine(LOG_DEBG, source, QStringLiteral("Currency register: %1").arg(total));
    LogWriter::writeLine(LOG_DEBG, source, QStringLiteral("Receipt discounts: %1").arg(0));
    LogWriter::writeLine(LOG_DEBG, source, QStringLiteral("Receipt total: %1").arg(total));
    LogWriter::writeLine(LOG_DEBG, source, QStringLiteral("Required total: %1").arg(expected));
    if (expected == total)
        return false;
    LogWriter::writeLine(LOG_ERRR, source,
                         QStringLiteral("WRONG CASH REGISTER : EXP:%1 GOT:%2")
                             .arg(CashCurrency(qint32(expected)).toString(), CashCurrency(qint32(total)).toString()));
    // Emitted from inside makeDecision, while m_mutex is held and the list is still current.
    driver->emitAutoVoid();
    return true;
}

// --- life

FP_PosprintExchange::FP_PosprintExchange(bool debug, const QString &storageDirectory, QObject *parent)
    : AbstractFiscal(debug, storageDirectory, parent)
{
    std::memset(m_commandBuffer, 0, sizeof m_commandBuffer);
    std::memset(m_rxBuffer, 0, sizeof m_rxBuffer);
    createQueueTimer();
    setQueueTimerInterval(m_timings.queueTickMs);
    // The timer must keep ticking: with a silent printer no read event comes, and only a tick can
    // notice that the silence has lasted too long.
    setQueueTimerSingleShot(false);
    connect(queueTimer(), &QTimer::timeout, this, &FP_PosprintExchange::timeoutEvent);
    setMaxLineWidth(48);
    setMaxBoldLineWidth(48);
    // Both clocks run from the start so that elapsed() has a defined value before the first
    // restart.
    m_linkClock.start();
    m_repeatClock.start();
}

FP_PosprintExchange::~FP_PosprintExchange() = default;

void FP_PosprintExchange::setTimings(const Timings &timings)
{
    // The new silence limit applies from the next comparison in processQueue, even to a list
    // already running; the tick interval has to be handed to the timer separately.
    m_timings = timings;
    setQueueTimerInterval(m_timings.queueTickMs);
}

// --- port

bool FP_PosprintExchange::init(const QString &device, int baudRate)
{
    // init may be called again for another device: the old port goes together with its signal
    // connections. The new one is a child of this object, which deletes it in the end.
    delete m_port;
    m_port = new FiscalSerialPort(this);
    m_portName = device;
    m_port->setPortName(device);
    setPortBaud(m_speed, baudRate);
    m_port->setBaudRate(baudRateFromIndex(m_speed.configured));
    const bool a = bool(connect(m_port, &FiscalSerialPort::readyRead, this, &FP_PosprintExchange::readEvent));
    const bool b = bool(connect(m_port, &FiscalSerialPort::bytesWritten, this, &FP_PosprintExchange::writeEvent));
    connect(m_port, &FiscalSerialPort::hungUp, this, &FP_PosprintExchange::portHungUp);
    // The signals are connected before the port opens, so no early byte is missed. On failure
    // m_port stays allocated, and startQueue can try to open it again later.
    if (!openPort("init"))
        return false;
    startQueueTimer();
    return a && b;
}

bool FP_PosprintExchange::openPort(const char *function)
{
    return openFiscalPort(m_port, src(function));
}

bool FP_PosprintExchange::isPortOpen() const
{
    return m_port && m_port->isOpen();
}

void FP_PosprintExchange::portHungUp(const QString &errorText)
{
    LogWriter::writeLine(LOG_ERRR, src("portHungUp"), QStringLiteral("port %1 hung up: %2").arg(m_portName, errorText));
    // Ticks do nothing on a closed port; startQueue starts the timer again when it has reopened
    // the port.
    stopQueueTimer();
    m_mutex.lock();
    m_rxCount = 0;
    // The list is dropped only if one is in progress. A hang-up between lists changes nothing but
    // the receive buffer and the timer.
    if (m_procState == PS_RUNNING || m_procState == PS_REPEAT_WAIT)
        linkLost();
    m_mutex.unlock();
}

// --- events

void FP_PosprintExchange::readEvent()
{
    m_mutex.lock();
    restartLinkClock();
    if (m_rxCount >= kReceiveBufferSize)
        m_rxCount = 0; // a full buffer without a frame is line noise
    // An answer may arrive in several pieces, so each read appends behind the bytes already held,
    // and the link step sees them all together.
    qint64 n = 0;
    if (isPortOpen())
        n = m_port->read(m_rxBuffer + m_rxCount, kReceiveBufferSize - m_rxCount);
    if (n > 0) {
        m_rxCount += int(n);
        processQueue();
    }
    m_mutex.unlock();
    finishPosprintQueue();
}

void FP_PosprintExchange::writeEvent(qint64 bytes)
{
    Q_UNUSED(bytes);
    // Outgoing bytes count as activity, so the time needed to transmit a frame is not taken for
    // silence of the printer.
    restartLinkClock();
}

void FP_PosprintExchange::timeoutEvent()
{
    if (!isPortOpen())
        return;
    m_mutex.lock();
    processQueue();
    m_mutex.unlock();
    // Called after unlocking, here and in the other callers, so that whoever reacts to the end of
    // a list may call startQueue, which locks m_mutex itself.
    finishPosprintQueue();
}

// --- link

void FP_PosprintExchange::restartLinkClock()
{
    // The clock measures the time since the last traffic or attempt to send; processQueue compares
    // it with silenceMs.
    m_linkClock.restart();
    if (isPortOpen())
        startQueueTimer();
}

void FP_PosprintExchange::dumpReceived()
{
    fiscalDebugDump(*this, QStringLiteral("READ from port"), m_rxBuffer, m_rxCount);
}

bool FP_PosprintExchange::sendCommandBytes()
{
    restartLinkClock();
    if (m_commandLength <= 0 || !isPortOpen())
        return false;
    const qint64 n = m_port->write(m_commandBuffer, m_commandLength);
    // A partly written frame counts as not sent: m_commandSent stays false and the caller goes
    // back to the ENQ step.
    if (n != m_commandLength)
        return false;
    fiscalDebugDump(*this, QStringLiteral("WRITTEN to port"), m_commandBuffer, m_commandLength);
    // What came before the whole frame was out is no answer to it.
    m_rxCount = 0;
    // From here on the printer may have run the command. The flag keeps an ACK to a later ENQ from
    // leading to a second transmission.
    m_commandSent = true;
    return true;
}

bool FP_PosprintExchange::sendControlByte(char byte)
{
    restartLinkClock();
    if (!isPortOpen() || m_port->write(&byte, 1) <= 0)
        return false;
    fiscalDebugDump(*this, QStringLiteral("WRITTEN to port"), &byte, 1);
    // Sending empties the receive buffer, so a frame that is still needed must be in m_answerFrame
    // before a control byte goes out.
    m_rxCount = 0;
    return true;
}

FP_PosprintExchange::ControlByte FP_PosprintExchange::scanControlByte()
{
    for (int i = 0; i < m_rxCount; ++i) {
        const char c = m_rxBuffer[i];
        if (c != posprint::ACK && c != posprint::NAK && c != posprint::SYN)
            continue;
        // Everything up to and including the control byte is removed, and what follows is kept,
        // since a held answer can come right behind it. With 6 bytes and SYN at index 1, the last
        // 4 move to the front and m_rxCount becomes 4. If no control byte is found, the buffer is
        // left alone.
        std::memmove(m_rxBuffer, m_rxBuffer + i + 1, size_t(m_rxCount - i - 1));
        m_rxCount -= i + 1;
        restartLinkClock();
        return c == posprint::ACK ? CB_ACK : c == posprint::NAK ? CB_NAK : CB_SYN;
    }
    return CB_NONE;
}

FP_PosprintExchange::FrameRead FP_PosprintExchange::extractAnswerFrame()
{
    // Each FR_NONE leaves the buffer untouched, so the search starts over from the same bytes plus
    // the new ones at the next read.
    const char *begin = static_cast<const char *>(std::memchr(m_rxBuffer, posprint::STX, size_t(m_rxCount)));
    if (!begin)
        return FR_NONE;
    const int stx = int(begin - m_rxBuffer);
    if (stx + 2 >= m_rxCount)
        return FR_NONE;
    // The search begins two bytes behind STX, so the byte next to STX is never taken for the end
    // of the frame.
    const char *end = static_cast<const char *>(std::memchr(begin + 2, posprint::ETX, size_t(m_rxCount - stx - 2)));
    if (!end)
        return FR_NONE;
    const int etx = int(end - m_rxBuffer);
    // The check byte follows ETX, so ETX as the last received byte means that the frame is not
    // complete yet.
    if (etx - stx + 1 < posprint::kMinAnswerSpan || etx + 1 >= m_rxCount)
        return FR_NONE;
    dumpReceived();
    // The stored frame runs from STX to ETX without the check byte. With STX at index 2 and ETX at
    // 12 it has 11 bytes, the check byte is at index 13, and the checksum covers the 10 bytes
    // after STX.
    m_answerFrame = QByteArray(m_rxBuffer + stx, etx + 1 - stx);
    const quint8 check = quint8(m_rxBuffer[etx + 1]);
    m_rxCount = 0; // bytes behind the check are dropped
    restartLinkClock();
    return check == calcPosprintCrc(m_answerFrame.constData() + 1, m_answerFrame.size() - 1) ? FR_GOOD : FR_BAD;
}

bool FP_PosprintExchange::countBadAnswer(const char *what)
{
    // Refused frames and bad answers share this counter, which prepareCommand resets for each
    // command. At the limit the list is already ended when false is returned, so the caller must
    // only leave.
    if (++m_badAnswers < kMaxBadAnswers)
        return true;
    LogWriter::writeLine(LOG_ERRR, src("posprintLinkStep"),
                         QStringLiteral("CMD : %1 : %2 %3 in a row").arg(commandOfBuffer()).arg(m_badAnswers).arg(
                             QLatin1String(what)));
    linkLost();
    return false;
}

void FP_PosprintExchange::takeAnswer()
{
    const int command = posprintAnswerCommand(m_answerFrame);
    const int error = posprintAnswerError(m_answerFrame);
    // An answer with an error code may well be short and is judged by its code alone. A short
    // answer without an error is not parsed, because the parser reads fixed positions in the
    // frame.
    m_shortAnswer = error == 0 && m_answerFrame.size() < posprintAnswerLength(command);
    m_shortAnswerBytes = m_answerFrame.size();
    if (error == 0 && !m_shortAnswer)
        parsePosprintAnswer(m_answerFrame);
    m_header.parse(m_answerFrame, 1, 3, 4, 3);
    // Cleared only after parsing: parsePosprintAnswer looks into the sent command for the register
    // number and the document type.
    m_commandLength = 0;
    m_commandSent = false;
    m_answerFrame.clear();
    m_linkState = LS_SEND_ENQ;
}

bool FP_PosprintExchange::posprintLinkStep()
{
    // Two results leave a step: the return value tells processQueue to look for an answer, and
    // m_anotherRound tells posprintLinkRun to step again at once without waiting for an event.
    m_anotherRound = false;
    switch (m_linkState) {
    case LS_PREPARED:
        if (m_commandLength < 1)
            return true;
        restartLinkClock();
        m_linkState = LS_SEND_ENQ;
        [[fallthrough]];
    case LS_SEND_ENQ:
        // If the ENQ cannot be written, the state stays and the next event or tick tries again.
        if (m_commandLength > 0 && sendControlByte(posprint::ENQ))
            m_linkState = LS_ENQ_SENT;
        return false;
    case LS_ENQ_SENT:
        switch (scanControlByte()) {
        case CB_ACK:
            if (m_commandSent) {
                // The printer holds no answer to a frame it took: sending it
                // again could run it twice.
                LogWriter::writeLine(LOG_ERRR, src("posprintLinkStep"),
                                     QStringLiteral("CMD : %1 : answer lost, not resent").arg(commandOfBuffer()));
                linkLost();
                return true;
            }
            // True is returned without an answer here; processQueue finds the header incomplete
            // and waits for the next event.
            m_linkState = sendCommandBytes() ? LS_COMMAND_SENT : LS_SEND_ENQ;
            return true;
        case CB_NAK:
        case CB_SYN:
            // A held answer follows.
            m_linkState = LS_STALE_ANSWER;
            // The held answer may have come in the same read as the control byte, so the next
            // state is tried immediately. Otherwise no further event might come to start it.
            return posprintLinkStep();
        case CB_NONE:
            return false;
        }
        return false;
    case LS_COMMAND_SENT: {
        const FrameRead r = extractAnswerFrame();
        if (r == FR_NONE) {
            // The printer refused the frame (garbled on the way): it ran nothing.
            if (!std::memchr(m_rxBuffer, posprint::STX, size_t(m_rxCount)) && scanControlByte() == CB_NAK) {
                // The frame was not run, so it counts as unsent again and the ACK to the next ENQ
                // leads to a new transmission.
                m_commandSent = false;
                if (!countBadAnswer("refused frames"))
                    return true;
                m_linkState = LS_SEND_ENQ;
                m_anotherRound = true;
            }
            return false;
        }
        if (r == FR_BAD) {
            m_answerFrame.clear();
            if (!countBadAnswer("bad answers"))
                return true;
            // m_commandSent stays true: the NAK asks for the answer again, not for the command to
            // be run again. If the NAK cannot be written, LS_NAK_PENDING keeps it for later.
            m_linkState = sendControlByte(posprint::NAK) ? LS_SEND_ENQ : LS_NAK_PENDING;
            m_rxCount = 0;
            m_anotherRound = true;
            return true;
        }
        takeAnswer();
        return true;
    }
    case LS_NAK_PENDING:
        if (sendControlByte(posprint::NAK))
            m_linkState = LS_SEND_ENQ;
        return false;
    case LS_STALE_ANSWER: {
        const FrameRead r = extractAnswerFrame();
        if (r == FR_NONE)
            return false;
        // The command numbers are compared only once our frame is out. Before that, a held answer
        // belongs to an earlier command even if the number is the same.
        if (m_commandSent && posprintAnswerCommand(m_answerFrame) == commandOfBuffer()) {
            // The held answer is this command's own: taken, or asked for again.
            if (r == FR_GOOD) {
                // The frame is already copied to m_answerFrame, so neither the cleared buffer nor
                // a failed ACK loses the answer.
                sendControlByte(posprint::ACK);
                takeAnswer();
                return true;
            }
            m_answerFrame.clear();
            if (!countBadAnswer("bad answers"))
                return true;
            m_linkState = sendControlByte(posprint::NAK) ? LS_SEND_ENQ : LS_NAK_PENDING;
            m_anotherRound = true;
            return true;
        }
        m_answerFrame.clear(); // an answer from before, dropped unread
        m_anotherRound = true;
        if (m_commandSent) {
            // Ours may still come; silence ends the list otherwise.
            sendControlByte(posprint::ACK);
            m_linkState = LS_COMMAND_SENT;
            m_anotherRound = false;
            return false;
        }
        // Our frame has not been sent yet, so after the ACK the handshake starts over with a new
        // ENQ, in the same run.
        m_linkState = sendControlByte(posprint::ACK) ? LS_PREPARED : LS_ACK_PENDING;
        return false;
    }
    case LS_ACK_PENDING:
        if (sendControlByte(posprint::ACK)) {
            m_linkState = LS_PREPARED;
            m_anotherRound = true;
        }
        return false;
    default:
        m_linkState = LS_SEND_ENQ;
        return false;
    }
}

bool FP_PosprintExchange::posprintLinkRun()
{
    bool result = false;
    m_anotherRound = true;
    // The result is that of the last step. A step that loses the link changes m_procState, and
    // this ends the loop even if another round was asked for.
    while (m_anotherRound && m_procState == PS_RUNNING)
        result = posprintLinkStep();
    return result;
}

// --- queue

int FP_PosprintExchange::numberInBuffer(int from, int width) const
{
    // -1 stands for a command too short for the field as well as for a field that is not a number.
    // Reading 2 digits from position 8 takes at least 10 bytes.
    if (m_commandLength < from + width)
        return -1;
    bool ok = false;
    const int v = QByteArray(m_commandBuffer + from, width).toInt(&ok);
    return ok ? v : -1;
}

int FP_PosprintExchange::commandOfBuffer() const
{
    // Only 71, 72 and 86 have two digits; no three-digit command starts with them.
    const int two = numberInBuffer(1, 2);
    if (two == PP_BEEP || two == PP_CMD_72 || two == PP_CMD_86)
        return two;
    return numberInBuffer(1, 3);
}

bool FP_PosprintExchange::prepareCommand()
{
    // Whatever the previous command left behind is reset before the next is loaded, so a late byte
    // or an old header is not counted for the new one. Loading sends nothing; the caller has to
    // run the link afterwards.
    m_rxCount = 0;
    m_answerFrame.clear();
    m_header = AnswerHeader();
    m_badAnswers = 0;
    m_shortAnswer = false;
    m_commandSent = false;
    const Ref_handle<FiscalCommand> &current = m_queue.current();
    m_commandLength = current.isBound() ? current->getCmdBuffer(m_commandBuffer, kCommandBufferSize) : 0;
    if (m_commandLength > 0) {
        m_linkState = LS_PREPARED;
        LogWriter::writeLine(LOG_INFO, src("prepareCommand"),
                             QStringLiteral("CMD : %1").arg(QString::fromLatin1(m_commandBuffer + 1, qMin(3, m_commandLength - 1))));
        return true;
    }
    m_commandLength = 0;
    LogWriter::writeLine(LOG_INFO, src("prepareCommand"), QStringLiteral("current->getCmdBuffer FAILED : zero-length command"));
    // Nothing to send ends the list: offering nothing would wait for ever.
    stopAction(QEC_EMPTY_COMMAND, queueEndText(QEC_EMPTY_COMMAND));
    return false;
}

bool FP_PosprintExchange::startQueue(FiscalCommandList &list)
{
    // An end left from the previous list must not be reported for this one.
    m_end.clear();
    if (list.isEmpty()) {
        LogWriter::writeLine(LOG_DEBG, src("startQueue"), QStringLiteral("startQueue FAILED : size = 0"));
        return false;
    }
    LogWriter::writeLine(LOG_DEBG, src("startQueue"), QStringLiteral("queue size : %1").arg(list.size()));
    m_mutex.lock();
    if (!isPortOpen()) {
        // The printer may be back after a hang-up: the list opens the port first.
        if (!openPort("startQueue")) {
            m_procState = PS_STOPPED;
            m_end.set(QEC_DEVICE_NOT_OPEN, fiscalPortOpenFailedText(m_port));
            m_mutex.unlock();
            QTimer::singleShot(0, this, &FP_PosprintExchange::finishPosprintQueue);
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
    // Without this, the idle time since the last traffic would count as silence and could end the
    // new list at once.
    restartLinkClock();
    if (prepareCommand())
        processQueue();
    m_mutex.unlock();
    finishPosprintQueue();
    return true;
}

void FP_PosprintExchange::processQueue()
{
    // The callers hold m_mutex throughout this function, so the signals emitted below are sent
    // with it locked.
    if (m_procState > PS_STOPPED) {
        m_procState = PS_RUNNING;
        return;
    }
    switch (m_procState) {
    case PS_RUNNING: {
        const bool progress = posprintLinkRun();
        // The link run may have ended the list itself, after a lost answer or too many bad ones;
        // then there is nothing left to judge.
        if (m_procState != PS_RUNNING)
            break;
        if (!progress) {
            if (m_linkClock.elapsed() > m_timings.silenceMs)
                linkLost();
            break;
        }
        if (!m_header.isComplete())
            break;
        const int command = m_header.command;
        const int error = m_header.error;
        // Cleared before the decision, because makeDecision may already run the link for the next
        // command, and a later reset would wipe that command's header.
        m_header = AnswerHeader();
        const QString text = posprintErrorText(error);
        LogWriter::writeLine(LOG_DEBG, src("processQueue"),
                             QStringLiteral("state:ANSW=%1 ERR=%3 [%2]").arg(command).arg(text).arg(error));
        if (error != 0) {
            LogWriter::writeLine(LOG_ERRR, src("processQueue"), QStringLiteral("ERROR ANSW : %1 : %2").arg(command).arg(text));
            // The list is not cleared yet: the next read or tick enters the PS_ERROR_ANSWER
            // branch, which drops the remaining commands.
            m_procState = PS_ERROR_ANSWER;
            m_errorCommand = command;
            emit setErrMessage(text, 6000);
            emit signalCriticalError(
                QString::fromUtf8("При выполнении команды %2\nВозникла ошибка:\n%1\nСообщите обслуживающему персоналу.")
                    .arg(text, QString::number(command).rightJustified(3, QLatin1Char('0'))));
        } else if (m_shortAnswer) {
            LogWriter::writeLine(LOG_ERRR, src("processQueue"),
                                 QStringLiteral("SHORT ANSW : %1 : %2 bytes").arg(command).arg(m_shortAnswerBytes));
            stopAction(QEC_SHORT_ANSWER, queueEndText(QEC_SHORT_ANSWER, command, m_shortAnswerBytes));
        } else {
            makeDecision(command);
        }
        break;
    }
    case PS_ERROR_ANSWER:
        // The log shows the command in hexadecimal while the message to the user has it in
        // decimal: 71 is logged as 47 and shown as 071.
        LogWriter::writeLine(LOG_NOTE, src("processQueue"),
                             QStringLiteral("STOP after procErr : CMD = 0x%1").arg(hex2(m_errorCommand)));
        m_commandLength = 0;
        m_answerFrame.clear();
        m_queue.clear();
        m_rxCount = 0;
        m_procState = PS_STOPPED;
        break;
    case PS_REPEAT_WAIT: {
        const Ref_handle<FiscalCommand> &current = m_queue.current();
        const int delay = current.isBound() ? current->repeatDelayMs() : 0;
        if (delay < m_repeatClock.elapsed())
            m_procState = m_resumeState;
        break;
    }
    default:
        break;
    }
}

void FP_PosprintExchange::makeDecision(int command)
{
    const Ref_handle<FiscalCommand> &current = m_queue.current();
    // Reached only for a complete answer with error 0, so the check judges the contents. It runs
    // after parsing and finds the new values in status. With no current command the answer counts
    // as not accepted.
    const bool accepted = current.isBound() && current->check();
    switch (m_queue.answered(accepted)) {
    case CommandQueueRunner::SendCurrent:
        m_procState = PS_RUNNING;
        m_resumeState = PS_RUNNING;
        // The ENQ for the next command goes out now rather than at the next tick. The result can
        // be ignored, since later events carry the handshake on.
        if (prepareCommand())
            posprintLinkRun();
        break;
    case CommandQueueRunner::RepeatCurrent:
        m_repeatClock.restart();
        m_procState = PS_RUNNING;
        m_resumeState = PS_RUNNING;
        if (prepareCommand())
            posprintLinkRun();
        break;
    case CommandQueueRunner::Stopped:
        LogWriter::writeLine(LOG_NOTE, src("makeDecision"), QStringLiteral("STOP ANSW : 0x%1").arg(command));
        // A stopped list is reported with code 0 and the same text as a finished one; the log line
        // above is what tells them apart.
        stopAction(0, posprintErrorText(0));
        break;
    case CommandQueueRunner::RepeatsExhausted:
        stopAction(QEC_REPEATS_EXHAUSTED, queueEndText(QEC_REPEATS_EXHAUSTED, command));
        break;
    case CommandQueueRunner::Finished:
        stopAction(0, posprintErrorText(0));
        break;
    }
}

void FP_PosprintExchange::stopAction(int code, const QString &text)
{
    // The end is only recorded, because the caller may hold m_mutex; finishPosprintQueue passes it
    // on after the unlock. Clearing the queue also drops the commands not yet sent.
    m_commandLength = 0;
    m_commandSent = false;
    m_answerFrame.clear();
    m_queue.clear();
    m_rxCount = 0;
    m_end.set(code, text);
    m_procState = PS_STOPPED;
}

void FP_PosprintExchange::finishPosprintQueue()
{
    m_end.report(*this);
}

void FP_PosprintExchange::linkLost()
{
    // Serves silence, a lost answer, repeated bad answers and a hang-up alike, so the timeout
    // message appears for all of them. Nothing is resent afterwards; the remaining commands are
    // gone.
    m_procState = PS_STOPPED;
    m_commandLength = 0;
    m_commandSent = false;
    m_answerFrame.clear();
    m_queue.clear();
    m_rxCount = 0;
    emit setErrMessage(QString::fromUtf8("Таймаут при выполнении операции"), 2000);
    LogWriter::writeLine(LOG_INFO, src("processQueue"), QStringLiteral("Communication Timeout"));
}

// --- answers

void FP_PosprintExchange::parsePosprintAnswer(const QByteArray &frame)
{
    const int command = posprintAnswerCommand(frame);
    qint32 v = 0;
    switch (command) {
    case PP_STATUS: {
        const quint8 b7 = quint8(frame.at(7));
        const quint8 b8 = quint8(frame.at(8));
        const quint8 b10 = quint8(frame.at(10));
        // The state comes as bits of single bytes. A b7 of 0x30, for example, has both 0x10 and
        // 0x20 set: the message says that the shift is open, and documentOpen becomes true.
        QString text = (b7 & 0x10) ? tr("Смена открыта") : tr("Смена закрыта");
        if (b8 & 0x02)
            text += tr(" 24 часа закончились");
        if (b10 & 0x04)
            text += tr(" Нет чековой денты");
        if (b10 & 0x80)
            text += tr(" Открыта крышка принтера");
        emit setModeMessage(text, -1);
        status.documentOpen = b7 & 0x20;
        break;
    }
    case PP_READ_FACTORY_NUMBER:
        posprintAnswerField(frame, 4, 12, v);
        status.factoryNumber = v;
        checkFactoryNumber(v);
        break;
    case PP_READ_DATETIME: {
        qint32 d = 0, m = 0, y = 0, hh = 0, mm = 0, ss = 0;
        // The day comes first and the year has four digits: 31122024 followed by 235900 gives 31
        // December 2024, 23:59:00. Fields left at zero make an invalid QDate.
        posprintAnswerField(frame, 7, 2, d);
        posprintAnswerField(frame, 9, 2, m);
        posprintAnswerField(frame, 11, 4, y);
        posprintAnswerField(frame, 15, 2, hh);
        posprintAnswerField(frame, 17, 2, mm);
        posprintAnswerField(frame, 19, 2, ss);
        status.deviceDate = QDate(y, m, d);
        status.deviceTime = QTime(hh, mm, ss);
        break;
    }
    case PP_READ_RECEIPT_TOTAL:
        posprintAnswerField(frame, 15, 10, v);
        status.receiptTotal = v;
        break;
    case PP_READ_REGISTER:
        posprintAnswerField(frame, 7, 16, v);
        // The register number is taken from the command that was sent. The value also goes to
        // receiptTotal, whichever register it was, because GetTotalRegister and
        // IsTotalRegisterWrong look for it there.
        if (numberInBuffer(8, 3) == PR_CASH)
            status.cashRegister23 = v;
        status.receiptTotal = v;
        break;
    case PP_READ_OPERATION_REGISTER:
        posprintAnswerField(frame, 7, 8, v);
        status.operationRegister = v;
        break;
    case PP_OPEN_DOCUMENT: {
        // Only a sale or a refund is a receipt whose close completes it.
        const int type = numberInBuffer(8, 2);
        // A type that cannot be read from the command gives -1, which is neither a sale nor a
        // refund, so the notice is suppressed then too.
        status.closeNoticeSuppressed = type != PDT_SALE && type != PDT_REFUND;
        break;
    }
    case PP_CLOSE_DOCUMENT:
        // The flag holds for one close only: it is reset here, and the next close gives its notice
        // unless another opening sets the flag again.
        if (status.closeNoticeSuppressed)
            status.closeNoticeSuppressed = false;
        else
            finishCloseReceipt(false);
        break;
    default:
        break;
    }
}
