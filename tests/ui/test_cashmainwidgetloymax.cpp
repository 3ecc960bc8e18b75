// A Loymax sale through the real window and engine, the service played by
// a loopback peer: the subtotal's balance, direct discount and payable
// amount, a bonus payment, the registration at the close and the queued
// confirmation; a failed registration, a void, a refund and a cancel.
#include "windowfixture.h"

#include "discount/abstractdiscount.h"
#include "discount/discount.h"
#include "discountrecords/discountrecordbuilder.h"
#include "loymax/amountwidget.h"
#include "loymax/loymaxmodule.h"
#include "loymax/mainwidget.h"
#include "ui/widgets/ppmessagewidget.h"
#include "receipt/paymentset.h"
#include "support/httppeer.h"
#include "support/testsupport.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using testsupport::HttpAnswer;
using testsupport::HttpRequest;

const QString kCard = QStringLiteral("2775123");

// Wraps one response list in the envelope of a call that succeeded as a whole. The responses
// inside carry an ErrorCode of their own, so a test could fail one of them without failing the
// envelope.
QByteArray answer(const QByteArray &lists)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XMLResponse><Version>2.2</Version><ErrorCode>0</ErrorCode>"
           "<ErrorMessage></ErrorMessage>"
           + lists + "</XMLResponse>";
}

const QByteArray kCardInfo = "<Card MaskedNumber=\"277***123\" Holder=\"Иванов И.\"/>";

// What the service answers to each kind of request.
HttpAnswer service(const HttpRequest &request)
{
    // The kind of request is told by the list element in its body, and the first match wins. The
    // figures belong to one sale: 80.91 and the discount of 8.99 make 89.90, and a bonus payment
    // of 20.00 leaves the 60.91 of the registration. A request of no known kind gets status 400,
    // so it can't pass for a success.
    const QByteArray &b = request.body;
    HttpAnswer a;
    a.headers = {{"Content-Type", "text/xml"}};
    if (b.contains("<Balances>"))
        a.body = answer("<Balances><BalanceResponse ErrorCode=\"0\">" + kCardInfo
                        + "<Balance><CurBalance Amount=\"1200.00\" Currency=\"RUB\"/></Balance>"
                          "</BalanceResponse></Balances>");
    else if (b.contains("<DirectDiscounts>"))
        a.body = answer("<DirectDiscounts><DirectDiscountResponse ErrorCode=\"0\">" + kCardInfo
                        + "<Cheque><ChequeLine PosID=\"1\" Amount=\"80.91\" Discount=\"8.99\"/></Cheque>"
                          "</DirectDiscountResponse></DirectDiscounts>");
    else if (b.contains("<AvailableAmounts>"))
        a.body = answer("<AvailableAmounts><AvailableAmountResponse ErrorCode=\"0\" Amount=\"50.00\">" + kCardInfo
                        + "</AvailableAmountResponse></AvailableAmounts>");
    else if (b.contains("<Payments>"))
        a.body = answer("<Payments><PaymentResponse ErrorCode=\"0\" OperationID=\"PAY-OP\" TransactionID=\"12345\">"
                        + kCardInfo + "</PaymentResponse></Payments>");
    else if (b.contains("<Discounts>"))
        a.body = answer("<Discounts><DiscountResponse ErrorCode=\"0\" OperationID=\"DISC-OP\" TransactionID=\"777\">"
                        + kCardInfo
                        + "<Cheque><ChequeLine PosID=\"1\" Amount=\"60.91\" Cashback=\"4.50\"/></Cheque>"
                          "</DiscountResponse></Discounts>");
    else if (b.contains("<Refunds>"))
        a.body = answer("<Refunds><RefundResponse ErrorCode=\"0\" OperationID=\"REF-OP\" TransactionID=\"778\" "
                        "RefundOperationType=\"PaymentRefund\" Amount=\"20.00\"/></Refunds>");
    else if (b.contains("<Confirms>"))
        a.body = answer("<Confirms><ConfirmResponse ErrorCode=\"0\"/></Confirms>");
    else if (b.contains("<Cancels>"))
        a.body = answer("<Cancels><CancelResponse ErrorCode=\"0\"/></Cancels>");
    else
        a.status = 400;
    return a;
}

