#pragma once

#include "devices/abstractlinedisplay.h"

#include <QString>

#include <memory>

// The customer display the engine writes to. Every call goes to the current
// display; without one the calls answer false or 0 and do nothing.
class LineDisplayHolder
{
public:
    LineDisplayHolder();
    ~LineDisplayHolder();

    // Replaces the display by the one of the type (with its model set);
    // false for "NONE" and unknown types, which leave no display.
    bool createLineDisplay(const QString &type);
    // Puts a display in place as it is (tests hand over their own).
    void setDisplay(std::unique_ptr<AbstractLineDisplay> display);
    bool hasDisplay() const { return m_display != nullptr; }
    AbstractLineDisplay *display() const { return m_display.get(); }

    bool open(const QString &device);
    bool setModel(const QString &model);
    bool setCodec(const QString &name);
    bool setEncoding(const QString &name) { return setCodec(name); }
    bool setInitSequence(const QString &hex);
    bool setClearSequence(const QString &hex);
    bool setLinesNumber(int n);
    bool setCharactersPerLine(int n);
    bool setBaudRate(int speed);
    bool setMode(const QString &text);
    bool setPortMode(const QString &text) { return setMode(text); }
    bool setTimeout(int ms);

    // Width of the display in characters; 0 without a display.
    int displayState() const;
    // Bytes written; 0 without a display, -1 when the display failed.
    qint64 showLine(const QString &text);
    qint64 showLines(const QString &first, const QString &second);

private:
    // A setter's answer: whether a display took the value.
    template <typename Call>
    bool forward(Call call)
    {
        if (!m_display)
            return false;
        call(*m_display);
        return true;
    }

    std::unique_ptr<AbstractLineDisplay> m_display;
};
