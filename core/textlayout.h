#pragma once

#include <QString>

// Stateless helpers; callable from any thread.
namespace misc {

// Text layout of receipt lines.
QString joinJustified(const QString &left, const QString &right, int width);
QString justify(const QString &text, int width);

} // namespace misc
