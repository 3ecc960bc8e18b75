/*
 * Runs a list of fiscal commands one at a time through the fptr10 library and gathers the answers
 * in deviceState. startQueue takes the first command, startWorker copies its method code and
 * parameters, and sendDriverCommand makes the library call on a pool thread. The watcher then
 * triggers driverCommandFinished, which reads the results and goes on with the next command, polls
 * a marking validation or ends the list. Worker and finishing code share one library handle and
 * take turns: results are read after one call has ended and before the next starts. A started list
 * ends in endList, which emits queueFinished.
 */
#include "fiscal/atol/fp_atolexchange.h"

#include "core/logwriter.h"
#include "fiscal/fiscalcommand.h"
#include "fiscal/markcheckstatus.h"
#include "fiscal/registercache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <QThreadPool>
#include <QTime>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <vector>

namespace {

const QString kCategory = QStringLiteral("FP_AtolExchange");

// Validation errors that still let the code be accepted: the checking
// service was out of reach, the storage's own check stands.
constexpr int kValidationOk = 0;

QString source(const char *method)
{
    return QStringLiteral("FP_AtolExchange::%1").arg(QLatin1String(method));
}

// toWCharArray writes no terminator and returns the number of cells used, so the null is set by
// hand. A text of 3 characters gets 7 cells, of which 3 are filled and the fourth ends the string.
std::vector<wchar_t> wide(const QString &text)
{
    std::vector<wchar_t> buffer(size_t(text.size()) * 2 + 1, L'\0');
    const int n = text.toWCharArray(buffer.data());
    buffer[size_t(n)] = L'\0';
    return buffer;
}

// A JSON string literal: quote, backslash and control characters escaped.
QString jsonString(const QString &text)
{
    // A JSON document holds an array or an object, so the text goes in as the only element of an
    // array. COM3 becomes ["COM3"], 8 bytes, and mid(1, 6) leaves the word with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2)); // without the brackets
}

// Tells from the request's own parameters which query was made, and so which results to read. One
// matching pair is enough, and an empty list matches nothing.
bool hasParam(const FiscalCommand::IntParams &params, int id, int value)
{
    for (const auto &p : params) {
        if (p.first == id && p.second == value)
            return true;
    }
    return false;
}

// A library text: read into 1024 characters, again into the size the
// library reports when that was too small.
template <typename Read>
QString readWideText(Read read)
{
    std::vector<wchar_t> buffer(FP_AtolExchange::kTextBufferSize, L'\0');
    const int needed = read(buffer.data(), int(buffer.size()));
    if (needed > int(buffer.size())) {
        buffer.assign(size_t(needed), L'\0');
        read(buffer.data(), int(buffer.size()));
    }
    // fromWCharArray without a length reads up to the first null, so the last cell is forced to be
    // one whatever the read left there.
    buffer.back() = L'\0';
    return QString::fromWCharArray(buffer.data());
}

// Pads with zeros to four lower-case digits, so 107 reads 006b; a longer number is not cut.
QString hex4(int code)
{
    return QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0'));
}

} // namespace

// Answer checks.

bool FP_AtolExchange::IsShiftOpened::operator()() const
{
    // Passes for every shift state but 1. Under CFA_STOP a list goes no further while the last
    // status answer gave 1, and that end is still reported with code 0.
    return driver->deviceState.shiftState != 1;
}

bool FP_AtolExchange::IsOpenDocument::operator()() const
{
    // Works on the document type of the last status answer, so a status query has to run before or
    // with the command that carries this check.
    return driver->deviceState.documentType != 0;
}

bool FP_AtolExchange::IsTotalRegisterWrong::operator()() const
{
    // Equal sums return false, which under CFA_STOP ends the list; a difference returns true and
    // lets the commands that follow run. With 12500 expected, a register of 12500 ends the list,
    // while 12400 is logged, triggers emitAutoVoid and goes on.
    const qint64 got = driver->deviceState.registerSum;
    if (got == qint64(expected))
        return false;
    logMessage(kCategory, LOG_ERRR, QStringLiteral("WRONG CASH REGISTER : EXP:%1 GOT:%2").arg(expected).arg(got),
               QStringLiteral("IsTotalRegisterWrong class"));
    driver->emitAutoVoid();
    return true;
}

