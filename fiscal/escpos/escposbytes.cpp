/*
 * Builds ESC/POS commands as plain byte arrays. Nothing is sent and no state is kept here, so how
 * a line looks on paper also depends on what the printer was told before. Text goes in as the
 * bytes given, and a QR symbol comes as a sequence of commands to be sent in order.
 */
#include "fiscal/escpos/escposbytes.h"

#include <QList>

namespace {

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char LF = 0x0A;

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    out.reserve(int(values.size()));
    for (int v : values)
        out.append(char(v));
    return out;
}

QByteArray aligned(int alignment)
{
    // Sending nothing for -1 leaves the printer at the alignment it was given last; no line here
    // sets it back.
    return alignment == -1 ? QByteArray() : bytes({ESC, 'a', alignment});
}

// ESC ! n: the print mode; 0x20 double width, 0x10 double height.
QByteArray styledLine(const QByteArray &text, int alignment, int mode)
{
    // The mode returns to 0 only after the line feed, so the whole line prints in its style and
    // the next one starts plain.
    return aligned(alignment) + bytes({ESC, '!', mode}) + text + LF + bytes({ESC, '!', 0});
}

// GS ( k pL pH cn fn ...: a 2D symbol function; pL pH count the bytes after them.
QByteArray qrFunction(char fn, const QByteArray &parameters)
{
    // With 301 parameter bytes the length is 303, sent low byte first as 0x2F 0x01.
    const int length = parameters.size() + 2; // cn and fn
    return bytes({GS, '(', 'k', length & 0xFF, (length >> 8) & 0xFF, '1', fn}) + parameters;
}

} // namespace

QByteArray escposInitialize()
{
    return bytes({ESC, '@'});
}

QByteArray escposSelectCharacterSet(quint8 n)
{
    return bytes({ESC, 'R', n});
}

QByteArray escposFeed(quint8 lines)
{
    return bytes({' ', ESC, 'd', lines});
}

QByteArray escposCut()
{
    return bytes({GS, 'V', 66, 0});
}

QByteArray escposDrawerPulse()
{
    return bytes({ESC, 'p', 0, 60, 120});
}

QByteArray escposTextLine(const QByteArray &text, int alignment)
{
    return aligned(alignment) + text + LF;
}

QByteArray escposDoubleWidthLine(const QByteArray &text, int alignment)
{
    return styledLine(text, alignment, 0x20);
}

QByteArray escposDoubleSizeLine(const QByteArray &text, int alignment)
{
    return styledLine(text, alignment, 0x30);
}

QList<QByteArray> escposQrCode(const QByteArray &data, int size, int level)
{
    const int moduleSize = size >= 1 && size <= 10 ? size : 5;
    const int errorLevel = level >= 0 && level <= 3 ? 0x30 + level : 0x30;
    // The order is part of the protocol: model, size and level are set before printing, and the
    // last command prints what the fourth has stored.
    return {
        qrFunction('A', bytes({'2', 0})),        // model 2
        qrFunction('C', bytes({moduleSize})),
        qrFunction('E', bytes({errorLevel})),
        qrFunction('P', QByteArray("0") + data), // store
        qrFunction('Q', QByteArray("0")),        // print
    };
}

QByteArray escposEan13(const QByteArray &data)
{
    QByteArray code;
    if (data.size() > 13)
        code = data.left(13);
    else if (data.size() >= 12)
        code = data;
    else
        code = data.rightJustified(12, '0');
    // This form of GS k has no length byte: a NUL ends the data. The digits under the bars are the
    // same bytes sent again as text.
    return bytes({ESC, 'a', 1}) + bytes({GS, 'h', 81}) + bytes({GS, 'k', 2}) + code + char(0) + code + LF;
}

bool isEscposCut(const QByteArray &bytes)
{
    // Looks at the first two bytes alone, so a cut placed behind other bytes in one command is not
    // found.
    return bytes.size() >= 2 && bytes.at(0) == GS && bytes.at(1) == 'V';
}
