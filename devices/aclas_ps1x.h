#pragma once

#include "devices/abstractweightmachine.h"

// Answers 05 with one prompt byte; DC1 then brings a reply whose characters
// 4 to 9 are the weight in grams with a decimal point.
class Aclas_ps1x : public AbstractWeightMachine
{
public:
    QByteArray request() const override { return QByteArray(1, '\x05'); }
    int baudRate() const override;
    int timeoutMs() const override { return 1000; }
    bool parse(int length, const char *bytes, Quantity &weight, QSerialPort &port) override;
    void startReply() override;

    static constexpr int kReplyBytes = 10;

private:
    bool m_prompted = false;
};
