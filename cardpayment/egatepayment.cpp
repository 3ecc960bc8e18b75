/*
 * Runs card operations through a gateway library loaded at run time, with the blocking request on
 * a worker thread. An operation becomes a line of text, goes through sendOperation and
 * sendRequest, and comes back in slotThreadFinished, which fetches the receipt, closes the
 * session, judges the answer and emits startSlipPrint. If the time limit passes first, the
 * operation ends for the desk only: m_thread stays set and blocks new requests until the late
 * answer reaches finishAbandoned. Approved slips are also kept in a store until slipPrintFinished
 * empties it.
 */
#include "cardpayment/egatepayment.h"

#include "core/libraryloader.h"
#include "core/logwriter.h"
#include "receipt/stringliststream.h"

#include <QDir>
#include <QFile>
#include <QTextCodec>
#include <QTimer>

namespace {

// These values are sent to the library as the second field of the request line, so they cannot be
// renumbered freely.
enum EgateOperation {
    OpPayment = 1,
    OpVoid = 2,
    OpRefund = 3,
    OpCloseDay = 4,
    OpWorkingKey = 5,
    OpReportShort = 33,
    OpReportFull = 34,
    OpLoadParams = 35,
    OpLoadSoft = 36
};

// The values from 0 up are positions in the menu built by processService, so both lists must
// change together. The last menu line, position 7, has no constant and ends in the default branch
// of userGuiFinished.
enum MenuItem {
    ItemCloseDay = 0,
    ItemWorkingKey,
    ItemLoadParams,
    ItemLoadSoft,
    ItemReportShort,
    ItemReportFull,
    ItemVoidByNumber,
    ItemNumberTyped = -1
};

} // namespace

// The thread gets its own copies of the request, session and mode, so run() reads no member of the
// engine while the desk goes on using it.
EgatePayment::ProcessingThread::ProcessingThread(EgAuthRequestFunction request, const QString &text, int session,
                                                 int mode, QTextCodec *codec)
    : authRequest(request)
    , request(text)
    , session(session)
    , mode(mode)
    , codec(codec)
{
}

void EgatePayment::ProcessingThread::run()
{
    // Leaving here keeps the response empty, which isApproved takes as a refusal.
    if (!authRequest || request.isEmpty() || session == 0 || !codec)
        return;
    // The bytes are held in a variable because the library reads them through a bare pointer for
    // the whole call.
    const QByteArray line = request.toLocal8Bit();
    const char *answer = authRequest(session, mode, line.constData());
    responseText = answer ? codec->toUnicode(answer) : QString();
}

EgatePayment::EgatePayment(QObject *parent)
    : CardPaymentEngine(parent)
    , m_library(std::make_unique<LibraryLoader>())
    , m_codec(QTextCodec::codecForName("Windows-1251"))
{
    // One shot per request: sendRequest starts the timer, slotThreadFinished stops it.
    m_limit.setSingleShot(true);
    m_limit.setInterval(kOperationLimitMs);
    connect(&m_limit, &QTimer::timeout, this, &EgatePayment::slotLimitReached);
}

EgatePayment::~EgatePayment()
{
    if (m_thread) {
        // Without this, the end of the thread could call slotThreadFinished on an object that is
        // being destroyed.
        disconnect(m_thread, nullptr, this, nullptr);
        if (!m_thread->wait(m_shutdownWaitMs)) {
            // The request goes on inside the library: the library and the
            // thread stay until the process ends.
            logMessage(m_logCategory, LOG_CRIT, QStringLiteral("request still running at shutdown"),
                       QStringLiteral("EgatePayment::~EgatePayment"));
            (void)m_library.release();
            // Leaving here also skips closeSession, since the running request still uses the
            // session. The thread has no parent, so it is not deleted along with the engine;
            // destroying a running QThread would abort the program.
            return;
        }
        delete m_thread;
    }
    closeSession();
}

QString EgatePayment::fromLibrary(const char *text) const { return text ? m_codec->toUnicode(text) : QString(); }

