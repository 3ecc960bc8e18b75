// The change of a cash receipt paid to services, on the whole desk: what
// the payment screen refuses, the dialogue in the change-to-account mode,
// and the close the dialogue makes once the change is used up or given up.

#include "servicepaymentdesk.h"

#include "arifmetika/paymentamountwidget.h"
#include "arifmetika/providercategorywidget.h"
#include "arifmetika/templatewidget.h"
#include "reportsystem/receiptdocument.h"
#include "ui/widgets/flattextlabel.h"

#include <QAbstractItemModel>
#include <QRegularExpression>
#include <QTableView>

using namespace servicepeer;
using namespace servicescript;

namespace {

// Only the water company takes part of a change: the phone company's fee
// comes on top, the power company's step is a whole rouble and the gas
// company's minimum is above any change of these tests.
const QByteArray kChangeProviders =
    R"([{"id": "501", "name": "Мобильная связь Плюс", "categoryId": "1", "hasOnePaymentProperty": true,
         "accountFieldName": "Телефон"},
        {"id": "502", "name": "Водоканал", "categoryId": "2", "hasOnePaymentProperty": true, "zeroFee": true,
         "min": 5, "accountFieldName": "Лицевой счёт"},
        {"id": "503", "name": "Электросеть", "categoryId": "2", "hasOnePaymentProperty": true,
         "isFeeIncluded": true, "step": 1, "accountFieldName": "Лицевой счёт"},
        {"id": "504", "name": "Газ", "categoryId": "2", "hasOnePaymentProperty": true, "zeroFee": true,
         "min": 500, "accountFieldName": "Лицевой счёт"}])";
// Templates 72 and 73 share the water company, so the refusal of 73 can come only from its fixed
// amount and not from its provider. Template 72 carries no amount, which leaves the first value on
// the amount page to be worked out from the change.
const QByteArray kChangeTemplates =
    R"({"paymentTemplates": [
        {"templateId": 71, "name": "Мой телефон", "providerId": "501", "accountNumber": "9001234567", "amount": 100},
        {"templateId": 72, "name": "Вода дома", "providerId": "502", "accountNumber": "123456"},
        {"templateId": 73, "name": "Вода дача", "providerId": "502", "accountNumber": "654321", "amount": 30,
         "amountIsFixed": true}]})";

// 89.90 of milk; the terminal's minimum sum is 10.00.
const CashCurrency kMilk(8990);

// Each test starts the desk with startChangeDesk(), then enters the dialogue either from the
// payment screen, through openWithChange(), or from the receipt screen by the service key alone.
// chooseWaterAtHome() and payTheAmountShown() then make one payment, in that order, and the expect
// helpers look at the stored document, the payment screen and the next sale. The service answers
// from fixed replies, so every payment made here has the number 901.
class ServicePaymentChange : public ServicePaymentDesk
{
protected:
    // The base SetUp() runs first because the replies are registered on the service object it
    // leaves behind. Creating the payment and asking its state both answer with the same
    // uncommitted body; only the reply to the commit reports the payment as committed.
    void SetUp() override
    {
        ServicePaymentDesk::SetUp();
        service->on("/terminals/17/providers", jsonReply(kChangeProviders));
        service->on("/paymentTemplatesAndSets", jsonReply(kChangeTemplates));
        service->on("/paymentsFromTemplates", jsonReply(stateBody(901, 0, false)));
        service->on("/payments/state", jsonReply(stateBody(901, 0, false)));
        service->on("/committedPayments", jsonReply(stateBody(901, 1, true)));
    }

