#include "fiscal/fiscalcommand.h"

QString queueEndText(int code, int commandCode, int extra)
{
    const QString command = QString::number(commandCode, 16).rightJustified(2, QLatin1Char('0'));
    switch (code) {
    case QEC_REPEATS_EXHAUSTED:
        return QString::fromUtf8("Команда 0x%1 не выполнена: исчерпаны повторы").arg(command);
    case QEC_CHECK_NO_VALUE:
        return QString::fromUtf8("Команда 0x%1: нет значения для проверки ответа").arg(command);
    case QEC_EMPTY_COMMAND:
        return QString::fromUtf8("Пустая команда в очереди ККТ");
    case QEC_SHORT_ANSWER:
        return QString::fromUtf8("Ответ ККТ на команду 0x%1 короче ожидаемого (%2 байт)").arg(command).arg(extra);
    default:
        return QString();
    }
}
