#pragma once

#include "devices/abstractlinedisplay.h"

#include <QStringList>

// A customer display of 20 characters that keeps every line shown.
class RecordingDisplay : public AbstractLineDisplay
{
public:
    explicit RecordingDisplay(QStringList *lines) : m_lines(lines) {}
    bool open(const QString &) override { return true; }
    qint64 showLines(const QStringList &lines) override
    {
        for (int i = 0; i < linesNumber(); ++i)
            *m_lines << lines.value(i);
        return 0;
    }

private:
    QStringList *m_lines;
};
