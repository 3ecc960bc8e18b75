// datafilewriter FOLDER FILE.json...: writes each described data file into
// FOLDER and records it there as the last received file of its kind.

#include "datafilewriter.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() < 2) {
        err << "usage: datafilewriter FOLDER FILE.json...\n";
        return 2;
    }
    QTextStream out(stdout);
    for (const QString &json : args.mid(1)) {
        QString written;
        QString error;
        if (!DataFileWriter::writeToFolder(args.first(), json, &written, &error)) {
            err << "datafilewriter: " << error << "\n";
            return 1;
        }
        out << written << "\n";
    }
    return 0;
}
