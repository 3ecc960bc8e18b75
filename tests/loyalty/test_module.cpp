// The loyalty module against the loopback service: its queue and dialogue,
// the payment by points, the barcode deactivations, the gift cards and a
// call cancelled while the service is silent.
#include "loyalty/loyaltymodule.h"
#include "loyalty/mainwidget.h"
#include "loyalty/modulestorage.h"

#include "iloyalproxyservice.h"
#include "support/logcapture.h"
#include "support/testsupport.h"
#include "ui/widgets/ppmessagewidget.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using backoffice::ILoyalProxyService;
using namespace loyalty;

namespace {

// Gives each test its own running service and a new module whose storage lies in a scratch folder,
// so no queue or snapshot passes from one test to the next.
class LoyaltyModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here leaves module null, and gtest then skips the test body, so the
        // tests use module without a check.
        ASSERT_TRUE(service.start());
        module.reset(new Module);
        module->setUrl(QString::fromStdString(service.endpoint()));
        module->setConnTimeout(2000);
        module->setSendTimeout(2000);
        module->setRecvTimeout(8000);
        module->openStorage(dir.path() + QStringLiteral("/loyalty"));
    }

    // The dialogue has taken up and ended what it could.
    bool settle()
    {
        return QTest::qWaitFor(
            [this] {
                const StateId s = module->dialogue().currentStateId();
                // The state alone is not enough: a cancel makes the dialogue passive at once while
                // the cancelled call may still be running.
                return !module->isCallRunning() && (s == STATE_PASSIVE || s == STATE_MESSAGE);
            },
            10000);
    }

    // Members are destroyed in reverse order, so the module goes first, while the service it calls
    // and the folder it stores in still exist. Keep it declared last.
    testsupport::ScratchDir dir;
    ILoyalProxyService service;
    std::unique_ptr<Module> module;
};

TEST_F(LoyaltyModuleTest, PointsAreOfferedTriedAndAppliedWithTheReceiptText)
{
    ILoyalProxyService::Script script;
    // 150.00 points are on the card, but only 80.00 of them may pay for this receipt. The two
    // values arrive separately as the balance and the available amount.
    script.activePoint = 15000;
    script.pointToPay = 8000;
    service.setScript(script);
    QStringList texts;
    QList<CashCurrency> payments;
    QObject::connect(module.get(), &Module::signalSetChequeText, [&](const QString &t) { texts << t; });
    QObject::connect(module.get(), &Module::signalFinishPayment, [&](const CashCurrency &a) { payments << a; });

    AvaliablePointRequest r;
    r.chequeAmount = CashCurrency(90000);
    r.discountAmount = CashCurrency(10000);
    r.chequeNum = QStringLiteral("17");
    r.discountCard = QStringLiteral("2771234567890");
    module->setAvaliablePointRequest(r);
    module->setGoods({GoodsInfo{QStringLiteral("1001"), CashCurrency(100000), CashQuantity(1000)}});
    module->requestAvaliablePoint();
    ASSERT_TRUE(settle());
    const DataSource &data = module->dialogueData();
    // The shown amount is the sum before the discount: 90000 to pay plus 10000 discount gives
    // 100000.
    EXPECT_EQ(data.amount(), CashCurrency(100000));
    EXPECT_EQ(data.balance(), CashCurrency(15000));
    EXPECT_EQ(data.availableAmount(), CashCurrency(8000));

    // The service offers less than asked: nothing is applied yet.
    const_cast<DataSource &>(data).slotUpdateAmount(QStringLiteral("80.00"));
    // The entry of 80.00 was within the first bound, but the answer to the try now allows only
    // 50.00. The lower offer has to be taken up by a new entry rather than be applied silently.
    script.pointToPay = 5000;
    service.setScript(script);
    module->slotSetBonusAmount(CashCurrency(8000));
    ASSERT_TRUE(settle());
    // The short answer only moves the bound from 8000 to 5000; the payment flag and the payment
    // signal wait for a try that is granted in full.
    EXPECT_FALSE(module->dataSourceFlag());
    EXPECT_EQ(data.availableAmount(), CashCurrency(5000));
    EXPECT_TRUE(payments.isEmpty());

    // 50.00 is exactly what the service still grants, so this second try is the one that applies
    // the payment.
    const_cast<DataSource &>(data).slotUpdateAmount(QStringLiteral("50.00"));
    module->slotSetBonusAmount(CashCurrency(5000));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(module->dataSourceFlag());
    EXPECT_EQ(payments, QList<CashCurrency>{CashCurrency(5000)});
    // The receipt text is sent once, with the granted try. The thirteen digit card shows four
    // digits, nine stars and four digits, and the balance line still gives the 150.00 from before
    // the payment.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.at(0), QStringLiteral("\nНомер карты: 2771*********7890\nБаланс карты до: 150.00 баллов"
                                          "\nОплачено баллами: 50.00 руб.\n "));
    // The commit the close sends carries the receipt's goods.
    EXPECT_EQ(module->payByPointsCommit().goods.size(), 1);
    EXPECT_EQ(module->payByPointsCommit().discountCard, QStringLiteral("2771234567890"));
    // Each slotSetBonusAmount with points made one try. Applying the payment sends no commit by
    // itself; that is left to the close.
    EXPECT_EQ(service.operations(), (std::vector<std::string>{"GetAvaliablePoint", "GetTryToPayByPoints",
                                                              "GetTryToPayByPoints"}));
}

