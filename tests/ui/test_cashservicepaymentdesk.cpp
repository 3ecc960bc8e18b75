// Service payments on the whole desk: the engine, its window and the
// service on loopback. A payment becomes a receipt line, the close commits
// it, and a restart settles what a stop left behind.

#include "servicepaymentdesk.h"

using namespace servicepeer;
using namespace servicescript;

namespace {

TEST_F(ServicePaymentDesk, APaymentFromATemplateBecomesALine)
{
    startServiceDesk();
    login();
    payFromTemplate();
    ASSERT_EQ(serviceLines().size(), 1) << logText().right(3000).toStdString();
    EXPECT_TRUE(serviceLines().first().contains(QStringLiteral("№ операции: 900")));
    EXPECT_EQ(cash->receipt()->receiptTotal(0), CashCurrency(10250));
    EXPECT_EQ(module().payments().size(), 1);
}

// The cashier's road by keys alone: the hot key, a phone number and Enter.
TEST_F(ServicePaymentDesk, ANumberTypedOnTheLoginPageLogsTheCustomerIn)
{
    ASSERT_NO_FATAL_FAILURE(startServiceDesk());
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_NO_FATAL_FAILURE(login());
    const auto templateRequests = [&] {
        QList<QByteArray> targets;
        for (const auto &r : service->seen)
            if (r.path() == "/paymentTemplatesAndSets")
                targets << r.target;
        return targets;
    };

    deskkeys::key(window.get(), Qt::Key_F8, Qt::ShiftModifier);
    ASSERT_EQ(state(), FSM_ARIFMETIKA);
    deskkeys::type(window.get(), QStringLiteral("9001234567"));
    deskkeys::key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(reach(arifmetika::STATE_TEMPLATES)) << logText().right(3000).toStdString();
    ASSERT_EQ(templateRequests().size(), 1);
    EXPECT_TRUE(templateRequests().first().contains("9001234567")) << templateRequests().first().toStdString();

    // Left, the screen's login input sends nothing.
    deskkeys::key(window.get(), Qt::Key_Escape);
    ASSERT_EQ(state(), FSM_CHEQUE);
    QLineEdit *input = window->arifmetikaWidget()->inputLine();
    input->setText(QStringLiteral("9007654321"));
    QTest::keyClick(input, Qt::Key_Return);
    settle();
    EXPECT_EQ(templateRequests().size(), 1);
    EXPECT_EQ(module().controller().currentStateId(), arifmetika::STATE_PASSIVE);

    // Shown again, the next customer gets in the same way.
    deskkeys::key(window.get(), Qt::Key_F8, Qt::ShiftModifier);
    ASSERT_EQ(state(), FSM_ARIFMETIKA);
    EXPECT_TRUE(input->text().isEmpty());
    deskkeys::type(window.get(), QStringLiteral("9007654321"));
    deskkeys::key(window.get(), Qt::Key_Enter);
    ASSERT_TRUE(reach(arifmetika::STATE_TEMPLATES));
    ASSERT_EQ(templateRequests().size(), 2);
    EXPECT_TRUE(templateRequests().last().contains("9007654321"));
}

TEST_F(ServicePaymentDesk, TheCloseChecksTheStateAndCommitsThePayment)
{
    startServiceDesk();
    login();
    payFromTemplate();
    ASSERT_EQ(serviceLines().size(), 1);
    ASSERT_TRUE(deskkeys::printerIdle(*cash)) << "the payment's slip is printed first";
    window->subtotalActionSlot();
    settle();
    ASSERT_EQ(state(), FSM_CLOSECHEQUE);
    window->closeChequeScreen()->amountLine()->setText(QStringLiteral("110.00"));
    QTest::keyClick(window->closeChequeScreen()->amountLine(), Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash->docStorage().documentCount() == 1 && module().payments().isEmpty();
    }, 15000)) << logText().right(4000).toStdString();
    EXPECT_EQ(posts("/payments/state"), 1);
    EXPECT_EQ(posts("/committedPayments"), 1);
    EXPECT_TRUE(serviceLines().isEmpty());

    // Nothing is asked again after a restart.
    restart();
    settle();
    EXPECT_EQ(posts("/payments/state"), 1);
    EXPECT_EQ(posts("/committedPayments"), 1);
}

TEST_F(ServicePaymentDesk, ARestartBeforeTheCommitAsksTheStateAndRefundsNothingCommitted)
{
    startServiceDesk();
    login();
    payFromTemplate();
    ASSERT_EQ(module().payments().size(), 1);
    // The receipt was printed and handed over; the desk stopped before the
    // commit reached the service.
    module().markPaymentsRegistered();
    cash->receipt()->removeServicePaymentItems();
    service->on("/payments/state", jsonReply(stateBody(900, 1, true)));

    restart();
    ASSERT_TRUE(testsupport::waitFor([&] { return module().payments().isEmpty(); }, 8000))
        << logText().right(3000).toStdString();
    settle();
    EXPECT_TRUE(serviceLines().isEmpty()) << "no return line for a committed payment";
    EXPECT_EQ(posts("/payments/state"), 1);

    // A second restart finds nothing left to ask.
    restart();
    settle();
    EXPECT_EQ(posts("/payments/state"), 1);
    EXPECT_TRUE(serviceLines().isEmpty());
}

