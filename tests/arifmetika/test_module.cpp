// Whole service-payment dialogues: the module with its screen against the
// service on loopback.

#include "arifmetika/arifmetikamodule.h"
#include "arifmetika/mainwidget.h"
#include "ui/widgets/ppmessagewidget.h"
#include "servicepeer.h"
#include "servicescript.h"
#include "support/logcapture.h"

#include <QSignalSpy>
#include <QSortFilterProxyModel>

#include <functional>
#include <map>

#include <gtest/gtest.h>

using namespace arifmetika;
using namespace servicepeer;
using namespace servicescript;
using testsupport::HttpAnswer;
using testsupport::HttpRequest;

namespace {

// Fixture for a cashier's whole session. SetUp() brings up the peer and the scripted service, the
// test may then replace answers, and start() builds the module and plays the engine by connecting
// to its signals. What the module sends the engine lands in the lists below, which the tests
// compare exactly, so a helper that causes an expected signal clears its list again. Members are
// destroyed in reverse order: the module goes before the screen it was given, the service before
// its peer, the folder last.
class Dialogue : public ::testing::Test
{
protected:
    testsupport::ScratchDir folder;
    std::unique_ptr<testsupport::HttpPeer> peer;
    std::unique_ptr<Service> service;
    std::unique_ptr<MainWidget> screen;
    std::unique_ptr<Module> module;
    // Receipt line text with its sum in kopecks, fee included: 102.50 is stored as 10250.
    QList<QPair<QString, qint64>> saleLines;
    // Texts of lines registered with the back flag, which the module emits when a payment has to
    // be refunded. clearRefundedPayments() later takes the same texts to find the payments.
    QStringList returnLines;
    QStringList removedLines;
    QStringList slips;
    // One entry for each signalFinishProcess, true when the payments went to a refund. Leaving the
    // screen by reject adds a false as well, so that entry has to be cleared before the result of
    // a close is checked.
    QList<bool> finished;
    // Makes the engine side reject sale lines. It is read at the moment of the signal, so a test
    // may set it after start().
    bool refuseSaleLines = false;

    // The service is built on the peer, so the peer comes first. No module is made here: a test
    // can still script answers that the module requests while it loads its terminal.
    void SetUp() override
    {
        useNoSystemRoots();
        peer = startPeer();
        service = std::make_unique<Service>(*peer);
    }

    // A module as the engine sets it up, its screen attached.
    void start(const char *printSlip = "ALWAYS")
    {
        // The order matters: settings and signal handlers are in place before setTerminalId()
        // starts the loading, and the mode is set once the terminal is known. Tests that need
        // another timeout or mode must set it after start(), which would otherwise overwrite it.
        module = std::make_unique<Module>();
        screen = std::make_unique<MainWidget>();
        Module &m = *module;
        // Ten digits starting with 9, which the login 9001234567 matches and the twenty-digit code
        // in the logging test does not.
        m.setPhoneRegExp(QStringLiteral("^9\\d{9}$"));
        m.setServers(QStringLiteral("127.0.0.1:%1").arg(peer->port()));
        m.setCaCertificates(pki().certificate(QStringLiteral("ca")));
        m.setCertificate(p12("till"), kPassword);
        m.setTimeout(1500);
        m.setPrintSlipMode(QString::fromLatin1(printSlip));
        // Kept inside the scratch folder so that a second Module given the same path reads what
        // this one has stored.
        m.setStoragePath(folder.path() + QStringLiteral("/storage"));
        // One signal serves both directions: back is true for a refund line and false for a sale
        // line. A refusal is answered inside the signal itself, so the module gets its result
        // before its own emit returns.
        QObject::connect(&m, &Module::registerPayment, [this](const QString &text, const Currency &sum, bool back) {
            if (back) {
                returnLines << text;
            } else if (refuseSaleLines) {
                // As the engine does when a sale line cannot be added.
                module->onPaymentRegistered(false);
            } else {
                saleLines << qMakePair(text, qint64(sum.value()));
            }
        });
        QObject::connect(&m, &Module::signalPaymentRemoved, [this](const QString &text) { removedLines << text; });
        QObject::connect(&m, &Module::startSlipPrint, [this](const QString &text) { slips << text; });
        QObject::connect(&m, &Module::signalFinishProcess, [this](bool refunded) { finished << refunded; });
        // The engine closes the receipt, then tells how it went.
        QObject::connect(&m, &Module::signalCloseCheque, [this] {
            // Queued, so that the module finishes emitting before it hears the result. The module
            // is also the context object, and Qt discards the pending call if it is destroyed
            // first.
            QMetaObject::invokeMethod(
                module.get(),
                [this] {
                    // The payments are marked registered before the good result is reported,
                    // because the commit that follows works on registered payments and a
                    // registered payment outlives a void.
                    module->markPaymentsRegistered();
                    module->onPaymentRegistered(true);
                },
                Qt::QueuedConnection);
        });
        // The refund receipt is reported as closed without touching the payments: they stay in the
        // list until clearRefundedPayments() gets the lines of the return receipt.
        QObject::connect(&m, &Module::signalRefund, [this] {
            QMetaObject::invokeMethod(module.get(), [this] { module->onPaymentRegistered(true); },
                                      Qt::QueuedConnection);
        });
        m.setMainWidget(screen.get());
        screen->setCategoryModel(m.categoryModel());
        screen->setProviderModel(m.providerModel());
        m.setTerminalId(17);
        // Loading is asynchronous, so the wait covers the terminal, its providers and its
        // categories together. A test that replaces the provider list must still supply exactly
        // two, or this wait runs out.
        ASSERT_TRUE(testsupport::waitFor([&] { return m.terminalId() == 17 && m.storage().providerCount() == 2 && m.storage().categoryCount() >= 2; },
                                         8000));
        m.reset();
        // Zero total and zero cash select the simple mode, with no change to put on an account.
        m.setMode(CashCurrency(), CashCurrency());
    }

