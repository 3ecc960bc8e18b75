// Service payments the service did not commit, on the whole desk: their
// return receipt, what other receipts do to them meanwhile, a service that
// does not answer, and a stop while the printer had the receipt.

#include "servicepaymentdesk.h"

#include "fiscal/fiscalprinter.h"
#include "receipt/closedreceiptrecord.h"
#include "reportsystem/basedocument.h"

using namespace servicepeer;
using namespace servicescript;

namespace {

const QString kRefundNotice = QStringLiteral(
    "В процессе подтверждения платежей были выявлены ошибки. На некорректные платежи будет сформирован чек "
    "возврата продажи.");
const QString kChecking = QStringLiteral("Выполняется проверка неподтвержденных платежей...");

class ServicePaymentRefund : public ServicePaymentDesk
{
protected:
    // The payment's sale receipt closed; the service did not commit it.
    void saleNotCommitted(const QString &cashGiven = QStringLiteral("110.00"))
    {
        service->on("/committedPayments", jsonReply(stateBody(900, 0, false)));
        payFromTemplate();
        ASSERT_FALSE(HasFatalFailure());
        payInCash(cashGiven);
        ASSERT_FALSE(HasFatalFailure());
        const QString notice = confirmMessage();
        ASSERT_EQ(notice, kRefundNotice) << logText().right(4000).toStdString();
    }
    // The return receipt the refund prepared: its one line, the desk back on
    // the receipt screen.
    QString returnLine()
    {
        const bool ready = testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return serviceLines().size() == 1 && state() == FSM_CHEQUE;
        }, testsupport::kStateMs);
        return ready ? serviceLines().first() : QString();
    }
    int stateRequests() const { return posts("/payments/state"); }
    // The sale closed; neither its commit nor the state asked after it got
    // an answer: the payment waits, registered.
    void saleUnanswered()
    {
        service->on("/committedPayments", silent());
        service->then("/payments/state", silent()); // the first is the check before the close
        payFromTemplate();
        ASSERT_FALSE(HasFatalFailure());
        payInCash(QStringLiteral("110.00"));
        ASSERT_FALSE(HasFatalFailure());
        const QString notice = confirmMessage();
        ASSERT_TRUE(notice.startsWith(QStringLiteral("Не получен ответ о подтверждении платежей:\n№900")))
            << notice.toStdString() << logText().right(4000).toStdString();
        ASSERT_TRUE(notice.endsWith(QStringLiteral("Состояние будет запрошено при следующем входе.")));
        ASSERT_NO_FATAL_FAILURE(leaveCloseScreen());
        ASSERT_EQ(module().payments().size(), 1);
        ASSERT_TRUE(module().hasRegisteredPayments());
    }
    void voidReceipt()
    {
        ASSERT_TRUE(deskkeys::printerIdle(*cash));
        window->recVoidActionSlot();
        ASSERT_TRUE(testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return cash->receipt()->items().isEmpty() && deskkeys::printerIdle(*cash, 100);
        }, testsupport::kDeviceMs)) << logText().right(4000).toStdString();
    }
    QString waitPageText() const { return window->arifmetikaWidget()->waitPage()->message(); }
};

