#include "devices/cas_er_jr.h"

#include "core/typedamount.h"
#include "devices/baudrateindex.h"

#include <QSerialPort>

namespace {
constexpr char kAck = 0x06;
constexpr char kDc1 = 0x11;
} // namespace

int CAS_ER_jr::baudRate() const
{
    return baudRateIndex(9600);
}

bool CAS_ER_jr::parse(int length, const char *bytes, Quantity &weight, QSerialPort &port)
{
    if (length <= 0)
        return false;
    // The ACK opening a read is the scale's prompt, no part of the reply.
    if (bytes[0] == kAck) {
        port.write(&kDc1, 1);
        ++bytes;
        --length;
    }
    gather(bytes, length);
    if (reply().size() < kReplyBytes)
        return false;
    weight = quantityFromText(QString::fromLatin1(reply().mid(4, 6)));
    startReply();
    return true;
}