bool FP_AtolExchange::GetTotalRegister::operator()() const
{
    qint64 &sum = driver->deviceState.registerSum;
    // No sum has been read since the last one was taken, so the cache is left alone and the check
    // fails.
    if (sum == AtolDeviceState::kNoSum)
        return false;
    // The amount passes through 32 signed bits, and a negative one keeps its sign: -500 becomes
    // 0xFFFFFE0C and then -500 again.
    const qint32 value = qint32(quint32(quint64(sum) & 0xFFFFFFFFu));
    // Emptying the slot makes a later check without a fresh query fail instead of booking the same
    // sum a second time.
    sum = AtolDeviceState::kNoSum; // taken
    cache->set(CashCurrency(value), kind, 0);
    return true;
}

bool FP_AtolExchange::GetOperationRegister::operator()() const
{
    if (kind == RegisterCache::KindSalesCount)
        cache->salesCount = driver->deviceState.counterValue;
    else if (kind == RegisterCache::KindRefundsCount)
        cache->refundsCount = driver->deviceState.counterValue;
    // Passes for any kind, so it does not stop a list; kinds other than the two above store
    // nothing.
    return true;
}

// Construction and connection.

FP_AtolExchange::FP_AtolExchange(bool debug, const QString &fiscalStorageFolder, const QString &atolStorageFolder,
                                 QObject *parent)
    : AbstractFiscal(debug, fiscalStorageFolder, parent), driverWatcher(new QFutureWatcher<bool>(this))
{
    // Starting widths, in force until a status answer brings the device's own line width; that
    // answer does not touch the bold width.
    setMaxLineWidth(32);
    setMaxBoldLineWidth(18);
    statisticsStore.setName(atolStorageFolder);
    if (statisticsStore.beginRead()) {
        QDataStream &in = statisticsStore.readStream();
        for (qint32 &value : deviceState.shiftStatistics)
            in >> value;
        // A short or damaged store would leave some values read and others not, so the whole set
        // falls back to zeros.
        if (in.status() != QDataStream::Ok)
            deviceState.shiftStatistics.fill(0);
        statisticsStore.endRead();
    }
    connect(driverWatcher, &QFutureWatcher<bool>::finished, this, &FP_AtolExchange::driverCommandFinished);
    m_markTimer = new QTimer(this);
    // Single shot, because pollMarkValidation starts the timer again itself when it has to wait
    // on; polls cannot pile up behind a slow library call.
    m_markTimer->setSingleShot(true);
    connect(m_markTimer, &QTimer::timeout, this, &FP_AtolExchange::pollMarkValidation);
}

FP_AtolExchange::~FP_AtolExchange()
{
    // The order matters. The slot is cut off first so that a finished call cannot start the next
    // command on a dying object, then the wait lets the worker leave the library, and only then is
    // the handle closed and destroyed.
    disconnect(driverWatcher, &QFutureWatcher<bool>::finished, this, &FP_AtolExchange::driverCommandFinished);
    m_markTimer->stop();
    driverWatcher->waitForFinished();
    if (driverHandle) {
        libfptr_close(driverHandle);
        libfptr_destroy(&driverHandle);
    }
}

QString FP_AtolExchange::settingsText(const QString &device, int baudRate)
{
    // arg() fills the lowest placeholder number first, so the device goes to ComFile although %2
    // stands earlier in the text. %1 has no quotes around it because jsonString brings its own.
    return QStringLiteral("{ \"AccessPassword\" : \"\", \"BaudRate\" : %2, \"Bits\" : 8, \"ComFile\" : %1, "
                          "\"Model\" : 69, \"OfdChannel\" : 2, \"Parity\" : 0, \"Port\" : 0, \"StopBits\" : 0, "
                          "\"UseDocumentsJournal\" : false, \"UserPassword\" : \"\", "
                          "\"ValidateMarksWithFnmOnly\" : false, \"GrpcServerPort\" : 4041}")
        .arg(jsonString(device))
        .arg(baudRate);
}

void FP_AtolExchange::setNumericOption(int kind, int value)
{
    // Other option kinds are ignored. The value, in milliseconds, limits how long
    // pollMarkValidation waits.
    if (kind == NO_COMMAND_TIMEOUT)
        commandTimeoutMs = value;
}

