/*
 * Collects in one map the name of each expected picture and the texts it has to show, then hands
 * the map to checkScreenshotProgram with the program's path and the picture folder. The entries
 * come from a fixed list, from loops over the layouts and from a table of windows crossed with two
 * modes, 38 pictures in all.
 */
#include "support/screenshotcheck.h"

#include <QMap>
#include <QStringList>

// The review pictures of the sale screens: the program draws every screen in
// each layout; here that each picture was written, shows a screen and shows
// what that screen is for.
TEST(SaleScreenshots, EveryScreenIsDrawnIntoAPicture)
{
    const QString binary = QStringLiteral(VENDRA_TEST_BINARY_DIR);
    const QString program = binary + QStringLiteral("/tools/screenshots/vendra_screenshots");
    const QString folder = binary + QStringLiteral("/screenshots");
    QMap<QString, QStringList> expected = {
        {"login", {"Рабочее место кассира", "Неверный пароль"}},
        {"statusbar", {"Печать чека", "Печать товарного чека"}},
        {"statusbar_progress", {"Печать чека", "40%"}},
        {"message_mark", {"Товар подлежит учёту в ЕГАИС"}},
        {"message_auth", {"Карта авторизации:"}},
    };
    for (const char *layout : {"usual", "touch", "touch_1", "zk2w"})
        expected.insert(QStringLiteral("cheque_%1").arg(QLatin1String(layout)),
                        {"ИТОГ", "415.00", "Пакет-майка", "Яблоки Гренни Смит"});
    // No touch_1 here: of that layout only the receipt screen, cheque_touch_1, is expected.
    for (const char *layout : {"usual", "touch", "zk2w"}) {
        const QString suffix = QLatin1Char('_') + QLatin1String(layout);
        expected.insert(QStringLiteral("message") + suffix, {"Внимание", "Водка «Пшеничная» 0,5 л"});
        // The figures belong together: 500.00 received for a receipt of 415.00 leaves 85.00
        // change.
        expected.insert(QStringLiteral("close") + suffix, {"Сумма со скидкой", "415.00", "Всего получено : 500.00; сдача : 85.00"});
        expected.insert(QStringLiteral("cashinout") + suffix, {"Выплата", "Наличность в кассе : 12540.50"});
    }
    const QMap<QString, QStringList> windows = {
        {"cheque", {"ИТОГ", "415.00", "Смена открыта"}},
        {"reports", {"Отчеты", "X - отчет", "Чек коррекции"}},
        {"exit", {"Выход", "Перезапуск кассы"}},
        {"refund", {"Выберите тип оплаты возврата", "Банковская карта"}},
        {"receiptact", {"Выберите действие", "Возврат чека полный"}},
        {"egais", {"Запрос к УТМ ЕГАИС"}},
        {"cardpayment_menu", {"Функции терминала", "Сверка итогов"}},
        {"cardpayment_input", {"Оплата банковской картой", "Введите сумму операции", "RUB"}},
        {"cardpayment_question", {"Оплата банковской картой", "Да", "Нет"}},
        {"busy", {"Пожалуйста, подождите...", "Идёт обновление данных кассы"}},
    };
    // Ten windows in two modes give twenty keys such as window_cheque_touch. The window_ prefix
    // keeps them apart from cheque_touch above, whose texts insert would otherwise replace.
    for (const char *mode : {"usual", "touch"})
        for (auto it = windows.cbegin(); it != windows.cend(); ++it)
            expected.insert(QStringLiteral("window_%1_%2").arg(it.key(), QLatin1String(mode)), it.value());
    checkScreenshotProgram(program, folder, expected.keys(), expected);
}
