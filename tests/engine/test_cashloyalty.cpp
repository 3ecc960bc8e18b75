// The engine with the loyalty-proxy module against the loopback service and
// the Shtrih-M simulator: the subtotal's requests, the payment by points
// into the receipt, the commits of a closed receipt in their order, a gift
// card the service refuses, a failed close and a restart.
#include "shtrihenginefixture.h"

#include "core/cashcontroller.h"
#include "discount/abstractdiscount.h"
#include "discount/discount.h"
#include "discountrecords/discountrecordbuilder.h"
#include "iloyalproxyservice.h"
#include "loyalty/amountwidget.h"
#include "loyalty/loyaltymodule.h"
#include "loyalty/mainwidget.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"
#include "receipt/receiptitem.h"
#include "ui/widgets/ppmessagewidget.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

using backoffice::ILoyalProxyService;

namespace {

// Fits the mask 2771!N!N!N used for the points card below: the fixed digits 2771, then 123 for the
// three open places.
const QString kCard = QStringLiteral("2771123");
const QString kCoupon = QStringLiteral("5712345678901");

// Runs the desk with the loyalty module switched on, a scripted service on loopback and the
// module's own screen. The tests change the script while the engine runs and judge the module by
// the requests the service has recorded and by the state of the receipt.
class CashLoyaltyTest : public ShtrihEngineFixture
{
protected:
    // extraConfig() asks for the endpoint while the settings are written, so the service has to be
    // running before SetUp().
    CashLoyaltyTest() { service.start(); }