bool FP_AtolExchange::init(const QString &device, int baudRate)
{
    // Created once; a second init keeps the handle and only gives it new settings.
    if (!driverHandle)
        libfptr_create(&driverHandle);
    logDebug(kCategory, QStringLiteral("Driver version: %1").arg(QString::fromUtf8(libfptr_get_version_string())),
             source("init"));
    const std::vector<wchar_t> settings = wide(settingsText(device, baudRate));
    const int result = libfptr_set_settings(driverHandle, settings.data());
    logDebug(kCategory, QStringLiteral("setSettingsResult: %1").arg(result), source("init"));
    libfptr_open(driverHandle);
    // Success is judged by asking whether the connection is open, not by the return value of
    // libfptr_open.
    if (!libfptr_is_opened(driverHandle)) {
        const QString message = QStringLiteral("%1; errorCode: %2 errorDescription: %3")
                                    .arg(source("init"))
                                    .arg(libfptr_error_code(driverHandle))
                                    .arg(errorDescription());
        logDebug(kCategory, QStringLiteral("Driver is not opened: %1").arg(message), source("init"));
        emit signalCriticalError(message);
    } else {
        logDebug(kCategory, QStringLiteral("Driver is opened"), source("init"));
    }
    // True even when the register did not open: the failure has gone out as signalCriticalError,
    // and sendDriverCommand tries to open again before each command.
    return true;
}

// Getters.

CashCurrency FP_AtolExchange::getCurrencyRegister() const
{
    // Reads cashRegister and not registerSum, which any other sum query overwrites. The value is
    // cut to 32 signed bits as in GetTotalRegister.
    return CashCurrency(qint32(quint32(quint64(deviceState.cashRegister) & 0xFFFFFFFFu)));
}

int FP_AtolExchange::getCounterValue() const { return deviceState.counterValue; }
int FP_AtolExchange::getDocumentCounter() const { return deviceState.documentNumber; }
int FP_AtolExchange::getShiftCounter() const { return deviceState.shiftNumber; }
qint64 FP_AtolExchange::getFactoryNumber() const { return deviceState.factoryNumber; }
QString FP_AtolExchange::fnNumberText() const { return deviceState.fnNumber; }
qint64 FP_AtolExchange::getTaxpayerNumber() const { return deviceState.taxpayerNumber; }

void FP_AtolExchange::storeShiftStatistics()
{
    if (!statisticsStore.beginWrite())
        return;
    QDataStream &out = statisticsStore.writeStream();
    // Bare values without a count or header: the constructor reads them back in the same order and
    // number, so a change to the array changes the stored format too.
    for (const qint32 value : deviceState.shiftStatistics)
        out << value;
    statisticsStore.endWrite();
}

void FP_AtolExchange::errorState()
{
    // The bool picks the other overload, so this is no recursion.
    emit errorState(false);
}

// The one time limit kept here belongs to the marking validation and is applied in
// pollMarkValidation.
void FP_AtolExchange::timeoutEvent() {}

// Running a list.

bool FP_AtolExchange::startQueue(FiscalCommandList &list)
{
    if (list.size() == 0) {
        logDebug(kCategory, QStringLiteral("startQueue FAILED : size = 0"), source("startQueue"));
        return false;
    }
    logDebug(kCategory, QStringLiteral("queue size : %1").arg(list.size()), source("startQueue"));
    procQueue.clear();
    procQueue = list;
    if (!procQueue.getFirst(current)) {
        logInfo(kCategory, QStringLiteral("procQueue.getFirst FAILED"), source("startQueue"));
        return false;
    }
    prepareCommand();
    // Set after the start and still in time, since the watcher reports the end through the event
    // loop, not from the worker. When the start fails, no queueFinished follows; the caller has
    // only the return value.
    m_running = startWorker();
    return m_running;
}

// A list is never resumed: the library call either ran or did not.
bool FP_AtolExchange::restartQueue(FiscalCommandList &) { return false; }
int FP_AtolExchange::checkSensors() { return 0; }
int FP_AtolExchange::maxReceiptItems() const { return kMaxReceiptItems; }

bool FP_AtolExchange::prepareCommand()
{
    // The byte frame serves as a test that the command is not empty; the library gets the method
    // code and parameter lists instead.
    const int length = current->getCmdBuffer(commandBuffer, kCommandBufferSize);
    if (length > 0)
        return true;
    logInfo(kCategory, QStringLiteral("current->getCmdBuffer FAILED : zero-length command"), source("prepareCommand"));
    releaseCurrentCommand();
    return false;
}

