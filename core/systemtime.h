#pragma once

#include <QDateTime>

// Stateless helpers; callable from any thread.
namespace misc {

// Sets the computer's local clock; false when the system refuses.
bool setSystemTime(const QDateTime &localTime);

} // namespace misc
