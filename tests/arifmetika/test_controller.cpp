// The service-payment dialogue against a module played by the test.
#include "arifmetika/controller.h"

#include "arifmetika/mainwidget.h"
#include "support/logcapture.h"

#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

using namespace arifmetika;

namespace {

// Stands in for everything the controller drives. The request methods only record a name and
// report whether the request started; the outcome comes later as an event that the test sends. The
// fields in the first group are set by the test before or between events, the second group is
// filled by the dialogue's calls.
struct FakeModule : DialogueOperations
{
    // What the module answers.
    bool started = true;
    // False sends the dialogue to the category page once the templates request succeeds, as there
    // is no list to show.
    bool templates = true;
    // Returned by setCurrentPaymentAmount(). True takes ENTER on the amount page straight to the
    // confirmation; false puts the fee request in between.
    bool amountNeedsNoFee = true;
    // In this mode a created payment is followed by a look at the remaining change: zero goes on
    // to the state check, anything left returns to the templates.
    bool extended = false;
    CashCurrency change;
    // Empty means the service accepted the payment. With a text here, even a creation request
    // answered by EVENT_NO_ERROR ends in the error message, and the payment is not added.
    QString paymentError;
    int payments = 0;     // in the receipt
    int cursor = 0;       // payments still to iterate after the current one
    // A non-empty text makes the dialogue announce these payments after the state check, in place
    // of closing the receipt.
    QString failed;
    QString unconfirmed;   // payments whose commit the service left untold
    bool refundable = true; // payments left after a commit round are refunded
    // What the dialogue did.
    QStringList calls;
    // Pages in the order shown. A test that cares about one step clears the list first or looks at
    // the last entry.
    QList<int> pages;
    QString message;
    // One entry for each end of the dialogue, true when it ended with a refund. A list rather than
    // a flag, so a dialogue that ends twice is noticed.
    QList<bool> finished;
    // Runs inside addCurrentPayment(), while the controller is still handling an event. It lets a
    // test send a second event from within the first.
    std::function<void()> onAddPayment;