// The steps depend on each other: the name, then opening, then the functions. The first failure
// returns false, and createEngine then deletes the engine.
bool EgatePayment::init(const QString &configPath, const QString &libraryPath)
{
    const QString source = QStringLiteral("EgatePayment::init");
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("CfgFile: %1, libraryname: %2").arg(configPath, libraryPath),
               source);
    m_configPath = configPath;
    m_codec = QTextCodec::codecForName("Windows-1251");
    if (!m_library->setLibraryName(libraryPath)) {
        logMessage(m_logCategory, LOG_ERRR, QStringLiteral("Cannot setLibraryName %1").arg(libraryPath), source);
        return false;
    }
    if (!m_library->openLibrary()) {
        logMessage(m_logCategory, LOG_ERRR, QStringLiteral("Open %1 Library error").arg(libraryPath), source);
        return false;
    }
    // One missing function makes the engine unusable, and the search stops at the first that is
    // not found.
    if (!m_library->resolve(QStringLiteral("egGetVersion"), &m_getVersion)
        || !m_library->resolve(QStringLiteral("egGetVersionDescription"), &m_getVersionDescription)
        || !m_library->resolve(QStringLiteral("egGetLastError"), &m_getLastError)
        || !m_library->resolve(QStringLiteral("egGetErrorDescription"), &m_getErrorDescription)
        || !m_library->resolve(QStringLiteral("egInitInstance"), &m_initInstance)
        || !m_library->resolve(QStringLiteral("egReleaseInstance"), &m_releaseInstance)
        || !m_library->resolve(QStringLiteral("egAuthRequest"), &m_authRequest)
        || !m_library->resolve(QStringLiteral("egGetAuthReceipt"), &m_getAuthReceipt)) {
        logMessage(m_logCategory, LOG_ERRR, m_library->lastError(), source);
        return false;
    }
    logMessage(m_logCategory, LOG_DEBG,
               QStringLiteral("Successfully loaded. Library version: %1").arg(fromLibrary(m_getVersionDescription())),
               source);
    // Keeps the folder with its slash: "emvgate/emvgate.cfg" gives "emvgate/", and a bare file
    // name gives an empty string.
    const int slash = configPath.lastIndexOf(QLatin1Char('/'));
    m_store.setName(slash >= 0 ? configPath.left(slash + 1) : QString());
    // Slips that were saved but not reported as printed before the last exit are loaded again, so
    // getReceipts can offer them.
    if (m_store.beginRead()) {
        readStringList(m_store.readStream(), m_slips);
        m_store.endRead();
    }
    return true;
}

// The line holds the desk number, operation code, sum in hundredths and document number. Desk 1
// paying 150.00 on document 27 sends "1 1 15000 27".
bool EgatePayment::processPayment(const CashCurrency &sum, int documentNumber)
{
    return sendOperation(OpPayment, QStringLiteral("%1 %2 %3 %4").arg(cashNumber).arg(OpPayment).arg(sum.value()).arg(documentNumber),
                         sum.value());
}

bool EgatePayment::processRefund(const CashCurrency &sum, int documentNumber)
{
    return sendOperation(OpRefund, QStringLiteral("%1 %2 %3 %4").arg(cashNumber).arg(OpRefund).arg(sum.value()).arg(documentNumber),
                         sum.value());
}

// The last field is the number of the operation to cancel, not that of the current document.
bool EgatePayment::processVoid(const CashCurrency &sum, int operationNumber)
{
    return sendOperation(OpVoid, QStringLiteral("%1 %2 %3 %4").arg(cashNumber).arg(OpVoid).arg(sum.value()).arg(operationNumber),
                         sum.value());
}

