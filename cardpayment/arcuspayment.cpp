/*
 * Runs an external card-payment program, one process per operation, and turns the files it leaves
 * into a result and a slip. Each operation goes through startProcess, which clears the old result,
 * moves old files aside and launches the program; the outcome comes later, in programFinished. A
 * payment whose result or slip could not be read, and which was not declined, is followed by an
 * automatic void that takes the same path with m_autoVoid set. The end is announced through
 * startSlipPrint, and slipPrintFinished then puts the files away.
 */
#include "cardpayment/arcuspayment.h"

#include "core/logwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// These numbers go to the program in its /o argument, so they cannot be renumbered freely.
enum ArcusOperation { OpPayment = 1, OpVoidLast = 2, OpRefund = 3, OpCloseDay = 12, OpService = 98 };

// Renames within the file's own directory; the old target goes first.
void keepAs(const QString &path, const QString &name)
{
    // With no new file, the copy kept earlier stays as it is.
    if (!QFile::exists(path))
        return;
    const QString target = QFileInfo(path).dir().filePath(name);
    // QFile::rename does not overwrite, so an existing target would make it fail and leave the old
    // result in place.
    QFile::remove(target);
    QFile::rename(path, target);
}
} // namespace

ArcusPayment::ArcusPayment(QObject *parent)
    : ProgramCardPayment(QStringLiteral("Arcus_Payment"), QStringLiteral("ArcusPayment"),
                         {QStringLiteral("CommandLineTool"), QStringLiteral("arcus"), QStringLiteral("rc.out"),
                          QStringLiteral("cheq.out"), QStringLiteral("Enter"), QStringLiteral("Enter")},
                         parent)
{
}

bool ArcusPayment::init(const QString &first, const QString &second)
{
    Q_UNUSED(first)
    Q_UNUSED(second)
    note(LOG_DEBG, QStringLiteral("Enter"), __func__);
    // Valid with code -1: no program is started here and no outcome is known yet.
    resultValid = true;
    resultCode = -1;
    resultText.clear();
    return true;
}

QString ArcusPayment::arcusOperationName(int code)
{
    switch (code) {
    case OpPayment:
        return QStringLiteral("PAYMENT");
    case OpVoidLast:
        return QStringLiteral("VOIDLAST");
    case OpRefund:
        return QStringLiteral("REFUND");
    case OpCloseDay:
        return QStringLiteral("CLOSEDAY");
    case OpService:
        return QStringLiteral("SERVICE");
    default:
        return QStringLiteral("Unkown");
    }
}

// Accepts any decimal text equal to zero: "0", "000", or "00" with a line break after it. Empty or
// non-numeric text is no approval.
bool ArcusPayment::isApprovalCode(const QString &code)
{
    bool ok = false;
    const int value = code.trimmed().toInt(&ok, 10);
    return ok && value == 0;
}

// True means only that the program is running; whether the payment was approved is known in
// programFinished.
bool ArcusPayment::processPayment(const CashCurrency &sum, int documentNumber)
{
    Q_UNUSED(documentNumber)
    note(LOG_DEBG, QStringLiteral("Payment arg amount=[%1]").arg(sum.value()), __func__);
    return startProcess(OpPayment, sum);
}

bool ArcusPayment::processRefund(const CashCurrency &sum, int documentNumber)
{
    Q_UNUSED(documentNumber)
    note(LOG_DEBG, QStringLiteral("Refund arg amount=[%1]").arg(sum.value()), __func__);
    return startProcess(OpRefund, sum);
}

// Voids the last operation, whichever number is passed: the number never reaches the program.
bool ArcusPayment::processVoid(const CashCurrency &sum, int operationNumber)
{
    Q_UNUSED(operationNumber)
    note(LOG_DEBG, QStringLiteral("Void arg amount=[%1]").arg(sum.value()), __func__);
    return startProcess(OpVoidLast, sum);
}

bool ArcusPayment::finishDay()
{
    note(LOG_DEBG, QStringLiteral("Enter"), __func__);
    reset();
    return startProcess(OpCloseDay, CashCurrency(0));
}

bool ArcusPayment::processService(int argument)
{
    Q_UNUSED(argument)
    note(LOG_DEBG, QStringLiteral("Enter"), __func__);
    return startProcess(OpService, CashCurrency(0));
}

void ArcusPayment::slipPrintFinished()
{
    note(LOG_DEBG, QStringLiteral("enter"), __func__);
    m_slips.clear();
    keepPreviousFiles();
    note(LOG_DEBG, QStringLiteral("exit"), __func__);
}