    // Runs the event loop until the state appears or the time is up. The tests use it where the
    // transition depends on an answer from the service, and compare the state directly where the
    // transition must happen inside the call, which also shows that no answer was awaited.
    bool reach(StateId state, int ms = 8000)
    {
        return testsupport::waitFor([&] { return module->controller().currentStateId() == state; }, ms);
    }

    QString messageShown() const { return screen->messagePage()->message(); }

    // A template payment of 100.00 with a fee of 2.50 placed in the receipt.
    void payFromTemplate()
    {
        // Ends on the template page with one payment in the list. The fee has to be fetched before
        // the confirmation page, and the payment created before the return to the templates, hence
        // the two waits after the amount page. An ASSERT in a helper ends the helper and not the
        // calling test.
        module->slotLogin(QStringLiteral("9001234567"));
        ASSERT_TRUE(reach(STATE_TEMPLATES));
        module->slotTemplateChosenIndex(1); // row 0 creates a template
        ASSERT_EQ(module->controller().currentStateId(), STATE_SET_PAYMENT_AMOUNT);
        module->slotWidgetAffirm();
        ASSERT_TRUE(reach(STATE_PAYMENT_CONFIRMATION));
        module->slotWidgetAffirm();
        ASSERT_TRUE(reach(STATE_TEMPLATES));
    }

