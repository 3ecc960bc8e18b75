// The document search against the wire-protocol peer and against shift
// reports written by the real store: the queries it sends, what it lists,
// what it loads and who owns the loaded document.

#include "fakesearchview.h"
#include "mongopeer.h"
#include "storecases.h"

#include "reportsystem/cashinoutdocument.h"
#include "reportsystem/documentheadermodel.h"
#include "reportsystem/documentheaderproxymodel.h"
#include "support/testsupport.h"

#include <QDate>
#include <QItemSelectionModel>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

using namespace storecases;

namespace {

using DocFacility::DataSource;
using DocFacility::DocOperation;

// One controller wired to a fake view and to the given server. Tests either emit the view's
// signals, which also covers the wiring made by attachView(), or call the controller's slots
// directly.
struct Search
{
    explicit Search(const QString &host)
    {
        query.setDataBaseName(QStringLiteral("vendra"));
        query.setCollectionName(QStringLiteral("rep"));
        query.setMongoHostName(host);
        // Bounds the wait on a server that does not answer; tests that measure time set their own
        // value or allow for this one.
        query.setOperationTimeout(500);
        query.attachView(&view);
    }
    // The view is declared before the controller, so it is destroyed after it and the attached
    // pointer stays valid throughout the controller's life.
    FakeSearchView view;
    DocQueryController query;
};

// The fields a search asks for. "ecr" and "users" are not among them, so a header lacks them and
// they can come only with a loaded document.
const char *kFields = R"("projection": {"_id": false, "type": true, "cash": true, "shift": true, "docnum": true,
                                        "ts": true, "void": true, "ref": true, "ver": true, "totals": true})";

QString findCommand(const QString &filter)
{
    // Both markers are filled in one call, so a percent sign within the filter is not taken for a
    // marker. Sorting by "ts" with -1 puts the newest document first.
    const QString text = QStringLiteral(R"({"find": "rep", "filter": %1, %2, "sort": {"ts": -1}})")
                             .arg(filter, QString::fromLatin1(kFields));
    // Goes through the same conversion as the recorded commands, so the comparison is one of plain
    // text and the order of the keys counts too.
    return MongoPeer::canonical(text.toUtf8().constData());
}

TEST(DocQueryControllerTest, TheReceiptIdAndMaskBecomeTheExactFindFilter)
{
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    Search s(peer.host());
    // The masks add up from bits: 1 asks for sales, 2 for refunds, 64 to 512 for the four other
    // types, 32 for documents not voided and 8 for voided ones. So 35 is 32 + 2 + 1. With 40,
    // which is 32 + 8, the voided condition wins. 963 holds all six type bits, which gives no type
    // condition, just as none of them does.
    const struct
    {
        int mask;
        QString shift;
        // -1 leaves the condition out, while 0 is a real value: the case with mask 40 expects cash
        // 0 and docnum 0 in the filter.
        int cash;
        int number;
        // An id splits into shift, cash and number: 260315030012 is 260315, 03 and 0012, and these
        // replace the empty arguments. Eleven digits, a letter at the end, or a month 13 as in
        // 261315 make the text a card number instead.
        QString receiptId;
        const char *filter;
    } cases[] = {
        // 12 and 13 digits parse the same; the thirteenth is ignored.
        {35, "", -1, -1, "260315030012", R"({"shift": "260315", "cash": 3, "docnum": 12, "void": null, "type": {"$in": ["sale", "refund"]}})"},
        {33, "", -1, -1, "2603150300127", R"({"shift": "260315", "cash": 3, "docnum": 12, "void": null, "type": {"$in": ["sale"]}})"},
        // Not a document id: the text is a card number.
        {8, "260315", 3, 5, "26031503001", R"({"shift": "260315", "cash": 3, "docnum": 5, "discountinfo.description.cards.card": "26031503001", "void": true})"},
        {963, "260315", 3, -1, "2603150300127x", R"({"shift": "260315", "cash": 3, "discountinfo.description.cards.card": "2603150300127x"})"},
        {0, "", -1, -1, "261315030012", R"({"discountinfo.description.cards.card": "261315030012"})"},
        {40, "", 0, 0, "", R"({"cash": 0, "docnum": 0, "void": true})"},
        {32 | 64 | 128 | 256 | 512, "", -1, -1, "", R"({"void": null, "type": {"$in": ["cashin", "cashout", "xreport", "zreport"]}})"},
    };
    for (const auto &c : cases) {
        s.query.slotSetDocumentOperationMask(c.mask, DocFacility::DO_COPY);
        s.query.slotGetDocument(c.shift, c.cash, c.number, 0, c.receiptId, DocFacility::DS_SERVER);
    }
    // Read once after all the searches. Each case sends exactly one find, so the position in this
    // list is the position in the table, and the size is asserted before anything is indexed.
    const QStringList finds = peer.commands(QStringLiteral("find"));
    ASSERT_EQ(finds.size(), int(std::size(cases)));
    for (int i = 0; i < finds.size(); ++i)
        EXPECT_EQ(finds.at(i).toStdString(), findCommand(QString::fromUtf8(cases[i].filter)).toStdString());
    // Nothing is preloaded, so each search comes back empty; an empty result must not produce a
    // message.
    EXPECT_TRUE(s.view.messages.isEmpty()) << s.view.messages.join('\n').toStdString();
}