TEST_F(ServicePaymentRefund, TheCashierClosesTheReturnReceiptAndTheListEndsEmpty)
{
    ASSERT_NO_FATAL_FAILURE(startServiceDesk());
    ASSERT_NO_FATAL_FAILURE(login());
    ASSERT_NO_FATAL_FAILURE(saleNotCommitted());
    const QString line = returnLine();
    ASSERT_FALSE(line.isEmpty()) << logText().right(4000).toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("№ операции: 900"))) << line.toStdString();
    EXPECT_EQ(cash->receipt()->receiptTotal(0), CashCurrency(10250));
    EXPECT_EQ(module().payments().size(), 1) << "settled only by its closed return receipt";
    EXPECT_EQ(storedPayments().size(), 1);

    const int paperBefore = printed().size();
    ASSERT_NO_FATAL_FAILURE(closeReturnReceipt(2));
    EXPECT_TRUE(module().payments().isEmpty());
    EXPECT_TRUE(storedPayments().isEmpty()) << "paylist.dat";
    const QString paper = printed().mid(paperBefore);
    EXPECT_TRUE(paper.contains(QStringLiteral("ВОЗВРАТ ПРОДАЖИ"))) << paper.toStdString();
    EXPECT_TRUE(paper.contains(QStringLiteral("Мобильная связь Плюс 9001234567"))) << paper.toStdString();
    EXPECT_FALSE(paper.contains(QStringLiteral("ПРОДАЖА "))) << "the refund is no second sale";
    EXPECT_EQ(posts("/committedPayments"), 1);
    EXPECT_EQ(stateRequests(), 1) << "only the check before the sale's close";

    // The desk sells again, and nothing more is asked of the service.
    ASSERT_NO_FATAL_FAILURE(addMilk());
    ASSERT_NO_FATAL_FAILURE(payInCash(QStringLiteral("100.00")));
    EXPECT_TRUE(documentsReach(3)) << logText().right(4000).toStdString();
    EXPECT_TRUE(cash->receipt()->items().isEmpty());
    EXPECT_EQ(stateRequests(), 1);
    EXPECT_EQ(posts("/committedPayments"), 1);
}

// Only the closed return receipt that carried a payment's return line
// settles it: a voided one and a return of goods leave it waiting.
TEST_F(ServicePaymentRefund, AVoidedReturnAndAGoodsReturnKeepThePaymentAndItIsRefundedOnce)
{
    ASSERT_NO_FATAL_FAILURE(startServiceDesk());
    ASSERT_NO_FATAL_FAILURE(login());
    ASSERT_NO_FATAL_FAILURE(addMilk());
    ASSERT_NO_FATAL_FAILURE(saleNotCommitted(QStringLiteral("200.00")));
    ASSERT_FALSE(returnLine().isEmpty()) << logText().right(4000).toStdString();

    ASSERT_NO_FATAL_FAILURE(voidReceipt());
    ASSERT_EQ(module().payments().size(), 1) << "the void dropped a payment the service holds";
    EXPECT_TRUE(module().hasRegisteredPayments());
    EXPECT_EQ(storedPayments().size(), 1);

    window->saleRetActionSlot();
    settle();
    ASSERT_NO_FATAL_FAILURE(addReturnedMilk());
    const int documents = cash->docStorage().documentCount();
    ASSERT_NO_FATAL_FAILURE(closeReturnReceipt(documents + 1));
    ASSERT_EQ(module().payments().size(), 1) << "a return of goods settled the payment";
    EXPECT_EQ(storedPayments().size(), 1);
    EXPECT_EQ(stateRequests(), 1);

    // The next opening of the screen asks again and refunds it.
    ASSERT_NO_FATAL_FAILURE(openScreen());
    EXPECT_EQ(confirmMessage(), kRefundNotice) << logText().right(4000).toStdString();
    ASSERT_FALSE(returnLine().isEmpty()) << logText().right(4000).toStdString();
    ASSERT_NO_FATAL_FAILURE(closeReturnReceipt(documents + 2));
    EXPECT_TRUE(module().payments().isEmpty());
    EXPECT_TRUE(storedPayments().isEmpty());
    EXPECT_EQ(stateRequests(), 2);

    // Nothing is left to refund: the screen takes a new customer at once.
    ASSERT_NO_FATAL_FAILURE(openScreen());
    module().slotLogin(QStringLiteral("9001234567"));
    EXPECT_TRUE(reach(arifmetika::STATE_TEMPLATES));
    EXPECT_EQ(stateRequests(), 2);
    EXPECT_EQ(posts("/committedPayments"), 1);
}