    QByteArray extraConfig() const override
    {
        return "[LOYALTY]\nEnabled=1\nURL=" + QByteArray::fromStdString(service.endpoint())
               + "\nPOS=DESK-1\nConnTimeout=2000\nSendTimeout=2000\nRecvTimeout=5000\n";
    }
    // Adds two goods to the common catalogue: 7007 at 1000.00, which makes percentages easy to
    // follow, and the gift card 6006 at 500.00. The base goods stay, as 1001 is still sold in one
    // test.
    void fillGoods(GoodsCatalogue &goods) override
    {
        EngineFixture::fillGoods(goods);
        goods.addProduct(product(QStringLiteral("7007"), QStringLiteral("Чайник"), 100000));
        goods.addProduct(product(QStringLiteral("6006"), QStringLiteral("Подарочная карта"), 50000,
                                 GoodsRecord::GiftCard));
    }
    void SetUp() override
    {
        ShtrihEngineFixture::SetUp();
        // A failed ASSERT in the base SetUp() returns only from that function. Without this check
        // the next line would go on with an engine that may not have started.
        if (HasFatalFailure())
            return;
        cash->attachLoyaltyWidget(&screen);
    }
    void install(discountrecords::RecordBuilder &builder)
    {
        // The records go into the discount engine of the current receipt, so they have to be
        // installed before the goods and cards that are meant to meet them.
        auto *engine = dynamic_cast<discount::Discount *>(receipt().discountEngine());
        ASSERT_NE(engine, nullptr);
        builder.install(*engine);
    }
    // The points card, the surprise discount and a bonus coupon to issue.
    void installSubtotalKinds()
    {
        discountrecords::RecordBuilder builder;
        builder.loyalty(discount::RouletteType, discountrecords::common(16, 1));
        builder.bonusProducer(discountrecords::common(12, 2), discountrecords::BarcodeData{QStringLiteral("57"),
                                                                                         QString(), 24},
                              1, {{0, 3, 1, 300}});
        discountrecords::Common points = discountrecords::common(20, 3);
        // This mask is what makes kCard a points card.
        points.goodsCodes = {{QStringLiteral("2771!N!N!N"), 0}};
        builder.loyalty(discount::PayByPointsType, points);
        install(builder);
    }
    // A service that holds 150.00 points and lets 80.00 of them be paid.
    static ILoyalProxyService::Script pointsScript()
    {
        // Amounts are in hundredths: 15000 is 150.00. The tests pay 50.00 or 30.00, both below the
        // 80.00 allowed here.
        ILoyalProxyService::Script script;
        script.activePoint = 15000;
        script.pointToPay = 8000;
        return script;
    }
    // 1000.00 of goods with the points card, under the subtotal's kinds.
    void saleWithCard()
    {
        installSubtotalKinds();
        ASSERT_TRUE(cash->productCode(QStringLiteral("7007")));
        ASSERT_TRUE(cash->enterDiscountCard(kCard));
    }
    loyalty::Module &module() { return cash->loyaltyModule(); }
    // The module has done what its queue holds, up to a message or the end.
    void waitModule()
    {
        // A message counts as an end because the module goes no further until it is answered. The
        // running call is checked as well, so a state that looks idle during a request doesn't end
        // the wait. On a timeout the ASSERT leaves only this helper; the test is marked as failed
        // but goes on.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                const loyalty::StateId s = module().dialogue().currentStateId();
                return !module().isCallRunning() && (s == loyalty::STATE_PASSIVE || s == loyalty::STATE_MESSAGE);
            },
            10000));
        settle();
    }
    void answerMessage()
    {
        // Does nothing but wait when no message is shown, so callers need not know whether the
        // service's answer produced one.
        if (module().dialogue().currentStateId() == loyalty::STATE_MESSAGE)
            module().slotWidgetSubTotal();
        waitModule();
    }
    void typeOnAmountPage(const QString &keys)
    {
        for (const QChar c : keys) {
            // '#' stands for Enter. The other characters are digits, whose Qt key codes equal
            // their character codes: '5' is 0x35, which is Qt::Key_5.
            const int key = c == QLatin1Char('#') ? int(Qt::Key_Enter) : int(c.unicode());
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(screen.amountPage(), &event);
        }
    }
    // The available points asked at the subtotal, then the amount typed.
    void payWithPoints(const QString &keys)
    {
        // The card must already be on the receipt, because the points are asked for this number.
        ASSERT_EQ(cash->loyaltyPointsCardText(), kCard);
        // The available points are asked first and the module comes to rest before the keys are
        // sent. Enter then starts the second request, which asks the service to accept the amount:
        // "50#" ends as a payment of 50.00.
        cash->requestAvailablePoints();
        waitModule();
        screen.setCurrentPage(loyalty::MainWidget::AmountPage);
        typeOnAmountPage(keys);
        waitModule();
    }
    // A gift card scanned and allowed by the service.
    void sellGiftCard(const QString &number)
    {
        // Earlier events are dropped, so the request for a card number found below was caused by
        // this product code.
        window->events.clear();
        ASSERT_TRUE(cash->productCode(QStringLiteral("6006")));
        ASSERT_TRUE(window->events.contains(CashController::CE_GIFT_CARD_INPUT));
        // The product code only asks for the number; the card gets onto the receipt after the
        // service has been asked about it here.
        cash->slotSetGiftCard(number);
        waitModule();
        answerMessage();
    }
    // Paid as due, once the printer has done what it was doing.
    void closeInCash()
    {
        ASSERT_TRUE(printerIdle());
        payInCashAndBook(receipt().receiptTotal(0).value());
    }
    std::vector<std::string> operationsFrom(size_t first) const
    {
        // The service's list covers the whole test, so a caller notes its length and later takes
        // what came after. It is copied once, as begin() and end() must belong to the same vector,
        // and qMin keeps the start from passing the end.
        const std::vector<std::string> all = service.operations();
        return std::vector<std::string>(all.begin() + qMin(first, all.size()), all.end());
    }

    ILoyalProxyService service;
    loyalty::MainWidget screen;
};

