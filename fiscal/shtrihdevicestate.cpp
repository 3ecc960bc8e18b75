#include "fiscal/shtrihdevicestate.h"

#include "core/calendar.h"
#include "fiscal/shtrihcommands.h"

#include <QTextCodec>

namespace {

quint64 readLe(const char *bytes, int count)
{
    quint64 v = 0;
    for (int i = count - 1; i >= 0; --i)
        v = (v << 8) | quint8(bytes[i]);
    return v;
}

int u8(const char *d, int k) { return quint8(d[k]); }
int u16(const char *d, int k) { return int(readLe(d + k, 2)); }
quint32 u32(const char *d, int k) { return quint32(readLe(d + k, 4)); }

QString cp1251(const char *bytes, int count)
{
    static QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    return codec->toUnicode(bytes, count);
}

// Data bytes an error-free answer to the command must hold; -1: no fields.
int layoutLength(int command, const char *data, int available)
{
    switch (command) {
    case 0x01: return 2;
    case 0x02: return 35;
    case 0x11: return 46;
    case 0x18: case 0x50: case 0x51: return 3;
    case 0x1A: return 7;
    case 0x1B: return 3;
    case 0x1F: return 0;
    case 0x26: return 5;
    case 0x64: case 0x66: return 10;
    case 0x85: case 0x89: return 5;
    case 0xB0: case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC4: return 1;
    case 0xFC: return 6;
    case 0xFF01: return 30;
    case 0xFF02: return 16;
    case 0xFF61: return (available >= 4 && u8(data, 3) != 0) ? 6 : 4;
    case 0x12: case 0x13: case 0x17: case 0x25: case 0x28: case 0x29: case 0x2B: case 0x2F:
    case 0x40: case 0x41: case 0x80: case 0x82: case 0x84: case 0x86: case 0x88: case 0x8D:
        return 0;
    default:
        return -1;
    }
}

} // namespace

QDate decodeDate(const char *bytes)
{
    return QDate(misc::fullYear(quint8(bytes[2])), quint8(bytes[1]), quint8(bytes[0]));
}

quint64 readUInt40(const char *bytes) { return readLe(bytes, 5); }
quint64 readUInt48(const char *bytes) { return readLe(bytes, 6); }
quint64 readUInt56(const char *bytes) { return readLe(bytes, 7); }

