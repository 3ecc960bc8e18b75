#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

class QTextCodec;

namespace mercury {

constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char NUL = 0x00;
constexpr char ENQ_REPLY = 0x01; // the host's answer to a device ENQ
constexpr char CR = 0x0D;
constexpr char LF = 0x0A;
constexpr char ESC = 0x1B;

constexpr int kPasswordLength = 4;
// Offsets of a command frame.
constexpr int kFrameCommandAt = 1;
constexpr int kFramePasswordAt = 2;
constexpr int kFrameDataAt = 7;

// Offsets and the lengths an answer needs to carry a field.
constexpr int kAnswerStatusAt = 3;
constexpr int kAnswerErrorAt = 8;
constexpr int kAnswerDataAt = 16;
constexpr int kAnswerErrorLength = 12;   // frame length that reaches the error code
constexpr int kAnswerStatusLength = 19;  // ... the status word (and every data field)
constexpr int kAnswerCounterLength = 24; // ... the 'J' document number
constexpr int kAnswerRegisterLength = 42; // ... the 'U' amount
constexpr int kAnswerParameterLength = 24; // ... a parameter's number and one value byte

} // namespace mercury

// Command letters the driver sends.
enum MercuryCommand {
    MC_STATUS = 'D',
    MC_FEED_END = 'a',
    MC_SET_CLOCK = 'G',
    MC_REPORT_FORMAT = 'R',
    MC_DRAWER = '8',
    MC_PARAMETER = '\\',
    MC_REGISTER = 'U',
    MC_LAST_DOCUMENT = 'J',
    MC_REPORT = '_',
    MC_CASHIER = '1',
    MC_TEXT_MODE = '6',
    MC_DOCUMENT = 'S'
};

// Device parameters the driver reads.
enum MercuryParameter {
    MP_FACTORY_NUMBER = 307,
    MP_SHIFT_OVER_24H = 340,
    MP_HEADER_1 = 329, // ..332: header lines 1..4 printed by the device
    MP_HEADER_4 = 332
};

// The complete frame: STX, letter, password, NUL, data, byte sum, ETX.
QByteArray makeMercuryFrame(char command, const QByteArray &password, const QByteArray &data = QByteArray());
// Byte sum of bytes, two upper-case hexadecimal digits.
QByteArray mercurySumText(const char *bytes, int count);
// Whether an answer frame (STX..ETX) carries the right byte sum.
bool checkMercurySum(const QByteArray &frame);

// A text as the device may print it: encoded with the codec ("IBM 866"
// when none), control bytes and DEL turned into blanks, so that no text can
// end a field or the text mode early.
QByteArray mercuryDeviceText(const QString &text, QTextCodec *codec = nullptr);
// Encoded bytes left-aligned in width bytes, padded with NUL and cut; then NUL.
QByteArray mercuryBytesField(const QByteArray &bytes, int width);
QByteArray mercuryTextField(const QString &text, int width, QTextCodec *codec = nullptr);
QByteArray mercuryDecField(qint64 number, int width);
QByteArray mercuryHexField(qint64 number, int width);

// Builders of the commands' data and frames.
QByteArray mercuryStatusFrame(const QByteArray &password);
QByteArray mercuryFeedEndFrame(const QByteArray &password);
QByteArray mercuryClockFrame(const QByteArray &password, const QDate &date, const QTime &time);
QByteArray mercuryReportFormatFrame(const QByteArray &password, int first, int second);
QByteArray mercuryDrawerFrame(const QByteArray &password, int drawer);
QByteArray mercuryParameterFrame(const QByteArray &password, int parameter);
QByteArray mercuryRegisterFrame(const QByteArray &password, int registerNumber);
QByteArray mercuryLastDocumentFrame(const QByteArray &password);
// reportType 1 X report, 0 Z report.
QByteArray mercuryReportFrame(const QByteArray &password, int reportType);
QByteArray mercuryCashierFrame(const QByteArray &password, int number, const QString &name, QTextCodec *codec = nullptr);
QByteArray mercuryTextModeFrame(const QByteArray &password);

// Whether a password text is four decimal digits.
bool isMercuryPassword(const QString &text);

// Reading answer fields: the bytes [from, from + count) of a frame, cut at
// the check characters; NUL and blanks around them dropped.
QByteArray mercuryAnswerField(const QByteArray &frame, int from, int count);
// A hexadecimal header field of a frame (status word, error code); ok false
// when it does not convert.
int mercuryHexAt(const QByteArray &frame, int from, int count, bool *ok = nullptr);
