#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

// Bytes and codes of the Pirit link.
namespace pirit {
constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
constexpr char SYN = 0x16;
constexpr char FS = 0x1C;
constexpr char GS = 0x1D;
constexpr char PACKET_ID = 0x22;
// The communication password a register leaves the factory with.
constexpr const char *kDefaultPassword = "QXEZ";
// STX, packet id, command (2), error (2), ETX, check (2).
constexpr int kMinAnswerLength = 9;
} // namespace pirit

// Command codes the program sends.
enum PiritCommandCode {
    PIRIT_STATUS = 0x00,
    PIRIT_REGISTER = 0x01,
    PIRIT_DEVICE_INFO = 0x02,
    PIRIT_RECEIPT_DATA = 0x03,
    PIRIT_BEGIN_WORK = 0x10,
    PIRIT_READ_DATE_TIME = 0x13,
    PIRIT_SET_DATE_TIME = 0x14,
    PIRIT_X_REPORT = 0x20,
    PIRIT_Z_REPORT = 0x21,
    PIRIT_OPEN_SHIFT = 0x23,
    PIRIT_ITEM_REQUISITE = 0x24,
    PIRIT_OPEN_DOCUMENT = 0x30,
    PIRIT_CLOSE_DOCUMENT = 0x31,
    PIRIT_CANCEL_DOCUMENT = 0x32,
    PIRIT_SERVICE_LINE = 0x40,
    PIRIT_BARCODE = 0x41,
    PIRIT_ADD_ITEM = 0x42,
    PIRIT_ITEM_STORNO = 0x43,
    PIRIT_SUBTOTAL = 0x44,
    PIRIT_DISCOUNT = 0x45,
    PIRIT_PAYMENT = 0x47,
    PIRIT_CASH_AMOUNT = 0x48,
    PIRIT_FISCAL_LINE = 0x49,
    PIRIT_ADDITIONAL_DATA = 0x57,
    PIRIT_SYNC_DOCUMENT = 0x58,
    PIRIT_FN_NUMBER = 0x78,
    PIRIT_MARK = 0x79,
    PIRIT_OPEN_DRAWER = 0x80,
    PIRIT_BEEP = 0x82
};

// Document types of the open-document command and the status answer.
enum PiritDocumentType {
    PDT_NONE = 0,
    PDT_SERVICE = 1,
    PDT_SALE = 2,
    PDT_RETURN = 3,
    PDT_CASH_IN = 4,
    PDT_CASH_OUT = 5,
    PDT_PURCHASE = 6,
    PDT_PURCHASE_RETURN = 7
};

// Device error codes the program reacts to by name.
enum PiritErrorCode {
    PE_OK = 0x00,
    PE_WRONG_STATE = 0x01,
    PE_BAD_FORMAT = 0x03,
    PE_WRONG_PASSWORD = 0x06,
    PE_BAD_CHECKSUM = 0x07,
    PE_PAPER_OUT = 0x08,
    PE_PRINTER_NOT_READY = 0x09,
    PE_SHIFT_OVER_24H = 0x0A,
    PE_CLOSE_SHIFT_FIRST = 0x0F
};

// The frame of a command: STX, password, packet id, the code as two
// lower-case hex digits, the data, ETX and the XOR of password..ETX as two
// lower-case hex digits.
QByteArray makePiritFrame(int command, const QByteArray &password, const QByteArray &data);
quint8 calcPiritXor(const QByteArray &bytes);
quint8 calcPiritXor(const char *bytes, int count);
// IBM 866 bytes of a text put into a frame. Control bytes (below 0x20 and
// 0x7F) become blanks, so no text can end a field or the frame.
QByteArray encodePiritText(const QString &text);
// A marking code with each GS written as "$1D".
QString escapePiritGs(const QString &text);
QString piritErrorText(int code);
// Mode and submode text of a status mode value (low four bits the mode).
QString piritModeText(int value);

// Field values.
QByteArray piritMoneyText(const CashCurrency &amount);
QByteArray piritQuantityText(const CashQuantity &quantity);
// The VAT type (1 general, 2 reduced, 3 zero, 4 none; others as general)
// as the register's tax number.
QByteArray piritTaxNumber(int vatType);
// The 0x24 product code: group and GTIN as "$"-paired hex digits, then the serial.
QString piritProductCode(quint16 groupCode, const QString &gtin, const QString &serial);

// One builder per command the program sends; the first argument is always
// the communication password.
QByteArray piritStatusRequest(const QByteArray &password);
QByteArray piritRegisterRequest(const QByteArray &password, int registerNumber);
QByteArray piritDeviceInfoRequest(const QByteArray &password, int infoNumber);
QByteArray piritReceiptDataRequest(const QByteArray &password);
QByteArray piritBeginWork(const QByteArray &password, const QDateTime &now);
QByteArray piritReadDateTime(const QByteArray &password);
QByteArray piritSetDateTime(const QByteArray &password, const QDate &date, const QTime &time);
QByteArray piritXReport(const QByteArray &password, const QString &cashier);
QByteArray piritZReport(const QByteArray &password, const QString &cashier);
QByteArray piritOpenShift(const QByteArray &password, const QString &cashier);
QByteArray piritIdentificationCode(const QByteArray &password, quint16 groupCode, const QString &gtin,
                                   const QString &serial);
QByteArray piritIndustryRequisite(const QByteArray &password, const QString &value);
QByteArray piritOpenDocument(const QByteArray &password, int documentType, const QString &cashier);
// Without the buyer address field (models before 2016).
QByteArray piritCloseDocument(const QByteArray &password, bool cut);
QByteArray piritCloseDocument(const QByteArray &password, bool cut, const QString &buyerAddress);
QByteArray piritCancelDocument(const QByteArray &password);
// A printed line: 0x40 inside a service document, 0x49 inside any other.
QByteArray piritPrintLine(const QByteArray &password, int openDocumentType, const QString &text);
QByteArray piritPrintBoldLine(const QByteArray &password, int openDocumentType, const QString &text);
QByteArray piritEan13(const QByteArray &password, const QString &digits);
QByteArray piritQrCode(const QByteArray &password, int moduleSize, const QString &data);
QByteArray piritAddItem(const QByteArray &password, const QString &name, const CashQuantity &quantity,
                        const CashCurrency &price, int vatType, int section, int kind);
QByteArray piritItemStorno(const QByteArray &password, const QString &name, const CashQuantity &quantity,
                           const CashCurrency &price, int vatType, int section);
QByteArray piritSubtotal(const QByteArray &password);
QByteArray piritReceiptDiscount(const QByteArray &password, const QString &name, const CashCurrency &amount);
QByteArray piritPayment(const QByteArray &password, int paymentType, const CashCurrency &amount);
QByteArray piritCashAmount(const QByteArray &password, const QString &comment, const CashCurrency &amount);
QByteArray piritAdditionalData(const QByteArray &password, int tag, const QString &value);
QByteArray piritSyncDocument(const QByteArray &password, const QString &text, const CashCurrency &first,
                             const CashCurrency &second, const QDate &today);
QByteArray piritFnNumberRequest(const QByteArray &password);
QByteArray piritMarkCheck(const QByteArray &password, const QString &mark, int plannedStatus);
QByteArray piritMarkAccept(const QByteArray &password, int decision);
QByteArray piritItemMark(const QByteArray &password, const QString &mark, int operation, int checkResult);
QByteArray piritOpenDrawer(const QByteArray &password);
QByteArray piritBeep(const QByteArray &password);