TEST(DocQueryControllerTest, CashNumbersComeInTheReverseOfTheServersOrderAndTodayIsTheShift)
{
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    // Cash 1 is stored twice but may appear once. The expected 2, 1, 3 is the order of first
    // appearance, 3, 1, 2, turned round.
    ASSERT_TRUE(peer.control(R"({"preload": [{"cash": 3}, {"cash": 1}, {"cash": 2}, {"cash": 1}]})"));
    Search s(peer.host());
    QSignalSpy noConnection(&s.query, &DocQueryController::signalNoConnectionToMongo);
    emit s.view.signalSetDocumentOperationMask(33, DocFacility::DO_FULL_REFUND);
    EXPECT_EQ(s.view.cashList, (QStringList{"2", "1", "3"}));
    EXPECT_EQ(s.view.shift, QDate::currentDate().toString(QStringLiteral("yyMMdd")));
    EXPECT_EQ(noConnection.count(), 0);
    // value(0) gives an empty string if no command was recorded, so a missing query fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(peer.commands(QStringLiteral("distinct")).value(0),
              MongoPeer::canonical(R"({"distinct": "rep", "key": "cash"})"));

    // The query for cash numbers now fails although the peer is running: one signal is expected,
    // and the list from the first call must survive.
    ASSERT_TRUE(peer.control(R"({"mode": "ok0"})"));
    emit s.view.signalSetDocumentOperationMask(35, DocFacility::DO_COPY);
    EXPECT_EQ(noConnection.count(), 1);
    EXPECT_EQ(s.view.cashList, (QStringList{"2", "1", "3"})) << "the screen keeps its list";
    EXPECT_FALSE(s.view.shift.isEmpty());
}

// The two sales share shift, cash and number and differ in "ts", so only the time tells them
// apart. The cash-in numbered 13 serves the checks that such a document is listed but not loaded.
const char *kTwoSales = R"({"preload": [
    {"shift": "260315", "cash": 3, "docnum": 12, "ts": "260315_100000_000", "type": "sale", "ecr": "A",
     "totals": {"subtotal": 10000, "discount": 500}, "users": [{"name": "Older"}]},
    {"shift": "260315", "cash": 3, "docnum": 12, "ts": "260315_110000_250", "type": "sale", "ecr": "B",
     "totals": {"subtotal": 20000, "discount": 0}},
    {"shift": "260315", "cash": 3, "docnum": 13, "ts": "260315_120000_000", "type": "cashin"}]})";

