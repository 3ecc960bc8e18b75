// The Manzana module on a scripted loopback service, the engine played by
// the test: the sale road, the offline road, voids, returns, cancels and
// the identification datagrams.
#include "manzana/couponsmodel.h"
#include "manzana/mainwidget.h"
#include "manzana/manzanamodule.h"

#include "manzanatestsupport.h"
#include "posprocessingpeer.h"
#include "rawtcppeer.h"
#include "support/testsupport.h"

#include <QSignalSpy>
#include <QTextCodec>
#include <QUdpSocket>

#include <gtest/gtest.h>

using backoffice::RawTcpPeer;
using namespace manzanatest;

namespace {

// Runs the whole module against a loopback peer that plays back scripted answers, with the test in
// the engine's place. A sale begins with startSale, which hands over the balance and soft cheque
// requests; the module sends both in turn, and slotSetBonusAmount then sends the fiscal cheque.
// Results come back through the commit and finish signals, the widget and the data source, while
// requests that still have to be delivered wait in the unsent queue. The tests compare the bytes
// the peer received, so the order of the scripts must match the order of the calls. The last test
// takes the sale road through an NTLM service instead.
const QByteArray kBalance = "<mz:BalanceResponse><mz:ReturnCode>0</mz:ReturnCode><mz:CardBalance>120.50"
                            "</mz:CardBalance><mz:CardStatus>1</mz:CardStatus><mz:FirstName>Иван</mz:FirstName>"
                            "<mz:Age>33</mz:Age></mz:BalanceResponse>";
// The available payment of 30.00 limits what the customer may spend. The write-off of 5.00 is
// there to show that a soft answer does not count as one. C1 is marked applicable, so the dialogue
// does not stop for a review of coupons.
const QByteArray kSoft = "<mz:ChequeResponse><mz:ReturnCode>0</mz:ReturnCode><mz:Summ>100.00</mz:Summ>"
                         "<mz:Discount>10.000</mz:Discount><mz:SummDiscounted>90.00</mz:SummDiscounted>"
                         "<mz:AvailablePayment>30.00</mz:AvailablePayment><mz:WriteoffBonus>5.00</mz:WriteoffBonus>"
                         "<mz:Item><mz:PositionNumber>007</mz:PositionNumber><mz:Article>100</mz:Article>"
                         "<mz:Quantity>1.000</mz:Quantity><mz:Summ>100.00</mz:Summ><mz:Discount>10.000</mz:Discount>"
                         "<mz:SummDiscounted>90.00</mz:SummDiscounted><mz:AvailablePayment>30.00</mz:AvailablePayment>"
                         "</mz:Item><mz:Coupons><mz:Coupon><mz:Number>C1</mz:Number>"
                         "<mz:ApplicabilityCode>1</mz:ApplicabilityCode></mz:Coupon></mz:Coupons></mz:ChequeResponse>";
// The item is tied to the sale by its position number, 007. The transaction number is what a later
// rollback refers to, and the cheque message goes to the engine with the commit signal.
const QByteArray kFiscal = "<mz:ChequeResponse><mz:TransactionID>4711</mz:TransactionID><mz:ReturnCode>0</mz:ReturnCode>"
                           "<mz:ChequeMessage>Спасибо</mz:ChequeMessage><mz:Item><mz:PositionNumber>007"
                           "</mz:PositionNumber><mz:Quantity>1.000</mz:Quantity><mz:ChargedBonus>2.00</mz:ChargedBonus>"
                           "<mz:WriteoffBonus>30.00</mz:WriteoffBonus></mz:Item></mz:ChequeResponse>";

// Holds one configured module and everything it talks to. The module sits behind a unique_ptr so
// that a test can destroy it halfway, during a call or before restoring its state in a second
// module.
class ManzanaModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The peer has to listen first, because configure builds the URL from its port.
        ASSERT_TRUE(peer.start());
        module = std::make_unique<manzana::Module>();
        configure(*module);
    }

    void configure(manzana::Module &m)
    {
        m.setModuleEnabled(true);
        // The string holds a backslash followed by the letter n, not a line break. The module
        // converts it, as the offline text in the fiscal cheque test shows.
        m.setOfflineHeader(QStringLiteral("Нет связи\\nс Manzana"));
        m.setOfflineMessage(QStringLiteral("Бонусы позже"));
        m.setUrl(QStringLiteral("http://127.0.0.1:%1/posprocessing.asmx").arg(peer.port()));
        m.setOrgName(QStringLiteral("Shop"));
        m.setRequestPrefix(QStringLiteral("P"));
        m.setOrganization(QStringLiteral("Org"));
        m.setUnit(QStringLiteral("Unit"));
        m.setPos(QStringLiteral("Pos1"));
        m.setUsername(QStringLiteral("User"));
        m.setPassword(QStringLiteral("Password"));
        m.setRealm(QStringLiteral("Domain"));
        m.setConnTimeout(2000);
        m.setSendTimeout(2000);
        m.setRecvTimeout(2000);
        // State and queue are stored in the test's own scratch directory, so nothing carries over
        // from one test to another.
        m.setStoragePath(dir.path());
        m.setCashNumber(3);
        m.setWidget(&widget);
    }

    // What the engine hands over at the subtotal of a sale.
    void startSale(manzana::Module &m)
    {
        m.resetSession();
        m.setCardNumber(QStringLiteral("7000123456781234"));
        m.setCashierName(QStringLiteral("Кассир"));
        m.setDocumentNumber(42);
        manzana::BalanceRequest<> balance;
        balance.setCard(manzana::Card<>(manzana::Card<>::CardNumber, QStringLiteral("7000123456781234")));
        m.setBalanceRequest(balance);
        manzana::ChequeRequest<> soft;
        soft.setCard(balance.card());
        soft.setNumber(QStringLiteral("03_5_000042"));
        soft.setOperationType(manzana::Sale);
        soft.setChequeType(manzana::Soft);
        soft.setSumm(CashCurrency(10000));
        // Discounts and quantities have three decimals, money has two: 10000 is sent as 10.000
        // here but as 100.00 for a sum. Ten per cent off 100.00 gives the 90.00 below.
        soft.setDiscount(10000);
        soft.setSummDiscounted(CashCurrency(9000));
        soft.setPaidByBonus(CashCurrency(0));
        manzana::ChequeItem<> item;
        // Sent with leading zeros, as 007, and matched with the same number in the answers.
        item.setPositionNumber(7);
        item.setArticle(QStringLiteral("100"));
        item.setPrice(CashCurrency(10000));
        item.setQuantity(CashQuantity(1000));
        item.setSumm(CashCurrency(10000));
        item.setDiscount(10000);
        item.setSummDiscounted(CashCurrency(9000));
        // A small amount that must not reach the service: the expected request bodies carry no
        // available payment for the item.
        item.setAvailablePayment(CashCurrency(1));
        soft.appendItem(item);
        m.setChequeRequest(soft);
        // Comes last because the dialogue goes on to the soft cheque by itself after the balance
        // answer, so the cheque request must be in place before the first call starts.
        m.requestBalance();
    }

    // Waits for both the state and the end of the call. The state alone is not enough, since a
    // call that is still running holds the client and makes the module refuse the next start.
    bool waitState(manzana::Module &m, manzana::StateId state)
    {
        return testsupport::waitFor([&] { return m.controller().currentStateId() == state && !m.isCallRunning(); },
                                    5000);
    }

    // Returns the requests that carry a SOAP body, in order of arrival and put through golden, so
    // that they can be compared with fixed texts. Those texts have NOW as the time of the request,
    // while the time inside a cheque reference is kept.
    QList<QByteArray> bodies() const
    {
        QList<QByteArray> out;
        for (const auto &r : peer.requests())
            if (r.bytes.contains("<SOAP-ENV:Body>"))
                out << golden(r.bytes);
        return out;
    }

    testsupport::ScratchDir dir;
    RawTcpPeer peer;
    manzana::MainWidget widget;
    // Declared last and therefore destroyed first, while the widget, the peer and the directory it
    // uses still exist.
    std::unique_ptr<manzana::Module> module;
};

