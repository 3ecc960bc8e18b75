#pragma once

#include <QString>
#include <QStringList>

// Stateless helpers; callable from any thread.
namespace misc {

// Text layout of receipt lines.
QString joinJustified(const QString &left, const QString &right, int width);
QString justify(const QString &text, int width);
// The text broken at blanks into lines of at most width characters, each
// centred as justify centres it; a word longer than a line is split.
QStringList justifiedLines(const QString &text, int width);

} // namespace misc
