/*
 * Runs every card operation as one library call on a worker thread and turns the terminal's answer
 * into result fields, slips and an event for the controller. A request built by prepare goes
 * through process to the worker; when that thread finishes, slotThreadFinished fetches the
 * response and makeDecision judges it. While the call runs, the library's callbacks find the
 * engine through a process-wide registry, show a screen and hold the library's thread until an
 * answer is recorded. Those answers pass through one shared object with its own mutex, which can
 * outlive the engine. init must have resolved the library's functions before an operation can
 * reach the terminal.
 */
#include "cardpayment/trsyspayment.h"

#include "core/filehelpers.h"
#include "core/libraryloader.h"
#include "core/logwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTextCodec>
#include <QWaitCondition>

#include <cstring>

namespace {

const char *const kCodec = "IBM 866";
// Separates the slips inside the single slip text the library returns.
const QString kCut = QStringLiteral("====CUT====");
const QString kNoAnswer = QStringLiteral("Не получен ответ от терминала");

enum KeyCode { KeyText = TRPOSX_KEY_TEXT, KeyCancel = TRPOSX_KEY_CANCEL, KeyClosed = TRPOSX_KEY_CLOSED };
// The answer sign of a screen the library withdrew.
constexpr int kSignClosed = 3;

// A null pointer gives an empty string, so callers can test isEmpty() alone.
QString fromLibrary(const char *text)
{
    return text ? QTextCodec::codecForName(kCodec)->toUnicode(text) : QString();
}

// Only the first argument is trimmed: " y " matches "Y", but the literal must be given without
// spaces around it.
bool sameText(const QString &a, const char *b) { return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

} // namespace

// What the library's callbacks share with the engine. It outlives the engine
// while a library call still holds it, and knows when the engine is gone.
struct TrSysCallbacks
{
    // Guards all the fields below, the engine pointer included: the destructor cannot clear that
    // pointer while a callback is emitting through it.
    QMutex lock;
    QWaitCondition answered;
    TrSysPayment *engine = nullptr;
    bool hasAnswer = false;
    // -1 stands for no menu item; real items count from 0.
    int item = -1;
    QString text;
    // Kept as an int so that kSignClosed can stand beside the PayScreen::ScreenAnswerSign values.
    int sign = 0;
    // From an abort until the next request starts the library is not heard.
    bool silenced = false;

