// What the booking of a closed receipt reports to the back office: the
// product marks of the receipt, the reset of a return's alcohol marks and
// the fix of a sale's alcohol marks.

#include "enginefixture.h"

#include "recordingdisplay.h"

#include "exchange/exchangemodule.h"
#include "exchange/markreceiptinfo.h"
#include "exchange/notifyserver.h"
#include "posservicepeer.h"
#include "receipt/nodiscountengine.h"
#include "reportsystem/receiptdocument.h"

#include <QRegularExpression>
#include <QSignalSpy>

namespace {

// A mark report as the fake back office received it.
struct MarkReport
{
    // Names the three requests that reportsAt collects; all other operations are left out.
    enum Kind { AlcoholMarkFix, AlcoholMarkReset, ProductMarkReceiptEnd };
    Kind kind = AlcoholMarkFix;
    // Alcohol marks as sent; product marks decoded from their Base64.
    QStringList marks;
    // Fix: the receipt was closed (FixType 0); receipt end: CloseType 1.
    bool flag = false;
    // Filled for ProductMarkReceiptEnd; the alcohol requests are checked by their marks and flag.
    exchange::MarkReceiptInfo receipt;
    // One entry for each GroupCode element, in the order they were sent.
    QList<exchange::MarkItemInfo> items;
};

// The reports among the requests the fake recorded, in order.
QList<MarkReport> reportsAt(const backoffice::PosServicePeer &pos)
{
    QList<MarkReport> out;
    // Matches elements that hold text alone, with either prefix: <ps:Qty>1000</ps:Qty> gives the
    // name Qty and the value 1000. The \\1 demands the same name in the closing tag, and [^<]*
    // keeps out elements with children.
    const QRegularExpression leaf(QStringLiteral("<(?:ps|ns1):(\\w+)(?: [^>]*)?>([^<]*)</(?:ps|ns1):\\1>"));
    // Operations outside the three kinds, such as AlcoMarkLock, are skipped. An empty result
    // therefore does not mean that nothing was sent.
    for (const auto &request : pos.requests()) {
        MarkReport report;
        if (request.operation == "AlcoMarkFix")
            report.kind = MarkReport::AlcoholMarkFix;
        else if (request.operation == "AlcoMarkReset")
            report.kind = MarkReport::AlcoholMarkReset;
        else if (request.operation == "ProductMarkReceiptEnd")
            report.kind = MarkReport::ProductMarkReceiptEnd;
        else
            continue;
        const QString body = QString::fromStdString(request.body());
        // Starts at the end of the device block, so that its fields are not read as fields of the
        // report.
        auto it = leaf.globalMatch(body.mid(body.indexOf(QLatin1String("</ps:DeviceInfo>"))));
        // The fields come flat, without nesting, so order matters: a GroupCode opens a new item,
        // and the Mark and Qty after it belong to that item. The isEmpty checks keep last() from
        // being called on an empty list.
        while (it.hasNext()) {
            const auto m = it.next();
            const QString name = m.captured(1);
            const QString value = m.captured(2);
            if (name == QLatin1String("string"))
                report.marks << value;
            else if (name == QLatin1String("FixType"))
                report.flag = value == QLatin1String("0");
            else if (name == QLatin1String("CloseType"))
                report.flag = value == QLatin1String("1");
            else if (name == QLatin1String("ChequeType"))
                report.receipt.chequeType = value.toInt();
            else if (name == QLatin1String("Num"))
                report.receipt.num = value;
            else if (name == QLatin1String("NumThrough"))
                report.receipt.numThrough = value;
            else if (name == QLatin1String("GroupCode"))
                report.items.append(exchange::MarkItemInfo{value.toInt(), QString(), 0, 0, 0});
            else if (name == QLatin1String("Mark") && !report.items.isEmpty())
                report.items.last().mark = QString::fromLatin1(QByteArray::fromBase64(value.toLatin1()));
            else if (name == QLatin1String("Qty") && !report.items.isEmpty())
                report.items.last().qty = value.toInt();
        }
        out << report;
    }
    return out;
}

class CloseBookingTest : public EngineFixture
{
protected:
    // Switches on the online check of product marks and the local EGAIS check.
    // CloseBookingDefaultsTest leaves both out to show what happens without them.
    QByteArray config() const override
    {
        return "[CASH]\nShiftCashierLogic=1\nOnlineMarkCheck=1\n[EGAIS]\nEnableLocalCheck=1\n";
    }
    void fillGoods(GoodsCatalogue &goods) override
    {
        // The base catalogue comes first, as it holds the milk that most of these tests sell.
        EngineFixture::fillGoods(goods);
        // Priced at 450.00. The flags make the desk ask for an excise mark before the line is
        // registered.
        ProductMatch vodka = product(QStringLiteral("6006"), QStringLiteral("Водка"), 45000, 0x2 | 0x4);
        goods.addProduct(vodka);
        goods.addBarcode(QStringLiteral("6006"), vodkaBarcode(), 1, false);
        ProductMatch shoes = product(QStringLiteral("7007"), QStringLiteral("Туфли"), 399000);
        // Comes back as the group code of the mark in the product report.
        shoes.goods.productType = 2;
        goods.addProduct(shoes);
    }
    // Twelve digits are given and ean13 completes them to the thirteen of the barcode.
    static QString vodkaBarcode() { return ean13(QStringLiteral("460111222333")); }

