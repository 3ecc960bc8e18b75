#include "fiscal/serial/fiscalserialport.h"

#include <QTimer>

FiscalSerialPort::FiscalSerialPort(QObject *parent) : QObject(parent)
{
    connect(&m_port, &QSerialPort::bytesWritten, this, &FiscalSerialPort::bytesWritten);
    connect(&m_port, &QSerialPort::readyRead, this, &FiscalSerialPort::readyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &FiscalSerialPort::onError);
}

FiscalSerialPort::~FiscalSerialPort()
{
    if (m_port.isOpen())
        abandon();
}

void FiscalSerialPort::setPortName(const QString &name)
{
    m_port.setPortName(name);
}

QString FiscalSerialPort::portName() const
{
    return m_port.portName();
}

void FiscalSerialPort::setBaudRate(int baud)
{
    m_baud = baud;
    if (m_port.isOpen())
        m_port.setBaudRate(baud);
}

bool FiscalSerialPort::open(QIODevice::OpenMode mode)
{
    if (m_port.isOpen())
        return true;
    m_port.clearError();
    m_failure.clear();
    if (!m_port.open(mode)) {
        m_failure = m_port.errorString();
        return false;
    }
    m_port.setBaudRate(m_baud);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

bool FiscalSerialPort::isOpen() const
{
    return m_port.isOpen() && !m_givingUp;
}

qint64 FiscalSerialPort::write(const char *bytes, qint64 count)
{
    if (!isOpen())
        return -1;
    const qint64 queued = m_port.write(bytes, count);
    if (queued < 0) {
        m_failure = m_port.errorString();
        return -1;
    }
    // No flush here: pushing into a full line fails with "resource
    // unavailable", which is no hang-up. The port writes as the line takes it.
    return queued;
}

qint64 FiscalSerialPort::read(char *bytes, qint64 maxCount)
{
    if (!isOpen())
        return -1;
    return maxCount > 0 ? m_port.read(bytes, maxCount) : 0;
}

qint64 FiscalSerialPort::bytesToWrite() const
{
    return m_port.isOpen() ? m_port.bytesToWrite() : 0;
}

QString FiscalSerialPort::errorString() const
{
    return m_failure.isEmpty() ? m_port.errorString() : m_failure;
}

void FiscalSerialPort::abandon()
{
    if (m_port.isOpen()) {
        m_port.clear(QSerialPort::AllDirections);
        m_port.close();
    }
}

void FiscalSerialPort::onError(QSerialPort::SerialPortError error)
{
    // A read that fails is the same dead line: a terminal whose other end
    // went away reports it on every read notification.
    if (error != QSerialPort::ResourceError && error != QSerialPort::WriteError && error != QSerialPort::ReadError)
        return;
    if (m_givingUp || !m_port.isOpen())
        return;
    m_failure = m_port.errorString();
    m_givingUp = true;
    // The port is inside its own write path here: close it once that returned.
    QTimer::singleShot(0, this, &FiscalSerialPort::giveUp);
}

void FiscalSerialPort::giveUp()
{
    m_givingUp = false;
    if (!m_port.isOpen())
        return; // the owner gave the line up meanwhile
    abandon();
    emit hungUp(m_failure);
}
