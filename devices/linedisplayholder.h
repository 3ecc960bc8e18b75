#pragma once

#include "devices/linedisplay.h"

#include <QString>

#include <memory>

// The customer display the engine writes to. Without a display (kind -1)
// every call does nothing and the setters answer false.
//
// No display model is built yet: createLineDisplay refuses every type; a
// display is only present when one is handed over with setDisplay.
class LineDisplayHolder
{
public:
    LineDisplayHolder();
    ~LineDisplayHolder();

    // Builds the display of a type; false for "NONE" and unknown types.
    bool createLineDisplay(const QString &type);
    void setDisplay(std::unique_ptr<LineDisplay> display);
    bool hasDisplay() const { return m_display != nullptr; }

    // Width of the display in characters; 0 without a display.
    int displayState() const;
    void showLines(const QString &line1, const QString &line2);

    bool setModel(const QString &model);
    bool open(const QString &device);
    bool setEncoding(const QString &name);
    bool setInitSequence(const QString &hex);
    bool setClearSequence(const QString &hex);
    bool setPortMode(const QString &mode);
    bool setLinesNumber(int lines);
    bool setCharactersPerLine(int characters);
    bool setBaudRate(int baudRate);
    bool setTimeout(int ms);

private:
    std::unique_ptr<LineDisplay> m_display;
};
