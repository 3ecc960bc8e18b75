// Marked goods through the back office: the lock and unlock requests as the
// back office receives them, its permit data on the receipt line, its
// refusals and its minimum-price question, and the receipt's own check of a
// repeated mark.

#include "enginefixture.h"

#include "engine/cashitemqueue.h"
#include "exchange/exchangemodule.h"
#include "exchange/notifyserver.h"
#include "posservicepeer.h"

#include <QMap>
#include <QRegularExpression>

namespace {

// A product-mark request as the back office received it: its operation and
// its fields by element name, the mark decoded from its Base64.
struct SentMarkRequest
{
    std::string operation;
    // Values stay text, so one pack is compared as "1000". A field absent from the request reads
    // as an empty string through value(); contains() is what tells absent from empty.
    QMap<QString, QString> fields;
};

// The engine runs with the online check on and talks to pos, a scripted back office. A test sets
// the script, scans, and then compares three things: the requests pos received, the messages the
// fake window was given and the lines of the receipt. The script has to be set before the step
// that sends the request.
class OnlineMarkCheckTest : public EngineFixture
{
protected:
    QByteArray config() const override { return "[CASH]\nShiftCashierLogic=1\nOnlineMarkCheck=1\n"; }

    void fillGoods(GoodsCatalogue &goods) override
    {
        // The base goods stay in the catalogue; the milk scanned beside the shoes comes from
        // there.
        EngineFixture::fillGoods(goods);
        addMarked(goods, QStringLiteral("7007"), QStringLiteral("Кеды"), 250000, GoodsRecord::Footwear, shoesBarcode());
        addMarked(goods, QStringLiteral("1111"), QStringLiteral("Вода"), 6000, GoodsRecord::Water, waterBarcode());
        addMarked(goods, QStringLiteral("6006"), QStringLiteral("Сигареты"), 17000, GoodsRecord::Tobacco,
                  tobaccoBarcode());
        addMarked(goods, QStringLiteral("1515"), QStringLiteral("Пиво"), 9000, GoodsRecord::Beer, beerBarcode());
    }
    static void addMarked(GoodsCatalogue &goods, const QString &code, const QString &name, int kopecks, int group,
                          const QString &barcode)
    {
        ProductMatch match = product(code, name, kopecks);
        // This group is what makes the desk ask for a mark, and it comes back in the request as
        // GroupCode, for instance 2 for the shoes.
        match.goods.productType = group;
        goods.addProduct(match);
        goods.addBarcode(code, barcode, 1, false);
    }
    static QString shoesBarcode() { return ean13(QStringLiteral("460555666777")); }
    static QString waterBarcode() { return ean13(QStringLiteral("460888999000")); }
    static QString tobaccoBarcode() { return ean13(QStringLiteral("460222333444")); }
    static QString beerBarcode() { return ean13(QStringLiteral("460111222333")); }
    // A pack's mark: its GTIN, then its serial.
    static QString markOf(const QString &barcode) { return QLatin1Char('0') + barcode + QStringLiteral("ABCDEFGHIJKLMNO"); }

    void SetUp() override
    {
        // The engine comes first because the client to be redirected belongs to it, and the peer
        // must have started before its endpoint is handed over.
        EngineFixture::SetUp();
        ASSERT_TRUE(pos.start());
        cash->exchangeModule().notifyServer().client().resetEndpoint(QString::fromStdString(pos.endpoint()));
    }

    // The request id is the part tests vary, so a permit on a line can be traced to the answer it
    // came from. An empty version makes the line drop Inst as well as Ver, although inst stays set
    // here.
    static backoffice::PosServicePeer::Script allowing(const std::string &reqId, const std::string &version = "2")
    {
        backoffice::PosServicePeer::Script script;
        script.allow = true;
        script.reqId = reqId;
        script.reqTimestamp = "1709287200";
        script.inst = "inst-7";
        script.version = version;
        return script;
    }
    // A refusal text ending in "$150.00" carries a minimum price and leads to a question; a text
    // without that tail is a plain refusal.
    static backoffice::PosServicePeer::Script refusing(const std::string &error)
    {
        backoffice::PosServicePeer::Script script;
        script.allow = false;
        script.error = error;
        return script;
    }