    // The cashier leaves the screen and closes the receipt.
    void closeReceipt()
    {
        // Reject on the template page finishes the dialogue with false. That entry is checked and
        // cleared here, so whatever appears in finished afterwards belongs to the close.
        module->slotWidgetReject();
        ASSERT_EQ(finished, QList<bool>{false});
        finished.clear();
        module->closeCheque();
    }
};

TEST_F(Dialogue, LoginByPhoneAndAPaymentFromATemplateWithFee)
{
    start();
    payFromTemplate();

    // The exact order is part of the check: the templates are requested after the terminal is
    // known, the fee before the confirmation, and the payment is created last.
    EXPECT_EQ(service->paths(), (QList<QByteArray>{"GET /terminals/17", "GET /paymentTemplatesAndSets",
                                                   "GET /terminals/17/fee", "POST /paymentsFromTemplates"}));
    bool askedByPhone = false;
    // path() leaves out the query string, so the phone is looked for in target, which has it.
    for (const HttpRequest &r : service->seen)
        if (r.path() == "/paymentTemplatesAndSets")
            askedByPhone = r.target.contains("phone=9001234567");
    EXPECT_TRUE(askedByPhone);
    ASSERT_EQ(saleLines.size(), 1);
    EXPECT_EQ(saleLines.first().second, 10250) << "fee not included: amount plus fee";
    EXPECT_TRUE(saleLines.first().first.contains(QStringLiteral("№ операции: 900")));
    EXPECT_EQ(slips.size(), 1) << "ALWAYS prints the slip before the payment exists";
    EXPECT_EQ(module->payments().size(), 1);
    EXPECT_EQ(module->receiptTotal(), CashCurrency(10250));

    // The list survives a restart.
    Module again;
    // The first module is still alive at this point, so the payment must have been written when it
    // was made and not at shutdown.
    again.setStoragePath(folder.path() + QStringLiteral("/storage"));
    ASSERT_EQ(again.payments().size(), 1);
    EXPECT_EQ(again.payments().first().paymentId, 900);
}

TEST_F(Dialogue, UnknownCustomerGetsASpaceAndPaysANewProvider)
{
    // on() sets the answer for a path and then() queues the one for the next request. The first
    // template request is refused, the module creates the space, and the repeated request gets an
    // empty list. All of this is scripted before the login that triggers it.
    service->on("/paymentTemplatesAndSets", refusedWith("clientSpaceNotFound"));
    service->then("/paymentTemplatesAndSets", jsonReply(R"({"paymentTemplates": []})"));
    service->on("/clientSpaces", jsonReply("{}"));
    service->on("/paymentTemplates",
                jsonReply(R"({"paymentTemplates": [{"templateId": 81, "name": "Водоканал 12345"}]})"));
    service->on("/paymentsFromTemplates", jsonReply(stateBody(901, 0, false)));
    start("NEW");

    module->slotLogin(QStringLiteral("9001234567"));
    ASSERT_TRUE(reach(STATE_CHOOSE_CATEGORY)) << "no templates: straight to the categories";
    // The account number is given with -1 in place of a category row. 12345 leads to the provider
    // page at once, with no request for a mobile operator.
    module->slotCategoryChosen(QStringLiteral("12345"), -1);
    ASSERT_EQ(module->controller().currentStateId(), STATE_CHOOSE_PROVIDER);
    // The model is a sorting and filtering proxy, so the row of a provider is not fixed and is
    // looked up by name. The result -1 is caught by the assertion below before it can be used as a
    // row.
    const int row = [&] {
        QSortFilterProxyModel *p = module->providerModel();
        for (int r = 0; r < p->rowCount(); ++r)
            if (p->index(r, 0).data().toString() == QStringLiteral("Водоканал"))
                return r;
        return -1;
    }();
    ASSERT_GE(row, 0);
    module->slotProviderChosen(row);
    ASSERT_EQ(module->controller().currentStateId(), STATE_SET_PAYMENT_AMOUNT);
    // slotUpdateAmount() changes the amount and stays on the page; the affirm that follows
    // confirms it. slotSetAmount(), used in the amount range cases, does both in one call.
    module->amount().slotUpdateAmount(QStringLiteral("50.00"));
    module->slotWidgetAffirm();
    ASSERT_EQ(module->controller().currentStateId(), STATE_PAYMENT_CONFIRMATION) << "zero fee: no fee request";
    EXPECT_EQ(slips.size(), 1) << "NEW prints for a provider choice";
    module->slotWidgetAffirm();
    ASSERT_TRUE(reach(STATE_TEMPLATES));

    EXPECT_EQ(service->paths(),
              (QList<QByteArray>{"GET /terminals/17", "GET /paymentTemplatesAndSets", "POST /clientSpaces",
                                 "GET /paymentTemplatesAndSets", "POST /paymentTemplates",
                                 "POST /paymentsFromTemplates"}));
    // The last request is the payment, and it must carry 81, the id the service gave the template
    // created just before it.
    const HttpRequest created = service->seen.last();
    EXPECT_TRUE(created.body.contains("81")) << created.body.constData();
    ASSERT_EQ(saleLines.size(), 1);
    EXPECT_EQ(saleLines.first().second, 5000);
    EXPECT_TRUE(module->hasTemplates()) << "the created template joins the list";
}

TEST_F(Dialogue, ATemplateDeletedOnTheServiceLeavesTheList)
{
    // An empty object is enough as the answer to the deletion: the module drops the template
    // without reading a new list.
    service->on("/paymentTemplates", jsonReply("{}"));
    start();
    module->slotLogin(QStringLiteral("9001234567"));
    ASSERT_TRUE(reach(STATE_TEMPLATES));
    // With one template the page has row 0 to create, row 1 for the template and row 2 to delete.
    // Delete mode has no such extra rows, so the same template is then row 0.
    module->slotTemplateChosenIndex(2); // the row after the templates deletes one
    ASSERT_EQ(module->controller().currentStateId(), STATE_CHOOSE_TEMPLATE_FOR_DELETE);
    module->slotTemplateChosenIndex(0); // in delete mode rows are templates only
    ASSERT_EQ(module->controller().currentStateId(), STATE_DELETE_CONFIRMATION);
    module->slotWidgetAffirm();
    ASSERT_TRUE(reach(STATE_TEMPLATES));
    EXPECT_EQ(service->seen.last().method, QByteArray("DELETE"));
    EXPECT_FALSE(module->hasTemplates());
}

// One provider range and what becomes of an amount typed against it. min and max are pasted into
// the JSON as bare numbers in roubles; kopecks is the resulting sale line. Refused rows stop
// before the amount page, so their last two values go unused.
struct AmountRangeCase
{
    const char *description;
    const char *min;
    const char *max;
    bool refused;
    const char *typed;   // the amount the cashier confirms
    qint64 kopecks;      // the payment it makes
};

// An amount outside a valid range is moved to the nearest bound, not refused: 700.00 against 10 to
// 50 makes 5000 kopecks, and 10.00 against 50 to 50 is raised to 5000. With a maximum of 0 the
// 700.00 passes whole as 70000. A maximum of 49.99 under a minimum of 50 shows that the comparison
// counts kopecks.
const AmountRangeCase kAmountRanges[] = {
    {"maximum below the minimum", "50", "10", true, "", 0},
    {"maximum 0 is no bound", "50", "0", false, "700.00", 70000},
    {"maximum above the minimum", "10", "50", false, "700.00", 5000},
    {"maximum equal to the minimum", "50", "50", false, "10.00", 5000},
    {"a kopeck below the minimum", "50", "49.99", true, "", 0},
};

class AmountRange : public Dialogue, public ::testing::WithParamInterface<AmountRangeCase>
{
protected:
    // The base SetUp() creates the service and has to run first; the new provider list has to be
    // in place before start() loads it. Both providers get the range, so the outcome does not
    // depend on which of them a template or a list row names.
    void SetUp() override
    {
        Dialogue::SetUp();
        const AmountRangeCase &c = GetParam();
        const QByteArray range = QByteArray(R"("min": )") + c.min + R"(, "max": )" + c.max;
        service->on("/terminals/17/providers",
                    jsonReply(R"([{"id": "501", "name": "Мобильная связь Плюс", "categoryId": "1", "zeroFee": true,
                                   "hasOnePaymentProperty": true, )" + range + R"(},
                                  {"id": "502", "name": "Водоканал", "categoryId": "2", "zeroFee": true,
                                   "hasOnePaymentProperty": true, )" + range + "}]"));
    }
    // The amount page confirmed with the case's amount.
    void confirmAmount()
    {
        const AmountRangeCase &c = GetParam();
        ASSERT_EQ(module->controller().currentStateId(), STATE_SET_PAYMENT_AMOUNT);
        // Confirms the amount as well as setting it. The provider has a zero fee, so the
        // confirmation page opens within the call and the sale line equals the bounded amount.
        module->amount().slotSetAmount(QString::fromLatin1(c.typed));
        ASSERT_EQ(module->controller().currentStateId(), STATE_PAYMENT_CONFIRMATION);
        module->slotWidgetAffirm();
        ASSERT_TRUE(reach(STATE_TEMPLATES));
        ASSERT_EQ(saleLines.size(), 1);
        EXPECT_EQ(saleLines.first().second, c.kopecks);
    }
};

