/*
 * Checks how printer answers become device state, first on a bare ShtrihDeviceState and then
 * through an exchange object that is handed frames directly, with no port. The helpers build
 * answer frames byte by byte; parse() or parseAnswer() reads them, and the tests compare the
 * resulting fields, queries, log lines and signals. State lives in the object and carries over
 * from one answer to the next, so within a test the order of the parse calls matters. Tests that
 * need a fresh start build a new object.
 */
#include "core/configfile.h"
#include "fiscal/shtrihcommands.h"
#include "fiscal/shtrihdevicestate.h"
#include "support/logcapture.h"
#include "support/testsupport.h"
#include "testshtrihexchange.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTextCodec>

using testsupport::hex;

namespace {

// An answer frame: code(s), error, data.
QByteArray answer(int command, int error, const QByteArray &data)
{
    // A code above 0xFF goes out as two bytes, high byte first: 0xFF02 gives FF 02, while 0x1A
    // gives the single byte 1A. The error byte follows the code, so its position depends on the
    // code's length.
    QByteArray body;
    if (command > 0xFF)
        body.append(char(command >> 8));
    body.append(char(command & 0xFF));
    body.append(char(error));
    body.append(data);
    return makeShtrihFrame(body);
}

// A status answer with the given mode, submode, flags and counters.
QByteArray status(int mode, int submode, quint16 flags = 0x03C3, int fmLastShift = 5, int fiscalisations = 1,
                  const QByteArray &inn = hex("0102030405 00"), qint32 factory = 12345678)
{
    // The appended fields must add up to 46 data bytes, the length the parser requires of a status
    // answer. A field added, dropped or resized here shifts everything after it.
    QByteArray d;
    d.append(char(30));                     // operator
    d.append("C.");                         // firmware version
    d.append(hex("4A4A"));                  // build 19018
    d.append(hex("0A0314"));                // 10.03.2020
    d.append(char(1));                      // number in hall
    d.append(hex("0700"));                  // document 7
    // Words go low byte first, so 0x03C3 is sent as C3 03. The shift number below follows the same
    // order.
    d.append(char(flags & 0xFF)).append(char(flags >> 8));
    d.append(char(mode)).append(char(submode));
    d.append(char(1));                      // port
    d.append("C.").append(hex("4A4A")).append(hex("0A0314"));
    d.append(hex("1B0C1A"));                // 27.12.26
    d.append(hex("0E1E00"));                // 14:30:00
    d.append(char(0));
    // The cast to unsigned keeps the right shift well defined for a negative number. 12345678 is
    // 0x00BC614E and goes out as 4E 61 BC 00.
    for (int i = 0; i < 4; ++i)
        d.append(char((quint32(factory) >> (8 * i)) & 0xFF));
    d.append(char(fmLastShift & 0xFF)).append(char(fmLastShift >> 8));
    d.append(hex("D007"));
    d.append(char(fiscalisations)).append(char(29));
    d.append(inn);
    return answer(0x11, 0, d);
}

QByteArray cp1251(const char *utf8)
{
    return QTextCodec::codecForName("Windows-1251")->fromUnicode(QString::fromUtf8(utf8));
}

QByteArray deviceType(int number, const char *name)
{
    // The model number is the fifth data byte, and the name fills the rest of the frame without a
    // terminator. The number 250 does not fit a signed char, so the reader has to take that byte
    // as unsigned.
    return answer(0xFC, 0, hex("00 00 01 0D") + QByteArray(1, char(number)) + hex("00") + cp1251(name));
}

} // namespace