    static int onScreen(TrposxScreen *request);
    static void onClose();
};

namespace {

// Guards the registry pointer only. It is never held together with a TrSysCallbacks lock, so no
// order between the two has to be kept.
QMutex g_registryLock;
// Filled only by a constructor that finds it empty. An engine built while another is registered
// does not take over when that one is destroyed.
std::shared_ptr<TrSysCallbacks> g_registered;

// Returns a counted copy, so the object stays alive for the caller even if the engine's destructor
// empties the registry a moment later.
std::shared_ptr<TrSysCallbacks> registered()
{
    QMutexLocker guard(&g_registryLock);
    return g_registered;
}

int screenCallback(TrposxScreen *request) { return TrSysCallbacks::onScreen(request); }
void closeCallback() { TrSysCallbacks::onClose(); }

} // namespace

// Runs on the thread from which the library calls. A message is emitted and the call returns at
// once; a question blocks that thread until an answer is there. Only a null request returns 1;
// otherwise the return is 0 and a question's outcome is in keyCode.
int TrSysCallbacks::onScreen(TrposxScreen *request)
{
    if (!request)
        return 1;
    const std::shared_ptr<TrSysCallbacks> callbacks = registered();
    // Built before the lock is taken, since it reads nothing but the library's request. The branch
    // for a silenced engine already needs its awaitsAnswer.
    const ScrnParams screen = TrSysPayment::buildScreen(*request);
    if (!callbacks) {
        request->keyCode = KeyCancel;
        return 0;
    }
    QMutexLocker guard(&callbacks->lock);
    if (!callbacks->engine || callbacks->silenced) {
        // Nobody shows it: a question is cancelled, a message dropped.
        if (screen.awaitsAnswer)
            request->keyCode = KeyCancel;
        return 0;
    }
    // The previous answer is wiped before the screen goes out. A hasAnswer left true would let the
    // wait below fall through and answer this question with the reply to an earlier one.
    callbacks->hasAnswer = false;
    callbacks->item = -1;
    callbacks->text.clear();
    callbacks->sign = 0;
    // Emitted under the lock, so the engine cannot disappear in between. The lock is not
    // recursive: a slot run directly from here must not call userGuiFinished or abortProcess,
    // which would wait for it forever.
    emit callbacks->engine->signalShowScreen(screen);
    if (!screen.awaitsAnswer)
        return 0;
    // wait() gives up the lock while sleeping, which lets the answering thread in. The loop tests
    // hasAnswer again because a wake-up alone proves nothing. There is no time limit here, so each
    // way of ending a question has to set hasAnswer.
    while (!callbacks->hasAnswer)
        callbacks->answered.wait(&callbacks->lock);
    // The engine may be gone once the wait ends. From here on only the shared object, the request
    // and static functions are used.
    const int key = TrSysPayment::answerKeyCode(callbacks->item, callbacks->text, callbacks->sign);
    request->keyCode = key;
    if (key == KeyText && request->buffer) {
        QByteArray bytes = QTextCodec::codecForName(kCodec)->fromUnicode(callbacks->text);
        // The buffer must hold maxLength + 1 bytes: with maxLength 4, "12345" is cut to "1234" and
        // the terminator goes to index 4. A negative maxLength counts as 0 and leaves an empty
        // string.
        bytes.truncate(qMax(request->maxLength, 0));
        std::memcpy(request->buffer, bytes.constData(), size_t(bytes.size()));
        request->buffer[bytes.size()] = '\0';
    }
    return 0;
}

// The library withdraws its screen: a waiting question ends with the closed key and the dialog is
// hidden. If no question waits, the answer left here is wiped by the next onScreen.
void TrSysCallbacks::onClose()
{
    const std::shared_ptr<TrSysCallbacks> callbacks = registered();
    if (!callbacks)
        return;
    QMutexLocker guard(&callbacks->lock);
    if (!callbacks->engine || callbacks->silenced)
        return;
    callbacks->item = -1;
    callbacks->text.clear();
    callbacks->sign = kSignClosed;
    callbacks->hasAnswer = true;
    callbacks->answered.wakeAll();
    emit callbacks->engine->signalHideScreen();
}

TrSysPayment::ProcessingThread::ProcessingThread(TrposxProcFunction proc, const QByteArray &request, QObject *parent)
    : QThread(parent)
    , proc(proc)
    , request(request)
{
}

void TrSysPayment::ProcessingThread::run()
{
    // Without a function or with an empty request the library is not called. The sizes then stay
    // 0, and 10 is the code errorText words as a fault in the thread's parameters.
    if (proc && !request.isEmpty())
        error = proc(request.constData(), &responseSize, &slipSize);
    else
        error = 10;
}

// m_controller is declared before the other members, so it receives this while they do not exist
// yet. Its constructor must not call back into the engine.
TrSysPayment::TrSysPayment(QObject *parent)
    : CardPaymentEngine(parent)
    , m_controller(std::make_unique<TrSysController>(this))
    , m_request(QLatin1String(kCodec))
    , m_sequence(1)
    , m_response(QLatin1String(kCodec))
    , m_library(std::make_unique<LibraryLoader>())
    , m_callbacks(std::make_shared<TrSysCallbacks>())
{
    // signalShowScreen is emitted from the library's thread, and a queued connection can carry a
    // ScrnParams only if the type is registered.
    qRegisterMetaType<ScrnParams>("ScrnParams");
    m_callbacks->engine = this;
    misc::makePath(QStringLiteral("trsys"));
    misc::rotateFile(QStringLiteral("trsys"), QStringLiteral("trpos"), QStringLiteral("log"));
    QMutexLocker guard(&g_registryLock);
    if (!g_registered)
        g_registered = m_callbacks;
}

// The order matters. The registry is emptied first, so new callbacks find no engine; then a
// waiting question is released, as it would otherwise keep the worker blocked and use up the wait
// below; the library is closed only after its call has returned.
TrSysPayment::~TrSysPayment()
{
    const QString source = QStringLiteral("TrSysPayment::~TrSysPayment");
    {
        QMutexLocker guard(&g_registryLock);
        if (g_registered == m_callbacks)
            g_registered.reset();
    }
    {
        // A screen still waiting is cancelled; nothing more reaches this engine.
        QMutexLocker guard(&m_callbacks->lock);
        m_callbacks->engine = nullptr;
        m_callbacks->silenced = true;
        m_callbacks->sign = 0;
        m_callbacks->hasAnswer = true;
        m_callbacks->answered.wakeAll();
    }
    if (m_worker) {
        // A finish signal arriving now must not run slotThreadFinished on an engine being
        // destroyed.
        disconnect(m_worker, nullptr, this, nullptr);
        if (!m_worker->wait(kShutdownWaitMs)) {
            // The call goes on inside the library: it keeps the library and
            // its thread until the process ends.
            logMessage(m_logCategory, LOG_CRIT, QStringLiteral("library call still running at shutdown"), source);
            m_worker->setParent(nullptr);
            m_worker = nullptr;
            (void)m_library.release();
            // m_close is left out on this path, because the library is still inside the request
            // call.
            return;
        }
        // The finished signal is also tied to deleteLater, but deleting the object drops its
        // pending events, so it is not freed twice.
        delete m_worker;
        m_worker = nullptr;
    }
    // Set as soon as init has resolved the functions, whatever m_init then returned. It is null
    // when the library was not loaded completely.
    if (m_close) {
        const int error = m_close();
        if (error != 0)
            logMessage(m_logCategory, LOG_WARN, QStringLiteral("LastError : %1").arg(errorText(error)), source);
    }
    m_library->closeLibrary();
}

// Names, opens and resolves the library, then starts it with the two callbacks. Each failure is
// logged and gives false, but only the start itself changes m_lastError.
bool TrSysPayment::init(const QString &settingsPath, const QString &libraryPath)
{
    const QString source = QStringLiteral("TrSysPayment::init");
    if (!m_library->setLibraryName(libraryPath)) {
        logMessage(m_logCategory, LOG_ERRR, m_library->lastError(), source);
        return false;
    }
    if (!m_library->openLibrary()) {
        logMessage(m_logCategory, LOG_ERRR, QStringLiteral("Open %1 Library error").arg(libraryPath), source);
        return false;
    }
    if (!m_library->resolve(QStringLiteral("TRPOSX_Init"), &m_init)
        || !m_library->resolve(QStringLiteral("TRPOSX_Proc"), &m_proc)
        || !m_library->resolve(QStringLiteral("TRPOSX_GetRsp"), &m_getRsp)
        || !m_library->resolve(QStringLiteral("TRPOSX_Close"), &m_close)) {
        logMessage(m_logCategory, LOG_ERRR, m_library->lastError(), source);
        // The chain stops at the first function it cannot find, so earlier pointers may already be
        // set. They are cleared because the library is closed next, and the destructor would
        // otherwise call m_close in it.
        m_init = nullptr;
        m_proc = nullptr;
        m_getRsp = nullptr;
        m_close = nullptr;
        m_library->closeLibrary();
        return false;
    }
    const QByteArray path = QDir::toNativeSeparators(QDir::cleanPath(settingsPath)).toLatin1();
    m_lastError = m_init(path.constData(), screenCallback, closeCallback);
    if (m_lastError == 0)
        return true;
    logMessage(m_logCategory, LOG_WARN, QStringLiteral("trsys_init LastError : %1").arg(errorText(m_lastError)), source);
    return false;
}

// documentNumber does not reach the terminal: prepare uses the number it is given for voids only
// and numbers other requests with stan().
bool TrSysPayment::processPayment(const CashCurrency &sum, int documentNumber)
{
    return prepare(Payment, sum, documentNumber, QStringLiteral("TrSysPayment::processPayment"), true);
}

bool TrSysPayment::processRefund(const CashCurrency &sum, int documentNumber)
{
    return prepare(Refund, sum, documentNumber, QStringLiteral("TrSysPayment::processRefund"), false);
}

// operationNumber goes out as ECRReceiptNumber and so names the operation to cancel.
bool TrSysPayment::processVoid(const CashCurrency &sum, int operationNumber)
{
    return prepare(Void, sum, operationNumber, QStringLiteral("TrSysPayment::processVoid"), false);
}

// Day closing and service share the message id SRV; SRVsubfunction "1" is what marks this one.
bool TrSysPayment::finishDay()
{
    return prepare(CloseDay, CashCurrency(), 0, QStringLiteral("TrSysPayment::finishDay"), true);
}

bool TrSysPayment::processService(int argument)
{
    Q_UNUSED(argument)
    return prepare(Service, CashCurrency(), 0, QStringLiteral("TrSysPayment::processService"), true);
}

// Builds the request for the given kind in m_request and starts it, or starts a pending
// cancellation first. True means that a worker is running; the outcome comes later through
// makeDecision.
bool TrSysPayment::prepare(Kind kind, const CashCurrency &sum, int number, const QString &source, bool logged)
{
    if (logged)
        logMessage(m_logCategory, LOG_DEBG, QStringLiteral("enter"), source);
    // An abort clears this flag while the library call may still be running. Such a case passes
    // here and is refused by process, which looks at m_worker.
    if (m_processing) {
        if (logged)
            logMessage(m_logCategory, LOG_WARN, QStringLiteral("processing == true"), source);
        return false;
    }
    if (m_controller->currentState() != TrSysController::TSS_PASSIVE) {
        if (logged)
            logMessage(m_logCategory, LOG_WARN,
                       QStringLiteral("invalid state : %1").arg(trsysStateName(m_controller->currentState())), source);
        return false;
    }
    // Indexed by Kind, so the order has to follow that enumeration.
    static const char *const ids[] = {"PUR", "REF", "VOI", "SRV", "SRV"};
    // Only a payment carries an amount to hand on; no earlier one survives.
    amount = 0;
    m_request.clear();
    m_request.setValue(QStringLiteral("MessageID"), QLatin1String(ids[kind]));
    if (kind == Payment || kind == Refund || kind == Void)
        m_request.setValue(QStringLiteral("TransactionAmount"), QString::number(sum.value()));
    if (kind == CloseDay)
        m_request.setValue(QStringLiteral("SRVsubfunction"), QStringLiteral("1"));
    if (kind == Service)
        m_request.setValue(QStringLiteral("SRVsubfunction"), QString());
    // Two is the least width, not a limit: 3 becomes "03", while 123 stays "123".
    m_request.setValue(QStringLiteral("ECRnumber"), QStringLiteral("%1").arg(cashNumber, 2, 10, QLatin1Char('0')));
    // Padded to ten digits below, so 42 is sent as "0000000042".
    const int receipt = kind == Void ? number : stan();
    m_request.setValue(QStringLiteral("ECRReceiptNumber"), QStringLiteral("%1").arg(receipt, 10, 10, QLatin1Char('0')));
    // The request just built stays in m_request, from which resumeOperation can send it once the
    // cancellation is done.
    if (autoVoidPending()) {
        if (logged)
            logMessage(m_logCategory, LOG_INFO, QStringLiteral("start AutoVoid"), source);
        return startAutoVoid();
    }
    if (logged)
        logMessage(m_logCategory, LOG_INFO, QStringLiteral("startOperation"), source);
    // The amount is stored only after a successful start, so a refused one leaves 0. The thread's
    // finish arrives as a queued call, after this assignment.
    const bool started = startOperation();
    if (started && kind == Payment)
        amount = sum.value();
    return started;
}

// Sends m_request as it stands. The controller hears of the start only when the worker runs, so a
// failed start does not move its state.
bool TrSysPayment::startOperation()
{
    const QString source = QStringLiteral("TrSysPayment::startOperation");
    QString id;
    m_request.value(id, QStringLiteral("MessageID"));
    if (process(m_request.serialize(), id)) {
        logMessage(m_logCategory, LOG_DEBG, QStringLiteral("LastError : %1").arg(errorText(m_lastError)), source);
        return m_controller->processEvent(TrSysController::TSS_START_OPERATION);
    }
    logMessage(m_logCategory, LOG_WARN, QStringLiteral("LastError : %1").arg(errorText(m_lastError)), source);
    return false;
}

// Uses a block of its own, so the operation waiting in m_request survives. stan() still names the
// operation to cancel, because neither place that sets the auto-void flag advances the number.
bool TrSysPayment::startAutoVoid()
{
    ParamBlock voidRequest{QLatin1String(kCodec)};
    voidRequest.setValue(QStringLiteral("MessageID"), QStringLiteral("VOI"));
    voidRequest.setValue(QStringLiteral("ECRnumber"), QStringLiteral("%1").arg(cashNumber, 2, 10, QLatin1Char('0')));
    voidRequest.setValue(QStringLiteral("ECRReceiptNumber"), QStringLiteral("%1").arg(stan(), 10, 10, QLatin1Char('0')));
    if (!process(voidRequest.serialize(), QStringLiteral("VOI")))
        return false;
    m_controller->processEvent(TrSysController::TSS_START_AUTOVOID);
    return true;
}

// Starts the worker with a clean slate. Only one worker may exist, because the library's callbacks
// and the result fields serve a single call.
bool TrSysPayment::process(const QByteArray &request, const QString &messageId)
{
    const QString source = QStringLiteral("TrSysPayment::process");
    if (m_worker) {
        logMessage(m_logCategory, LOG_ERRR, QStringLiteral("Thread is running"), source);
        return false;
    }
    m_lastError = 0;
    m_responseLength = 0;
    m_slipLength = 0;
    m_response.clear();
    {
        QMutexLocker guard(&m_callbacks->lock);
        m_callbacks->item = -1;
        m_callbacks->text.clear();
        m_callbacks->sign = 0;
        m_callbacks->hasAnswer = false;
        // Ends the silence an abort imposed. It has to come after the m_worker check, or an
        // abandoned call still running would be heard again, and before the start, or the new
        // call's first screen could be dropped.
        m_callbacks->silenced = false;
    }
    m_sentMessageId = messageId;
    m_worker = new ProcessingThread(m_proc, request);
    // This connection comes before the one to deleteLater, since the slot still reads the results
    // out of the worker.
    connect(m_worker, &QThread::finished, this, &TrSysPayment::slotThreadFinished);
    connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
    m_worker->start(QThread::InheritPriority);
    // A very short call may be over by now. Without isFinished() it would pass for a failed start
    // and its answer would be lost.
    m_processing = m_worker->isRunning() || m_worker->isFinished();
    if (!m_processing) {
        logMessage(m_logCategory, LOG_ERRR, QStringLiteral("Start thread error : "), source);
        delete m_worker;
        m_worker = nullptr;
    }
    return m_processing;
}

// Runs in the engine's thread and takes the results out of the worker before that is deleted.
void TrSysPayment::slotThreadFinished()
{
    ProcessingThread *worker = m_worker;
    // The finish of any worker other than the current one is ignored.
    if (!worker || sender() != worker)
        return;
    // Cleared before anything is decided: makeDecision may start the cancellation, and process
    // refuses while m_worker is set.
    m_worker = nullptr;
    m_lastError = worker->lastError();
    m_responseLength = worker->responseLength();
    m_slipLength = worker->slipLength();
    if (!m_processing) {
        // Abandoned by the timer: its answer still matters when it charged
        // the card, for then the charge has to be cancelled.
        getResponce();
        QString approve;
        if (m_response.value(approve, QStringLiteral("Approve")) && sameText(approve, "Y")
            && (m_sentMessageId == QLatin1String("PUR") || m_sentMessageId == QLatin1String("REF"))) {
            // An approved void or service request sets no flag. With it set, the next prepare
            // sends a void before its own request.
            setAutoVoid(true);
            logMessage(m_logCategory, LOG_CRIT,
                       QStringLiteral("%1 approved after the time-out: cancelled before the next operation")
                           .arg(m_sentMessageId),
                       QStringLiteral("TrSysPayment::slotThreadFinished"));
        }
        return;
    }
    // Reset before makeDecision for the same reason: a call started from there sets it to true
    // again, and a later reset would mark that call as abandoned.
    m_processing = false;
    m_controller->stopTimer();
    getResponce();
    makeDecision(m_slips.isEmpty());
}

// Fetches the response and the slips of the finished call. Both are emptied first, so after a
// failure makeDecision finds no Approve field and treats the operation as unanswered.
void TrSysPayment::getResponce()
{
    const QString source = QStringLiteral("TrSysPayment::getResponce");
    m_slips.clear();
    m_response.clear();
    // The sizes come from the library and are checked before they are used: 0 to 1048576 is
    // accepted, and the additions below cannot overflow.
    const bool sizesValid = m_responseLength >= 0 && m_responseLength <= kMaxResultLength && m_slipLength >= 0
                            && m_slipLength <= kMaxResultLength;
    if (!sizesValid || !m_getRsp) {
        // Nothing is read: the answer counts as missing.
        if (!sizesValid)
            logMessage(m_logCategory, LOG_ERRR,
                       QStringLiteral("result sizes out of range: %1, %2").arg(m_responseLength).arg(m_slipLength),
                       source);
        logMessage(m_logCategory, LOG_ERRR, QStringLiteral("getResponce fail"), source);
        return;
    }
    // The extra byte keeps the data terminated and gives the library a valid pointer even for size
    // 0.
    QByteArray response(m_responseLength + 1, '\0');
    QByteArray slip(m_slipLength + 1, '\0');
    // Replaces the code of the request call. A nonzero code is only logged: the response is parsed
    // all the same, and makeDecision goes by its fields.
    m_lastError = m_getRsp(response.data(), slip.data());
    QTextCodec *codec = QTextCodec::codecForName(kCodec);
    QString slipText = codec->toUnicode(slip.constData(), m_slipLength);
    // The text is decoded by length, so zero bytes within it would otherwise end up in the slips.
    slipText.remove(QChar(0));
    // "A====CUT====B====cut====" gives the two slips "A" and "B": case is ignored, and the empty
    // rest after the last mark is dropped.
    for (const QString &part : slipText.split(kCut, Qt::SkipEmptyParts, Qt::CaseInsensitive))
        m_slips.append(part);
    QString responseText = codec->toUnicode(response.constData(), m_responseLength);
    m_response.parse(responseText);
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("LastError : %1").arg(errorText(m_lastError)), source);
    if (m_lastError == 0)
        logMessage(m_logCategory, LOG_DEBG, QStringLiteral("getResponce success"), source);
    else
        logMessage(m_logCategory, LOG_ERRR, QStringLiteral("getResponce fail"), source);
}