    // The cashier enters the code and the mark screen hands over the mark.
    void scan(const QString &code, const QString &mark, bool tobacco = false)
    {
        // The fake window does not change state by itself as screens close, so the receipt state
        // is set by hand before the code and again before the mark. The assertion between them
        // leaves this helper only, and the calling test goes on.
        window->state = FSM_CHEQUE;
        cash->productCode(code);
        ASSERT_TRUE(cash->isRegistrationPending()) << code.toStdString();
        window->state = FSM_CHEQUE; // the mark screen closes before the mark is handed over
        if (tobacco)
            cash->slotTobaccoMarkEntered(mark);
        else
            cash->slotProductMarkEntered(mark);
    }
    // What the real window does on messageExitRequest: the message closes.
    void waitMessageClosed()
    {
        // The recorded calls are cleared after the check, so a later wait message cannot pass on
        // the strength of this one's exit request.
        EXPECT_TRUE(window->calls.contains(QStringLiteral("messageExitRequest")));
        window->calls.clear();
        window->state = FSM_CHEQUE;
    }

    // The list is rebuilt from the peer's full history on each call and never shrinks. Tests
    // therefore note its size beforehand and compare the difference.
    std::vector<SentMarkRequest> sent() const
    {
        // The pattern takes innermost elements: the content may hold no "<", and the closing tag
        // must repeat the opening name. For <ps:Qty>1000</ps:Qty> it captures Qty and 1000.
        static const QRegularExpression leaf(QStringLiteral("<ps:(\\w+)(?: [^>]*)?>([^<]*)</ps:\\1>"));
        std::vector<SentMarkRequest> out;
        for (const auto &request : pos.requests()) {
            SentMarkRequest r{request.operation, {}};
            const QString body = QString::fromStdString(request.body());
            // Reading starts at the end of DeviceInfo so that the device's own fields do not mix
            // with the mark's. Without that tag indexOf gives -1 and mid returns the whole body.
            auto it = leaf.globalMatch(body.mid(body.indexOf(QLatin1String("</ps:DeviceInfo>"))));
            while (it.hasNext()) {
                const auto m = it.next();
                r.fields.insert(m.captured(1), m.captured(2));
            }
            // This also creates an empty Mark entry when the request had none, so a Mark key alone
            // does not prove that a mark was sent.
            r.fields[QStringLiteral("Mark")] =
                QString::fromLatin1(QByteArray::fromBase64(r.fields.value(QStringLiteral("Mark")).toLatin1()));
            out.push_back(r);
        }
        return out;
    }
    // The receipt must hold a line, since last() may not be called on an empty list; callers check
    // the item count or codes first.
    ReceiptItem lastLine() { return receipt().items().last(); }

