// The document search through the engine: the window is attached when the
// engine attaches it, and a receipt barcode scanned on the document-id screen
// finds the receipt in the shift's report file and hands it to the engine,
// with no report server configured.

#include "enginefixture.h"

#include "reportsystem/docquerycontroller.h"
#include "reportsystem/documentcases.h"
#include "reportsystem/documentheaderproxymodel.h"
#include "reportsystem/documentstorage.h"

#include <QFileInfo>

namespace {

class DocumentSearchTest : public EngineFixture
{
protected:
    QByteArray config() const override { return "[CASH]\nShiftCashierLogic=1\n[REPORT_SYSTEM]\nUseMongoServer=0\n"; }

    void beforeInit() override
    {
        // Connected ahead of the engine, which releases the document it takes.
        DocQueryController &query = cash->docQuery();
        QObject::connect(&query, &DocQueryController::signalLoadDocumentReady, &query,
                         [this, &query](DocFacility::DocOperation operation) {
                             loads << QStringLiteral("%1|%2|%3|%4")
                                          .arg(int(operation))
                                          .arg(query.loadedDocumentId(), query.loadedReceiptSubTotal().toString())
                                          .arg(query.loadedReceiptItems().size());
                         });
    }

    // A sale of the engine's own cash, stored the way the engine stores one.
    void storeSale(int number, int kopecks)
    {
        cash->docStorage().addDocument(
            documentcases::oneLineSale(kShift, cash->cashNumber(), number, milkBarcode(), kopecks));
    }
    QString documentId(int number) const
    {
        return kShift + QStringLiteral("%1%2").arg(cash->cashNumber(), 2, 10, QLatin1Char('0')).arg(number, 4, 10,
                                                                                                    QLatin1Char('0'));
    }

    const QString kShift = QStringLiteral("260101");
    QStringList loads; // "operation|document id|subtotal|lines" at each load
};

TEST_F(DocumentSearchTest, AttachingTheWindowHandsItTheDocumentList)
{
    ASSERT_NE(window->documentHeaders, nullptr);
    EXPECT_EQ(window->documentHeaders, cash->docQuery().proxyModel());
    // The window's signals reach the search: an operation start gives the
    // document-id screen today's shift.
    emit window->signalSetDocumentOperationMask(33, DocFacility::DO_CORRECTION_INCOME);
    EXPECT_EQ(window->documentShift, QDate::currentDate().toString(QStringLiteral("yyMMdd")));
}

TEST_F(DocumentSearchTest, AScannedReceiptBarcodeLoadsTheStoredReceiptWithoutAServer)
{
    storeSale(6, 4590);
    storeSale(7, 8990);
    settle();
    ASSERT_TRUE(QFileInfo::exists(
        QStringLiteral("reports/%1_%2.xml").arg(kShift).arg(cash->cashNumber(), 2, 10, QLatin1Char('0'))));

    emit window->signalSetDocumentOperationMask(33, DocFacility::DO_CORRECTION_INCOME);
    window->state = FSM_DOCUMENT_CHOOSER;
    window->scannedDocumentSource = DocFacility::DS_REPORT_FILE;
    window->messages.clear();
    // The barcode carries a thirteenth digit, which the id ignores.
    cash->scanner().feedCode(documentId(7) + QLatin1Char('5'));
    settle();

    EXPECT_TRUE(window->calls.contains(QStringLiteral("documentInput:") + documentId(7) + QLatin1Char('5')));
    EXPECT_EQ(loads, QStringList{QStringLiteral("4|%1|89.90|1").arg(documentId(7))});
    for (const FakeWindow::Message &message : window->messages)
        EXPECT_NE(message.title, QStringLiteral("Ошибка")) << message.text.toStdString();
    // The engine itself takes the signal, whatever the server setting says.
    EXPECT_TRUE(QObject::disconnect(&cash->docQuery(), &DocQueryController::signalLoadDocumentReady, cash.get(),
                                    &Cash::slotLoadDocument));
}

TEST_F(DocumentSearchTest, AnIdOfAnotherShiftShowsTheFileErrorAndLoadsNothing)
{
    storeSale(7, 8990);
    settle();
    window->state = FSM_DOCUMENT_CHOOSER;
    window->scannedDocumentSource = DocFacility::DS_REPORT_FILE;
    window->messages.clear();
    cash->scanner().feedCode(QStringLiteral("260102") + documentId(7).mid(6));
    settle();

    EXPECT_TRUE(loads.isEmpty());
    ASSERT_FALSE(window->messages.isEmpty());
    EXPECT_EQ(window->messages.first().title, QStringLiteral("Ошибка"));
    EXPECT_TRUE(window->messages.first().text.startsWith(QStringLiteral("Ошибка открытия файла отчёта ")));
    EXPECT_EQ(window->messages.first().mask, 0);
}

TEST_F(DocumentSearchTest, AReturnOfAnythingButAnOpenSaleIsRefusedWhateverHandedItOver)
{
    // What a search hands over is checked by the return itself.
    const struct
    {
        int number;
        void (*change)(ReceiptDocument *);
        const char *said;
    } cases[] = {
        {7, [](ReceiptDocument *d) { d->type.setValue(ReportSystem::DK_REFUND); }, "— чек возврата."},
        {8, [](ReceiptDocument *d) { d->setCancelled(true); }, "аннулирован."},
        {9, [](ReceiptDocument *d) { d->setCorrection(true); }, "— чек коррекции."},
    };
    for (const auto &c : cases) {
        ReceiptDocument *document = documentcases::oneLineSale(kShift, cash->cashNumber(), c.number, milkBarcode(), 8990);
        c.change(document);
        cash->docQuery().setLoadedDocument(document);
        window->messages.clear();
        cash->slotLoadDocument(DocFacility::DO_PARTIAL_REFUND);
        settle();
        EXPECT_EQ(cash->receipt()->itemCount(), 0) << c.number;
        EXPECT_FALSE(cash->docQuery().hasLoadedDocument());
        ASSERT_FALSE(window->messages.isEmpty()) << c.number;
        EXPECT_EQ(window->messages.last().title, QStringLiteral("Внимание"));
        EXPECT_EQ(window->messages.last().text, QStringLiteral("Чек %1 %2\nВернуть можно только чек продажи.")
                                                    .arg(documentId(c.number), QString::fromUtf8(c.said)));
    }
    // An open sale loads.
    cash->docQuery().setLoadedDocument(documentcases::oneLineSale(kShift, cash->cashNumber(), 10, milkBarcode(), 8990));
    cash->slotLoadDocument(DocFacility::DO_PARTIAL_REFUND);
    settle();
    EXPECT_EQ(cash->receipt()->itemCount(), 1);
}

} // namespace
