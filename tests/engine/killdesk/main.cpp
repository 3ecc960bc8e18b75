// A desk on the demo configuration in the folder given: it logs in, sells
// one milk and pays it in cash, and kills itself (SIGKILL) the moment the
// receipt's cut has reached the printer's file, or with "lastline" the
// moment its last text line (the receipt's number) has, or with "total" the
// moment its total line ("ИТОГ") has, as a power cut or a crash would stop
// it. With "slip" the milk is paid by card on the folder's terminal, and the
// kill comes the moment the card's slip ("ОПЛАТА КАРТОЙ") has reached the
// paper. With an operation named it does that instead of the sale: a cash-in
// of 124.24, a cash-out of 50.00, a Z report or the void of the receipt;
// told the moment "none", it waits for its parent to kill it. It says
// "ready" before the operation starts. Usage: killdesk FOLDER
// [cut|lastline|total|slip|text:T|none] [sale|cashin|cashout|z|void]. Exit
// codes other than the kill say which step failed.

#include "fakewindow.h"

#include "core/logwriter.h"
#include "engine/cash.h"
#include "receipt/paymentset.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThreadPool>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
}

bool printerIdle(Cash &cash)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!cash.fiscalPrinter().isBusy() && !cash.fiscalPrinter().isReadinessRunning())
            return true;
    }
    return false;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool fileHasSlip(const QString &path)
{
    return fileBytes(path).contains(QByteArray("ОПЛАТА КАРТОЙ"));
}

bool fileHasCut(const QString &path)
{
    return fileBytes(path).contains("\x1dV");
}

// The receipt's number line, the last of its text: "ПРОДАЖА", blanks, "№0001".
bool fileHasLastLine(const QString &path)
{
    const QByteArray bytes = fileBytes(path);
    const int sale = bytes.indexOf(QByteArray("ПРОДАЖА "));
    const int number = sale < 0 ? -1 : bytes.indexOf(QByteArray("№"), sale);
    return number > sale && bytes.indexOf('\n', number) > number;
}

// The receipt's total line, the first the register counts the receipt at.
bool fileHasTotal(const QString &path)
{
    return fileBytes(path).contains("ИТОГ");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1])))
        return 2;
    const QByteArray moment = argc > 2 ? QByteArray(argv[2]) : QByteArray("cut");
    const QByteArray operation = argc > 3 ? QByteArray(argv[3]) : QByteArray("sale");
    LogWriter::setDirectory(QStringLiteral("log"));
    LogWriter::setProgramName(QStringLiteral("vendra"));
    LogWriter::setLevel(LOG_DEBG);

    Cash cash;
    if (!cash.init(QStringLiteral("config.ini"), QString(), QString()))
        return 3;
    settle();
    FakeWindow window(&cash);
    cash.attachMainWidget(&window);
    if (!printerIdle(cash) || !cash.tryManualLogin(QStringLiteral("123456")))
        return 4;
    settle();
    if (fileHasCut(QStringLiteral("printer.prn")))
        return 5; // the start-up already cut: the kill would come too early
    const bool withReceipt = operation == "sale" || operation == "void";
    if (withReceipt && !cash.dispatchCode(QStringLiteral("1001")))
        return 6;
    if (!printerIdle(cash))
        return 6;
    // The parent kills a desk told "none" when its device has done the step.
    std::fputs("ready\n", stdout);
    std::fflush(stdout);

    // Polled far more often than the printer's write completes.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [moment] {
        const QString paper = QStringLiteral("printer.prn");
        const bool reached = moment == "lastline"          ? fileHasLastLine(paper)
                             : moment == "total"           ? fileHasTotal(paper)
                             : moment == "slip"            ? fileHasSlip(paper)
                             : moment.startsWith("text:") ? fileBytes(paper).contains(moment.mid(5))
                                                           : fileHasCut(paper);
        if (reached) {
            std::fputs((moment + '\n').constData(), stdout);
            std::fflush(stdout);
            ::kill(::getpid(), SIGKILL);
        }
    });
    if (moment != "none")
        watch.start(0);
    if (operation == "cashin") {
        if (!cash.processCashIn(CashCurrency(12424)))
            return 8;
    } else if (operation == "cashout") {
        if (!cash.processCashOut(CashCurrency(5000)))
            return 8;
    } else if (operation == "z") {
        if (!cash.processZreport())
            return 8;
    } else if (operation == "void") {
        if (!cash.canChequeVoid() || !cash.processReceiptVoid())
            return 8;
    } else {
        PaymentSet paid;
        if (moment == "slip")
            paid.setAmount(1, CashCurrency(8990));
        else
            paid.setAmount(0, CashCurrency(10000));
        cash.prepareReceiptProcessing(paid);
    }
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(7); });
    return app.exec();
}