// A provider whose amounts cannot fit is refused, from a template and from
// the provider list alike; a maximum of 0 bounds nothing.
TEST_P(AmountRange, FromATemplate)
{
    const AmountRangeCase &c = GetParam();
    start();
    module->slotLogin(QStringLiteral("9001234567"));
    ASSERT_TRUE(reach(STATE_TEMPLATES));
    // isTemplateUnusable() counts templates from 0, while slotTemplateChosenIndex() counts page
    // rows, where the create row comes first. Index 0 here and row 1 below are the same template.
    EXPECT_EQ(module->isTemplateUnusable(0), c.refused) << "greyed as it is refused";
    module->slotTemplateChosenIndex(1); // row 0 creates a template
    if (c.refused) {
        ASSERT_EQ(module->controller().currentStateId(), STATE_MESSAGE);
        EXPECT_EQ(messageShown(),
                  QStringLiteral("Невозможно оплатить:\nМаксимальная сумма платежа для данной услуги меньше минимальной"));
        module->slotWidgetAffirm();
        EXPECT_EQ(module->controller().currentStateId(), STATE_TEMPLATES);
        EXPECT_TRUE(module->payments().isEmpty());
        return;
    }
    confirmAmount();
}

TEST_P(AmountRange, FromTheProviderList)
{
    const AmountRangeCase &c = GetParam();
    start();
    module->slotLogin(QStringLiteral("9001234567"));
    ASSERT_TRUE(reach(STATE_TEMPLATES));
    module->slotTemplateChosenIndex(0);
    ASSERT_EQ(module->controller().currentStateId(), STATE_CHOOSE_CATEGORY);
    module->slotCategoryChosen(QStringLiteral("12345"), -1);
    ASSERT_EQ(module->controller().currentStateId(), STATE_CHOOSE_PROVIDER);
    QSortFilterProxyModel *providers = module->providerModel();
    int row = -1;
    for (int r = 0; r < providers->rowCount(); ++r)
        if (providers->index(r, 0).data().toString() == QStringLiteral("Водоканал"))
            row = r;
    ASSERT_GE(row, 0);
    module->slotProviderChosen(row);
    if (c.refused) {
        ASSERT_EQ(module->controller().currentStateId(), STATE_MESSAGE);
        EXPECT_EQ(messageShown(), QStringLiteral("Невозможно создать шаблон для данной услуги:\nМаксимальная сумма "
                                                 "платежа для данной услуги меньше минимальной"));
        module->slotWidgetAffirm();
        EXPECT_EQ(module->controller().currentStateId(), STATE_TEMPLATES);
        // The refusal comes before anything is created, so an unusable provider leaves no template
        // behind on the service.
        EXPECT_FALSE(service->paths().contains("POST /paymentTemplates"));
        return;
    }
    // A payment to a new provider needs a template first, so the service must have an id to give
    // before the payment is confirmed.
    service->on("/paymentTemplates", jsonReply(R"({"paymentTemplates": [{"templateId": 81, "name": "Вода"}]})"));
    confirmAmount();
}

// The description becomes part of the test name. gtest accepts just letters, digits and
// underscores there and wants each name unique, so it goes through caseName() together with the
// index.
INSTANTIATE_TEST_SUITE_P(Cases, AmountRange, ::testing::ValuesIn(kAmountRanges),
                         [](const auto &info) { return testsupport::caseName(info.param.description, info.index); });

