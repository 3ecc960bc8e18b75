#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

// What the program knows of a Shtrih-M register: the fields it takes from
// each good answer. One record per exchange, never reset between lists; a
// value stays until an answer overwrites it.
class ShtrihDeviceState
{
public:
    // Outcome of handing one answer frame to parse().
    enum ParseResult {
        NotParsed,   // error answer, too short for a header, or no fields wanted
        Parsed,      // fields taken
        TooShort     // an error-free answer shorter than its command's layout
    };

    qint32 factoryNumber = -1;
    quint64 taxpayerNumber = kUnknownTaxpayer;
    int numberInHall = 0;
    int operatorNumber = 0;
    int firmwareVersion = 0; // the two version characters, first in the high byte
    int firmwareBuild = 0;
    QDate firmwareDate;
    int fmFirmwareVersion = 0;
    int fmFirmwareBuild = 0;
    QDate memoryFirmwareDate;
    int documentNumber = 0;
    quint16 ecrFlags = 0;
    int ecrMode = 0;
    int ecrSubmode = 0;
    int port = 0;
    QDate deviceDate;
    QTime deviceTime;
    int memoryFlags = 0;
    int lastShiftNumber = 0;
    int freeMemoryRecords = 0;
    int fiscalisationsDone = 0;
    int fiscalisationsLeft = 0;
    qint64 moneyRegisterValue = -1; // 48 bits; -1 while unset
    qint32 registerAccumulator = 0;
    int operationRegisterValue = 0;
    qint32 change = 0;
    qint32 subtotal = 0;
    QByteArray tableFieldValue;
    qint16 printWidthDots = 0;
    quint8 charWidthDots = 0;
    quint8 charHeight = 0;
    quint8 fontCount = 0;
    QDate fmFirstDate;
    QDate fmLastDate;
    int fmFirstShift = 0;
    int fmLastShift = 0;
    int dumpBlockCount = 0;
    int dumpDevice = 0;
    int dumpBlockNumber = 0;
    QByteArray dumpBlock;
    QByteArray dumpBuffer;
    int dumpValue = 0;
    int deviceType = 0;
    int deviceSubtype = 0;
    int protocolVersion = 0;
    int protocolSubversion = 0;
    int modelNumber = 0;
    int language = 0;
    QString deviceName;
    bool fnStatusValid = false;
    quint8 fnOpenDocumentType = 0;
    qint32 fnLastDocumentNumber = 0;
    QString fnNumber;
    quint8 markCheckBytes[5] = {0, 0, 0, 0, 0};

    static constexpr quint64 kUnknownTaxpayer = 0xFFFFFFFFFFFFULL;

    // Takes the fields of a good answer frame (STX .. check byte). Answers
    // with an error byte, or shorter than a header, are left alone.
    ParseResult parse(const QByteArray &answer);

    // Set by parse() for the answer just taken.
    int parsedCommand() const { return m_parsedCommand; }
    bool firmwareChanged() const { return m_firmwareChanged; }
    bool modelNameChanged() const { return m_modelNameChanged; }
    // Data bytes the layout of the last too-short answer wanted.
    int wantedLength() const { return m_wanted; }

    bool hasMoneyRegister() const { return moneyRegisterValue >= 0; }
    int operationRegister() const { return operationRegisterValue; }
    // Hands out the low 32 bits once; false while unset.
    bool takeMoneyRegister(qint32 &value);
    // Adds the low 32 bits of the money register to the register sum.
    qint32 accumulateMoneyRegister();

private:
    void applyDumpBlock();

    int m_parsedCommand = 0;
    bool m_firmwareChanged = false;
    bool m_modelNameChanged = false;
    int m_wanted = 0;
};

// Decoding of answer fields (little-endian).
QDate decodeDate(const char *bytes);
quint64 readUInt40(const char *bytes);
quint64 readUInt48(const char *bytes);
quint64 readUInt56(const char *bytes);