    // The change rounded to 10.00; cash and a card may share a receipt.
    void startChangeDesk()
    {
        // ChangeRoundValue has to stay in front of [PAYMENT], so that it falls into the section
        // serviceConfig() ends with. The numbers in Payment0 and Payment1 are the payment indexes
        // the tests compare later: 0 is cash, 1 the card.
        startDesk(serviceConfig()
                  + "ChangeRoundValue=10.00\n[PAYMENT]\nPayment0=Наличными, EMPTY\n"
                    "Payment1=Банковская карта, EMPTY, 1\nSinglePayType=0\n");
        cash->setArifmetikaWidget(window->arifmetikaWidget());
        // The terminal number and the catalogue arrive from the service after the start, so the
        // tests wait for both before they touch a provider. The 4 is the number of entries in
        // kChangeProviders and changes together with it.
        ASSERT_TRUE(testsupport::waitFor([&] {
            return module().terminalId() == 17 && module().storage().providerCount() == 4;
        }, 8000));
        settle();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        login();
    }
    CloseChequeWidget *payScreen() const { return window->closeChequeScreen(); }
    // The printer must have finished the previous slip before the subtotal is asked for. A failed
    // ASSERT ends only this helper and not the calling test, which is why openWithChange() checks
    // the state again after its own steps.
    void toPaymentScreen()
    {
        ASSERT_TRUE(deskkeys::printerIdle(*cash));
        window->subtotalActionSlot();
        settle();
        ASSERT_EQ(state(), FSM_CLOSECHEQUE);
    }
    // Cash entered with Return and then a card amount typed, when given;
    // the line's text; the service key.
    void serviceKeyWith(const QString &line, const QString &cashFirst = QString(), const QString &card = QString())
    {
        if (!cashFirst.isEmpty()) {
            payScreen()->amountLine()->setText(cashFirst);
            QTest::keyClick(payScreen()->amountLine(), Qt::Key_Return);
        }
        // toNext() moves the screen from cash to the card. The card amount then takes the place of
        // the line's text, so a case with a card leaves its line empty.
        if (!card.isEmpty())
            payScreen()->toNext();
        // This text is not confirmed with Return: the service key itself takes the amount standing
        // in the line. With "200" typed and no cash entered before, the dialogue starts with
        // 200.00 received.
        payScreen()->amountLine()->setText(card.isEmpty() ? line : card);
        QTest::keyClick(deskkeys::target(window.get()), Qt::Key_F8, Qt::ShiftModifier);
        settle();
    }
    // Milk, 200.00 in cash and the service key: 110.10 of change.
    void openWithChange()
    {
        addMilk();
        toPaymentScreen();
        serviceKeyWith(QStringLiteral("200"));
        ASSERT_EQ(state(), FSM_ARIFMETIKA);
        // The phone number goes straight to the module's slot instead of being typed. The
        // templates come with a reply from the service, so their state is waited for and not
        // expected at once.
        module().slotLogin(QStringLiteral("9001234567"));
        ASSERT_TRUE(reach(arifmetika::STATE_TEMPLATES)) << logText().right(3000).toStdString();
    }
    QAbstractItemModel *templateRows() const
    {
        return window->arifmetikaWidget()->templatePage()->table()->model();
    }
    // The row found here is passed unchanged to slotTemplateChosenIndex(), so table rows and the
    // module's indexes must agree. Row 0 is the entry for a new provider and not a template. A
    // name that is not in the table gives -1.
    int templateRow(const QString &name) const
    {
        QAbstractItemModel *m = templateRows();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == name)
                return r;
        return -1;
    }
    // Any background supplied by the model counts as grey; the colour itself is not compared. A
    // row that can be chosen supplies none.
    bool greyed(QAbstractItemModel *m, int row) const { return m->index(row, 0).data(Qt::BackgroundRole).isValid(); }
    arifmetika::PaymentAmountWidget *amountPage() const { return window->arifmetikaWidget()->amountPage(); }
    QLineEdit *amountField() const { return amountPage()->amountField(); }
    void amountKey(Qt::Key k)
    {
        QTest::keyClick(amountField(), k);
        settle();
    }
    // The template of the water at home chosen, on the amount page.
    void chooseWaterAtHome()
    {
        ASSERT_EQ(module().controller().currentStateId(), arifmetika::STATE_TEMPLATES);
        module().slotTemplateChosenIndex(templateRow(QStringLiteral("Вода дома")));
        ASSERT_TRUE(reach(arifmetika::STATE_SET_PAYMENT_AMOUNT));
        settle();
    }
    // The amount field's text confirmed on the amount and confirmation pages.
    void payTheAmountShown()
    {
        amountKey(Qt::Key_Return);
        ASSERT_TRUE(reach(arifmetika::STATE_PAYMENT_CONFIRMATION)) << logText().right(3000).toStdString();
        // Nothing is waited for after the confirmation, because what follows depends on the
        // change: a payment that uses it up goes on to the close, while one that leaves a rest
        // returns to the templates. The caller waits for the outcome it expects.
        module().slotWidgetAffirm();
    }
    // A total line of the receipt paper: its caption, blanks, "=" and the sum.
    static bool paperLine(const QString &paper, const char *caption, const char *sum)
    {
        // The "=" directly before the sum and the line break directly after it keep a part of a
        // longer number from matching: a line ending in "=110.10" does not pass for 10.10. The sum
        // is escaped so that its point matches only a point.
        const QRegularExpression line(QString::fromUtf8(caption) + QStringLiteral(" +=")
                                      + QRegularExpression::escape(QString::fromUtf8(sum)) + QLatin1Char('\n'));
        return line.match(paper).hasMatch();
    }
    // The result is null when nothing has been stored yet and also when the newest document is not
    // a receipt, so callers check it before use.
    const ReceiptDocument *lastReceipt() const
    {
        const int n = cash->docStorage().documentCount();
        return n > 0 ? dynamic_cast<const ReceiptDocument *>(cash->docStorage().documentAt(n - 1)) : nullptr;
    }
    // The receipt the module closed is paid with the cash the customer gave.
    void expectClosedWithCash(const CashCurrency &cashGiven)
    {
        const ReceiptDocument *document = lastReceipt();
        ASSERT_NE(document, nullptr);
        // One payment of index 0 means cash alone. Its amount is the sum handed over and is not
        // reduced by what goes back: it stays 200.00 even when 90.00 is returned.
        ASSERT_EQ(document->payments().count(), 1);
        EXPECT_EQ(document->payments().indexAt(0), 0);
        EXPECT_EQ(document->payments().amountAt(0), cashGiven);
    }
    // The payment screen shows the cash to give back, as after any cash
    // close, until the cashier leaves it.
    void expectChangeShown(const CashCurrency &change)
    {
        // The payment screen alone is not enough to wait for: the module drops its payments only
        // once the commit is settled. With both conditions met, the callers can count the requests
        // without racing the service.
        ASSERT_TRUE(testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return state() == FSM_CLOSECHEQUE && module().payments().isEmpty();
        }, 8000)) << state() << logText().right(3000).toStdString();
        // The 200.00 received is part of the expected text, so this helper fits only receipts paid
        // with that sum.
        EXPECT_EQ(payScreen()->messageLine()->text(),
                  QStringLiteral("Всего получено : 200.00;  сдача : ") + change.toString());
        EXPECT_TRUE(payScreen()->isLocked());
        EXPECT_EQ(cash->receipt()->itemCount(), 0);
    }
    // The next customer buys milk for cash as usual.
    void expectNextSaleWorks()
    {
        // The screen is still locked with the last customer's change and has to be left before
        // goods can be added. The new sale is counted from the documents already stored, and
        // 100.00 for 89.90 of milk gives 10.10 back. The final count of one commit means that this
        // helper belongs after exactly one committed service payment.
        leaveCloseScreen();
        const int before = cash->docStorage().documentCount();
        addMilk();
        payInCash(QStringLiteral("100.00"));
        ASSERT_TRUE(documentsReach(before + 1)) << logText().right(3000).toStdString();
        expectClosedWithCash(CashCurrency(10000));
        EXPECT_EQ(payScreen()->messageLine()->text(), QStringLiteral("Всего получено : 100.00;  сдача : 10.10"));
        EXPECT_TRUE(module().payments().isEmpty());
        EXPECT_EQ(posts("/committedPayments"), 1) << "nothing more to commit";
    }
};