TEST_F(CashLoyaltyTest, SubtotalAsksTheSurpriseTheNewCouponAndThePointsThenThePaymentReachesTheReceipt)
{
    ILoyalProxyService::Script script = pointsScript();
    // 500 is 5.00 percent, which on 1000.00 of goods gives the discount of 50.00 checked below.
    script.rouletteValue = 500;
    service.setScript(script);
    saleWithCard();

    ASSERT_TRUE(cash->rouletteRequested());
    cash->requestRouletteSalePercent();
    waitModule();
    EXPECT_EQ(receipt().roulettePercent(), 500);
    EXPECT_EQ(receipt().receiptDiscount(), CashCurrency(5000));
    EXPECT_EQ(screen.messagePage()->message(), QStringLiteral("Вам предоставлена скидка \"Сюрприз\" в размере: 5.00%"));
    // The surprise stays on the screen until it is answered; the module can take the next request
    // only after that.
    answerMessage();
    EXPECT_FALSE(cash->rouletteRequested());

    ASSERT_TRUE(cash->newDiscountBarcodeRequested());
    // The key is taken before the request, and the new coupon is then found on the receipt under
    // it.
    const qint64 key = receipt().newBarcodeKey();
    cash->requestBarcodeDiscounts();
    waitModule();
    EXPECT_EQ(receipt().newBarcode(key), QStringLiteral("9900000000017"));
    EXPECT_FALSE(cash->newDiscountBarcodeRequested());

    payWithPoints(QStringLiteral("50#"));
    EXPECT_TRUE(cash->loyaltyDialogueDone());
    EXPECT_EQ(receipt().loyaltyPayment(), CashCurrency(5000));
    EXPECT_EQ(service.operations(), (std::vector<std::string>{"GetRouletteSalePercent", "GetNewBarcodeForDiscount",
                                                              "GetAvaliablePoint", "GetTryToPayByPoints"}));
    // Index 2 is the third operation in the list above, the question for the available points.
    const ILoyalProxyService::Request points = service.requests().at(2);
    EXPECT_NE(points.body().find(kCard.toStdString()), std::string::npos);
    // The surprise discount is already taken off: 1000.00 less 50.00 is 950.00. Asking for the
    // points before the discount would send too high an amount.
    EXPECT_EQ(points.value("lx:ChequeAmount"), "95000");

    // From here on only the requests of the close count. The surprise and the new coupon need
    // nothing more; the payment by points has to be committed.
    const size_t before = service.operations().size();
    closeInCash();
    waitModule();
    EXPECT_EQ(operationsFrom(before), std::vector<std::string>{"PayByPointsCommit"});
    EXPECT_TRUE(printed().contains(QStringLiteral("Оплачено баллами: 50.00 руб."))) << printed().join('\n').toStdString();
    // The commit ends the dialogue, so the next receipt starts without the payment of this one.
    EXPECT_FALSE(cash->loyaltyDialogueDone());
}

TEST_F(CashLoyaltyTest, CloseCommitsCouponQuantitiesGiftCardAndPointsInThatOrderThenResets)
{
    ILoyalProxyService::Script script = pointsScript();
    // With value type 1 the 1000 works as 10.00 percent: the 1000.00 of goods get a discount of
    // 100.00.
    script.discountValue = 1000;
    script.discountValueType = 1;
    service.setScript(script);
    discountrecords::RecordBuilder builder;
    builder.bonusConsumer(discountrecords::common(13, 1),
                          discountrecords::BarcodeData{QStringLiteral("57"), QString(), 0}, 1, {});
    discountrecords::Common points = discountrecords::common(20, 3);
    points.goodsCodes = {{QStringLiteral("2771!N!N!N"), 0}};
    builder.loyalty(discount::PayByPointsType, points);
    install(builder);
    ASSERT_TRUE(cash->productCode(QStringLiteral("7007")));
    // The coupon is asked for as soon as the receipt has it.
    ASSERT_TRUE(cash->enterDiscountCard(kCoupon));
    waitModule();
    EXPECT_EQ(receipt().receiptDiscount(), CashCurrency(10000));
    // Put on the receipt directly, without asking the service. It is what makes the close send the
    // two requests for fixed quantities, with 41 as the sale's number.
    receipt().setMaxQtyCommit({LoyaltyGoodsEntry{QStringLiteral("7007"), CashQuantity(1000)}}, 41);
    sellGiftCard(QStringLiteral("CARD-1"));
    ASSERT_EQ(receipt().giftCardItems().size(), 1);
    ASSERT_TRUE(cash->enterDiscountCard(kCard));
    payWithPoints(QStringLiteral("50#"));
    ASSERT_TRUE(cash->loyaltyDialogueDone());

    // The count of operations also serves as an index into requests() below, since both lists grow
    // by one entry per call.
    const size_t before = service.operations().size();
    closeInCash();
    waitModule();
    EXPECT_EQ(operationsFrom(before),
              (std::vector<std::string>{"GetDiscountByBarcode", "MaxQtyFixingSale", "MaxQtyFixingSaleCommit",
                                        "AddGiftCards", "PayByPointsCommit"}));
    const std::vector<ILoyalProxyService::Request> sent = service.requests();
    // The coupon was already sent once when it was entered. The same operation is used again at
    // the close, now with Deactivate set to 1 to use it up.
    EXPECT_EQ(sent.at(before).value("lx:Barcode"), kCoupon.toStdString());
    EXPECT_EQ(sent.at(before).value("lx:Deactivate"), "1");
    EXPECT_EQ(sent.at(before + 1).value("lx:SaleIdd"), "41");
    EXPECT_EQ(sent.at(before + 3).value("lx:GiftCard"), "CARD-1");
    EXPECT_FALSE(cash->loyaltyDialogueDone());
    // Nothing is carried over: the queue is empty and no coupon waits for a later close.
    EXPECT_TRUE(module().isQueueEmpty());
    EXPECT_EQ(module().queuedDeactivations(), 0);
}