TEST(ShtrihDeviceState, StatusAnswerFields)
{
    ShtrihDeviceState s;
    ASSERT_EQ(s.parse(status(0x28, 0)), ShtrihDeviceState::Parsed);
    EXPECT_EQ(s.ecrMode, 0x28);
    EXPECT_EQ(s.ecrSubmode, 0);
    EXPECT_EQ(s.operatorNumber, 30);
    EXPECT_EQ(s.firmwareBuild, 19018);
    EXPECT_EQ(s.firmwareDate, QDate(2020, 3, 10));
    EXPECT_EQ(s.documentNumber, 7);
    EXPECT_EQ(s.deviceDate, QDate(2026, 12, 27));
    EXPECT_EQ(s.deviceTime, QTime(14, 30, 0));
    EXPECT_EQ(s.factoryNumber, 12345678);
    EXPECT_EQ(s.lastShiftNumber, 5);
    // The six bytes 01 02 03 04 05 00 are read low byte first, which makes the last one the top
    // byte of the number.
    EXPECT_EQ(s.taxpayerNumber, 0x000504030201ULL);
    // The first status counts as a change because no firmware was known before it. The same status
    // parsed again must clear the flag.
    EXPECT_TRUE(s.firmwareChanged());
    s.parse(status(0x28, 0));
    EXPECT_FALSE(s.firmwareChanged());
}

TEST(ShtrihDeviceState, AnswersOfOtherCommands)
{
    ShtrihDeviceState s;
    EXPECT_FALSE(s.hasMoneyRegister());
    // After the operator byte come six value bytes, 10 27 00 00 00 01. The result is 0x2710 =
    // 10000, so the 01 in the top byte must not leak into the 32-bit value.
    s.parse(answer(0x1A, 0, hex("1E 102700000001")));
    EXPECT_TRUE(s.hasMoneyRegister());
    qint32 v = 0;
    ASSERT_TRUE(s.takeMoneyRegister(v));
    EXPECT_EQ(v, 10000);
    // Taking the register consumes it: a second take without a new answer fails, so an old amount
    // cannot be used twice.
    EXPECT_FALSE(s.takeMoneyRegister(v));

    s.parse(answer(0x1B, 0, hex("1E 0C00")));
    EXPECT_EQ(s.operationRegister(), 12);
    s.parse(answer(0x85, 0, hex("1E 32000000 00")));
    EXPECT_EQ(s.change, 50);
    s.parse(answer(0x89, 0, hex("1E 10270000 00")));
    EXPECT_EQ(s.subtotal, 10000);
    s.parse(answer(0x1F, 0, QByteArray("Ivanov")));
    EXPECT_EQ(s.tableFieldValue, QByteArray("Ivanov"));
    // 40 02 is 0x0240 = 576 dots of print width, and the next byte, 0C, is the character width of
    // 12.
    s.parse(answer(0x26, 0, hex("4002 0C 18 07")));
    EXPECT_EQ(s.printWidthDots, 576);
    EXPECT_EQ(s.charWidthDots, 12);
    // Two dates as day, month, year, then two words: the first shift and the last. Only the second
    // word, 2A 00 = 42, belongs in fmLastShift.
    s.parse(answer(0x66, 0, hex("010114 1F0C1A 0100 2A00")));
    EXPECT_EQ(s.fmFirstDate, QDate(2020, 1, 1));
    EXPECT_EQ(s.fmLastDate, QDate(2026, 12, 31));
    EXPECT_EQ(s.fmLastShift, 42);
    s.parse(answer(0xFF02, 0, QByteArray("9999078900012345")));
    EXPECT_EQ(s.fnNumber, QStringLiteral("9999078900012345"));
    // The document number sits after 26 other bytes (03, 02 and 24 zeros): 39 30 00 00 is 0x3039 =
    // 12345. The second byte is the open document type.
    s.parse(answer(0xFF01, 0, hex("03 02") + QByteArray(24, '\0') + hex("39300000")));
    EXPECT_TRUE(s.fnStatusValid);
    EXPECT_EQ(s.fnOpenDocumentType, 2);
    EXPECT_EQ(s.fnLastDocumentNumber, 12345);
    // A sale answer carries no storage status, but it makes the one read earlier stale, so the
    // valid flag has to drop.
    s.parse(answer(0x80, 0, hex("1E")));
    EXPECT_FALSE(s.fnStatusValid);
    // With a zero fourth byte the answer ends there and element 4 is filled with 0x10. In the
    // longer answer below, element 4 comes from the sixth byte, 05, and not from the fifth, 04.
    s.parse(answer(0xFF61, 0, hex("01 02 03 00")));
    EXPECT_EQ(s.markCheckBytes[3], 0);
    EXPECT_EQ(s.markCheckBytes[4], 0x10);
    s.parse(answer(0xFF61, 0, hex("01 02 03 01 04 05")));
    EXPECT_EQ(s.markCheckBytes[4], 5);
}

