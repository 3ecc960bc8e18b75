#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

// Request frames of the Shtrih-M protocol.
//
// Frame: STX 0x02, length L of the body (1..255), the body, and the LRC:
// the XOR of the length byte and every body byte. The body of a request is
// the command code (one byte, or 0xFF/0xFE and a second byte), the 32-bit
// device password (all commands but 0xFC) and the parameters. Numbers are
// little-endian; an amount is the kopecks as 32 bits and one byte 0; a date
// is day, month, year % 100; a time hour, minute, second. Texts are copied
// as given: the driver encodes and pads them to the width it chooses.
//
// The builders only build: no I/O, no checks, no state.

namespace shtrih {
constexpr char STX = 0x02;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
constexpr int kMaxBody = 255;
constexpr int kMaxTlvValue = 248;
// The factory administrator password the device is delivered with.
constexpr quint32 kDefaultPassword = 30;

// Command code of a request or answer frame (STX at index 0): body byte 0, or
// 0xFF00 + body byte 1 when body byte 0 is 0xFF; 0 when there is none.
int frameCommand(const QByteArray &frame);
// Index of the byte after the command code(s) in a frame.
int frameCodeEnd(const QByteArray &frame);
} // namespace shtrih

// The frame of a body. A body of 0 bytes gives the single byte 0; a body
// longer than 255 bytes has no valid length byte and gives an empty frame
// (which the exchange refuses to send).
QByteArray makeShtrihFrame(const QByteArray &body);
// The check byte of a body: XOR of its length byte and all its bytes.
quint8 shtrihLrc(const QByteArray &body);

// Tag and length as 16 bits each, then the value cut to 248 bytes.
QByteArray makeTlv(int tag, const QByteArray &value);
// The same with the text encoded in "IBM 866".
QByteArray makeTextTlv(int tag, const QString &text);

QByteArray shtrihCommand01(quint32 password, int device);
QByteArray shtrihCommand02(quint32 password);
QByteArray shtrihCommand03(quint32 password);
QByteArray shtrihCommand11(quint32 password);
QByteArray shtrihCommand12(quint32 password, int flags, const QByteArray &text);
QByteArray shtrihCommand13(quint32 password);
QByteArray shtrihCommand17(quint32 password, int flags, const QByteArray &text);
QByteArray shtrihCommand18(quint32 password, const QByteArray &title, int number);
QByteArray shtrihCommand1A(quint32 password, int reg);
QByteArray shtrihCommand1B(quint32 password, int reg);
QByteArray shtrihCommand1E(quint32 password, int table, int row, int field, const QByteArray &value);
QByteArray shtrihCommand1F(quint32 password, int table, int row, int field);
QByteArray shtrihCommand21(quint32 password, const QTime &time);
QByteArray shtrihCommand22(quint32 password, const QDate &date);
QByteArray shtrihCommand23(quint32 password, const QDate &date);
QByteArray shtrihCommand25(quint32 password, int cutType);
QByteArray shtrihCommand26(quint32 password, int font);
QByteArray shtrihCommand28(quint32 password, int drawer);
QByteArray shtrihCommand29(quint32 password, int flags, int lines);
QByteArray shtrihCommand2B(quint32 password);
QByteArray shtrihCommand2F(quint32 password, int flags, int font, const QByteArray &text);
QByteArray shtrihCommand40(quint32 password);
QByteArray shtrihCommand41(quint32 password);
QByteArray shtrihCommand4F(quint32 password, int first, int last, int scale);
QByteArray shtrihCommand50(quint32 password, const CashCurrency &sum);
QByteArray shtrihCommand51(quint32 password, const CashCurrency &sum);
QByteArray shtrihCommand52(quint32 password);
QByteArray shtrihCommand64(quint32 taxPassword);
QByteArray shtrihCommand66(quint32 taxPassword, int reportType, const QDate &first, const QDate &last);
QByteArray shtrihCommand80(quint32 password, const CashQuantity &quantity, const CashCurrency &price, int department,
                           int tax, const QByteArray &text);
