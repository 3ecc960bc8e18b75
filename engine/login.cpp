// The cashier's rights to the desk's operations.

#include "engine/login.h"

#include "core/logwriter.h"
#include "engine/deskframe.h"
#include "engine/salestate.h"
#include "receipt/receipt.h"

namespace {
const QString kCategory = QStringLiteral("Cash");
} // namespace

Login::Login(DeskFrame &frame, const SaleState &sale, const Receipt &receipt)
    : frame_(frame), sale_(sale), receipt_(receipt)
{
}

QString Login::operationName(int operation)
{
    static const char *const names[] = {"Внесение",
                                        "Выплата",
                                        "Продажа",
                                        "Коррекция",
                                        "Аннулирование чека",
                                        "Возврат продажи",
                                        "Снятие X отчета",
                                        "Снятие Z отчета",
                                        "Снятие фискального отчета",
                                        "Справка о товаре",
                                        "Открытие денежного ящика",
                                        "Изменение системных настроек",
                                        "Выход из приложения",
                                        "Рестарт приложения",
                                        "Перезагрузка компьютера",
                                        "Выключение компьютера",
                                        "Отложенный чек",
                                        "Программное аннулирование чека"};
    if (operation < 0 || operation >= int(sizeof(names) / sizeof(names[0])))
        return QString();
    return QString::fromUtf8(names[operation]);
}

bool Login::checkOperationRights(int operation)
{
    if (sale_.hasRight(operation))
        return true;
    const QString name = operationName(operation);
    const QString text = name.isEmpty() ? QStringLiteral("Вы не имеете полномочий для выполнения данной операции")
                                        : QStringLiteral("Вы не имеете полномочий для выполнения операции\n %1").arg(name);
    logMessage(kCategory, LOG_WARN, text, QStringLiteral("Cash::checkOperationRights"));
    frame_.showRefusal(QStringLiteral("Внимание"), text);
    return false;
}

bool Login::checkNoOpenDocument(int operation)
{
    if (!receiptOpenCheck_ || receipt_.itemCount() == 0)
        return true;
    frame_.showRefusal(QStringLiteral("Внимание"), QStringLiteral("Открыт %1. Операция %2 невозможна")
                                                 .arg(receipt_.documentTypeName(), operationName(operation)));
    return false;
}