TEST_F(Dialogue, AMobileNumberAsksForItsOperator)
{
    service->on("/terminals/17/mobileOperatorByPhoneNumber/89001234567", jsonReply(R"({"providerId": "501"})"));
    start();
    module->slotLogin(QStringLiteral("9001234567"));
    ASSERT_TRUE(reach(STATE_TEMPLATES));
    module->slotTemplateChosenIndex(0); // row 0 creates a template
    ASSERT_EQ(module->controller().currentStateId(), STATE_CHOOSE_CATEGORY);
    // Eleven digits starting with 89 are taken for a mobile number, and the provider page opens
    // after the operator request. The number goes into the path as it was typed.
    module->slotCategoryChosen(QStringLiteral("89001234567"), -1);
    ASSERT_TRUE(reach(STATE_CHOOSE_PROVIDER));
    EXPECT_EQ(service->seen.last().path(), QByteArray("/terminals/17/mobileOperatorByPhoneNumber/89001234567"));
    EXPECT_EQ(module->storage().providerHeader(), QStringLiteral("Лицевой счет : 89001234567"));
}

TEST_F(Dialogue, AFixedAmountTemplateShowsItsOwnPaymentOnTheConfirmation)
{
    service->on("/paymentTemplatesAndSets",
                jsonReply(R"({"paymentTemplates": [{"templateId": 72, "name": "Фикс", "providerId": "501",
                              "accountNumber": "9001112233", "amount": 300, "amountIsFixed": true}]})"));
    start();
    module->slotLogin(QStringLiteral("9001234567"));
    ASSERT_TRUE(reach(STATE_TEMPLATES));
    module->slotTemplateChosenIndex(1); // row 0 creates a template
    // A fixed amount skips the amount page, but the fee still has to be fetched, so the page is
    // waited for. 300 roubles are credited as 30000 kopecks, and the fee of 2.50 brings the
    // current amount to 30250.
    ASSERT_TRUE(reach(STATE_PAYMENT_CONFIRMATION));
    EXPECT_EQ(module->amount().accountNumber(), QStringLiteral("9001112233"));
    EXPECT_EQ(module->amount().creditedAmount(), CashCurrency(30000));
    EXPECT_EQ(module->amount().currentAmount(), CashCurrency(30250));
}

TEST_F(Dialogue, CloseChecksStatesThenCommits)
{
    start();
    payFromTemplate();
    closeReceipt();
    ASSERT_TRUE(testsupport::waitFor([&] { return !finished.isEmpty(); }, 8000));
    EXPECT_EQ(finished, QList<bool>{false});
    EXPECT_TRUE(module->payments().isEmpty());
    EXPECT_TRUE(returnLines.isEmpty());
    Module again;
    again.setStoragePath(folder.path() + QStringLiteral("/storage"));
    EXPECT_TRUE(again.payments().isEmpty()) << "the stored list ends empty";
    // The last two requests frame the closing of the receipt: states are checked before it and
    // payments committed after it.
    const auto paths = service->paths();
    EXPECT_EQ(paths.mid(paths.size() - 2), (QList<QByteArray>{"GET /payments/state", "POST /committedPayments"}));
}

TEST_F(Dialogue, APaymentRefusedAtTheStateCheckIsRemoved)
{
    // State 2 is a failed payment. It is found before the receipt is closed, so its line is
    // removed from the open receipt and no refund is needed.
    service->on("/payments/state", jsonReply(stateBody(900, 2, false)));
    start();
    payFromTemplate();
    closeReceipt();
    ASSERT_TRUE(reach(STATE_MESSAGE));
    EXPECT_EQ(removedLines, QStringList{saleLines.first().first});
    EXPECT_TRUE(module->payments().isEmpty());
    EXPECT_EQ(module->receiptTotal(), CashCurrency());
    module->slotWidgetAffirm();
    EXPECT_EQ(finished, QList<bool>{false}) << "the cashier closes again";
}

// One round of commit answers. An answer that tells no state makes the module ask for the state
// once more, and that second answer decides. Three outcomes are possible: committed, with nothing
// left; refunded, with the payment kept until its return receipt closes; or unanswered, with the
// payment kept and named on the message page. refunded and namedUnanswered are never both true.
struct CommitCase
{
    const char *description;
    HttpAnswer commit;
    HttpAnswer laterState; // asked when the commit told no state
    int paymentsLeft;
    bool refunded;
    bool namedUnanswered;
};

