/*
 * Turns text into fixed-width lines of codec bytes and hands them to the virtual write().
 * showLines() reopens a lost display, clears it and sends each line through showLine(). The base
 * write() sends nothing and the port settings here are constants or ignored, so a derived class
 * supplies the transport. It reports through setOpened() and setLost(), whose m_lost flag decides
 * whether the next output opens the device again.
 */
#include "devices/abstractlinedisplay.h"

#include "core/logwriter.h"

#include <QTextCodec>

namespace {

const QString kCategory = QStringLiteral("LineDisplay");
const QByteArray kDefaultCodec = QByteArrayLiteral("IBM 866");

QByteArray fromHex(const QString &hex)
{
    QByteArray digits;
    for (const char c : hex.toLocal8Bit()) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
            digits.append(c);
    }
    // QByteArray::fromHex() pairs digits from the end, so an odd count would shift every byte:
    // 1B405 would give 01 B4 05. Without the last digit it gives 1B 40.
    if (digits.size() % 2)
        digits.chop(1); // a lone last digit makes no byte
    return QByteArray::fromHex(digits);
}

} // namespace

AbstractLineDisplay::AbstractLineDisplay()
{
    // In a constructor this runs the base version, even if a derived class overrides setCodec().
    setCodec(QString::fromLatin1(kDefaultCodec));
}

AbstractLineDisplay::~AbstractLineDisplay() = default;

bool AbstractLineDisplay::setModel(const QString &)
{
    return true;
}

void AbstractLineDisplay::setCodec(const QString &name)
{
    const QByteArray wanted = name.toLocal8Bit();
    QTextCodec *codec = wanted.isEmpty() ? nullptr : QTextCodec::codecForName(wanted);
    if (codec) {
        m_codecName = wanted;
        m_codec = codec;
    } else {
        m_codecName = kDefaultCodec;
        m_codec = QTextCodec::codecForName(kDefaultCodec);
    }
}

void AbstractLineDisplay::setInitSequence(const QString &hex)
{
    m_initSequence = fromHex(hex);
}

void AbstractLineDisplay::setClearSequence(const QString &hex)
{
    m_clearSequence = fromHex(hex);
}

void AbstractLineDisplay::setLinesNumber(int n)
{
    m_linesNumber = n;
}

void AbstractLineDisplay::setCharactersPerLine(int n)
{
    m_charactersPerLine = n;
}

void AbstractLineDisplay::setBaudRateValue(int) {}
void AbstractLineDisplay::setBaudRate(int) {}
void AbstractLineDisplay::setMode(const QString &) {}
void AbstractLineDisplay::setDataBits(int) {}
void AbstractLineDisplay::setParity(int) {}
void AbstractLineDisplay::setStopBits(int) {}
void AbstractLineDisplay::setFlowControl(int) {}
void AbstractLineDisplay::setTimeout(int) {}

int AbstractLineDisplay::linesNumber() const
{
    return m_linesNumber;
}

int AbstractLineDisplay::charactersPerLine() const
{
    return m_charactersPerLine;
}

int AbstractLineDisplay::baudRateValue() const
{
    return 9600;
}

int AbstractLineDisplay::dataBits() const
{
    return 8;
}

int AbstractLineDisplay::parity() const
{
    return 0;
}

int AbstractLineDisplay::stopBits() const
{
    return 0;
}

int AbstractLineDisplay::flowControl() const
{
    return 0;
}

int AbstractLineDisplay::timeout() const
{
    return 500;
}

qint64 AbstractLineDisplay::clear()
{
    // Without a clear sequence nothing is written, and 0 is not an error.
    return m_clearSequence.isEmpty() ? 0 : write(m_clearSequence);
}

qint64 AbstractLineDisplay::showLine(const QString &text)
{
    // Within a group showLines() has already done this; a display lost between two lines is not
    // reopened until the next call from outside.
    if (!m_inGroup && !reopenIfLost())
        return -1;
    QString line = text;
    line.replace(QChar(0x0401), QChar(0x0415)); // Ё -> Е
    line.replace(QChar(0x0451), QChar(0x0435)); // ё -> е
    const int width = qMax(0, m_charactersPerLine);
    // With a width of 20, a text of 5 characters gets 15 blanks and one of 25 loses its last 5.
    line = line.leftJustified(width, QLatin1Char(' '), true);
    return write(encode(line));
}

qint64 AbstractLineDisplay::showLines(const QStringList &lines)
{
    if (!reopenIfLost())
        return -1;
    m_inGroup = true;
    clear();
    qint64 total = 0;
    bool failed = false;
    // The number of lines sent is fixed: missing texts become blank lines that overwrite old
    // content, surplus texts are dropped. A failed line does not stop the rest.
    for (int i = 0; i < m_linesNumber; ++i) {
        const qint64 count = showLine(i < lines.size() ? lines.at(i) : QString());
        if (count < 0)
            failed = true;
        else
            total += count;
    }
    m_inGroup = false;
    return failed ? -1 : total;
}

QByteArray AbstractLineDisplay::encode(const QString &text)
{
    return encodeShown(text);
}

qint64 AbstractLineDisplay::write(const QByteArray &)
{
    return 0;
}

QByteArray AbstractLineDisplay::encodeShown(const QString &text) const
{
    // The codec is null if even the default one is not available; Latin-1 then stands in.
    QByteArray bytes = m_codec ? m_codec->fromUnicode(text) : text.toLatin1();
    for (char &c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F)
            c = ' ';
    }
    return bytes;
}

void AbstractLineDisplay::setOpened(const QString &device)
{
    m_device = device;
    m_lost = false;
}

void AbstractLineDisplay::setLost(const QString &source, const QString &reason)
{
    // Several failed writes in a row report one loss.
    if (m_lost)
        return;
    m_lost = true;
    if (m_reopening)
        return; // a reopening that fails logs once for itself
    // A new loss lets the first failed reopening be logged again.
    m_reopenFailed = false;
    logMessage(kCategory, LOG_ERRR, QStringLiteral("Display lost, closed: %1").arg(reason), source);
}

bool AbstractLineDisplay::reopenIfLost()
{
    if (!m_lost)
        return true;
    const QString source = QStringLiteral("AbstractLineDisplay::showLines");
    m_reopening = true;
    // On success open() must have called setOpened(), which alone clears m_lost; otherwise the
    // next group would open the display once more.
    const bool opened = open(m_device);
    m_reopening = false;
    if (!opened) {
        // open() may have cleared the flag before it failed; setting it again makes the next group
        // retry.
        m_lost = true;
        // Each group retries, but a run of failures is logged only once.
        if (!m_reopenFailed)
            logMessage(kCategory, LOG_ERRR, QStringLiteral("Display %1 does not open again").arg(m_device), source);
        m_reopenFailed = true;
        return false;
    }
    logMessage(kCategory, LOG_INFO, QStringLiteral("Display %1 opened again").arg(m_device), source);
    m_reopenFailed = false;
    return true;
}