TEST(ShtrihDeviceState, ErrorAndShortAnswersLeaveTheState)
{
    ShtrihDeviceState s;
    s.parse(status(0x04, 0));
    // The data has the full status length, so only the error byte 0x50 can be the reason for
    // refusing it. Had it been read, the mode would have become 0x33.
    EXPECT_EQ(s.parse(answer(0x11, 0x50, QByteArray(46, '\x33'))), ShtrihDeviceState::NotParsed);
    EXPECT_EQ(s.ecrMode, 4);
    // Forty-five of the forty-six status bytes: nothing is read from it.
    EXPECT_EQ(s.parse(answer(0x11, 0, QByteArray(45, '\x08'))), ShtrihDeviceState::TooShort);
    EXPECT_EQ(s.ecrMode, 4);
    // Two value bytes arrive where six are needed. The register must stay unset rather than hold a
    // partial amount.
    EXPECT_EQ(s.parse(answer(0x1A, 0, hex("1E 0100"))), ShtrihDeviceState::TooShort);
    EXPECT_FALSE(s.hasMoneyRegister());
    // The body is just the two-byte code FF 01 with no error byte after it. Taken for a one-byte
    // code FF, its 01 would pass for an error number.
    EXPECT_EQ(s.parse(hex("02 02 FF 01 FC")), ShtrihDeviceState::NotParsed);
}

TEST(ShtrihDeviceState, DumpValueRule)
{
    // Each block has three leading bytes and then 32 data bytes, padded with zeros. The indexes in
    // the rule count from the start of the data, not from the leading bytes.
    auto block = [](const QByteArray &bytes) {
        return answer(0x02, 0, hex("01 0000") + bytes.leftJustified(32, '\0'));
    };
    ShtrihDeviceState s;
    // 0xFF at index 9: the word of bytes 5..8 read as eight digits.
    s.parse(block(hex("0000000000 78563412 FF")));
    // The bytes 78 56 34 12 form the word 0x12345678, and its hex digits are taken as a decimal
    // number: 12345678, not 305419896.
    EXPECT_EQ(s.dumpValue, 12345678);

    ShtrihDeviceState t;
    // The 0xFF marker stands at index 0, so no four-byte word precedes it and the value is -1. A
    // block with no marker, as in the last case, gives 0 instead.
    t.parse(block(hex("FF")));
    EXPECT_EQ(t.dumpValue, -1);

    ShtrihDeviceState u;
    u.parse(block(hex("01020304")));
    EXPECT_EQ(u.dumpValue, 0);
    EXPECT_EQ(u.dumpBuffer.size(), 32);
}

TEST(ShtrihExchangeState, QueriesFromTheState)
{
    testsupport::ScratchDir dir;
    TestShtrihExchange ex(false, dir.path());
    // Before any status has been parsed the numeric queries answer -1, which callers can tell from
    // a real zero.
    EXPECT_FALSE(ex.isFiscalized());
    EXPECT_EQ(ex.getFactoryNumber(), -1);
    EXPECT_EQ(ex.getCurrencyRegister().value(), -1);
    ex.parseAnswer(status(4, 0));
    EXPECT_TRUE(ex.isFiscalized());
    EXPECT_EQ(ex.getShiftCounter(), 5);
    EXPECT_EQ(ex.getDocumentCounter(), 7);
    EXPECT_EQ(ex.getFactoryNumber(), 12345678);

    // Each of the next three answers spoils one condition and keeps the others good: a taxpayer
    // number of all FF bytes, a last shift of 0, a fiscalisation count of 0. Any one of them is
    // enough to deny fiscalisation.
    ex.parseAnswer(status(4, 0, 0x03C3, 5, 1, hex("FFFFFFFFFFFF")));
    EXPECT_FALSE(ex.isFiscalized());
    ex.parseAnswer(status(4, 0, 0x03C3, 0, 1));
    EXPECT_FALSE(ex.isFiscalized());
    ex.parseAnswer(status(4, 0, 0x03C3, 5, 0));
    EXPECT_FALSE(ex.isFiscalized());
}