void FP_AtolExchange::releaseCurrentCommand()
{
    // An empty command takes the place of the old one, because the callers go on to startWorker,
    // which asks current for its method and parameters.
    current = Ref_handle<FiscalCommand>(new FiscalCommand());
}

bool FP_AtolExchange::startWorker()
{
    // Everything the worker needs is copied here and captured by value, so it never touches
    // current or the queue, which belong to this side.
    AtolDriverCall call;
    call.methodCode = current->hasFlag();
    current->paramList(call.intParams);
    current->paramList(call.doubleParams);
    current->paramList(call.stringParams);
    current->paramList(call.byteArrayParams);
    current->paramList(call.boolParams);
    // Worked out when the command starts, not when the list is built: receiptSum is known only
    // once a receipt state query has been answered. A receipt of 12550 kopecks with a discount of
    // 50 gives 125.00.
    if (call.methodCode == AMC_RECEIPT_TOTAL)
        call.receiptTotal = double(deviceState.receiptSum - receiptDiscount().value()) / 100.0;

    const QFuture<bool> future =
        QtConcurrent::run(QThreadPool::globalInstance(), [this, call] { return sendDriverCommand(call); });
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    if (!future.isStarted()) {
        logDebug(kCategory, QStringLiteral("sendDriverCommand thread failed to start at %1").arg(time),
                 source("startQueue"));
        return false;
    }
    logDebug(kCategory, QStringLiteral("sendDriverCommand thread started at %1").arg(time), source("startQueue"));
    // A call that has already ended is not missed: the watcher still emits finished for a future
    // that was complete when set.
    driverWatcher->setFuture(future);
    return true;
}

bool FP_AtolExchange::sendDriverCommand(const AtolDriverCall &call)
{
    // A register switched off or unplugged meanwhile is opened again, once.
    if (!libfptr_is_opened(driverHandle))
        libfptr_open(driverHandle);
    if (!libfptr_is_opened(driverHandle)) {
        logDebug(kCategory,
                 QStringLiteral("Driver is not opened: %1")
                     .arg(QStringLiteral("errorCode: %1 errorDescription: %2")
                              .arg(libfptr_error_code(driverHandle))
                              .arg(errorDescription())),
                 source("sendDriverCommand"));
        // Comes back as a failed call, so driverCommandFinished reports the library's error and
        // ends the list.
        return false;
    }
    logDebug(kCategory, QStringLiteral("request: %1").arg(call.methodCode), source("sendDriverCommand"));
    // The library calls take no arguments but the handle, so all parameters have to be set on it
    // before the switch below.
    for (const auto &p : call.intParams)
        libfptr_set_param_int(driverHandle, p.first, p.second);
    for (const auto &p : call.doubleParams)
        libfptr_set_param_double(driverHandle, p.first, p.second);
    for (const auto &p : call.stringParams)
        libfptr_set_param_str(driverHandle, p.first, wide(p.second).data());
    for (const auto &p : call.byteArrayParams)
        libfptr_set_param_bytearray(driverHandle, p.first, reinterpret_cast<const unsigned char *>(p.second.constData()),
                                    p.second.size());
    for (const auto &p : call.boolParams)
        libfptr_set_param_bool(driverHandle, p.first, p.second ? 1 : 0);

    int result = 0;
    switch (call.methodCode) {
    case AMC_BEEP: result = libfptr_beep(driverHandle); break;
    case AMC_OPEN_DRAWER: result = libfptr_open_drawer(driverHandle); break;
    case AMC_OPEN_SHIFT: result = libfptr_open_shift(driverHandle); break;
    case AMC_QUERY_DATA: result = libfptr_query_data(driverHandle); break;
    case AMC_CASH_INCOME: result = libfptr_cash_income(driverHandle); break;
    case AMC_CASH_OUTCOME: result = libfptr_cash_outcome(driverHandle); break;
    case AMC_OPEN_RECEIPT: result = libfptr_open_receipt(driverHandle); break;
    case AMC_CANCEL_RECEIPT: result = libfptr_cancel_receipt(driverHandle); break;
    case AMC_CLOSE_RECEIPT: result = libfptr_close_receipt(driverHandle); break;
    case AMC_CHECK_DOCUMENT_CLOSED: result = libfptr_check_document_closed(driverHandle); break;
    case AMC_RECEIPT_TOTAL:
        // This sum comes from startWorker and not from the building operation, so it is not in the
        // lists set above.
        libfptr_set_param_double(driverHandle, FP10_SUM, call.receiptTotal);
        result = libfptr_receipt_total(driverHandle);
        break;
    case AMC_REGISTRATION: result = libfptr_registration(driverHandle); break;
    case AMC_PAYMENT: result = libfptr_payment(driverHandle); break;
    case AMC_REPORT: result = libfptr_report(driverHandle); break;
    case AMC_PRINT_TEXT: result = libfptr_print_text(driverHandle); break;
    case AMC_PRINT_CLICHE: result = libfptr_print_cliche(driverHandle); break;
    case AMC_BEGIN_NONFISCAL_DOCUMENT: result = libfptr_begin_nonfiscal_document(driverHandle); break;
    case AMC_END_NONFISCAL_DOCUMENT: result = libfptr_end_nonfiscal_document(driverHandle); break;
    case AMC_PRINT_BARCODE: result = libfptr_print_barcode(driverHandle); break;
    case AMC_FN_QUERY_DATA: result = libfptr_fn_query_data(driverHandle); break;
    case AMC_OPERATOR_LOGIN: result = libfptr_operator_login(driverHandle); break;
    case AMC_BEGIN_MARKING_CODE_VALIDATION: result = libfptr_begin_marking_code_validation(driverHandle); break;
    case AMC_CANCEL_MARKING_CODE_VALIDATION: result = libfptr_cancel_marking_code_validation(driverHandle); break;
    default: break; // no library call; the finish step reports the code
    }
    logDebug(kCategory, QStringLiteral("dataQueryResult: %1").arg(result), source("sendDriverCommand"));
    return result == 0;
}