// Operations without money send only two fields, such as "1 5" for desk 1, and pass 0 so that no
// sum is handed on when they are approved.
bool EgatePayment::openDay() { return sendOperation(OpWorkingKey, QStringLiteral("%1 %2").arg(cashNumber).arg(OpWorkingKey), 0); }
bool EgatePayment::finishDay() { return sendOperation(OpCloseDay, QStringLiteral("%1 %2").arg(cashNumber).arg(OpCloseDay), 0); }
bool EgatePayment::reportShort() { return sendOperation(OpReportShort, QStringLiteral("%1 %2").arg(cashNumber).arg(OpReportShort), 0); }
bool EgatePayment::reportFull() { return sendOperation(OpReportFull, QStringLiteral("%1 %2").arg(cashNumber).arg(OpReportFull), 0); }
bool EgatePayment::loadParams() { return sendOperation(OpLoadParams, QStringLiteral("%1 %2").arg(cashNumber).arg(OpLoadParams), 0); }
bool EgatePayment::loadSoft() { return sendOperation(OpLoadSoft, QStringLiteral("%1 %2").arg(cashNumber).arg(OpLoadSoft), 0); }

// True promises that startSlipPrint will follow, even when no session can be opened: sendRequest
// reports that failure through the signal, not through the return value. The code and the sum are
// set before sendRequest because its failure path resets both.
bool EgatePayment::sendOperation(int code, const QString &request, int sum)
{
    const QString source = QStringLiteral("EgatePayment::sendOperation");
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("enter"), source);
    if (m_thread) {
        // Also after the host was told the request ended: the gateway is
        // still busy with it.
        logMessage(m_logCategory, LOG_WARN, QStringLiteral("request refused: one is running"), source);
        return false;
    }
    m_operation = code;
    // Only a money operation has an amount to hand on; no earlier one survives.
    amount = sum;
    sendRequest(request);
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("exit"), source);
    return true;
}

// Only shows the menu; nothing is sent to the gateway until the cashier's choice arrives in
// userGuiFinished.
bool EgatePayment::processService(int argument)
{
    Q_UNUSED(argument)
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("EgatePayment::processService"));
    if (m_thread) {
        logMessage(m_logCategory, LOG_WARN, QStringLiteral("service menu refused: a request is running"),
                   QStringLiteral("EgatePayment::processService"));
        return false;
    }
    ScrnParams screen;
    screen.title = QStringLiteral("Выберите операцию");
    screen.menuItems = QStringList{QStringLiteral("Сверка"),       QStringLiteral("Запрос рабочего ключа"),
                                   QStringLiteral("Загрузка параметров"), QStringLiteral("Загрузка ПО"),
                                   QStringLiteral("Краткий отчёт"), QStringLiteral("Полный отчёт"),
                                   QStringLiteral("Отмена по номеру"), QStringLiteral("Назад")};
    screen.visibleBlocks = ScrnParams::BlockTitle | ScrnParams::BlockMenu;
    emit signalShowScreen(screen);
    return true;
}

// Each answer leads to an operation, to a further screen or to signalFinished. The host waits for
// one of these, so a new menu item must end in one of them too.
void EgatePayment::userGuiFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign)
{
    Q_UNUSED(sign)
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("enter item: %1").arg(item),
               QStringLiteral("EgatePayment::userGuiFinished"));
    switch (item) {
    case ItemCloseDay:
        finishDay();
        return;
    case ItemWorkingKey:
        openDay();
        return;
    case ItemLoadParams:
        loadParams();
        return;
    case ItemLoadSoft:
        loadSoft();
        return;
    case ItemReportShort:
        reportShort();
        return;
    case ItemReportFull:
        reportFull();
        return;
    // The typed number comes back in a second call of this method, with ItemNumberTyped as the
    // item.
    case ItemVoidByNumber: {
        ScrnParams screen;
        screen.title = QStringLiteral("Введите номер");
        screen.inputLabel = QStringLiteral("Номер чека");
        screen.inputText = QStringLiteral("0");
        screen.inputPattern = QStringLiteral("[0-9]{1,12}");
        screen.visibleBlocks = ScrnParams::BlockTitle | ScrnParams::BlockInput;
        emit signalShowScreen(screen);
        return;
    }
    case ItemNumberTyped:
        if (!text.isEmpty()) {
            // The input screen asks for no sum, so a fixed CashCurrency(1) goes out with the
            // number.
            processVoid(CashCurrency(1), text.toInt());
            return;
        }
        break;
    default:
        break;
    }
    // Reached by the way back, an unknown item or an empty number. No request was started, so no
    // startSlipPrint will come and the host has to be released here.
    emit signalFinished();
}