    // A bottle sold through the receipt line, its excise mark scanned on the
    // restriction screen.
    void sellBottle(const QString &exciseMark)
    {
        // The scan does not register the bottle yet. It opens the restriction screen, and the line
        // follows from the answer below.
        ASSERT_TRUE(cash->productCode(vodkaBarcode()));
        ASSERT_EQ(window->restrictions.size(), 1);
        EXPECT_EQ(window->restrictions.first(), QStringLiteral("1|Добавление алкогольного товара|2"));
        // Cleared so that a further bottle again finds exactly one restriction.
        window->restrictions.clear();
        window->state = FSM_CHEQUE;
        cash->slotRestrictionAnswer(true, exciseMark);
        window->state = FSM_CHEQUE;
    }
    // A bottle the receipt holds already, its mark locked in the back office
    // (the exchange cannot answer a lock yet).
    void holdBottle(const QString &exciseMark)
    {
        // An empty receipt gets a milk first, so the first bottle leaves two lines in it, not one.
        // The line counts in the tests below build on this.
        if (receipt().itemCount() == 0)
            ASSERT_TRUE(cash->productCode(milkBarcode()));
        const GoodsRecord vodka = cash->catalogue()->productByCode(QStringLiteral("6006")).goods;
        // Appended directly, past the restriction screen and the lock request. 1000 is a quantity
        // of one, as quantities are in thousandths.
        receipt().appendItem(ReceiptItem(vodka, vodkaBarcode(), exciseMark, CashQuantity(1000), 0, 1,
                                         QDateTime::currentDateTime(), QString()));
    }
    // A marked line the receipt holds already (the mark checks ran before).
    ReceiptItem shoeLine(const QString &mark, int operation = 0) const
    {
        const GoodsRecord shoes = cash->catalogue()->productByCode(QStringLiteral("7007")).goods;
        return ReceiptItem(shoes, QStringLiteral("7007"), QString(), CashQuantity(1000), operation, 1,
                           QDateTime::currentDateTime(), mark);
    }
    // What the printer's end of the fiscal document sets off.
    void deviceClosedTheReceipt() { cash->endReceiptDone(); }

    void SetUp() override
    {
        EngineFixture::SetUp();
        // The desk has joined the fake back office.
        ASSERT_TRUE(pos.start());
        // The endpoint is read after pos.start(), and the desk's client is turned to it before a
        // test can send anything.
        cash->exchangeModule().notifyServer().client().resetEndpoint(QString::fromStdString(pos.endpoint()));
    }

