#include "fiscal/serial/baudindexpair.h"

namespace {

const int kSpeeds[BaudIndexPair::kLastIndex + 1] = {2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr int kFallbackIndex = 1; // 4800 baud: the speed every device of the table can do

bool inTable(int index)
{
    return index >= 0 && index <= BaudIndexPair::kLastIndex;
}

int following(int index)
{
    return index >= BaudIndexPair::kLastIndex ? 0 : index + 1;
}

} // namespace

int baudRateFromIndex(int index)
{
    return kSpeeds[inTable(index) ? index : kFallbackIndex];
}

QString baudRateText(int index)
{
    return QString::number(baudRateFromIndex(index));
}

void setPortBaud(BaudIndexPair &pair, int baud)
{
    int index = BaudIndexPair::kLastIndex;
    for (int i = 0; i < BaudIndexPair::kLastIndex; ++i) {
        if (kSpeeds[i] == baud) {
            index = i;
            break;
        }
    }
    pair.configured = index;
    pair.trial = index;
}

int nextBaudIndex(BaudIndexPair &pair)
{
    pair.trial = following(pair.trial);
    return pair.trial;
}

bool isBaudCycleDone(const BaudIndexPair &pair)
{
    return following(pair.configured) == pair.trial;
}