TEST_F(LoyaltyModuleTest, ZeroPointsAreAppliedAtOnceWithoutAsking)
{
    QList<CashCurrency> payments;
    QObject::connect(module.get(), &Module::signalFinishPayment, [&](const CashCurrency &a) { payments << a; });
    module->slotSetBonusAmount(CashCurrency(0));
    // The flag and the signal are checked without settle(), so both must be set before the slot
    // returns and not after a turn of the event loop.
    EXPECT_TRUE(module->dataSourceFlag());
    EXPECT_EQ(payments, QList<CashCurrency>{CashCurrency(0)});
    EXPECT_TRUE(service.operations().empty());
}

TEST_F(LoyaltyModuleTest, RefusedDeactivationWaitsForTheNextCloseTheOthersGoNow)
{
    ILoyalProxyService::Script script;
    script.refusedBarcodes = {"2000000000022"};
    service.setScript(script);
    // Plays the close of a receipt: the deactivations are queued, one commit event is queued for
    // each, and processQueuedEvent starts the chain. The reset event goes in last so that it comes
    // up after the commits.
    const auto close = [this](const QStringList &barcodes) {
        for (const QString &b : barcodes) {
            DiscountByBarcodeRequest r;
            r.barcode = b;
            r.deactivate = true;
            module->enqueueDiscountByBarcodeRequest(r);
        }
        // Counts what the module holds, not the barcodes just passed in. In the second close that
        // is the one refused before plus the new one, so two events are queued for a single new
        // barcode.
        for (int i = 0; i < module->queuedDeactivations(); ++i)
            module->queueEvent(EVENT_REQUEST_DISCOUNT_BY_BARCODE_COMMIT);
        module->takeNextDiscountByBarcodeRequest();
        module->queueEvent(EVENT_RESET);
        module->processQueuedEvent();
    };
    // The service's request list runs on over both closes, in the order of arrival, so the second
    // check has to skip the first three entries.
    const auto sentBarcodes = [this] {
        QStringList out;
        for (const auto &r : service.requests())
            out << QString::fromStdString(r.value("lx:Barcode"));
        return out;
    };
    QSignalSpy finished(module.get(), &Module::signalFinishProcess);
    close({"2000000000015", "2000000000022", "2000000000039"});
    ASSERT_TRUE(settle());
    // The refusal's message waits for the cashier; the rest goes on after it.
    ASSERT_EQ(module->dialogue().currentStateId(), STATE_MESSAGE);
    // Dismissing the message lets the queue go on with the third barcode. A refusal in the middle
    // must not hold back those behind it.
    module->slotWidgetCancel();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sentBarcodes(), QStringList({"2000000000015", "2000000000022", "2000000000039"}));
    // Only the refused barcode is kept, while the event queue is empty: the retry depends on the
    // next close queueing an event for it.
    EXPECT_EQ(module->queuedDeactivations(), 1);
    EXPECT_TRUE(module->isQueueEmpty());
    ASSERT_FALSE(finished.isEmpty());

    service.setScript(ILoyalProxyService::Script());
    close({"2000000000046"});
    ASSERT_TRUE(settle());
    // The kept deactivation goes out before the new one, and once accepted it is no longer queued.
    EXPECT_EQ(sentBarcodes().mid(3), QStringList({"2000000000022", "2000000000046"}));
    EXPECT_EQ(module->queuedDeactivations(), 0);
}

