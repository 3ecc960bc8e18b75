#pragma once

#include "devices/abstractscanner.h"
#include "devices/baudrateindex.h"

// A scanner whose speed and framing come from the settings.
class BS_StandardScanner : public AbstractScanner
{
public:
    int baudRate() const override { return m_baudRate; }
    int dataBits() const override { return m_dataBits; }
    int parity() const override { return m_parity; }
    int stopBits() const override { return m_stopBits; }
    int flowControl() const override { return m_flowControl; }
    int timeoutMs() const override { return 500; }
    void setBaudRate(int speed) override;
    // "8N1" style: data bits, parity letter, stop bits ("15" one and a half).
    void setMode(const QString &mode) override;

private:
    int m_baudRate = BaudIndex9600;
    int m_dataBits = 8;
    int m_parity = portsettings::NoParity;
    int m_stopBits = portsettings::OneStop;
    int m_flowControl = portsettings::FlowOff;
};
