// Service payments the service did not commit, on the whole desk: their
// return receipt, what other receipts do to them meanwhile, and a service
// that does not answer.

#include "servicepaymentdesk.h"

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
        }, 8000);
        return ready ? serviceLines().first() : QString();
    }
    int stateRequests() const { return posts("/payments/state"); }
};

TEST_F(ServicePaymentRefund, TheCashierClosesTheReturnReceiptAndTheListEndsEmpty)
{
    startServiceDesk();
    login();
    saleNotCommitted();
    const QString line = returnLine();
    ASSERT_FALSE(line.isEmpty()) << logText().right(4000).toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("№ операции: 900"))) << line.toStdString();
    EXPECT_EQ(cash->receipt()->receiptTotal(0), CashCurrency(10250));
    EXPECT_EQ(module().payments().size(), 1) << "settled only by its closed return receipt";
    EXPECT_EQ(storedPayments().size(), 1);

    const int paperBefore = printed().size();
    closeReturnReceipt(2);
    EXPECT_TRUE(module().payments().isEmpty());
    EXPECT_TRUE(storedPayments().isEmpty()) << "paylist.dat";
    const QString paper = printed().mid(paperBefore);
    EXPECT_TRUE(paper.contains(QStringLiteral("ВОЗВРАТ ПРОДАЖИ"))) << paper.toStdString();
    EXPECT_TRUE(paper.contains(QStringLiteral("Мобильная связь Плюс 9001234567"))) << paper.toStdString();
    EXPECT_FALSE(paper.contains(QStringLiteral("ПРОДАЖА "))) << "the refund is no second sale";
    EXPECT_EQ(posts("/committedPayments"), 1);
    EXPECT_EQ(stateRequests(), 1) << "only the check before the sale's close";

    // The desk sells again, and nothing more is asked of the service.
    addMilk();
    payInCash(QStringLiteral("100.00"));
    EXPECT_TRUE(documentsReach(3)) << logText().right(4000).toStdString();
    EXPECT_TRUE(cash->receipt()->items().isEmpty());
    EXPECT_EQ(stateRequests(), 1);
    EXPECT_EQ(posts("/committedPayments"), 1);
}

} // namespace
