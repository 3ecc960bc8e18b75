// Returns by receipt on the demo desk, by keys: the receipt operations
// (Shift+F2), "Возврат чека частичный" (3) or "Возврат чека полный" (4), the
// sale's id typed, then the goods scanned and F5, F2. A partial return takes
// the scanned goods against the sale's lines; a sale is returned at most
// once in all, whichever way and in how many parts.

#include "support/deskwindow.h"

#include "cardpayment/cardpayment.h"
#include "engine/cash.h"
#include "mongopeer.h"

#include "core/typedamount.h"
#include "reportsystem/receiptdocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class ReturnByReceiptTest : public DeskWindowTest
{
protected:
    // What the demo's config.ini changes for the test.
    virtual QList<QPair<QByteArray, QByteArray>> demoChanges() { return {}; }
    // Goods of the test's own beside the demo's, written before the start.
    virtual void prepareGoods() {}
    void SetUp() override
    {
        DeskWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(prepareDemo(demoChanges()));
        ASSERT_NO_FATAL_FAILURE(prepareGoods());
        ASSERT_NO_FATAL_FAILURE(startDesk());
        ASSERT_NO_FATAL_FAILURE(login(QStringLiteral("123456"), QStringLiteral("Демо Кассир")));
    }
    // The receipt operations, the return's item, the id and Enter.
    void loadReturn(Qt::Key item, const QString &saleId)
    {
        key(Qt::Key_F2, Qt::ShiftModifier);
        ASSERT_EQ(screen(), window->receiptActMenuScreen()) << seen();
        key(item);
        ASSERT_EQ(screen(), window->docIdChooserScreen()) << seen();
        type(saleId);
        enter();
    }
    // The return loaded: the receipt screen with a row per line of the sale.
    void loadsReturn(Qt::Key item, const QString &saleId, int lines)
    {
        ASSERT_NO_FATAL_FAILURE(loadReturn(item, saleId));
        ASSERT_TRUE(onReceiptScreen());
        ASSERT_EQ(cash->receipt()->itemCount(), lines) << seen();
    }
    // F5 and 1, the refund in cash (the demo takes cards too): the sum to
    // pay out is shown and the drawer read leaves the desk's keys free.
    void chooseCash(const QString &sum)
    {
        key(Qt::Key_F5);
        ASSERT_EQ(screen(), window->refundMenuScreen()) << seen();
        key(Qt::Key_1);
        ASSERT_TRUE(deskkeys::printerIdle(*cash));
        deskkeys::settle();
        ASSERT_TRUE(shows(QStringLiteral("Для печати чека возврата продажи нажмите ИТОГ"))) << seen();
        EXPECT_TRUE(shows(sum)) << seen();
        EXPECT_TRUE(cash->isFiscalPrinterIdle()) << "no list runs";
    }
    // The refund in cash, F2 prints it; Escape goes back.
    void payOut(const QString &sum)
    {
        const int before = documents();
        ASSERT_NO_FATAL_FAILURE(chooseCash(sum));
        keyAndPrint(Qt::Key_F2);
        ASSERT_TRUE(documentsReach(before + 1)) << seen();
        key(Qt::Key_Escape);
        ASSERT_TRUE(onReceiptScreen());
        EXPECT_EQ(cash->receipt()->itemCount(), 0);
    }
    // The load refused with this text: Escape leaves the message for the id
    // screen (another id may be typed), Escape again for the empty receipt.
    void refusedLoad(const QString &text)
    {
        ASSERT_EQ(screen(), window->messageScreen()) << seen();
        EXPECT_TRUE(shows(text)) << seen();
        keyAndPrint(Qt::Key_Escape);
        ASSERT_EQ(screen(), window->docIdChooserScreen()) << seen();
        keyAndPrint(Qt::Key_Escape);
        ASSERT_TRUE(onReceiptScreen());
        EXPECT_EQ(cash->receipt()->itemCount(), 0);
    }
    // A code typed on the return, Enter.
    void scan(const QString &code)
    {
        type(code);
        enter();
    }
    // One milk sold and paid in cash, its full return loaded; sale is its id.
    void milkReturnLoaded(QString *sale)
    {
        ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1001")}));
        ASSERT_NO_FATAL_FAILURE(pay(QStringLiteral("100"), QStringLiteral("10.10")));
        *sale = lastDocumentId();
        ASSERT_NO_FATAL_FAILURE(loadsReturn(Qt::Key_4, *sale, 1));
    }
    const ReceiptDocument *lastRefund() const
    {
        const auto *refund = dynamic_cast<const ReceiptDocument *>(lastDocument());
        return refund && refund->type.value() == ReportSystem::DK_REFUND ? refund : nullptr;
    }
    qint64 refundTotal() const
    {
        const ReceiptDocument *refund = lastRefund();
        return refund ? refund->subTotal().value() - refund->discountTotal().value() : -1;
    }
    // The refund's lines that gave something back: goods code and quantity.
    QStringList refundLines() const
    {
        QStringList lines;
        if (const ReceiptDocument *refund = lastRefund())
            for (const DocReceiptItem &item : refund->items())
                if (item.qty().value() != 0)
                    lines << item.keyCode() + QLatin1Char(' ') + item.qty().toString();
        return lines;
    }
};