// Two hits are offered as a list and nothing loads until a row is chosen; a single hit loads at
// once, as other tests here show.
TEST(DocQueryControllerTest, TheSameNumberAtTwoTimesIsListedNewestFirstAndEachRowLoadsItsOwn)
{
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    ASSERT_TRUE(peer.control(kTwoSales));
    Search s(peer.host());
    QSignalSpy ready(&s.query, &DocQueryController::signalLoadDocumentReady);
    emit s.view.signalSetDocumentOperationMask(35, DocFacility::DO_PARTIAL_REFUND);
    emit s.view.signalGetDocument(QString(), -1, -1, 0, QStringLiteral("260315030012"), DocFacility::DS_SERVER);
    ASSERT_EQ(s.query.headers().size(), 2);
    EXPECT_EQ(ready.count(), 0);
    EXPECT_EQ(s.view.chosenShown, 1);
    EXPECT_EQ(s.view.refreshed, 1);
    EXPECT_EQ(s.query.headers().at(0).cashRegister, QString()) << "ecr is not projected";
    EXPECT_EQ(s.query.headers().at(0).subTotal, CashCurrency(20000));
    // The older sale is second: 10000 less the discount of 500 gives 9500, the figure that column
    // 6 of the view's model must show for row 1.
    EXPECT_EQ(s.query.headers().at(1).total(), CashCurrency(9500));
    ASSERT_TRUE(s.view.model);
    EXPECT_EQ(s.view.model->rowCount(), 2);
    EXPECT_EQ(s.view.model->columnCount(), 7);
    EXPECT_EQ(s.view.model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Дата и время"));
    EXPECT_EQ(s.view.model->index(1, 6).data().toString(), CashCurrency(9500).toString());
    EXPECT_EQ(s.view.model->index(0, 4).data().toString(), QStringLiteral("ПРОДАЖА"));
    EXPECT_EQ(s.view.selection->currentIndex().row(), 0);

    // The older row goes first. Loading by number alone could return the newest sale for both
    // rows; the time stamp and the subtotal show that each row brought its own.
    for (int row : {1, 0}) {
        emit s.view.signalDocumentHeaderChosen(row);
        // Each choice must raise the signal exactly once: one after row 1, two after row 0.
        ASSERT_EQ(ready.count(), row == 1 ? 1 : 2);
        // The signal carries the operation that was set together with the mask, so the receiver
        // knows what the document was loaded for.
        EXPECT_EQ(ready.last().at(0).value<DocOperation>(), DocFacility::DO_PARTIAL_REFUND);
        EXPECT_EQ(s.query.loadedDocumentTimeStamp(), s.query.headers().at(row).timeStamp);
        EXPECT_EQ(s.query.loadedReceiptSubTotal(), CashCurrency(row == 1 ? 10000 : 20000));
        // The id is the same for both rows, as it is made of shift, cash and number and leaves the
        // time out.
        EXPECT_EQ(s.query.loadedDocumentId(), QStringLiteral("260315030012"));
    }

    // A cash-in matches the query when the mask allows it, but never loads.
    s.query.slotSetDocumentOperationMask(64, DocFacility::DO_COPY);
    // The single hit would load at once if it were a receipt. The sale loaded from row 0 must be
    // gone as well, so no earlier document can pass for the result of this search.
    s.query.slotGetDocument(QStringLiteral("260315"), 3, 13, 0, QString(), DocFacility::DS_SERVER);
    EXPECT_EQ(s.query.headers().size(), 1);
    EXPECT_FALSE(s.query.hasLoadedDocument());
    EXPECT_EQ(ready.count(), 2);
}

// Mask 33 asks only for sales that are not voided, so the ordinary search finds neither document.
// The cashier must still learn why the typed id cannot be returned.
TEST(DocQueryControllerTest, AReturnOfARefundsIdOnTheServerIsRefusedSayingWhatTheIdNames)
{
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    ASSERT_TRUE(peer.control(R"({"preload": [
        {"shift": "260315", "cash": 3, "docnum": 12, "ts": "260315_100000_000", "type": "sale"},
        {"shift": "260315", "cash": 3, "docnum": 14, "ts": "260315_110000_000", "type": "refund", "ref": "260315030012"},
        {"shift": "260315", "cash": 3, "docnum": 15, "ts": "260315_120000_000", "type": "sale", "void": true}]})"));
    Search s(peer.host());
    QSignalSpy ready(&s.query, &DocQueryController::signalLoadDocumentReady);
    emit s.view.signalSetDocumentOperationMask(33, DocFacility::DO_PARTIAL_REFUND);
    emit s.view.signalGetDocument(QString(), -1, -1, 0, QStringLiteral("260315030014"), DocFacility::DS_SERVER);
    // Number 15 is a sale by type but voided, which needs a different text from the refund
    // numbered 14.
    emit s.view.signalGetDocument(QString(), -1, -1, 0, QStringLiteral("260315030015"), DocFacility::DS_SERVER);
    EXPECT_EQ(ready.count(), 0);
    // The fake view records each message as title, bar and text, in the order shown.
    EXPECT_EQ(s.view.messages,
              (QStringList{QStringLiteral("Ошибка|Чек 260315030014 — чек возврата.\nВернуть можно только чек продажи."),
                           QStringLiteral("Ошибка|Чек 260315030015 аннулирован.\nВернуть можно только чек продажи.")}));

    // An id nothing answers to says nothing, as before; the sale loads.
    s.view.messages.clear();
    emit s.view.signalGetDocument(QString(), -1, -1, 0, QStringLiteral("260315030099"), DocFacility::DS_SERVER);
    EXPECT_TRUE(s.view.messages.isEmpty()) << s.view.messages.join('\n').toStdString();
    emit s.view.signalGetDocument(QString(), -1, -1, 0, QStringLiteral("260315030012"), DocFacility::DS_SERVER);
    EXPECT_EQ(ready.count(), 1);
}

TEST(DocQueryControllerTest, AServerThatDoesNotAnswerEndsTheSearchWithinTheTimeOut)
{
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    ASSERT_TRUE(peer.control(R"({"mode": "silent"})"));
    Search s(peer.host());
    QElapsedTimer clock;
    clock.start();
    s.query.slotGetDocument(QString(), -1, -1, 0, QStringLiteral("260315030012"), DocFacility::DS_SERVER);
    // The limit is ten times the time-out of 500 ms: wide enough for a slow machine, yet it still
    // catches a search that hangs.
    EXPECT_LT(clock.elapsed(), 5000);
    ASSERT_EQ(s.view.messages.size(), 1);
    EXPECT_TRUE(s.view.messages.at(0).startsWith(QStringLiteral("Ошибка|Ошибка связи с сервером:\n")))
        << s.view.messages.at(0).toStdString();
    EXPECT_TRUE(s.query.errorText().isEmpty()) << "cleared once shown";

    // No server configured at all.
    DocQueryController none;
    // No view is attached to this controller, so nothing shows the error and clears it; that is
    // why errorText() can be read after the call.
    none.setOperationTimeout(500);
    EXPECT_EQ(none.fetchDocuments(QStringLiteral("260315"), 3, 1, QString(), DocFacility::DS_SERVER), 0);
    EXPECT_TRUE(none.errorText().startsWith(QStringLiteral("Ошибка связи с сервером:\n")));
}

