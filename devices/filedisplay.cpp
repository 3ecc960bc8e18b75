#include "devices/filedisplay.h"

namespace file {

Display::Display() = default;
Display::~Display() = default;

bool Display::open(const QString &device)
{
    m_file.close();
    m_file.setFileName(device);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    setOpened(device);
    if (!initSequence().isEmpty())
        write(initSequence());
    return true;
}

bool Display::setModel(const QString &model)
{
    m_model = model == QLatin1String("CUSTOM") ? 0 : -1;
    return m_model == 0;
}

QByteArray Display::encode(const QString &text)
{
    return encodeShown(text) + '\n';
}

qint64 Display::write(const QByteArray &bytes)
{
    const qint64 written = m_file.write(bytes);
    m_file.flush(); // the file is read while the program runs
    return written;
}

} // namespace file
