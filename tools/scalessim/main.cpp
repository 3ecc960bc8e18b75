// Serves a checkout scale on a pseudo-terminal: prints the terminal's path
// and answers weight requests. Arguments: the model (Mercury_315, CAS_ER_jr
// or ACLAS_PS1X) and the grams on the platter.
#include "scalessim/scalessimulator.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString model = args.value(1, QStringLiteral("Mercury_315"));
    ScalesSimulator::Model kind = ScalesSimulator::Mercury315;
    if (model == QLatin1String("CAS_ER_jr"))
        kind = ScalesSimulator::CasErJr;
    else if (model == QLatin1String("ACLAS_PS1X"))
        kind = ScalesSimulator::AclasPs1x;
    else if (model != QLatin1String("Mercury_315")) {
        QTextStream(stderr) << "scalessim: unknown model " << model << '\n';
        return 2;
    }
    ScalesSimulator scale(kind);
    scale.setWeight(args.value(2, QStringLiteral("1234")).toInt());
    return serveSimLine(app, QStringLiteral("scalessim"), scale.line());
}