// A server that answered once and then froze (its sockets open, nothing
// answering) costs each call of the screen at most its time-out, never one
// per step of the call: whichever call meets it first (one waiting on the
// open connection, the next ones on a new one), in either order.
TEST(DocQueryControllerTest, AFrozenServerHoldsNoCallLongerThanItsTimeOut)
{
    // The four calls through which the screen reaches the server. Naming them lets the same loop
    // run them in a different order.
    enum Call { ChooseRow, StartOperation, FindDocuments, AskCashNumbers };
    const std::vector<Call> orders[] = {{StartOperation, ChooseRow, FindDocuments, AskCashNumbers},
                                        {ChooseRow, StartOperation, FindDocuments, AskCashNumbers}};
    // Each order gets a new peer and a new controller. Otherwise the second order would begin with
    // a connection already broken by the first, and its first call would not meet the freeze on an
    // open one.
    for (const std::vector<Call> &order : orders) {
        SCOPED_TRACE(order.front());
        MongoPeer peer;
        ASSERT_TRUE(peer.started());
        ASSERT_TRUE(peer.control(kTwoSales));
        Search s(peer.host());
        s.query.setOperationTimeout(1000);
        QSignalSpy noConnection(&s.query, &DocQueryController::signalNoConnectionToMongo);
        // This call and the search after it run while the peer still answers. They open the
        // connection and leave a cash list and two headers, without which choosing row 1 would
        // have nothing to ask for.
        emit s.view.signalSetDocumentOperationMask(33, DocFacility::DO_FULL_REFUND);
        // All three preloaded documents belong to cash 3, so the list has one entry.
        ASSERT_EQ(s.view.cashList, QStringList{"3"});
        s.query.slotGetDocument(QStringLiteral("260315"), 3, 12, 0, QString(), DocFacility::DS_SERVER);
        ASSERT_EQ(s.query.headers().size(), 2);

        // Returns only once the process is really stopped, so no answer can slip through to the
        // first timed call.
        ASSERT_TRUE(peer.freeze());
        for (const Call call : order) {
            SCOPED_TRACE(call);
            // A new clock for each call: the bound holds for a single call and not for the four
            // together.
            QElapsedTimer clock;
            clock.start();
            switch (call) {
            case ChooseRow:
                s.query.slotDocumentHeaderChosen(1);
                break;
            case StartOperation:
                s.query.slotSetDocumentOperationMask(35, DocFacility::DO_COPY);
                break;
            case FindDocuments:
                s.query.slotGetDocument(QString(), -1, -1, 0, QStringLiteral("260315030012"), DocFacility::DS_SERVER);
                break;
            case AskCashNumbers:
                EXPECT_FALSE(s.query.queryCashNumbers());
                break;
            }
            // The limit is two time-outs of 1000 ms. A call that waited a full time-out at two of
            // its steps would reach it and fail, while one wait leaves a second to spare.
            EXPECT_LT(clock.elapsed(), 2000);
        }
        EXPECT_FALSE(s.query.hasLoadedDocument());
        // Two signals and one message come from the four calls, and the totals must be the same in
        // either order.
        EXPECT_EQ(noConnection.count(), 2);
        // The controller's own list is emptied by the failure, but the view is not told to clear
        // the one on screen.
        EXPECT_TRUE(s.query.cashNumbers().isEmpty());
        EXPECT_EQ(s.view.cashList, QStringList{"3"}) << "the screen keeps its list";
        ASSERT_EQ(s.view.messages.size(), 1);
        EXPECT_TRUE(s.view.messages.at(0).startsWith(QStringLiteral("Ошибка|Ошибка связи с сервером:\n")));
        EXPECT_TRUE(peer.thaw());
    }
}

// A server that answers every find and getMore with a full batch and a live
// cursor: the search stops at its count or its deadline, lists what it took
// and tells the cashier there is more.
struct EndlessCase
{
    const char *description;
    int batch;
    int batchDelayMs;
    int timeoutMs;
    bool countBound; // stopped by the count, else by the deadline
};

// Each case lets one bound act well before the other. In the slow one, batches of 2 at 100 ms each
// bring about 10 documents per 500 ms, which keeps the result under the 100 checked below.
const EndlessCase kEndlessCases[] = {
    {"fast batches, stopped by the count", 101, 0, 3000, true},
    {"slow batches, stopped by the deadline", 2, 100, 500, false},
};

// Carries only the parameter; each case builds its own peer and controller in the test body.
class EndlessCursor : public ::testing::TestWithParam<EndlessCase>
{
};

