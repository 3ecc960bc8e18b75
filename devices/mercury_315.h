#pragma once

#include "devices/abstractweightmachine.h"

// Answers 03 with six digit values, least significant first, in grams.
class Mercury_315 : public AbstractWeightMachine
{
public:
    QByteArray request() const override { return QByteArray(1, '\x03'); }
    int baudRate() const override;
    int parity() const override { return portsettings::EvenParity; }
    int timeoutMs() const override { return 400; }
    bool parse(int length, const char *bytes, Quantity &weight, QSerialPort &port) override;

    static constexpr int kReplyBytes = 6;
};