TEST_F(ManzanaModuleTest, SaleRoadCommitsTheBonusAmount)
{
    // Typed before startSale, whose resetSession must leave the coupon alone: C1 is expected in
    // the soft and in the fiscal cheque.
    module->dataSource()->couponsModel()->setData(module->dataSource()->couponsModel()->index(0, 0),
                                                  QStringLiteral("C1"), Qt::EditRole);
    peer.setScripts({call(kBalance), call(kSoft), call(kFiscal)});
    QSignalSpy committed(module.get(), &manzana::Module::signalCommitBonusAmount);
    QSignalSpy finished(module.get(), &manzana::Module::signalFinishProcess);
    startSale(*module);
    // The passive state means that the balance and the soft cheque are both done and the module is
    // waiting for the bonus amount.
    ASSERT_TRUE(waitState(*module, manzana::STATE_PASSIVE));
    EXPECT_EQ(widget.currentPage(), manzana::MainWidget::AmountPage);
    EXPECT_EQ(module->dataSource()->availablePayment(), CashCurrency(3000));
    // The soft answer's 5.00 is not taken over, because nothing has been written off yet.
    EXPECT_EQ(module->dataSource()->writeoffBonus(), CashCurrency(0));
    EXPECT_EQ(module->dataSource()->balanceCardBalance(), CashCurrency(12050));

    // Spends the full 30.00 on offer, which starts the third call.
    module->slotSetBonusAmount(CashCurrency(3000));
    ASSERT_TRUE(testsupport::waitFor([&] { return committed.size() == 1; }, 5000));
    // The signal carries the items as its first argument and the text for the receipt as its
    // second.
    const auto items = committed[0][0].value<QVector<manzana::ChequeItem<>>>();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].positionNumber(), 7u);
    EXPECT_EQ(items[0].writeoffBonus(), CashCurrency(3000));
    // The cheque message is followed by a line holding a single space, which keeps a gap on the
    // receipt.
    EXPECT_EQ(committed[0][1].toString(), QStringLiteral("Спасибо\n \n"));
    EXPECT_TRUE(module->dataSourceFlag());
    EXPECT_EQ(module->dataSource()->transactionId(), 4711);
    // Success is reported by the commit signal; the finish signal would tell the engine that the
    // dialogue was given up.
    EXPECT_TRUE(finished.isEmpty());

    const auto sent = bodies();
    ASSERT_EQ(sent.size(), 3);
    // The request number is the configured prefix and a counter of six digits. It rises by one
    // with each call, so the three requests end in 1, 2 and 3.
    EXPECT_EQ(sent[0].toStdString(),
              "<mz:ProcessRequest><mz:request><mz:BalanceRequest><mz:RequestID>P000001</mz:RequestID>"
              "<mz:DateTime>NOW</mz:DateTime><mz:Organization>Org</mz:Organization><mz:BusinessUnit>Unit"
              "</mz:BusinessUnit><mz:POS>Pos1</mz:POS><mz:Card><mz:CardNumber>7000123456781234</mz:CardNumber>"
              "</mz:Card></mz:BalanceRequest></mz:request><mz:orgName>Shop</mz:orgName></mz:ProcessRequest>");
    // The discount is sent twice, as its own element and as an extended attribute, for the cheque
    // and for the item alike. The coupon comes from the table, as the request from startSale has
    // none.
    EXPECT_EQ(sent[1].toStdString(),
              "<mz:ProcessRequest><mz:request><mz:ChequeRequest ChequeType=\"Soft\"><mz:RequestID>P000002"
              "</mz:RequestID><mz:DateTime>NOW</mz:DateTime><mz:Organization>Org</mz:Organization>"
              "<mz:BusinessUnit>Unit</mz:BusinessUnit><mz:POS>Pos1</mz:POS><mz:Card><mz:CardNumber>"
              "7000123456781234</mz:CardNumber></mz:Card><mz:Number>03_5_000042</mz:Number><mz:OperationType>Sale"
              "</mz:OperationType><mz:Summ>100.00</mz:Summ><mz:Discount>10.000</mz:Discount><mz:SummDiscounted>"
              "90.00</mz:SummDiscounted><mz:PaidByBonus>0.00</mz:PaidByBonus><mz:Coupons><mz:Coupon><mz:Number>C1"
              "</mz:Number></mz:Coupon></mz:Coupons><mz:ExtendedAttribute><mz:Key>Discount</mz:Key><mz:Value>"
              "10.000</mz:Value></mz:ExtendedAttribute><mz:Item><mz:PositionNumber>007</mz:PositionNumber>"
              "<mz:Article>100</mz:Article><mz:Price>100.00</mz:Price><mz:Quantity>1.000</mz:Quantity><mz:Summ>"
              "100.00</mz:Summ><mz:Discount>10.000</mz:Discount><mz:SummDiscounted>90.00</mz:SummDiscounted>"
              "<mz:ExtendedAttribute><mz:Key>Discount</mz:Key><mz:Value>10.000</mz:Value></mz:ExtendedAttribute>"
              "</mz:Item></mz:ChequeRequest></mz:request><mz:orgName>Shop</mz:orgName></mz:ProcessRequest>");
    // Differs from the soft cheque in a few places: the type is Fiscal, PaidByBonus holds the
    // chosen 30.00, the item loses its price and gains a write-off of 0.00. The cheque number
    // stays the same.
    EXPECT_EQ(sent[2].toStdString(),
              "<mz:ProcessRequest><mz:request><mz:ChequeRequest ChequeType=\"Fiscal\"><mz:RequestID>P000003"
              "</mz:RequestID><mz:DateTime>NOW</mz:DateTime><mz:Organization>Org</mz:Organization>"
              "<mz:BusinessUnit>Unit</mz:BusinessUnit><mz:POS>Pos1</mz:POS><mz:Card><mz:CardNumber>"
              "7000123456781234</mz:CardNumber></mz:Card><mz:Number>03_5_000042</mz:Number><mz:OperationType>Sale"
              "</mz:OperationType><mz:Summ>100.00</mz:Summ><mz:Discount>10.000</mz:Discount><mz:SummDiscounted>"
              "90.00</mz:SummDiscounted><mz:PaidByBonus>30.00</mz:PaidByBonus><mz:Coupons><mz:Coupon><mz:Number>C1"
              "</mz:Number></mz:Coupon></mz:Coupons><mz:ExtendedAttribute><mz:Key>Discount</mz:Key><mz:Value>"
              "10.000</mz:Value></mz:ExtendedAttribute><mz:Item><mz:PositionNumber>007</mz:PositionNumber>"
              "<mz:Article>100</mz:Article><mz:Quantity>1.000</mz:Quantity><mz:Summ>100.00</mz:Summ><mz:Discount>"
              "10.000</mz:Discount><mz:SummDiscounted>90.00</mz:SummDiscounted><mz:WriteoffBonus>0.00"
              "</mz:WriteoffBonus><mz:ExtendedAttribute><mz:Key>Discount</mz:Key><mz:Value>10.000</mz:Value>"
              "</mz:ExtendedAttribute></mz:Item></mz:ChequeRequest></mz:request><mz:orgName>Shop</mz:orgName>"
              "</mz:ProcessRequest>");

    // A committed cheque queues nothing at the receipt's end.
    module->finishReceipt(true);
    EXPECT_TRUE(module->unsent().entries().isEmpty());
    // A void afterwards rolls the transaction back.
    peer.setScripts({call("<mz:ChequeResponse><mz:ReturnCode>0</mz:ReturnCode></mz:ChequeResponse>")});
    module->rollbackFiscalCheque();
    // The queue is empty before the rollback too, so that condition alone could hold at once. The
    // fourth body proves that the request went out, and the empty queue that it was settled.
    ASSERT_TRUE(testsupport::waitFor([&] { return module->unsent().entries().isEmpty() && bodies().size() == 4; }, 5000));
    const QByteArray rollback = bodies().last();
    // Rollbacks sent from the queue are numbered on their own, with U_ before the prefix and a
    // count from 1, so they do not collide with the dialogue's numbers.
    EXPECT_TRUE(rollback.contains("<mz:RequestID>U_P000001</mz:RequestID>")) << rollback.constData();
    EXPECT_TRUE(rollback.contains("<mz:OperationType>Rollback</mz:OperationType>"));
    // This is the number from the fiscal answer, kept by the module beyond the end of the receipt.
    EXPECT_TRUE(rollback.contains("<mz:TransactionReference><mz:TransactionID>4711</mz:TransactionID>"));
    EXPECT_TRUE(rollback.contains("<mz:ChequeReference><mz:Organization>Org</mz:Organization>"));
    // A rollback names the transaction and the cheque it undoes; coupons and discount attributes
    // belong to the sale and are left out.
    EXPECT_FALSE(rollback.contains("<mz:Coupons>"));
    EXPECT_FALSE(rollback.contains("<mz:ExtendedAttribute>"));
}

