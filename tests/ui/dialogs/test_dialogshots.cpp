#include "support/screenshotcheck.h"

// The review pictures of the cashier dialogs: the program draws every dialog
// in its usual and touch layouts; here only that each picture was written
// and shows a screen.
TEST(DialogScreenshots, EveryDialogIsDrawnIntoAPicture)
{
    const QString binary = QStringLiteral(VENDRA_TEST_BINARY_DIR);
    checkScreenshotProgram(binary + QStringLiteral("/tools/dialogshots/vendra_dialogshots"),
                           binary + QStringLiteral("/screenshots/dialogs"),
                           {"reference_usual", "reference_touch", "saleprice_usual", "saleprice_touch",
                            "salereturnprice_usual", "salereturnprice_touch", "saleretclose_usual",
                            "saleretclose_touch", "favorites_usual", "favorites_touch", "productmark_usual",
                            "productmark_touch", "agerestriction", "agerestriction_refused"});
}