// Gives a copy and keeps the slips, so they can be asked for again until slipPrintFinished or the
// next request clears them. The caller's list is overwritten even when the result is false.
bool EgatePayment::getReceipts(QStringList &slips)
{
    const QString source = QStringLiteral("EgatePayment::getReceipts");
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("enter"), source);
    slips = m_slips;
    if (m_slips.isEmpty()) {
        logMessage(m_logCategory, LOG_DEBG, QStringLiteral("No slip exit"), source);
        return false;
    }
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("Whith slip exit"), source);
    return true;
}

void EgatePayment::slipPrintFinished()
{
    const QString source = QStringLiteral("EgatePayment::slipPrintFinished");
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("enter"), source);
    m_slips.clear();
    // Writes the empty list over the stored one; otherwise the next start would offer slips that
    // have already been printed.
    saveSlips();
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("exit"), source);
}

void EgatePayment::saveSlips()
{
    // If the store cannot be written, the slips remain in memory: they can still be printed, but
    // not after a restart.
    if (!m_store.beginWrite())
        return;
    writeStringList(m_store.writeStream(), m_slips);
    // Finished at once, so saved slips survive a crash.
    m_store.endWrite();
    // The slips carry the authorisation code.
    for (const QString &name : m_store.fileNames()) {
        if (QFile::exists(name))
            QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
    }
}

bool EgatePayment::sendRequest(const QString &request)
{
    const QString source = QStringLiteral("EgatePayment::sendRequest");
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("enter"), source);
    // The old result is withdrawn first, so getResult returns false while the request runs.
    resultValid = false;
    resultCode = -1;
    ScrnParams screen;
    screen.title = QStringLiteral("Пожалуйста, подождите");
    screen.textLines = QStringList{QString(), QStringLiteral("Операция выполняется...")};
    // Sent before openSession, which calls the library on this thread and may hold it for a while.
    emit signalShowScreen(screen);
    openSession();
    // The result stays invalid with code -1 on this path, which tells a request that was not sent
    // from one the gateway refused (valid, code 1).
    if (m_session == 0) {
        const int error = m_getLastError ? m_getLastError(0) : 0;
        logMessage(m_logCategory, LOG_DEBG,
                   QStringLiteral("init failed with error %1: ").arg(error)
                       + (m_getErrorDescription ? fromLibrary(m_getErrorDescription(error)) : QString()),
                   source);
        resultText = QStringLiteral("Ошибка инициализации: ");
        m_operation = -1;
        amount = 0;
        // After the starting call has returned: the host records the
        // operation only then.
        QTimer::singleShot(0, this, [this] { emit startSlipPrint(); });
    } else {
        logMessage(m_logCategory, LOG_DEBG, QStringLiteral("init success, sessionId %1").arg(m_session), source);
        logMessage(m_logCategory, LOG_DEBG, QStringLiteral("request %1").arg(request), source);
        resultText.clear();
        m_slips.clear();
        m_response.clear();
        m_thread = new ProcessingThread(m_authRequest, request, m_session, m_mode, m_codec);
        // Connected before the start, so that even a very short run is noticed. The signal comes
        // from the worker thread and is queued to the engine's own thread, so the slot needs no
        // lock for the members it changes.
        connect(m_thread, &QThread::finished, this, &EgatePayment::slotThreadFinished);
        // Reset for the new request; a leftover flag would send its answer to finishAbandoned and
        // the desk would not hear of it.
        m_abandoned = false;
        m_thread->start(QThread::InheritPriority);
        // The limit covers the request only, not the opening of the session.
        m_limit.start();
    }
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("exit"), source);
    return true;
}