TEST_F(ReturnByReceiptTest, APartialReturnTakesTheWeighedGoodByItsLabelAndLeavesTheOtherLine)
{
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1001"), QStringLiteral("2202001012343")}));
    ASSERT_NO_FATAL_FAILURE(pay(QStringLiteral("500"), QStringLiteral("212.78")));
    const QString sale = lastDocumentId();
    const int paperBefore = allPaper().size();

    ASSERT_NO_FATAL_FAILURE(loadsReturn(Qt::Key_3, sale, 2));
    EXPECT_EQ(cash->receipt()->itemAt(0).quantity.value(), 0);
    EXPECT_EQ(cash->receipt()->itemAt(1).quantity.value(), 0);
    ASSERT_NO_FATAL_FAILURE(scan(QStringLiteral("2202001012343")));
    ASSERT_TRUE(onReceiptScreen());
    EXPECT_EQ(cash->receipt()->itemAt(1).quantity.value(), 1234) << seen();
    EXPECT_EQ(cash->receipt()->itemAt(0).quantity.value(), 0) << "the milk stays";
    ASSERT_NO_FATAL_FAILURE(payOut(QStringLiteral("197.32")));

    EXPECT_EQ(lastRefund()->reference(), sale);
    EXPECT_EQ(refundTotal(), 19732);
    EXPECT_EQ(refundLines(), QStringList{QStringLiteral("2001 1.234")});
    const QString refundPaper = allPaper().mid(paperBefore);
    EXPECT_TRUE(refundPaper.contains(QStringLiteral("ВОЗВРАТ ПРОДАЖИ"))) << refundPaper.toStdString();
    EXPECT_TRUE(refundPaper.contains(QStringLiteral("Яблоки Гала, кг"))) << refundPaper.toStdString();
    EXPECT_TRUE(refundPaper.contains(QStringLiteral("1.234 X 159.90"))) << refundPaper.toStdString();
    EXPECT_FALSE(refundPaper.contains(QStringLiteral("Молоко"))) << refundPaper.toStdString();
}

