#pragma once

#include "devices/linedisplay.h"

#include <QStringList>

// A customer display of 20 characters that keeps every line shown.
class RecordingDisplay : public LineDisplay
{
public:
    explicit RecordingDisplay(QStringList *lines) : m_lines(lines) {}
    int charactersPerLine() const override { return 20; }
    void showLines(const QString &line1, const QString &line2) override { *m_lines << line1 << line2; }

private:
    QStringList *m_lines;
};