// The start-up check of a waiting payment answers only to its own reply:
// a receipt closed meanwhile and the screen opened meanwhile change nothing.
TEST_F(ServicePaymentRefund, ReceiptsClosedDuringTheStartUpCheckAreNoAnswerToIt)
{
    ASSERT_NO_FATAL_FAILURE(startServiceDesk());
    ASSERT_NO_FATAL_FAILURE(login());
    ASSERT_NO_FATAL_FAILURE(saleUnanswered());

    // The answer to the start-up check comes once the receipt is closed.
    HttpAnswer held = jsonReply(stateBody(900, 1, true));
    held.held = true;
    service->on("/payments/state", held);
    const int asked = stateRequests();
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_EQ(module().controller().currentStateId(), arifmetika::STATE_COMMIT_PAYMENT);
    ASSERT_TRUE(testsupport::waitFor([&] { return peer->heldCount() == 1; }, testsupport::kPeerMs));
    EXPECT_EQ(stateRequests(), asked + 1);

    ASSERT_NO_FATAL_FAILURE(login());
    ASSERT_NO_FATAL_FAILURE(addMilk());
    const int documents = cash->docStorage().documentCount();
    ASSERT_NO_FATAL_FAILURE(payInCash(QStringLiteral("100.00")));
    ASSERT_TRUE(documentsReach(documents + 1)) << logText().right(4000).toStdString();
    EXPECT_EQ(module().controller().currentStateId(), arifmetika::STATE_COMMIT_PAYMENT)
        << "the receipt's end was taken for the service's answer";
    EXPECT_EQ(module().payments().size(), 1);
    ASSERT_NO_FATAL_FAILURE(leaveCloseScreen());

    // The screen opened now shows the check under way and starts nothing.
    const int templateRequests = posts("/paymentTemplatesAndSets");
    ASSERT_NO_FATAL_FAILURE(openScreen());
    EXPECT_EQ(module().controller().currentStateId(), arifmetika::STATE_COMMIT_PAYMENT);
    EXPECT_EQ(window->arifmetikaWidget()->currentPage(), int(arifmetika::MainWidget::PAGE_WAIT));
    EXPECT_EQ(waitPageText(), kChecking);
    module().slotLogin(QStringLiteral("9001234567"));
    settle();
    EXPECT_EQ(posts("/paymentTemplatesAndSets"), templateRequests);
    EXPECT_EQ(stateRequests(), asked + 1);

    // The answer settles it: committed meanwhile, nothing to refund.
    peer->releaseHeld();
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return module().payments().isEmpty();
    }, testsupport::kPeerMs)) << logText().right(4000).toStdString();
    settle();
    EXPECT_EQ(state(), FSM_CHEQUE) << "the dialogue ended";
    EXPECT_TRUE(serviceLines().isEmpty());
    EXPECT_TRUE(storedPayments().isEmpty());
    EXPECT_EQ(stateRequests(), asked + 1);
}

// A payment the service never answered for stays registered: each opening
// of the screen asks for it before anything else, and so does the next start.
TEST_F(ServicePaymentRefund, AnUnansweredPaymentWaitsForTheNextOpeningOrStart)
{
    ASSERT_NO_FATAL_FAILURE(startServiceDesk());
    ASSERT_NO_FATAL_FAILURE(login());
    ASSERT_NO_FATAL_FAILURE(saleUnanswered());
    ASSERT_EQ(storedPayments().size(), 1);
    EXPECT_TRUE(storedPayments().first().registered);

    // Still no answer at the opening: named again, and no customer is taken.
    const int templateRequests = posts("/paymentTemplatesAndSets");
    const int asked = stateRequests();
    ASSERT_NO_FATAL_FAILURE(openScreen());
    EXPECT_EQ(window->arifmetikaWidget()->currentPage(), int(arifmetika::MainWidget::PAGE_WAIT));
    EXPECT_EQ(waitPageText(), kChecking);
    module().slotLogin(QStringLiteral("9001234567"));
    const QString notice = confirmMessage();
    EXPECT_TRUE(notice.startsWith(QStringLiteral("Не получен ответ о подтверждении платежей:\n№900")))
        << notice.toStdString();
    settle();
    EXPECT_EQ(state(), FSM_CHEQUE);
    EXPECT_EQ(stateRequests(), asked + 1);
    EXPECT_EQ(posts("/paymentTemplatesAndSets"), templateRequests);
    EXPECT_EQ(module().payments().size(), 1);
    EXPECT_TRUE(serviceLines().isEmpty()) << "nothing refunded unasked";

    // The next start hears it was committed: it goes, and payments start again.
    service->on("/payments/state", jsonReply(stateBody(900, 1, true)));
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return module().payments().isEmpty();
    }, testsupport::kPeerMs)) << logText().right(4000).toStdString();
    EXPECT_TRUE(storedPayments().isEmpty());
    EXPECT_EQ(stateRequests(), asked + 2);
    ASSERT_NO_FATAL_FAILURE(login());
    EXPECT_TRUE(serviceLines().isEmpty());
    ASSERT_NO_FATAL_FAILURE(payFromTemplate());
    EXPECT_EQ(serviceLines().size(), 1);
    EXPECT_EQ(posts("/committedPayments"), 1);
}

