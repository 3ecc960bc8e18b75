// The desk a kill test stops in the middle of a receipt: the real engine and
// main window (offscreen) in FOLDER, a cashier logged in by keys and the
// codes typed one by one. Once the receipt holds them all (its state file is
// written with each line) it prints "ready N", N the receipt's lines, and
// waits to be killed.
//   vendra_daydesk FOLDER CASHIER_CODE CODE...
// With VENDRA_FAST_SHTRIH set, Shtrih-M drivers use the short link times of
// the simulator runs.

#include "support/deskkeys.h"
#include "support/fastshtrih.h"

#include "core/logwriter.h"
#include "receipt/receipt.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: vendra_daydesk FOLDER CASHIER_CODE CODE...\n");
        return 2;
    }
    if (!QDir::setCurrent(args.at(1))) {
        std::fprintf(stderr, "no folder %s\n", qPrintable(args.at(1)));
        return 2;
    }
    LogWriter::setDirectory(QDir::current().filePath(QStringLiteral("log")));
    LogWriter::setProgramName(QStringLiteral("vendra"));

    Cash cash;
    if (qEnvironmentVariableIsSet("VENDRA_FAST_SHTRIH"))
        useFastShtrihDriver(cash.fiscalPrinter());
    if (!cash.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString())) {
        std::fprintf(stderr, "the desk did not start\n");
        return 1;
    }
    CashMainWidget window(cash.cashMode());
    deskkeys::showDesk(window, cash, 600, 440);
    if (!deskkeys::printerIdle(cash))
        return 1;
    deskkeys::settle();

    deskkeys::type(&window, args.at(2));
    deskkeys::key(&window, Qt::Key_Return);
    if (!deskkeys::printerIdle(cash) || !cash.isLoggedIn()) {
        std::fprintf(stderr, "no login\n");
        return 1;
    }
    const QStringList codes = args.mid(3);
    for (const QString &code : codes) {
        deskkeys::type(&window, code);
        deskkeys::key(&window, Qt::Key_Return);
        if (!deskkeys::printerIdle(cash))
            return 1;
    }
    deskkeys::settle();
    if (!cash.receipt() || cash.receipt()->itemCount() != codes.size()) {
        std::fprintf(stderr, "the receipt holds %d lines\n", cash.receipt() ? cash.receipt()->itemCount() : -1);
        return 1;
    }
    std::printf("ready %d\n", cash.receipt()->itemCount());
    std::fflush(stdout);
    return app.exec();
}