// Puts the service peer behind the window fixture and gives the tests the steps of a Loymax sale:
// start, card, subtotal, bonus payment. The steps build on each other in that order, since the
// amount page exists only after a subtotal with a card in the receipt.
class LoymaxWindowTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The lambda looks at respond on each request, so a test may change the service's
        // behaviour in the middle of a sale. While respond is empty, service() answers.
        peer.setResponder([this](const HttpRequest &r) { return respond ? respond(r) : service(r); });
    }

    // The peer's address goes into the configuration, and the widget and the discount kinds are in
    // place before the login, so the first receipt already finds them.
    void start()
    {
        startDesk("[LOYMAX]\nEnabled=1\nURL=" + peer.url(QStringLiteral("/loymax")).toLatin1() + "\nTimeout=5000\n");
        // As the program's start-up does once the window exists.
        cash->attachLoymaxWidget(window->loymaxWidget());
        installLoymaxKinds();
        login();
    }

    // The back office's Loymax kinds, both taken by the card's code.
    void installLoymaxKinds()
    {
        // Installing records needs the concrete engine, while the receipt hands out a more general
        // type; the check stops the helper if the cast fails.
        auto *engine = dynamic_cast<discount::Discount *>(cash->receipt()->discountEngine());
        ASSERT_NE(engine, nullptr);
        discountrecords::RecordBuilder builder;
        discountrecords::Common payment = discountrecords::common(17, 1);
        // The card 2775123 fits this pattern: 2775 literally, then 1, 2 and 3 for the three !N
        // places. Both kinds use the same pattern, so one card entry brings in the bonus payment
        // and the direct discount together.
        payment.goodsCodes = {{QStringLiteral("2775!N!N!N"), 0}};
        builder.loyalty(discount::LoymaxType, payment);
        discountrecords::Common direct = discountrecords::common(19, 2);
        direct.goodsCodes = {{QStringLiteral("2775!N!N!N"), 0}};
        builder.loyalty(discount::LoymaxDirectType, direct);
        builder.install(*engine);
    }

    // Needs start() first, as the card is recognised through the installed kinds. The last check
    // proves that the module's kind took the card, not just that the entry was accepted.
    void saleWithCard()
    {
        addMilk();
        ASSERT_TRUE(cash->enterDiscountCard(kCard));
        settle();
        ASSERT_EQ(cash->loymaxDiscountText(), kCard);
    }

    // Counts over all requests the peer has received in the test, so an expected 1 later on also
    // proves that nothing was sent twice.
    int requestsWith(const QByteArray &part) const
    {
        int n = 0;
        for (const HttpRequest &r : peer.requests)
            n += r.body.contains(part) ? 1 : 0;
        return n;
    }
    // The confirmation follows the receipt's print, which a loaded machine's
    // synced writes can stretch well past a second.
    bool waitForRequest(const QByteArray &part, int count = 1)
    {
        // settle() runs inside the condition, so the window goes on handling events during the
        // wait; without that, the steps that lead to the awaited request might not run. The count
        // is a minimum here, and tests that need an exact number check it afterwards.
        return testsupport::waitFor(
            [&] {
                settle();
                return requestsWith(part) >= count;
            },
            30000);
    }
    bool waitUntil(const std::function<bool()> &done)
    {
        // The same wait for an arbitrary condition, again with events handled before each look.
        // The 30 seconds are an upper limit: the wait ends as soon as the condition holds.
        return testsupport::waitFor(
            [&] {
                settle();
                return done();
            },
            30000);
    }
    loymax::MainWidget *screen() const { return window->loymaxWidget(); }
    loymax::Module &module() const { return cash->loymaxModule(); }
    // The event is sent straight to the page, so it arrives whether or not the window is shown or
    // has the focus. sendEvent() returns after the handling, which is why an event on the stack is
    // enough.
    void key(QWidget *page, int code, const QString &text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(page, &press);
        settle();
    }

    // The subtotal up to the amount page with its figures.
    void subtotalToAmountPage()
    {
        window->subtotalActionSlot();
        ASSERT_EQ(state(), FSM_LOYMAX);
        // The available amount is the last of the subtotal's three requests, after the balance and
        // the direct discount. Its arrival at the peer doesn't mean the answer is back, so the
        // client must be idle as well. The count must be exactly 1, which makes this helper fit
        // for one subtotal per test.
        ASSERT_TRUE(waitUntil([&] { return requestsWith("<AvailableAmounts>") == 1 && !module().client().isRunning(); }))
            << logText().right(3000).toStdString();
        settle();
        ASSERT_EQ(screen()->currentPage(), loymax::MainWidget::AmountPage);
    }

    // Types the sum on the amount page, accepts it with Return and confirms it with Enter on the
    // next page. The sum is in whole roubles: "20" becomes Key_2 and Key_0 and is sent as 20.00.
    // The amount page must be open already.
    void payBonus(const QString &digits)
    {
        QWidget *page = screen()->amountPage();
        for (QChar d : digits)
            key(page, Qt::Key_0 + d.digitValue(), QString(d));
        key(page, Qt::Key_Return);
        ASSERT_EQ(screen()->currentPage(), loymax::MainWidget::ConfirmationPage);
        key(screen()->confirmationPage(), Qt::Key_Enter);
        // Done means that the service's answer has been handled, not only that the request went
        // out, so the receipt's totals can be checked right after this call.
        ASSERT_TRUE(waitUntil([&] { return module().isPaymentDone(); })) << logText().right(3000).toStdString();
    }

    QString printed() const
    {
        const QByteArray bytes = testsupport::readAll(m_dir.file(QStringLiteral("printer.prn")));
        return QString::fromUtf8(bytes.constData(), bytes.size());
    }

    // The amount is in kopecks and goes under payment index 0: 10000 is 100.00.
    PaymentSet cashPayment(qint64 kopecks) const
    {
        PaymentSet set;
        set.setAmount(0, CashCurrency(kopecks));
        return set;
    }

    testsupport::HttpPeer peer;
    std::function<HttpAnswer(const HttpRequest &)> respond;
};

