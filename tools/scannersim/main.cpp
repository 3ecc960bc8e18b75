// Serves a scanner on a pseudo-terminal: prints the terminal's path, then
// sends each line of standard input as one code ended by CR.
#include "scannersim/scannersimulator.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ScannerSimulator scanner;
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[512];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buf, int(n));
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            scanner.sendCode(pending.left(end));
            pending.remove(0, end + 1);
        }
    });
    return serveSimLine(app, QStringLiteral("scannersim"), scanner.line());
}
