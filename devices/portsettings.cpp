#include "devices/portsettings.h"

namespace portsettings {

QSerialPort::Parity toPortParity(int parity)
{
    switch (parity) {
    case OddParity: return QSerialPort::OddParity;
    case EvenParity: return QSerialPort::EvenParity;
    case MarkParity: return QSerialPort::MarkParity;
    case SpaceParity: return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

} // namespace portsettings
