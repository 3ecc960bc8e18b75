#include "devices/abstractweightmachine.h"

#include "core/logwriter.h"
#include "devices/baudrateindex.h"

void AbstractWeightMachine::setBaudRate(int speed)
{
    m_storedBaudRate = baudRateIndex(speed);
}

void AbstractWeightMachine::gather(const char *bytes, int length)
{
    m_reply.append(bytes, length);
    if (m_reply.size() > kMaxReplyBytes) {
        logMessage(QStringLiteral("WeightMachine"), LOG_WARN,
                   QStringLiteral("%1 bytes without a whole reply are dropped").arg(m_reply.size()),
                   QStringLiteral("AbstractWeightMachine::gather"));
        m_reply.clear();
    }
}
