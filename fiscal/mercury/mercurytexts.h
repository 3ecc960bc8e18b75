#pragma once

#include <QString>

// Device error codes the driver treats by name.
enum MercuryError {
    ME_OK = 0,
    ME_CASHIER_NOT_REGISTERED = 13,
    ME_BAD_PASSWORD = 18,
    ME_BAD_CHECKSUM = 30,
    ME_STATE_FORBIDS = 42
};

// Text of a device error code, taken by its low 8 bits; empty above 156.
// Codes without a meaning of their own give " 1B: 27" style placeholders.
QString mercuryErrorText(int code);
// Text of the document state of the status word (bits 8-9).
QString mercuryDocStateText(int state);