    // The name is recorded even when the start is refused, so calls lists attempts, not successful
    // starts. No answer is generated here: while started is true, the dialogue waits until the
    // test sends the next event.
    bool request(const char *name)
    {
        calls << QLatin1String(name);
        return started;
    }
    bool processActionGetTemplates() override { return request("templates"); }
    bool processActionCreateCustomerSpace() override { return request("space"); }
    bool processActionDeletePaymentTemplate() override { return request("delete"); }
    bool processActionCreatePaymentTemplate() override { return request("createTemplate"); }
    bool processActionCreatePayment() override { return request("createPayment"); }
    bool processActionGetPaymentFee() override { return request("fee"); }
    // The cursor moves before the result is known, so hasMorePayments() speaks of the payments
    // after this one. With two payments it goes 2, 1 on the first commit, 0 on the second, and
    // then the round is over.
    bool processActionCommitPayments() override
    {
        --cursor;
        return request("commit");
    }
    // Steps the same cursor as the commit does; the two rounds share it, so
    // startPaymentIteration() has to rewind it between them.
    bool processActionGetPaymentStates() override
    {
        --cursor;
        return request("state");
    }
    bool processActionGetMobileOperator() override { return request("operator"); }
    void cancelRequest() override { calls << QStringLiteral("cancel"); }
    // Appears on the second line of the request error messages, after the dialogue's own heading,
    // as the expected texts in kCases show.
    QString errorText() const override { return QStringLiteral("Нет связи"); }
    void showPage(int page) override { pages << page; }
    void setWaitText(const QString &) override {}
    // Keeps the latest text only, and it stays after the message page is left. This is why a road
    // that ends in STATE_PASSIVE can still check its message.
    void setMessage(const QString &text) override { message = text; }
    void setTemplateDeleteMode(bool on) override { calls << QStringLiteral("deleteMode %1").arg(on); }
    void selectTemplateRow(int) override {}
    void askDeleteConfirmation() override { calls << QStringLiteral("ask"); }
    void removeCurrentTemplate() override { calls << QStringLiteral("removeTemplate"); }
    void resetCategoryPage() override {}
    void showProvidersOfCategory() override { calls << QStringLiteral("providers"); }
    void prepareAmountEntry() override {}
    bool setCurrentPaymentAmount() override { return amountNeedsNoFee; }
    void preparePaymentConfirmation() override { calls << QStringLiteral("slip"); }
    QString currentPaymentErrorText() const override { return paymentError; }
    // The count goes up before the hook runs, so an event sent from the hook already finds the
    // payment in the receipt.
    void addCurrentPayment() override
    {
        calls << QStringLiteral("add");
        ++payments;
        if (onAddPayment)
            onAddPayment();
    }
    bool isExtendedMode() const override { return extended; }
    CashCurrency remainingChange() const override { return change; }
    bool hasTemplates() const override { return templates; }
    bool hasPayments() const override { return payments > 0; }
    // Rewinds to the full count and returns false for an empty receipt, in which case there is
    // nothing to ask about or commit.
    bool startPaymentIteration() override
    {
        cursor = payments;
        return payments > 0;
    }
    bool hasMorePayments() const override { return cursor > 0; }
    QString failedPaymentsText() const override { return failed; }
    QString unconfirmedPaymentsText() const override { return unconfirmed; }
    // Commits do not lower payments, so by default the fake reports every payment as left over
    // after the round. Tests that expect no refund set refundable to false.
    bool hasPaymentsToRefund() const override { return refundable && payments > 0; }
    // Only recorded: payments keeps its value, so hasPayments() stays true after the removal.
    void removeFailedPayments() override { calls << QStringLiteral("removeFailed"); }
    // Like the requests, closing has no result here. The test sends EVENT_NO_ERROR for a closed
    // receipt or EVENT_UNKNOWN_ERROR for a failed one.
    void emitCloseCheque() override { calls << QStringLiteral("close"); }
    void refund() override { calls << QStringLiteral("refund"); }
    void emitFinishProcess(bool refunded) override { finished << refunded; }
};

using Step = std::pair<EventId, const char *>;

// One row of the table: the module's answers, the events to send and the expected end. The events
// mix what the user does with what comes back from requests, because the controller receives both
// through processEvent().
struct Case
{
    // Serves readers of the table only; the generated test names use the row's index.
    const char *name;
    std::function<void(FakeModule &)> setup;
    // Each step pairs an event with the text it carries, such as the reason for a refused code.
    // The text is empty where the event has none.
    QList<Step> road;  // from a fresh dialogue
    StateId state;     // where it ends
    // Its meaning depends on the state. In STATE_MESSAGE it is the state to enter when the message
    // is dismissed; in STATE_PASSIVE it can be a finish code such as FINISH_REJECTED or
    // FINISH_REFUNDED.
    int value;         // the state's transition value
    // Compared as a whole, so an empty list demands that the dialogue has not reported an end.
    QList<bool> finished;
    const char *message; // part of the last message, or null
};

// To read a road, match each answer with the request before it. For the close with two payments:
// EVENT_CLOSE_CHEQUE asks the first state, the next three EVENT_NO_ERROR lead to the second state,
// the close and the first commit, and the last one starts the second commit. The road stops there
// with that commit unanswered, hence STATE_COMMIT_PAYMENT.
const Case kCases[] = {
    {"cancel before login ends the dialogue in place", nullptr, {{EVENT_CANCEL, ""}}, STATE_PASSIVE, 0, {false}, nullptr},
    {"close without payments ends it and asks nothing", nullptr, {{EVENT_CLOSE_CHEQUE, ""}}, STATE_PASSIVE, 0, {false},
     nullptr},
    {"refused code: message back to the login", nullptr,
     {{EVENT_INVALID_AUTH_CREDENTIALS, "Неверный номер телефона"}, {EVENT_ENTER, ""}}, STATE_PASSIVE, 0, {},
     "Неверный номер телефона"},
    {"a login that cannot start: message, login again", [](FakeModule &m) { m.started = false; },
     {{EVENT_ENTER, ""}, {EVENT_CANCEL, ""}}, STATE_PASSIVE, 0, {}, "Ошибка запуска запроса списка шаблонов"},
    {"templates shown", nullptr, {{EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}}, STATE_TEMPLATES, 0, {}, nullptr},
    {"no templates: the category page", [](FakeModule &m) { m.templates = false; },
     {{EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}}, STATE_CHOOSE_CATEGORY, 0, {}, nullptr},
    {"unknown customer: space, then templates", nullptr,
     {{EVENT_ENTER, ""}, {EVENT_CUST_AUTH_FAIL, ""}, {EVENT_NO_ERROR, ""}, {EVENT_NO_ERROR, ""}}, STATE_TEMPLATES, 0,
     {}, nullptr},
    {"failed templates request: error message", nullptr, {{EVENT_ENTER, ""}, {EVENT_UNKNOWN_ERROR, ""}},
     STATE_MESSAGE, STATE_PASSIVE, {}, "Ошибка при запросе на получение шаблонов платежей:\nНет связи"},
    {"cancelling the templates ends the dialogue", nullptr,
     {{EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}, {EVENT_CANCEL, ""}}, STATE_PASSIVE, FINISH_REJECTED, {false}, nullptr},
    {"deletion: question, request, back to the list", nullptr,
     {{EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}, {EVENT_DELETE_TEMPLATE, ""}, {EVENT_CHOSEN_TEMPLATE, ""},
      {EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}},
     STATE_TEMPLATES, 0, {}, nullptr},
    {"delete mode: any choice asks, cancel leaves it", nullptr,
     {{EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}, {EVENT_DELETE_TEMPLATE, ""}, {EVENT_INVALID_TEMPLATE_CHOSEN, "x"},
      {EVENT_CANCEL, ""}},
     STATE_TEMPLATES, 0, {}, nullptr},
    {"template payment: amount, confirmation, creation, back to the list", nullptr,
     {{EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}, {EVENT_CHOSEN_TEMPLATE, ""}, {EVENT_ENTER, ""}, {EVENT_ENTER, ""},
      {EVENT_NO_ERROR, ""}},
     STATE_TEMPLATES, 0, {}, nullptr},
    {"a fixed amount asks the fee first", nullptr,
     {{EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}, {EVENT_CHOSEN_TEMPLATE_FIXED_AMOUNT, ""}, {EVENT_NO_ERROR, ""}},
     STATE_PAYMENT_CONFIRMATION, 0, {}, nullptr},
    {"an amount that needs a fee", [](FakeModule &m) { m.amountNeedsNoFee = false; },
     {{EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}, {EVENT_CHOSEN_TEMPLATE, ""}, {EVENT_ENTER, ""}}, STATE_GET_PAYMENT_FEE,
     0, {}, nullptr},
    {"amount cancel goes back to the templates for a template", nullptr,
     {{EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}, {EVENT_CHOSEN_TEMPLATE, ""}, {EVENT_CANCEL, ""}}, STATE_TEMPLATES, 0, {},
     nullptr},
    {"amount cancel goes back to the categories for a new provider", nullptr,
     {{EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}, {EVENT_CREATE_TEMPLATE, ""}, {EVENT_CATEGORY_CHOSEN, ""},
      {EVENT_PROVIDER_CHOSEN, ""}, {EVENT_CANCEL, ""}},
     STATE_CHOOSE_CATEGORY, 0, {}, nullptr},
    {"new provider: the template is created before the payment", nullptr,
     {{EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}, {EVENT_CREATE_TEMPLATE, ""}, {EVENT_CATEGORY_CHOSEN, ""},
      {EVENT_PROVIDER_CHOSEN, ""}, {EVENT_ENTER, ""}, {EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}},
     STATE_CREATE_PAYMENT, 0, {}, nullptr},
    {"a phone number: operator looked up, then the providers", nullptr,
     {{EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}, {EVENT_CREATE_TEMPLATE, ""}, {EVENT_MNP_PROVIDER, ""},
      {EVENT_CATEGORY_CHOSEN, ""}, {EVENT_NO_ERROR, ""}},
     STATE_CHOOSE_PROVIDER, 0, {}, nullptr},
    {"an unknown customer at the payment is a failed creation", nullptr,
     {{EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}, {EVENT_CHOSEN_TEMPLATE, ""}, {EVENT_ENTER, ""}, {EVENT_ENTER, ""},
      {EVENT_CUST_AUTH_FAIL, ""}},
     STATE_MESSAGE, STATE_TEMPLATES, {}, "Ошибка при запросе на создание платежа:\nНет связи"},
    {"a payment the service failed is not added", [](FakeModule &m) { m.paymentError = QStringLiteral("Счет закрыт"); },
     {{EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}, {EVENT_CHOSEN_TEMPLATE, ""}, {EVENT_ENTER, ""}, {EVENT_ENTER, ""},
      {EVENT_NO_ERROR, ""}},
     STATE_MESSAGE, STATE_TEMPLATES, {}, "Ошибка при запросе на создание платежа:\nСчет закрыт"},
    {"change paid out whole: on to the state check", [](FakeModule &m) { m.extended = true; },
     {{EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}, {EVENT_CHOSEN_TEMPLATE, ""}, {EVENT_ENTER, ""}, {EVENT_ENTER, ""},
      {EVENT_NO_ERROR, ""}},
     STATE_GET_PAYMENT_STATE, 0, {}, nullptr},
    {"change left: back to the templates",
     [](FakeModule &m) {
         m.extended = true;
         // Any non-zero change will do. The previous row walks the same road with zero change and
         // ends in the state check instead.
         m.change = CashCurrency(5000);
     },
     {{EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}, {EVENT_CHOSEN_TEMPLATE, ""}, {EVENT_ENTER, ""}, {EVENT_ENTER, ""},
      {EVENT_NO_ERROR, ""}},
     STATE_TEMPLATES, 0, {}, nullptr},
    {"close: states, close, commits, done", [](FakeModule &m) { m.payments = 2; },
     {{EVENT_CLOSE_CHEQUE, ""}, {EVENT_NO_ERROR, ""}, {EVENT_NO_ERROR, ""}, {EVENT_NO_ERROR, ""},
      {EVENT_NO_ERROR, ""}},
     STATE_COMMIT_PAYMENT, 0, {}, nullptr},
    {"failed payments found before the close end the dialogue",
     [](FakeModule &m) {
         m.payments = 1;
         // The single payment is already found bad when its state arrives, so that answer leads to
         // the message, and ENTER then ends the dialogue as rejected with no close event in the
         // road.
         m.failed = QStringLiteral("№1 (МТС 100.00):\nотказ\n");
     },
     {{EVENT_CLOSE_CHEQUE, ""}, {EVENT_NO_ERROR, ""}, {EVENT_ENTER, ""}}, STATE_PASSIVE, FINISH_REJECTED, {false},
     "будут удалены следующие некорректные платежи:\n№1"},
    {"a failed close ends the dialogue", [](FakeModule &m) { m.payments = 1; },
     {{EVENT_CLOSE_CHEQUE, ""}, {EVENT_NO_ERROR, ""}, {EVENT_UNKNOWN_ERROR, ""}, {EVENT_CANCEL, ""}}, STATE_PASSIVE,
     FINISH_REJECTED, {false}, "Ошибка при закрытии чека."},
    {"uncommitted payments are refunded", [](FakeModule &m) { m.payments = 1; },
     {{EVENT_CLOSE_CHEQUE, ""}, {EVENT_NO_ERROR, ""}, {EVENT_NO_ERROR, ""}, {EVENT_NO_ERROR, ""}, {EVENT_ENTER, ""},
      {EVENT_NO_ERROR, ""}},
     STATE_PASSIVE, FINISH_REFUNDED, {true}, "чек возврата продажи"},
    {"commits the service left untold are named and kept",
     [](FakeModule &m) {
         m.payments = 1;
         m.unconfirmed = QStringLiteral("№1 (МТС 100.00):\nнет ответа\n");
         // Nothing may be refunded while the outcome of the commit is unknown. ENTER on the
         // message therefore ends the dialogue with false, where the refund row needs one more
         // answer.
         m.refundable = false;
     },
     {{EVENT_CLOSE_CHEQUE, ""}, {EVENT_NO_ERROR, ""}, {EVENT_NO_ERROR, ""}, {EVENT_NO_ERROR, ""}, {EVENT_ENTER, ""}},
     STATE_PASSIVE, FINISH_REJECTED, {false}, "Не получен ответ о подтверждении платежей:\n№1"},
    {"untold commits named, the refused ones refunded",
     [](FakeModule &m) {
         m.payments = 2;
         // Here refundable keeps its default, so both notices apply. They are joined into one
         // message with a blank line between them, and ENTER starts the refund, whose answer ends
         // the dialogue with true.
         m.unconfirmed = QStringLiteral("№1 (МТС 100.00):\nнет ответа\n");
     },
     {{EVENT_CLOSE_CHEQUE, ""}, {EVENT_NO_ERROR, ""}, {EVENT_NO_ERROR, ""}, {EVENT_NO_ERROR, ""},
      {EVENT_NO_ERROR, ""}, {EVENT_NO_ERROR, ""}, {EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}},
     STATE_PASSIVE, FINISH_REFUNDED, {true},
     "Состояние будет запрошено при следующем входе.\n\nВ процессе подтверждения платежей"},
    {"payments left registered are asked about first",
     [](FakeModule &m) {
         m.payments = 1;
         // Equals payments, the value a fresh iteration would start from. The single state request
         // brings it to 0, so one answer completes the check.
         m.cursor = 1;
         m.refundable = false;
     },
     {{EVENT_CHECK_PAYMENTS, ""}, {EVENT_NO_ERROR, ""}}, STATE_PASSIVE, FINISH_REJECTED, {false}, nullptr},
    {"asking about them cannot start", [](FakeModule &m) {
         m.payments = 1;
         m.cursor = 1;
         // No request is under way after the refusal, so the second event is the user dismissing
         // the message, not an answer.
         m.started = false;
     },
     {{EVENT_CHECK_PAYMENTS, ""}, {EVENT_ENTER, ""}}, STATE_PASSIVE, FINISH_REJECTED, {false},
     "Ошибка запуска запроса состояния платежа."},
    {"unlisted events change nothing", nullptr,
     {{EVENT_ENTER, ""}, {EVENT_NO_ERROR, ""}, {EVENT_PROVIDER_CHOSEN, ""}, {EVENT_CLOSE_CHEQUE, ""}}, STATE_TEMPLATES,
     0, {}, nullptr},
};

// Needs no shared setup: the test builds a fresh module and controller for each row.
class Dialogue : public ::testing::TestWithParam<Case>
{
};

} // namespace

