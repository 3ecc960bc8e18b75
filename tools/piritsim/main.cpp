// Serves a simulated Pirit register on a pseudo-terminal and prints the
// terminal's path. Runs until interrupted.

#include "piritsim/piritsimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>

// Reads the settings from the command line, applies them to a simulator and serves its line.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Pirit fiscal register simulator"));
    parser.addHelpOption();
    QCommandLineOption baud(QStringLiteral("baud"), QStringLiteral("Line speed (default 115200)."), QStringLiteral("rate"), QStringLiteral("115200"));
    QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Communication password (default QXEZ)."), QStringLiteral("text"), QStringLiteral("QXEZ"));
    QCommandLineOption model(QStringLiteral("model"), QStringLiteral("Model code (default 8; below 8 an older model)."), QStringLiteral("code"), QStringLiteral("8"));
    QCommandLineOption delay(QStringLiteral("answer-delay"), QStringLiteral("Milliseconds per command before the answer."), QStringLiteral("ms"), QStringLiteral("0"));
    parser.addOptions({baud, password, model, delay});
    // process() leaves the program by itself after --help or a bad option; the code below runs
    // with a valid command line.
    parser.process(app);

    PiritSimulator sim;
    sim.setBaudRate(parser.value(baud).toInt());
    // The frame has a fixed place of four bytes for the password, so a text of another length
    // would match no command.
    sim.setPassword(parser.value(password).toLatin1());
    sim.setModelCode(parser.value(model).toInt());
    // A delay above 0 keeps a command pending in the event loop, and an ENQ arriving meanwhile is
    // answered with SYN.
    sim.setAnswerDelayMs(parser.value(delay).toInt());
    return serveSimLine(app, QStringLiteral("piritsim"), sim.line());
}