void FP_AtolExchange::driverCommandFinished()
{
    const bool ok = driverWatcher->future().result();
    // No list is active, and endList has released current, so nothing below may touch it.
    if (!m_running)
        return;
    const quint8 code = current->hasFlag();
    logDebug(kCategory, QStringLiteral("request: %1").arg(code), source("driverCommandFinished"));
    // The same parameters that were sent tell readDataQuery and readFnQuery what the answer holds.
    FiscalCommand::IntParams params;
    current->paramList(params);
    if (!params.isEmpty()) {
        QString lines;
        for (const auto &p : params)
            lines += QStringLiteral("\tparamId: %1; paramValue: %2\n").arg(p.first).arg(p.second);
        lines.chop(1);
        logDebug(kCategory, QStringLiteral("ReqParams:\n%1").arg(lines), source("driverCommandFinished"));
    }
    if (!ok) {
        reportFailure();
        return;
    }
    switch (code) {
    case AMC_QUERY_DATA:
        readDataQuery(params);
        break;
    case AMC_FN_QUERY_DATA:
        readFnQuery(params);
        break;
    case AMC_CHECK_DOCUMENT_CLOSED:
        // On false the receipt has been cancelled and the list ended already; going on would use a
        // released command.
        if (!readDocumentClosed())
            return;
        break;
    case AMC_BEGIN_MARKING_CODE_VALIDATION:
        // Each validation gets the full waiting time, and its first poll comes at once, without a
        // timer interval.
        m_markWaitedMs = 0;
        pollMarkValidation();
        return; // the poll goes on with the list
    // These calls leave nothing to read. They are listed by name because a code without a library
    // call also comes back as success, and has to end in the default branch instead of passing as
    // done.
    case AMC_BEEP: case AMC_OPEN_DRAWER: case AMC_OPEN_SHIFT: case AMC_CASH_INCOME: case AMC_CASH_OUTCOME:
    case AMC_OPEN_RECEIPT: case AMC_CANCEL_RECEIPT: case AMC_CLOSE_RECEIPT: case AMC_RECEIPT_TOTAL:
    case AMC_REGISTRATION: case AMC_PAYMENT: case AMC_REPORT: case AMC_PRINT_TEXT: case AMC_PRINT_CLICHE:
    case AMC_BEGIN_NONFISCAL_DOCUMENT: case AMC_END_NONFISCAL_DOCUMENT: case AMC_PRINT_BARCODE:
    case AMC_OPERATOR_LOGIN: case AMC_CANCEL_MARKING_CODE_VALIDATION:
        break;
    default: {
        QTextStream(stdout) << source("driverCommandFinished") << "; Unknown request: " << code
                            << " cmdCode: " << hex4(code) << Qt::endl;
        const QString message = tr("Unknown command: %1 ").arg(hex4(code));
        emit setErrMessage(message, kErrorShowMs);
        endList(2, message);
        return;
    }
    }
    continueList();
}