// The four cases cover the separate reasons for a refusal. 50.00 in cash and 39.90 by card do
// cover 89.90, but not in cash alone; 50.00 alone is less than the receipt; 95.00 leaves 5.10 and
// 99.89 leaves 9.99, one kopeck under the minimum of 10.00.
TEST_F(ServicePaymentChange, ThePaymentScreenRefusesWhatCannotPayTheChange)
{
    startChangeDesk();
    addMilk();
    struct Case
    {
        const char *line;
        const char *cashFirst;
        const char *card;
        const char *message;
    };
    // 89.90 due and 10.00 the least the service takes: 99.90 at least.
    const Case cases[] = {
        {"", "50", "39.90", "Сдача на счет доступна только при наличной оплате"},
        {"", "50", "", "Сумма оплаты недостаточна"},
        {"95", "", "", "Сумма сдачи недостаточна"},
        {"99.89", "", "", "Сумма сдачи недостаточна"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        toPaymentScreen();
        serviceKeyWith(QString::fromUtf8(c.line), QString::fromUtf8(c.cashFirst), QString::fromUtf8(c.card));
        EXPECT_EQ(state(), FSM_CLOSECHEQUE);
        EXPECT_EQ(payScreen()->messageLine()->text().toStdString(), c.message);
        // Cancelling drops the money entered but keeps the milk, so the cases do not add up. Were
        // the 50.00 of the second case still there, the 95.00 of the third would make 145.00 and
        // leave enough change.
        window->cancelActionSlot();
        settle();
        ASSERT_EQ(state(), FSM_CHEQUE);
    }
    EXPECT_FALSE(logText().contains(QStringLiteral("SET EXTENDED MODE")));
    EXPECT_FALSE(logText().contains(QStringLiteral("SET SIMPLE MODE"))) << "no dialogue began";
    EXPECT_EQ(cash->docStorage().documentCount(), 0);
    EXPECT_EQ(cash->receipt()->itemCount(), 1);
}

TEST_F(ServicePaymentChange, EnoughCashOpensTheDialogueForTheChange)
{
    startChangeDesk();
    openWithChange();
    EXPECT_TRUE(logText().contains(QStringLiteral("SET EXTENDED MODE total amt:89.90, got amt:200.00")));
    EXPECT_TRUE(module().isExtendedMode());
    EXPECT_EQ(module().remainingChange(), CashCurrency(11010));

    // Only the template whose provider takes part of a change is white.
    QAbstractItemModel *rows = templateRows();
    EXPECT_TRUE(greyed(rows, templateRow(QStringLiteral("Мой телефон")))) << "the fee comes on top";
    EXPECT_TRUE(greyed(rows, templateRow(QStringLiteral("Вода дача")))) << "a fixed amount";
    EXPECT_FALSE(greyed(rows, templateRow(QStringLiteral("Вода дома"))));

    struct Refusal
    {
        const char *name;
        const char *reason;
    };
    const Refusal refusals[] = {
        {"Мой телефон", "Комиссия не включена в сумму платежа"},
        {"Вода дача", "Шаблон с фиксированнной суммой"},
    };
    // A refusal shows its message and leaves the dialogue on the templates, so the next template
    // can be chosen without any step in between.
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.name);
        module().slotTemplateChosenIndex(templateRow(QString::fromUtf8(r.name)));
        EXPECT_EQ(confirmMessage(),
                  QStringLiteral("Невозможно оплатить\nв текущем режиме:\n") + QString::fromUtf8(r.reason));
        ASSERT_EQ(module().controller().currentStateId(), arifmetika::STATE_TEMPLATES);
    }

    // A new provider: the catalogue greys those that cannot take part of
    // the change, and choosing one is refused.
    module().slotTemplateChosenIndex(0);
    ASSERT_TRUE(reach(arifmetika::STATE_CHOOSE_CATEGORY));
    module().slotCategoryChosen(QStringLiteral("777"), -1);
    ASSERT_TRUE(reach(arifmetika::STATE_CHOOSE_PROVIDER));
    settle();
    QAbstractItemModel *providers = window->arifmetikaWidget()->providerPage()->table()->model();
    QMap<QString, int> providerRows;
    for (int r = 0; r < providers->rowCount(); ++r)
        providerRows.insert(providers->index(r, 0).data().toString(), r);
    // The count is checked before the rows are used, because QMap::value() answers 0 for an
    // unknown name and a missing provider would then be taken for the first row.
    ASSERT_EQ(providerRows.size(), 4);
    const Refusal providerRefusals[] = {
        {"Мобильная связь Плюс", "Комиссия не включена в сумму платежа"},
        {"Электросеть", "Шаг суммы платежа больше 1 копейки"},
        {"Газ", "Сдача меньше суммы минимального платежа для данной услуги"},
    };
    for (const Refusal &r : providerRefusals) {
        SCOPED_TRACE(r.name);
        const int row = providerRows.value(QString::fromUtf8(r.name));
        EXPECT_TRUE(greyed(providers, row));
        // On the first pass the provider page is already open; later passes arrive from the
        // category page. The rows were read once before the loop, so the catalogue must keep its
        // order each time it is opened.
        module().slotCategoryChosen(QStringLiteral("777"), -1);
        ASSERT_TRUE(reach(arifmetika::STATE_CHOOSE_PROVIDER));
        module().slotProviderChosen(row);
        EXPECT_EQ(confirmMessage(), QStringLiteral("Невозможно создать шаблон для данной услуги\nв текущем режиме:\n")
                                        + QString::fromUtf8(r.reason));
        ASSERT_EQ(module().controller().currentStateId(), arifmetika::STATE_TEMPLATES);
        // A refused provider throws the dialogue back to the templates and not to the catalogue.
        // Row 0 starts the choice of a new provider again for the next pass.
        module().slotTemplateChosenIndex(0);
        ASSERT_TRUE(reach(arifmetika::STATE_CHOOSE_CATEGORY));
    }
    EXPECT_FALSE(greyed(providers, providerRows.value(QStringLiteral("Водоканал"))));
    EXPECT_EQ(posts("/paymentsFromTemplates"), 0);
}

