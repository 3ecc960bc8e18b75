#include "devices/aclas_ps1x.h"

#include "devices/baudrateindex.h"

#include <QSerialPort>

namespace {
constexpr char kDc1 = 0x11;
} // namespace

int Aclas_ps1x::baudRate() const
{
    return baudRateIndex(9600);
}

void Aclas_ps1x::startReply()
{
    AbstractWeightMachine::startReply();
    m_prompted = false;
}

bool Aclas_ps1x::parse(int length, const char *bytes, Quantity &weight, QSerialPort &port)
{
    if (length <= 0)
        return false;
    // The first byte after the request is the prompt; after DC1 every byte is reply.
    if (!m_prompted) {
        m_prompted = true;
        port.write(&kDc1, 1);
        ++bytes;
        --length;
    }
    gather(bytes, length);
    if (reply().size() < kReplyBytes)
        return false;
    QString text = QString::fromLatin1(reply().mid(4, 6));
    text.remove(QLatin1Char('.'));
    bool ok = false;
    const int grams = text.toInt(&ok);
    weight = Quantity(ok ? grams : 0);
    startReply();
    m_prompted = true;
    return true;
}
