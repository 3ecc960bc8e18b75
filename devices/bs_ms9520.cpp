#include "devices/bs_ms9520.h"

#include "devices/baudrateindex.h"

int BS_MS9520::baudRate() const
{
    return BaudIndex9600;
}
