// The main window as the document search's view: the engine attaches it, a
// receipt barcode scanned on the document-id screen loads the receipt from the
// shift's report file, several receipts open the document list, and a
// failed search is shown on the message screen.

#include "windowfixture.h"

#include "reportsystem/docquerycontroller.h"
#include "reportsystem/documentcases.h"
#include "reportsystem/documentstorage.h"
#include "ui/dialogs/docidchooserwidget.h"
#include "ui/dialogs/documentheaderwidget.h"
#include "ui/messagewidget.h"

namespace {

class WindowDocumentSearch : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        startDesk("[REPORT_SYSTEM]\nUseMongoServer=0\n");
        login();
        QObject::connect(&cash->docQuery(), &DocQueryController::signalLoadDocumentReady, window.get(),
                         [this](DocFacility::DocOperation operation) { loads << int(operation); });
        for (int number : {6, 7})
            cash->docStorage().addDocument(
                documentcases::oneLineSale(kShift, cash->cashNumber(), number, milkBarcode(), 4590 + number));
        settle();
    }
    // The receipt-action menu's copy, up to the document-id screen.
    void openDocumentIdScreen()
    {
        ASSERT_TRUE(window->processEvent(CashController::CE_REC_ACT1));
        emit window->signalSetDocumentOperationMask(35, DocFacility::DO_COPY);
        ASSERT_TRUE(window->processEvent(CashController::CE_DOC_OPERATION_CHOOSED));
        ASSERT_EQ(state(), FSM_DOCUMENT_CHOOSER);
        window->docIdChooserScreen()->setDataSource(DocFacility::DS_REPORT_FILE);
        settle();
    }
    QString documentId(const QString &shift, int number) const
    {
        return shift + QStringLiteral("%1%2").arg(cash->cashNumber(), 2, 10, QLatin1Char('0')).arg(number, 4, 10,
                                                                                                   QLatin1Char('0'));
    }

    const QString kShift = QStringLiteral("260101");
    QList<int> loads;
};

TEST_F(WindowDocumentSearch, AScannedReceiptBarcodeLoadsThatReceipt)
{
    openDocumentIdScreen();
    cash->scanner().feedCode(documentId(kShift, 7));
    settle();
    EXPECT_EQ(loads, QList<int>{DocFacility::DO_COPY});
    ASSERT_EQ(cash->docQuery().headers().size(), 1);
    EXPECT_EQ(cash->docQuery().headers().first().documentNumber, 7);
}

TEST_F(WindowDocumentSearch, SeveralReceiptsOpenTheListAndTheChosenRowLoads)
{
    openDocumentIdScreen();
    // Shift and cash typed, no number: every open receipt of the shift.
    emit window->docIdChooserScreen()->signalGetDocument(kShift, cash->cashNumber(), -1, 0, QString(),
                                                         DocFacility::DS_REPORT_FILE);
    settle();
    EXPECT_EQ(state(), FSM_DOCUMENT_HEADERS);
    EXPECT_TRUE(loads.isEmpty());
    emit window->documentHeaderScreen()->signalDocumentChosen(1);
    settle();
    EXPECT_EQ(loads, QList<int>{DocFacility::DO_COPY});
}

TEST_F(WindowDocumentSearch, AReportFileThatIsNotThereIsShownAsAnError)
{
    openDocumentIdScreen();
    cash->scanner().feedCode(documentId(QStringLiteral("260102"), 7));
    settle();
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_EQ(state(), FSM_MESSAGE);
    EXPECT_EQ(window->messageScreen()->captionText(), QStringLiteral("Ошибка"));
    EXPECT_TRUE(window->messageScreen()->messageText().startsWith(QStringLiteral("Ошибка открытия файла отчёта ")));
    EXPECT_EQ(window->messageScreen()->buttons(), 0);
}

} // namespace
