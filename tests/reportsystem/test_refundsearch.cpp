// The refunds of a sale, for a return by receipt: found on the report server
// after a server search, in the report files of the sale's shift and later
// ones after a file search, and among the desk's own documents (the shift's
// and those waiting in the unsent queue). Void refunds, corrections and
// refunds of other sales are left out.

#include "fakesearchview.h"
#include "mongopeer.h"
#include "storecases.h"

#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace storecases;

namespace {

// The id of the sale made in the tests below: shift 260315, cash 03 and document 0012. The refunds
// point to it by this text alone.
const QString kSaleId = QStringLiteral("260315030012");

// The two kinds besides Open still refer to the sale but must not count as goods returned.
enum class Kind { Open, Void, Correction };

// A refund of one line of goods code 1001.
ReceiptDocument *refund(const QString &shift, int docnum, const QString &guid, const QString &ref, int quantity,
                        Kind kind = Kind::Open)
{
    // The helper that makes sales also makes the refund; the document type and the reference set
    // below turn it into one. The document is a bare pointer, and the server tests delete it
    // themselves once it is turned into JSON.
    auto *document = sale(shift, 3, docnum, 0, 0, ReportSystem::DK_REFUND);
    document->guid.setValue(guid);
    document->setReference(ref);
    document->setCancelled(kind == Kind::Void);
    document->setCorrection(kind == Kind::Correction);
    // The quantity is in thousandths, so 1000 is one piece. The amounts stay at 8990 for any
    // quantity, which does no harm: the tests compare only guids and quantities.
    document->addItem(DocReceiptItem(QDateTime(QDate(2026, 3, 15), QTime(12, 0)), QStringLiteral("1001"), QString(),
                                     CashCurrency(8990), CashCurrency(8990), CashQuantity(quantity),
                                     CashCurrency(8990), CashCurrency(8990), PerCent(2000), CashCurrency(0),
                                     CashCurrency(0), CashCurrency(0), QStringLiteral("Молоко"), false, false,
                                     QString(), QString(), QString(), CashCurrency(0), CashCurrency(0),
                                     CashCurrency(0), QString()));
    return document;
}

// The record's guid and its quantities, "guid:qty qty".
QStringList described(const QVector<RefundRecord> &records)
{
    QStringList out;
    for (const RefundRecord &r : records) {
        QStringList quantities;
        for (const DocReceiptItem &item : r.items())
            quantities << QString::number(item.qty().value());
        out << r.guid() + QLatin1Char(':') + quantities.join(QLatin1Char(' '));
    }
    return out;
}

// The peer takes its documents as JSON text inside a control command, so the BSON has to be turned
// into text first.
QByteArray jsonOf(const BaseDocument &document)
{
    const QByteArray bytes = bsonOf(document);
    bson_t object;
    // The object only looks into the byte array and copies nothing, so the array has to live as
    // long as the object is in use.
    bson_init_static(&object, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    char *json = bson_as_relaxed_extended_json(&object, nullptr);
    const QByteArray text(json);
    // The text was allocated by the BSON library and has to go back through its own function. The
    // byte array has made its own copy by then.
    bson_free(json);
    return text;
}

TEST(RefundSearchTest, AfterAServerSearchTheServerIsAskedForTheSalesRefunds)
{
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    // Besides the sale there are two refunds that count, a and b, and one for each reason to be
    // left out: v is void, c is a correction, and o belongs to document 0011.
    QList<BaseDocument *> stored{sale(QStringLiteral("260315"), 3, 12),
                                 refund(QStringLiteral("260315"), 13, QStringLiteral("a"), kSaleId, 1000),
                                 refund(QStringLiteral("260316"), 2, QStringLiteral("b"), kSaleId, 2000),
                                 refund(QStringLiteral("260316"), 3, QStringLiteral("v"), kSaleId, 1000, Kind::Void),
                                 refund(QStringLiteral("260316"), 4, QStringLiteral("c"), kSaleId, 1000,
                                        Kind::Correction),
                                 refund(QStringLiteral("260316"), 5, QStringLiteral("o"), QStringLiteral("260315030011"),
                                        1000)};
    QByteArrayList preload;
    for (BaseDocument *document : stored) {
        preload << jsonOf(*document);
        delete document;
    }
    ASSERT_TRUE(peer.control("{\"preload\": [" + preload.join(',') + "]}"));

    FakeSearchView view;
    DocQueryController query;
    query.setDataBaseName(QStringLiteral("vendra"));
    query.setCollectionName(QStringLiteral("rep"));
    query.setMongoHostName(peer.host());
    query.setOperationTimeout(500);
    query.attachView(&view);
    query.slotSetDocumentOperationMask(33, DocFacility::DO_PARTIAL_REFUND);
    // The search has to come first: it loads the sale, and its source, the server, is where
    // refundsOf then looks.
    query.slotGetDocument(QString(), -1, -1, 0, kSaleId, DocFacility::DS_SERVER);
    ASSERT_EQ(query.loadedDocumentId(), kSaleId);

    QVector<RefundRecord> found;
    ASSERT_TRUE(query.refundsOf(kSaleId, &found)) << query.errorText().toStdString();
    EXPECT_EQ(described(found), (QStringList{QStringLiteral("a:1000"), QStringLiteral("b:2000")}));
    // The filter asks only for the type and the reference. Void and correction refunds match it as
    // well, so they are left out by the client after the answer and not by the query.
    EXPECT_EQ(peer.commands(QStringLiteral("find")).last(),
              MongoPeer::canonical(R"({"find": "rep", "filter": {"type": "refund", "ref": "260315030012"}})"));

    // With the server gone the call has to fail and not return an empty list, since an empty list
    // would mean that nothing has been returned yet.
    ASSERT_TRUE(peer.stop());
    found.clear();
    EXPECT_FALSE(query.refundsOf(kSaleId, &found)) << "a return that cannot be checked is not made";
    EXPECT_TRUE(query.errorText().startsWith(QStringLiteral("Ошибка"))) << query.errorText().toStdString();
}

// The refunds of a sale on a server whose cursor never ends: some were not
// read, so the return is refused with the error, within the search's bound.
TEST(RefundSearchTest, RefundsThatDoNotEndRefuseTheReturn)
{
    // Both rows keep the cursor open in different ways: one sends full batches without delay, the
    // other a single document every 100 ms. In the second each answer comes well within the 500 ms
    // allowed for an operation, so only a bound on the whole reading can end it.
    const struct
    {
        const char *batch;
        int timeoutMs;
    } cases[] = {{R"({"mode": "endless", "batch": 101, "batchDelay": 0})", 3000},
                 {R"({"mode": "endless", "batch": 1, "batchDelay": 100})", 500}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.batch);
        MongoPeer peer;
        ASSERT_TRUE(peer.started());
        QByteArrayList preload;
        const QList<BaseDocument *> stored{sale(QStringLiteral("260315"), 3, 12),
                                           refund(QStringLiteral("260315"), 13, QStringLiteral("a"), kSaleId, 1000)};
        for (BaseDocument *document : stored) {
            preload << jsonOf(*document);
            delete document;
        }
        ASSERT_TRUE(peer.control("{\"preload\": [" + preload.join(',') + "]}"));
        FakeSearchView view;
        DocQueryController query;
        query.setDataBaseName(QStringLiteral("vendra"));
        query.setCollectionName(QStringLiteral("rep"));
        query.setMongoHostName(peer.host());
        query.setOperationTimeout(c.timeoutMs);
        query.attachView(&view);
        query.slotSetDocumentOperationMask(33, DocFacility::DO_PARTIAL_REFUND);
        query.slotGetDocument(QString(), -1, -1, 0, kSaleId, DocFacility::DS_SERVER);
        ASSERT_EQ(query.loadedDocumentId(), kSaleId);

        // The endless mode is switched on only after the sale is loaded, so that the search itself
        // succeeds and the refunds alone meet it.
        ASSERT_TRUE(peer.control(c.batch));
        QVector<RefundRecord> found;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(query.refundsOf(kSaleId, &found));
        // The bound grows with the operation timeout, so the same check fits both rows.
        EXPECT_LE(clock.elapsed(), DocQueryController::kSearchDeadlineTimeouts * c.timeoutMs);
        EXPECT_EQ(query.errorText(), QStringLiteral("Ошибка получения данных с сервера:\nПрочитаны не все возвраты чека."));
    }
}

// Builds the reports folder as several finished shifts would leave it. The folder belongs to the
// fixture, and since each test gets a fixture of its own, no reports carry over.
class DeskRefunds : public ::testing::Test
{
protected:
    // A shift's documents written by a store of their own into the reports folder.
    void writeShift(const QString &shift, const QList<BaseDocument *> &documents)
    {
        DocumentStorage storage;
        storage.setCashNumber(3);
        storage.setReportsPath(reports());
        // The state folder is named after the shift, so the stores share the reports folder but
        // not their working state.
        storage.init(dir.file(QStringLiteral("state_%1/documents").arg(shift)));
        storage.setUseMongoServer(false);
        for (BaseDocument *document : documents)
            storage.addDocument(document);
    }
    QString reports() const { return dir.file(QStringLiteral("reports")); }

