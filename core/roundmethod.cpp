#include "core/roundmethod.h"

#include <atomic>

namespace {
std::atomic<int> g_roundMethod{ROUND_45};
}

void setRoundMethod(const QString &name)
{
    if (name == QLatin1String("ROUND_DOWN"))
        setRoundMethod(ROUND_DOWN);
    else if (name == QLatin1String("ROUND_UP"))
        setRoundMethod(ROUND_UP);
    else if (name == QLatin1String("ROUND_5"))
        setRoundMethod(ROUND_5);
    else
        setRoundMethod(ROUND_45);
}

void setRoundMethod(RoundMethod method)
{
    g_roundMethod.store(method, std::memory_order_relaxed);
}

RoundMethod roundMethod()
{
    return RoundMethod(g_roundMethod.load(std::memory_order_relaxed));
}
