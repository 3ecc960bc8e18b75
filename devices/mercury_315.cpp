#include "devices/mercury_315.h"

#include "core/logwriter.h"
#include "devices/baudrateindex.h"

int Mercury_315::baudRate() const
{
    return baudRateIndex(4800);
}

bool Mercury_315::parse(int length, const char *bytes, Quantity &weight, QSerialPort &port)
{
    Q_UNUSED(port)
    gather(bytes, length);
    if (reply().size() < kReplyBytes)
        return false;
    qint32 grams = 0;
    for (int i = kReplyBytes - 1; i >= 0; --i) {
        const int digit = static_cast<unsigned char>(reply().at(i));
        if (digit > 9) {
            // A byte that is no digit value: the weight would be wrong.
            logMessage(QStringLiteral("WeightMachine"), LOG_WARN,
                       QStringLiteral("reply byte %1 is not a digit, no weight").arg(i), QStringLiteral("Mercury_315::parse"));
            startReply();
            return false;
        }
        grams = grams * 10 + digit;
    }
    weight = Quantity(grams);
    return true;
}