// No widget is set in this test, so the outcome has to reach the caller through
// signalFinishAddGiftCards alone.
TEST_F(LoyaltyModuleTest, GiftCardResultsAreReadWithoutAScreen)
{
    ILoyalProxyService::Script script;
    script.refusedGiftCards = {"CARD-2"};
    service.setScript(script);
    QList<QPair<bool, QStringList>> results;
    QObject::connect(module.get(), &Module::signalFinishAddGiftCards,
                     [&](bool ok, const QHash<QString, GiftCardItem> &cards) {
                         QStringList keys = cards.keys();
                         // QHash has no fixed key order, so the keys are sorted before they are
                         // compared.
                         keys.sort();
                         results.append({ok, keys});
                     });
    AddGiftCardsRequest request;
    for (const char *card : {"CARD-1", "CARD-2"}) {
        // A card is entered twice: in the module's pending list, which the answer is checked
        // against, and in the request that goes to the service.
        module->addGiftCardItem(QLatin1String(card), QStringLiteral("5001"), QStringLiteral("Подарочная карта"),
                                CashCurrency(100000));
        request.giftCards.append(GiftCard{QStringLiteral("5001"), QLatin1String(card)});
    }
    // A card the answer does not mention stays unconfirmed too.
    module->addGiftCardItem(QStringLiteral("CARD-3"), QStringLiteral("5001"), QString(), CashCurrency(100000));
    module->setAddGiftCardsRequest(request);
    module->queueEvent(EVENT_REQUEST_ADD_GIFT_CARDS);
    module->processQueuedEvent();
    ASSERT_TRUE(settle());
    ASSERT_EQ(results.size(), 1);
    EXPECT_FALSE(results.at(0).first);
    // The signal carries the cards left unconfirmed. CARD-1 was accepted and drops out, CARD-2 was
    // refused, and CARD-3 was pending but not part of the request.
    EXPECT_EQ(results.at(0).second, QStringList({"CARD-2", "CARD-3"}));
}

TEST_F(LoyaltyModuleTest, RefusedGiftCardIsListedOnTheMessagePage)
{
    MainWidget screen;
    module->setWidget(&screen);
    ILoyalProxyService::Script script;
    script.refusedGiftCards = {"CARD-2"};
    script.refusal = "Карта уже активирована";
    service.setScript(script);
    AddGiftCardsRequest request;
    request.giftCards.append(GiftCard{QStringLiteral("5001"), QStringLiteral("CARD-2")});
    module->addGiftCardItem(QStringLiteral("CARD-2"), QStringLiteral("5001"), QString(), CashCurrency(100000));
    module->setAddGiftCardsRequest(request);
    module->queueEvent(EVENT_REQUEST_ADD_GIFT_CARDS);
    module->processQueuedEvent();
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen.messagePage()->title(), QStringLiteral("ОШИБКА"));
    // Only the start and the end are compared: the fixed introduction, then the card number in
    // brackets with the service's own refusal text.
    EXPECT_TRUE(screen.messagePage()->message().startsWith(
        QStringLiteral("В процессе продажи следующих подарочных карт были выявлены проблемы")));
    EXPECT_TRUE(screen.messagePage()->message().endsWith(QStringLiteral("(CARD-2) Карта уже активирована")))
        << screen.messagePage()->message().toStdString();
}

TEST_F(LoyaltyModuleTest, SurpriseDiscountAboveTheWholeIsNone)
{
    // 10000 is the whole. Values outside 0 to 10000 become 0 instead of being cut to the nearest
    // bound, so 10001 gives no discount rather than a full one. As 10001 follows 10000 on the same
    // module, its 0 also shows that the earlier value is replaced.
    const std::pair<int64_t, int> cases[] = {{-5, 0}, {0, 0}, {250, 250}, {10000, 10000}, {10001, 0}, {12345, 0}};
    for (const auto &c : cases) {
        ILoyalProxyService::Script script;
        script.rouletteValue = c.first;
        service.setScript(script);
        module->requestRouletteSalePercent();
        ASSERT_TRUE(settle()) << c.first;
        EXPECT_EQ(module->rouletteSalePercent().value(), c.second) << c.first;
        // Not every value need end on a message page, but an open one has to be confirmed before
        // the next request is made.
        if (module->dialogue().currentStateId() == STATE_MESSAGE)
            module->slotWidgetSubTotal();
    }
}

TEST_F(LoyaltyModuleTest, FailedCallKeepsTheLastGoodAnswer)
{
    QList<int> values;
    QList<bool> oks;
    QObject::connect(module.get(), &Module::signalFinishRouletteSalePercent, [&](bool ok, int value, const QString &) {
        oks << ok;
        values << value;
    });
    ILoyalProxyService::Script script;
    script.rouletteValue = 250;
    service.setScript(script);
    module->requestRouletteSalePercent();
    ASSERT_TRUE(settle());
    module->slotWidgetSubTotal();
    // Only the behaviour changes; the script keeps its value of 250. The second call ends in a
    // fault and so brings no new percentage.
    script.behaviours["GetRouletteSalePercent"] = ILoyalProxyService::Behaviour::Fault;
    service.setScript(script);
    module->requestRouletteSalePercent();
    ASSERT_TRUE(settle());
    EXPECT_EQ(oks, (QList<bool>{true, false}));
    // The failed call reports false together with the 250 of the call before it, so a receiver has
    // to look at the flag first.
    EXPECT_EQ(values, (QList<int>{250, 250}));
}