// F5 and 2, the refund to the card on the demo's terminal, which approves
// at once: the return prints; the terminal's answer goes with Escape to
// where a cash refund's Escape goes, the empty receipt screen, not back
// to the refund's payment types.
TEST_F(ReturnByReceiptTest, AfterACardRefundEscapeLeavesForTheReceiptScreen)
{
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1001")}));
    ASSERT_NO_FATAL_FAILURE(pay(QStringLiteral("100"), QStringLiteral("10.10")));
    const QString sale = lastDocumentId();
    ASSERT_NO_FATAL_FAILURE(loadsReturn(Qt::Key_4, sale, 1));
    const int before = documents();
    key(Qt::Key_F5);
    ASSERT_EQ(screen(), window->refundMenuScreen()) << seen();
    key(Qt::Key_2);
    ASSERT_TRUE(documentsReach(before + 1)) << seen();
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash->cardOperationMode() == int(Cash::MD_PASSIVE) && !cash->cardPayment().inProcess()
               && deskkeys::printerIdle(*cash, 0);
    }, 20000)) << seen();
    deskkeys::settle();
    EXPECT_EQ(lastRefund()->payments().indexAt(0), 1) << "paid back to the card";
    EXPECT_TRUE(allPaper().contains(QStringLiteral("ВОЗВРАТ НА КАРТУ"))) << "the terminal's slip";
    EXPECT_EQ(screen(), window->messageScreen()) << seen();
    EXPECT_TRUE(shows(QStringLiteral("ОПЕРАЦИЯ ОДОБРЕНА"))) << seen();
    for (int escapes = 0; escapes < 2 && !onReceiptScreen(); ++escapes) {
        EXPECT_NE(screen(), window->refundMenuScreen()) << "the refund's payment types again after " << escapes
                                                        << " Escape: " << seen();
        keyAndPrint(Qt::Key_Escape);
    }
    ASSERT_TRUE(onReceiptScreen());
    EXPECT_EQ(cash->receipt()->itemCount(), 0);
    EXPECT_EQ(documents(), before + 1);
}

TEST_F(ReturnByReceiptTest, AFullReturnOfASaleReturnedInFullIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1001")}));
    ASSERT_NO_FATAL_FAILURE(pay(QStringLiteral("100"), QStringLiteral("10.10")));
    const QString sale = lastDocumentId();
    ASSERT_NO_FATAL_FAILURE(loadsReturn(Qt::Key_4, sale, 1));
    ASSERT_NO_FATAL_FAILURE(payOut(QStringLiteral("89.90")));
    const int refunds = documents();

    ASSERT_NO_FATAL_FAILURE(loadReturn(Qt::Key_4, sale));
    ASSERT_NO_FATAL_FAILURE(refusedLoad(QStringLiteral("По чеку уже возвращено:\nМолоко 3,2% 1 л — 1.000\n"
                                                       "Вернуть по нему больше нечего.")));
    EXPECT_EQ(documents(), refunds);
}

TEST_F(ReturnByReceiptTest, PartsOfASaleAreReturnedUntilNothingIsLeft)
{
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1001")}));
    type(QStringLiteral("3"));
    key(Qt::Key_Asterisk);
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("4602000000118")}));
    ASSERT_NO_FATAL_FAILURE(pay(QStringLiteral("300"), QStringLiteral("45.40")));
    const QString sale = lastDocumentId();

    // The milk first.
    ASSERT_NO_FATAL_FAILURE(loadsReturn(Qt::Key_3, sale, 2));
    ASSERT_NO_FATAL_FAILURE(scan(QStringLiteral("1001")));
    ASSERT_TRUE(onReceiptScreen());
    ASSERT_NO_FATAL_FAILURE(payOut(QStringLiteral("89.90")));
    EXPECT_EQ(refundLines(), QStringList{QStringLiteral("1001 1.000")});

    // A full return of what is left is a partial one.
    ASSERT_NO_FATAL_FAILURE(loadReturn(Qt::Key_4, sale));
    ASSERT_NO_FATAL_FAILURE(refusedLoad(QStringLiteral("По чеку уже возвращено:\nМолоко 3,2% 1 л — 1.000\n"
                                                       "Остаток возвращается частичным возвратом.")));

    // The rest: the milk is gone, the three loaves are taken.
    ASSERT_NO_FATAL_FAILURE(loadsReturn(Qt::Key_3, sale, 2));
    ASSERT_NO_FATAL_FAILURE(scan(QStringLiteral("1001")));
    ASSERT_NO_FATAL_FAILURE(refused(QStringLiteral("Попытка добавить товара\nМолоко 3,2% 1 л\n"
                                                   "больше чем доступно для возврата\nУже возвращено: 1.000")));
    type(QStringLiteral("3"));
    key(Qt::Key_Asterisk);
    ASSERT_NO_FATAL_FAILURE(scan(QStringLiteral("4602000000118")));
    ASSERT_TRUE(onReceiptScreen());
    EXPECT_EQ(cash->receipt()->itemAt(1).quantity.value(), 3000) << seen();
    ASSERT_NO_FATAL_FAILURE(payOut(QStringLiteral("164.70")));
    EXPECT_EQ(refundLines(), QStringList{QStringLiteral("1003 3.000")});
    const int refunds = documents();

    // Nothing more.
    ASSERT_NO_FATAL_FAILURE(loadReturn(Qt::Key_3, sale));
    ASSERT_NO_FATAL_FAILURE(refusedLoad(QStringLiteral("По чеку уже возвращено:\nМолоко 3,2% 1 л — 1.000\n"
                                                       "Хлеб Бородинский 400 г — 3.000\n"
                                                       "Вернуть по нему больше нечего.")));
    EXPECT_EQ(documents(), refunds);
}