TEST_F(ServicePaymentChange, TheAmountIsBoundByTheChangeInStepsOfTheRounding)
{
    startChangeDesk();
    openWithChange();
    chooseWaterAtHome();
    ASSERT_EQ(window->arifmetikaWidget()->currentPage(), int(arifmetika::MainWidget::PAGE_AMOUNT));
    EXPECT_TRUE(amountPage()->isExtended());
    EXPECT_TRUE(deskkeys::shows(amountPage(), QStringLiteral("Сдача по чеку:")));
    EXPECT_TRUE(deskkeys::shows(amountPage(), QStringLiteral("110.10")));

    // 110.10 of change in steps of 10.00 that leave whole tens, from the
    // first step above the provider's 5.00: 10.10 up to 110.10.
    struct Step
    {
        Qt::Key key;
        const char *amount;
        const char *remaining;
    };
    // The smallest sum that leaves whole tens is 0.10, which is under the provider's 5.00, so the
    // page opens at 10.10. The range is a ring: Down from 10.10 goes to 110.10, and Up from
    // 110.10, where 120.10 would exceed the change, goes back to 10.10.
    const Step steps[] = {
        {Qt::Key_unknown, "10.10", "100.00"},
        {Qt::Key_Up, "20.10", "90.00"},
        {Qt::Key_Down, "10.10", "100.00"},
        {Qt::Key_Down, "110.10", "0.00"}, // below the first step: the whole change
        {Qt::Key_Up, "10.10", "100.00"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.amount);
        // Key_unknown marks the first row, which checks the amount the page opens with before any
        // key is pressed.
        if (s.key != Qt::Key_unknown)
            amountKey(s.key);
        EXPECT_EQ(amountField()->text(), QString::fromUtf8(s.amount));
        EXPECT_EQ(module().amount().remainingAmount().toString(), QString::fromUtf8(s.remaining));
        EXPECT_TRUE(deskkeys::shows(amountPage(), QString::fromUtf8(s.remaining)));
    }

    // More than the change is typed as the change at most.
    amountKey(Qt::Key_5);
    amountKey(Qt::Key_0);
    amountKey(Qt::Key_0);
    // The steps above ended at 10.10, so the 110.10 here can come only from the typed 500 being
    // cut down to the change.
    EXPECT_EQ(amountField()->text(), QStringLiteral("110.10"));
    EXPECT_EQ(module().amount().remainingAmount(), CashCurrency());
}

