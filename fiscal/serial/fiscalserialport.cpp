#include "fiscal/serial/fiscalserialport.h"

FiscalSerialPort::FiscalSerialPort(QObject *parent) : QObject(parent)
{
    connect(&m_port, &QSerialPort::bytesWritten, this, &FiscalSerialPort::bytesWritten);
    connect(&m_port, &QSerialPort::readyRead, this, &FiscalSerialPort::readyRead);
    connect(&m_lineWatch, &platform::SerialLineWatch::lineLost, this, &FiscalSerialPort::giveUp);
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
    // A line being given up takes nothing more.
    return m_port.isOpen() && !m_lineWatch.isLosing();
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
    if (m_lineWatch.isLosing())
        return m_lineWatch.errorText();
    return m_failure.isEmpty() ? m_port.errorString() : m_failure;
}

void FiscalSerialPort::abandon()
{
    if (m_port.isOpen()) {
        m_port.clear(QSerialPort::AllDirections);
        m_port.close();
    }
}

void FiscalSerialPort::giveUp(const QString &errorText)
{
    m_failure = errorText;
    abandon();
    emit hungUp(m_failure);
}