TEST_F(CashLoyaltyTest, RefusedGiftCardIsTakenBackAndThePointsCommitStillFollows)
{
    ILoyalProxyService::Script script = pointsScript();
    service.setScript(script);
    installSubtotalKinds();
    ASSERT_TRUE(cash->productCode(QStringLiteral("7007")));
    sellGiftCard(QStringLiteral("CARD-9"));
    ASSERT_EQ(receipt().giftCardItems().size(), 1);
    ASSERT_TRUE(cash->enterDiscountCard(kCard));
    payWithPoints(QStringLiteral("50#"));
    // The refusal is set only now. Selling the card asks the service as well, and a refusal there
    // would keep the card off the receipt.
    script.refusedGiftCards = {"CARD-9"};
    service.setScript(script);

    const size_t before = service.operations().size();
    closeInCash();
    waitModule();
    // The refusal is shown; the rest of the close waits behind the message.
    EXPECT_TRUE(screen.messagePage()->message().contains(QStringLiteral("(CARD-9)")));
    answerMessage();
    EXPECT_EQ(operationsFrom(before), (std::vector<std::string>{"AddGiftCards", "PayByPointsCommit"}));
    // The sale is already closed when the refusal arrives, so the card is not removed from it. A
    // new receipt of the return type is opened instead, with one piece of the card and its number
    // as the barcode.
    ASSERT_EQ(receipt().items().size(), 1);
    const ReceiptItem refund = receipt().items().first();
    EXPECT_EQ(refund.goods.code, QStringLiteral("6006"));
    EXPECT_EQ(refund.barcode, QStringLiteral("CARD-9"));
    EXPECT_EQ(refund.quantity, CashQuantity(1000));
    EXPECT_EQ(receipt().receiptType(), int(RT_SALE_RETURN));
}

TEST_F(CashLoyaltyTest, AFailedCloseSendsNothingAndKeepsTheReceiptsLoyaltyState)
{
    service.setScript(pointsScript());
    saleWithCard();
    payWithPoints(QStringLiteral("50#"));
    const size_t before = service.operations().size();
    // Reports a failed close to the module directly, without a payment or the printer.
    cash->finishModuleReceipt(false);
    // Gives a request sent by mistake the time to reach the service, without which the check for
    // none would prove little.
    waitModule();
    EXPECT_TRUE(operationsFrom(before).empty());
    EXPECT_TRUE(module().isQueueEmpty());
    // The points stay on the receipt, so a later successful close can still commit them.
    EXPECT_TRUE(cash->loyaltyDialogueDone());
    EXPECT_EQ(receipt().loyaltyPayment(), CashCurrency(5000));
}

TEST_F(CashLoyaltyTest, RestartAppliesTheStoredPaymentToTheRestoredReceipt)
{
    service.setScript(pointsScript());
    saleWithCard();
    payWithPoints(QStringLiteral("30#"));
    // Makes sure the payment was there before the restart, so the same amount afterwards can only
    // mean it was restored.
    ASSERT_EQ(receipt().loyaltyPayment(), CashCurrency(3000));

    // A second start takes up the stored state of the first, as after a restart of the desk. The
    // payment has to find its receipt again, with the items still on it.
    startEngine();
    ASSERT_FALSE(receipt().items().isEmpty());
    EXPECT_EQ(receipt().loyaltyPayment(), CashCurrency(3000));
    EXPECT_TRUE(cash->loyaltyDialogueDone());
}

