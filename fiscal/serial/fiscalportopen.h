#pragma once

#include <QString>

class FiscalSerialPort;

// Opens a serial driver's port for reading and writing unless it is open.
// On failure the line "Невозможно открыть устройство для записи: %1" with the
// port's error is logged under source and the port is abandoned.
bool openFiscalPort(FiscalSerialPort *port, const QString &source);
// The text of a port that did not open, as logged.
QString fiscalPortOpenFailedText(const FiscalSerialPort *port);