QByteArray shtrihCommand82(quint32 password, const CashQuantity &quantity, const CashCurrency &price, int department,
                           int tax, const QByteArray &text);
QByteArray shtrihCommand84(quint32 password, const CashQuantity &quantity, const CashCurrency &price, int department,
                           int tax, const QByteArray &text);
QByteArray shtrihCommand85(quint32 password, const CashCurrency &sum1, const CashCurrency &sum2,
                           const CashCurrency &sum3, const CashCurrency &sum4, int discount, const QByteArray &text);
QByteArray shtrihCommand86(quint32 password, const CashCurrency &sum, const QByteArray &text);
QByteArray shtrihCommand88(quint32 password);
QByteArray shtrihCommand89(quint32 password);
QByteArray shtrihCommand8D(quint32 password, int documentType);
QByteArray shtrihCommandB0(quint32 password);
QByteArray shtrihCommandC0(quint32 password, int line, const QByteArray &data);
QByteArray shtrihCommandC1(quint32 password, int first, int last);
QByteArray shtrihCommandC2(quint32 password, qint64 number);
QByteArray shtrihCommandC3(quint32 password, int first, int last);
QByteArray shtrihCommandC4(quint32 password, int line, const QByteArray &data);
QByteArray shtrihCommandC5(quint32 password, int repeatCount, const QByteArray &data);
QByteArray shtrihCommandDD(quint32 password, int block, const QByteArray &data);
QByteArray shtrihCommandDE(quint32 password, int length, int moduleSize, int level);
QByteArray shtrihCommandDEOld(quint32 password, int length, int moduleSize, int level);
QByteArray shtrihCommandE0(quint32 password);
QByteArray shtrihCommandE2(quint32 password);
QByteArray shtrihCommandE3(quint32 password);
QByteArray shtrihCommandFC();
QByteArray shtrihCommandFF01(quint32 password);
QByteArray shtrihCommandFF02(quint32 password);
QByteArray shtrihCommandFF08(quint32 password);
QByteArray shtrihCommandFF0C(quint32 password, int tag, const QByteArray &value);
QByteArray shtrihCommandFF0CText(quint32 password, int tag, const QString &text);
QByteArray shtrihCommandFF35(quint32 password);
QByteArray shtrihCommandFF41(quint32 password);
QByteArray shtrihCommandFF42(quint32 password);
QByteArray shtrihCommandFF45(quint32 password, const CashCurrency &sum1, const CashCurrency &sum2,
                             const CashCurrency &sum3, const CashCurrency &sum4, int rounding,
                             const QByteArray &text);
// Operation (sale, refund, ...): tax is the tax number 0..6, sent as the bit
// (tax - 1), 0 for tax 0; the quantity goes in millionths over 6 bytes.
QByteArray shtrihCommandFF46(quint32 password, const CashQuantity &quantity, const CashCurrency &price,
                             int department, int tax, const QByteArray &text, int operationType, int paymentSubject);
QByteArray shtrihCommandFF46ZeroTax(quint32 password, const CashQuantity &quantity, const CashCurrency &price,
                                    int department, int tax, const QByteArray &text, int operationType,
                                    int paymentSubject);
QByteArray shtrihCommandFF4A(quint32 password, const CashCurrency &cash, const CashCurrency &electronic);
QByteArray shtrihCommandFF4D(quint32 password, int tag, const QByteArray &value);
QByteArray shtrihCommandFF4DText(quint32 password, int tag, const QString &text);
// Mark check; quantity in thousandths (used for status 2 only).
QByteArray shtrihCommandFF61(quint32 password, const QByteArray &code, int status, int quantity);
QByteArray shtrihCommandFF67(quint32 password, const QByteArray &code);
QByteArray shtrihCommandFF69(quint32 password, int decision);
QByteArray shtrihCommandFEF3(quint32 password);
