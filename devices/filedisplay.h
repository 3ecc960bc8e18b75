#pragma once

#include "devices/abstractlinedisplay.h"

#include <QFile>

namespace file {

// A display written to a file: every line ends with a line feed.
class Display : public AbstractLineDisplay
{
public:
    Display();
    ~Display() override;

    // Empties the file and writes the init sequence into it.
    bool open(const QString &device) override;
    // Only "CUSTOM".
    bool setModel(const QString &model) override;
    QByteArray encode(const QString &text) override;
    qint64 write(const QByteArray &bytes) override;

    int model() const { return m_model; }

private:
    int m_model = 0;
    QFile m_file;
};

} // namespace file
