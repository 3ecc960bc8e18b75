#pragma once

#include <QByteArray>
#include <QString>

#include "devices/portsettings.h"

// The port parameters of one serial scanner model.
class AbstractScanner
{
public:
    virtual ~AbstractScanner() = default;
    // A rate index (baudRateIndex).
    virtual int baudRate() const = 0;
    virtual int dataBits() const = 0;
    virtual int parity() const = 0;
    virtual int stopBits() const = 0;
    virtual int flowControl() const = 0;
    virtual int timeoutMs() const = 0;
    // Unused by every model; kept for the interface's shape.
    virtual QByteArray initSequence() const { return QByteArray(); }
    virtual void setBaudRate(int speed) = 0;
    virtual void setMode(const QString &mode) = 0;
};
