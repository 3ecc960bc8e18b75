// A correction search through the real document search: the search form sends
// what the cashier chose, the search reads the shift's report file written by
// the real store, the list shows what it found and the chosen row is loaded.

#include "core/hotkeys.h"
#include "reportsystem/docquerycontroller.h"
#include "reportsystem/docsearchview.h"
#include "reportsystem/documentstorage.h"
#include "reportsystem/receiptdocument.h"
#include "support/testsupport.h"
#include "ui/dialogs/corchequeparamwidget.h"
#include "ui/dialogs/docchoosewidget.h"
#include "ui/dialogs/docidchooserwidget.h"
#include "ui/dialogs/documentheaderwidget.h"
#include "ui/dialogs/receiptheaderinfowidget.h"
#include "ui/widgets/dblvtextlabel.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The main window as far as the search goes: it relays the form's and the
// list's signals and hands them what the search gives.
class SearchWindow : public QObject, public DocSearchView
{
    Q_OBJECT
    Q_INTERFACES(DocSearchView)

public:
    void setDocumentHeaders(QAbstractItemModel *m, QItemSelectionModel *s, QDataWidgetMapper *d) override
    {
        list.setModels(m, s, d);
    }
    // The second argument keeps the named value "ВСЕ" in the field's ring; correctionParams passes
    // false to leave it out.
    void setDocCashList(const QStringList &cashList) override { form.setCashList(cashList, true); }
    void setDocShift(const QString &shift) override { form.setShift(shift, true); }
    void setMsgMessage(const QString &, const QString &text) override { messages << text; }
    void showDocumentChosen() override { ++listShown; }
    // Calls the list's resize handler directly, without an event object, to make it lay itself out
    // again for the new rows.
    void refreshDocumentHeaders() override { list.resizeEvent(nullptr); }
    // Both directions of the search run through here: the operation mask, the form's request and
    // the chosen row all go to the query, which answers through the DocSearchView overrides above.
    // Nothing the form sends has an effect before this has run.
    void connectDocumentSearch(DocQueryController *query) override
    {
        connect(this, &SearchWindow::signalSetDocumentOperationMask, query,
                &DocQueryController::slotSetDocumentOperationMask);
        connect(&form, &DocIdChooserWidget::signalGetDocument, query, &DocQueryController::slotGetDocument);
        connect(&list, &DocumentHeaderWidget::signalDocumentChosen, query,
                &DocQueryController::slotDocumentHeaderChosen);
    }

    // What the window does with the correction screen's answer.
    void correctionParams(int corType, const QString &, int ownCash)
    {
        form.setShift(QDate::currentDate().toString(QStringLiteral("yyMMdd")), false);
        form.setCashList({QString::number(ownCash)}, false);
        form.setTitle(tr("Выберите чек для создания чека коррекции"));
        form.setDataSource(DocFacility::DS_REPORT_FILE);
        emit signalSetDocumentOperationMask(33, corType != 0 ? DocFacility::DO_CORRECTION_REFUND
                                                             : DocFacility::DO_CORRECTION_INCOME);
    }

    DocIdChooserWidget form;
    DocumentHeaderWidget list;
    QStringList messages;
    // Counts how often the search asked for the list, so a test can tell one display from a
    // repeated one.
    int listShown = 0;

signals:
    void signalSetDocumentOperationMask(int mask, DocFacility::DocOperation operation);
};

// Builds a sale of cash 2 with one payment. The time stamp carries today's date even for
// yesterday's shift, so the shift text is what tells the two shifts apart. The discount is in
// hundredths: 250 is shown as "2.50". The object comes from a plain new, and the callers pass it
// on to addDocument.
ReceiptDocument *receipt(const QString &shift, int docnum, const QTime &time, qint64 discount)
{
    auto *document = new ReceiptDocument(shift, 2, docnum, docnum, 0, QStringLiteral("g%1").arg(docnum),
                                         ReportSystem::DK_SALE, QString(), QDateTime(QDate::currentDate(), time),
                                         QString());
    document->setDiscountTotal(CashCurrency(discount));
    document->addPayment(QStringLiteral("Наличными"), CashCurrency(1000), 0, QString(), QString(), QString(),
                         QString());
    return document;
}

// Two shifts of cash 2 in the report folder: yesterday's with one sale, and
// today's with two sales and a cancelled one.
void writeShifts(const testsupport::ScratchDir &dir, const QString &yesterday, const QString &today)
{
    // Each shift gets a storage of its own with a separate state folder, while both write to the
    // same reports folder, as two working days of one desk would. The cash number and the reports
    // path are set before init.
    for (const QString &shift : {yesterday, today}) {
        DocumentStorage storage;
        storage.setCashNumber(2);
        storage.setReportsPath(dir.file(QStringLiteral("reports")));
        storage.init(dir.file(QStringLiteral("state/") + shift));
        storage.setUseMongoServer(false);
        storage.setUnsentStorage(dir.file(QStringLiteral("unsent")));
        storage.setUnsentBadStorage(dir.file(QStringLiteral("unsent/bad")));
        if (shift == yesterday) {
            // Yesterday's sale has number 1 just like the first of today, so a search that ignored
            // the shift would list it as a third receipt.
            storage.addDocument(receipt(shift, 1, QTime(9, 0), 0));
            continue;
        }
        storage.addDocument(receipt(shift, 1, QTime(10, 5), 0));
        storage.addDocument(receipt(shift, 2, QTime(11, 30), 250));
        ReceiptDocument *cancelled = receipt(shift, 3, QTime(12, 0), 0);
        // The mark is set before the document is stored, so that it is part of what gets written.
        cancelled->setCancelled(true);
        storage.addDocument(cancelled);
    }
}

