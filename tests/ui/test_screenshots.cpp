#include "support/screenshotcheck.h"

#include <QStringList>

// The review pictures of the sale screens: the program draws every screen in
// each layout; here only that each picture was written and shows a screen.
TEST(SaleScreenshots, EveryScreenIsDrawnIntoAPicture)
{
    const QString binary = QStringLiteral(VENDRA_TEST_BINARY_DIR);
    const QString program = binary + QStringLiteral("/tools/screenshots/vendra_screenshots");
    const QString folder = binary + QStringLiteral("/screenshots");
    QStringList names = {
        "login",         "statusbar",    "statusbar_progress", "cheque_usual",    "cheque_touch",
        "cheque_touch_1", "cheque_zk2w", "message_usual",      "message_touch",   "message_zk2w",
        "message_mark",  "message_auth", "close_usual",        "close_touch",     "close_zk2w",
        "cashinout_usual", "cashinout_touch", "cashinout_zk2w",
    };
    for (const char *mode : {"usual", "touch"}) {
        for (const char *screen : {"cheque", "reports", "exit", "refund", "receiptact", "egais", "cardpayment_menu",
                                   "cardpayment_input", "cardpayment_question", "busy"})
            names << QStringLiteral("window_%1_%2").arg(QLatin1String(screen), QLatin1String(mode));
    }
    checkScreenshotProgram(program, folder, names);
}
