// Serves a simulated Shtrih-M register on a pseudo-terminal and prints the
// terminal's path, so a cash desk (or a person with a terminal program) can
// be pointed at it. Runs until interrupted.

#include "shtrihsimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>


int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shtrih-M fiscal register simulator"));
    parser.addHelpOption();
    QCommandLineOption baud(QStringLiteral("baud"), QStringLiteral("Line speed (default 115200)."), QStringLiteral("rate"), QStringLiteral("115200"));
    QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Device password (default 30)."), QStringLiteral("number"), QStringLiteral("30"));
    QCommandLineOption delay(QStringLiteral("answer-delay"), QStringLiteral("Milliseconds per command before the answer."), QStringLiteral("ms"), QStringLiteral("0"));
    QCommandLineOption model(QStringLiteral("model"), QStringLiteral("Model number and name, e.g. 250:ШТРИХ-М-01Ф."), QStringLiteral("number:name"));
    QCommandLineOption shift(QStringLiteral("open-shift"), QStringLiteral("Start with an open shift."));
    parser.addOptions({baud, password, delay, model, shift});
    parser.process(app);

    ShtrihSimulator sim;
    sim.setBaudRate(parser.value(baud).toInt());
    sim.setPassword(parser.value(password).toUInt());
    sim.setAnswerDelayMs(parser.value(delay).toInt());
    if (parser.isSet(model)) {
        const QString m = parser.value(model);
        const int colon = m.indexOf(QLatin1Char(':'));
        if (colon > 0)
            sim.setModel(m.left(colon).toInt(), m.mid(colon + 1));
    }
    if (parser.isSet(shift))
        sim.setShiftOpen(true);
    return serveSimLine(app, QStringLiteral("shtrihsim"), sim.line());
}
