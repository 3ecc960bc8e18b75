#pragma once

#include "platform/seriallinewatch.h"

#include <QObject>
#include <QSerialPort>
#include <QString>

// The serial line a fiscal driver writes to and reads from. A port that
// hangs up (the device or its adapter goes away) or reports a failed write
// or read is given up at once: what was not yet sent is dropped and the port is closed, so that
// nothing spins on a dead line and the next document never goes out behind
// the rest of an abandoned one. The driver opens it again for its next list.
class FiscalSerialPort : public QObject
{
    Q_OBJECT

public:
    explicit FiscalSerialPort(QObject *parent = nullptr);
    ~FiscalSerialPort() override;

    void setPortName(const QString &name);
    QString portName() const;
    void setBaudRate(int baud);
    int baudRate() const { return m_baud; }

    // Opens the line with 8 data bits, no parity, 1 stop bit, no flow control.
    bool open(QIODevice::OpenMode mode = QIODevice::WriteOnly);
    bool isOpen() const;
    // Queues the bytes; the port sends them as the line takes them. -1 on failure.
    qint64 write(const char *bytes, qint64 count);
    // Takes up to maxCount received bytes; 0 when none wait, -1 on a closed port.
    qint64 read(char *bytes, qint64 maxCount);
    qint64 bytesToWrite() const;
    QString errorString() const;

    // Drops what is not yet written and closes the line.
    void abandon();

signals:
    void bytesWritten(qint64 bytes);
    void readyRead();
    // The line hung up or a write failed; the port has been abandoned.
    void hungUp(const QString &errorText);

private:
    void giveUp(const QString &errorText);

    QSerialPort m_port;
    platform::SerialLineWatch m_lineWatch{m_port};
    int m_baud = 115200;
    QString m_failure;
};
