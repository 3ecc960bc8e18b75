#include "support/screenshotcheck.h"

// The review pictures of the document and report dialogs: the program draws
// each of them in its usual and touch layouts; here only that each picture
// was written and shows a screen.
TEST(DocumentDialogScreenshots, EveryDialogIsDrawnIntoAPicture)
{
    const QString binary = QStringLiteral(VENDRA_TEST_BINARY_DIR);
    checkScreenshotProgram(binary + QStringLiteral("/tools/documentdialogshots/vendra_documentdialogshots"),
                           binary + QStringLiteral("/screenshots/documentdialogs"),
                           {"docsearch_usual", "docsearch_touch", "docsearch_correction_usual",
                            "docsearch_correction_touch", "doclist_usual", "doclist_touch", "fiscalreport_usual",
                            "fiscalreport_touch", "fiscalreport_nosuchdate_usual", "fiscalreport_nosuchdate_touch",
                            "address_usual", "address_touch", "giftcard_usual", "giftcard_touch", "correction"});
}
