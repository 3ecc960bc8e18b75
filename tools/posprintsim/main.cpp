// Serves a simulated Posprint printer on a pseudo-terminal and prints the
// terminal's path. Runs until interrupted.

#include "posprintsim/posprintsimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Posprint fiscal printer simulator"));
    parser.addHelpOption();
    QCommandLineOption baud(QStringLiteral("baud"), QStringLiteral("Line speed (default 115200)."), QStringLiteral("rate"), QStringLiteral("115200"));
    QCommandLineOption delay(QStringLiteral("answer-delay"), QStringLiteral("Milliseconds per command before the answer."), QStringLiteral("ms"), QStringLiteral("0"));
    parser.addOptions({baud, delay});
    // Exits the process itself on --help or an unknown option, so nothing below runs then.
    parser.process(app);

    // Declared after app so that it is destroyed first; its delayed answers rely on app's event
    // loop.
    PosprintSimulator sim;
    // Text that is not a number turns into 0 here and for the delay, without a message.
    sim.setBaudRate(parser.value(baud).toInt());
    sim.setAnswerDelayMs(parser.value(delay).toInt());
    return serveSimLine(app, QStringLiteral("posprintsim"), sim.line());
}
