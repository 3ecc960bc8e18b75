/*
 * Pins down the Russian texts the driver shows for device error codes, modes and submodes, and the
 * full message built from a command and its error. The lookups are plain functions without shared
 * state, so each test walks a table of inputs, with the exact string expected. Codes may arrive as
 * signed bytes, and unknown ones give an empty text, which the message builder turns into a hex
 * code.
 */
#include "fiscal/shtrihtexts.h"

#include <gtest/gtest.h>

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
}

// The rows for 0xC0 and -64 expect the same text: -64 is the byte 0xC0 read as signed, 192 - 256.
// Codes past 0xE4 and the gaps below it give an empty string.
TEST(ShtrihTexts, ErrorTexts)
{
    struct { int code; const char *text; } cases[] = {
        {0x00, "Ошибок нет"},
        {0x0C, "Заводской номер уже введен"},
        {0x12, "Заводской номер уже введен"},
        {0x45, "Cумма всех типов оплаты меньше итога чека"},
        {0x55, "Чек закрыт – операция невозможна"},
        {0x6B, "Нет чековой ленты"},
        {0xA8, "ЗКЛЗ: Неверные дата и время"},
        {0xC0, "Контроль даты и времени (подтвердите дату и время)"},
        {-64, "Контроль даты и времени (подтвердите дату и время)"},
        {0xD5, "Критическая ошибка при загрузке ERRxx"},
        {0xE4, "Итог купюроприемника не нулевой"},
        {0xE5, ""},
        {0xFF, ""},
        {0x0E, ""},
        {0x9F, ""},
        {0xDF, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shtrihErrorText(c.code), u(c.text)) << c.code;
}

// Guards the table as a whole: a text added or lost anywhere in 0x00 to 0xE4 shifts the count.
TEST(ShtrihTexts, TwentyFiveCodesUpToE4HaveNoText)
{
    int empty = 0;
    for (int code = 0; code <= 0xE4; ++code)
        empty += shtrihErrorText(code).isEmpty() ? 1 : 0;
    EXPECT_EQ(empty, 25);
}

// The low four bits choose the mode and the high four its status: 0x18 is mode 8, status 1. A
// status without a text leaves the part up to the colon, as for 0x48, and mode 0x0A ignores its
// status.
TEST(ShtrihTexts, ModeTexts)
{
    struct { int mode; const char *text; } cases[] = {
        {0x00, "Принтер в рабочем режиме"},
        {0x03, "Открытая смена, 24 часа закончились"},
        {0x18, "Открытый документ:Покупка"},
        {0x28, "Открытый документ:Возврат продажи"},
        {0x48, "Открытый документ:"},
        {0x0D, "Работа с фискальным подкладным документом:Продажа (открыт)"},
        {0x6E, "Печать подкладного документа:Ожидание извлечения"},
        {0x7E, "Печать подкладного документа:"},
        {0x1A, "Тестовый прогон"},
        {0x0F, "Фискальный подкладной документ сформирован"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shtrihModeTextOf(c.mode), u(c.text)) << c.mode;
}

// Just the low three bits count: 0x0B is 8 + 3 and reads as 3.
TEST(ShtrihTexts, SubmodeTexts)
{
    struct { int submode; const char *text; } cases[] = {
        {0, "Бумага установлена"}, {2, "Активное отсутствие бумаги"}, {3, "Ожидание продолжения печати"},
        {5, "Печать операции"}, {6, ""}, {7, ""}, {0x0B, "Ожидание продолжения печати"}};
    for (const auto &c : cases)
        EXPECT_EQ(shtrihPaperStateTextOf(c.submode), u(c.text)) << c.submode;
}

// A code without a text is shown as two hex digits of its byte, so -56 gives c8. The command has
// at least two digits too, 0x8 becoming 0x08. Error 0x64 has a message of its own, without the
// command.
TEST(ShtrihTexts, DeviceErrorMessages)
{
    EXPECT_EQ(shtrihDeviceErrorMessage(0x80, 0x6B),
              u("При выполнении команды 0x80\nВозникла ошибка:\nНет чековой ленты\nСообщите обслуживающему персоналу."));
    EXPECT_EQ(shtrihDeviceErrorMessage(0xFF46, -56),
              u("При выполнении команды 0xff46\nВозникла неизвестная ошибка:\nc8\nСообщите обслуживающему персоналу."));
    EXPECT_EQ(shtrihDeviceErrorMessage(0x11, 0x0E),
              u("При выполнении команды 0x11\nВозникла неизвестная ошибка:\n0e\nСообщите обслуживающему персоналу."));
    EXPECT_EQ(shtrihDeviceErrorMessage(0x11, 0x64),
              u("Ошибка:\nФП отсутствует\nВыключите принтер на несколько секунд, затем включите\n"
                "После этого повторите операцию\nВ случае повторения ошибки сообщите обслуживающему персоналу."));
    EXPECT_EQ(shtrihDeviceErrorMessage(0x8, 0xD3),
              u("При выполнении команды 0x08\nВозникла ошибка:\nКод товара не распознан\nСообщите обслуживающему персоналу."));
}