TEST_P(EndlessCursor, TheSearchListsWhatItTookWithinItsBoundAndSaysThereIsMore)
{
    const EndlessCase &c = GetParam();
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    // Preloaded before the mode changes, because the last search of this test, back in normal
    // mode, must find exactly these two sales.
    ASSERT_TRUE(peer.control(kTwoSales));
    ASSERT_TRUE(peer.control(QStringLiteral(R"({"mode": "endless", "batch": %1, "batchDelay": %2})")
                                 .arg(c.batch)
                                 .arg(c.batchDelayMs)
                                 .toUtf8()));
    Search s(peer.host());
    s.query.setOperationTimeout(c.timeoutMs);
    QSignalSpy ready(&s.query, &DocQueryController::signalLoadDocumentReady);
    s.query.slotSetDocumentOperationMask(33, DocFacility::DO_FULL_REFUND);
    QElapsedTimer clock;
    clock.start();
    s.query.slotGetDocument(QString(), -1, -1, 0, QStringLiteral("260315030012"), DocFacility::DS_SERVER);
    const qint64 took = clock.elapsed();
    EXPECT_LE(took, DocQueryController::kSearchDeadlineTimeouts * c.timeoutMs);
    if (c.countBound) {
        // The size must match exactly. With 101 documents in a batch, a search that stopped only
        // between batches could overshoot the maximum.
        EXPECT_EQ(s.query.headers().size(), DocQueryController::kMaxSearchDocuments);
    } else {
        EXPECT_GT(s.query.headers().size(), 0);
        EXPECT_LT(s.query.headers().size(), 100);
        // The lower bound rules out a search that gives up after its first batch: it has to go on
        // for at least one time-out.
        EXPECT_GE(took, c.timeoutMs) << "stopped by the deadline, not at once";
    }
    EXPECT_TRUE(s.query.searchWasBounded());
    // A cut-off result is not a single hit, so nothing may load on its own.
    EXPECT_EQ(ready.count(), 0);
    EXPECT_EQ(s.view.chosenShown, 1) << "what was found is listed";
    // Reaching a bound is a warning and not an error: the title differs from that of a failed
    // search, and errorText() stays empty.
    EXPECT_EQ(s.view.messages,
              QStringList{QStringLiteral("Внимание|Найдены не все документы. Уточните условия поиска.")});
    EXPECT_EQ(s.view.model->rowCount(), s.query.headers().size());
    EXPECT_TRUE(s.query.errorText().isEmpty());

    // Loading a chosen row reads its own cursor under the same bound: a
    // cash-in is listed but never loads, however many copies come.
    s.query.slotSetDocumentOperationMask(64, DocFacility::DO_COPY);
    s.query.slotGetDocument(QStringLiteral("260315"), 3, 13, 0, QString(), DocFacility::DS_SERVER);
    ASSERT_FALSE(s.query.headers().isEmpty());
    // Restarted so that only the loading is timed and not the search that listed the rows.
    clock.restart();
    s.query.slotDocumentHeaderChosen(0);
    EXPECT_LE(clock.elapsed(), DocQueryController::kSearchDeadlineTimeouts * c.timeoutMs);
    EXPECT_FALSE(s.query.hasLoadedDocument());
    EXPECT_EQ(ready.count(), 0);
    s.query.slotSetDocumentOperationMask(33, DocFacility::DO_FULL_REFUND);

    // The next search ends on its own and says nothing more.
    ASSERT_TRUE(peer.control(R"({"mode": "normal"})"));
    // Taken here because the cash-in search was bounded too and may have added its own warning;
    // only messages from now on matter.
    const int messages = s.view.messages.size();
    s.query.slotGetDocument(QString(), -1, -1, 0, QStringLiteral("260315030012"), DocFacility::DS_SERVER);
    EXPECT_EQ(s.query.headers().size(), 2);
    // The mark belongs to a single search and must not carry over from the bounded one before it.
    EXPECT_FALSE(s.query.searchWasBounded());
    EXPECT_EQ(s.view.messages.size(), messages);
}

// The description and the index make up each case's name, so a failing case can be told from the
// test output.
INSTANTIATE_TEST_SUITE_P(Cases, EndlessCursor, ::testing::ValuesIn(kEndlessCases),
                         [](const auto &info) { return testsupport::caseName(info.param.description, info.index); });

class ReportFileSearch : public ::testing::Test
{
protected:
    // A shift of cash 3 written by the store: sales 1 and 2, a cancelled
    // sale 3, a correction 4, a refund 5, a cash-in 6 and an X report 7.
    void SetUp() override
    {
        // The store is local and gone when SetUp() returns, so the tests can rely only on the
        // files it has written.
        DocumentStorage storage;
        storage.setCashNumber(3);
        storage.setReportsPath(reports());
        storage.init(dir.file(QStringLiteral("state/documents")));
        storage.setUseMongoServer(false);
        storage.setUnsentStorage(dir.file(QStringLiteral("unsent")));
        storage.setUnsentBadStorage(dir.file(QStringLiteral("unsent/bad")));
        storage.addDocument(sale(kShift, 3, 1));
        storage.addDocument(sale(kShift, 3, 2, 0, 300));
        ReceiptDocument *cancelled = sale(kShift, 3, 3);
        // Set before the document is added, since adding it is what writes it to the shift's
        // report; the correction below follows the same order.
        cancelled->setCancelled(true);
        storage.addDocument(cancelled);
        ReceiptDocument *correction = sale(kShift, 3, 4);
        correction->setCorrection(true);
        storage.addDocument(correction);
        // The two zeros are the total number and the discount; they have to be given to reach the
        // type argument.
        storage.addDocument(sale(kShift, 3, 5, 0, 0, ReportSystem::DK_REFUND));
        storage.addDocument(new CashInOutDocument(kShift, 3, 6, 6, ReportSystem::DK_CASHIN, QString(),
                                                  QDateTime(QDate(2026, 1, 1), QTime(11, 0)), QString()));
        storage.addDocument(report(kShift, 3, 7, ReportSystem::DK_XREPORT));
        query.setReportsPath(reports());
        query.attachView(&view);
    }
    QString reports() const { return dir.file(QStringLiteral("reports")); }

    const QString kShift = QStringLiteral("260101");
    testsupport::ScratchDir dir;
    // Declared before the controller for the same reason as in Search: the view must outlive it.
    FakeSearchView view;
    DocQueryController query;
};

