// The Loymax module: what it sends for each step of a receipt, what it
// makes of the answers and what reaches the engine. Answers are handed to
// the module as its client would hand them.
#include "loymax/loymaxmodule.h"
#include "loymax/mainwidget.h"
#include "loymax/modulestorage.h"
#include "support/testsupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace loymax;

namespace {

// Amounts are whole hundredths throughout: money(15000) is the 150.00 that the slip texts print.
CashCurrency money(qint64 hundredths) { return CashCurrency(hundredths); }

// The single line has posId 1, the position that discountAnswer and the calls of
// directDiscountAnswer refer to. Number 17 is read back after a restart to show that the receipt
// itself was stored.
Cheque oneLineCheque(qint64 amount = 10000)
{
    Cheque cheque;
    cheque.chequeNumber = QStringLiteral("17");
    cheque.chequeDate = QDateTime(QDate(2026, 12, 28), QTime(10, 0));
    ChequeLine line;
    line.posId = 1;
    line.amount = money(amount);
    line.name = QStringLiteral("Молоко");
    line.goodsId = QStringLiteral("1001");
    cheque.lines.append(line);
    return cheque;
}

// The masked number is what the module shows from the balance answer on: it replaces the number
// entered with setCardNumber and is printed on the slips.
CardInfo card(const char *masked = "****1234")
{
    CardInfo c;
    c.maskedNumber = QString::fromLatin1(masked);
    c.holder = QStringLiteral("Иванов И.");
    return c;
}

RootResponse balanceAnswer(qint64 balance)
{
    RootResponse r;
    BalanceResponse b;
    b.card = card();
    b.amount = money(balance);
    r.balances.items.append(b);
    return r;
}

// amount is what the line costs after the discount and discount is the part taken off, so a line
// of 10000 is answered with 9000 and 1000. The item goes into directDiscounts; discountAnswer uses
// the same response type but fills discounts, which belongs to the registration step.
RootResponse directDiscountAnswer(quint32 posId, qint64 amount, qint64 discount)
{
    RootResponse r;
    DiscountResponse d;
    d.card = card();
    ChequeLineResult line;
    line.posId = posId;
    line.amount = money(amount);
    line.discount = money(discount);
    d.lines.append(line);
    r.directDiscounts.items.append(d);
    return r;
}

RootResponse availableAnswer(qint64 amount)
{
    RootResponse r;
    AvailableAmountResponse a;
    a.card = card();
    a.amount = money(amount);
    r.availableAmounts.items.append(a);
    return r;
}

// The operation id is what the module collects for a later confirm or cancel, while the
// transaction number is what it prints on the slip.
RootResponse paymentAnswer(quint64 transaction, const char *operation = "PAY-OP")
{
    RootResponse r;
    PaymentResponse p;
    p.transactionId = transaction;
    p.operationId = QString::fromLatin1(operation);
    r.payments.items.append(p);
    return r;
}

// Only the cashback of the line is filled in, since the registration adds bonuses and leaves the
// line amounts alone: 450 is printed as 4.50.
RootResponse discountAnswer(quint64 transaction, qint64 cashback)
{
    RootResponse r;
    DiscountResponse d;
    d.transactionId = transaction;
    d.operationId = QStringLiteral("DISC-OP");
    ChequeLineResult line;
    line.posId = 1;
    line.cashback = money(cashback);
    d.lines.append(line);
    r.discounts.items.append(d);
    return r;
}

// The type is plain text that decides whether the module counts the item: the tests use
// PaymentRefund and DiscountRefund as known ones and Other as one to be passed over.
RefundResponse refundItem(const char *type, qint64 amount, const char *operation)
{
    RefundResponse item;
    item.refundOperationType = QString::fromLatin1(type);
    item.amount = money(amount);
    item.operationId = QString::fromLatin1(operation);
    return item;
}

// A module wired to a screen, a store of its own and a spy on each signal the tests look at. Its
// methods play the till and the client, so a test can start from a finished subtotal or a paid
// receipt.
struct Desk
{
    // The spies are member initialisers and so are already listening when this body runs; a signal
    // sent while the store is being opened would be counted too.
    Desk()
    {
        module.setWidget(&screen);
        module.setStoragePath(dir.filePath(QStringLiteral("loymax")));
    }