TEST_F(ServicePaymentChange, ThePaymentThatUsesUpTheChangeClosesTheReceiptWithTheCashGiven)
{
    startChangeDesk();
    openWithChange();
    chooseWaterAtHome();
    amountKey(Qt::Key_Down); // the whole change
    ASSERT_EQ(amountField()->text(), QStringLiteral("110.10"));
    payTheAmountShown();

    // No way back to the templates: the state check, the close and the
    // commit follow at once.
    ASSERT_TRUE(documentsReach(1)) << logText().right(4000).toStdString();
    expectChangeShown(CashCurrency());
    // The list is cut at the creation of the payment, which leaves out the requests of the start
    // and the login. Comparing the whole rest checks the order and also that no further request
    // follows the commit.
    EXPECT_EQ(service->paths(QByteArrayLiteral("/")).mid(service->paths(QByteArrayLiteral("/")).indexOf(
                  QByteArrayLiteral("POST /paymentsFromTemplates"))),
              (QList<QByteArray>{"POST /paymentsFromTemplates", "GET /payments/state", "POST /committedPayments"}));
    expectClosedWithCash(CashCurrency(20000));
    const ReceiptDocument *document = lastReceipt();
    ASSERT_EQ(document->items().size(), 1);
    ASSERT_EQ(document->services().size(), 1);
    // 89.90 of milk and 110.10 for water make exactly the 200.00 received, which is why the paper
    // has no line for change.
    EXPECT_EQ(document->subTotal(), kMilk + CashCurrency(11010));
    const QString paper = printed();
    EXPECT_TRUE(paperLine(paper, "ПОДЫТОГ ПО УСЛУГАМ", "110.10")) << paper.toStdString();
    EXPECT_TRUE(paperLine(paper, "НАЛИЧНЫМИ", "200.00")) << paper.toStdString();
    EXPECT_FALSE(paper.contains(QStringLiteral("СДАЧА"))) << "nothing left in cash";
    // The stored list has to be empty like the one in memory, since a payment left in it would be
    // taken up again at the next start.
    EXPECT_TRUE(storedPayments().isEmpty());

    expectNextSaleWorks();
}