// Turns the parsed response into result fields and a controller event, and returns true only for
// an approval or a finished cancellation. The branches run from no usable answer through approval
// to the special rejections TT, B9 and the reply to a void; what remains is a plain rejection.
bool TrSysPayment::makeDecision(bool noSlips)
{
    const QString source = QStringLiteral("TrSysPayment::makeDecision");
    m_approved = false;
    QString host;
    m_response.value(host, QStringLiteral("VisualHostResponse"));
    resultText = host;
    // Cleared first, so that a response without this field does not keep the code of an earlier
    // one.
    responseCode.clear();
    m_response.value(responseCode, QStringLiteral("ResponseCode"));
    QString approve;
    const bool answered = m_response.value(approve, QStringLiteral("Approve"));
    const bool yes = answered && sameText(approve, "Y");
    const bool no = answered && sameText(approve, "N");
    // The sequence number stays as it is here, and also for TT and B9. Approvals, a cancellation
    // ended by B4 and plain rejections advance it.
    if (!yes && !no) {
        // No answer, or one that is neither: the operation ends unanswered.
        amount = 0;
        setNoAnswerResult();
        logMessage(m_logCategory, LOG_WARN, QStringLiteral("UNKNOWN RESULT == TIMEOUT"), source);
        m_controller->processEvent(TrSysController::TSS_TIMEOUT);
        return false;
    }
    if (yes) {
        // Read before the flag is cleared, as the amount check below needs it too. While the flag
        // is set, prepare sends the void first, so this approval belongs to the void and leaves
        // resultValid and resultCode alone.
        const bool answersAutoVoid = autoVoidPending();
        if (!answersAutoVoid) {
            resultValid = true;
            resultCode = 0;
            logMessage(m_logCategory, LOG_INFO, QStringLiteral("APPROVED : %1").arg(host), source);
        } else {
            setAutoVoid(false);
        }
        incrementStan();
        m_approved = true;
        // The cancellation of an earlier charge carries none of its own.
        if (!answersAutoVoid && amount != 0) {
            emit signalApprovedOperation(amount);
            // Zeroed once handed on, so the same sum cannot be reported twice.
            amount = 0;
        }
        if (noSlips) {
            logMessage(m_logCategory, LOG_INFO, QStringLiteral("APPROVED noslip"), source);
            m_controller->processEvent(TrSysController::TSS_SUCCESS_NO_SLIP);
        } else {
            logMessage(m_logCategory, LOG_INFO, QStringLiteral("APPROVED withslip"), source);
            m_controller->processEvent(TrSysController::TSS_APPROVED);
        }
        return true;
    }
    logMessage(m_logCategory, LOG_NOTE, QStringLiteral("REJECTED : %1 : %2").arg(responseCode, host), source);
    if (sameText(responseCode, "TT")) {
        logMessage(m_logCategory, LOG_NOTE, QStringLiteral("REJECTED TT"), source);
        // Ends like an unanswered operation, with code 2, but keeps the host's own text for the
        // cashier.
        amount = 0;
        resultValid = true;
        resultCode = 2;
        resultText = host;
        m_controller->processEvent(TrSysController::TSS_TIMEOUT);
        return false;
    }
    if (sameText(responseCode, "B9")) {
        logMessage(m_logCategory, LOG_NOTE, QStringLiteral("REJECTED B9 need AUTOVOID"), source);
        // Stored before the void is tried, so the cancellation stays due if the void fails or the
        // process ends first.
        setAutoVoid(true);
        resultCode = 2;
        // The void starts at once only if none has been counted in this operation. A B9 that comes
        // after one ends as a time-out instead, so cancellations cannot follow each other without
        // end; the flag stays set for the next operation.
        const bool firstInOperation = m_controller->autoVoidCount() == 0
                                      && m_controller->currentState() == TrSysController::TSS_PROCESS;
        if (firstInOperation) {
            logMessage(m_logCategory, LOG_NOTE, QStringLiteral("REJECTED start VOID"), source);
            resultValid = false;
            if (startAutoVoid()) {
                // Set after the start, which clears the result.
                resultText = QStringLiteral("Необходима автоотмена");
                resultCode = 2;
                // False here does not end the operation: the void is now running, and its answer
                // comes back through makeDecision.
                return false;
            }
            // The cancellation did not start: the operation ends unanswered.
            amount = 0;
            setNoAnswerResult();
            m_controller->processEvent(TrSysController::TSS_TIMEOUT);
            return false;
        }
        logMessage(m_logCategory, LOG_NOTE, QStringLiteral("REJECTED VOID timeout"), source);
        amount = 0;
        resultValid = true;
        resultText = QStringLiteral("Превышено время ожидания ответа");
        m_controller->processEvent(TrSysController::TSS_TIMEOUT);
        return false;
    }
    QString messageId;
    m_response.value(messageId, QStringLiteral("MessageID"));
    if (sameText(messageId, "VOI") && autoVoidPending()) {
        // B4 in reply to a void counts as a finished cancellation although Approve says N.
        // resultValid is false because this is the void's outcome, not that of the operation asked
        // for.
        if (sameText(responseCode, "B4")) {
            setAutoVoid(false);
            incrementStan();
            m_approved = true;
            resultValid = false;
            resultCode = 0;
            resultText = host;
            logMessage(m_logCategory, LOG_INFO, QStringLiteral("AUTOVOID FINISHED successfully"), source);
            m_controller->processEvent(TrSysController::TSS_APPROVED);
            return true;
        }
        // The flag is left set, so the next operation begins with the void again.
        amount = 0;
        resultValid = false;
        resultCode = -1;
        resultText = kNoAnswer;
        logMessage(m_logCategory, LOG_WARN, QStringLiteral("AUTOVOID TIMEOUT"), source);
        m_controller->processEvent(TrSysController::TSS_TIMEOUT);
        return false;
    }
    // A final refusal uses up the number. Its slip, if there is one, still goes to the controller
    // as a rejection to handle; without slips the event is the one an approval without slips uses.
    incrementStan();
    amount = 0;
    resultValid = true;
    resultCode = 1;
    logMessage(m_logCategory, LOG_NOTE, QStringLiteral("REJECTED : %1 : %2").arg(responseCode, QStringLiteral("UNKNOWN CODE")),
               source);
    m_controller->processEvent(noSlips ? TrSysController::TSS_SUCCESS_NO_SLIP : TrSysController::TSS_REJECTED);
    return false;
}

