/*
 * Writes a command list to a serial port or, for the test model, to a file, one command at a time.
 * startQueue() sends the first command; each completed write reaches slotWritten(), which fetches
 * and sends the next until finishList(), while failures leave through endList(). An operation set
 * as pending is booked on the counters just before its closing lines or cut are written, and
 * announced once the cut is out. The device answers nothing, so a finished write is the only sign
 * of progress.
 */
#include "fiscal/escpos/exchange.h"

#include "core/logwriter.h"
#include "fiscal/escpos/command.h"
#include "fiscal/escpos/escposbytes.h"
#include "fiscal/serial/fiscaldebugdump.h"
#include "fiscal/serial/fiscalserialport.h"

#include <QFile>
#include <QVariant>

#include <cstring>

namespace escpos {

namespace {

// Name of the timer property that carries the byte count from processCommand() to slotTimer().
const char kWriteReturn[] = "writeret";

QString src(const char *function)
{
    return QStringLiteral("escpos::Exchange::%1").arg(QLatin1String(function));
}

QString notOpenText(const QString &error)
{
    return Exchange::tr("Невозможно открыть устройство для записи: %1").arg(error);
}

QString writeFailedText(const QString &error)
{
    return Exchange::tr("Ошибка записи в устройство: %1").arg(error);
}

} // namespace

Exchange::Exchange(bool debug, const QString &fiscalFolder, const QString &countersName, QObject *parent)
    : AbstractFiscal(debug, fiscalFolder, parent), m_counters(countersName)
{
    connect(&m_counters, &EscposCounters::signalWriteError, this, &AbstractFiscal::signalWriteError);
    m_completionTimer.setSingleShot(true);
    // The command time-out of a serial write runs on the base's queue timer.
    createQueueTimer();
    setQueueTimerSingleShot(true);
    setQueueTimerInterval(m_commandTimeoutMs);
    connect(queueTimer(), &QTimer::timeout, this, &Exchange::timeoutEvent);
}

Exchange::~Exchange()
{
    m_queue.clear();
    m_current.release();
}

void Exchange::setNumericOption(int kind, int value)
{
    if (kind == OptionCommandTimeout && value > 0) {
        m_commandTimeoutMs = value;
        setQueueTimerInterval(value);
    }
}

bool Exchange::init(const QString &device, int baudRate)
{
    if (m_model == ModelTest) {
        // init() may run again on the same object; without UniqueConnection each run would add a
        // connection, and one tick would report the same bytes several times.
        connect(&m_completionTimer, &QTimer::timeout, this, &Exchange::slotTimer, Qt::UniqueConnection);
        return initFile(device);
    }
    return initSerial(device, baudRate);
}

bool Exchange::initSerial(const QString &device, int baudRate)
{
    // Only one of m_file and m_port is kept, because the device methods choose between them by
    // whether m_port is set.
    m_file.reset();
    m_port.reset(new FiscalSerialPort);
    m_port->setPortName(device);
    setPortBaud(m_baud, baudRate);
    m_port->setBaudRate(baudRateFromIndex(m_baud.configured));
    connect(m_port.get(), &FiscalSerialPort::bytesWritten, this, &Exchange::slotWritten);
    connect(m_port.get(), &FiscalSerialPort::hungUp, this, &Exchange::onPortHungUp);
    if (!m_port->open(QIODevice::WriteOnly)) {
        LogWriter::writeLine(LOG_ERRR, src("initSerial"), notOpenText(m_port->errorString()));
        // The port object stays after a failed opening, so processCommand() can try to open it
        // again when a list is started.
        m_port->abandon();
        return false;
    }
    return true;
}

bool Exchange::initFile(const QString &device)
{
    m_port.reset();
    m_file.reset(new QFile(device));
    // Starting anew empties the file, unlike reopenDevice(), which appends to it.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        LogWriter::writeLine(LOG_ERRR, src("initFile"), notOpenText(m_file->errorString()));
        m_file->close();
        return false;
    }
    return true;
}

bool Exchange::restartQueue(FiscalCommandList &list)
{
    return startQueue(list);
}

bool Exchange::startQueue(FiscalCommandList &list)
{
    if (list.isEmpty()) {
        LogWriter::writeLine(LOG_DEBG, src("startQueue"), QStringLiteral("startQueue FAILED : size = 0"));
        return false;
    }
    LogWriter::writeLine(LOG_DEBG, src("startQueue"), QStringLiteral("queue size : %1").arg(list.size()));
    m_queue = list;
    if (!m_queue.getFirst(m_current))
        return false;
    m_running = true;
    clearWriteState();
    if (!prepareFromCursor()) {
        // Nothing in the list to write: it is done, once startQueue returned.
        QTimer::singleShot(0, this, [this] {
            if (m_running)
                finishList();
        });
        return true;
    }
    // The result is not needed: a failure here ends the list, and the caller hears of it through
    // queueFinished.
    processCommand();
    return true;
}

