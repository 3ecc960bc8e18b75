#include "fiscal/markcheckstatus.h"
#include "qtprint.h"

#include <gtest/gtest.h>

TEST(MarkCheckStatus, LocalResultBits)
{
    EXPECT_EQ(MarkCheckStatus(0).localMarkCheckResultString(),
              QStringLiteral("Код маркировки не может быть проверен ФН с использованием ключа проверки КП:  Результат "
                             "проверки КП КМ фискальным накопителем с использованием ключа проверки КП отрицательный"));
    EXPECT_EQ(MarkCheckStatus(3).localMarkCheckResultString(),
              QStringLiteral("Код маркировки проверен ФН с использованием ключа проверки КП: Результат проверки КП КМ "
                             "фискальным накопителем с использованием ключа проверки КП положительный"));
}

TEST(MarkCheckStatus, UnknownValuesGiveTheFallbackTexts)
{
    EXPECT_EQ(MarkCheckStatus(0, 0, 6).recognizedMarkTypeString(), QStringLiteral("recognizedMarkTypeString"));
    EXPECT_EQ(MarkCheckStatus(0, 5).localMarkCheckReasonString(), QStringLiteral("localMarkCheckReasonString"));
    EXPECT_EQ(MarkCheckStatus(0, 0, 0, 32, 8).remoteMarkCheckResultString(), QStringLiteral("remoteMarkCheckResult"));
    EXPECT_EQ(MarkCheckStatus(0, 4, 5).localMarkCheckReasonString(),
              QStringLiteral("Проверка КМ в ФН невозможна по иной причине."));
    EXPECT_EQ(MarkCheckStatus(0, 4, 5).recognizedMarkTypeString(),
              QStringLiteral("Код маркировки со значением кода проверки длиной 4 символа не подлежащим проверке в ФН."));
}

TEST(MarkCheckStatus, RemoteCodeTexts)
{
    EXPECT_EQ(MarkCheckStatus(0, 0, 0, 0).remoteMarkCheckCodeString(), QStringLiteral("Ошибок нет"));
    EXPECT_EQ(MarkCheckStatus(0, 0, 0, 255).remoteMarkCheckCodeString(),
              QStringLiteral("Ошибка онлайн-проверки: сервер не ответил в течение таймаута"));
    EXPECT_EQ(MarkCheckStatus(0, 0, 0, 7).remoteMarkCheckCodeString(), QStringLiteral("Ошибка онлайн-проверки"));
    EXPECT_EQ(MarkCheckStatus(0, 0, 0, 32, 5).remoteMarkCheckResultString(), QStringLiteral("Неверный CRC блока данных"));
}

TEST(MarkCheckStatus, RemoteResultBitsAsFiveLines)
{
    EXPECT_EQ(MarkCheckStatus(0, 0, 0, 0, 15).remoteMarkCheckResultString(),
              QStringLiteral("код маркировки проверен\nрезультат проверки КП КМ положительный\nпроверка статуса ОИСМ "
                             "выполнена\nот ОИСМ получены сведения, что планируемый статус товара корректен\nрезультат "
                             "проверки КП КМ и статуса товара сформирован ККТ, работающей в режиме передачи данных"));
    const QString none = MarkCheckStatus(0, 0, 0, 0, 16).remoteMarkCheckResultString();
    EXPECT_TRUE(none.startsWith(QStringLiteral("код маркировки не был проверен ФН и (или) ОИСМ\n")));
    EXPECT_TRUE(none.endsWith(QStringLiteral("\nрезультат проверки КП КМ сформирован ККТ, работающей в автономном режиме")));
    EXPECT_EQ(none.count('\n'), 4);
}

TEST(MarkCheckStatus, CashierSummary)
{
    EXPECT_EQ(MarkCheckStatus(0, 0, 0, 0, 32).resultSummary(),
              QStringLiteral("Результат проверки сведений о товаре:\n0x20 - Нераспознанный результат проверки сведений о товаре"));
    EXPECT_EQ(MarkCheckStatus(0, 0, 0, 0, 5).resultSummary(),
              QStringLiteral("Результат проверки сведений о товаре:\n0x05 - Проверка КП КМ выполнена с отрицательным "
                             "результатом, статус товара ОИСМ некорректен"));
    EXPECT_EQ(MarkCheckStatus().knownResults().keys(), QList<quint8>({0, 1, 3, 5, 7, 15, 16, 17, 19}));
}

TEST(MarkCheckStatus, FullLogText)
{
    const MarkCheckStatus s(3, 0, 2, 0, 15);
    const QString text = s.markCheckResultString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Статус локальной проверки 0x03: Код маркировки проверен ФН")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nРезультат локальной проверки 0: КМ проверен в ФН.\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nРаспознанный тип КМ 2: Код маркировки со значением кода проверки длиной 88")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nКод ответа на запрос онлайн-проверки 0: Ошибок нет\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nРезультат онлайн-проверки 0x0f: код маркировки проверен\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("режиме передачи данных\n")));
}