void FP_AtolExchange::continueList()
{
    // The check is called whatever the fail action, since checks such as GetTotalRegister also
    // store the value just read. A stop by a check is a regular end, hence code 0, the same as for
    // a list run to its last command.
    if (!current->check() && current->failAction() == CFA_STOP) {
        endList(0, QStringLiteral("0"));
        return;
    }
    // Other fail actions go on with the next command: no repeat, no skip.
    if (!procQueue.getNext(current)) {
        endList(0, QStringLiteral("0"));
        return;
    }
    prepareCommand();
    if (!startWorker())
        endList(1, QStringLiteral("1"));
}

void FP_AtolExchange::endList(int code, const QString &text)
{
    // All state is cleared before the signal: a receiver may call startQueue from within it, and
    // clearing afterwards would wipe the new list.
    m_running = false;
    current.release();
    procQueue.clear();
    emit queueFinished(code, text);
}

void FP_AtolExchange::reportFailure()
{
    // Code and description are taken first, because the details query further down is a library
    // call of its own and may replace them.
    const int code = libfptr_error_code(driverHandle);
    const QString message = tr("Ошибка %1 : %2").arg(code).arg(errorDescription());
    logDebug(kCategory, message, source("driverCommandFinished"));
    emit setErrMessage(message, kErrorShowMs);
    // The details query runs before the end is reported: a receiver may start
    // the next list at once, and the handle must be free for its worker.
    if (code == FP10_E_FN_STATE) {
        logDebug(kCategory, QStringLiteral("Wrong FN State"), source("driverCommandFinished"));
        libfptr_set_param_int(driverHandle, FP10_FN_DATA_TYPE, FP10_FNDT_ERROR_DETAILS);
        libfptr_fn_query_data(driverHandle);
        const QByteArray details = readBytes(FP10_FN_ERROR_DETAILS);
        logDebug(kCategory, QStringLiteral("FN error details: %1").arg(QString::fromLatin1(details)),
                 source("driverCommandFinished"));
    }
    // A failure without a code must never read as success.
    endList(code == 0 ? QEC_ZERO_ERROR_CODE : code, message);
}

// Results.