TEST_P(Dialogue, EndsWhereTheRoadLeads)
{
    const Case &c = GetParam();
    LogCapture log;
    // Declared before the controller, which holds a pointer to it, so the module is destroyed
    // last.
    FakeModule module;
    // Most rows keep the defaults and have a null setup. Calling an empty std::function would
    // throw, hence the check.
    if (c.setup)
        c.setup(module);
    Controller controller(&module);
    for (const Step &step : c.road)
        controller.processEvent(step.first, QString::fromUtf8(step.second));
    // The state is read only after the last event, so a wrong turn in the middle shows up only
    // through where it leads, the finish list or the last message.
    EXPECT_EQ(controller.currentStateId(), c.state) << controller.currentStateName().toStdString();
    EXPECT_EQ(controller.currentStateValue(), c.value);
    EXPECT_EQ(module.finished, c.finished);
    if (c.message)
        EXPECT_TRUE(module.message.contains(QString::fromUtf8(c.message))) << module.message.toStdString();
}

// GoogleTest allows only letters, digits and underscores in these names, which rules out the
// sentences in Case::name. The index counts from 0, so a name ending in /3 is the fourth row of
// kCases, and inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Roads, Dialogue, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::to_string(info.index); });

TEST(DialogueDetails, TheCloseRoadRequestsOnePerPayment)
{
    LogCapture log;
    FakeModule module;
    module.payments = 2;
    Controller controller(&module);
    // Five events start five requests: the close event asks the first state, and four good answers
    // bring the second state, the close and the two commits.
    for (int i = 0; i < 5; ++i)
        controller.processEvent(i == 0 ? EVENT_CLOSE_CHEQUE : EVENT_NO_ERROR);
    // Answers the second commit. The cursor is now 0 and the fake still reports two payments to
    // refund, so the message comes up and no sixth call is made.
    controller.processEvent(EVENT_NO_ERROR);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(module.calls, (QStringList{"state", "state", "close", "commit", "commit"}));
    EXPECT_EQ(controller.currentStateId(), STATE_MESSAGE) << "both left: refund";
    EXPECT_EQ(module.pages.last(), MainWidget::PAGE_MESSAGE);
}

