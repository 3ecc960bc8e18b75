#include "devices/cas_er_jr.h"

#include "core/logwriter.h"
#include "core/typedamount.h"
#include "devices/baudrateindex.h"

#include <QSerialPort>

namespace {
constexpr char kAck = 0x06;
constexpr char kDc1 = 0x11;
constexpr int kSignPosition = 3;
constexpr int kWeightPosition = 4;
constexpr int kWeightCharacters = 6;
} // namespace

int CAS_ER_jr::baudRate() const
{
    return baudRateIndex(9600);
}

void CAS_ER_jr::startReply()
{
    AbstractWeightMachine::startReply();
    m_prompted = false;
}

bool CAS_ER_jr::parse(int length, const char *bytes, Quantity &weight, QSerialPort &port)
{
    if (length <= 0)
        return false;
    // Only the first byte after the request can be the scale's prompt; later
    // reads are reply bytes, whatever their value (the check byte may be 06).
    if (!m_prompted) {
        m_prompted = true;
        if (bytes[0] == kAck) {
            port.write(&kDc1, 1);
            ++bytes;
            --length;
        }
    }
    gather(bytes, length);
    if (reply().size() < kReplyBytes)
        return false;
    const QByteArray text = reply().mid(kWeightPosition, kWeightCharacters);
    const bool negative = reply().at(kSignPosition) == '-' || text.contains('-');
    startReply();
    m_prompted = true;
    if (negative) {
        // An unloaded or tared-below-zero platter: nothing the cashier can sell.
        logMessage(QStringLiteral("WeightMachine"), LOG_WARN,
                   QStringLiteral("negative weight %1 is not taken").arg(QString::fromLatin1(text.trimmed())),
                   QStringLiteral("CAS_ER_jr::parse"));
        return false;
    }
    weight = quantityFromText(QString::fromLatin1(text));
    return true;
}
