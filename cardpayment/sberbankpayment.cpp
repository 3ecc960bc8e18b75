/*
 * Turns each card operation into one run of the terminal program, and the files it leaves into a
 * result. The operation methods go through startProcess, which refuses a second run, clears the
 * old result and files, launches the program, arms the watchdog and returns without waiting for
 * the card. When the program ends, programFinished reads the response and slip files, sets the
 * result and emits the signals. After a timeout, resultCode 2 carries that fact from watchdogFired
 * to programFinished, so nothing may overwrite it in between.
 */
#include "cardpayment/sberbankpayment.h"

#include "core/logwriter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {
const int kMinWatchdogSeconds = 180;
} // namespace

SberBankPayment::SberBankPayment(QObject *parent)
    : ProgramCardPayment(QStringLiteral("SberBank_Payment"), QStringLiteral("SberBankPayment"),
                         {QStringLiteral("./sb_pilot"), QStringLiteral("pilot"), QStringLiteral("e"), QStringLiteral("p"),
                          QStringLiteral("user abort operation"), QStringLiteral("user leave GUI")},
                         parent)
{
}

bool SberBankPayment::init(const QString &first, const QString &second)
{
    Q_UNUSED(first)
    Q_UNUSED(second)
    resultValid = true;
    resultCode = -1;
    resultText.clear();
    return true;
}

QString SberBankPayment::sberOperationName(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("PAYMENT");
    case 3:
        return QStringLiteral("REFUND");
    case 7:
        return QStringLiteral("CLOSEDAY");
    case 11:
        return QStringLiteral("SERVICE");
    case 13:
        return QStringLiteral("VOIDLAST");
    default:
        return QStringLiteral("Unkown");
    }
}

// True means that the program was started, not that the card was charged; the outcome comes with
// programFinished.
bool SberBankPayment::processPayment(const CashCurrency &sum, int documentNumber)
{
    Q_UNUSED(documentNumber)
    if (!startProcess(1, sum)) {
        note(LOG_DEBG, QStringLiteral("payment process error"), __func__);
        return false;
    }
    note(LOG_DEBG, QStringLiteral("payment process started"), __func__);
    amount = sum.value();
    return true;
}

bool SberBankPayment::processRefund(const CashCurrency &sum, int documentNumber)
{
    Q_UNUSED(documentNumber)
    note(LOG_DEBG, QStringLiteral("refund amount=[%1]").arg(sum.value()), __func__);
    return startProcess(3, sum);
}

bool SberBankPayment::processVoid(const CashCurrency &sum, int operationNumber)
{
    Q_UNUSED(operationNumber)
    note(LOG_DEBG, QStringLiteral("void amount=[%1]").arg(sum.value()), __func__);
    return startProcess(13, sum);
}

bool SberBankPayment::finishDay()
{
    note(LOG_DEBG, QStringLiteral("finish day"), __func__);
    reset();
    return startProcess(7, CashCurrency(0));
}

bool SberBankPayment::processService(int argument)
{
    Q_UNUSED(argument)
    note(LOG_DEBG, QStringLiteral("service operation"), __func__);
    return startProcess(11, CashCurrency(0));
}

void SberBankPayment::setNumericParameter(int id, int value)
{
    if (id != 2) {
        ProgramCardPayment::setNumericParameter(id, value);
        return;
    }
    // Zero or less switches the watchdog off, and a short limit is raised: 60 becomes 180 s, 300
    // stays 300 s.
    const int seconds = value <= 0 ? 0 : qMax(value, kMinWatchdogSeconds);
    setWatchdogInterval(seconds * 1000);
    note(LOG_DEBG, QStringLiteral("Максимальное время выполнение процесса - %1с").arg(seconds), __func__);
}

void SberBankPayment::slipPrintFinished()
{
    note(LOG_DEBG, QString(), __func__);
    m_slips.clear();
}

void SberBankPayment::reset()
{
    resultValid = false;
    resultCode = -1;
    resultText.clear();
    amount = 0;
    m_response = Response();
    m_slips.clear();
    // Old files must go before a run: if the program then wrote nothing, a left-over "0,..." line
    // would be read as an approval of the new operation.
    QFile::remove(filePath(m_files.response));
    QFile::remove(filePath(m_files.slip));
}

QString SberBankPayment::cardHash() { return m_response.cardHash; }

// A relative name is joined to the program's folder, so the default "e" gives "pilot/e"; an
// absolute one is used as it is.
QString SberBankPayment::filePath(const QString &name) const { return QDir(m_files.directory).filePath(name); }