TEST_F(ManzanaModuleTest, APeerDownAtTheFiscalChequeQueuesARollbackAndAFiscalCheque)
{
    // The empty third answer breaks the fiscal call after the balance and the soft cheque have
    // succeeded.
    peer.setScripts({call(kBalance), call(kSoft), {QByteArray()}});
    QSignalSpy committed(module.get(), &manzana::Module::signalCommitBonusAmount);
    startSale(*module);
    ASSERT_TRUE(waitState(*module, manzana::STATE_PASSIVE));
    module->slotSetBonusAmount(CashCurrency(3000));
    ASSERT_TRUE(waitState(*module, manzana::STATE_MESSAGE));
    EXPECT_TRUE(widget.message().startsWith(QStringLiteral("Ошибка в процессе запроса фискального чека:\nнет связи")));
    // The engine gets its commit signal even without a connection, so that the receipt can go on.
    // The text then consists of the offline header and message, each followed by a line with one
    // space.
    ASSERT_EQ(committed.size(), 1);
    EXPECT_EQ(committed[0][1].toString(), QStringLiteral("Нет связи\nс Manzana\n \nБонусы позже\n \n"));
    // The delayed request is merely noted at this point; the queue is filled when the receipt
    // ends.
    EXPECT_TRUE(module->hasDelayedRequest());
    EXPECT_FALSE(module->dataSourceFlag());

    // A receipt that was not completed queues nothing, but the note survives: the call with true
    // right after it still produces both entries.
    module->finishReceipt(false);
    EXPECT_TRUE(module->unsent().entries().isEmpty());
    module->finishReceipt(true);
    const auto entries = module->unsent().entries();
    ASSERT_EQ(entries.size(), 2);
    // The rollback comes first. The service may have booked the cheque before the connection
    // broke, so that booking is undone before the sale is sent again under the same number.
    EXPECT_EQ(entries[0].request.operationType(), manzana::Rollback);
    EXPECT_EQ(entries[0].request.chequeReference().number(), QStringLiteral("03_5_000042"));
    EXPECT_EQ(entries[1].request.operationType(), manzana::Sale);
    EXPECT_EQ(entries[1].request.chequeType(), manzana::Fiscal);
    // The customer chose 30.00, but an offline sale cannot spend bonuses, so the repeated cheque
    // pays nothing with them. It must say so with 0.00 rather than leave the element out.
    EXPECT_EQ(entries[1].request.paidByBonus(), CashCurrency(0));
    EXPECT_EQ(*entries[1].request.body().PaidByBonus, "0.00");
}

