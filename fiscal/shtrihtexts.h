#pragma once

#include <QString>

// Russian texts of the numbers a Shtrih-M register reports: answer error
// codes, the mode byte and the submode (paper and print state).

// Text of an answer error code; only the low 8 bits count, so an error held
// as a signed byte (-64) reads as its unsigned code (0xC0). Unknown: empty.
QString shtrihErrorText(int errorCode);

// Text of a mode byte: the mode of the low 4 bits, and for the modes 8, 13
// and 14 a colon and the status of bits 4 to 6.
QString shtrihModeTextOf(int modeByte);

// Text of the low 3 bits of a submode byte (paper and print state).
QString shtrihPaperStateTextOf(int submodeByte);

// The message for the cashier when the device answers a command with an
// error; command is the full code (0xFF00 + second byte for two-byte codes).
QString shtrihDeviceErrorMessage(int command, int errorCode);