    // Parses every request since the start on each call, so the list only grows; tests compare its
    // size or index into it.
    QList<MarkReport> reports() const { return reportsAt(pos); }

    // Its request record is the sole source of reports(). A test may set a script on it to choose
    // the answers.
    backoffice::PosServicePeer pos;
};

TEST_F(CloseBookingTest, TheSoldMarksOfTheReceiptAreReportedOnce)
{
    ASSERT_TRUE(cash->productCode(milkBarcode()));
    receipt().appendItem(shoeLine(QStringLiteral("010460000000000121SOLD")));
    // A pair taken back by a correction: its mark was not sold.
    ReceiptItem takenBack = shoeLine(QStringLiteral("010460000000000121BACK"));
    // A correction leaves two lines behind: the original flagged as taken back and a counter-line
    // with operation 1. Both carry the mark, and neither may be reported.
    takenBack.flags |= ReceiptItem::TakenBack;
    receipt().appendItem(takenBack);
    receipt().appendItem(shoeLine(QStringLiteral("010460000000000121BACK"), 1));
    // Read before the close, because booking advances the document number by one.
    const unsigned docNumber = cash->docNumber().value();
    // The report goes out with the number the closing receipt gets, one above the printer's
    // counter at this point.
    const int nextFiscal = cash->fiscalPrinter().getDocumentCounter() + 1;

    deviceClosedTheReceipt();

    ASSERT_EQ(reports().size(), 1);
    const MarkReport report = reports().first();
    EXPECT_EQ(report.kind, MarkReport::ProductMarkReceiptEnd);
    EXPECT_FALSE(report.flag) << "after a close, not a void";
    EXPECT_EQ(report.receipt.chequeType, 0);
    EXPECT_EQ(report.receipt.num, QString::number(docNumber));
    EXPECT_EQ(report.receipt.numThrough, QString::number(nextFiscal));
    // Three marked lines were in the receipt, and only the one still sold is reported.
    ASSERT_EQ(report.items.size(), 1);
    const exchange::MarkItemInfo item = report.items.first();
    EXPECT_EQ(item.mark, QStringLiteral("010460000000000121SOLD"));
    EXPECT_EQ(item.groupCode, 2);
    EXPECT_EQ(item.qty, 1000);
    EXPECT_TRUE(logText().contains(QStringLiteral("Запрос о закрытии чека с маркированным товаром успешно выполнен.")));
    // Reporting the marks does not replace the booking: the receipt is emptied and the number
    // moves on as usual.
    EXPECT_EQ(receipt().itemCount(), 0) << "booked all the same";
    EXPECT_EQ(cash->docNumber().value(), docNumber + 1);
}

TEST_F(CloseBookingTest, AReceiptWithoutMarksReportsNothing)
{
    ASSERT_TRUE(cash->productCode(milkBarcode()));
    // The milk carries no mark, so no request goes out at all, not even an empty one, while the
    // receipt is still booked.
    deviceClosedTheReceipt();
    EXPECT_TRUE(reports().isEmpty());
    EXPECT_EQ(receipt().itemCount(), 0);
}

TEST_F(CloseBookingTest, ASaleFixesItsAlcoholMarksAndAReturnResetsThem)
{
    struct Case
    {
        int receiptType;
        MarkReport::Kind kind;
        bool flag;
    };
    // Receipt type 0 is a sale and fixes its marks as closed; types 1 and 3 are returns and reset
    // them.
    const Case cases[] = {
        {0, MarkReport::AlcoholMarkFix, true},
        {1, MarkReport::AlcoholMarkReset, false},
        {3, MarkReport::AlcoholMarkReset, false},
    };
    // The fake keeps the requests of earlier rounds, so each round expects one more than before
    // and reads the newest.
    int seen = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.receiptType);
        // A mark of its own for each round, 22N00000, 22N00001 and 22N00003, so an old report
        // cannot pass for a new one.
        const QString mark = QStringLiteral("22N0000%1").arg(c.receiptType);
        holdBottle(mark);
        receipt().setReceiptType(c.receiptType);
        deviceClosedTheReceipt();
        // Checked as fatal because the next line reads the report at that index.
        ASSERT_EQ(reports().size(), seen + 1) << "one request, reset or fix, never both";
        const MarkReport report = reports().at(seen);
        EXPECT_EQ(report.kind, c.kind);
        EXPECT_EQ(report.marks, QStringList(mark));
        EXPECT_EQ(report.flag, c.flag);
        EXPECT_EQ(receipt().itemCount(), 0);
        seen = reports().size();
    }
}