    backoffice::PosServicePeer pos;
};

TEST_F(OnlineMarkCheckTest, AnAllowedLockRegistersTheItemWithItsMarkAndPermit)
{
    struct Case
    {
        const char *name;
        QString code;
        QString mark;
        bool tobacco;
        std::string version;
        QString goodsCode;
        int group;
        qint64 price;
        QString attribute;
    };
    // The group column is the GroupCode expected in the request, and the price is in kopecks. The
    // second row has no version, so its permit text ends after Time.
    const Case cases[] = {
        {"footwear", shoesBarcode(), markOf(shoesBarcode()), false, "2", QStringLiteral("7007"), 2, 250000,
         QStringLiteral("UUID=req-1&Time=1709287200&Inst=inst-7&Ver=2")},
        {"water, no version", waterBarcode(), markOf(waterBarcode()), false, "", QStringLiteral("1111"), 11, 6000,
         QStringLiteral("UUID=req-1&Time=1709287200")},
        {"tobacco", tobaccoBarcode(), markOf(tobaccoBarcode()), true, "2", QStringLiteral("6006"), 3, 17000,
         QStringLiteral("UUID=req-1&Time=1709287200&Inst=inst-7&Ver=2")},
    };
    size_t requests = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pos.setScript(allowing("req-1", c.version));
        window->messages.clear();
        window->calls.clear();
        // The receipt is not reset between cases and grows by one line each time, so the check is
        // relative to the count before the scan.
        const int lines = receipt().itemCount();
        scan(c.code, c.mark, c.tobacco);
        if (c.tobacco) {
            // The mark's own price joins the pack's prices: the cashier picks the base's.
            ASSERT_EQ(window->calls.last(), QStringLiteral("salePrice"));
            // Index 0 is the base's price, 17000 kopecks. The pack is not registered until a price
            // has been picked.
            cash->slotSetSalePrice(0);
        }

        ASSERT_EQ(receipt().itemCount(), lines + 1);
        EXPECT_EQ(lastLine().goods.code, c.goodsCode);
        EXPECT_EQ(lastLine().productMark, c.mark);
        EXPECT_EQ(lastLine().goods.price.value(), c.price);
        EXPECT_EQ(lastLine().printText(), c.attribute);
        EXPECT_FALSE(cash->isRegistrationPending());

        const auto all = sent();
        // Both sides count from the start of the test, so a scan that sent two requests or none
        // fails here.
        ASSERT_EQ(all.size(), ++requests);
        const SentMarkRequest &r = all.back();
        EXPECT_EQ(r.operation, "ProductMarkLock");
        EXPECT_EQ(r.fields.value(QStringLiteral("ChequeType")), QStringLiteral("0")) << "a sale";
        EXPECT_EQ(r.fields.value(QStringLiteral("Num")), QString::number(cash->docNumber().value()));
        // The printer has printed nothing yet: its counter is 0.
        EXPECT_EQ(r.fields.value(QStringLiteral("NumThrough")), QStringLiteral("1"));
        EXPECT_EQ(r.fields.value(QStringLiteral("GroupCode")), QString::number(c.group));
        EXPECT_EQ(r.fields.value(QStringLiteral("Code")), c.goodsCode);
        // Quantities travel in thousandths: 1000 is one piece.
        EXPECT_EQ(r.fields.value(QStringLiteral("Qty")), QStringLiteral("1000"));
        EXPECT_EQ(r.fields.value(QStringLiteral("Mark")), c.mark);

        ASSERT_EQ(window->messages.size(), 1);
        const FakeWindow::Message &wait = window->messages.first();
        EXPECT_EQ(wait.title, QStringLiteral("Внимание"));
        EXPECT_EQ(wait.text, QStringLiteral("Выполняется запрос на блокировку марки..."));
        // The first button is left empty, so cancelling is the one choice the wait message offers.
        EXPECT_EQ(wait.button1, QString());
        EXPECT_EQ(wait.button2, QStringLiteral("Отмена/"));
        EXPECT_TRUE(wait.hasHandler) << "the lock's wait message has its own (empty) exit";
        waitMessageClosed();
    }
}

