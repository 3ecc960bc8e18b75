// A correction receipt's search with the real engine and main window: the
// correction screen's "Коррекция приход" without a fiscal sign opens the
// search on the shift's report file, which finds today's two open receipts;
// the list shows them and the chosen one becomes the correction receipt.

#include "ui/windowfixture.h"

#include "mongopeer.h"

#include "core/cashcontroller.h"
#include "receipt/receiptcodes.h"
#include "reportsystem/docquerycontroller.h"
#include "reportsystem/documentstorage.h"
#include "reportsystem/receiptdocument.h"
#include "ui/dialogs/corchequeparamwidget.h"
#include "ui/dialogs/docchoosewidget.h"
#include "ui/dialogs/docidchooserwidget.h"
#include "ui/dialogs/documentheaderwidget.h"
#include "ui/messagewidget.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// Adds stored shifts to the window fixture. Each test starts the desk itself, because the
// configuration has to name the host of a report server that is already running.
class CorrectionSearchEndToEnd : public WindowFixture
{
protected:
    // Builds a cash sale of the given number of identical milk lines, dated today at the given
    // time whatever the shift is. Both callers' uses hand the result straight to a storage, apart
    // from the sale that is first marked cancelled.
    static ReceiptDocument *storedSale(const QString &shift, int cash, int docnum, const QTime &time, int lines)
    {
        auto *document = new ReceiptDocument(shift, cash, docnum, docnum, 0, QStringLiteral("guid-%1").arg(docnum),
                                             ReportSystem::DK_SALE, QStringLiteral("00000000000000000001"),
                                             QDateTime(QDate::currentDate(), time), QStringLiteral("1.0"));
        for (int i = 0; i < lines; ++i) {
            document->addItem(DocReceiptItem(QDateTime(QDate::currentDate(), time), QStringLiteral("1001"),
                                             milkBarcode(), CashCurrency(8990), CashCurrency(8990),
                                             CashQuantity(1000), CashCurrency(), CashCurrency(), PerCent(2000),
                                             CashCurrency(), CashCurrency(), CashCurrency(), QStringLiteral("Молоко"),
                                             false, false, QString(), QString(), QString(), CashCurrency(),
                                             CashCurrency(), CashCurrency(), QString()));
        }
        // Subtotal and payment are both derived from the line count, so the sale balances: two
        // lines of 89.90 give 17980 on either side.
        document->setSubTotal(CashCurrency(8990 * lines));
        document->addPayment(QStringLiteral("Наличными"), CashCurrency(8990 * lines), 0, QString(), QString(),
                             QString(), QString());
        return document;
    }

    // The desk's report folder holds yesterday's shift with one sale and
    // today's with two sales and a cancelled one, written by the real store.
    void writeShifts(int cash)
    {
        const QString today = QDate::currentDate().toString(QStringLiteral("yyMMdd"));
        const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyMMdd"));
        for (const QString &shift : {yesterday, today}) {
            // A new storage for each shift, with its own working folder but the same reports
            // folder, so that both shifts end up where the desk searches.
            DocumentStorage storage;
            storage.setCashNumber(cash);
            storage.setReportsPath(m_dir.file(QStringLiteral("reports")));
            storage.init(m_dir.file(QStringLiteral("written/") + shift));
            // The sales are kept away from the report server, so a search can find them only in
            // the local report files.
            storage.setUseMongoServer(false);
            storage.setUnsentStorage(m_dir.file(QStringLiteral("written/unsent")));
            storage.setUnsentBadStorage(m_dir.file(QStringLiteral("written/unsent/bad")));
            if (shift == yesterday) {
                // Numbered 1 like today's first sale, so the shift is what tells the two apart; a
                // search that ignored it would list three receipts instead of two.
                storage.addDocument(storedSale(shift, cash, 1, QTime(9, 0), 1));
                continue;
            }
            storage.addDocument(storedSale(shift, cash, 1, QTime(10, 5), 1));
            storage.addDocument(storedSale(shift, cash, 2, QTime(11, 30), 2));
            ReceiptDocument *cancelled = storedSale(shift, cash, 3, QTime(12, 0), 1);
            // Marked before it is handed to the storage, so that it is written as a cancelled
            // receipt.
            cancelled->setCancelled(true);
            storage.addDocument(cancelled);
        }
    }
};