TEST_F(ManzanaModuleTest, AReceiptEndWithoutAChequeNumberQueuesNothing)
{
    peer.setScripts({{QByteArray()}});
    module->resetSession();
    module->setCardNumber(QStringLiteral("7000"));
    // The request has neither a number nor items, so a queued cheque could not be identified
    // later. Even a completed receipt leaves the queue empty.
    module->setChequeRequest(manzana::ChequeRequest<>());
    module->finishReceipt(true);
    EXPECT_TRUE(module->unsent().entries().isEmpty());
}

TEST_F(ManzanaModuleTest, AFailedReturnIsQueuedAndTheDialogueIsFinal)
{
    // The service answers here, but with a refusal. The code and the message form the text in the
    // widget, "(500) нет".
    peer.setScripts({call("<mz:ChequeResponse><mz:ReturnCode>500</mz:ReturnCode><mz:Message>нет</mz:Message>"
                          "</mz:ChequeResponse>")});
    module->resetSession();
    module->setCardNumber(QStringLiteral("7000"));
    manzana::ChequeRequest<> ret;
    ret.setNumber(QStringLiteral("03_5_000043"));
    ret.setOperationType(manzana::Return);
    ret.setChequeType(manzana::Fiscal);
    manzana::ChequeItem<> item;
    item.setPositionNumber(1);
    item.setArticle(QStringLiteral("100"));
    item.setQuantity(CashQuantity(1000));
    ret.appendItem(item);
    // Gives the number and time of the original sale. The organisation, unit and till of the
    // reference come from the module's settings, and the UTC time is sent with a Z.
    module->setReturnReference(ret, QStringLiteral("03_5_000042"), QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC));
    module->requestReturn();
    ASSERT_TRUE(waitState(*module, manzana::STATE_MESSAGE));
    EXPECT_EQ(widget.message(), QStringLiteral("Ошибка в процессе запроса возврата:\n(500) нет"));
    // The flag is up after a failed return too, unlike after the fiscal cheque that lost its
    // connection.
    EXPECT_TRUE(module->dataSourceFlag());
    // A failed return is queued straight away, without waiting for finishReceipt.
    ASSERT_EQ(module->unsent().entries().size(), 1);
    // value(0) yields an empty array if nothing was sent, so the checks below fail instead of
    // reading past the end of the list.
    const QByteArray sent = bodies().value(0);
    EXPECT_TRUE(sent.contains("<mz:OperationType>Return</mz:OperationType>"));
    EXPECT_TRUE(sent.contains("<mz:ChequeReference><mz:Organization>Org</mz:Organization><mz:BusinessUnit>Unit"
                              "</mz:BusinessUnit><mz:POS>Pos1</mz:POS><mz:Number>03_5_000042</mz:Number>"
                              "<mz:DateTime>2024-03-01T09:00:00Z</mz:DateTime></mz:ChequeReference>"))
        << sent.constData();
    // Neither the return nor its item sets a discount, and so the attribute that carries one is
    // missing.
    EXPECT_FALSE(sent.contains("<mz:ExtendedAttribute>"));
}