TEST(DialogueDetails, ARequestThatCannotStartNeverEntersItsWaitingState)
{
    LogCapture log;
    FakeModule module;
    Controller controller(&module);
    controller.processEvent(EVENT_ENTER);
    controller.processEvent(EVENT_NO_ERROR);
    // Refused only from here on, because the login has to get its templates request through first.
    module.started = false;
    controller.processEvent(EVENT_CHOSEN_TEMPLATE_FIXED_AMOUNT);
    EXPECT_EQ(controller.currentStateId(), STATE_MESSAGE);
    // The message remembers the list the user came from, not the fee state that was never entered,
    // so dismissing it returns to the templates.
    EXPECT_EQ(controller.currentStateValue(), STATE_TEMPLATES);
    EXPECT_EQ(module.message, QStringLiteral("Ошибка запуска запроса комиссии."));
    controller.processEvent(EVENT_CANCEL);
    EXPECT_EQ(controller.currentStateId(), STATE_TEMPLATES) << "ENTER and CANCEL alike";
}

TEST(DialogueDetails, ANestedFailedRegistrationIsOverriddenByTheOuterHandler)
{
    // The engine refuses the payment's line while CreatePayment handles the
    // creation: the failure arrives in the same state, the outer handler's
    // choice stands.
    for (bool extended : {false, true}) {
        LogCapture log;
        FakeModule module;
        module.extended = extended;
        Controller controller(&module);
        // Captured by reference, since the hook fires during the last processEvent() below. The
        // controller is thus entered again before its first call has returned.
        module.onAddPayment = [&] { controller.processEvent(EVENT_UNKNOWN_ERROR); };
        controller.processEvent(EVENT_ENTER);
        controller.processEvent(EVENT_NO_ERROR);
        controller.processEvent(EVENT_CHOSEN_TEMPLATE);
        controller.processEvent(EVENT_ENTER);
        controller.processEvent(EVENT_ENTER);
        // The creation succeeds, the payment is added and the hook reports the failure, all within
        // this one call.
        controller.processEvent(EVENT_NO_ERROR);
        // The nested failure alone would have left STATE_MESSAGE. The outer handler goes on as for
        // any created payment: to the templates, or in extended mode with zero change to the state
        // check.
        EXPECT_EQ(controller.currentStateId(), extended ? STATE_GET_PAYMENT_STATE : STATE_TEMPLATES) << extended;
        // Proves that the nested event was really handled: its text was set, although the state it
        // chose did not last.
        EXPECT_TRUE(module.message.startsWith(QStringLiteral("Ошибка при запросе на создание платежа"))) << extended;
    }
}

