#pragma once

#include <QObject>
#include <QSerialPort>
#include <QString>

namespace platform {

// Watches a serial port for the errors of a line that went away: a hang-up
// (the device or its adapter unplugged, a terminal's far end closed) or a
// failed read or write. A dead line stays readable with nothing to read, so
// left open it spins the event loop. Each loss is reported once, after the
// port's own call has returned, so that the owner can close the port there.
class SerialLineWatch : public QObject
{
    Q_OBJECT

public:
    explicit SerialLineWatch(QSerialPort &port, QObject *parent = nullptr);

    // A loss was seen and is not yet reported.
    bool isLosing() const { return m_losing; }
    // The port's error text when the loss was seen.
    QString errorText() const { return m_errorText; }

signals:
    // The port is still open; not sent when its owner closed it meanwhile.
    void lineLost(const QString &errorText);

private:
    void onError(QSerialPort::SerialPortError error);
    void report();

    QSerialPort &m_port;
    bool m_losing = false;
    QString m_errorText;
};

} // namespace platform