TEST_F(CloseBookingTest, ASaleLocksItsExciseMarkFirstAndARefusalRegistersNothing)
{
    backoffice::PosServicePeer::Script lockedElsewhere;
    // Makes the fake answer that another desk holds the mark; the second message below shows that
    // wording.
    lockedElsewhere.blockResult = 2;
    pos.setScript(lockedElsewhere);
    ASSERT_TRUE(cash->productCode(vodkaBarcode()));
    window->state = FSM_CHEQUE;
    // Set up right before the answer, so it counts only the signals that the answer causes.
    QSignalSpy released(cash.get(), &Cash::codeAdded);
    cash->slotRestrictionAnswer(true, QStringLiteral("22N00007"));
    // The waiting notice comes first and the refusal second; both are in the list once the answer
    // has been handled.
    ASSERT_EQ(window->messages.size(), 2);
    EXPECT_EQ(window->messages.at(0).text, QStringLiteral("Выполняется запрос на блокировку акцизной марки..."));
    EXPECT_EQ(window->messages.at(1).text, QStringLiteral("Ошибка в процессе запроса на блокировку акцизной марки:\n"
                                                          "акцизная марка уже заблокирована другой кассой для продажи."));
    ASSERT_EQ(pos.requests().size(), 1u);
    EXPECT_EQ(pos.requests().front().operation, "AlcoMarkLock");
    EXPECT_EQ(receipt().itemCount(), 0);
    // The line that was waiting for the lock must be dropped, or it could still be registered
    // later.
    EXPECT_TRUE(cash->delayedRegItem().isEmpty());
    EXPECT_GE(released.count(), 1);
    // The lock request is no fix or reset, and a bottle that was never registered has nothing to
    // report.
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(CloseBookingTest, ACorrectionFreesTheExciseMarkItTakesBackAndTheCloseFixesNone)
{
    // Leaves two lines, the milk and the bottle, with the mark taken as locked already.
    holdBottle(QStringLiteral("22N00001"));
    const ProductMatch vodka = cash->catalogue()->productByCode(QStringLiteral("6006"));
    // The final true makes this a correction of one bottle rather than another sale.
    cash->preRegisterChequeItem(vodkaBarcode(), vodka, CashQuantity(1000), 1, true);
    ASSERT_EQ(window->restrictions.size(), 1) << "the correction asks for the mark too";
    window->state = FSM_CHEQUE;
    cash->slotRestrictionAnswer(true, QStringLiteral("22N00001"));
    // The correction is a third line; the bottle it takes back stays in the receipt.
    ASSERT_EQ(receipt().itemCount(), 3);
    ASSERT_EQ(reports().size(), 1);
    EXPECT_EQ(reports().first().kind, MarkReport::AlcoholMarkFix);
    EXPECT_EQ(reports().first().marks, QStringList(QStringLiteral("22N00001")));
    // The same operation as at a close, but with a FixType other than 0, which is how a freed mark
    // is told from a sold one.
    EXPECT_FALSE(reports().first().flag);

    deviceClosedTheReceipt();
    // The size still counts the report made by the correction; the close must add none.
    EXPECT_EQ(reports().size(), 1) << "no bottle is left in the receipt to fix";
}

TEST_F(CloseBookingTest, AFailedCloseKeepsTheReceiptAndSendsNothing)
{
    holdBottle(QStringLiteral("22N00009"));
    // The printer's error arrives instead of the end of the receipt, so endReceiptDone is never
    // reached.
    cash->slotFiscalPrinterError(QStringLiteral("Ошибка"), 5000);
    EXPECT_TRUE(reports().isEmpty());
    // The milk and the bottle are both still there and the receipt can be closed again.
    EXPECT_EQ(receipt().itemCount(), 2);
}

// With the settings' defaults nothing goes to the back office.
class CloseBookingDefaultsTest : public CloseBookingTest
{
protected:
    QByteArray config() const override { return "[CASH]\nShiftCashierLogic=1\n"; }
};

TEST_F(CloseBookingDefaultsTest, WithoutOnlineChecksNoMarkIsReported)
{
    // Without the local check the bottle is registered directly from the restriction answer, so no
    // lock has to be granted.
    sellBottle(QStringLiteral("22N00002"));
    receipt().appendItem(shoeLine(QStringLiteral("010460000000000121SOLD")));
    deviceClosedTheReceipt();
    // Covers both kinds: the bottle's excise mark and the product mark of the shoes.
    EXPECT_TRUE(reports().isEmpty());
    EXPECT_EQ(receipt().itemCount(), 0);
}

TEST_F(CloseBookingDefaultsTest, AReturnResetsItsAlcoholMarksWhateverTheLocalCheck)
{
    sellBottle(QStringLiteral("22N00003"));
    // The bottle is registered as a sale and the receipt then becomes a return. The reset at its
    // close does not depend on EnableLocalCheck, unlike the fix of a sale.
    receipt().setReceiptType(1);
    deviceClosedTheReceipt();
    ASSERT_EQ(reports().size(), 1);
    EXPECT_EQ(reports().first().kind, MarkReport::AlcoholMarkReset);
}

TEST_F(CloseBookingDefaultsTest, TheDocumentNamesTheKindOfReceipt)
{
    // The type says which way the goods go and correction is a separate property: 4 is stored as a
    // sale and 5 as a refund, both with the flag set.
    const struct
    {
        int receiptType;
        const char *type;
        bool correction;
    } cases[] = {{0, "sale", false}, {1, "refund", false}, {2, "refund", false},
                 {3, "refund", false}, {4, "sale", true},    {5, "refund", true}};
    int stored = 0;
    for (const auto &c : cases) {
        ASSERT_TRUE(cash->productCode(milkBarcode()));
        receipt().setReceiptType(c.receiptType);
        deviceClosedTheReceipt();
        // The documents add up over the rounds. The assertion evaluates ++stored once, so after it
        // stored - 1 is the index of the newest document.
        ASSERT_EQ(cash->docStorage().documentCount(), ++stored) << c.receiptType;
        const BaseDocument *document = cash->docStorage().documentAt(stored - 1);
        EXPECT_EQ(document->type.toString(), QLatin1String(c.type)) << c.receiptType;
        EXPECT_EQ(document->isCorrection(), c.correction) << c.receiptType;
    }
}

// One service-payment line of the receipt, its description in the name.
static ReceiptItem serviceLine(const QString &description, int kopecks)
{
    QMap<qint32, PriceVariant> prices;
    PriceVariant price;
    price.price = CashCurrency(kopecks);
    // The price goes in under key 0. With a quantity of one, the line's sum equals kopecks.
    prices.insert(0, price);
    // The code names the provider and returns in the document as "ARIFMETIKA"; the description
    // carries all the other service fields.
    const GoodsRecord service(QStringLiteral("arifmetika"), description, prices, PerCent(0), 0, 0, QString());
    // The 2 is the section, which the test reads back through sectionId().
    return ReceiptItem(service, QString(), QString(), CashQuantity(1000), 0, 2, QDateTime::currentDateTime(), QString());
}

TEST_F(CloseBookingDefaultsTest, TheDocumentHoldsTheGoodsAndServiceLinesOfTheReceipt)
{
    ASSERT_TRUE(cash->productCode(milkBarcode()));
    // The lines of the description are, in order: name, service id, service name, category id,
    // category name, account and operation. Here the operation has a label that is cut off at its
    // first colon, so "555: 1" remains.
    receipt().appendItem(serviceLine(QStringLiteral("Оплата\n17\nСвязь\n3\nМобильная\n9161234567\nОперация: 555: 1"), 30000));
    // The operation line has no label here and is taken whole, as "556".
    receipt().appendItem(serviceLine(QStringLiteral("Налог\n18\nФНС\n4\nНалоги\n7701\n556"), 1000));
    const unsigned docNumber = cash->docNumber().value();
    deviceClosedTheReceipt();

    ASSERT_EQ(cash->docStorage().documentCount(), 1);
    const auto *document = dynamic_cast<const ReceiptDocument *>(cash->docStorage().documentAt(0));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(unsigned(document->documentNumber()), docNumber);
    // The goods and both services add up to 39990, that is 399.90.
    EXPECT_EQ(document->subTotal().value(), 8990 + 30000 + 1000);
    // The printer here answers no valid fiscal document number.
    EXPECT_EQ(document->fiscalDocumentNumber.value(), 0);
    EXPECT_TRUE(logText().contains(QStringLiteral("; ERRR; Cash:Cash::reportDocument; Не получен валидный номер фискального "
                                                  "документа (ФД). Последний известный номер ФД: '")));

    // The service lines are kept apart: of the three lines only the milk is among the goods.
    const QVector<DocReceiptItem> goods = document->items();
    ASSERT_EQ(goods.size(), 1);
    EXPECT_EQ(goods.first().keyCode(), QStringLiteral("1001"));
    EXPECT_EQ(goods.first().barcode(), milkBarcode());
    EXPECT_EQ(goods.first().name(), QStringLiteral("Молоко"));
    EXPECT_EQ(goods.first().sum().value(), 8990);
    // The milk has no mark, and -1 stands for a line without a check result.
    EXPECT_EQ(goods.first().markCheckResult(), -1);

    const QVector<ReceiptService> services = document->services();
    ASSERT_EQ(services.size(), 2);
    using Text = QString (ReceiptService::*)() const;
    // Pairs each getter with the value expected for the first and the second service, so both ways
    // of writing the operation line go through the same checks.
    const struct
    {
        const char *key;
        Text field;
        const char *first;
        const char *second;
    } fields[] = {{"providername", &ReceiptService::providerName, "ARIFMETIKA", "ARIFMETIKA"},
                  {"operationid", &ReceiptService::operationId, "555: 1", "556"},
                  {"serviceid", &ReceiptService::serviceId, "17", "18"},
                  {"servicename", &ReceiptService::serviceName, "Связь", "ФНС"},
                  {"categoryid", &ReceiptService::categoryId, "3", "4"},
                  {"categoryname", &ReceiptService::categoryName, "Мобильная", "Налоги"},
                  {"account", &ReceiptService::account, "9161234567", "7701"},
                  {"name", &ReceiptService::name, "Оплата", "Налог"}};
    for (const auto &f : fields) {
        EXPECT_EQ((services.at(0).*f.field)(), QString::fromUtf8(f.first)) << f.key;
        EXPECT_EQ((services.at(1).*f.field)(), QString::fromUtf8(f.second)) << f.key;
    }
    EXPECT_EQ(services.at(0).sectionId(), 2);
    EXPECT_EQ(services.at(1).sectionId(), 2);
    EXPECT_EQ(services.at(0).sum().value(), 30000);
}

TEST_F(CloseBookingDefaultsTest, AfterACloseTheDrawerReadingsCountAsUnread)
{
    RegisterCache &totals = cash->cashTotals();
    // All three start as true, so a false afterwards can come only from the close.
    totals.discountRead = totals.roundingRead = totals.cashRead = true;
    // The readings are dropped even when there is nothing to book.
    deviceClosedTheReceipt(); // nothing in the receipt to book
    EXPECT_FALSE(totals.discountRead || totals.roundingRead || totals.cashRead);
}

TEST_F(CloseBookingDefaultsTest, TheWindowLeavesTheCloseScreenBeforeWaitingDataPutsUpTheBusyScreen)
{
    ASSERT_TRUE(cash->productCode(milkBarcode()));
    // Announces a downloaded file while a sale is open. The desk has to queue it, as goods must
    // not change under a receipt that holds items.
    emit cash->exchangeModule().signalDataDownloaded(QStringLiteral("received/goods.dat"), 0);
    settle();
    ASSERT_EQ(cash->dataFilesQueue().size(), 1) << "waits while the receipt holds items";
    // Keeps just the screens that the close brings up.
    window->screenOrder.clear();
    deviceClosedTheReceipt();
    // The close starts the waiting file itself. In the reverse order, leaving the close screen
    // would cover the busy screen.
    EXPECT_EQ(window->screenOrder, (QStringList{QStringLiteral("closeChequeFinished"), QStringLiteral("showCashBusy")}));
    // Lets the work started by the queued file finish before the fixture is taken down.
    settle();
}

TEST_F(CloseBookingDefaultsTest, TheCustomerDisplayShowsWhatTheCloseIsAbout)
{
    const struct
    {
        int receiptType;
        const char *line1;
        const char *line2;
    } cases[] = {
        {0, "ПОЛУЧЕНО   : 1000.00", "СДАЧА       = 910.10"},
        {1, "ВОЗВРАТ ПРОДАЖИ", "СУММА      = 1000.00"},
        {4, "ПОЛУЧЕНО   : 1000.00", "СДАЧА       = 910.10"},
    };
    QStringList lines;
    cash->lineDisplay().setDisplay(std::make_unique<RecordingDisplay>(&lines));
    for (const auto &c : cases) {
        // The previous round's close has not emptied the receipt, so it is cleared by hand.
        receipt().reset();
        ASSERT_TRUE(cash->productCode(milkBarcode()));
        receipt().setReceiptType(c.receiptType);
        lines.clear();
        PaymentSet payments;
        payments.setAmount(0, CashCurrency(100000));
        cash->processCloseCheque(payments);
        ASSERT_GE(lines.size(), 2) << c.receiptType;
        EXPECT_EQ(lines.at(0), QString::fromUtf8(c.line1)) << c.receiptType;
        EXPECT_EQ(lines.at(1), QString::fromUtf8(c.line2)) << c.receiptType;
        // The second line has to fill the display's 20 characters: 5 letters, 7 spaces and the 8
        // of "= 910.10".
        EXPECT_EQ(lines.at(1).size(), 20);
        // Starting the close takes the desk out of its passive mode, and the next round has to be
        // able to scan again.
        cash->modeGuard().setPassive();
    }
    lines.clear();
    // The milk of the last round is still in the receipt, hence the total of 89.90.
    cash->showTotalOnCustomerDisplay();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("ЗАКРЫТИЕ ЧЕКА"), QStringLiteral("ИТОГ         = 89.90")}));
}

