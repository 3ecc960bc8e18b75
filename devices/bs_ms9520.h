#pragma once

#include "devices/abstractscanner.h"

// A scanner fixed at 9600 baud, 7 data bits, space parity, two stop bits.
class BS_MS9520 : public AbstractScanner
{
public:
    int baudRate() const override;
    int dataBits() const override { return 7; }
    int parity() const override { return portsettings::SpaceParity; }
    int stopBits() const override { return portsettings::TwoStop; }
    int flowControl() const override { return portsettings::FlowOff; }
    int timeoutMs() const override { return 500; }
    void setBaudRate(int) override {}
    void setMode(const QString &) override {}
};