    // The subtotal of a sale up to the amount page.
    void subtotal(qint64 available = 30000, qint64 answered = -1)
    {
        // The dialogue is started before the setters because starting it clears data of the
        // previous one, the refund transaction at least.
        module.startDialogue();
        module.setCardNumber(QStringLiteral("2775000012345"));
        module.setCheque(oneLineCheque());
        module.setCashier(QStringLiteral("Кассир"));
        module.setAvailableAmount(money(available));
        module.requestBalance();
        // The three answers have to come in this order. Each one makes the module put the next
        // request in place, and an answer without the list just asked for is treated as an error.
        module.slotRequestFinished(balanceAnswer(120000), SUCCESS);
        module.slotRequestFinished(directDiscountAnswer(1, 9000, 1000), SUCCESS);
        // A negative answered means that the server repeats the limit already set, so nothing is
        // lowered. Zero is passed on as a real answer.
        module.slotRequestFinished(availableAnswer(answered < 0 ? available : answered), SUCCESS);
    }

    // Needs a finished subtotal and a bonus above zero: with zero the module ends the payment at
    // slotSetBonusAmount and there is no request for the answer below to belong to.
    void pay(qint64 bonus, quint64 transaction = 12345)
    {
        // The entered amount arrives as text, the accepted one as money; both are given here, in
        // the order used on the amount page.
        module.dataSource().slotUpdateAmount(money(bonus).toString());
        module.slotSetBonusAmount(money(bonus));
        module.slotPaymentConfirmed();
        module.slotRequestFinished(paymentAnswer(transaction), SUCCESS);
    }