void TrSysPayment::incrementStan() { m_sequence.increment(); }

void TrSysPayment::setAutoVoid(bool on) { m_sequence.setDateText(on); }

// The codes used here are -1 for no result, 0 for approved, 1 for rejected and 2 for no answer, TT
// or B9.
void TrSysPayment::clearResult()
{
    resultValid = false;
    resultCode = -1;
    resultText.clear();
}

// An unanswered operation still has a valid result: resultValid is true and code 2 tells it from a
// rejection.
void TrSysPayment::setNoAnswerResult()
{
    resultValid = true;
    resultCode = 2;
    resultText = kNoAnswer;
}

void TrSysPayment::initializeSlipPrint()
{
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("startSlipPrint"), QStringLiteral("TrSysPayment::initializeSlipPrint"));
    emit startSlipPrint();
}

void TrSysPayment::operationFinished()
{
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("slips cleared"), QStringLiteral("TrSysPayment::operationFinished"));
    m_slips.clear();
}

// Sends the operation kept in m_request. It gets a fresh number, because the one it was built with
// is the number the cancellation used.
void TrSysPayment::resumeOperation()
{
    incrementStan();
    QString id;
    m_request.value(id, QStringLiteral("MessageID"));
    // A void names the operation it cancels, not a sequence number.
    if (id != QLatin1String("VOI"))
        m_request.setValue(QStringLiteral("ECRReceiptNumber"), QStringLiteral("%1").arg(stan(), 10, 10, QLatin1Char('0')));
    logMessage(m_logCategory, LOG_INFO, QStringLiteral("STAN : %1").arg(stan()),
               QStringLiteral("TrSysPayment::modifyStanSetParams"));
    process(m_request.serialize(), id);
}