TEST_F(ServicePaymentChange, CancelOnTheTemplatesClosesWithTheChangeLeftInCash)
{
    startChangeDesk();
    openWithChange();
    chooseWaterAtHome();
    amountKey(Qt::Key_Up); // 20.10: 90.00 stays for the customer
    ASSERT_EQ(amountField()->text(), QStringLiteral("20.10"));
    payTheAmountShown();
    // 110.10 less 20.10 leaves 90.00, so the dialogue returns to the templates for another
    // payment. The water is already a line of the receipt, but no document is stored and the
    // receipt stays open.
    ASSERT_TRUE(reach(arifmetika::STATE_TEMPLATES)) << logText().right(3000).toStdString();
    settle();
    EXPECT_EQ(module().remainingChange(), CashCurrency(9000));
    EXPECT_EQ(serviceLines().size(), 1);
    EXPECT_EQ(cash->docStorage().documentCount(), 0);

    // The cashier gives up the rest of the change for services.
    window->cancelActionSlot();
    // In this mode cancelling on the templates closes the receipt with the cash already received,
    // whereas a dialogue opened from the receipt screen is merely left.
    ASSERT_TRUE(documentsReach(1)) << logText().right(4000).toStdString();
    expectChangeShown(CashCurrency(9000));
    EXPECT_EQ(posts("/payments/state"), 1);
    EXPECT_EQ(posts("/committedPayments"), 1);
    expectClosedWithCash(CashCurrency(20000));
    // 89.90 and 20.10 make 110.00, and the other 90.00 of the 200.00 goes back in cash.
    EXPECT_EQ(lastReceipt()->subTotal(), kMilk + CashCurrency(2010));
    const QString paper = printed();
    EXPECT_TRUE(paperLine(paper, "ПОДЫТОГ ПО УСЛУГАМ", "20.10")) << paper.toStdString();
    EXPECT_TRUE(paperLine(paper, "НАЛИЧНЫМИ", "200.00")) << paper.toStdString();
    EXPECT_TRUE(paperLine(paper, "СДАЧА", "90.00")) << "the rest of the change in cash";

    expectNextSaleWorks();
}

