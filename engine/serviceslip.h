#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The text of a service-payment slip as the printer takes it: a starred
// title, the time of printing and the module's slip text, every line cut to
// the printer's width.
class ServiceSlip
{
public:
    // width 0: the printer's width is not known, nothing is cut or padded.
    static QString text(const QString &slip, int width, const QDateTime &printedAt);
    static QString title(int width);
    static QStringList cut(const QString &line, int width);
};