// Sets the whole answer under one lock, so the woken thread cannot see half of it. If no question
// is waiting, the next onScreen discards it.
void TrSysPayment::recordAnswer(int item, const QString &text, int sign, ThenLibrary then)
{
    QMutexLocker guard(&m_callbacks->lock);
    if (then == ThenLibrary::Silenced)
        m_callbacks->silenced = true;
    m_callbacks->item = item;
    m_callbacks->text = text;
    m_callbacks->sign = sign;
    m_callbacks->hasAnswer = true;
    m_callbacks->answered.wakeAll();
}

void TrSysPayment::userGuiFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign)
{
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("TrSysPayment::userGuiFinished"));
    recordAnswer(item, text, int(sign));
    // Emitted after recordAnswer has released the lock, so a slot called from here can enter the
    // engine again.
    emit signalHideScreen();
}

// Does not stop the library call. Clearing m_processing marks it as abandoned, while m_worker
// stays set; isBusy() therefore remains true and new operations are refused until
// slotThreadFinished has dealt with the late answer.
void TrSysPayment::abortProcess()
{
    const QString source = QStringLiteral("TrSysPayment::abortProcess");
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("enter"), source);
    m_processing = false;
    // The operation ends unanswered: its amount is not handed on.
    amount = 0;
    recordAnswer(-1, QString(), PayScreen::SAS_CANCEL, ThenLibrary::Silenced);
    emit signalHideScreen();
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("exit"), source);
}