TEST_F(CorrectionSearchEndToEnd, AnIncomeCorrectionFindsTodaysTwoReceiptsAndLoadsTheChosenOne)
{
    // The report server knows cash desks 1 and 3; the receipt to correct is
    // searched in this desk's own report file all the same.
    MongoPeer server;
    ASSERT_TRUE(server.started());
    // The desks are loaded out of order, 3 before 1, so the check of the cash field further down
    // also covers the sorting.
    ASSERT_TRUE(server.control(R"({"preload": [{"cash": 3}, {"cash": 1}]})"));
    startDesk("[REPORT_SYSTEM]\nReportsPath=reports\nMongoHostName=" + server.host().toLatin1()
              + "\nMongoOperationTimeout=1000\n");
    window->resize(1024, 768);
    window->show();
    login();
    // Written after login, with the number of the running desk, and before the search is opened.
    writeShifts(cash->cashNumber());

    // The report menu's correction item, as the state machine takes it.
    window->controller()->processEvent(CashController::CE_REPORTS);
    window->controller()->processEvent(CashController::CE_CORRECTION_CHEQUE);
    settle();
    ASSERT_EQ(state(), FSM_CORRECTION_CHEQUE);
    CorChequeParamWidget *params = window->corChequeParamScreen();
    EXPECT_EQ(params->typeText(), QStringLiteral("Коррекция приход"));
    // Return on the untouched input line means that no fiscal sign was given, which is what leads
    // to the search.
    QTest::keyClick(params->inputLine(), Qt::Key_Return);
    settle();

    // On failure the text of the message screen is printed, since a refused search would most
    // likely have explained itself there.
    ASSERT_EQ(state(), FSM_DOCUMENT_CHOOSER) << window->messageScreen()->captionText().toStdString() << ": "
                                             << window->messageScreen()->messageText().toStdString();
    EXPECT_EQ(server.commands(QStringLiteral("distinct")).size(), 1) << "the search asked the server for its desks";
    DocIdChooserWidget *search = window->docIdChooserScreen();
    EXPECT_EQ(search->title(), QStringLiteral("Выберите чек для создания чека коррекции"));
    EXPECT_EQ(search->dataSource(), DocFacility::DS_REPORT_FILE) << "no fiscal sign: the local report file";
    // The form comes filled in with today's shift and this desk's number, so a bare Return is
    // enough to start the search.
    EXPECT_EQ(search->filterPanel()->fieldText(DocChooseWidget::ShiftField),
              QDate::currentDate().toString(QStringLiteral("yyMMdd")));
    // The server's desks, sorted, replace the window's own number; this desk's comes first.
    ASSERT_EQ(cash->cashNumber(), 1);
    EXPECT_EQ(search->filterPanel()->fieldText(DocChooseWidget::CashField), QStringLiteral("1"));

    QTest::keyClick(search->inputLine(), Qt::Key_Return);
    settle();
    ASSERT_EQ(state(), FSM_DOCUMENT_HEADERS);
    // Four sales were stored: one yesterday, two today and one cancelled today, which leaves two.
    ASSERT_EQ(cash->docQuery().headers().size(), 2) << "the cancelled sale and yesterday's shift stay out";
    DocumentHeaderWidget *list = window->documentHeaderScreen();
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->table()->model()->rowCount(), 2);
    EXPECT_EQ(list->table()->model()->index(1, 3).data().toString(), QStringLiteral("2"));
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(search->title(), QStringLiteral("Выберите чек")) << "leaving the search put the usual title back";

    // One step down from the first row selects the second receipt, the one with two lines. Loading
    // the first by mistake would show up below as an item count of 1.
    list->slotDown();
    list->slotActionSelect();
    settle();
    // The stored document is a plain sale, so the correction type comes from the operation that
    // opened the search.
    EXPECT_EQ(cash->receipt()->receiptType(), RT_INCOME_CORRECTION);
    EXPECT_EQ(cash->receipt()->itemCount(), 2) << "the chosen receipt's two lines";
    EXPECT_EQ(cash->receipt()->correctionReasonDate(), QDate::currentDate());
}

// A report server whose cursor never ends: the window lists what the bound
// let through, says there is more, and goes back to the list.
TEST_F(CorrectionSearchEndToEnd, AnEndlessServerAnswerIsListedAsFarAsTheBoundAndSaidToGoOn)
{
    MongoPeer server;
    ASSERT_TRUE(server.started());
    // Two ordinary sales of desk 3, matching the shift and desk that the search below asks for.
    ASSERT_TRUE(server.control(R"({"preload": [
        {"shift": "260315", "cash": 3, "docnum": 12, "ts": "260315_100000_000", "type": "sale"},
        {"shift": "260315", "cash": 3, "docnum": 14, "ts": "260315_110000_000", "type": "sale"}]})"));
    startDesk("[REPORT_SYSTEM]\nReportsPath=reports\nMongoHostName=" + server.host().toLatin1()
              + "\nMongoOperationTimeout=1000\n");
    login();
    ASSERT_TRUE(window->processEvent(CashController::CE_REC_ACT1));
    // Stands for the user's choice of a copy. It comes before the event that reports the operation
    // as chosen, which then opens the document chooser.
    emit window->signalSetDocumentOperationMask(35, DocFacility::DO_COPY);
    ASSERT_TRUE(window->processEvent(CashController::CE_DOC_OPERATION_CHOOSED));
    ASSERT_EQ(state(), FSM_DOCUMENT_CHOOSER);
    // Switched on only now, so that starting the desk, logging in and opening the chooser all meet
    // a server that answers normally.
    ASSERT_TRUE(server.control(R"({"mode": "endless"})"));

    QElapsedTimer clock;
    clock.start();
    // Emits the form's own signal instead of filling in its fields, and asks for the server rather
    // than the local report file.
    emit window->docIdChooserScreen()->signalGetDocument(QStringLiteral("260315"), 3, -1, 0, QString(),
                                                         DocFacility::DS_SERVER);
    settle();
    // The factor 1000 is the MongoOperationTimeout configured above, in milliseconds: the whole
    // search may take a fixed number of such timeouts, however long the server keeps sending.
    EXPECT_LE(clock.elapsed(), DocQueryController::kSearchDeadlineTimeouts * 1000);
    ASSERT_EQ(state(), FSM_MESSAGE);
    EXPECT_EQ(window->messageScreen()->captionText(), QStringLiteral("Внимание"));
    EXPECT_EQ(window->messageScreen()->messageText(),
              QStringLiteral("Найдены не все документы. Уточните условия поиска."));
    // Closing the message has to lead on to the list, so the documents already found are kept
    // while the warning is shown.
    window->messageExitRequest();
    settle();
    ASSERT_EQ(state(), FSM_DOCUMENT_HEADERS);
    // The row count equals the limit exactly, which shows that the search was ended by the number
    // of documents and not cut short by the deadline.
    EXPECT_EQ(window->documentHeaderScreen()->table()->model()->rowCount(), DocQueryController::kMaxSearchDocuments);
}

} // namespace