void Exchange::prepareCommand()
{
    // The bytes are copied into m_buffer, which must stay unchanged until the write is complete,
    // as the dump in slotWritten() reads it again.
    const int length = m_current.isBound() ? m_current->getCmdBuffer(m_buffer, kWriteBufferSize) : -1;
    if (length < 0) {
        LogWriter::writeLine(LOG_INFO, src("prepareCommand"),
                             QStringLiteral("current->getCmdBuffer FAILED : zero-length command"));
        m_current = Ref_handle<FiscalCommand>(new FiscalCommand);
        m_length = 0;
        m_ready = 0;
        return;
    }
    m_length = length;
    m_written = 0;
    m_ready = 1;
}

// Stops at the first command that has bytes. Commands passed over never reach commandWritten(),
// and their marks are not looked at.
bool Exchange::prepareFromCursor()
{
    for (;;) {
        prepareCommand();
        if (m_ready == 1 && m_length > 0)
            return true;
        // A command without bytes is passed over.
        if (!m_queue.getNext(m_current))
            return false;
    }
}

bool Exchange::deviceIsOpen() const
{
    if (m_port)
        return m_port->isOpen();
    return m_file && m_file->isOpen();
}

bool Exchange::reopenDevice()
{
    if (m_port)
        return m_port->open(QIODevice::WriteOnly);
    // What is already in the file was printed: it is kept.
    return m_file && m_file->open(QIODevice::WriteOnly | QIODevice::Append);
}

QString Exchange::deviceError() const
{
    if (m_port)
        return m_port->errorString();
    return m_file ? m_file->errorString() : tr("устройство не задано");
}

bool Exchange::processCommand()
{
    if (m_ready != 1 || m_length <= 0)
        return true;
    // A device closed since the last command gets one attempt to reopen before the list is given
    // up.
    if (!deviceIsOpen() && !reopenDevice()) {
        const QString text = notOpenText(deviceError());
        LogWriter::writeLine(LOG_ERRR, src("processCommand"), text);
        endList(QEC_DEVICE_NOT_OPEN, text);
        return false;
    }
    // A cut ends a document on paper: the counters book it (and save it)
    // before the cut goes out, so that a desk stopped at any moment after
    // never holds a cut document the register did not count. A receipt is
    // booked before its closing lines, which carry its total and numbers.
    const bool cut = isEscposCut(QByteArray::fromRawData(m_buffer, m_length));
    const bool receiptPending = pendingOperation == PendingSaleReceipt || pendingOperation == PendingRefundReceipt;
    const bool closingLines = m_current.isBound() && m_current->hasFlag() == MarkCountReceipt;
    // Booking clears the pending operation, so a receipt counted at its closing lines is not
    // counted again at the cut. If no closing lines were marked, the cut books it.
    if ((cut && pendingOperation != PendingNone) || (closingLines && receiptPending))
        commitPendingOperation();
    m_writingCut = cut;
    qint64 result = -1;
    if (m_port) {
        result = m_port->write(m_buffer, m_length);
    } else {
        result = m_file->write(m_buffer, m_length);
        // What was printed stays in the file even when the desk is killed.
        if (result >= 0 && !m_file->flush())
            result = -1;
    }
    if (result == -1) {
        const QString text = writeFailedText(deviceError());
        LogWriter::writeLine(LOG_ERRR, src("processCommand"), text);
        clearWriteState();
        endList(QEC_WRITE_FAILED, text);
        return false;
    }
    if (m_port) {
        // Runs for the whole command and is not restarted when only part of it is reported
        // written.
        startQueueTimer();
        return true;
    }
    // A file write is complete at once, but the timer still reports it from the event loop, so
    // both devices continue through slotWritten() and a long list does not nest calls.
    m_completionTimer.setProperty(kWriteReturn, QVariant(result));
    m_completionTimer.start(kFileCompletionMs);
    return true;
}

void Exchange::slotTimer()
{
    slotWritten(m_completionTimer.property(kWriteReturn).toLongLong());
}

void Exchange::slotWritten(qint64 bytes)
{
    // Drops reports that arrive when no command is being written, such as one for a list that has
    // already ended.
    if (bytes == 0 || m_length == 0 || !m_running)
        return;
    // The port may report in pieces: for 100 bytes, a report of 60 only adds up, and the following
    // 40 completes the command.
    m_written += int(bytes);
    if (m_written < m_length)
        return;
    stopQueueTimer();
    fiscalDebugDump(*this, QStringLiteral("WRITTEN to port"), m_buffer, m_length);
    clearWriteState();
    // Must come before getNext(), which replaces m_current with the following command.
    commandWritten(*m_current);
    if (m_writingCut) {
        // The cut is out: the desk books the document now, and its
        // booking no longer holds back the paper.
        m_writingCut = false;
        announceCommitted();
        // Slots run inside announceCommitted() and may have ended the list, whose queue and
        // current command are then gone.
        if (!m_running)
            return;
    }
    if (m_queue.getNext(m_current) && prepareFromCursor()) {
        processCommand();
        return;
    }
    finishList();
}