    testsupport::ScratchDir dir;
};

TEST_F(DeskRefunds, AfterAFileSearchTheReportsOfTheSalesShiftAndLaterOnesAreRead)
{
    // This refund names the right sale but lies in a shift before it. Its absence from the result
    // shows that reports older than the sale are not read.
    writeShift(QStringLiteral("260314"), {refund(QStringLiteral("260314"), 1, QStringLiteral("early"), kSaleId, 1000)});
    writeShift(QStringLiteral("260315"), {sale(QStringLiteral("260315"), 3, 12),
                                          refund(QStringLiteral("260315"), 13, QStringLiteral("a"), kSaleId, 1000),
                                          refund(QStringLiteral("260315"), 14, QStringLiteral("v"), kSaleId, 1000,
                                                 Kind::Void)});
    // The reports need not follow day by day: this one is five days after the sale and is still
    // found.
    writeShift(QStringLiteral("260320"), {refund(QStringLiteral("260320"), 1, QStringLiteral("b"), kSaleId, 3000),
                                          refund(QStringLiteral("260320"), 2, QStringLiteral("o"),
                                                 QStringLiteral("260315030011"), 1000)});
    FakeSearchView view;
    DocQueryController query;
    query.setReportsPath(reports());
    query.attachView(&view);
    // The file search sets the source for refundsOf, as the server search does in the tests above.
    // No server is configured here, so the records can come only from the reports.
    ASSERT_EQ(query.fetchDocuments(QStringLiteral("260315"), 3, 12, QString(), DocFacility::DS_REPORT_FILE), 1);

    QVector<RefundRecord> found;
    ASSERT_TRUE(query.refundsOf(kSaleId, &found)) << query.errorText().toStdString();
    EXPECT_EQ(described(found), (QStringList{QStringLiteral("a:1000"), QStringLiteral("b:3000")}));

    // A later report that cannot be read leaves the refunds unknown.
    ASSERT_TRUE(testsupport::writeAll(QDir(reports()).filePath(QStringLiteral("260321_03.xml")), "<documents><doc"));
    found.clear();
    EXPECT_FALSE(query.refundsOf(kSaleId, &found));
    EXPECT_TRUE(query.errorText().startsWith(QStringLiteral("Ошибка чтения файла отчёта"))) << query.errorText().toStdString();
}

// Here the store itself is asked, without a search before it. Its answer joins three places: the
// documents of the shift, the unsent queue and the files set aside as bad.
TEST_F(DeskRefunds, TheDesksOwnRefundsComeFromItsShiftAndItsUnsentQueue)
{
    DocumentStorage storage;
    storage.setCashNumber(3);
    storage.setReportsPath(reports());
    storage.setUnsentStorage(dir.file(QStringLiteral("unsent")));
    storage.setUnsentBadStorage(dir.file(QStringLiteral("unsent/bad")));
    storage.init(dir.file(QStringLiteral("state/documents")));
    // An earlier shift waiting in the queue, one that the server refused, and this shift.
    for (const auto &file : {std::make_pair(QStringLiteral("260316"), false), std::make_pair(QStringLiteral("260317"), true)}) {
        DocEntryList entries;
        auto entry = std::make_shared<DocEntry>();
        // The guid is q and the shift, so the result tells which file a record came from.
        entry->doc = Ref_handle<BaseDocument>(refund(file.first, 1, QStringLiteral("q") + file.first, kSaleId, 1000));
        // An entry carries the document and its bytes side by side, and both are filled in from
        // the same refund.
        entry->bson = bsonOf(*entry->doc);
        entries << entry;
        ASSERT_TRUE(storage.unsentController().appendUnsent(entries, file.first));
        // The queue's file is named after the shift given when appending, and that name is used
        // here to move 260317 to the bad folder. Its refund still has to count, as the goods were
        // returned whether or not the server took the document.
        if (file.second)
            ASSERT_TRUE(storage.unsentController().moveToBadFile(
                QDir(storage.unsentPath()).filePath(file.first + QStringLiteral(".bson"))));
    }
    storage.addDocument(refund(QStringLiteral("260318"), 1, QStringLiteral("now"), kSaleId, 2000));
    storage.addDocument(refund(QStringLiteral("260318"), 2, QStringLiteral("other"), QStringLiteral("260315030011"), 1000));

    // The shift's own refund comes first, then the waiting one, then the refused one. The refund
    // named other refers to document 0011 and is left out.
    EXPECT_EQ(described(storage.refundsOf(kSaleId)),
              (QStringList{QStringLiteral("now:2000"), QStringLiteral("q260316:1000"), QStringLiteral("q260317:1000")}));
}

} // namespace
