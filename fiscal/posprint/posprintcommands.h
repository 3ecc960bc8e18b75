#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace posprint {
constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char DLE = 0x10;
constexpr char NAK = 0x15;
constexpr char SYN = 0x16;
// The printer takes no frame longer than this.
constexpr int kMaxFrameLength = 128;
// STX..ETX of the shortest answer taken: STX, command, error code, ETX.
constexpr int kMinAnswerSpan = 8;
// Bytes of a frame besides the data: STX, the frame number field, ETX and the check.
constexpr int kFrameOverhead = 1 + 4 + 1 + 1;
} // namespace posprint

enum PosprintCommand {
    PP_BEEP = 71,
    PP_CMD_72 = 72,
    PP_CMD_86 = 86,
    PP_STATUS = 101,
    PP_READ_FACTORY_NUMBER = 103,
    PP_READ_DATETIME = 104,
    PP_READ_RECEIPT_TOTAL = 110,
    PP_READ_REGISTER = 111,
    PP_READ_OPERATION_REGISTER = 112,
    PP_Z_REPORT = 204,
    PP_OPEN_DOCUMENT = 205,
    PP_PRINT_TEXT = 206,
    PP_ITEM = 209,
    PP_ITEM_VOID = 210,
    PP_DISCOUNT = 211,
    PP_PAYMENT = 214,
    PP_CLOSE_DOCUMENT = 215,
    PP_CANCEL_DOCUMENT = 216,
    PP_X_REPORT = 218,
    PP_OPEN_DRAWER = 236,
    PP_RAW_PRINT = 237,
    PP_SET_DATETIME = 401
};

// Document types of 205.
enum PosprintDocumentType {
    PDT_SALE = 0,
    PDT_REFUND = 1,
    PDT_CASH_IN = 2,
    PDT_CASH_OUT = 3,
    PDT_NON_FISCAL = 4
};

// Registers of 111 the driver reads.
enum PosprintRegister {
    PR_SALES = 1,
    PR_REFUNDS = 2,
    PR_CASH = 23,
    PR_CHANGE_ROUND = 27,
    PR_RECEIPT_TOTAL = 107,
    PR_PAYMENT_SALES = 7,   // + payment type code
    PR_PAYMENT_REFUNDS = 11 // + payment type code
};

// CRC-8/MAXIM over the bytes; 0xFF for none.
quint8 calcPosprintCrc(const char *bytes, int count);
inline quint8 calcPosprintCrc(const QByteArray &bytes) { return calcPosprintCrc(bytes.constData(), bytes.size()); }

// STX, the command number, the frame number in four digits, the data, ETX and the check.
QByteArray makePosprintFrame(int command, int frameNumber, const QByteArray &data);

// A text as the printer takes it: IBM 866, every control byte (below 0x20,
// and 0x7F) turned into a blank so no ETX ends a frame early.
QByteArray posprintSafeText(const QString &text);
// Appends a text field (three-digit byte count, more digits when the text
// needs them, then the text); maxBytes >= 0 cuts the text to that many bytes.
void posprintTextField(QByteArray &data, const QString &text, int maxBytes = -1);
// Decimal digits right-justified with '0' to width; longer numbers are kept whole.
QByteArray posprintNumber(qint64 value, int width);
// DDMMYYYYhhmmss.
QByteArray posprintDateTime(const QDate &date, const QTime &time);

// Command builders; frameNumber is the frame number field of every frame.
QByteArray posprintSimpleCommand(int command, int frameNumber);
QByteArray posprintStatusRequest(int frameNumber);
QByteArray posprintReadRegister(int frameNumber, int reg);
QByteArray posprintReadOperationRegister(int frameNumber, int reg);
QByteArray posprintZReport(int frameNumber);
QByteArray posprintOpenDocument(int frameNumber, int documentType);
QByteArray posprintPrintText(int frameNumber, const QString &text);
// 209 or 210; the name is cut so the frame fits the printer's length.
QByteArray posprintItem(int command, int frameNumber, int department, const QString &name, qint64 priceKopecks,
                        qint64 quantityMilli);
QByteArray posprintDiscount(int frameNumber, qint64 amountKopecks, const QString &text);
QByteArray posprintPayment(int frameNumber, int paymentIndex, qint64 amountKopecks);
QByteArray posprintCloseDocument(int frameNumber, bool flag);
QByteArray posprintOpenDrawer(int frameNumber);
QByteArray posprintBarcodeTextPosition(int frameNumber, int position);
QByteArray posprintEan13(int frameNumber, const QString &digits);
QByteArray posprintSetDateTime(int frameNumber, const QDate &date, const QTime &time);
QByteArray posprintCommand86(int frameNumber, int value);

// Reading an answer frame (STX..ETX, positions counted from STX).
int posprintAnswerCommand(const QByteArray &frame);
int posprintAnswerError(const QByteArray &frame);
// The decimal field [from, from + width) when it ends before the ETX; a
// text that is no number in the 32-bit signed range reads as 0.
bool posprintAnswerField(const QByteArray &frame, int from, int width, qint32 &value);
// The length an answer to the command needs for the fields the driver reads.
int posprintAnswerLength(int command);