// Keeps one earlier generation of each file under a fixed name. Moving them away matters because
// parseResponce and prepareReceiptData take whatever lies at the usual paths.
void ArcusPayment::keepPreviousFiles()
{
    keepAs(m_files.slip, QStringLiteral("receipt_prev.out"));
    keepAs(m_files.response, QStringLiteral("rc_prev.out"));
    keepAs(dataFilePath(), QStringLiteral("output_prev.dat"));
}

// Leaves resultValid false until programFinished sets it again. The response code is not touched
// here; startProcess clears it.
void ArcusPayment::reset()
{
    note(LOG_DEBG, QStringLiteral("Enter"), __func__);
    resultValid = false;
    resultCode = -1;
    resultText.clear();
    amount = 0;
    m_slips.clear();
}

QString ArcusPayment::dataFilePath() const
{
    return QFileInfo(m_files.response).dir().filePath(QStringLiteral("output.dat"));
}

bool ArcusPayment::startProcess(int code, const CashCurrency &sum)
{
    const QString name = arcusOperationName(code);
    note(LOG_DEBG, QStringLiteral("opcode=[%1] & amount=[%2]").arg(name).arg(sum.value()), __func__);
    // Refused before anything is cleared, so the running operation keeps its amount and files.
    if (inProcess()) {
        note(LOG_WARN, QStringLiteral("opcode=%1 refused: an operation is running").arg(name), __func__);
        return false;
    }
    reset();
    // A code left from the previous run could pass for a decline in programFinished and suppress
    // the automatic void.
    responseCode.clear();
    amount = sum.value();
    // Files of a run whose slips were never printed must not read as this
    // run's result.
    keepPreviousFiles();
    const QString program = m_files.directory + QLatin1Char('/') + m_files.program;
    // A payment with value 15000 gives /o1 /c643 /a15000.
    const QStringList args{QStringLiteral("/o%1").arg(code), QStringLiteral("/c643"),
                           QStringLiteral("/a%1").arg(sum.value())};
    note(LOG_DEBG, QStringLiteral("Start process args, program=%1").arg(m_files.program), __func__);
    note(LOG_DEBG, QStringLiteral("Wait process"), __func__);
    launch(program, args, QString());
    note(LOG_DEBG, QStringLiteral("Continue process"), __func__);
    const bool starting = processState() == QProcess::Starting;
    const bool running = processState() == QProcess::Running;
    // The process must already be running when launch returns; one still starting counts as
    // failed. The watchdog and the wait screen are not started then.
    if (!running || startError() != QProcess::UnknownError) {
        note(LOG_WARN, QStringLiteral("process is not running, error %1").arg(processErrorText()), __func__);
        return false;
    }
    note(LOG_DEBG, QStringLiteral("Process state starting=[%1] & running=[%2]").arg(int(starting)).arg(int(running)),
         __func__);
    // Set only once the program runs; programFinished chooses its branch by it.
    m_operation = code;
    startWatchdog();
    showWaitScreen();
    note(LOG_DEBG, QStringLiteral("Return TRUE, info: process OK"), __func__);
    return true;
}