TEST_F(LoymaxWindowTest, SaleWithBonusPaymentIsRegisteredAtTheCloseAndConfirmedAfterIt)
{
    start();
    saleWithCard();
    subtotalToAmountPage();
    // The discount of 8.99 comes from the service's answer; 89.90 less 8.99 leaves the 80.91
    // checked next.
    EXPECT_EQ(cash->receipt()->loymaxDiscount(), CashCurrency(899));
    EXPECT_EQ(cash->receipt()->receiptTotal(0), CashCurrency(8091));
    EXPECT_EQ(module().dataSource().balance(), CashCurrency(120000));
    // The engine offered the discounted total, the service allows less.
    EXPECT_EQ(module().dataSource().availableAmount(), CashCurrency(5000));
    const HttpRequest balance = peer.requests.first();
    EXPECT_TRUE(balance.body.contains("Number=\"2775123\"")) << balance.body.toStdString();

    payBonus(QStringLiteral("20"));
    EXPECT_EQ(cash->receipt()->loymaxPayment(), CashCurrency(2000));
    // The bonus payment lowers the total as the discount did: 80.91 less 20.00 is 60.91.
    EXPECT_EQ(cash->receipt()->receiptTotal(0), CashCurrency(6091));
    ASSERT_EQ(requestsWith("<Payments>"), 1);
    EXPECT_TRUE(peer.requests.last().body.contains("Amount=\"20.00\""));

    // On to the payment, then the close: the purchase is registered first.
    window->subtotalActionSlot();
    settle();
    // A close while the printer still prints fails on its own; the cashier
    // closes once it is idle.
    ASSERT_TRUE(waitUntil([&] { return !cash->fiscalPrinter().isBusy(); }));
    cash->preProcessCloseCheque(cashPayment(10000));
    ASSERT_TRUE(waitForRequest("<Discounts>"));
    // The confirmation waits for the receipt's print, so the registration is still the last
    // request at this point.
    const HttpRequest registration = peer.requests.last();
    EXPECT_TRUE(registration.body.contains("Type=\"Cash\"")) << registration.body.toStdString();
    EXPECT_TRUE(registration.body.contains("Type=\"Loymax\" Amount=\"20.00\"")) << registration.body.toStdString();
    ASSERT_TRUE(waitForRequest("<Confirms>")) << logText().right(3000).toStdString();
    // One confirmation names both operations, the bonus payment and the registered purchase.
    const HttpRequest confirm = peer.requests.last();
    EXPECT_TRUE(confirm.body.contains("OperationID=\"PAY-OP\""));
    EXPECT_TRUE(confirm.body.contains("OperationID=\"DISC-OP\""));
    // The receipt is cleared and the queue of unsent confirmations runs empty only after the
    // service's answer, so both are waited for.
    ASSERT_TRUE(waitUntil([&] { return cash->receipt()->items().isEmpty() && module().unsent().entries().isEmpty(); }));
    EXPECT_EQ(requestsWith("<Discounts>"), 1) << "registered once";
    EXPECT_FALSE(module().hasDataSourceItems()) << "the module was reset";
    // The printer writes on its own time; the paper is read once it is idle, or the last lines
    // could still be absent.
    ASSERT_TRUE(waitUntil([&] { return !cash->fiscalPrinter().isBusy(); }));
    const QString paper = printed();
    EXPECT_TRUE(paper.contains(QStringLiteral("Списано бонусов: 20.00"))) << paper.toStdString();
    EXPECT_TRUE(paper.contains(QStringLiteral("Пополнена на: 4.50")));
    // The stored receipt names the service's transactions.
    const QString report = QString::fromUtf8(testsupport::readAll(cash->docStorage().reportFilePath()));
    // 12345 comes from the answer to the payment and 777 from the answer to the registration, so
    // the two attributes can't be mixed up unnoticed.
    EXPECT_TRUE(report.contains(QStringLiteral("paymenttransactionid=\"12345\""))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("discounttransactionid=\"777\"")));
}