// Returns nothing: the caller checks m_session, where 0 means that no session is open.
void EgatePayment::openSession()
{
    const QString source = QStringLiteral("EgatePayment::openSession");
    // A session is still open here when the library returned 0 for its release; it is then used
    // again.
    if (m_session != 0) {
        logMessage(m_logCategory, LOG_DEBG, QStringLiteral("Session is already open"), source);
        return;
    }
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("Session is not open"), source);
    if (!m_initInstance) {
        logMessage(m_logCategory, LOG_DEBG, QStringLiteral("Init function is not loaded"), source);
        return;
    }
    const QString path = QDir::toNativeSeparators(QDir::cleanPath(m_configPath));
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("Opening session with %1").arg(path), source);
    const QByteArray latin = path.toLatin1();
    m_session = m_initInstance(latin.constData());
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("Session opened: %1").arg(m_session), source);
}

// Gives the library's release result, or 0 when there was nothing to release or no function for
// it. It leaves m_session as it is: the callers set it to 0 only after a non-zero result.
int EgatePayment::closeSession()
{
    const QString source = QStringLiteral("EgatePayment::closeSession");
    if (m_session == 0) {
        logMessage(m_logCategory, LOG_DEBG, QStringLiteral("Session is not open"), source);
        return 0;
    }
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("Session is open: %1").arg(m_session), source);
    if (!m_releaseInstance) {
        logMessage(m_logCategory, LOG_DEBG, QStringLiteral("release function is not loaded"), source);
        return 0;
    }
    return m_releaseInstance(m_session);
}

// Takes the first non-empty piece between quotes as the code. An answer starting with "000" in
// quotes gives 0 and is approved. An empty answer, or a first piece that is not a whole number, is
// a refusal.
bool EgatePayment::isApproved(const QString &response)
{
    const QStringList pieces = response.split(QLatin1Char('"'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return false;
    bool ok = false;
    const int code = pieces.first().trimmed().toInt(&ok, 10);
    return ok && (code == 0 || code == 3 || code == 20 || code == 959);
}

// Reads the number after the receipt word up to the end of that line. In a slip "Bank", line
// break, "Чек 0123", line break, the word is at 5, the digits run from 9 to 13, and the result is
// 123.
int EgatePayment::receiptNumberOf(const QString &slip)
{
    const int at = slip.indexOf(QStringLiteral("Чек"));
    // The word must have text before it: at position 0 it counts as not found. 0 stands for no
    // number.
    if (at <= 0)
        return 0;
    // Three letters and one separating character.
    const int from = at + 4;
    int to = slip.indexOf(QLatin1Char('\n'), from);
    if (to < 0)
        to = slip.size();
    return slip.mid(from, to - from).toInt();
}

void EgatePayment::slotLimitReached()
{
    // The timeout may arrive when the request is already over or already given up; ending it twice
    // would emit startSlipPrint twice.
    if (!m_thread || m_abandoned)
        return;
    // The request cannot be taken back from the library: the host's
    // operation ends here, the gateway's when the call returns.
    logMessage(m_logCategory, LOG_ERRR,
               QStringLiteral("request %1 unanswered after %2 ms: ended for the desk").arg(m_operation).arg(m_limit.interval()),
               QStringLiteral("EgatePayment::slotLimitReached"));
    // From here m_thread alone keeps the gateway marked as busy, and sendOperation refuses new
    // requests until the call returns.
    m_abandoned = true;
    // The sum is moved aside for the late message, and amount is cleared so that it cannot be
    // handed on as approved.
    m_abandonedAmount = amount;
    amount = 0;
    m_operation = -1;
    m_slips.clear();
    // A valid result with a code other than 0 tells the host that the operation ended without
    // approval.
    resultValid = true;
    resultCode = 2;
    resultText = QStringLiteral("Превышено максимальное время ожидания ответа терминала. Проверьте терминал.");
    // The slip list is empty, so getReceipts returns false and the host has only the result text
    // to show.
    emit startSlipPrint();
}

void EgatePayment::slotThreadFinished()
{
    const QString source = QStringLiteral("EgatePayment::slotThreadFinished");
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("enter"), source);
    m_limit.stop();
    // Read before the thread is given up. m_thread is cleared before the signals below, because as
    // long as it is set sendOperation turns every request down.
    const QString response = m_thread->response();
    m_thread->deleteLater();
    m_thread = nullptr;
    if (m_abandoned) {
        finishAbandoned(response);
        return;
    }
    m_response = response;
    resultValid = true;
    // The receipt belongs to the open session, so it is fetched before closeSession.
    const QString slip = fromLibrary(m_getAuthReceipt(m_session));
    // Without a receipt the answer itself becomes the slip, so the list has an entry for the
    // first() calls that follow.
    m_slips << (slip.isEmpty() ? m_response : slip);
    m_receiptNumber = receiptNumberOf(m_slips.first());
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("slip length %1").arg(m_slips.first().size()), source);
    const int released = closeSession();
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("Egate release result %1").arg(released), source);
    // After a result of 0 the number is kept and openSession goes on with the same session.
    if (released != 0)
        m_session = 0;
    logMessage(m_logCategory, LOG_DEBG,
               QStringLiteral("Request result field: %1").arg(m_response.split(QLatin1Char('"'), Qt::SkipEmptyParts).value(0)),
               source);
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("EgatePayment::testAuthResult"));
    resultText = m_response;
    resultCode = isApproved(m_response) ? 0 : 1;
    if (resultCode == 0) {
        // Approved money operations get a second copy of the slip; closing the day, reports and
        // loading keep a single one.
        if ((m_operation == OpPayment || m_operation == OpVoid || m_operation == OpRefund) && !m_slips.isEmpty())
            m_slips << m_slips.first();
        // Saved before the host hears of the approval, so a crash while it reacts or prints does
        // not lose the slips. Slips of refused operations are not saved.
        saveSlips();
        // Sent before startSlipPrint and before amount is cleared, so the host knows the approved
        // sum when it starts printing. Operations without money send 0.
        emit signalApprovedOperation(amount);
    }
    amount = 0;
    emit startSlipPrint();
    m_operation = -1;
}