// A refund decided while the receipt holds goods waits for an empty receipt:
// the payment stays registered and is refunded at a later opening.
TEST_F(ServicePaymentRefund, ARefundWaitsForAnEmptyReceipt)
{
    ASSERT_NO_FATAL_FAILURE(startServiceDesk());
    ASSERT_NO_FATAL_FAILURE(login());
    ASSERT_NO_FATAL_FAILURE(addMilk());
    ASSERT_NO_FATAL_FAILURE(saleNotCommitted(QStringLiteral("200.00")));
    ASSERT_FALSE(returnLine().isEmpty());
    ASSERT_NO_FATAL_FAILURE(voidReceipt());

    ASSERT_NO_FATAL_FAILURE(addMilk());
    ASSERT_NO_FATAL_FAILURE(openScreen());
    EXPECT_EQ(confirmMessage(), kRefundNotice) << logText().right(4000).toStdString();
    settle();
    ASSERT_EQ(state(), FSM_MESSAGE);
    EXPECT_EQ(window->messageScreen()->messageText(),
              QStringLiteral("Возврат платежей возможен только в пустом чеке. Закройте или аннулируйте текущий чек."));
    EXPECT_TRUE(serviceLines().isEmpty());
    EXPECT_EQ(cash->receipt()->items().size(), 1);
    EXPECT_EQ(module().payments().size(), 1);
    EXPECT_TRUE(module().hasRegisteredPayments());
    EXPECT_TRUE(logText().contains(QStringLiteral("ERRR; Cash:Cash::registerServicePayment; return line refused, the "
                                                  "payment stays registered")));
    const int asked = stateRequests();
    window->messageExitRequest();
    settle();
    EXPECT_EQ(state(), FSM_CHEQUE) << "back to the receipt, whose goods the cashier sells first";
    EXPECT_EQ(stateRequests(), asked) << "the service is asked again only at the next opening";

    // The goods sold, the next opening refunds the payment.
    ASSERT_NO_FATAL_FAILURE(payInCash(QStringLiteral("100.00")));
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash->receipt()->items().isEmpty() && deskkeys::printerIdle(*cash, 100);
    }, testsupport::kDeviceMs));
    ASSERT_NO_FATAL_FAILURE(leaveCloseScreen());
    ASSERT_NO_FATAL_FAILURE(openScreen());
    EXPECT_EQ(confirmMessage(), kRefundNotice);
    ASSERT_FALSE(returnLine().isEmpty()) << logText().right(4000).toStdString();
    ASSERT_NO_FATAL_FAILURE(closeReturnReceipt(cash->docStorage().documentCount() + 1));
    EXPECT_TRUE(module().payments().isEmpty());
    EXPECT_TRUE(storedPayments().isEmpty());
    EXPECT_EQ(stateRequests(), asked + 1);
}

struct InterruptedCloseCase
{
    const char *description;
    bool withGoods;          // milk beside the payment
    bool registeredByDevice; // the device counted the receipt before the stop
    HttpAnswer state;        // the service's answer about the payment
    int documents;           // booked at the restart
    int stateRequests;
    bool refunded;
};

const InterruptedCloseCase kInterruptedCloses[] = {
    {"registered and committed meanwhile", true, true, jsonReply(stateBody(900, 1, true)), 1, 1, false},
    {"registered, not committed", true, true, jsonReply(stateBody(900, 0, false)), 1, 1, true},
    {"not registered", true, false, jsonReply(stateBody(900, 0, false)), 0, 0, false},
    {"only the payment, registered, not committed", false, true, jsonReply(stateBody(900, 0, false)), 1, 1, true},
    {"only the payment, not registered", false, false, jsonReply(stateBody(900, 0, false)), 0, 0, false},
};

class InterruptedClose : public ServicePaymentRefund, public ::testing::WithParamInterface<InterruptedCloseCase>
{
};