TEST_F(LoymaxWindowTest, FailedRegistrationKeepsTheSlipTextAndTheCloseGoesOnWithoutIt)
{
    start();
    saleWithCard();
    subtotalToAmountPage();
    payBonus(QStringLiteral("10"));
    window->subtotalActionSlot();
    settle();
    // Set only now, after the bonus payment, so that the earlier requests succeed and the
    // registration alone gets status 500.
    respond = [](const HttpRequest &r) {
        HttpAnswer a = service(r);
        if (r.body.contains("<Discounts>"))
            a = HttpAnswer{500, {}, {}, {}, -1, 0, false};
        return a;
    };
    ASSERT_TRUE(waitUntil([&] { return !cash->fiscalPrinter().isBusy(); }));
    cash->preProcessCloseCheque(cashPayment(10000));
    ASSERT_TRUE(waitUntil([&] { return screen()->currentPage() == loymax::MainWidget::MessagePage; }));
    EXPECT_TRUE(screen()->message().startsWith(QStringLiteral("Ошибка в процессе запроса информации о скидке:\n500")))
        << screen()->message().toStdString();
    // The slip keeps both facts: 10.00 in bonuses really was written off, and the top-up failed.
    const QString slip = cash->receipt()->loymaxText();
    EXPECT_TRUE(slip.contains(QStringLiteral("Списано бонусов: 10.00"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("Пополнение карты: ОШИБКА")));

    // The cashier leaves the message; the next close prints without asking
    // again, with the slip of the written-off bonuses, and the payment is
    // confirmed.
    window->cancelActionSlot();
    settle();
    EXPECT_NE(state(), FSM_LOYMAX);
    ASSERT_TRUE(waitUntil([&] { return !cash->fiscalPrinter().isBusy(); }));
    cash->preProcessCloseCheque(cashPayment(10000));
    ASSERT_TRUE(waitForRequest("<Confirms>")) << logText().right(3000).toStdString();
    // Still 1 after two closes: the request that failed is the only one, and the second close sent
    // none.
    EXPECT_EQ(requestsWith("<Discounts>"), 1);
    // The payment was made although the registration failed, so its operation is the one left to
    // confirm.
    EXPECT_TRUE(peer.requests.last().body.contains("OperationID=\"PAY-OP\""));
    ASSERT_TRUE(waitUntil([&] { return cash->receipt()->items().isEmpty() && !cash->fiscalPrinter().isBusy(); }));
    EXPECT_TRUE(printed().contains(QStringLiteral("Списано бонусов: 10.00"))) << printed().toStdString();
}

TEST_F(LoymaxWindowTest, VoidCancelsTheOperationsOfTheReceipt)
{
    start();
    saleWithCard();
    subtotalToAmountPage();
    payBonus(QStringLiteral("5"));
    // Leaves the Loymax screen for the receipt; the printer must then be idle before the void is
    // asked for.
    window->cancelActionSlot();
    settle();
    ASSERT_TRUE(waitUntil([&] { return !cash->fiscalPrinter().isBusy(); }));
    window->recVoidActionSlot();
    ASSERT_TRUE(waitForRequest("<Cancels>")) << logText().right(3000).toStdString();
    // Only the bonus payment had been made by then, as the purchase is registered at the close.
    // Its operation is therefore the one to cancel, and no confirmation may follow.
    EXPECT_TRUE(peer.requests.last().body.contains("OperationID=\"PAY-OP\""));
    EXPECT_EQ(requestsWith("<Confirms>"), 0);
    EXPECT_FALSE(module().hasDataSourceItems());
}

TEST_F(LoymaxWindowTest, RefundOfAStoredSaleSendsItsTransactionAndBooksTheRefundedBonuses)
{
    start();
    window->saleRetActionSlot();
    settle();
    addReturnedMilk();
    // As the refund of a stored receipt with a Loymax transaction sets it.
    module().setRefundTransactionId(777);
    window->subtotalActionSlot();
    ASSERT_TRUE(waitForRequest("<Refunds>"));
    const HttpRequest refund = peer.requests.last();
    // The id set above has to come back in the request unchanged, since it ties the refund to the
    // sale.
    EXPECT_TRUE(refund.body.contains("RefundTransactionID=\"777\"")) << refund.body.toStdString();
    EXPECT_FALSE(refund.body.contains("PurchaseID"));
    // The 20.00 of the service's refund answer is booked in the receipt's Loymax discount, as 2000
    // kopecks. It is awaited, because the request reaches the peer before its answer is handled
    // here.
    ASSERT_TRUE(waitUntil([&] { return cash->receipt()->loymaxDiscount() == CashCurrency(2000); }))
        << logText().right(3000).toStdString();
    EXPECT_TRUE(cash->receipt()->loymaxText().contains(QStringLiteral("Возврат бонусов: 20.00")));
    EXPECT_NE(state(), FSM_LOYMAX);
}

TEST_F(LoymaxWindowTest, CancelDuringARequestAbortsItAndLeavesTheScreenWithoutAnError)
{
    respond = [](const HttpRequest &r) {
        HttpAnswer a = service(r);
        // The peer takes the balance request but never answers it, so the client is still running
        // when the cancel comes. Other requests would be answered as usual.
        a.silent = r.body.contains("<Balances>");
        return a;
    };
    start();
    saleWithCard();
    window->subtotalActionSlot();
    ASSERT_TRUE(waitForRequest("<Balances>"));
    ASSERT_EQ(screen()->currentPage(), loymax::MainWidget::ProgressPage);
    ASSERT_EQ(state(), FSM_LOYMAX);
    window->cancelActionSlot();
    settle();
    EXPECT_NE(state(), FSM_LOYMAX);
    EXPECT_FALSE(module().client().isRunning());
    EXPECT_EQ(module().controller().currentStateId(), loymax::STATE_PASSIVE);
    // An abort the cashier asked for is not logged as a failed request.
    EXPECT_FALSE(logText().contains(QStringLiteral("ErrorMessage:")));
    // The balance comes first in the subtotal's chain, so aborting it must also keep the next
    // request from going out.
    EXPECT_EQ(requestsWith("<DirectDiscounts>"), 0);
}

} // namespace