// The 404 in the first two rows is a filler, as the commit has already told the state. In the
// other rows a timeout, an error code, an HTTP error and a list without a usable element all count
// as no state. Money goes back just on a definite answer that the payment is not committed, since
// a refund on silence could return money for a payment that went through.
const CommitCase kCommitCases[] = {
    {"committed", jsonReply(stateBody(900, 1, true)), jsonReply("{}", 404), 0, false, false},
    {"not committed", jsonReply(stateBody(900, 0, false)), jsonReply("{}", 404), 1, true, false},
    {"commit unanswered, state committed", silent(), jsonReply(stateBody(900, 1, true)), 0, false, false},
    {"commit without state, state not committed", refusedWith("duplicate"), jsonReply(stateBody(900, 0, false)), 1,
     true, false},
    {"commit unanswered, state an error code", silent(), refusedWith("paymentNotFound"), 1, false, true},
    {"commit and state unanswered", silent(), silent(), 1, false, true},
    // Every answer about the state: only "not committed" refunds.
    {"commit unanswered, state not committed", silent(), jsonReply(stateBody(900, 0, false)), 1, true, false},
    {"commit unanswered, state failed", silent(), jsonReply(stateBody(900, 2, false)), 1, true, false},
    {"commit unanswered, state list empty", silent(), jsonReply(R"({"paymentStates": []})"), 1, false, true},
    {"commit unanswered, state list absent", silent(), jsonReply(R"({"payments": []})"), 1, false, true},
    {"commit unanswered, state element empty", silent(), jsonReply(R"({"paymentStates": [{}]})"), 1, false, true},
    {"commit unanswered, state not JSON", silent(), jsonReply("<html>busy</html>"), 1, false, true},
    {"commit unanswered, state HTTP 500", silent(), jsonReply("{}", 500), 1, false, true},
    {"commit unanswered, state HTTP 404", silent(), jsonReply("{}", 404), 1, false, true},
    {"commit unanswered, state a customer error", silent(), refusedWith("clientSpaceNotFound"), 1, false, true},
    {"commit error code, state an error code", refusedWith("duplicate"), refusedWith("paymentNotFound"), 1, false,
     true},
    {"commit list empty, state committed", jsonReply(R"({"paymentStates": []})"), jsonReply(stateBody(900, 1, true)),
     0, false, false},
    {"commit list empty, state list empty", jsonReply(R"({"paymentStates": []})"),
     jsonReply(R"({"paymentStates": []})"), 1, false, true},
    {"commit element empty, state not committed", jsonReply(R"({"paymentStates": [{}]})"),
     jsonReply(stateBody(900, 0, false)), 1, true, false},
    {"commit HTTP 500, state committed", jsonReply("{}", 500), jsonReply(stateBody(900, 1, true)), 0, false, false},
};

class CommitRound : public Dialogue, public ::testing::WithParamInterface<CommitCase>
{
};