TEST(ShtrihExchangeState, SensorCheck)
{
    testsupport::ScratchDir dir;
    TestShtrihExchange ex(false, dir.path());
    // The tape and lever flags report a fault when their bit is clear, the cover flag when its bit
    // is set. So 0x0343 (bit 7 cleared) means no receipt tape and 0x07C3 (bit 10 added) an open
    // cover, while 0x0000 raises six faults but not the cover. 0x36C is the sum of those six fault
    // bits.
    struct { quint16 flags; int result; quint32 word; const char *text; } cases[] = {
        {0x03C3, 0, 0, ""},
        {0x0343, 2, 0x200, "\nОтсутствует чековая лента"},
        {0x07C3, 2, 0x001, "\nНе закрыта крышка регистратора"},
        {0x03C1, 2, 0x008, "\nЗаканчивается чековая лента"},
        {0x0000, 2, 0x36C,
         "\nОтсутствует чековая лента\nОтсутствует контрольная лента\nНе опущен рычаг чековой ленты"
         "\nНе опущен рычаг контрольной ленты\nЗаканчивается чековая лента\nЗаканчивается контрольная лента"},
    };
    for (const auto &c : cases) {
        ex.parseAnswer(status(4, 0, c.flags));
        EXPECT_EQ(ex.checkSensors(), c.result) << c.flags;
        EXPECT_EQ(ex.sensorWord(), c.word) << c.flags;
        EXPECT_EQ(ex.lastErrorText(), QString::fromUtf8(c.text)) << c.flags;
    }
    // An ignored sensor and a sensor the model lacks do not count.
    ex.setSensorIgnored(true, AbstractFiscal::SensorPrinterCoverOpen);
    ex.parseAnswer(status(4, 0, 0x07C3));
    EXPECT_EQ(ex.checkSensors(), 0);
    // The last argument is the mask of sensors the model has. It holds only 0x200, so the 0x008
    // raised by flags 0x03C1 is filtered out.
    ex.setModelIdentity(1, 1014, 0x200);
    ex.parseAnswer(status(4, 0, 0x03C1));
    EXPECT_EQ(ex.checkSensors(), 0);
}

TEST(ShtrihExchangeState, ModelDetection)
{
    // Number 250 appears with two names and two models, so for that number the name decides.
    struct { int number; const char *name; const char *model; } cases[] = {
        {22, "РИТЕЙЛ-01Ф", "RETAIL_01F"},
        {4, "ШТРИХ-ФР-01Ф", "SHTRIH_FR_01F"},
        {7, "ШТРИХ-МИНИ-01Ф", "SHTRIH_MINI_01F"},
        {250, "ШТРИХ-М-01Ф", "SHTRIH_M_01F"},
        {250, "ШТРИХ-М-02Ф", "SHTRIH_M_02F"},
    };
    for (const auto &c : cases) {
        // The log and the exchange are created anew for each case, because a model once chosen
        // sticks to its exchange and would block the next detection.
        LogCapture log;
        testsupport::ScratchDir dir;
        TestShtrihExchange ex(false, dir.path());
        ex.parseAnswer(deviceType(c.number, c.name));
        EXPECT_EQ(ex.initModelCalls, QStringList{QLatin1String(c.model)}) << c.model;
        EXPECT_EQ(ex.deviceState().deviceName, QString::fromUtf8(c.name));
        EXPECT_EQ(log.matching({QString::fromUtf8("Модель ККТ успешно определена.")}).size(), 1);
        // Once chosen, the model is never replaced.
        ex.parseAnswer(deviceType(4, "ШТРИХ-ФР-01Ф"));
        EXPECT_EQ(ex.initModelCalls.size(), 1);
    }
}

TEST(ShtrihExchangeState, ConfiguredModelIsNotOverridden)
{
    testsupport::ScratchDir dir;
    TestShtrihExchange ex(false, dir.path());
    // An identity set before the first device type answer marks the model as configured. Both
    // answers then leave it alone, although their name is one that detection knows.
    ex.setModelIdentity(9, 1012, 0x36D);
    ex.parseAnswer(deviceType(250, "ШТРИХ-М-01Ф"));
    ex.parseAnswer(deviceType(250, "ШТРИХ-М-01Ф"));
    EXPECT_TRUE(ex.initModelCalls.isEmpty());
    EXPECT_EQ(ex.modelCode, 9);
}

