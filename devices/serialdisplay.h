#pragma once

#include "devices/abstractlinedisplay.h"

#include <QSerialPort>

namespace serial {

enum Model {
    UnknownModel = -1,
    Custom = 0,
    FV_2029 = 1,
    CD_7220 = 2,
    OU_2029 = 3,
    PD_2200 = 4,
    NCR_5975 = 5,
    IBM = 6,
    ZK2W = 7,
};

// Display settings of the port, as stored by the setters.
enum Parity { NoParity = 0, OddParity = 1, EvenParity = 2, MarkParity = 3, SpaceParity = 4 };
enum StopBits { OneStop = 0, OneAndHalfStop = 1, TwoStop = 2 };

// A display on a serial port: it only writes. A write that fails, or whose
// bytes the port has not sent within the time-out, closes the port.
class Display : public AbstractLineDisplay
{
public:
    Display();
    ~Display() override;

    // Opens the port write-only, sets it up and writes the init sequence.
    bool open(const QString &device) override;
    // A model of the table sets its sequences; unknown text: false, nothing changed.
    bool setModel(const QString &model) override;
    void setBaudRateValue(int value) override;
    // Speeds of the display table are kept; any other gives 9600.
    void setBaudRate(int speed) override;
    // "8N1" style: data bits, parity letter, stop bits ("15" one and a half).
    void setMode(const QString &text) override;
    void setDataBits(int value) override;
    void setParity(int value) override;
    void setStopBits(int value) override;
    void setFlowControl(int value) override;
    void setTimeout(int ms) override;
    int baudRateValue() const override;
    int dataBits() const override;
    int parity() const override;
    int stopBits() const override;
    int flowControl() const override;
    int timeout() const override;
    qint64 write(const QByteArray &bytes) override;

    int model() const { return m_model; }
    bool isOpen() const { return m_port.isOpen(); }
    // The open port's own settings (what it was actually given).
    const QSerialPort &port() const { return m_port; }

private:
    void closeLost(const QString &source, const QString &reason);

    int m_model = Custom;
    QSerialPort m_port;
    int m_baudRate = 9600;
    int m_dataBits = 8;
    int m_parity = NoParity;
    int m_stopBits = OneStop;
    int m_flowControl = 0;
    int m_timeout = 500;
};

} // namespace serial