TEST_F(ReturnByReceiptTest, AReturnRestoredAfterARestartKeepsItsLinesAndNamesItsSale)
{
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1001"), QStringLiteral("1002")}));
    ASSERT_NO_FATAL_FAILURE(pay(QStringLiteral("200"), QStringLiteral("35.60")));
    const QString sale = lastDocumentId();
    ASSERT_NO_FATAL_FAILURE(loadsReturn(Qt::Key_3, sale, 2));
    ASSERT_NO_FATAL_FAILURE(scan(QStringLiteral("1001")));
    ASSERT_TRUE(onReceiptScreen());

    stopDesk();
    ASSERT_NO_FATAL_FAILURE(startDesk());
    ASSERT_NO_FATAL_FAILURE(login(QStringLiteral("123456"), QStringLiteral("Демо Кассир")));
    ASSERT_EQ(cash->receipt()->itemCount(), 2) << seen();
    EXPECT_EQ(cash->receipt()->itemAt(0).quantity.value(), 1000);
    ASSERT_NO_FATAL_FAILURE(scan(QStringLiteral("1002")));
    ASSERT_NO_FATAL_FAILURE(refused(QStringLiteral("При возврате запрещено изменять состав чека")));
    EXPECT_EQ(cash->receipt()->itemAt(1).quantity.value(), 0);
    ASSERT_NO_FATAL_FAILURE(payOut(QStringLiteral("89.90")));
    EXPECT_EQ(lastRefund()->reference(), sale) << "the refund still counts against its sale";
}

// The text a return of a refund's id is refused with.
QString refundRefusal(const QString &refundId)
{
    return QStringLiteral("Чек %1 — чек возврата.\nВернуть можно только чек продажи.").arg(refundId);
}

TEST_F(ReturnByReceiptTest, ARefundsOwnIdIsRefusedAsTheSaleToReturn)
{
    QString sale;
    ASSERT_NO_FATAL_FAILURE(milkReturnLoaded(&sale));
    ASSERT_NO_FATAL_FAILURE(payOut(QStringLiteral("89.90")));
    const QString refund = lastDocumentId();
    ASSERT_NE(refund, sale);
    const int refunds = documents();
    const int paperBefore = allPaper().size();

    for (const Qt::Key item : {Qt::Key_4, Qt::Key_3}) {
        ASSERT_NO_FATAL_FAILURE(loadReturn(item, refund));
        ASSERT_NO_FATAL_FAILURE(refusedLoad(refundRefusal(refund)));
    }
    EXPECT_EQ(documents(), refunds);
    EXPECT_FALSE(allPaper().mid(paperBefore).contains(QStringLiteral("ВОЗВРАТ ПРОДАЖИ")));
    EXPECT_EQ(cash->shift().dayTotals().refundSum, CashCurrency(8990)) << "one refund against one sale";
    EXPECT_EQ(cash->shift().dayTotals().refundCount, 1);
}

