#pragma once

#include <QString>

// The printer's text for an answer's error code; empty for a code without one.
QString posprintErrorText(int code);