TEST(ShtrihExchangeState, UnknownModel)
{
    LogCapture log;
    testsupport::ScratchDir dir;
    TestShtrihExchange ex(false, dir.path());
    QSignalSpy mode(&ex, qOverload<const QString &, int>(&AbstractFiscal::setModeMessage));
    QSignalSpy critical(&ex, &AbstractFiscal::signalCriticalError);
    // A number outside the known set is fatal: one mode message with code -1, one critical error,
    // and the list of permitted model names in the log.
    ex.parseAnswer(deviceType(99, "НЕИЗВЕСТНАЯ"));
    EXPECT_TRUE(ex.initModelCalls.isEmpty());
    ASSERT_EQ(mode.size(), 1);
    EXPECT_EQ(mode.at(0).at(0).toString(), QString::fromUtf8("Не удалось определить модель ККТ."));
    EXPECT_EQ(mode.at(0).at(1).toInt(), -1);
    ASSERT_EQ(critical.size(), 1);
    EXPECT_EQ(critical.at(0).at(0).toString(),
              QString::fromUtf8("Продолжение работы невозможно, т.к. не удалось определить модель ККТ. "
                                "Подробности в журнале приложения (vendra.log)."));
    // The counts of five filters are added up, so a new model name needs both a matching prefix
    // here and a higher total.
    EXPECT_EQ(log.matching({QStringLiteral("SHTRIH_")}).size() + log.matching({QStringLiteral("ELVES_")}).size()
                  + log.matching({QStringLiteral("FELIX_R_F")}).size() + log.matching({QStringLiteral("MSTAR_TK")}).size()
                  + log.matching({QStringLiteral("RETAIL_01F")}).size(),
              21);
    EXPECT_EQ(log.matching({QString::fromUtf8("Допустимые значения параметра [FISCAL_PRINTER]\\Model при указании типа \"SHTRIHM\":")}).size(), 1);
    EXPECT_TRUE(log.matching({QString::fromUtf8("Модель ККТ успешно определена.")}).isEmpty());
}

TEST(ShtrihExchangeState, UnknownNameOfTheFamilyKeepsThePortAndWarns)
{
    LogCapture log;
    testsupport::ScratchDir dir;
    TestShtrihExchange ex(false, dir.path());
    QSignalSpy critical(&ex, &AbstractFiscal::signalCriticalError);
    // The number 250 is known and only the name is not. That gives a warning in the log and no
    // critical error, unlike number 99 above.
    ex.parseAnswer(deviceType(250, "ШТРИХ-М-03Ф"));
    EXPECT_TRUE(ex.initModelCalls.isEmpty());
    EXPECT_EQ(critical.size(), 0);
    EXPECT_EQ(log.matching({QString::fromUtf8("Автоопределение данной модели ещё не реализовано.")}).size(), 1);
    EXPECT_TRUE(log.matching({QString::fromUtf8("Модель ККТ успешно определена.")}).isEmpty());
}

TEST(ShtrihExchangeState, DevicePasswordSetting)
{
    testsupport::ScratchDir dir;
    {
        // This ConfigFile has not been given a file, so the setting falls back to its default of
        // 30.
        ConfigFile config(QStringLiteral("Windows-1251"));
        EXPECT_EQ(FP_ShtrihExchange::devicePasswordSetting(config), 30u);
    }
    ASSERT_TRUE(testsupport::writeAll(dir.file(QStringLiteral("config.ini")),
                                      "[FISCAL_PRINTER]\nDevicePassword=1234\n"));
    ConfigFile config(QStringLiteral("Windows-1251"));
    ASSERT_TRUE(config.init(dir.file(QStringLiteral("config.ini"))));
    EXPECT_EQ(FP_ShtrihExchange::devicePasswordSetting(config), 1234u);
    // devicePasswordSetting() only reads the value. A new exchange starts with 30 even though
    // config.ini lies in its own folder, so the caller has to pass the setting on through
    // setDevicePassword().
    TestShtrihExchange ex(false, dir.path());
    EXPECT_EQ(ex.devicePassword(), 30u);
}