// The same key pressed on the receipt screen, before any money is entered, opens the dialogue in
// its simple mode. There is no change to divide, so the phone template is not grey and the amount
// page has no extended part.
TEST_F(ServicePaymentChange, FromTheReceiptScreenPaymentsAreSoldWithoutTheChange)
{
    startChangeDesk();
    addMilk();
    QTest::keyClick(deskkeys::target(window.get()), Qt::Key_F8, Qt::ShiftModifier);
    settle();
    ASSERT_EQ(state(), FSM_ARIFMETIKA);
    EXPECT_TRUE(logText().contains(QStringLiteral("SET SIMPLE MODE")));
    module().slotLogin(QStringLiteral("9001234567"));
    ASSERT_TRUE(reach(arifmetika::STATE_TEMPLATES));
    EXPECT_FALSE(greyed(templateRows(), templateRow(QStringLiteral("Мой телефон")))) << "no change to split";
    chooseWaterAtHome();
    EXPECT_FALSE(amountPage()->isExtended());
    amountKey(Qt::Key_2);
    amountKey(Qt::Key_0);
    // 20.00 is accepted as typed: the steps that allow 10.10 or 20.10 belong to the change and do
    // not apply here.
    ASSERT_EQ(amountField()->text(), QStringLiteral("20.00"));
    payTheAmountShown();
    ASSERT_TRUE(reach(arifmetika::STATE_TEMPLATES)) << logText().right(3000).toStdString();
    settle();
    ASSERT_EQ(serviceLines().size(), 1) << "the line comes from the service screen";

    // Cancel leaves the dialogue; the cashier closes the receipt as usual.
    window->cancelActionSlot();
    settle();
    ASSERT_EQ(state(), FSM_CHEQUE);
    // Leaving the dialogue asks the service nothing about the payment.
    EXPECT_EQ(posts("/payments/state"), 0);
    payInCash(QStringLiteral("200.00"));
    ASSERT_TRUE(documentsReach(1)) << logText().right(4000).toStdString();
    // The document is stored before the commit is settled, so the payment list is waited for
    // separately and the commits are counted only afterwards.
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return module().payments().isEmpty();
    }, 8000)) << logText().right(3000).toStdString();
    EXPECT_EQ(posts("/committedPayments"), 1);
    expectClosedWithCash(CashCurrency(20000));
    // The receipt comes to 89.90 and 20.00, together 109.90, which leaves 90.10 of the 200.00.
    EXPECT_TRUE(paperLine(printed(), "СДАЧА", "90.10"));
}

} // namespace