// The desk stopped after the printer registered the receipt, while the
// points commit was still on its way: the restart sends it again.
TEST_F(CashLoyaltyTest, RestartAfterARegisteredCloseCommitsThePointsOfTheEmptyReceipt)
{
    ILoyalProxyService::Script script = pointsScript();
    // The service notes the request but sends no answer, which holds the desk between the
    // registered close and the finished commit.
    script.behaviours["PayByPointsCommit"] = ILoyalProxyService::Behaviour::Silence;
    service.setScript(script);
    saleWithCard();
    payWithPoints(QStringLiteral("30#"));
    closeInCash();
    const auto commits = [this] {
        const std::vector<std::string> ops = service.operations();
        return std::count(ops.begin(), ops.end(), std::string("PayByPointsCommit"));
    };
    // waitModule() can't be used here: the call is still running, so it would wait until its
    // timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return commits() == 1; }, 5000));
    // The script is cleared before the held call is released, so the commit sent after the restart
    // is answered normally.
    script.behaviours.clear();
    service.setScript(script);
    service.release();

    startEngine();
    // The receipt was closed, so the stored payment has no items to return to. That it is
    // committed and not dropped sets this case apart from the next test.
    ASSERT_EQ(receipt().itemCount(), 0);
    waitModule();
    EXPECT_EQ(commits(), 2);
    // The card number can't come from the empty receipt, so it was stored together with the
    // payment.
    EXPECT_NE(service.requests().back().body().find(kCard.toStdString()), std::string::npos);
    EXPECT_FALSE(cash->loyaltyDialogueDone());
}

// A stored payment whose receipt is gone without a close is dropped.
TEST_F(CashLoyaltyTest, RestartDropsAPaymentWhoseReceiptWasNeverClosed)
{
    service.setScript(pointsScript());
    saleWithCard();
    payWithPoints(QStringLiteral("30#"));
    // The receipt is emptied without a close. The restart finds a payment and an empty receipt, as
    // in the test above, but no registered sale, so committing would take points for nothing.
    receipt().reset();
    const size_t before = service.operations().size();
    startEngine();
    waitModule();
    EXPECT_TRUE(operationsFrom(before).empty());
    EXPECT_FALSE(cash->loyaltyDialogueDone());
}

TEST_F(CashLoyaltyTest, ThreeCouponsOneRefusedAtTheCloseTheOthersGoNowThatOneAtTheNextClose)
{
    ILoyalProxyService::Script script;
    script.discountValue = 500;
    script.discountValueType = 1;
    service.setScript(script);
    discountrecords::RecordBuilder builder;
    // Each kind takes the coupons of its own prefix.
    for (int id : {13, 14, 15})
        builder.bonusConsumer(discountrecords::common(id, id),
                              discountrecords::BarcodeData{QString::number(id + 44), QString(), 0}, 1, {});
    install(builder);
    ASSERT_TRUE(cash->productCode(QStringLiteral("7007")));
    // The kinds above take the prefix id + 44, so 13, 14 and 15 give 57, 58 and 59, the first two
    // digits of these coupons.
    const QStringList coupons = {QStringLiteral("5711111111111"), QStringLiteral("5822222222222"),
                                 QStringLiteral("5933333333333")};
    for (const QString &coupon : coupons) {
        ASSERT_TRUE(cash->enterDiscountCard(coupon));
        waitModule();
    }
    ASSERT_EQ(receipt().appliedDiscountBarcodes().size(), 3);
    // Set after all three coupons have been accepted, so the second is refused only when the close
    // tries to use it up.
    script.refusedBarcodes = {coupons.at(1).toStdString()};
    service.setScript(script);
    // Lists the coupons sent to be used up from the given request on. The flag has to be checked
    // because a coupon is also sent when it is entered, without being used up.
    const auto deactivated = [this](size_t from) {
        QStringList out;
        const std::vector<ILoyalProxyService::Request> sent = service.requests();
        for (size_t i = from; i < sent.size(); ++i)
            if (sent.at(i).value("lx:Deactivate") == "1")
                out << QString::fromStdString(sent.at(i).value("lx:Barcode"));
        return out;
    };
    const size_t first = service.requests().size();
    closeInCash();
    waitModule();
    answerMessage();
    // Both lists are sorted before they are compared: all three coupons must be sent, in whatever
    // order. The refused one must not stop the others.
    QStringList expected = coupons;
    expected.sort();
    QStringList sent = deactivated(first);
    sent.sort();
    EXPECT_EQ(sent, expected);
    // Only the refused coupon remains queued.
    EXPECT_EQ(module().queuedDeactivations(), 1);

    // An empty script refuses nothing. The next close belongs to a receipt without coupons, so
    // what it sends can only be the one left over.
    service.setScript(ILoyalProxyService::Script());
    const size_t second = service.requests().size();
    ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
    closeInCash();
    waitModule();
    EXPECT_EQ(deactivated(second), QStringList{coupons.at(1)});
    EXPECT_EQ(module().queuedDeactivations(), 0);
}

