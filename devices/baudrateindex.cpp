#include "devices/baudrateindex.h"

namespace {

// Index 12 is 9600; the rest of the table is the speeds in index order.
const int kSpeeds[] = {50,    75,    110,   134,   150,   200,   300,   600,    1200,   1800,   2400,
                       4800,  9600,  14400, 19200, 38400, 56000, 57600, 76800, 115200, 128000, 256000};
constexpr int kCount = int(sizeof(kSpeeds) / sizeof(kSpeeds[0]));

} // namespace

int baudRateIndex(int speed)
{
    for (int i = 0; i < kCount; ++i) {
        if (kSpeeds[i] == speed)
            return i;
    }
    return BaudIndex9600;
}

int speedOfRateIndex(int index)
{
    return index >= 0 && index < kCount ? kSpeeds[index] : 9600;
}