void TrSysPayment::setNumericParameter(int id, int value)
{
    if (id != 1)
        return;
    constexpr int kMinimumSeconds = 180;
    // A value of 60 is raised to 180 and passed on as 180000 ms; 300 becomes 300000 ms.
    const int seconds = value <= kMinimumSeconds ? kMinimumSeconds : value;
    m_controller->setTimeout(seconds * 1000);
    logMessage(m_logCategory, LOG_INFO, QStringLiteral("set timeout %1").arg(seconds),
               QStringLiteral("TrSysPayment::setNumericParameter"));
}

void TrSysPayment::setStringParameter(int id, const QString &value)
{
    if (id == 1)
        m_sequence.setStoragePath(value);
}

// Hands out a copy and keeps the slips, so it can be called again until printing ends or the next
// response replaces them. Without slips the caller's list is not touched.
bool TrSysPayment::getReceipts(QStringList &slips)
{
    const QString source = QStringLiteral("TrSysPayment::getReceipts");
    if (m_slips.isEmpty()) {
        logMessage(m_logCategory, LOG_DEBG, QStringLiteral("receipts.isEmpty"), source);
        return false;
    }
    slips = m_slips;
    // The slips carry card data: only their number and sizes are logged.
    QStringList sizes;
    for (const QString &slip : m_slips)
        sizes << QString::number(slip.size());
    logMessage(m_logCategory, LOG_DEBG,
               QStringLiteral("receipts : %1 (%2 characters)").arg(m_slips.size()).arg(sizes.join(QStringLiteral(", "))),
               source);
    return true;
}