TEST_F(ReturnByReceiptTest, EscapeLeavesTheCashRefundStepAndTheReturnIsPaidOutLater)
{
    QString sale;
    ASSERT_NO_FATAL_FAILURE(milkReturnLoaded(&sale));
    ASSERT_NO_FATAL_FAILURE(chooseCash(QStringLiteral("89.90")));
    const int before = documents();
    key(Qt::Key_Escape);
    ASSERT_TRUE(onReceiptScreen());
    EXPECT_EQ(cash->receipt()->itemCount(), 1) << "the return stays as it was";
    EXPECT_EQ(documents(), before);
    ASSERT_NO_FATAL_FAILURE(payOut(QStringLiteral("89.90")));
    EXPECT_EQ(lastRefund()->reference(), sale);
}

TEST_F(ReturnByReceiptTest, AReturnVoidedAtItsCashStepLeavesTheDeskWorking)
{
    QString sale;
    ASSERT_NO_FATAL_FAILURE(milkReturnLoaded(&sale));
    ASSERT_NO_FATAL_FAILURE(chooseCash(QStringLiteral("89.90")));

    // Ctrl+F2 voids the return from its cash step.
    const int before = documents();
    keyAndPrint(Qt::Key_F2, Qt::ControlModifier);
    if (screen() == window->messageScreen())
        keyAndPrint(Qt::Key_Return);
    ASSERT_TRUE(documentsReach(before + 1)) << seen();
    deskkeys::settle();
    if (!onReceiptScreen())
        keyAndPrint(Qt::Key_Escape);
    ASSERT_TRUE(onReceiptScreen());
    EXPECT_EQ(cash->receipt()->itemCount(), 0);
    EXPECT_TRUE(cash->isFiscalPrinterIdle()) << seen();

    // The desk works on: a cash in, a sale, and the return after all.
    keyAndPrint(Qt::Key_F6, Qt::ControlModifier);
    ASSERT_EQ(screen(), window->cashInOutScreen()) << seen();
    EXPECT_TRUE(shows(QStringLiteral("Внесение"))) << seen();
    type(QStringLiteral("500"));
    enter();
    ASSERT_TRUE(documentsReach(before + 2)) << seen();
    deskkeys::settle();
    ASSERT_TRUE(onReceiptScreen());
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1002")}));
    ASSERT_NO_FATAL_FAILURE(pay(QStringLiteral("100"), QStringLiteral("25.50")));
    ASSERT_NO_FATAL_FAILURE(loadsReturn(Qt::Key_4, sale, 1));
    ASSERT_NO_FATAL_FAILURE(payOut(QStringLiteral("89.90")));
    EXPECT_EQ(lastRefund()->reference(), sale);
}

// The demo's milk at two prices, the cashier choosing one for each line.
class TwoPriceReturnTest : public ReturnByReceiptTest
{
protected:
    void prepareGoods() override
    {
        QJsonDocument goods = QJsonDocument::fromJson(
            testsupport::readAll(QStringLiteral(VENDRA_SOURCE_DIR "/demo/data/goods.json")));
        QJsonObject root = goods.object();
        QJsonArray list = root.value(QStringLiteral("goods")).toArray();
        for (int i = 0; i < list.size(); ++i) {
            QJsonObject good = list.at(i).toObject();
            if (good.value(QStringLiteral("code")).toString() != QLatin1String("1001"))
                continue;
            good.insert(QStringLiteral("prices"), QJsonArray{QJsonObject{{QStringLiteral("price"), 1000}},
                                                             QJsonObject{{QStringLiteral("price"), 10000}}});
            list.replace(i, good);
        }
        root.insert(QStringLiteral("goods"), list);
        const QString path = m_dir.file(QStringLiteral("twoprices.json"));
        ASSERT_TRUE(testsupport::writeAll(path, QJsonDocument(root).toJson()));
        QString written;
        QString error;
        ASSERT_TRUE(DataFileWriter::writeToFolder(QStringLiteral("exchange"), path, &written, &error))
            << error.toStdString();
    }
    // The milk typed, then the price by its digit.
    void sellAt(Qt::Key price)
    {
        const int lines = cash->receipt()->itemCount();
        type(QStringLiteral("1001"));
        enter();
        ASSERT_EQ(window->currentStateId(), FSM_SALEPRICE) << seen();
        key(price);
        ASSERT_TRUE(onReceiptScreen());
        ASSERT_EQ(cash->receipt()->itemCount(), lines + 1) << seen();
    }
};