TEST_P(CommitRound, SettlesEveryPayment)
{
    const CommitCase &c = GetParam();
    service->on("/committedPayments", c.commit);
    service->then("/payments/state", c.laterState); // the first is the check before the close
    start();
    // Shortens the wait for silent answers. A row may have two of them in turn, about a second in
    // all, well inside the 8000 ms limit. It must follow start(), which sets 1500.
    module->setTimeout(500);
    payFromTemplate();
    closeReceipt();
    // An unanswered payment stops at the message page and the process finishes after the cashier's
    // affirm, while a settled one may finish directly. Both ends are accepted, and the text is
    // read before the affirm leaves the page.
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return !finished.isEmpty() || module->controller().currentStateId() == STATE_MESSAGE; }, 8000));
    const bool shown = module->controller().currentStateId() == STATE_MESSAGE;
    const QString message = shown ? messageShown() : QString();
    if (shown)
        module->slotWidgetAffirm();
    ASSERT_TRUE(testsupport::waitFor([&] { return !finished.isEmpty(); }, 8000));
    EXPECT_EQ(finished, QList<bool>{c.refunded});
    EXPECT_EQ(returnLines.size(), c.refunded ? 1 : 0);
    EXPECT_EQ(module->payments().size(), c.paymentsLeft);
    EXPECT_EQ(message.contains(QStringLiteral("Не получен ответ о подтверждении платежей:\n№900")), c.namedUnanswered)
        << message.toStdString();
    if (c.paymentsLeft)
        EXPECT_TRUE(module->hasRegisteredPayments()) << "settled later, never dropped";
    if (c.refunded) {
        // Payments are matched by the text of their return line, so a return receipt with other
        // lines must not clear them.
        module->clearRefundedPayments({QStringLiteral("another line")});
        EXPECT_EQ(module->payments().size(), 1) << "a return receipt without its line keeps it";
        module->clearRefundedPayments(returnLines);
        EXPECT_TRUE(module->payments().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CommitRound, ::testing::ValuesIn(kCommitCases),
                         [](const auto &info) { return testsupport::caseName(info.param.description, info.index); });

TEST_F(Dialogue, ARefusedSaleLineDropsTheUnregisteredPayments)
{
    start();
    // Set after start() and before the payment. The payment is created on the service, but its
    // line is refused, so it is dropped while still unregistered.
    refuseSaleLines = true;
    payFromTemplate();
    EXPECT_TRUE(module->payments().isEmpty());
    EXPECT_EQ(module->receiptTotal(), CashCurrency());
    module->slotWidgetReject();
    finished.clear();
    module->closeCheque();
    // Checked without waiting: with an empty list closeCheque() finishes inside the call.
    EXPECT_EQ(finished, QList<bool>{false}) << "nothing left to check or commit";
    EXPECT_FALSE(service->paths().contains("GET /payments/state"));
}

TEST_F(Dialogue, AFailedCloseKeepsThePaymentsForTheNextClose)
{
    start();
    payFromTemplate();
    module->slotWidgetReject();
    finished.clear();
    // start() has already connected a handler that reports success. It has to go first, or both
    // results would reach the module.
    QObject::disconnect(module.get(), &Module::signalCloseCheque, nullptr, nullptr);
    QObject::connect(module.get(), &Module::signalCloseCheque, [this] {
        QMetaObject::invokeMethod(
            module.get(),
            [this] {
                // Forgets the states received before the failed close, so that the next close asks
                // for them again instead of relying on old answers.
                module->clearStateReceived();
                module->onPaymentRegistered(false);
            },
            Qt::QueuedConnection);
    });
    module->closeCheque();
    ASSERT_TRUE(reach(STATE_MESSAGE));
    EXPECT_EQ(messageShown(), QStringLiteral("Ошибка при закрытии чека."));
    EXPECT_EQ(module->payments().size(), 1);
    EXPECT_EQ(module->receiptTotal(), CashCurrency(10250));
    EXPECT_TRUE(module->hasUncommittedPayments()) << "the next close checks the states again";
    EXPECT_TRUE(removedLines.isEmpty());
}

TEST_F(Dialogue, AVoidKeepsRegisteredPayments)
{
    service->on("/committedPayments", silent());
    // The first state request, before the close, keeps its normal answer. The second, after the
    // silent commit, gets none, which leaves the payment registered with an unknown result.
    service->then("/payments/state", silent());
    start();
    module->setTimeout(400);
    payFromTemplate();
    closeReceipt();
    ASSERT_TRUE(reach(STATE_MESSAGE));
    module->slotWidgetAffirm();
    ASSERT_EQ(module->payments().size(), 1);
    // Both calls would normally empty the session. A registered payment is already in a closed
    // receipt, so it has to stay until its commit is settled.
    module->clearPayments();
    module->reset();
    EXPECT_EQ(module->payments().size(), 1);
    EXPECT_TRUE(module->hasRegisteredPayments());
}

// The answer to the state request made at the next login, and what it leads to. The results mean
// the same as in the commit round, but here they come without a new commit.
struct ResolutionCase
{
    const char *description;
    HttpAnswer state; // the answer at the next opening
    int paymentsLeft;
    bool refunded;
    bool named;
};

const ResolutionCase kResolutionCases[] = {
    {"committed meanwhile", jsonReply(stateBody(900, 1, true)), 0, false, false},
    {"not committed", jsonReply(stateBody(900, 0, false)), 1, true, false},
    {"still unanswered", silent(), 1, false, true},
};

class Resolution : public Dialogue, public ::testing::WithParamInterface<ResolutionCase>
{
};

// A commit nobody answered blocks new payments until its state is known.
TEST_P(Resolution, ComesBeforeANewPayment)
{
    const ResolutionCase &c = GetParam();
    service->on("/committedPayments", silent());
    // State requests come in three: the check before the close has the normal answer, the one
    // after the commit is silent, and the one at the next login gets the answer of the case.
    service->then("/payments/state", silent());
    service->then("/payments/state", c.state);
    start();
    module->setTimeout(400);
    payFromTemplate();
    closeReceipt();
    ASSERT_TRUE(reach(STATE_MESSAGE));
    module->slotWidgetAffirm();
    ASSERT_EQ(finished, QList<bool>{false});
    finished.clear();
    // Marks where the requests of the first session end, so that those caused by the next login
    // can be compared alone.
    const int asked = service->seen.size();

    module->reset();
    module->slotLogin(QStringLiteral("9001234567"));
    EXPECT_EQ(module->controller().currentStateId(), STATE_COMMIT_PAYMENT);
    EXPECT_EQ(screen->waitPage()->message(), QStringLiteral("Выполняется проверка неподтвержденных платежей..."));
    // The engine reports a receipt end through the same slot that ends a close or a refund. While
    // a state request is pending it must not move the dialogue on.
    module->onPaymentRegistered(true); // another receipt ends meanwhile
    EXPECT_EQ(module->controller().currentStateId(), STATE_COMMIT_PAYMENT) << "a receipt end answers no request";
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return !finished.isEmpty() || module->controller().currentStateId() == STATE_MESSAGE; }, 8000));
    const QString message = finished.isEmpty() ? messageShown() : QString();
    if (finished.isEmpty())
        module->slotWidgetAffirm();
    ASSERT_TRUE(testsupport::waitFor([&] { return !finished.isEmpty(); }, 8000));
    EXPECT_EQ(finished, QList<bool>{c.refunded});
    EXPECT_EQ(returnLines.size(), c.refunded ? 1 : 0);
    EXPECT_EQ(module->payments().size(), c.paymentsLeft);
    EXPECT_EQ(message.contains(QStringLiteral("№900")), c.named) << message.toStdString();
    QList<QByteArray> after;
    for (int i = asked; i < service->seen.size(); ++i)
        after << service->seen.at(i).path();
    // The login leads to the state check and then the process finishes, even when the payment
    // turns out committed. The templates are not requested in this session.
    EXPECT_EQ(after, QList<QByteArray>{"/payments/state"}) << "no template request before it is settled";
    if (c.refunded) {
        module->clearRefundedPayments(returnLines);
        EXPECT_TRUE(module->payments().isEmpty()) << "its return receipt closed";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Resolution, ::testing::ValuesIn(kResolutionCases),
                         [](const auto &info) { return testsupport::caseName(info.param.description, info.index); });