void TrSysPayment::slipPrintFinished()
{
    m_slips.clear();
    m_controller->processEvent(TrSysController::TSS_PRINT_FINISHED);
}

// Affects the amount and the controller only: a running worker and the slips stay as they are.
void TrSysPayment::reset()
{
    amount = 0;
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("reset"), QStringLiteral("TrSysController::reset"));
    m_controller->reset();
}

QString TrSysPayment::errorText(int code)
{
    const char *context = "TrSysPayment";
    switch (code) {
    case 0: return QCoreApplication::translate(context, "Успешное завершение");
    case 1: return QCoreApplication::translate(context, "Невозможно открыть конфигурационный файл");
    case 2: return QCoreApplication::translate(context, "Ошибка обработки входных параметров (файла)");
    case 3: return QCoreApplication::translate(context, "Ошибка создания выходных параметров (файла)");
    case 4: return QCoreApplication::translate(context, "Ошибка создания образа карт-чека");
    case 5: return QCoreApplication::translate(context, "Невозможно открыть порт к POS-терминалу");
    case 6: return QCoreApplication::translate(context, "Ошибка в параметрах вызова");
    case 7: return QCoreApplication::translate(context, "Ошибка во входных данных");
    case 10: return QCoreApplication::translate(context, "Ошибка в параметрах при вызове объекта - потока");
    default: break;
    }
    // The diagnostic bits are not decoded: 130 gives the same text as 128, though its bits 0-6
    // hold 2.
    if (code >= 128 && code <= 255)
        return QCoreApplication::translate(context, "Сработал таймаут. Биты 0-6 содержат код диагностики");
    return QCoreApplication::translate(context, "Неизвестная ошибка");
}

