// The bank terminal program's stand-in: "sb_pilot <code> <amount> 0" in its
// working directory writes the response file "e" and the slip file "p".
#include "platform/cardstandins/standinscript.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    StandInScript script(args.value(0));
    script.journal(QStringLiteral("ARGS ") + args.join(QLatin1Char(' ')));
    script.journal(QStringLiteral("CWD ") + QDir::currentPath());
    script.journalOutputs();
    script.hold();
    // The file names the desk is set to read ("responsefile", "slipfile").
    const QString response = script.value(QStringLiteral("responsefile"));
    const QString slip = script.value(QStringLiteral("slipfile"));
    script.writeFile(QStringLiteral("response"), response.isEmpty() ? QStringLiteral("e") : response, "koi8-r");
    script.writeFile(QStringLiteral("slip"), slip.isEmpty() ? QStringLiteral("p") : slip, "koi8-r");
    return script.finish();
}
