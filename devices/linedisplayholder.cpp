#include "devices/linedisplayholder.h"

LineDisplayHolder::LineDisplayHolder() = default;
LineDisplayHolder::~LineDisplayHolder() = default;

bool LineDisplayHolder::createLineDisplay(const QString &type)
{
    Q_UNUSED(type)
    m_display.reset();
    return false;
}

void LineDisplayHolder::setDisplay(std::unique_ptr<LineDisplay> display)
{
    m_display = std::move(display);
}

int LineDisplayHolder::displayState() const
{
    return m_display ? m_display->charactersPerLine() : 0;
}

void LineDisplayHolder::showLines(const QString &line1, const QString &line2)
{
    if (m_display)
        m_display->showLines(line1, line2);
}

// The models' settings are not kept yet: with a display present they are
// accepted, without one refused.
bool LineDisplayHolder::setModel(const QString &) { return hasDisplay(); }
bool LineDisplayHolder::open(const QString &) { return hasDisplay(); }
bool LineDisplayHolder::setEncoding(const QString &) { return hasDisplay(); }
bool LineDisplayHolder::setInitSequence(const QString &) { return hasDisplay(); }
bool LineDisplayHolder::setClearSequence(const QString &) { return hasDisplay(); }
bool LineDisplayHolder::setPortMode(const QString &) { return hasDisplay(); }
bool LineDisplayHolder::setLinesNumber(int) { return hasDisplay(); }
bool LineDisplayHolder::setCharactersPerLine(int) { return hasDisplay(); }
bool LineDisplayHolder::setBaudRate(int) { return hasDisplay(); }
bool LineDisplayHolder::setTimeout(int) { return hasDisplay(); }