TEST_F(ManzanaModuleTest, CancelResetAndANewStartWaitForTheSilentCall)
{
    peer.setSilent(true);
    // With no limit on receiving and a silent peer, the call cannot end by itself; whatever ends
    // it below must come from the module.
    module->setRecvTimeout(0);
    startSale(*module);
    // The request must have arrived first, or the steps below could run before the call is really
    // waiting for its answer.
    ASSERT_TRUE(testsupport::waitFor([&] { return !peer.requests().isEmpty(); }, 3000));
    // A reset clears the busy line, but the running call still holds the
    // client: a new start is refused until it returns.
    module->resetSession();
    EXPECT_FALSE(module->dataSource()->isBusy());
    EXPECT_FALSE(module->startBalanceRequest());
    // The dialogue is passive at once, whereas the call behind it needs a moment to return.
    module->slotWidgetReject();
    EXPECT_EQ(module->controller().currentStateId(), manzana::STATE_PASSIVE);
    ASSERT_TRUE(testsupport::waitFor([&] { return !module->isCallRunning(); }, 3000));
    // Gives late results of the cancelled call time to arrive; they must not turn the busy line on
    // again.
    testsupport::idleFor(20);
    EXPECT_FALSE(module->dataSource()->isBusy());

    // Destroying the module during a call without a receive limit returns.
    startSale(*module);
    // The first sale's request is still in the list, so a second one shows that the new call is
    // under way.
    ASSERT_TRUE(testsupport::waitFor([&] { return peer.requests().size() >= 2; }, 3000));
    QElapsedTimer t;
    t.start();
    // The destructor has to break off the running call. If it waited for the answer, the test
    // would hang here.
    module.reset();
    EXPECT_LT(t.elapsed(), 3000);
}