// A discount engine that reports one discount into the document.
class DocumentInfoEngine : public NoDiscountEngine
{
public:
    using NoDiscountEngine::NoDiscountEngine;
    // Gives the document two values that a plain receipt would not have, one description and a
    // rounding of 30 kopecks, so the test can tell whether it was called.
    bool reportDiscounts(DiscountInfoReceiver *document) const override
    {
        document->addDiscountDescription(3, 1, QStringLiteral("Скидка"), {}, {});
        document->setChangeRound(CashCurrency(30));
        return true;
    }
};

class DiscountInfoTest : public CloseBookingTest, public ::testing::WithParamInterface<bool>
{
protected:
    QByteArray config() const override
    {
        // The parameter is the value of DisableDiscountInfo, so true means that the document must
        // stay without discount data.
        return GetParam() ? "[CASH]\nShiftCashierLogic=1\n[REPORT_SYSTEM]\nDisableDiscountInfo=1\n"
                          : "[CASH]\nShiftCashierLogic=1\n[REPORT_SYSTEM]\nDisableDiscountInfo=0\n";
    }
};

TEST_P(DiscountInfoTest, TheDiscountEngineDescribesItsDiscountsUnlessSwitchedOff)
{
    ASSERT_TRUE(cash->productCode(milkBarcode()));
    // The engine replaces the receipt's own after the milk is in and before the close, which is
    // when the document is filled.
    receipt().setDiscountEngine(std::make_unique<DocumentInfoEngine>(&receipt()));
    deviceClosedTheReceipt();
    ASSERT_EQ(cash->docStorage().documentCount(), 1);
    const auto *document = dynamic_cast<const ReceiptDocument *>(cash->docStorage().documentAt(0));
    ASSERT_NE(document, nullptr);
    // When switched off, the descriptions and the rounding are both missing; the document itself
    // is stored either way.
    EXPECT_EQ(document->discountInfo().descriptions().size(), GetParam() ? 0 : 1);
    EXPECT_EQ(document->changeRound().value(), GetParam() ? 0 : 30);
}

