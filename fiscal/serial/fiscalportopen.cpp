#include "fiscal/serial/fiscalportopen.h"

#include "core/logwriter.h"
#include "fiscal/serial/fiscalserialport.h"

bool openFiscalPort(FiscalSerialPort *port, const QString &source)
{
    if (port && (port->isOpen() || port->open(QIODevice::ReadWrite)))
        return true;
    LogWriter::writeLine(LOG_ERRR, source, fiscalPortOpenFailedText(port));
    if (port)
        port->abandon();
    return false;
}

QString fiscalPortOpenFailedText(const FiscalSerialPort *port)
{
    return QString::fromUtf8("Невозможно открыть устройство для записи: %1").arg(port ? port->errorString() : QString());
}