// Builds the expression the input must match. Lengths 4 and 6 without other flags give \d{4,6}; a
// decimal field with 1 and 10 gives (\d{0,8}([.,]\d{0,2})?), where the whole part is two digits
// shorter to leave room for those after the separator.
QString TrSysPayment::buildInputPattern(int minLength, int maxLength, int flags, bool decimal)
{
    // The library's lengths are bounded before any arithmetic on them.
    const int shortest = qBound(0, minLength, kMaxInputLength);
    // A maximum below the minimum would refuse every key ("\\d{10,5}").
    const int longest = qMax(qBound(0, maxLength, kMaxInputLength), shortest);
    QString pattern;
    if (decimal)
        pattern = QStringLiteral("(\\d{%1,%2}([.,]\\d{0,%3})?)").arg(qMax(shortest - 2, 0)).arg(qMax(longest - 2, 0)).arg(2);
    else
        pattern = QStringLiteral("\\%3{%1,%2}")
                      .arg(shortest)
                      .arg(longest)
                      .arg((flags & TRPOSX_FLAG_WORD_CHARS) ? QStringLiteral("w") : QStringLiteral("d"));
    // The empty alternative is added around the finished pattern, so it works for either form:
    // \d{4,6} becomes (.{0}|\d{4,6}).
    if (flags & TRPOSX_FLAG_MAY_BE_EMPTY)
        pattern = QStringLiteral("(.{0}|%1)").arg(pattern);
    return pattern;
}

// Reads only the request and needs neither engine nor lock, so onScreen can call it before it
// knows whether anyone is listening.
ScrnParams TrSysPayment::buildScreen(const TrposxScreen &request)
{
    ScrnParams screen;
    screen.title = fromLibrary(request.title);
    QStringList lines;
    for (const char *line : request.lines) {
        const QString text = fromLibrary(line);
        if (!text.isEmpty())
            lines << text;
    }
    switch (request.type) {
    case TRPOSX_SCREEN_AMOUNT:
    case TRPOSX_SCREEN_TEXT:
    case TRPOSX_SCREEN_AMOUNT2: {
        screen.textLines = lines;
        // At most three bytes of the label are read, so it need not end in a zero.
        if (request.type == TRPOSX_SCREEN_AMOUNT)
            screen.inputLabel = QTextCodec::codecForName(kCodec)->toUnicode(request.label, int(qstrnlen(request.label, 3)));
        screen.inputText = fromLibrary(request.initialText);
        // Both amount types accept a decimal separator; the text type takes digits or word
        // characters, depending on the flags.
        screen.inputPattern = buildInputPattern(request.minLength, request.maxLength, request.flags,
                                                request.type != TRPOSX_SCREEN_TEXT);
        screen.echoMode = request.flags & TRPOSX_FLAG_HIDDEN;
        screen.visibleBlocks = 7;
        screen.awaitsAnswer = true;
        break;
    }
    case TRPOSX_SCREEN_QUESTION:
        screen.textLines = lines;
        // Both answers are kept even when one is empty, so the item numbers stay 0 and 1 and
        // answerKeyCode maps them to the first two digit keys.
        screen.menuItems = QStringList{fromLibrary(request.firstAnswer), fromLibrary(request.secondAnswer)};
        screen.visibleBlocks = 11;
        screen.awaitsAnswer = true;
        break;
    case TRPOSX_SCREEN_MENU:
        screen.menuItems = lines;
        screen.visibleBlocks = 9;
        screen.awaitsAnswer = true;
        break;
    // Any other type is a plain message: onScreen shows it and returns without waiting or setting
    // a key.
    default:
        screen.textLines = lines;
        screen.visibleBlocks = 3;
        screen.awaitsAnswer = false;
        break;
    }
    return screen;
}

// Translates the cashier's answer into one key. The text plays no part here, as onScreen copies it
// into the library's buffer itself.
int TrSysPayment::answerKeyCode(int item, const QString &text, int sign)
{
    Q_UNUSED(text)
    switch (sign) {
    case PayScreen::SAS_TEXT: return KeyText;
    // Item 3 becomes the digit key 3. There is no digit for -1 or 10, so these cancel.
    case PayScreen::SAS_ITEM: return item >= 0 && item <= 9 ? TRPOSX_KEY_DIGIT0 + item : KeyCancel;
    case kSignClosed: return KeyClosed;
    // An unknown sign cancels, so an answer that is not understood never confirms anything.
    default: return KeyCancel;
    }
}