TEST(DialogueDetails, ResetAndTheLog)
{
    LogCapture log;
    FakeModule module;
    Controller controller(&module);
    controller.processEvent(EVENT_ENTER);
    // Not a valid event while the templates request is pending. The state ignores it, yet the log
    // line has to name both the state and the event.
    controller.processEvent(EVENT_PROVIDER_CHOSEN);
    EXPECT_EQ(log.matching({QStringLiteral("STATE:LoginState got EVENT:EVENT_PROVIDER_CHOSEN")}).size(), 1)
        << "unhandled events are logged too";
    EXPECT_EQ(Controller::eventName(99), QStringLiteral("EVENT_UNKNOWN"));
    // Forgets the pages shown so far, so that the check below sees only what reset() shows.
    module.pages.clear();
    controller.reset();
    EXPECT_EQ(controller.currentStateId(), STATE_PASSIVE);
    EXPECT_TRUE(module.pages.isEmpty()) << "no entry action at a reset";
    // A reset in the middle of a request drops the dialogue silently: the module is not told that
    // it has finished.
    EXPECT_TRUE(module.finished.isEmpty());

    // A null module is accepted and behaves like one that refuses each start, so ENTER leads to
    // the error message.
    Controller none(nullptr);
    none.processEvent(EVENT_ENTER);
    EXPECT_EQ(none.currentStateId(), STATE_MESSAGE) << "no module: no request starts";
}
