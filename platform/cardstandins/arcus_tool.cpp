// The terminal command-line tool's stand-in: "/o<code> /c643 /a<amount>"
// writes output.dat, rc.out (ASCII) and cheq.out in the current directory.
#include "platform/cardstandins/standinscript.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString operation;
    for (const QString &a : args) {
        if (a.startsWith(QLatin1String("/o")))
            operation = a.mid(2);
    }
    StandInScript script(operation);
    script.journal(QStringLiteral("ARGS ") + args.join(QLatin1Char(' ')));
    script.journal(QStringLiteral("CWD ") + QDir::currentPath());
    script.journalOutputs();
    script.hold();
    script.writeFile(QStringLiteral("output"), QStringLiteral("output.dat"), "koi8-r");
    script.writeFile(QStringLiteral("rc"), QStringLiteral("rc.out"), "ISO-8859-1");
    script.writeFile(QStringLiteral("cheq"), QStringLiteral("cheq.out"), "koi8-r");
    return script.finish();
}