void FP_AtolExchange::readDataQuery(const FiscalCommand::IntParams &params)
{
    const QString src = source("driverCommandFinished");
    // Each block looks for its own data type, so an answer fills only the fields that its request
    // asked for.
    if (hasParam(params, FP10_DATA_TYPE, FP10_DT_STATUS)) {
        // Text that is not a plain decimal number gives 0, and leading zeros are lost.
        deviceState.factoryNumber = readText(FP10_SERIAL_NUMBER).toLongLong();
        // checkFactoryNumber gets the low 32 bits only: a serial number of 4294967301 arrives
        // there as 5.
        checkFactoryNumber(int(qint32(quint32(quint64(deviceState.factoryNumber) & 0xFFFFFFFFu))));
        deviceState.shiftState = libfptr_get_param_int(driverHandle, FP10_SHIFT_STATE);
        deviceState.documentType = libfptr_get_param_int(driverHandle, FP10_DOCUMENT_TYPE);
        deviceState.documentNumber = libfptr_get_param_int(driverHandle, FP10_DOCUMENT_NUMBER);
        // Marks the number as one the device gave; readDocumentClosed counts on from it only when
        // this is set.
        deviceState.documentNumberRead = true;
        // Brings the number back in line with the device after readDocumentClosed has moved it
        // ahead by one.
        deviceState.lastFiscalDocument = deviceState.documentNumber;
        deviceState.shiftNumber = libfptr_get_param_int(driverHandle, FP10_SHIFT_NUMBER);
        setMaxLineWidth(libfptr_get_param_int(driverHandle, FP10_LINE_WIDTH));
        emit setModeMessage(deviceState.modeText(), -1);
    }
    if (hasParam(params, FP10_DATA_TYPE, FP10_DT_CASH_SUM)) {
        const double sum = libfptr_get_param_double(driverHandle, FP10_SUM);
        // Kept twice: registerSum is emptied by GetTotalRegister and overwritten by later sums,
        // while cashRegister stays for getCurrencyRegister.
        deviceState.registerSum = deviceState.cashRegister = AtolDeviceState::kopecks(sum);
        logDebug(kCategory,
                 QStringLiteral("LIBFPTR_DT_CASH_SUM cashSum: %1 CurrencyRegister: %2")
                     .arg(sum, 0, 'f', 2)
                     .arg(deviceState.cashRegister),
                 src);
    }
    if (hasParam(params, FP10_DATA_TYPE, FP10_DT_REGISTRATIONS_SUM) ||
        hasParam(params, FP10_DATA_TYPE, FP10_DT_PAYMENT_SUM)) {
        const double sum = libfptr_get_param_double(driverHandle, FP10_SUM);
        // Only the shared slot changes, so the cash amount read before stays valid.
        deviceState.registerSum = AtolDeviceState::kopecks(sum);
        logDebug(kCategory,
                 QStringLiteral("LIBFPTR_DT_REGISTRATIONS_SUM || LIBFPTR_DT_PAYMENT_SUM cashSum: %1 CurrencyRegister: %2")
                     .arg(sum, 0, 'f', 2)
                     .arg(deviceState.registerSum),
                 src);
    }
    if (hasParam(params, FP10_DATA_TYPE, FP10_DT_REGISTRATIONS_COUNT)) {
        deviceState.counterValue = libfptr_get_param_int(driverHandle, FP10_COUNT);
        QTextStream(stdout) << src << "; count: " << deviceState.counterValue << Qt::endl;
    }
    if (hasParam(params, FP10_DATA_TYPE, FP10_DT_RECEIPT_STATE)) {
        const double sum = libfptr_get_param_double(driverHandle, FP10_RECEIPT_SUM);
        // receiptSum stays for the total that startWorker works out; registerSum gets the same
        // amount for the checks.
        deviceState.registerSum = deviceState.receiptSum = AtolDeviceState::kopecks(sum);
        logDebug(kCategory,
                 QStringLiteral("LIBFPTR_PARAM_RECEIPT_SUM cashSum: %1 CurrencyRegister: %2")
                     .arg(sum, 0, 'f', 2)
                     .arg(deviceState.receiptSum),
                 src);
    }
}

void FP_AtolExchange::readFnQuery(const FiscalCommand::IntParams &params)
{
    if (hasParam(params, FP10_FN_DATA_TYPE, FP10_FNDT_FN_INFO))
        deviceState.fnNumber = readText(FP10_SERIAL_NUMBER);
    if (hasParam(params, FP10_FN_DATA_TYPE, FP10_FNDT_TOTALS)) {
        // Fills the same two slots as the data queries, so the register checks work with either
        // source.
        deviceState.registerSum = AtolDeviceState::kopecks(libfptr_get_param_double(driverHandle, FP10_FN_RECEIPTS_SUM));
        deviceState.counterValue = libfptr_get_param_int(driverHandle, FP10_FN_DOCUMENTS_COUNT);
    }
    if (hasParam(params, FP10_FN_DATA_TYPE, FP10_FNDT_LAST_DOCUMENT))
        deviceState.counterValue = libfptr_get_param_int(driverHandle, FP10_DOCUMENT_NUMBER);
}

bool FP_AtolExchange::readDocumentClosed()
{
    // If the last status answer gave document 41, lastFiscalDocument becomes 42 while
    // documentNumber stays 41 until the device is asked again. Without such an answer there is
    // nothing to count from, and the number is left alone.
    if (libfptr_get_param_bool(driverHandle, FP10_DOCUMENT_CLOSED)) {
        // The receipt took the number after the last one read; its booking
        // asks for it before the next status query comes back.
        if (deviceState.documentNumberRead)
            deviceState.lastFiscalDocument = deviceState.documentNumber + 1;
        finishCloseReceipt(false);
        return true;
    }
    const QString message = tr("Ошибка при закрытии документа, документ был аннулирован");
    logDebug(kCategory, QStringLiteral("LIBFPTR_PARAM_DOCUMENT_CLOSED false, cancel receipt"),
             source("driverCommandFinished"));
    // Cancelled before the end goes out, while the handle is still ours.
    libfptr_cancel_receipt(driverHandle);
    emit setErrMessage(message, kErrorShowMs);
    endList(2, message);
    return false;
}