TEST_F(Dialogue, ChangeToAccountNeedsCashBeyondTheTotalAndTheTerminalMinimum)
{
    start(); // the terminal's minimum is 10.00
    struct
    {
        qint64 total;
        qint64 given;
        bool extended;
    } const cases[] = {
        {85000, 100000, true}, {85000, 85500, false}, {85000, 86000, true}, {85000, 85999, false}, {0, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(module->setMode(CashCurrency(c.total), CashCurrency(c.given)), c.extended);
        EXPECT_EQ(module->remainingChange(), c.extended ? CashCurrency(c.given - c.total) : CashCurrency(-c.total));
    }
}

TEST_F(Dialogue, AFixedAmountTemplateIsGreyAndRefusedInChangeToAccountMode)
{
    service->on("/paymentTemplatesAndSets",
                jsonReply(R"({"paymentTemplates": [{"templateId": 72, "name": "Фикс", "providerId": "501",
                              "accountNumber": "9001112233", "amount": 30, "amountIsFixed": true}]})"));
    start();
    // The change is 150.00 and the template needs 30.00 plus its fee, so the money would suffice.
    // The refusal is therefore about the fixed amount alone.
    module->setMode(CashCurrency(85000), CashCurrency(100000));
    module->slotLogin(QStringLiteral("9001234567"));
    ASSERT_TRUE(reach(STATE_TEMPLATES));
    EXPECT_TRUE(module->isTemplateUnusable(0));
    module->slotTemplateChosenIndex(1);
    ASSERT_EQ(module->controller().currentStateId(), STATE_MESSAGE);
    EXPECT_EQ(messageShown(), QStringLiteral("Невозможно оплатить\nв текущем режиме:\nШаблон с фиксированнной суммой"));
    // No cash given returns the module to the simple mode. The usability of a template follows the
    // current mode, without the list being loaded again.
    module->setMode(CashCurrency(85000), CashCurrency());
    EXPECT_FALSE(module->isTemplateUnusable(0)) << "usable in the simple mode";
}

TEST_F(Dialogue, TheTerminalMinimumIsCutToWholeKopecks)
{
    // 10.999 roubles are 1099.9 kopecks. Cutting gives 1099, where rounding would give 1100.
    service->on("/terminals/17", jsonReply(R"({"id": 17, "minSum": 10.999})"));
    start();
    EXPECT_EQ(module->minimumSumAmount(), CashCurrency(1099));
}

// The comparison is case sensitive, and a value other than NO or NEW, the empty one included,
// means ALWAYS. No fixture is needed, as the setting works without a service.
TEST(ModuleSettings, OnlyNoAndNewChooseTheirSlipModes)
{
    const std::pair<const char *, int> cases[] = {{"NO", 0}, {"NEW", 1}, {"ALWAYS", 2}, {"no", 2}, {"New", 2}, {"", 2}};
    Module m;
    for (const auto &c : cases) {
        m.setPrintSlipMode(QString::fromLatin1(c.first));
        EXPECT_EQ(m.printSlipMode(), c.second) << c.first;
    }
}

TEST_F(Dialogue, CustomerCodesAreLoggedMasked)
{
    start();
    // Created after start(), so that the captured text covers the logins and not the setup.
    LogCapture logs;
    module->slotLogin(QStringLiteral("9001234567"));
    ASSERT_TRUE(reach(STATE_TEMPLATES));
    module->slotWidgetReject();
    // Twenty digits do not match the phone pattern and are refused. The page shows the first 13
    // followed by dots, and those same 13 are what the log must not contain.
    module->slotLogin(QStringLiteral("12345678901234567890"));
    ASSERT_EQ(module->controller().currentStateId(), STATE_MESSAGE);
    EXPECT_EQ(messageShown(), QStringLiteral("Невозможно авторизоваться с введенными данными:\n[1234567890123...]"))
        << "the page keeps the code";
    EXPECT_FALSE(logs.text().contains(QStringLiteral("9001234567")));
    EXPECT_FALSE(logs.text().contains(QStringLiteral("1234567890123")));
    // The masked form keeps the last three digits: 9001234567 becomes seven asterisks and 567.
    EXPECT_EQ(logs.matching({QStringLiteral("Authentication: code[*******567], type:4")}).size(), 1);
}

} // namespace