TEST_F(TwoPriceReturnTest, TwoPartialReturnsGiveBackEachLineAtItsOwnPrice)
{
    ASSERT_NO_FATAL_FAILURE(sellAt(Qt::Key_1));
    ASSERT_NO_FATAL_FAILURE(sellAt(Qt::Key_2));
    ASSERT_NO_FATAL_FAILURE(pay(QStringLiteral("200"), QStringLiteral("90.00")));
    const QString sale = lastDocumentId();

    // Each return scans one milk; the scan takes the last open line.
    qint64 paidBack = 0;
    for (const char *sum : {"100.00", "10.00"}) {
        ASSERT_NO_FATAL_FAILURE(loadsReturn(Qt::Key_3, sale, 2));
        ASSERT_NO_FATAL_FAILURE(scan(QStringLiteral("1001")));
        if (window->currentStateId() == FSM_SALEPRICE)
            key(Qt::Key_1);
        ASSERT_TRUE(onReceiptScreen());
        ASSERT_NO_FATAL_FAILURE(payOut(QString::fromLatin1(sum)));
        EXPECT_EQ(refundTotal(), currencyFromText(QString::fromLatin1(sum)).value()) << sum;
        paidBack += refundTotal();
    }
    EXPECT_EQ(paidBack, 11000) << "the sale's 110.00, once";

    ASSERT_NO_FATAL_FAILURE(loadReturn(Qt::Key_3, sale));
    ASSERT_NO_FATAL_FAILURE(refusedLoad(QStringLiteral("По чеку уже возвращено:\nМолоко 3,2% 1 л — 2.000\n"
                                                       "Вернуть по нему больше нечего.")));
}

// The same desk with a report server: the tests' MongoDB peer, which the
// desk's sending thread fills and the return's search asks.
class ReturnOnServerTest : public ReturnByReceiptTest
{
protected:
    QList<QPair<QByteArray, QByteArray>> demoChanges() override
    {
        if (!server.started())
            return {};
        return {{"UseMongoServer=0\n", "UseMongoServer=1\nMongoHostName=" + server.host().toLatin1()
                                          + "\nMongoOperationTimeout=2000\n"}};
    }
    // The server holds this many documents of the desk.
    bool serverHolds(int count)
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return server.commands(QStringLiteral("update")).size() >= count;
        }, testsupport::kDeviceMs);
    }

    MongoPeer server;
};

TEST_F(ReturnOnServerTest, ARefundsOwnIdIsRefusedAsTheSaleToReturn)
{
    ASSERT_TRUE(server.started());
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1001")}));
    ASSERT_NO_FATAL_FAILURE(pay(QStringLiteral("100"), QStringLiteral("10.10")));
    const QString sale = lastDocumentId();
    ASSERT_TRUE(serverHolds(1));
    ASSERT_NO_FATAL_FAILURE(loadsReturn(Qt::Key_4, sale, 1));
    ASSERT_NO_FATAL_FAILURE(payOut(QStringLiteral("89.90")));
    const QString refund = lastDocumentId();
    ASSERT_TRUE(serverHolds(2));
    const int refunds = documents();

    for (const Qt::Key item : {Qt::Key_4, Qt::Key_3}) {
        ASSERT_NO_FATAL_FAILURE(loadReturn(item, refund));
        ASSERT_NO_FATAL_FAILURE(refusedLoad(refundRefusal(refund)));
    }
    // The sale itself is found on the server, and its refund with it.
    ASSERT_NO_FATAL_FAILURE(loadReturn(Qt::Key_4, sale));
    ASSERT_NO_FATAL_FAILURE(refusedLoad(QStringLiteral("По чеку уже возвращено:\nМолоко 3,2% 1 л — 1.000\n"
                                                       "Вернуть по нему больше нечего.")));
    EXPECT_EQ(documents(), refunds);
    EXPECT_EQ(cash->shift().dayTotals().refundCount, 1);
}

} // namespace