void ArcusPayment::programFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    const char *const function = "slotFinished";
    note(LOG_INFO, QStringLiteral("exitCode: %1, exitStatus: %2").arg(exitCode).arg(int(exitStatus)), function);
    resultValid = true;
    // A run ended by a signal (the watchdog's or any other) left no files
    // it vouches for.
    const bool signalled = exitStatus != QProcess::NormalExit;
    // The flag is dropped before the outcome is handled, so a failed void is not followed by
    // another one.
    if (m_autoVoid) {
        m_autoVoid = false;
        finishAutoVoid(exitCode, signalled);
    } else if (!signalled && exitCode != 0) {
        note(LOG_WARN, QStringLiteral("payment process terminated with code %1").arg(exitCode), function);
        resultText = QStringLiteral("Процесс эквайринга аварийно завершился!");
        resultCode = 1;
        amount = 0;
    } else {
        // The two reads are separate statements so that the slip is still tried when the result
        // cannot be read, and the other way round.
        const bool resultRead = !signalled && parseResponce();
        const bool slipRead = !signalled && prepareReceiptData();
        // An empty code is not a decline but an unknown outcome. For a payment without a slip,
        // code 116 is therefore reported as rejected, while code 000 or no code leads to the void.
        const bool declined = !responseCode.isEmpty() && !isApprovalCode(responseCode);
        if (!(resultRead && slipRead) && !declined && m_operation == OpPayment) {
            note(LOG_DEBG, QStringLiteral("prev operation=[%1] need autovoid").arg(arcusOperationName(m_operation)),
                 function);
            // Set before the launch so that the end of the void program is routed to
            // finishAutoVoid.
            m_autoVoid = true;
            // Returns without startSlipPrint: the payment is announced once, after the void has
            // ended.
            if (processVoid(CashCurrency(0), 0))
                return;
            m_autoVoid = false;
            // The attempt to start the void may have reset this to false, and no further
            // programFinished will come to set it.
            resultValid = true;
            resultCode = 1;
            resultText = voidFailedText();
            amount = 0;
        } else if (signalled) {
            // A payment ended by a signal has already gone to the void above, so this serves the
            // other operations.
            note(LOG_WARN, QStringLiteral("process ended by a signal"), function);
            resultCode = 1;
            resultText = timedOut() ? timeLimitText() : QStringLiteral("Процесс эквайринга аварийно завершился!");
            amount = 0;
        } else {
            note(LOG_DEBG, QStringLiteral("responce code=[%1]").arg(responseCode), function);
            // resultText keeps what parseResponce read. A refund or day close with unreadable
            // files also lands here, since its code is empty.
            if (!isApprovalCode(responseCode)) {
                note(LOG_WARN, QStringLiteral("operation rejected with code %1").arg(responseCode), function);
                resultCode = 1;
                amount = 0;
            } else if (m_operation == OpVoidLast) {
                // Even an approved void ends with code 1 and no slip; the text tells what
                // happened.
                m_slips.clear();
                resultCode = 1;
                resultText = QStringLiteral("Произведена автоаннуляция последней операции");
                amount = 0;
            } else {
                resultCode = 0;
                // resultCode is already 0 when the receivers run, and the amount is zeroed only
                // afterwards.
                emit signalApprovedOperation(amount);
                amount = 0;
            }
        }
    }
    emit startSlipPrint();
    m_operation = 0;
}

// Always ends with code 1, because the payment did not stand whether or not it could be voided;
// only the text differs. The files are read only after a normal exit with code 0.
void ArcusPayment::finishAutoVoid(int exitCode, bool signalled)
{
    const char *const function = "slotFinished";
    const bool voided = !signalled && exitCode == 0 && parseResponce() && isApprovalCode(responseCode);
    // The void's own slip is not printed.
    m_slips.clear();
    resultCode = 1;
    amount = 0;
    if (voided) {
        resultText = QStringLiteral("Произведена автоаннуляция последней операции");
        return;
    }
    note(LOG_ERRR, QStringLiteral("the automatic void failed: exitCode %1, signalled %2, code [%3]")
                       .arg(exitCode)
                       .arg(int(signalled))
                       .arg(responseCode),
         function);
    resultText = voidFailedText();
}

void ArcusPayment::watchdogFired()
{
    note(LOG_WARN, QStringLiteral("%1 is over its time: terminated").arg(arcusOperationName(m_operation)), "slotTimer");
    // No result is set here: programFinished sees the abnormal end and uses timedOut() to choose
    // the text.
    terminate();
}

QString ArcusPayment::voidFailedText()
{
    return QStringLiteral("Не удалось отменить операцию на терминале. Проверьте терминал.");
}

// Prefers output.dat, with the code on its first line and the text on its sixth. The response file
// is used only when output.dat does not exist, not when it cannot be read.
bool ArcusPayment::parseResponce()
{
    const QString dataPath = dataFilePath();
    QByteArray raw;
    if (QFile::exists(dataPath)) {
        if (!readFile(dataPath, &raw, QString(), QStringLiteral("can't open datafile file %1").arg(dataPath), __func__))
            return false;
        // "\r\n" stands first so that a pair counts as one break; split in two, it would add empty
        // lines and shift the sixth. A missing line reads as empty text.
        const QStringList lines = decode(raw).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        responseCode = lines.value(0);
        resultText = lines.value(5);
        return true;
    }
    note(LOG_WARN, QStringLiteral("Datafile %1 don't exists, using responce file %2").arg(dataPath, m_files.response),
         __func__);
    if (!readFile(m_files.response, &raw, QStringLiteral("responce file isn't exists"),
                  QStringLiteral("can't open responce file"), __func__))
        return false;
    // The whole file is the code, line break included, which isApprovalCode trims.
    responseCode = QString::fromLatin1(raw);
    resultText = responseCode;
    return true;
}

bool ArcusPayment::prepareReceiptData()
{
    // Cleared first so that a failed read leaves no slip from before.
    m_slips.clear();
    QByteArray raw;
    if (!readFile(m_files.slip, &raw, QStringLiteral("receipt file %1 isn't exists").arg(m_files.slip),
                  QStringLiteral("can't open receipt file"), __func__))
        return false;
    m_slips << decode(raw);
    return true;
}