// The desk was already told that this operation ended, so neither the result nor the slip list is
// changed and startSlipPrint is not emitted again. Only a late approval is reported, since money
// may have moved without the desk's record.
void EgatePayment::finishAbandoned(const QString &response)
{
    const QString source = QStringLiteral("EgatePayment::slotThreadFinished");
    // The flag and the kept sum are cleared first, so that even an unapproved answer leaves the
    // engine ready for the next request.
    m_abandoned = false;
    const int lateAmount = m_abandonedAmount;
    m_abandonedAmount = 0;
    const QString slip = fromLibrary(m_getAuthReceipt(m_session));
    const int released = closeSession();
    if (released != 0)
        m_session = 0;
    if (!isApproved(response)) {
        logMessage(m_logCategory, LOG_WARN, QStringLiteral("a request ended for the desk came back unapproved"), source);
        return;
    }
    const int receipt = receiptNumberOf(slip.isEmpty() ? response : slip);
    QString what = QStringLiteral("Терминал одобрил операцию");
    // The sum and the receipt number are named only when known: a late day closing has no sum, and
    // a slip without a readable number gives 0.
    if (lateAmount != 0)
        what += QStringLiteral(" на сумму %1").arg(CashCurrency(lateAmount).toString());
    if (receipt != 0)
        what += QStringLiteral(" (чек %1)").arg(receipt);
    const QString text =
        what + QStringLiteral(" после окончания ожидания. В кассе она не учтена: проверьте терминал.");
    logMessage(m_logCategory, LOG_CRIT,
               QStringLiteral("approved after the desk's time limit: amount %1, receipt %2")
                   .arg(CashCurrency(lateAmount).toString())
                   .arg(receipt),
               source);
    emit signalLateApproval(text);
}
