#include "core/logwriter.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    LogWriter::setDirectory(QStringLiteral("./log"));
    LogWriter::setProgramName(QStringLiteral("vendra"));
    return 0;
}