TEST_F(ServicePaymentDesk, AFailedPaymentIsRefundedOnceAcrossARestart)
{
    startServiceDesk();
    login();
    payFromTemplate();
    module().markPaymentsRegistered();
    cash->receipt()->removeServicePaymentItems();
    service->on("/payments/state", jsonReply(stateBody(900, 2, false)));

    restart();
    // Refunded at once, and the cashier told so over the login screen.
    EXPECT_EQ(confirmDeskMessage(), refundedAfterStop()) << logText().right(3000).toStdString();
    EXPECT_EQ(state(), FSM_LOGIN);
    ASSERT_EQ(serviceLines().size(), 1) << logText().right(3000).toStdString();
    const QString returnLine = serviceLines().first();
    EXPECT_EQ(module().controller().currentStateId(), arifmetika::STATE_PASSIVE);
    EXPECT_EQ(module().payments().size(), 1) << "settled only by the closed return receipt";

    // Stopped again before the return receipt was closed: the restored
    // return line is that payment's refund, told again.
    restart();
    EXPECT_EQ(confirmDeskMessage(), refundedAfterStop());
    settle();
    EXPECT_EQ(posts("/payments/state"), 2);
    EXPECT_EQ(serviceLines(), QStringList{returnLine});
}

// Stopped between the sale's registration and its commit: the restart asks
// the service, and the payment it did not commit is refunded at once; the
// cashier, told so, logs in to the return receipt and closes it.
TEST_F(ServicePaymentDesk, ThePaymentARestartRefundsIsShownAtOnceAndClosed)
{
    startServiceDesk();
    login();
    // Cash for the refund in the drawer.
    addMilk();
    addMilk();
    payInCash(QStringLiteral("200.00"));
    ASSERT_TRUE(documentsReach(1)) << state() << logText().right(3000).toStdString();
    leaveCloseScreen();
    payFromTemplate();
    module().markPaymentsRegistered();
    cash->receipt()->removeServicePaymentItems();
    service->on("/payments/state", jsonReply(stateBody(900, 0, false)));

    restart();
    EXPECT_EQ(confirmDeskMessage(), refundedAfterStop()) << logText().right(3000).toStdString();
    ASSERT_EQ(serviceLines().size(), 1);
    EXPECT_TRUE(serviceLines().first().contains(QStringLiteral("№ операции: 900")));
    login();
    EXPECT_EQ(state(), FSM_CHEQUE);
    ASSERT_NO_FATAL_FAILURE(closeReturnReceipt(2));
    EXPECT_TRUE(module().payments().isEmpty());
    EXPECT_TRUE(storedPayments().isEmpty()) << "paylist.dat";
    EXPECT_EQ(posts("/payments/state"), 1);
    EXPECT_EQ(posts("/committedPayments"), 0);

    // Nothing is left for the next start.
    restart();
    settle();
    EXPECT_EQ(state(), FSM_LOGIN);
    EXPECT_TRUE(serviceLines().isEmpty());
    EXPECT_EQ(posts("/payments/state"), 1);
}

TEST_F(ServicePaymentDesk, RestoredLinesWithoutTheirPaymentsAreTakenOut)
{
    startServiceDesk();
    login();
    payFromTemplate();
    ASSERT_EQ(serviceLines().size(), 1);
    // The payment list is gone while the receipt keeps the line.
    module().reset();
    ASSERT_TRUE(module().payments().isEmpty());

    restart();
    EXPECT_TRUE(serviceLines().isEmpty()) << "a line without its payment would be paid and never committed";
}

TEST_F(ServicePaymentDesk, WithTheModuleOffRestoredLinesAreTakenOut)
{
    startServiceDesk();
    login();
    addMilk();
    payFromTemplate();
    ASSERT_EQ(serviceLines().size(), 1);

    // The next start runs without the module: nothing would commit the line.
    window.reset();
    QThreadPool::globalInstance()->waitForDone();
    cash.reset();
    startDesk(QByteArrayLiteral("[ARIFMETIKA]\nEnabled=0\n"));
    EXPECT_TRUE(serviceLines().isEmpty()) << "a line without its module would be paid and never committed";
    EXPECT_EQ(cash->receipt()->items().size(), 1) << "the goods stay";
    EXPECT_TRUE(logText().contains(QStringLiteral("service payment lines of the restored receipt removed")));
}

} // namespace