void FP_AtolExchange::pollMarkValidation()
{
    // The list may have ended while the timer was running; then there is no command left to
    // continue.
    if (!m_running)
        return;
    libfptr_get_marking_code_validation_status(driverHandle);
    if (libfptr_get_param_bool(driverHandle, FP10_MARKING_VALIDATION_READY)) {
        finishMarkValidation();
        return;
    }
    // Tested after readiness, so an answer that arrives with the last poll still counts. The wait
    // is the sum of the timer intervals: at 500 ms and a limit of 2000, polls come at 0, 500,
    // 1000, 1500 and 2000, and the fifth gives up.
    if (m_markWaitedMs >= commandTimeoutMs) {
        // Given up: the storage never answered within the command time-out.
        libfptr_cancel_marking_code_validation(driverHandle);
        // Clears the result of an earlier code, which would otherwise pass for the answer to this
        // one.
        deviceState.markCheckResult = 0;
        const QString text = MarkCheckStatus().knownResults().value(0);
        logDebug(kCategory, QStringLiteral("mark validation timed out after %1 ms").arg(m_markWaitedMs),
                 source("driverCommandFinished"));
        emit signalCriticalError(text);
        emit setErrMessage(text, kErrorShowMs);
        endList(2, text);
        return;
    }
    m_markWaitedMs += m_markPollIntervalMs;
    m_markTimer->start(m_markPollIntervalMs);
}

void FP_AtolExchange::finishMarkValidation()
{
    const int error = libfptr_get_param_int(driverHandle, FP10_MARKING_VALIDATION_ERROR);
    const bool sent = libfptr_get_param_bool(driverHandle, FP10_MARKING_REQUEST_SENT);
    const int result = libfptr_get_param_int(driverHandle, FP10_MARKING_VALIDATION_RESULT);
    const QString description = readText(FP10_MARKING_ERROR_DESCRIPTION);
    logDebug(kCategory,
             QStringLiteral("mark validation error: %1 isRequestSent: %2 validationResult: %3 errorDesc: %4")
                 .arg(error)
                 .arg(sent ? 1 : 0)
                 .arg(result)
                 .arg(description),
             source("driverCommandFinished"));
    // Stored before the error is looked at, so the result can be read even when the list ends
    // here.
    deviceState.markCheckResult = quint8(result & 0xFF);
    // For any other error the list ends with code 2 before the accept call, so the marking code is
    // not accepted and the commands after it do not run.
    if (error != kValidationOk && error != FP10_E_MARKING_CHECK_UNAVAILABLE) {
        emit signalCriticalError(description);
        emit setErrMessage(description, kErrorShowMs);
        endList(2, description);
        return;
    }
    // Accepted before the list goes on, so the next command starts only after this call has
    // returned.
    libfptr_accept_marking_code(driverHandle);
    continueList();
}

// Two-step reads.

QString FP_AtolExchange::readText(int paramId) const
{
    return readWideText([this, paramId](wchar_t *buffer, int size) {
        return libfptr_get_param_str(driverHandle, paramId, buffer, size);
    });
}

QString FP_AtolExchange::errorDescription() const
{
    // Shares the sizing of readText; only the library function differs. It describes the handle's
    // latest error, so it has to be read before another call is made.
    return readWideText([this](wchar_t *buffer, int size) {
        return libfptr_error_description(driverHandle, buffer, size);
    });
}

QByteArray FP_AtolExchange::readBytes(int paramId) const
{
    QByteArray buffer(kDetailsBufferSize, '\0');
    int size = libfptr_get_param_bytearray(driverHandle, paramId, reinterpret_cast<unsigned char *>(buffer.data()),
                                           buffer.size());
    // The library reports the full length, so a larger value means the first read was cut short
    // and has to be repeated.
    if (size > buffer.size()) {
        buffer.resize(size);
        size = libfptr_get_param_bytearray(driverHandle, paramId, reinterpret_cast<unsigned char *>(buffer.data()),
                                           buffer.size());
    }
    // Bytes have no terminator, so the reported length decides what is kept. The bounds hold it
    // between 0 and the buffer's size: a length of 12 leaves 12 bytes, a negative one an empty
    // array.
    buffer.truncate(qMax(0, qMin(size, int(buffer.size()))));
    return buffer;
}
