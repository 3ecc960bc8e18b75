// Serves a simulated Mercury register on a pseudo-terminal and prints the
// terminal's path. Runs until interrupted.

#include "mercurysim/mercurysimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>

// Turns the command line into simulator settings, then hands the simulator's line over to be
// served.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Mercury fiscal register simulator"));
    parser.addHelpOption();
    QCommandLineOption baud(QStringLiteral("baud"), QStringLiteral("Line speed (default 115200)."), QStringLiteral("rate"), QStringLiteral("115200"));
    QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Communication password, four digits."), QStringLiteral("digits"), QStringLiteral("0000"));
    QCommandLineOption delay(QStringLiteral("answer-delay"), QStringLiteral("Milliseconds per command before the answer."), QStringLiteral("ms"), QStringLiteral("0"));
    parser.addOptions({baud, password, delay});
    // On --help or an unknown option process() ends the program itself, so no simulator is built
    // then.
    parser.process(app);

    MercurySimulator sim;
    sim.setBaudRate(parser.value(baud).toInt());
    // Each frame carries four password bytes to compare with this, so a value of another length
    // matches no frame.
    sim.setPassword(parser.value(password).toLatin1());
    // With 0 a command runs and is answered within the call that received it.
    sim.setAnswerDelayMs(parser.value(delay).toInt());
    return serveSimLine(app, QStringLiteral("mercurysim"), sim.line());
}