TEST_F(ReportFileSearch, OnlyOpenReceiptsAreListedAndTheNumberFilterApplies)
{
    // Seven documents are in the file. The cancelled 3, the correction 4, the cash-in 6 and the X
    // report 7 drop out, which leaves 1, 2 and 5.
    EXPECT_EQ(query.fetchDocuments(kShift, 3, -1, QString(), DocFacility::DS_REPORT_FILE), 3);
    QList<int> numbers;
    for (const DocumentHeader &h : query.headers())
        numbers << h.documentNumber;
    // A file search keeps the order of the file, oldest first, unlike the server's list.
    EXPECT_EQ(numbers, (QList<int>{1, 2, 5}));
    EXPECT_EQ(query.headers().at(1).discount, CashCurrency(300));
    EXPECT_EQ(query.headers().at(2).type, int(ReportSystem::DK_REFUND));

    QSignalSpy ready(&query, &DocQueryController::signalLoadDocumentReady);
    query.slotSetDocumentOperationMask(33, DocFacility::DO_CORRECTION_INCOME);
    // "x" is no document id, and a file search does not filter by it. Mask 33 leaves sales 1 and
    // 2, the number picks the second, and as the only hit it loads at once.
    query.slotGetDocument(kShift, 3, 2, 0, QStringLiteral("x"), DocFacility::DS_REPORT_FILE);
    ASSERT_EQ(ready.count(), 1);
    EXPECT_EQ(ready.at(0).at(0).value<DocOperation>(), DocFacility::DO_CORRECTION_INCOME);
    EXPECT_EQ(query.loadedDocumentNumber(), 2);
    EXPECT_EQ(query.loadedReceiptDiscountTotal(), CashCurrency(300));
    // The one payment is the one that sale() adds, so the payments too came back from the file.
    EXPECT_EQ(query.loadedReceiptPayments().count(), 1);
    EXPECT_EQ(query.loadedReceiptTypeText(), QStringLiteral("ПРОДАЖА"));
}

TEST_F(ReportFileSearch, AShiftTextThatIsNotSixDigitsOpensNothing)
{
    // A copy of the report where each bad shift text would lead.
    QFile::copy(reports() + QStringLiteral("/260101_03.xml"), dir.file(QStringLiteral("x_03.xml")));
    // With these copies in place, a bad shift text would open a real file if it were used as it
    // is. The error therefore shows that the text was refused and not merely that a file was
    // absent.
    QFile::copy(reports() + QStringLiteral("/260101_03.xml"), reports() + QStringLiteral("/12345_03.xml"));
    QFile::copy(reports() + QStringLiteral("/260101_03.xml"), reports() + QStringLiteral("/1234567_03.xml"));
    // From the reports directory, "../x" leads one level up to x_03.xml; the other two have one
    // digit too few and one too many.
    for (const QString &shift : {QStringLiteral("../x"), QStringLiteral("12345"), QStringLiteral("1234567")}) {
        view.messages.clear();
        query.slotGetDocument(shift, 3, -1, 0, QString(), DocFacility::DS_REPORT_FILE);
        EXPECT_TRUE(query.headers().isEmpty()) << shift.toStdString();
        ASSERT_EQ(view.messages.size(), 1) << shift.toStdString();
        EXPECT_TRUE(view.messages.at(0).startsWith(QStringLiteral("Ошибка|Ошибка открытия файла отчёта ")));
    }
    view.messages.clear();
    // The counterpart: a well-formed shift without a report. Its message must name the file that
    // was looked for, made of the shift and the cash number in two digits.
    query.slotGetDocument(QStringLiteral("260102"), 3, -1, 0, QString(), DocFacility::DS_REPORT_FILE);
    ASSERT_EQ(view.messages.size(), 1);
    EXPECT_TRUE(view.messages.at(0).contains(QStringLiteral("260102_03.xml")));
}