void Exchange::finishList()
{
    // The state is cleared before the signal, so that a slot may start the next list from within
    // it. A pending operation is kept and can be booked by a cut in that list.
    m_running = false;
    stopQueueTimer();
    m_queue.clear();
    m_current.release();
    // A receipt booked at its closing lines is told of at its cut, which
    // may come in the next list.
    m_writingCut = false;
    emit queueFinished(0, QString());
}

void Exchange::timeoutEvent()
{
    if (!m_running || m_length == 0)
        return;
    const QString text = writeFailedText(tr("записано %1 из %2 байт команды").arg(m_written).arg(m_length));
    LogWriter::writeLine(LOG_ERRR, src("timeoutEvent"), text);
    // Gives up the bytes still waiting in the port; a later list opens the device again if it is
    // closed.
    if (m_port)
        m_port->abandon();
    clearWriteState();
    endList(QEC_WRITE_TIMEOUT, text);
}

void Exchange::onPortHungUp(const QString &errorText)
{
    if (!m_running)
        return;
    const QString text = writeFailedText(errorText);
    LogWriter::writeLine(LOG_ERRR, src("onPortHungUp"), text);
    clearWriteState();
    endList(QEC_WRITE_FAILED, text);
}

void Exchange::endList(int code, const QString &text)
{
    // Lets each list end once: a second failure, or one after the regular end, emits nothing.
    if (!m_running)
        return;
    m_running = false;
    stopQueueTimer();
    m_completionTimer.stop();
    // The document did not reach the paper in full: what was not booked yet
    // is not booked; a receipt booked before its closing lines stays booked
    // on the register, and the desk finds it so when it asks next time.
    dropPendingOperation();
    m_writingCut = false;
    m_queue.clear();
    m_current.release();
    // Emitted from the event loop because endList() can run inside startQueue(), whose caller must
    // get its result first. With this as context the call is dropped if the object is destroyed.
    QTimer::singleShot(0, this, [this, code, text] { emit queueFinished(code, text); });
}

void Exchange::clearWriteState()
{
    m_written = 0;
    m_length = 0;
    m_ready = 0;
}

void Exchange::setPending(int operation, const CashCurrency &firstSum)
{
    pendingOperation = operation;
    // The order is that of closeReceipt(): cash first, then the three other means. Those are
    // zeroed so that no sum of an earlier operation remains.
    m_pendingSums = {firstSum, CashCurrency(0), CashCurrency(0), CashCurrency(0)};
}

void Exchange::dropPendingOperation()
{
    pendingOperation = PendingNone;
    m_pendingSums.fill(CashCurrency(0));
    m_committed = PendingNone;
}

void Exchange::commitPendingOperation()
{
    // Copied first, since dropPendingOperation() clears them. Clearing before booking means that
    // no operation can be booked twice.
    const std::array<CashCurrency, 4> sums = m_pendingSums;
    const int operation = pendingOperation;
    dropPendingOperation();
    bool booked = false;
    switch (operation) {
    case PendingSaleReceipt:
    case PendingRefundReceipt:
        booked = m_counters.closeReceipt(sums[0], sums[1], sums[2], sums[3]);
        if (booked)
            bookClosedReceipt();
        break;
    case PendingVoid:
        booked = m_counters.voidReceipt();
        if (booked)
            bookCancelledReceipt();
        break;
    case PendingAutoVoid:
        booked = m_counters.voidReceipt();
        break;
    case PendingCashIn:
        // Cash movements and X reports leave booked false, so nothing is announced for them at the
        // cut.
        m_counters.registerCashIn(sums[0]);
        break;
    case PendingCashOut:
        m_counters.registerCashOut(sums[0]);
        break;
    case PendingXReport:
        m_counters.registerXReport();
        break;
    case PendingZReport:
        booked = m_counters.registerZReport();
        break;
    default:
        break;
    }
    // Set only after the drop above, which also clears m_committed; an operation the register
    // refused stays unannounced.
    if (booked)
        m_committed = operation;
}

void Exchange::announceCommitted()
{
    // Taken and cleared before any signal goes out, so a slot that leads back here does not
    // announce the same document again.
    const int committed = m_committed;
    m_committed = PendingNone;
    switch (committed) {
    case PendingSaleReceipt:
    case PendingRefundReceipt:
        emit signalCloseReceiptDone(false);
        break;
    case PendingVoid:
        emit signalCancelReceiptDone();
        break;
    case PendingAutoVoid:
        emitAutoVoid();
        break;
    case PendingZReport:
        finishZReport();
        break;
    default:
        break;
    }
}

} // namespace escpos