// A permit left over from an earlier answer must not end up on another product's line. Shoes are
// locked first to leave such an answer behind, then water is registered in two ways that send
// nothing.
TEST_F(OnlineMarkCheckTest, PermitDataComeOnlyFromTheMarksOwnAnswer)
{
    struct Case
    {
        const char *name;
        bool saleReturn;
        QString mark;
    };
    const Case cases[] = {
        {"an empty mark", false, QString()},
        {"a returned product mark, never sent", true, markOf(waterBarcode())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Shoes locked first: the back office's last answer is theirs.
        receipt().reset();
        // The id names the shoes, so if it turned up on the water line the source would be plain.
        pos.setScript(allowing("req-shoes"));
        scan(shoesBarcode(), markOf(shoesBarcode()));
        ASSERT_EQ(itemCodes(), QStringList{QStringLiteral("7007")});
        ASSERT_EQ(lastLine().printText(), QStringLiteral("UUID=req-shoes&Time=1709287200&Inst=inst-7&Ver=2"));
        waitMessageClosed();
        // Taken after the shoes' own lock, so any growth from here on would be the water's.
        const size_t requests = sent().size();
        if (c.saleReturn) {
            receipt().reset();
            cash->toggleSaleRet();
            ASSERT_TRUE(cash->saleReturnMode());
        }

        const int lines = receipt().itemCount();
        scan(waterBarcode(), c.mark);
        if (c.saleReturn) {
            ASSERT_TRUE(window->calls.contains(QStringLiteral("returnPrice")));
            // The line is still waiting for its return price, so the permit is checked on the
            // pending item before it reaches the receipt.
            EXPECT_EQ(cash->delayedRegItem().permitData().kind, 255);
            cash->setSaleReturnPrice(CashCurrency(6000));
        }
        ASSERT_EQ(receipt().itemCount(), lines + 1);
        EXPECT_EQ(lastLine().goods.code, QStringLiteral("1111"));
        EXPECT_EQ(lastLine().productMark, c.mark);
        EXPECT_EQ(lastLine().printText(), QString());
        EXPECT_EQ(sent().size(), requests) << "the water's mark was not sent";
        if (c.saleReturn) {
            // Sale mode is restored for whatever case follows; toggleSaleRet flips the mode, so a
            // missing call would turn the next sale into a return.
            receipt().reset();
            cash->toggleSaleRet();
        }
    }
}

// The desk checks marks in the back office no more; the back office still
// holds an earlier positive answer.
class OfflineMarkCheckTest : public OnlineMarkCheckTest
{
protected:
    // Goods, peer and helpers are shared with the online tests; the one difference is
    // OnlineMarkCheck=0.
    QByteArray config() const override { return "[CASH]\nShiftCashierLogic=1\nOnlineMarkCheck=0\n"; }
};

TEST_F(OfflineMarkCheckTest, AMarkNotSentCarriesNoPermit)
{
    pos.setScript(allowing("req-other"));
    exchange::MarkReceiptInfo request;
    exchange::MarkItemInfo item;
    item.mark = markOf(waterBarcode());
    // The module is asked directly, past the desk's setting, so that it holds a positive answer
    // before the shoes are scanned.
    cash->exchangeModule().requestProductMarkLock(request, item);
    ASSERT_EQ(cash->exchangeModule().productMarkReqId(), QStringLiteral("req-other"));

    scan(shoesBarcode(), markOf(shoesBarcode()));
    ASSERT_EQ(itemCodes(), QStringList{QStringLiteral("7007")});
    EXPECT_EQ(lastLine().productMark, markOf(shoesBarcode()));
    EXPECT_EQ(lastLine().printText(), QString());
    // The single request is the direct one above; the scan added none.
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(OnlineMarkCheckTest, ARefusalWithAMinimumPriceAsksAndOneWithoutEndsTheSale)
{
    // The 150.00 is cut from the refusal text, while 2500.00 is the catalogue price of 250000
    // kopecks.
    const QString question = QStringLiteral("Товар\nКеды\nцена 2500.00 меньше чем минимальная 150.00.\nПродать товар за "
                                            "150.00?");
    struct Case
    {
        const char *name;
        std::string refusal;
        bool accepted;
        QString shown;       // the text of the message after the refusal
        size_t locks;        // lock requests in all
        QStringList codes;   // the receipt afterwards, the queued milk included
        qint64 shoesPrice;
    };
    // Accepting costs two locks, the refused one and its repeat, and the shoes go in at 15000
    // kopecks. In the other rows one lock is sent, the milk alone is sold, and a shoesPrice of 0
    // skips the price check.
    const Case cases[] = {
        {"price accepted", "Цена ниже минимальной$150.00", true, question, 2,
         {QStringLiteral("7007"), QStringLiteral("1001")}, 15000},
        {"price declined", "Цена ниже минимальной$150.00", false, question, 1, {QStringLiteral("1001")}, 0},
        {"plain refusal", "Марка не найдена", false,
         QStringLiteral("Ошибка в процессе запроса на блокировку марки:\nМарка не найдена"), 1,
         {QStringLiteral("1001")}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        receipt().reset();
        pos.setScript(refusing(c.refusal));
        const size_t before = sent().size();
        window->messages.clear();
        window->calls.clear();
        scan(shoesBarcode(), markOf(shoesBarcode()));
        // Milk scanned meanwhile waits for the shoes.
        emit window->signalAddChequeItem(milkBarcode(), CashQuantity(1000), true);
        settle();
        EXPECT_EQ(receipt().itemCount(), 0);

        ASSERT_EQ(window->messages.size(), 2) << "the wait message, then the answer";
        const FakeWindow::Message &m = window->messages.last();
        EXPECT_EQ(m.title, QStringLiteral("Внимание"));
        EXPECT_EQ(m.text, c.shown);
        const bool asks = c.shown == question;
        if (asks) {
            EXPECT_EQ(m.mask, 3);
            EXPECT_EQ(m.button1, QStringLiteral("Подтвердить/"));
            EXPECT_EQ(m.button2, QStringLiteral("Отмена/"));
            EXPECT_TRUE(m.hasHandler);
            // The new script must be in place before the answer, because accepting sends the
            // second lock at once.
            pos.setScript(allowing("req-price"));
            window->answerMessage(c.accepted);
            if (c.accepted) {
                ASSERT_EQ(window->messages.size(), 3);
                EXPECT_EQ(window->messages.last().text, QStringLiteral("Выполняется запрос на блокировку марки..."));
                waitMessageClosed();
            }
        } else {
            EXPECT_EQ(m.button2, QStringLiteral("Отмена/"));
            EXPECT_FALSE(m.hasHandler);
            EXPECT_TRUE(logText().contains(QStringLiteral("; ERRR; ")));
            window->answerMessage(false);
        }
        // The queued milk is registered while events are processed, so the receipt is compared
        // after this.
        settle();

        const auto all = sent();
        ASSERT_EQ(all.size() - before, c.locks);
        for (size_t i = before; i < all.size(); ++i) {
            EXPECT_EQ(all[i].operation, "ProductMarkLock");
            // The repeat must carry the same mark, since it is the same pair at a new price.
            EXPECT_EQ(all[i].fields.value(QStringLiteral("Mark")), markOf(shoesBarcode()));
        }
        EXPECT_EQ(itemCodes(), c.codes) << "the queue goes on";
        if (c.shoesPrice != 0) {
            EXPECT_EQ(receipt().items().first().goods.price.value(), c.shoesPrice);
            EXPECT_EQ(receipt().items().first().printText(), QStringLiteral("UUID=req-price&Time=1709287200&Inst=inst-7&Ver=2"));
        }
        EXPECT_FALSE(cash->isRegistrationPending());
        // A queue left busy would hold back later scans, so it has to be free after a refusal as
        // well as after a sale.
        EXPECT_FALSE(cash->itemQueue()->isBusy());
    }
}

// The price question is asked in a return too, but accepting it there neither repeats the lock nor
// registers the pack.
TEST_F(OnlineMarkCheckTest, AMinimumPriceAcceptedForAReturnSendsNothingAndDropsThePack)
{
    cash->toggleSaleRet();
    ASSERT_TRUE(cash->saleReturnMode());
    pos.setScript(refusing("Цена ниже минимальной$150.00"));
    scan(tobaccoBarcode(), markOf(tobaccoBarcode()), true);
    ASSERT_EQ(sent().size(), 1u);
    ASSERT_TRUE(window->messages.last().hasHandler) << "the price question";
    // The back office would now allow the pack, so a second request would show up in the count and
    // its permit on a line.
    pos.setScript(allowing("req-late"));
    window->answerMessage(true);
    settle();
    EXPECT_EQ(sent().size(), 1u) << "only a sale asks again";
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_FALSE(cash->isRegistrationPending());
}

// The first half makes returns of water and tobacco, the second a sale followed by a correction.
// Requests add up over both halves: one for the returned tobacco, one for the sold water and one
// unlock.
TEST_F(OnlineMarkCheckTest, AReturnLocksTobaccoOnlyAndACorrectionUnlocksAtTheLinesPrice)
{
    pos.setScript(allowing("req-ret"));
    cash->toggleSaleRet();
    ASSERT_TRUE(cash->saleReturnMode());
    scan(waterBarcode(), markOf(waterBarcode()));
    EXPECT_TRUE(sent().empty()) << "a returned product mark is not sent";
    // The water's return stays pending until its price is given; the tobacco is scanned only after
    // that.
    cash->setSaleReturnPrice(CashCurrency(6000));
    scan(tobaccoBarcode(), markOf(tobaccoBarcode()), true);
    auto all = sent();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].operation, "ProductMarkLock");
    EXPECT_EQ(all[0].fields.value(QStringLiteral("ChequeType")), QStringLiteral("1")) << "not a sale";
    EXPECT_EQ(all[0].fields.value(QStringLiteral("GroupCode")), QStringLiteral("3"));
    EXPECT_EQ(all[0].fields.value(QStringLiteral("Mark")), markOf(tobaccoBarcode()));
    waitMessageClosed();
    cash->setSaleReturnPrice(CashCurrency(17000));
    EXPECT_EQ(itemCodes(), (QStringList{QStringLiteral("1111"), QStringLiteral("6006")}));
    EXPECT_EQ(lastLine().printText(), QStringLiteral("UUID=req-ret&Time=1709287200&Inst=inst-7&Ver=2"));
    receipt().reset();
    cash->toggleSaleRet();
    ASSERT_FALSE(cash->saleReturnMode());

    // A sale: water locked, then two packs of cigarettes at two prices; the
    // receipt keeps each pack's own price.
    pos.setScript(allowing("req-water"));
    scan(waterBarcode(), markOf(waterBarcode()));
    ASSERT_EQ(itemCodes(), QStringList{QStringLiteral("1111")});
    waitMessageClosed();
    // A copy of the catalogue record is repriced, so the catalogue keeps 17000 for the pack.
    GoodsRecord pack = cash->catalogue()->productByCode(QStringLiteral("6006")).goods;
    pack.price = CashCurrency(18000);
    // The packs are appended straight to the receipt, without a lock, so they add nothing to the
    // requests counted later.
    receipt().appendItem(ReceiptItem(pack, tobaccoBarcode(), QString(), CashQuantity(1000), 0, 1,
                                     QDateTime::currentDateTime(), markOf(tobaccoBarcode())));
    pack.price = CashCurrency(17000);
    // A different serial makes this another pack of the same product. It goes in last and at the
    // catalogue's price, so taking the price from the last line or from the catalogue would give
    // 17000 instead of the 18000 expected below.
    const QString otherPack = QLatin1Char('0') + tobaccoBarcode() + QStringLiteral("ZYXWVUTSRQPONML");
    receipt().appendItem(ReceiptItem(pack, tobaccoBarcode(), QString(), CashQuantity(1000), 0, 1,
                                     QDateTime::currentDateTime(), otherPack));
    cash->refreshChequeView();
    settle();

    // A fresh id, so that a permit wrongly taken from the unlock answer could be told from the
    // water's.
    pos.setScript(allowing("req-unlock"));
    window->messages.clear();
    cash->toggleCorrection();
    ASSERT_TRUE(cash->correctionMode());
    scan(tobaccoBarcode(), markOf(tobaccoBarcode()), true);
    all = sent();
    ASSERT_EQ(all.size(), 3u);
    const SentMarkRequest &unlock = all.back();
    EXPECT_EQ(unlock.operation, "ProductMarkUnlock");
    EXPECT_EQ(unlock.fields.value(QStringLiteral("ChequeType")), QStringLiteral("0")) << "a correction";
    EXPECT_EQ(unlock.fields.value(QStringLiteral("GroupCode")), QStringLiteral("3"));
    EXPECT_EQ(unlock.fields.value(QStringLiteral("Qty")), QStringLiteral("1000"));
    EXPECT_EQ(unlock.fields.value(QStringLiteral("Mark")), markOf(tobaccoBarcode()));
    // Unlike the lock, an unlock does not name the receipt's number.
    EXPECT_FALSE(unlock.fields.contains(QStringLiteral("Num")));
    ASSERT_FALSE(window->messages.isEmpty());
    EXPECT_EQ(window->messages.first().text, QStringLiteral("Выполняется запрос на разблокировку марки..."));
    EXPECT_FALSE(window->messages.first().hasHandler);
    waitMessageClosed();

    // Water, two packs and the correction: the pack taken back stays as a line, and the correction
    // is added after it.
    ASSERT_EQ(receipt().itemCount(), 4);
    EXPECT_TRUE(lastLine().isCorrection());
    EXPECT_EQ(lastLine().goods.code, QStringLiteral("6006"));
    EXPECT_EQ(lastLine().productMark, markOf(tobaccoBarcode()));
    EXPECT_EQ(lastLine().goods.price.value(), 18000) << "the price of the pack taken back";
    EXPECT_EQ(lastLine().printText(), QString()) << "an unlock answer carries no permit, least of all the water's";
}

TEST_F(OnlineMarkCheckTest, ARepeatedMarkIsRefusedInASaleButNotForBeerOrInAReturnByReceipt)
{
    struct Case
    {
        const char *name;
        QString barcode;
        int receiptType;
        bool refused;
    };
    // Receipt type 0 is a sale, 2 a full and 3 a partial return by receipt. Only the shoes in a
    // sale are refused, at the second scan.
    const Case cases[] = {
        {"footwear in a sale", shoesBarcode(), 0, true},
        {"beer in a sale", beerBarcode(), 0, false},
        {"footwear in a full return by receipt", shoesBarcode(), 2, false},
        {"footwear in a partial return by receipt", shoesBarcode(), 3, false},
    };
    pos.setScript(allowing("req-again"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        receipt().reset();
        const QString mark = markOf(c.barcode);
        const bool byReceipt = c.receiptType != 0;
        if (byReceipt) {
            // The sale's line, two pairs under one mark, none returned yet.
            receipt().setReceiptType(c.receiptType);
            const GoodsRecord shoes = cash->catalogue()->productByCode(QStringLiteral("7007")).goods;
            // The line starts at quantity 0 and the source line allows 2000, so the two scans
            // raise it to 1000 and then to 2000 without adding a line.
            receipt().appendItem(ReceiptItem(shoes, QStringLiteral("7007"), QString(), CashQuantity(0), OT_RETURN, 1,
                                             QDateTime::currentDateTime(), mark));
            receipt().addRefundSourceLine(RefundSourceLine(1, QStringLiteral("7007"), 250000, 2000, mark));
        }
        const size_t requests = sent().size();
        for (int scanNo = 1; scanNo <= 2; ++scanNo) {
            SCOPED_TRACE(scanNo);
            window->messages.clear();
            window->calls.clear();
            scan(c.barcode, mark);
            EXPECT_FALSE(cash->isRegistrationPending());
            const bool refusedNow = c.refused && scanNo == 2; // the refusal takes the wait message's place
            // A return by receipt sends no request for shoes and so has no wait message to close;
            // calling the helper there would fail its check.
            if (!byReceipt && !refusedNow)
                waitMessageClosed();
        }
        if (c.refused) {
            EXPECT_EQ(receipt().itemCount(), 1);
            // The list is cleared before each scan, so both messages belong to the second one,
            // with the refusal last.
            ASSERT_EQ(window->messages.size(), 2);
            const FakeWindow::Message &m = window->messages.last();
            EXPECT_EQ(m.title, QStringLiteral("Ошибка"));
            EXPECT_EQ(m.text, QStringLiteral("Товар с этой маркой уже зарегистрирован в чеке"));
            EXPECT_EQ(m.button2, QStringLiteral("Отмена/Продолжить"));
            EXPECT_FALSE(m.hasHandler);
            window->answerMessage(false);
        } else if (byReceipt) {
            EXPECT_TRUE(window->messages.isEmpty());
            ASSERT_EQ(receipt().itemCount(), 1);
            EXPECT_EQ(receipt().items().first().quantity.value(), 2000) << "both pairs taken back";
            EXPECT_EQ(sent().size(), requests) << "a returned product mark is not sent";
        } else {
            EXPECT_EQ(receipt().itemCount(), 2);
            EXPECT_EQ(lastLine().productMark, mark);
            // Beer is locked at both scans although the mark is the same, and each scan leaves its
            // own line.
            EXPECT_EQ(sent().size(), requests + 2);
        }
    }
}

} // namespace
