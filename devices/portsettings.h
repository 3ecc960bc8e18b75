#pragma once

#include <QSerialPort>

// Serial framing as the device settings store it.
namespace portsettings {
enum Parity { NoParity = 0, OddParity = 1, EvenParity = 2, MarkParity = 3, SpaceParity = 4 };
enum StopBits { OneStop = 0, OneAndHalfStop = 1, TwoStop = 2 };
enum FlowControl { FlowOff = 0 };

QSerialPort::Parity toPortParity(int parity);
} // namespace portsettings