ShtrihDeviceState::ParseResult ShtrihDeviceState::parse(const QByteArray &answer)
{
    m_parsedCommand = 0;
    m_firmwareChanged = false;
    m_modelNameChanged = false;
    m_wanted = 0;
    const int codeEnd = shtrih::frameCodeEnd(answer);
    // STX, length, code(s), error, check byte.
    if (answer.size() < 5 || answer.size() < codeEnd + 2)
        return NotParsed;
    if (answer.at(codeEnd) != 0)
        return NotParsed;
    const int command = shtrih::frameCommand(answer);
    const char *d = answer.constData() + codeEnd + 1;
    const int available = answer.size() - (codeEnd + 1) - 1;
    const int wanted = layoutLength(command, d, available);
    if (wanted < 0)
        return NotParsed;
    if (available < wanted) {
        m_wanted = wanted;
        m_parsedCommand = command;
        return TooShort;
    }
    m_parsedCommand = command;

    switch (command) {
    case 0x01:
        dumpBlockCount = u16(d, 0);
        break;
    case 0x02:
        dumpDevice = u8(d, 0);
        dumpBlockNumber = u16(d, 1);
        dumpBlock = QByteArray(d + 3, 32);
        applyDumpBlock();
        break;
    case 0x11: {
        operatorNumber = u8(d, 0);
        const int version = (u8(d, 1) << 8) | u8(d, 2);
        const int build = u16(d, 3);
        const QDate date = decodeDate(d + 5);
        if (version != firmwareVersion || build != firmwareBuild || date != firmwareDate) {
            firmwareVersion = version;
            firmwareBuild = build;
            firmwareDate = date;
            m_firmwareChanged = true;
        }
        numberInHall = u8(d, 8);
        documentNumber = u16(d, 9);
        ecrFlags = quint16(u16(d, 11));
        ecrMode = u8(d, 13);
        ecrSubmode = u8(d, 14);
        port = u8(d, 15);
        fmFirmwareVersion = (u8(d, 16) << 8) | u8(d, 17);
        fmFirmwareBuild = u16(d, 18);
        memoryFirmwareDate = decodeDate(d + 20);
        deviceDate = decodeDate(d + 23);
        deviceTime = QTime(u8(d, 26), u8(d, 27), u8(d, 28));
        memoryFlags = u8(d, 29);
        factoryNumber = qint32(u32(d, 30));
        lastShiftNumber = u16(d, 34);
        freeMemoryRecords = u16(d, 36);
        fiscalisationsDone = u8(d, 38);
        fiscalisationsLeft = u8(d, 39);
        taxpayerNumber = readUInt48(d + 40);
        break;
    }
    case 0x18: case 0x50: case 0x51:
        operatorNumber = u8(d, 0);
        documentNumber = u16(d, 1);
        break;
    case 0x1A:
        operatorNumber = u8(d, 0);
        moneyRegisterValue = qint64(readUInt48(d + 1));
        break;
    case 0x1B:
        operatorNumber = u8(d, 0);
        operationRegisterValue = u16(d, 1);
        break;
    case 0x1F:
        tableFieldValue = QByteArray(d, available);
        break;
    case 0x26:
        printWidthDots = qint16(u16(d, 0));
        charWidthDots = quint8(u8(d, 2));
        charHeight = quint8(u8(d, 3));
        fontCount = quint8(u8(d, 4));
        break;
    case 0x64: case 0x66:
        fmFirstDate = decodeDate(d + 0);
        fmLastDate = decodeDate(d + 3);
        fmFirstShift = u16(d, 6);
        fmLastShift = u16(d, 8);
        break;
    case 0x85:
        operatorNumber = u8(d, 0);
        change = qint32(u32(d, 1));
        break;
    case 0x89:
        operatorNumber = u8(d, 0);
        subtotal = qint32(u32(d, 1));
        break;
    case 0xB0: case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC4:
        operatorNumber = u8(d, 0);
        break;
    case 0xFC: {
        deviceType = u8(d, 0);
        deviceSubtype = u8(d, 1);
        protocolVersion = u8(d, 2);
        protocolSubversion = u8(d, 3);
        modelNumber = u8(d, 4);
        language = u8(d, 5);
        const QString name = cp1251(d + 6, available - 6).trimmed();
        if (name != deviceName) {
            deviceName = name;
            m_modelNameChanged = true;
        }
        break;
    }
    case 0xFF01:
        fnStatusValid = true;
        fnOpenDocumentType = quint8(u8(d, 1));
        fnLastDocumentNumber = qint32(u32(d, 26));
        break;
    case 0xFF02:
        fnNumber = cp1251(d, 16);
        break;
    case 0xFF61:
        markCheckBytes[0] = quint8(u8(d, 0));
        markCheckBytes[1] = quint8(u8(d, 1));
        markCheckBytes[2] = quint8(u8(d, 2));
        if (u8(d, 3) != 0) {
            markCheckBytes[3] = quint8(u8(d, 4));
            markCheckBytes[4] = quint8(u8(d, 5));
        } else {
            markCheckBytes[3] = 0;
            markCheckBytes[4] = 0x10;
        }
        break;
    default: // the commands whose answer makes the FN status stale
        fnStatusValid = false;
        break;
    }
    return Parsed;
}

void ShtrihDeviceState::applyDumpBlock()
{
    if (dumpValue != 0 || dumpDevice != 1) {
        dumpBuffer.clear();
        return;
    }
    dumpBuffer.append(dumpBlock);
    const int end = dumpBuffer.indexOf(char(0xFF));
    if (end < 0)
        return;
    if (end == 0) {
        dumpValue = -1;
    } else if (end >= 5) {
        // The four bytes before the end mark: eight decimal digits, the
        // word's highest nibble first.
        const quint32 word = u32(dumpBuffer.constData(), end - 4);
        int number = 0;
        for (int shift = 28; shift >= 0; shift -= 4)
            number = number * 10 + int((word >> shift) & 0x0F);
        dumpValue += number;
    }
    dumpBuffer.clear();
}

bool ShtrihDeviceState::takeMoneyRegister(qint32 &value)
{
    if (moneyRegisterValue < 0)
        return false;
    value = qint32(quint32(quint64(moneyRegisterValue) & 0xFFFFFFFFu));
    moneyRegisterValue = -1;
    return true;
}

qint32 ShtrihDeviceState::accumulateMoneyRegister()
{
    if (moneyRegisterValue >= 0)
        registerAccumulator += qint32(quint32(quint64(moneyRegisterValue) & 0xFFFFFFFFu));
    return registerAccumulator;
}
