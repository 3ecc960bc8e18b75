#pragma once

#include <QByteArray>
#include <QString>

// Frames of the ATOL byte protocol: STX, the access password in BCD, the
// command byte, the data, ETX and an XOR check byte. Every command of the
// ATOL driver carries its frame beside the library call it stands for.
// Every builder takes the two-byte access password first.

constexpr char kAtolStx = 0x02;
constexpr char kAtolEtx = 0x03;
constexpr char kAtolDle = 0x10;

// Puts DLE before every DLE and ETX in data.
QByteArray atolStuffBytes(const QByteArray &data);
// n as packed BCD, most significant byte first, width bytes: zero bytes in
// front of a short number, the most significant bytes of a long one; n <= 0
// gives width zero bytes.
QByteArray atolBcd(qint64 n, int width);
// A non-negative sum in kopecks as five BCD bytes, digit pair by digit pair
// from the 10^8 pair down.
QByteArray atolSumBcd(qint64 kopecks);
// Text in the register's code page, IBM 866.
QByteArray atolEncodeText(const QString &text);

// STX, password, command, data, ETX and the XOR of everything after STX.
QByteArray atolFrame(int password, quint8 command, const QByteArray &data = QByteArray());

QByteArray atolFrameStatus(int password);
QByteArray atolFrame45(int password);
QByteArray atolFrameBeep(int password);
QByteArray atolFrameExitMode(int password);
QByteArray atolFrameCashIn(int password, qint64 sum);
QByteArray atolFrameClose(int password, int paymentType, qint64 sum);
QByteArray atolFrameText(int password, const QString &text);
QByteArray atolFrameCashQuery(int password);
QByteArray atolFrameStorno(int password, qint64 price, qint64 quantity, int section);
QByteArray atolFrameCashOut(int password, qint64 sum);
QByteArray atolFrameEnterMode(int password, int mode, qint64 modePassword);
QByteArray atolFrameCancel(int password);
QByteArray atolFrameZReport(int password);
QByteArray atolFrameReport(int password, int reportType);
QByteArray atolFrameDrawer(int password);
QByteArray atolFrameRegister(int password, quint8 registerNumber, quint8 first, quint8 second);
QByteArray atolFrameOpenReceipt(int password, quint8 documentType);
QByteArray atolFramePayment(int password, int paymentType, qint64 sum);
QByteArray atolFrameFnQuery(int password);
QByteArray atolFrameDeviceType(int password);
QByteArray atolFrameBarcode(int password, const QString &text);
// The item frame: flags 2, the name (64 bytes), price, quantity, tax byte
// of the VAT type, section.
QByteArray atolFrameItem(int password, const QString &name, qint64 price, qint64 quantity, int vatType, int section);
// Kind 0: a three-byte percentage value; any other kind: a five-byte sum.
QByteArray atolFrameDiscount(int password, quint8 flags, quint8 area, quint8 kind, quint8 sign, qint64 value);

// Size of the item frame's data before stuffing.
constexpr int kAtolItemDataSize = 103;
constexpr int kAtolItemNameSize = 64;
