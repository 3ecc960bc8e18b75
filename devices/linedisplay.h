#pragma once

#include <QString>

// One customer display model: shows two lines of a fixed width.
class LineDisplay
{
public:
    virtual ~LineDisplay() = default;
    virtual int charactersPerLine() const = 0;
    virtual void showLines(const QString &line1, const QString &line2) = 0;
};