TEST(CorrectionSearchTest, AnIncomeCorrectionWithoutASignFindsTodaysTwoReceiptsAndLoadsTheChosenOne)
{
    hotkeyDefaults();
    testsupport::ScratchDir dir;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyMMdd"));
    const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyMMdd"));
    writeShifts(dir, yesterday, today);

    SearchWindow window;
    DocQueryController query;
    // The same folder that writeShifts filled; with another path the search would find no
    // receipts.
    query.setReportsPath(dir.file(QStringLiteral("reports")));
    // No report server: the cash-number query fails at once.
    query.setMongoHostName(QStringLiteral("127.0.0.1:1"));
    query.setOperationTimeout(300);
    query.attachView(&window);
    // The spy is in place before any input, so it also proves that listing the receipts loads none
    // of them.
    QSignalSpy ready(&query, &DocQueryController::signalLoadDocumentReady);

    CorChequeParamWidget correction;
    // Passes the cash number 2, the one the receipts were stored under.
    QObject::connect(&correction, &CorChequeParamWidget::signalEditingFinished,
                     [&](int corType, const QString &sign) { window.correctionParams(corType, sign, 2); });
    // Return on the untouched line answers without a sign, which arrives as the income correction.
    QTest::keyClick(correction.inputLine(), Qt::Key_Return);

    DocIdChooserWidget &form = window.form;
    EXPECT_EQ(form.title(), QStringLiteral("Выберите чек для создания чека коррекции"));
    EXPECT_EQ(form.filterPanel()->fieldText(DocChooseWidget::ShiftField), today) << "the search's own today";
    EXPECT_EQ(form.filterPanel()->fieldText(DocChooseWidget::CashField), QStringLiteral("2"));
    EXPECT_EQ(form.filterPanel()->fieldText(DocChooseWidget::NumberField), QStringLiteral("ВСЕ"));

    // The list gets a real size and is shown before the search, as its layout is refreshed when
    // the results come in.
    window.list.resize(900, 500);
    window.list.show();
    QTest::keyClick(form.inputLine(), Qt::Key_Return);
    EXPECT_TRUE(window.messages.isEmpty()) << window.messages.join('\n').toStdString();
    ASSERT_EQ(query.headers().size(), 2) << "the cancelled receipt and yesterday's shift are not listed";
    EXPECT_EQ(window.listShown, 1);
    // Finding receipts only fills the list; a document is loaded once a row has been selected.
    EXPECT_EQ(ready.count(), 0);
    QTableView *table = window.list.table();
    ASSERT_EQ(table->model()->rowCount(), 2);
    // Row 1 is the second receipt: column 3 holds its number and column 5 its discount, 250 shown
    // as "2.50".
    EXPECT_EQ(table->model()->index(1, 3).data().toString(), QStringLiteral("2"));
    EXPECT_EQ(table->model()->index(1, 5).data().toString(), QStringLiteral("2.50"));
    // The info panel follows the current row, which is the first one after a search; slotDown
    // moves it on to receipt 2.
    EXPECT_EQ(window.list.infoPanel()->label(ReceiptHeaderInfoWidget::Number)->text(), QStringLiteral("1"));

    window.list.slotDown();
    EXPECT_EQ(window.list.infoPanel()->label(ReceiptHeaderInfoWidget::Number)->text(), QStringLiteral("2"));
    window.list.slotActionSelect();
    ASSERT_EQ(ready.count(), 1);
    // The operation sent with the mask before the search comes back with the loaded document, so
    // the window can tell what the receipt was picked for.
    EXPECT_EQ(ready.at(0).at(0).value<DocFacility::DocOperation>(), DocFacility::DO_CORRECTION_INCOME);
    EXPECT_EQ(query.loadedDocumentNumber(), 2);
    EXPECT_EQ(query.loadedDocumentShiftId(), today);
    // 250 belongs to receipt 2 alone, as the other receipts were written without a discount, so
    // this shows that the right document was read.
    EXPECT_EQ(query.loadedReceiptDiscountTotal(), CashCurrency(250));

    // Leaving the search: the next one is an ordinary search again.
    form.reset();
    EXPECT_EQ(form.title(), QStringLiteral("Выберите чек"));
    EXPECT_EQ(form.dataSource(), DocFacility::DS_SERVER);
}

} // namespace

#include "test_correctionsearch.moc"
