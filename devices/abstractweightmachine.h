#pragma once

#include "core/cashquantity.h"
#include "devices/portsettings.h"

#include <QByteArray>

class QSerialPort;

// One checkout scale model: its request, fixed port parameters, reply
// time-out and reading of the reply. A reply may come in several reads: the
// model gathers it from the start of each request and reads the weight only
// once all its fields have arrived.
class AbstractWeightMachine
{
public:
    virtual ~AbstractWeightMachine() = default;
    virtual QByteArray request() const = 0;
    // A rate index (baudRateIndex) of the model's fixed speed.
    virtual int baudRate() const = 0;
    virtual int dataBits() const { return 8; }
    virtual int parity() const { return portsettings::NoParity; }
    virtual int stopBits() const { return portsettings::OneStop; }
    virtual int flowControl() const { return portsettings::FlowOff; }
    virtual int timeoutMs() const = 0;
    // Kept as a rate index; the port still runs at the model's speed.
    void setBaudRate(int speed);
    int storedBaudRate() const { return m_storedBaudRate; }
    // Bytes of one read; true with the weight once the reply is complete.
    virtual bool parse(int length, const char *bytes, Quantity &weight, QSerialPort &port) = 0;
    // A new request: nothing of an earlier reply counts.
    virtual void startReply() { m_reply.clear(); }

    static constexpr int kMaxReplyBytes = 255;

protected:
    // Appends to the reply; a reply past kMaxReplyBytes is emptied with a warning.
    void gather(const char *bytes, int length);
    const QByteArray &reply() const { return m_reply; }

private:
    QByteArray m_reply;
    int m_storedBaudRate = 12;
};