// A receipt with a payment handed to the printer just before a stop: the
// device's count at the restart decides whether the payment was sold. Sold,
// the receipt is booked with its line and the payment asked about; not sold,
// the receipt stays open with its line and payment for the next close.
TEST_P(InterruptedClose, TheDeviceDecidesThePayment)
{
    const InterruptedCloseCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startServiceDesk());
    ASSERT_NO_FATAL_FAILURE(login());
    if (c.withGoods)
        ASSERT_NO_FATAL_FAILURE(addMilk());
    ASSERT_NO_FATAL_FAILURE(payFromTemplate());
    const QStringList lines = serviceLines();
    ASSERT_EQ(lines.size(), 1);
    ASSERT_TRUE(deskkeys::printerIdle(*cash));
    FiscalPrinter &printer = cash->fiscalPrinter();
    ClosedReceiptRecord::Entry entry;
    entry.receiptUuid = cash->receipt()->receiptUuid();
    entry.documentNumber = int(cash->docNumber().value());
    entry.deviceDocumentCounter = printer.getDocumentCounter();
    entry.stage = ClosedReceiptRecord::HandedToPrinter;
    ASSERT_TRUE(cash->receipt()->closeRecord().write(entry));
    if (c.registeredByDevice) {
        // Any document moves the device's count on.
        ASSERT_TRUE(printer.printRecCashIn(CashCurrency(20000)) && printer.cutReceipt(true) && printer.startTasks());
        ASSERT_TRUE(deskkeys::printerIdle(*cash));
    }
    service->on("/payments/state", c.state);

    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        const QString log = logText();
        return (log.contains(QStringLiteral("booked without printing")) || log.contains(QStringLiteral("it stays open")))
            && deskkeys::printerIdle(*cash, 100);
    }, testsupport::kDeviceMs)) << logText().right(4000).toStdString();
    // and the service's answer, when it was asked.
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return stateRequests() == c.stateRequests
            && module().controller().currentStateId() != arifmetika::STATE_COMMIT_PAYMENT;
    }, testsupport::kPeerMs)) << logText().right(4000).toStdString();
    if (c.refunded) {
        EXPECT_EQ(confirmDeskMessage(), refundedAfterStop()) << logText().right(4000).toStdString();
        EXPECT_EQ(serviceLines().size(), 1) << logText().right(4000).toStdString();
    }
    settle();
    EXPECT_EQ(cash->docStorage().documentCount(), c.documents);
    EXPECT_EQ(stateRequests(), c.stateRequests) << logText().right(4000).toStdString();
    const int waiting = c.refunded || !c.registeredByDevice ? 1 : 0;
    EXPECT_EQ(module().payments().size(), waiting);
    EXPECT_EQ(module().hasRegisteredPayments(), c.refunded);
    EXPECT_EQ(storedPayments().size(), waiting);
    EXPECT_EQ(posts("/committedPayments"), 0);
    if (c.registeredByDevice) {
        const BaseDocument *booked = cash->docStorage().documentAt(0);
        ASSERT_NE(booked, nullptr);
        EXPECT_TRUE(booked->toXmlString().contains(QStringLiteral("<service ")))
            << "the booked receipt holds its service line\n" << booked->toXmlString().toStdString();
        return;
    }
    // Not sold: goods and payment stay for a new close, which sells them.
    EXPECT_EQ(serviceLines(), lines);
    EXPECT_EQ(cash->receipt()->items().size(), c.withGoods ? 2 : 1);
    service->on("/payments/state", jsonReply(stateBody(900, 0, false)));
    service->on("/committedPayments", jsonReply(stateBody(900, 1, true)));
    ASSERT_NO_FATAL_FAILURE(login());
    ASSERT_NO_FATAL_FAILURE(payInCash(QStringLiteral("200.00")));
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash->docStorage().documentCount() == 1 && module().payments().isEmpty();
    }, testsupport::kPeerMs)) << logText().right(4000).toStdString();
    EXPECT_EQ(posts("/committedPayments"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterruptedClose, ::testing::ValuesIn(kInterruptedCloses),
                         [](const auto &info) { return testsupport::caseName(info.param.description, info.index); });

} // namespace