TEST_F(ManzanaModuleTest, IdentificationDatagrams)
{
    QUdpSocket server;
    // Port 0 lets the system pick a free port, which is then passed on to the module.
    ASSERT_TRUE(server.bind(QHostAddress(QHostAddress::LocalHost), quint16(0)));
    module->setControlServer(QStringLiteral("127.0.0.1"), server.localPort());
    peer.setScripts({call(kBalance), call(kSoft)});
    QSignalSpy finished(module.get(), &manzana::Module::signalFinishProcess);
    startSale(*module);
    // Set after startSale, which begins with resetSession, and before the wait for the balance
    // answer. With status 1 the dialogue stops for identification instead of going on to the soft
    // cheque.
    module->setUserStatus(1);
    ASSERT_TRUE(waitState(*module, manzana::STATE_USER_VERIFICATION));
    ASSERT_TRUE(testsupport::waitFor([&] { return server.hasPendingDatagrams(); }, 2000));
    QByteArray request(int(server.pendingDatagramSize()), '\0');
    server.readDatagram(request.data(), request.size());
    // Confirms the customer: the status moves from 1 to 2, the decision is sent as a second
    // datagram, and the dialogue resumes with the soft cheque from the second script.
    module->slotUserVerified();
    ASSERT_TRUE(testsupport::waitFor([&] { return server.hasPendingDatagrams(); }, 2000));
    QByteArray decision(int(server.pendingDatagramSize()), '\0');
    server.readDatagram(decision.data(), decision.size());
    EXPECT_EQ(module->userStatus(), 2);
    ASSERT_TRUE(waitState(*module, manzana::STATE_PASSIVE));

    // Overwrites the date and time, which change with each run. The opening part of each field is
    // 10 characters long, hence d + 10 and t + 10; the values take 10 and 8 characters. Without
    // the field the bytes stay as they are and the comparison fails.
    auto stamp = [](QByteArray bytes) {
        const int d = bytes.indexOf("\"Date\" : \"");
        if (d >= 0)
            bytes.replace(d + 10, 10, "DD-MM-YYYY");
        const int t = bytes.indexOf("\"Time\" : \"");
        if (t >= 0)
            bytes.replace(t + 10, 8, "hh:mm:ss");
        return bytes;
    };
    QTextCodec *cp1251 = QTextCodec::codecForName("Windows-1251");
    // The comparison is byte for byte, so the alphabetical order of the keys, the spaces around
    // the colons and the Windows-1251 encoding are all part of what is expected.
    EXPECT_EQ(stamp(request),
              cp1251->fromUnicode(QStringLiteral(
                  "{ \"Card\" : \"7000123456781234\", \"Cash\" : 3, \"CashUser\" : \"Кассир\", \"Cheque\" : 42, "
                  "\"Date\" : \"DD-MM-YYYY\", \"Event\" : \"ManzanaIndentificationRequest\", \"Info\" : \"\", "
                  "\"Time\" : \"hh:mm:ss\", \"Unit\" : \"Unit\" }")));
    EXPECT_EQ(stamp(decision),
              cp1251->fromUnicode(QStringLiteral(
                  "{ \"Card\" : \"7000123456781234\", \"Cash\" : 3, \"CashUser\" : \"Кассир\", \"Cheque\" : 42, "
                  "\"Date\" : \"DD-MM-YYYY\", \"Decision\" : \"Accept\", \"Event\" : "
                  "\"ManzanaIndentificationDecision\", \"Time\" : \"hh:mm:ss\", \"Unit\" : \"Unit\" }")));
    // Checks raw bytes as well, so that the encoding is not proved solely by the codec that built
    // the expected text.
    EXPECT_TRUE(request.contains(QByteArray("\xca\xe0\xf1\xf1\xe8\xf0")));
    EXPECT_TRUE(finished.isEmpty());
}