TEST_F(ReportFileSearch, AMalformedReportFindsNothingAndSaysWhy)
{
    QFile file(reports() + QStringLiteral("/260102_03.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text ends inside an open element. The sale that has already begun must not be listed, so
    // the count is 0 and not 1.
    file.write(R"(<?xml version="1.0"?><documents><doc type="sale" shift="260102" cash="3" docnum="1">)");
    // Closing writes out the buffered text, which the search then reads from disk.
    file.close();
    EXPECT_EQ(query.fetchDocuments(QStringLiteral("260102"), 3, -1, QString(), DocFacility::DS_REPORT_FILE), 0);
    EXPECT_TRUE(query.errorText().startsWith(QStringLiteral("Ошибка чтения файла отчёта "))) << query.errorText().toStdString();
    EXPECT_FALSE(query.loadChosenDocument(0));
}

// Row 1 exists in both results, so a controller that still looked at the file's documents would
// load sale 2 of shift 260101. The shift and the user name can only come from the server's older
// sale.
TEST_F(ReportFileSearch, AServerSearchAfterAFileSearchLoadsTheServerDocument)
{
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    ASSERT_TRUE(peer.control(kTwoSales));
    query.setDataBaseName(QStringLiteral("vendra"));
    query.setCollectionName(QStringLiteral("rep"));
    query.setMongoHostName(peer.host());
    query.setOperationTimeout(500);
    ASSERT_EQ(query.fetchDocuments(kShift, 3, -1, QString(), DocFacility::DS_REPORT_FILE), 3);
    ASSERT_EQ(query.fetchDocuments(QStringLiteral("260315"), 3, 12, QString(), DocFacility::DS_SERVER), 2);
    ASSERT_TRUE(query.loadChosenDocument(1));
    EXPECT_EQ(query.loadedDocumentShiftId(), QStringLiteral("260315"));
    EXPECT_EQ(query.loadedDocumentUserName(), QStringLiteral("Older"));
}

TEST_F(ReportFileSearch, ADeskWithoutAReportServerFindsATypedReceiptIdInTheShiftsFile)
{
    // A search from the receipt menu asks the server; a desk that has none
    // reads the shift's file, which the typed id names.
    query.setUseServer(false);
    QSignalSpy ready(&query, &DocQueryController::signalLoadDocumentReady);
    query.slotSetDocumentOperationMask(33, DocFacility::DO_FULL_REFUND);
    // The shift, cash and number arguments are empty and the server is asked for. The id
    // 260101030002 alone has to supply shift 260101, cash 3 and number 2, and with them the file
    // to open.
    query.slotGetDocument(QString(), -1, -1, 0, kShift + QStringLiteral("030002"), DocFacility::DS_SERVER);
    ASSERT_EQ(ready.count(), 1) << view.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(query.loadedDocumentNumber(), 2);
    EXPECT_TRUE(view.messages.isEmpty());
}

TEST_F(ReportFileSearch, TheOperationsMaskChoosesWhatTheFileGivesAsTheServersQueryWould)
{
    query.setUseServer(false);
    // The bits mean the same as in the server's filter: 33 is 32 + 1 for open sales, 34 is 32 + 2
    // for open refunds.
    const struct
    {
        int mask;
        QList<int> numbers;
    } cases[] = {
        {33, {1, 2}},     // a return, a goods receipt, a correction: open sales
        {35, {1, 2, 5}},  // a copy: open sales and refunds
        {34, {5}},        // refunds only
        {0, {1, 2, 5}},   // no type asked: every open receipt
        {8, {3}},         // cancelled receipts alone
        {64, {}},         // a cash-in is no receipt to load
    };
    for (const auto &c : cases) {
        // The mask is set before the fetch, which reads it. The operation is the same in every
        // case, so any difference in the result comes from the mask.
        query.slotSetDocumentOperationMask(c.mask, DocFacility::DO_COPY);
        query.fetchDocuments(kShift, 3, -1, QString(), DocFacility::DS_REPORT_FILE);
        QList<int> numbers;
        for (const DocumentHeader &h : query.headers())
            numbers << h.documentNumber;
        EXPECT_EQ(numbers, c.numbers) << c.mask;
    }
}

TEST_F(ReportFileSearch, AReturnOfAnythingButAnOpenSaleIsRefusedSayingWhatTheIdNames)
{
    query.setUseServer(false);
    QSignalSpy ready(&query, &DocQueryController::signalLoadDocumentReady);
    // The second sentence is common to every refusal; only the first names what the id stands for.
    const QString onlySales = QStringLiteral("\nВернуть можно только чек продажи.");
    const struct
    {
        int number;
        QString text;
    } cases[] = {
        {5, QStringLiteral("Чек 260101030005 — чек возврата.") + onlySales},
        {3, QStringLiteral("Чек 260101030003 аннулирован.") + onlySales},
        {4, QStringLiteral("Чек 260101030004 — чек коррекции.") + onlySales},
        {6, QStringLiteral("Документ 260101030006 — не чек.") + onlySales},
    };
    // Full and partial refunds must refuse alike, so each of the four documents is tried with
    // both.
    for (const DocOperation operation : {DocFacility::DO_FULL_REFUND, DocFacility::DO_PARTIAL_REFUND}) {
        for (const auto &c : cases) {
            view.messages.clear();
            query.slotSetDocumentOperationMask(33, operation);
            // The number is padded to two digits: 5 becomes "05" and completes the id
            // 260101030005.
            query.slotGetDocument(QString(), -1, -1, 0, QStringLiteral("2601010300%1").arg(c.number, 2, 10, QLatin1Char('0')),
                                  DocFacility::DS_SERVER);
            EXPECT_EQ(view.messages, QStringList{QStringLiteral("Ошибка|") + c.text}) << c.number;
        }
    }
    // Counted over all eight searches, so none of them may have loaded a document, not even
    // briefly.
    EXPECT_EQ(ready.count(), 0);
    EXPECT_FALSE(query.hasLoadedDocument());

    // A goods receipt of a refund finds nothing, as on the server, and says nothing.
    view.messages.clear();
    // The mask is still 33, so it is the operation that decides whether a refusal is explained.
    query.slotSetDocumentOperationMask(33, DocFacility::DO_GOODS_CHEQUE);
    query.slotGetDocument(QString(), -1, -1, 0, QStringLiteral("260101030005"), DocFacility::DS_SERVER);
    EXPECT_TRUE(view.messages.isEmpty()) << view.messages.join('\n').toStdString();
    EXPECT_EQ(ready.count(), 0);

    // The sale itself loads.
    query.slotSetDocumentOperationMask(33, DocFacility::DO_FULL_REFUND);
    query.slotGetDocument(QString(), -1, -1, 0, QStringLiteral("260101030001"), DocFacility::DS_SERVER);
    ASSERT_EQ(ready.count(), 1);
    // The refusal text is asked of the loaded document itself; an empty one means that it may be
    // returned.
    EXPECT_TRUE(query.loadedReturnRefusal().isEmpty());
}

TEST_F(ReportFileSearch, TheLoadedDocumentOutlivesItsSearchAndIsDroppedOnce)
{
    ASSERT_EQ(query.fetchDocuments(kShift, 3, -1, QString(), DocFacility::DS_REPORT_FILE), 3);
    // Index 2 in the list 1, 2, 5 is the refund with number 5.
    ASSERT_TRUE(query.loadChosenDocument(2));
    // A new search drops the retained documents; the loaded one stays valid.
    EXPECT_EQ(query.fetchDocuments(kShift, 3, 1, QString(), DocFacility::DS_REPORT_FILE), 1);
    // The list now holds only document 1, yet the loaded one is still 5: it must not depend on the
    // list it was chosen from.
    EXPECT_EQ(query.loadedDocumentNumber(), 5);
    ASSERT_TRUE(query.loadChosenDocument(0));
    EXPECT_EQ(query.loadedDocumentNumber(), 1);
    query.releaseLoadedDocument();
    // The second release must find nothing left to delete; otherwise the document would be
    // destroyed twice.
    query.releaseLoadedDocument();
    EXPECT_FALSE(query.hasLoadedDocument());
    ASSERT_TRUE(query.loadChosenDocument(0)); // destroyed with the controller
}

// Callers may read any of these before something is loaded, so each needs a defined value. The
// total number gives -1 where the other numbers give 0.
TEST(DocQueryControllerTest, WithoutADocumentEveryAccessorGivesItsEmptyValue)
{
    DocQueryController query;
    query.releaseLoadedDocument();
    EXPECT_EQ(query.loadedDocumentId(), QString());
    EXPECT_TRUE(query.loadedDocumentTimeStamp().isNull());
    EXPECT_EQ(query.loadedDocumentShiftId(), QString());
    EXPECT_EQ(query.loadedDocumentCashNumber(), 0);
    EXPECT_EQ(query.loadedDocumentNumber(), 0);
    EXPECT_EQ(query.loadedDocumentTotalDocNum(), -1);
    EXPECT_EQ(query.loadedDocumentFormat(), 0);
    EXPECT_EQ(query.loadedDocumentUserName(), QString());
    EXPECT_EQ(query.loadedDocumentUserCategory(), QString());
    EXPECT_EQ(query.loadedReceiptTypeText(), QString());
    EXPECT_TRUE(query.loadedReceiptItems().isEmpty());
    EXPECT_TRUE(query.loadedReceiptServices().isEmpty());
    EXPECT_EQ(query.loadedReceiptPayments().count(), 0);
    // Even the empty payments list carries its name, so it is not simply a default-constructed
    // list.
    EXPECT_EQ(query.loadedReceiptPayments().listName(), QStringLiteral("payments"));
    EXPECT_EQ(query.loadedReceiptSubTotal(), CashCurrency());
    EXPECT_EQ(query.loadedReceiptDiscountTotal(), CashCurrency());
    EXPECT_EQ(query.loadedReceiptChangeRound(), CashCurrency());
    EXPECT_EQ(query.loadedReceiptGazpromTransactionId(), QString());
    EXPECT_EQ(query.loadedReceiptManzanaCard(), QString());
    // With no search made, row 0 lies outside the list and the load must report failure.
    EXPECT_FALSE(query.loadChosenDocument(0));
}

TEST(DocumentHeaderTest, ValidityAndTheHeaderModelsColumns)
{
    DocumentHeader h;
    EXPECT_FALSE(h.isValid());
    EXPECT_EQ(h.typeText(), QStringLiteral("N/A"));
    h.timeStamp = QDateTime(QDate(2026, 3, 15), QTime(9, 5, 7));
    h.type = ReportSystem::DK_REFUND;
    h.shiftId = QStringLiteral("260315");
    h.cashNumber = 3;
    // 0 counts as a real document number, so the header must be valid with it.
    h.documentNumber = 0;
    EXPECT_TRUE(h.isValid());
    h.cancelled = true;
    // The vector takes a copy of the header, so every field has to be set before this point; the
    // model is then given a pointer to the vector, which stays in scope for the whole test.
    QVector<DocumentHeader> headers{h};
    DocumentHeaderModel model(&headers, nullptr);
    EXPECT_EQ(model.columnCount(), 15);
    // Covers the first ten of the fifteen columns. A cancelled document shows a long status in
    // column 8 and a short one in column 9.
    const QStringList expected{"15.03.26", "09:05:07", "15.03.26 09:05:07", "ВОЗВРАТ", "260315", "3", "0",
                               "", "АННУЛИРОВАН", "АНН"};
    for (int c = 0; c < expected.size(); ++c)
        EXPECT_EQ(model.index(0, c).data().toString(), expected.at(c)) << c;
    DocumentHeaderProxyModel proxy(nullptr);
    proxy.setSourceModel(&model);
    EXPECT_EQ(proxy.addColumn(QStringLiteral("SHORTSTATUS"), QStringLiteral("С")), 1);
    // An unknown name adds no column: the result stays at the 1 that the first call returned.
    EXPECT_EQ(proxy.addColumn(QStringLiteral("BOGUS"), QStringLiteral("?")), 1);
    // The proxy's only column must lead to the source's column 9, although it is number 0 here.
    EXPECT_EQ(proxy.index(0, 0).data().toString(), QStringLiteral("АНН"));
}

} // namespace