// The cancelled call still runs on its closed connection; the next request
// waits for it instead of being refused, and its answer is never taken.
TEST_F(LoyaltyModuleTest, CancelDuringASilentCallThenResetThenTheNextRequestWaits)
{
    // Set up before the first request so that an error while starting either call is caught for
    // the check at the end.
    LogCapture log;
    ILoyalProxyService::Script script;
    script.behaviours["GetAvaliablePoint"] = ILoyalProxyService::Behaviour::Silence;
    script.rouletteValue = 0;
    service.setScript(script);
    module->requestAvaliablePoint();
    // The cancel has to hit a call the service has already received. Without this wait it could
    // come before the request was sent, and the test would prove less.
    ASSERT_TRUE(QTest::qWaitFor([this] { return service.requests().size() == 1; }, 5000));
    ASSERT_EQ(module->dialogue().currentStateId(), STATE_REQUEST_AVALIABLE_POINT);
    QElapsedTimer clock;
    clock.start();
    module->slotWidgetCancel();
    // Checked without running the event loop: the cancel frees the dialogue at once and does not
    // wait for the call to return.
    EXPECT_EQ(module->dialogue().currentStateId(), STATE_PASSIVE);
    // The peer serves one call at a time: its silent one is let go.
    service.release();
    module->reset();
    QSignalSpy roulette(module.get(), &Module::signalFinishRouletteSalePercent);
    module->requestRouletteSalePercent();
    // The dialogue enters the new request's state straight away, even if the cancelled call has
    // not ended yet.
    EXPECT_EQ(module->dialogue().currentStateId(), STATE_REQUEST_ROULETTE_SALE_PERCENT);
    ASSERT_TRUE(settle());
    EXPECT_LT(clock.elapsed(), 5000);
    ASSERT_EQ(roulette.size(), 1);
    EXPECT_TRUE(roulette.at(0).at(0).toBool());
    // The next request must not be logged as a failed start on account of the call before it.
    EXPECT_TRUE(log.matching({"Ошибка запуска"}).isEmpty());
    // The balance is filled by the answer to the cancelled request, so zero shows that this answer
    // was not taken.
    EXPECT_EQ(module->dialogueData().balance(), CashCurrency(0));
}

TEST_F(LoyaltyModuleTest, ShutdownCutsASilentCall)
{
    ILoyalProxyService::Script script;
    script.behaviours["GetRouletteSalePercent"] = ILoyalProxyService::Behaviour::Silence;
    service.setScript(script);
    module->requestRouletteSalePercent();
    ASSERT_TRUE(QTest::qWaitFor([this] { return service.requests().size() == 1; }, 5000));
    QElapsedTimer clock;
    clock.start();
    // This is the smart pointer's reset, which destroys the module, unlike module->reset()
    // elsewhere. The destructor has to end the call itself, since the service stays silent and is
    // not released here.
    module.reset();
    EXPECT_LT(clock.elapsed(), 4000);
}

TEST_F(LoyaltyModuleTest, ResetKeepsDeactivationsAndEmptiesTheRest)
{
    DiscountByBarcodeRequest r;
    r.barcode = QStringLiteral("2000000000015");
    r.deactivate = true;
    module->enqueueDiscountByBarcodeRequest(r);
    module->addGiftCardItem(QStringLiteral("CARD-1"), QStringLiteral("5001"), QString(), CashCurrency(1));
    module->queueEvent(EVENT_REQUEST_PAY_BY_POINTS_COMMIT);
    // A zero amount sets the payment flag without a call, which gives reset() something to clear
    // without the service taking part.
    module->slotSetBonusAmount(CashCurrency(0));
    ASSERT_TRUE(module->dataSourceFlag());
    module->reset();
    // Deactivations still owed to the service outlive the receipt. The queued events, the pending
    // gift cards and the payment flag belong to it and go.
    EXPECT_EQ(module->queuedDeactivations(), 1);
    EXPECT_TRUE(module->isQueueEmpty());
    EXPECT_TRUE(module->pendingGiftCards().isEmpty());
    EXPECT_FALSE(module->dataSourceFlag());
}

} // namespace