    // The order of the members matters. The module is destroyed before the screen and the folder
    // it uses, and the spies, which take its address, are built after it and go first.
    QTemporaryDir dir;
    MainWidget screen;
    Module module;
    QSignalSpy finished{&module, &Module::signalFinishProcess};
    QSignalSpy discount{&module, &Module::signalFinishDirectDiscount};
    QSignalSpy payment{&module, &Module::signalFinishPayment};
    QSignalSpy refund{&module, &Module::signalFinishRefund};
    QSignalSpy text{&module, &Module::signalSetChequeText};
    QSignalSpy close{&module, &Module::signalCloseCheque};
    QSignalSpy refunded{&module, &Module::signalRefundCheque};
};

// Check the size of the spy before calling this, as the index is not tested here. An argument of
// another type would come back as a default value and not as an error.
CashCurrency amountOf(const QSignalSpy &spy, int i) { return spy.at(i).at(0).value<CashCurrency>(); }

// The module's client logs into "./log": each test works in a folder of its own.
class LoymaxModule : public ::testing::Test
{
    // Being a fixture member, the folder is entered before the test body and left after it, when
    // the modules local to the body are already gone.
    testsupport::ScratchWorkingDir m_folder;
};

TEST_F(LoymaxModule, SubtotalChainSendsEachRequestAndShowsTheAmountPage)
{
    Desk d;
    d.module.startDialogue();
    d.module.setCardNumber(QStringLiteral("2775000012345"));
    d.module.setCheque(oneLineCheque());
    d.module.setCashier(QStringLiteral("Кассирова Анна Петровна"));
    d.module.setAvailableAmount(money(30000));
    d.module.requestBalance();

    const RootRequest &balance = d.module.currentRequest();
    // ASSERT stops the test here, because the lines below index the first item and would read past
    // an empty list.
    ASSERT_EQ(balance.balances.items.size(), 1);
    EXPECT_EQ(balance.version, QStringLiteral("2.2"));
    // The cashier's name is cut to 16 characters, spaces included, which leaves one letter of the
    // last word.
    EXPECT_EQ(balance.balances.items[0].cashier, QStringLiteral("Кассирова Анна П"));
    EXPECT_EQ(balance.balances.items[0].card.number, QStringLiteral("2775000012345"));
    const QString purchase = d.module.dataSource().purchaseId();
    EXPECT_EQ(purchase.size(), 32);
    EXPECT_EQ(purchase, purchase.toUpper());
    EXPECT_EQ(d.screen.currentPage(), MainWidget::ProgressPage);

    d.module.slotRequestFinished(balanceAnswer(120000), SUCCESS);
    const RootRequest &direct = d.module.currentRequest();
    // A new step starts from an empty request: the balance item must not travel along with the
    // direct discount.
    EXPECT_TRUE(direct.balances.isEmpty());
    ASSERT_EQ(direct.directDiscounts.items.size(), 1);
    // One purchase id is made for the dialogue and repeated in its later steps.
    EXPECT_EQ(direct.directDiscounts.items[0].purchaseId, purchase);
    EXPECT_EQ(direct.directDiscounts.items[0].cheque.lines.size(), 1);
    EXPECT_EQ(d.module.dataSource().balance(), money(120000));
    EXPECT_EQ(d.module.dataSource().cardNumber(), QStringLiteral("****1234"));

    d.module.slotRequestFinished(directDiscountAnswer(1, 9000, 1000), SUCCESS);
    ASSERT_EQ(d.module.currentRequest().availableAmounts.items.size(), 1);
    // Later requests send the discounted line amounts.
    EXPECT_EQ(d.module.currentRequest().availableAmounts.items[0].cheque.lines[0].amount, money(9000));
    // The answer is above the 30000 set earlier, which is allowed and does not raise the limit.
    d.module.slotRequestFinished(availableAnswer(50000), SUCCESS);
    EXPECT_EQ(d.screen.currentPage(), MainWidget::AmountPage);
    // The page now waits for an amount, so the process is not finished, although the engine has
    // already been told the discount.
    EXPECT_EQ(d.finished.size(), 0);
    ASSERT_EQ(d.discount.size(), 1);
    EXPECT_EQ(amountOf(d.discount, 0), money(1000));
}

TEST_F(LoymaxModule, DirectDiscountSumsTheLinesAndKeepsALineWithoutResult)
{
    Desk d;
    Cheque cheque = oneLineCheque(10000);
    ChequeLine second = cheque.lines[0];
    // The answer below names posId 1 only, so this line has no result and must keep its 5000.
    second.posId = 2;
    second.amount = money(5000);
    cheque.lines.append(second);
    d.module.setCheque(cheque);
    d.module.requestBalance();
    d.module.slotRequestFinished(balanceAnswer(0), SUCCESS);
    d.module.slotRequestFinished(directDiscountAnswer(1, 9000, 1000), SUCCESS);

    const DataSource &data = d.module.dataSource();
    // The receipt sum stays at the prices before the discount, 10000 + 5000 = 15000. Taking off
    // 1000 gives 14000, which matches the new line amounts 9000 + 5000.
    EXPECT_EQ(data.chequeSum(), money(15000));
    EXPECT_EQ(data.discountSum(), money(1000));
    EXPECT_EQ(data.sumWithDiscount(), money(14000));
    EXPECT_EQ(data.cheque().lines[0].amount, money(9000));
    EXPECT_EQ(data.cheque().lines[1].amount, money(5000));
}

TEST_F(LoymaxModule, AvailableAmountIsOnlyEverLowered)
{
    // An answer of 50000 leaves the limit of 30000 as it is; an answer of 20000 brings it down to
    // 20000.
    const struct { qint64 set, answer, kept; } cases[] = {{30000, 50000, 30000}, {30000, 20000, 20000}};
    for (const auto &c : cases) {
        Desk d;
        d.subtotal(c.set, c.answer);
        EXPECT_EQ(d.module.dataSource().availableAmount(), money(c.kept)) << c.answer;
        // The amount entry has a maximum of its own, which must follow the limit or more could be
        // typed than may be written off.
        EXPECT_EQ(d.module.dataSource().amountRecord().maximum(), money(c.kept)) << c.answer;
    }
}

TEST_F(LoymaxModule, ConfirmedBonusPaymentReachesTheEngineWithItsText)
{
    Desk d;
    d.subtotal();
    // The typed text counts whole units, so "150" is the same sum as the money(15000) accepted on
    // the next line.
    d.module.dataSource().slotUpdateAmount(QStringLiteral("150"));
    d.module.slotSetBonusAmount(money(15000));
    // An amount above zero is only shown for confirmation at first; the payment request is built
    // by slotPaymentConfirmed.
    EXPECT_EQ(d.screen.currentPage(), MainWidget::ConfirmationPage);
    d.module.slotPaymentConfirmed();
    ASSERT_EQ(d.module.currentRequest().payments.items.size(), 1);
    EXPECT_EQ(d.module.currentRequest().payments.items[0].amount, money(15000));
    d.module.slotRequestFinished(paymentAnswer(12345), SUCCESS);

    EXPECT_EQ(d.module.paymentText(), QStringLiteral("\nАвторизация карты: УСПЕШНО\nКарта: ****1234\nСписано "
                                                     "бонусов: 150.00\nКод транзакции: 12345\n"));
    ASSERT_EQ(d.payment.size(), 1);
    EXPECT_EQ(amountOf(d.payment, 0), money(15000));
    EXPECT_TRUE(d.module.isPaymentDone());
    EXPECT_EQ(d.module.paymentTransactionId(), 12345u);
    EXPECT_EQ(d.module.dataSource().operationIds(), QStringList{QStringLiteral("PAY-OP")});
    EXPECT_EQ(d.screen.currentPage(), MainWidget::AmountPage);
}

TEST_F(LoymaxModule, ZeroBonusFinishesThePaymentWithoutARequest)
{
    Desk d;
    d.subtotal();
    // Zero skips both the confirmation and the request, yet the payment counts as done and the
    // engine gets its signal with 0. With no answer there is no operation id, so nothing is left
    // to confirm or cancel.
    d.module.slotSetBonusAmount(money(0));
    EXPECT_TRUE(d.module.currentRequest().payments.isEmpty());
    EXPECT_TRUE(d.module.isPaymentDone());
    EXPECT_TRUE(d.module.paymentText().isEmpty());
    ASSERT_EQ(d.payment.size(), 1);
    EXPECT_EQ(amountOf(d.payment, 0), money(0));
    EXPECT_FALSE(d.module.hasDataSourceItems());
}

TEST_F(LoymaxModule, RegistrationClosesTheReceiptOnceWithBothTexts)
{
    Desk d;
    d.subtotal();
    d.pay(15000);
    Pay cash;
    cash.type = QStringLiteral("Cash");
    cash.amount = money(7500);
    d.module.setPays({cash});
    // True means that a request went out and the receipt has to wait for its answer.
    EXPECT_TRUE(d.module.requestDiscount());
    ASSERT_EQ(d.module.currentRequest().discounts.items.size(), 1);
    EXPECT_EQ(d.module.currentRequest().discounts.items[0].pays.items.size(), 1);
    d.module.slotRequestFinished(discountAnswer(777, 450), SUCCESS);

    ASSERT_EQ(d.close.size(), 1);
    ASSERT_EQ(d.text.size(), 1);
    const QString slip = d.text.at(0).at(0).toString();
    // The slip is the payment text followed by the top-up text. In the second part 4.50 is the
    // cashback of 450 and 1200.00 is the 120000 from the balance answer.
    EXPECT_TRUE(slip.startsWith(d.module.paymentText()));
    EXPECT_TRUE(slip.endsWith(QStringLiteral("\nПополнение карты: УСПЕШНО\nКарта: ****1234\nПополнена на: 4.50\n"
                                             "Общая сумма баллов: 1200.00\nКод транзакции: 777\n")));
    EXPECT_EQ(d.finished.size(), 1);
    EXPECT_EQ(d.module.discountTransactionId(), 777u);
    // The ids stand in the order in which the operations were made, and confirms are later queued
    // in that same order.
    EXPECT_EQ(d.module.dataSource().operationIds(), (QStringList{"PAY-OP", "DISC-OP"}));

    // Registered already: a second close sends nothing.
    EXPECT_FALSE(d.module.requestDiscount());
    EXPECT_TRUE(d.module.currentRequest().discounts.items[0].pays.items.size() == 1);
    EXPECT_EQ(d.close.size(), 1);
    // After a reset it can be asked again.
    d.module.reset();
    EXPECT_TRUE(d.module.requestDiscount());
}

TEST_F(LoymaxModule, FailedRegistrationKeepsTheWrittenOffBonusesOnTheSlip)
{
    Desk d;
    d.subtotal();
    d.pay(15000);
    EXPECT_TRUE(d.module.requestDiscount());
    // On a failure the body of the answer is empty, so the text must come from the status and from
    // what was kept of the payment.
    d.module.slotRequestFinished(RootResponse(), TIMEOUT_ERROR);

    ASSERT_EQ(d.text.size(), 1);
    const QString slip = d.text.at(0).at(0).toString();
    EXPECT_TRUE(slip.contains(QStringLiteral("Списано бонусов: 150.00")));
    EXPECT_TRUE(slip.endsWith(QStringLiteral("\nПополнение карты: ОШИБКА\n")));
    // The text is handed over even though the registration failed, but the signal to close the
    // receipt is not sent; the screen shows the error instead.
    EXPECT_EQ(d.close.size(), 0);
    EXPECT_EQ(d.screen.currentPage(), MainWidget::MessagePage);
    EXPECT_TRUE(d.screen.message().startsWith(QStringLiteral("Ошибка в процессе запроса информации о скидке:\n")));
    // The engine sees the registration as over and closes without it.
    EXPECT_FALSE(d.module.pendingText().isEmpty());
}

TEST_F(LoymaxModule, SuccessWithoutTheAskedListIsAFaultOfTheExchange)
{
    Desk d;
    d.module.requestBalance();
    // SUCCESS alone is not enough: an answer lacking the requested list ends in an error that
    // names the list, and the balance stays at zero.
    d.module.slotRequestFinished(RootResponse(), SUCCESS);
    EXPECT_EQ(d.screen.currentPage(), MainWidget::MessagePage);
    EXPECT_TRUE(d.screen.message().contains(QStringLiteral("Balances")));
    EXPECT_EQ(d.module.dataSource().balance(), money(0));
}

TEST_F(LoymaxModule, RefundAnswerGivesItsAmountsAndKeepsTheLastOperation)
{
    Desk d;
    d.module.setCheque(oneLineCheque());
    d.module.requestRefund();
    RootResponse answer;
    // Two of the three items count, 5000 as returned bonuses and 2000 as the returned discount;
    // Other is passed over though it stands between them.
    answer.refunds.items << refundItem("PaymentRefund", 5000, "OP-1") << refundItem("Other", 100, "OP-X")
                         << refundItem("DiscountRefund", 2000, "OP-2");
    d.module.slotRequestFinished(answer, SUCCESS);

    EXPECT_EQ(d.module.refundText(), QStringLiteral("\nВозврат бонусов: 50.00\nВозврат отложенной скидки: 20.00\n"));
    ASSERT_EQ(d.refund.size(), 1);
    // The engine is told the payment part only, 5000 and not the 7000 of both items.
    EXPECT_EQ(amountOf(d.refund, 0), money(5000));
    // Each matching item overwrites the operation id, so OP-2 replaces OP-1 and a single operation
    // is left to confirm.
    EXPECT_EQ(d.module.dataSource().operationIds(), QStringList{QStringLiteral("OP-2")});
    ASSERT_EQ(d.refunded.size(), 1);
    EXPECT_EQ(d.text.at(0).at(0).toString(), d.module.refundText());
    EXPECT_EQ(d.finished.size(), 1);
}

TEST_F(LoymaxModule, RefundWithoutMatchingItemLeavesNothingToConfirm)
{
    Desk d;
    d.module.requestRefund();
    RootResponse answer;
    answer.refunds.items << refundItem("Other", 100, "OP-X");
    d.module.slotRequestFinished(answer, SUCCESS);
    // The id of an item that does not match is not kept, while the text is still made, with both
    // amounts at 0.00.
    EXPECT_FALSE(d.module.hasDataSourceItems());
    EXPECT_EQ(d.module.refundText(), QStringLiteral("\nВозврат бонусов: 0.00\nВозврат отложенной скидки: 0.00\n"));
}

TEST_F(LoymaxModule, RefundOfAStoredSaleNamesItsTransactionOnly)
{
    // A known transaction is enough to identify the sale, so the purchase id and card are left
    // out. With 0 there is none, and both are sent.
    const struct { quint64 transaction; bool purchaseAndCard; } cases[] = {{987654321, false}, {0, true}};
    for (const auto &c : cases) {
        Desk d;
        // The dialogue is not started in this test, since startDialogue would set this transaction
        // back to 0.
        d.module.setRefundTransactionId(c.transaction);
        d.module.setCardNumber(QStringLiteral("2775000012345"));
        d.module.setCheque(oneLineCheque());
        d.module.requestRefund();
        ASSERT_EQ(d.module.currentRequest().refunds.items.size(), 1);
        const RefundRequest &r = d.module.currentRequest().refunds.items[0];
        EXPECT_EQ(r.refundTransactionId, c.transaction);
        EXPECT_EQ(!r.purchaseId.isEmpty(), c.purchaseAndCard);
        EXPECT_EQ(!r.card.number.isEmpty(), c.purchaseAndCard);
        // The refund's own purchase id is not the dialogue's.
        EXPECT_NE(r.purchaseId, d.module.dataSource().purchaseId());
        EXPECT_EQ(r.cheque.lines.size(), 1);
    }
}

TEST_F(LoymaxModule, ConfirmAndCancelQueueOneItemPerOperation)
{
    Desk d;
    d.subtotal();
    d.pay(15000);
    d.module.requestDiscount();
    // A cashback of 0 is still a registered operation with an id, so it has to be confirmed like
    // the payment.
    d.module.slotRequestFinished(discountAnswer(777, 0), SUCCESS);

    d.module.confirmOperations();
    // Both operations share one queued request, with an item for each; nothing of the registration
    // request is carried into it.
    ASSERT_EQ(d.module.unsent().entries().size(), 1);
    const RootRequest &confirm = d.module.unsent().entries().at(0).request;
    ASSERT_EQ(confirm.confirms.items.size(), 2);
    EXPECT_EQ(confirm.confirms.items[0].operationId, QStringLiteral("PAY-OP"));
    EXPECT_EQ(confirm.confirms.items[1].operationId, QStringLiteral("DISC-OP"));
    EXPECT_TRUE(confirm.discounts.isEmpty());

    // Cancelling adds a second entry and leaves the confirm in place. It still has two items, so
    // confirming does not use up the operation ids.
    d.module.cancelOperations();
    ASSERT_EQ(d.module.unsent().entries().size(), 2);
    EXPECT_EQ(d.module.unsent().entries().at(1).request.cancels.items.size(), 2);
}

TEST_F(LoymaxModule, ResetClearsTheDialogueAndItsStore)
{
    Desk d;
    d.subtotal();
    d.pay(15000);
    d.module.reset();
    EXPECT_FALSE(d.module.isPaymentDone());
    EXPECT_FALSE(d.module.hasDataSourceItems());
    EXPECT_TRUE(d.module.paymentText().isEmpty());
    EXPECT_TRUE(d.module.currentRequest().isEmpty());
    // An empty request still carries the protocol version, so the next one built after a reset has
    // it too.
    EXPECT_EQ(d.module.currentRequest().version, QStringLiteral("2.2"));

    // A second module on the same folder sees only what is on disk, which shows that the reset
    // cleared the store and not just the memory.
    Module again;
    again.setStoragePath(d.dir.filePath(QStringLiteral("loymax")));
    EXPECT_FALSE(again.isPaymentDone());
    EXPECT_TRUE(again.dataSource().purchaseId().isEmpty());
}

TEST_F(LoymaxModule, RestartAfterAPaymentHandsDiscountAndPaymentBack)
{
    // This folder is separate from the one inside Desk, which is deleted together with it at the
    // end of the block.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("loymax"));
    {
        Desk d;
        // The store is moved before the subtotal, so that the whole sale is written to the folder
        // that outlives this Desk. No reset follows, as one would wipe it.
        d.module.setStoragePath(path);
        d.subtotal();
        d.pay(15000);
    }
    Module restarted;
    // The spies must be attached before setStoragePath, because the restored amounts are signalled
    // during that call.
    QSignalSpy discount(&restarted, &Module::signalFinishDirectDiscount);
    QSignalSpy payment(&restarted, &Module::signalFinishPayment);
    restarted.setStoragePath(path);
    ASSERT_EQ(discount.size(), 1);
    EXPECT_EQ(amountOf(discount, 0), money(1000));
    ASSERT_EQ(payment.size(), 1);
    EXPECT_EQ(amountOf(payment, 0), money(15000));
    EXPECT_TRUE(restarted.paymentText().contains(QStringLiteral("Код транзакции: 12345")));
    EXPECT_EQ(restarted.dataSource().operationIds(), QStringList{QStringLiteral("PAY-OP")});
    EXPECT_EQ(restarted.chequeNumber(), QStringLiteral("17"));
}

TEST_F(LoymaxModule, StoredRegistrationIsNotSentAgainAfterRestart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("loymax"));
    {
        Desk d;
        d.module.setStoragePath(path);
        d.subtotal();
        d.pay(15000);
        d.module.requestDiscount();
        d.module.slotRequestFinished(discountAnswer(777, 450), SUCCESS);
    }
    Module restarted;
    QSignalSpy text(&restarted, &Module::signalSetChequeText);
    QSignalSpy close(&restarted, &Module::signalCloseCheque);
    restarted.setStoragePath(path);
    // The stored registration makes this return false: no request is built and no close signal
    // comes, but the engine still gets the full slip, payment and top-up, exactly once.
    EXPECT_FALSE(restarted.requestDiscount());
    EXPECT_TRUE(restarted.currentRequest().discounts.isEmpty());
    EXPECT_EQ(close.size(), 0);
    ASSERT_EQ(text.size(), 1);
    const QString slip = text.at(0).at(0).toString();
    EXPECT_TRUE(slip.contains(QStringLiteral("Списано бонусов: 150.00")));
    EXPECT_TRUE(slip.contains(QStringLiteral("Пополнена на: 4.50")));
    EXPECT_TRUE(slip.contains(QStringLiteral("Код транзакции: 777")));
}

TEST_F(LoymaxModule, StartDialogueNeedsTheScreen)
{
    Module module;
    module.setRefundTransactionId(5);
    // Without a screen the call changes nothing, so the refund transaction keeps its 5. Once a
    // screen is set, the same call clears it to 0.
    module.startDialogue();
    EXPECT_EQ(module.refundTransactionId(), 5u);
    MainWidget screen;
    module.setWidget(&screen);
    module.startDialogue();
    EXPECT_EQ(module.refundTransactionId(), 0u);
}

} // namespace