INSTANTIATE_TEST_SUITE_P(DisableDiscountInfo, DiscountInfoTest, ::testing::Bool());

struct PaperCase
{
    // The value written to PrintMode.
    const char *mode;
    // Whether the cashier gets the question; otherwise the setting decides alone.
    bool asks;
};

class PaperReceiptTest : public EngineFixture, public ::testing::WithParamInterface<PaperCase>
{
protected:
    QByteArray config() const override
    {
        return QByteArray("[CASH]\nShiftCashierLogic=1\n[CHEQUE]\nPrintMode=") + GetParam().mode + "\n";
    }
};

TEST_P(PaperReceiptTest, TheCashierIsAskedOnlyWhenTheChoiceIsTheirs)
{
    ASSERT_TRUE(cash->productCode(milkBarcode()));
    window->messages.clear();
    // True means that the close can go on at once, false that a question is open and its answer
    // has to come first.
    EXPECT_EQ(cash->askSkipPaperCheque(), !GetParam().asks);
    if (!GetParam().asks) {
        EXPECT_TRUE(window->messages.isEmpty());
        return;
    }
    ASSERT_EQ(window->messages.size(), 1);
    const FakeWindow::Message &m = window->messages.first();
    EXPECT_EQ(m.title, QStringLiteral("Внимание"));
    EXPECT_EQ(m.text, QStringLiteral("Не печатать бумажный чек?"));
    EXPECT_EQ(m.mask, 3);
    EXPECT_EQ(m.button1, QStringLiteral("Да/Не печатать"));
    EXPECT_EQ(m.button2, QStringLiteral("Отмена/Печатать"));
    // Yes stands for not printing and is stored in the receipt as decision 2.
    window->answerMessage(true);
    EXPECT_EQ(receipt().paperReceiptDecision(), 2) << "no paper";
    // The stored decision makes the second call return true without a new message, so repeating
    // the close does not bother the cashier again.
    EXPECT_TRUE(cash->askSkipPaperCheque()) << "answered once for the receipt";
    EXPECT_EQ(window->messages.size(), 1);
}

// CASHIERCHOISE is the one mode that asks; the other four decide without a message.
INSTANTIATE_TEST_SUITE_P(PrintMode, PaperReceiptTest,
                         ::testing::Values(PaperCase{"ALWAYS", false}, PaperCase{"NEVER", false}, PaperCase{"NOADRESS", false},
                                           PaperCase{"CASHIERCHOISE", true}, PaperCase{"SOMETIMES", false}));

TEST_F(CloseBookingDefaultsTest, TheGoodsReceiptIsAskedForAndCancelledOnTheStatusLine)
{
    cash->toggleGoodsCheque();
    EXPECT_EQ(window->statusTop, QStringLiteral("Печать товарного чека"));
    // The same call works as a switch: the first one orders the goods receipt and the second takes
    // the order back.
    cash->toggleGoodsCheque();
    EXPECT_EQ(window->statusTop, QStringLiteral("Отмена печати товарного чека"));
}

} // namespace