TEST_F(ManzanaModuleTest, ARestoredFinalResultReachesTheEngineAgain)
{
    module->resetSession();
    module->dataSource()->setFinal(true);
    // Writes the final result to the scratch directory, as if the till stopped before the engine
    // had dealt with it.
    module->slotSaveState();
    // The first module has to be gone before a second one opens the same directory.
    module.reset();
    manzana::Module restored;
    // The spy is attached before the path is set, because setStoragePath itself loads the state
    // and emits the signal.
    QSignalSpy committed(&restored, &manzana::Module::signalCommitBonusAmount);
    restored.setStoragePath(dir.path());
    EXPECT_EQ(committed.size(), 1);
}

} // namespace

namespace {

// The same road against the service generated from the schema, behind its
// NTLM step.
TEST(ManzanaModuleOnTheService, SaleRoadThroughTheNtlmStep)
{
    backoffice::PosProcessingPeer service;
    ASSERT_TRUE(service.start());
    testsupport::ScratchDir dir;
    manzana::MainWidget widget;
    // Declared after the service, the directory and the widget, so it is destroyed before them.
    manzana::Module module;
    module.setUrl(QString::fromStdString(service.endpoint()));
    module.setOrgName(QStringLiteral("Shop"));
    module.setRequestPrefix(QStringLiteral("P"));
    module.setUsername(QStringLiteral("User"));
    module.setPassword(QStringLiteral("Password"));
    module.setRealm(QStringLiteral("Domain"));
    module.setRecvTimeout(3000);
    module.setStoragePath(dir.path());
    module.setWidget(&widget);
    QSignalSpy committed(&module, &manzana::Module::signalCommitBonusAmount);

    module.resetSession();
    module.setCardNumber(QStringLiteral("7000123456781234"));
    manzana::BalanceRequest<> balance;
    balance.setCard(manzana::Card<>(manzana::Card<>::CardNumber, QStringLiteral("7000123456781234")));
    module.setBalanceRequest(balance);
    manzana::ChequeRequest<> soft;
    soft.setCard(balance.card());
    soft.setNumber(QStringLiteral("03_5_000042"));
    soft.setChequeType(manzana::Soft);
    soft.setSumm(CashCurrency(10000));
    // No discount this time, so the discounted sum equals the sum.
    soft.setSummDiscounted(CashCurrency(10000));
    manzana::ChequeItem<> item;
    item.setPositionNumber(1);
    item.setQuantity(CashQuantity(1000));
    item.setSumm(CashCurrency(10000));
    soft.appendItem(item);
    module.setChequeRequest(soft);
    module.requestBalance();
    // The same double condition as in waitState, which belongs to the fixture and cannot be used
    // here. The limit is longer, as each call includes a negotiation.
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return module.controller().currentStateId() == manzana::STATE_PASSIVE && !module.isCallRunning(); },
        8000));
    EXPECT_EQ(module.dataSource()->availablePayment(), CashCurrency(3000));
    // Less than the 30.00 on offer, so the check on the items below would catch a module that
    // wrote off the available amount instead of the chosen one.
    module.slotSetBonusAmount(CashCurrency(2500));
    ASSERT_TRUE(testsupport::waitFor([&] { return committed.size() == 1; }, 8000));
    const auto items = committed[0][0].value<QVector<manzana::ChequeItem<>>>();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].writeoffBonus(), CashCurrency(2500));
    EXPECT_EQ(module.dataSource()->transactionId(), 4711);

    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, "Balance");
    // The third number belongs to the third request: the extra steps of the NTLM exchange use up
    // no request numbers.
    EXPECT_EQ(requests[2].requestId, "P000003");
    for (const auto &r : requests) {
        EXPECT_TRUE(r.authenticated);
        EXPECT_EQ(r.orgName, "Shop");
    }
    // One negotiation for each of the three calls.
    EXPECT_EQ(service.negotiations(), 3);
}

} // namespace
