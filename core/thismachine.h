#pragma once

#include <QUrl>

namespace misc {

// The address names this machine: "localhost", 127.0.0.0/8 or ::1.
bool isThisMachine(const QUrl &url);

} // namespace misc