bool SberBankPayment::startProcess(int code, const CashCurrency &sum)
{
    const QString name = sberOperationName(code);
    note(LOG_DEBG, QStringLiteral("startProcess with args: opcode=[%1] & amount=[%2]").arg(name).arg(sum.value()),
         __func__);
    // Checked before reset(), which would delete the files and the result of the operation still
    // running.
    if (inProcess()) {
        note(LOG_WARN, QStringLiteral("opcode=%1 refused: an operation is running").arg(name), __func__);
        return false;
    }
    reset();
    // A payment whose value() is 1500 runs the program with "1 1500 0".
    QStringList args{QString::number(code), QString::number(sum.value()), QStringLiteral("0")};
    amount = sum.value();
    QString program = m_files.program;
    if (m_terminalWindow) {
        note(LOG_DEBG, QStringLiteral("-info: run xterm"), __func__);
        // xterm takes everything after -e as the command to run, so the program and its arguments
        // must come last. The start error and process state seen below are then those of xterm.
        args = QStringList{QStringLiteral("-fa"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("-en"),
                           QStringLiteral("KOI8-R"), QStringLiteral("-e"), m_files.program} + args;
        program = QStringLiteral("xterm");
    }
    launch(program, args, m_files.directory);
    note(LOG_DEBG, QStringLiteral("Start process args, program=%1").arg(program), __func__);
    if (startError() != QProcess::UnknownError) {
        note(LOG_WARN, QStringLiteral("opcode=%1 process error=%2").arg(name).arg(int(startError())), __func__);
        return false;
    }
    // Starting is accepted too, since launch stops waiting after a while even if the program is
    // not up yet.
    const bool starting = processState() == QProcess::Starting;
    const bool running = processState() == QProcess::Running;
    note(LOG_DEBG, QStringLiteral("process starting=[%1] & running=[%2]").arg(int(starting)).arg(int(running)),
         __func__);
    if (!starting && !running) {
        note(LOG_WARN, QStringLiteral("opcode=%1 process unknown error").arg(name), __func__);
        return false;
    }
    // Armed only after the start checks, so a failed start leaves no timer behind.
    startWatchdog();
    showWaitScreen();
    return true;
}

void SberBankPayment::programFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    Q_UNUSED(exitCode)
    Q_UNUSED(exitStatus)
    note(LOG_DEBG, QStringLiteral("enter"), "slotFinished");
    resultValid = true;
    // Read after a watchdog end as well: a payment approved just before it
    // fired has charged the card.
    const bool watchdogEnded = resultCode == 2;
    // Both files are read before any signal goes out, so a slot calling getReceipts finds this
    // run's slips.
    parseResponce();
    prepareReceiptData();
    // Any non-zero code declines, including the -1 of a missing or unreadable response. After a
    // watchdog end the decline keeps code 2 and the time limit text; a response code of 0
    // overrides them with an approval.
    if (m_response.code != 0) {
        if (!watchdogEnded) {
            resultText = m_response.text;
            resultCode = -1;
        }
        amount = 0;
    } else {
        note(LOG_DEBG, QStringLiteral("responce code=[%1] & has receiptdata=[%2] & amount code=[%3]")
                           .arg(m_response.code)
                           .arg(int(!m_slips.isEmpty()))
                           .arg(amount),
             "slotFinished");
        resultCode = 0;
        resultText = m_response.text;
        // Closing the day and service runs also come here when they succeed, with an amount of 0.
        emit signalApprovedOperation(amount);
        amount = 0;
    }
    emit startSlipPrint();
}

void SberBankPayment::watchdogFired()
{
    // The result is set before terminate(), because programFinished recognises the timeout by the
    // code 2.
    resultText = timeLimitText();
    resultCode = 2;
    note(LOG_WARN, resultText, "slotTimer");
    terminate();
}

SberBankPayment::Response SberBankPayment::parseResponseText(const QString &text)
{
    Response response;
    // "\r\n" has to be tried first: matched as two breaks it would add an empty line after each
    // line and move the card hash away from index 10. Empty lines are kept so that the count
    // follows the file.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (text.isEmpty())
        return response;
    const QStringList parts = lines.first().split(QLatin1Char(','));
    // "0,OK,more" gives code 0 and text "OK"; "0" without a comma keeps -1 and so declines.
    if (parts.size() >= 2) {
        bool ok = false;
        const int code = parts.first().trimmed().toInt(&ok, 10);
        // A code that is not a number declines; read as 0 it would approve.
        response.code = ok ? code : -1;
        response.text = parts.at(1).simplified();
    }
    if (lines.size() >= 11)
        response.cardHash = lines.at(10).simplified();
    return response;
}

QStringList SberBankPayment::splitSlips(const QString &text)
{
    // Doubled or trailing separators give no empty slips: A, U+0001, U+0001, B, U+0001 yields two.
    return text.split(QChar(0x0001), Qt::SkipEmptyParts);
}

void SberBankPayment::parseResponce()
{
    // The fresh response keeps code -1 when the file cannot be read, so the operation counts as
    // declined.
    m_response = Response();
    note(LOG_DEBG, QStringLiteral("responce_file=%1, responce_path=%2").arg(m_files.response, m_files.directory),
         __func__);
    QByteArray raw;
    if (readFile(filePath(m_files.response), &raw, QStringLiteral("responce file isn't exists"),
                 QStringLiteral("can't open responce file"), __func__))
        m_response = parseResponseText(decode(raw));
}

void SberBankPayment::prepareReceiptData()
{
    // A missing slip file leaves the list empty but does not change the operation's result.
    m_slips.clear();
    QByteArray raw;
    if (!readFile(filePath(m_files.slip), &raw, QStringLiteral("file with receipt data isn't exists"),
                  QStringLiteral("can't open file with receipt data "), __func__))
        return;
    note(LOG_INFO, QStringLiteral("rawReceipts size: %1 bytes").arg(raw.size()), __func__);
    m_slips = splitSlips(decode(raw));
    note(LOG_INFO, QStringLiteral("receipts_ size: %1").arg(m_slips.size()), __func__);
    if (m_slips.isEmpty())
        note(LOG_WARN, QStringLiteral("file has't receiptdata=%1").arg(0), __func__);
    else
        note(LOG_DEBG, QStringLiteral("file has receiptdata=%1").arg(1), __func__);
}
