#pragma once

#include <QString>

// The configured serial speed and the one being tried while a driver hunts
// for the device's speed, both as indexes 0..6 of the speed table
// (2400, 4800, 9600, 19200, 38400, 57600, 115200 baud).
struct BaudIndexPair
{
    static constexpr int kLastIndex = 6;

    int configured = kLastIndex;
    int trial = kLastIndex;
};

// Baud for QSerialPort of an index; an index outside the table gives 4800.
int baudRateFromIndex(int index);
// Text of an index's speed; an index outside the table gives "4800".
QString baudRateText(int index);
// Both indexes of the speed in baud; a speed not in the table gives 115200.
void setPortBaud(BaudIndexPair &pair, int baud);
// The next trial index (6 is followed by 0).
int nextBaudIndex(BaudIndexPair &pair);
// True when the trial index has come round to the one after the configured index.
bool isBaudCycleDone(const BaudIndexPair &pair);