TEST_F(CashLoyaltyTest, SurpriseAnswerOutsideTheWholeGivesNoDiscountAndNoText)
{
    const QStringList kept = {QStringLiteral("-")};
    const QStringList given = {QStringLiteral("Скидка"), QStringLiteral("дня")};
    // The value is in hundredths of a percent and must lie between 0 and 10000, both included.
    // 10000, the whole price, is still taken and 10001 is not. A rejected value gives 0 percent
    // and leaves the text lines as they were.
    const struct
    {
        int value;
        int percent;
        bool text;
    } cases[] = {{-5, 0, false}, {0, 0, true}, {250, 250, true}, {10000, 10000, true}, {10001, 0, false},
                 {12345, 0, false}};
    ASSERT_TRUE(cash->productCode(QStringLiteral("7007")));
    for (const auto &c : cases) {
        // Sets the text to "-" before each case, so a text that was left alone can be told from
        // one that was set.
        receipt().setRouletteResult(true, 0, kept.first());
        // The text holds a backslash and the letter n, not a line break; the desk splits it there
        // into two lines.
        cash->slotSetRouletteSalePercent(true, c.value, QStringLiteral("Скидка\\nдня"));
        EXPECT_EQ(receipt().roulettePercent(), c.percent) << c.value;
        EXPECT_EQ(receipt().rouletteLines(), c.text ? given : kept) << c.value;
    }
}

TEST_F(CashLoyaltyTest, FixedQuantitiesAreKeptBySaleAndCodeTheLaterWinning)
{
    ASSERT_TRUE(cash->productCode(QStringLiteral("7007")));
    // The third field is the sale. 7007 comes twice for sale 5, first with one piece and then with
    // two, so a single entry with two pieces must remain; sale 6 keeps its own.
    cash->slotSetLoyaltyMaxQty(true, {loyalty::SaleGoodsInfo{QStringLiteral("7007"), CashQuantity(1000), 5},
                                      loyalty::SaleGoodsInfo{QStringLiteral("7007"), CashQuantity(2000), 5},
                                      loyalty::SaleGoodsInfo{QStringLiteral("1001"), CashQuantity(3000), 6}});
    const QHash<int, LoyaltyGoodsEntries> fixed = receipt().maxQtyFixed();
    ASSERT_EQ(fixed.size(), 2);
    ASSERT_EQ(fixed.value(5).size(), 1);
    EXPECT_EQ(fixed.value(5).at(0).quantity, CashQuantity(2000));
    EXPECT_EQ(fixed.value(6).at(0).goodsCode, QStringLiteral("1001"));
    // The answer also ends the waiting state, so the receipt no longer counts as waiting for the
    // quantities.
    EXPECT_FALSE(receipt().isMaxQtyPending());
}

TEST_F(CashLoyaltyTest, SecondGiftCardWithTheSameNumberIsRefusedWithoutARequest)
{
    service.setScript(ILoyalProxyService::Script());
    ASSERT_TRUE(cash->productCode(QStringLiteral("7007")));
    sellGiftCard(QStringLiteral("CARD-5"));
    ASSERT_EQ(receipt().giftCardItems().size(), 1);
    const size_t before = service.operations().size();
    window->messages.clear();
    ASSERT_TRUE(cash->productCode(QStringLiteral("6006")));
    // The number is compared with the cards already on the receipt before the service is asked, so
    // the second card must cause a message and no request.
    cash->slotSetGiftCard(QStringLiteral("CARD-5"));
    settle();
    EXPECT_TRUE(operationsFrom(before).empty());
    ASSERT_FALSE(window->messages.isEmpty());
    EXPECT_TRUE(window->messages.last().text.contains(QStringLiteral("Карта с таким номером уже добавлена в чек.")));
}

} // namespace
