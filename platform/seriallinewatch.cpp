/*
 * Turns the fatal errors of a serial port into one deferred signal: the error slot filters and
 * records them, and a zero-delay timer sends the report from the event loop.
 */
#include "platform/seriallinewatch.h"

#include <QTimer>

namespace platform {

SerialLineWatch::SerialLineWatch(QSerialPort &port, QObject *parent) : QObject(parent), m_port(port)
{
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialLineWatch::onError);
}

void SerialLineWatch::onError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError && error != QSerialPort::WriteError)
        return;
    // Further errors before the report are dropped, so the first one's text is kept.
    if (m_losing || !m_port.isOpen())
        return;
    m_losing = true;
    m_errorText = m_port.errorString();
    // The port is inside its own read or write path here.
    QTimer::singleShot(0, this, &SerialLineWatch::report);
}

void SerialLineWatch::report()
{
    m_losing = false;
    if (m_port.isOpen())
        emit lineLost(m_errorText);
}

} // namespace platform
