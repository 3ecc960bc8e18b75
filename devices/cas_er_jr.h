#pragma once

#include "devices/abstractweightmachine.h"

// Answers 05 with ACK; DC1 then brings a reply of 14 or more bytes whose
// character 3 is the sign and characters 4 to 9 the weight as text.
class CAS_ER_jr : public AbstractWeightMachine
{
public:
    QByteArray request() const override { return QByteArray(1, '\x05'); }
    int baudRate() const override;
    int timeoutMs() const override { return 300; }
    bool parse(int length, const char *bytes, Quantity &weight, QSerialPort &port) override;
    void startReply() override;

    static constexpr int kReplyBytes = 14;

private:
    bool m_prompted = false;
};
