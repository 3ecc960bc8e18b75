// The integration modules' adapters as the areas ask them: with each module
// enabled alone and its state of a receipt arranged, whether a new line is
// refused (with which text and how it reaches the cashier), whether the
// close takes the module's detour, and what the module makes of the
// receipt's end. Then the questions' own order, which is not the order the
// adapters were added in.

#include "carddiscount.h"
#include "enginefixture.h"

#include "arifmetika/arifmetikamodule.h"
#include "arifmetika/payment.h"
#include "arifmetika/storage.h"
#include "core/cashcontroller.h"
#include "discount/abstractdiscount.h"
#include "engine/modulehooks.h"
#include "exchange/egaismodule.h"
#include "exchange/egaisstorage.h"
#include "loyalty/datasource.h"
#include "loyalty/loyaltymodule.h"
#include "loyalty/modulestorage.h"
#include "loymax/loymaxmodule.h"
#include "manzana/datasource.h"
#include "manzana/manzanamodule.h"
#include "receipt/paymentset.h"
#include "supra/supramodule.h"

#include <QDir>

#include <functional>
#include <utility>

namespace {

class ModuleAdapterTest;

struct AdapterCase
{
    const char *module;
    QByteArray section; // the module's settings; every other module stays off
    // Run with one line in the receipt: the module's state of it.
    std::function<void(ModuleAdapterTest &)> arrange;
    const char *refusal; // none: the line may be added
    ModuleHooks::Shown shown;
    bool refusedOnlyWithItsCheck; // the module's own state counts only when asked for
    int detourEvent;              // -1: the close goes on
    // After the receipt ended well: the module has settled it.
    std::function<bool(ModuleAdapterTest &)> settled;
};

void PrintTo(const AdapterCase &c, std::ostream *os) { *os << c.module; }

class ModuleAdapterTest : public EngineFixture, public ::testing::WithParamInterface<AdapterCase>
{
public:
    QByteArray config() const override { return "[CASH]\nShiftCashierLogic=1\n" + GetParam().section; }

    // The engine stops, the module's files are written as a run before the
    // stop left them, and the engine starts again with the receipt it had.
    void restartAfter(const std::function<void()> &writeFiles)
    {
        window.reset();
        cash.reset();
        writeFiles();
        startEngine();
    }
    ModuleHooks &hooks() { return cash->moduleHooks(); }
    Cash &desk() { return *cash; }
    FakeWindow &screen() { return *window; }
    static void settleNow() { settle(); }
    Receipt &receipt() { return *cash->receipt(); }
    PaymentSet cashPayment(int kopecks)
    {
        PaymentSet payments;
        payments.setAmount(0, CashCurrency(kopecks));
        return payments;
    }
};

arifmetika::Payment servicePayment()
{
    arifmetika::Payment payment;
    payment.paymentId = 41;
    payment.accountNumber = QStringLiteral("79001234567");
    payment.amount = CashCurrency(10000);
    return payment;
}

// A service payment registered as the receipt's line, and the module's list
// holding it uncommitted, as the dialogue leaves them before the close.
void arrangeServicePayment(ModuleAdapterTest &t)
{
    const arifmetika::Payment payment = servicePayment();
    t.desk().registerServicePayment(payment.slipText(arifmetika::Payment::ReceiptLine), payment.amount, false);
    ModuleAdapterTest::settleNow();
    t.restartAfter([&] {
        arifmetika::Storage storage;
        storage.setStoragePath(QStringLiteral("./storage/arifmetika"));
        ASSERT_TRUE(storage.savePaymentList({payment}));
    });
}

void arrangeManzana(ModuleAdapterTest &t) { t.desk().manzanaModule().dataSource()->setFinal(true); }

// A points payment applied to the receipt, as the module stores it.
void arrangeLoyalty(ModuleAdapterTest &t)
{
    t.restartAfter([] {
        loyalty::DataSource data;
        loyalty::ModuleStorage storage(&data);
        storage.open(QStringLiteral("./storage/loyalty"));
        data.setPaymentApplied(true);
        ASSERT_TRUE(storage.save());
    });
    ASSERT_TRUE(t.desk().loyaltyDialogueDone());
}

// A Loymax card in the receipt and the dialogue's operations not yet
// confirmed.
void arrangeLoymax(ModuleAdapterTest &t)
{
    ASSERT_TRUE(installLoyaltyCardKind(t.receipt(), 17, discount::LoymaxType, QStringLiteral("2775!N!N!N")));
    ASSERT_TRUE(t.desk().enterDiscountCard(QStringLiteral("2775123")));
    ModuleAdapterTest::settleNow();
    ASSERT_EQ(t.desk().loymaxDiscountText(), QStringLiteral("2775123"));
    t.desk().loymaxModule().dataSource().setOperationIds({QStringLiteral("PAY-OP")});
}

void arrangeSupra(ModuleAdapterTest &t) { t.desk().supraModule().dataSource().setPaid(true); }

// The receipt's EGAIS document approved before the stop.
void arrangeEgais(ModuleAdapterTest &t)
{
    t.restartAfter([] {
        egais::Storage storage;
        ASSERT_TRUE(storage.open(QStringLiteral("./storage/egais")));
        storage.setStatus(egais::Storage::Registered);
        ASSERT_TRUE(storage.save());
    });
    ASSERT_TRUE(t.desk().egaisModule().isDocumentRegistered());
}

const char kUnreachable[] = "http://127.0.0.1:9/";

const AdapterCase kCases[] = {
    {"arifmetika", "[ARIFMETIKA]\nEnabled=1\n", arrangeServicePayment, nullptr, ModuleHooks::LogOnly, false,
     CashController::CE_ENTERARIFMETIKA,
     [](ModuleAdapterTest &t) { return t.desk().arifmetikaModule().hasRegisteredPayments(); }},
    {"manzana", "[MANZANA]\nEnabled=1\n", arrangeManzana,
     "Нельзя изменять чек после его фиксации в системе лояльности Manzana. Закройте или аннулируйте чек.",
     ModuleHooks::Always, true, -1, [](ModuleAdapterTest &t) { return !t.desk().manzanaModule().dataSourceFlag(); }},
    {"loyalty", QByteArray("[LOYALTY]\nEnabled=1\nURL=") + kUnreachable + "\n", arrangeLoyalty,
     "Attempt to add product after committing loyalty operations", ModuleHooks::LogOnly, true, -1,
     // Its commits are queued and its screen shows while they go out.
     [](ModuleAdapterTest &t) { return t.screen().events.contains(CashController::CE_LOYALTY); }},
    {"loymax", QByteArray("[LOYMAX]\nEnabled=1\nURL=") + kUnreachable + "\n", arrangeLoymax,
     "Attempt to add product with unfinished loymax operations", ModuleHooks::LogOnly, true,
     CashController::CE_LOYMAX,
     [](ModuleAdapterTest &t) {
         return !t.desk().loymaxModule().hasDataSourceItems() && !t.desk().loymaxModule().unsent().entries().isEmpty();
     }},
    {"supra", "[SUPRA]\nEnabled=1\nAddress=127.0.0.1\nPort=9\n", arrangeSupra,
     "Attempt to add product after committing supra operations", ModuleHooks::LogOnly, true, -1,
     [](ModuleAdapterTest &t) { return !t.desk().supraModule().dataSourceFlag(); }},
    {"egais", "", arrangeEgais, "Нельзя изменять чек после регистрации в ЕГАИС. Закройте или аннулируйте чек.",
     ModuleHooks::Always, false, -1,
     [](ModuleAdapterTest &t) { return !t.desk().egaisModule().isDocumentRegistered(); }},
};

TEST_P(ModuleAdapterTest, RefusesALineDetoursTheCloseAndSettlesTheReceiptsEnd)
{
    const AdapterCase &c = GetParam();
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    settle();
    ASSERT_EQ(receipt().itemCount(), 1);
    c.arrange(*this);
    ASSERT_GT(receipt().itemCount(), 0) << "the receipt came back with its lines";

    const ModuleHooks::LineRefusal refusal = hooks().lineRefusal(true);
    if (c.refusal) {
        ASSERT_NE(refusal.text, nullptr);
        EXPECT_STREQ(refusal.text, c.refusal);
        EXPECT_EQ(refusal.shown, c.shown);
        EXPECT_EQ(hooks().lineRefusal(false).text == nullptr, c.refusedOnlyWithItsCheck);
        // The registration's check refuses with the same text.
        window->messages.clear();
        EXPECT_FALSE(cash->canRegisterProduct(true, true));
        EXPECT_TRUE(logText().contains(QString::fromUtf8(c.refusal)));
        EXPECT_EQ(!window->messages.isEmpty(), c.shown == ModuleHooks::Always);
    } else {
        EXPECT_EQ(refusal.text, nullptr) << refusal.text;
    }

    window->events.clear();
    EXPECT_EQ(hooks().detourClose(cashPayment(10000)), c.detourEvent >= 0);
    if (c.detourEvent >= 0)
        EXPECT_EQ(window->events, QList<int>{c.detourEvent});
    else
        EXPECT_TRUE(window->events.isEmpty());

    window->events.clear();
    // What the module does with the end is done before the call returns.
    hooks().endReceipt(true);
    EXPECT_TRUE(c.settled(*this));
}

INSTANTIATE_TEST_SUITE_P(EachModuleAlone, ModuleAdapterTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AdapterCase> &info) { return std::string(info.param.module); });

// --- the questions' order ---

// Adapters that record what each question asked them, added in the reverse
// of the module order.
class ModuleHooksOrderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using M = ModuleHooks::Module;
        const std::pair<M, const char *> modules[] = {{M::Velmora, "velmora"}, {M::Egais, "egais"},
                                                      {M::Supra, "supra"},     {M::Loymax, "loymax"},
                                                      {M::Loyalty, "loyalty"}, {M::Manzana, "manzana"},
                                                      {M::ServicePayments, "arifmetika"}};
        for (const auto &entry : modules) {
            const char *module = entry.second;
            ModuleHooks::Adapter a(entry.first);
            a.endReceipt = [this, module](bool) { asked << QString::fromLatin1(module); };
            a.refuseLine = [this, module](bool) {
                asked << QString::fromLatin1(module);
                return ModuleHooks::LineRefusal{refusing.contains(QLatin1String(module)) ? module : nullptr,
                                                ModuleHooks::LogOnly};
            };
            a.detourClose = [this, module](const PaymentSet &) {
                asked << QString::fromLatin1(module);
                return detouring.contains(QLatin1String(module));
            };
            a.cardRead = [this, module](int, const QString &) { asked << QString::fromLatin1(module); };
            hooks.add(std::move(a));
        }
    }
    ModuleHooks hooks;
    QStringList asked;
    QStringList refusing;
    QStringList detouring;
};

TEST_F(ModuleHooksOrderTest, EachQuestionAsksInItsOwnOrderAndTheFirstAnswerWins)
{
    hooks.endReceipt(true);
    // Loymax settles before the loyalty-proxy commits are queued.
    EXPECT_EQ(asked, QStringList({"arifmetika", "manzana", "loymax", "loyalty", "supra", "egais", "velmora"}));

    asked.clear();
    EXPECT_EQ(hooks.lineRefusal(true).text, nullptr);
    EXPECT_EQ(asked, QStringList({"manzana", "loyalty", "loymax", "supra", "egais"}));
    asked.clear();
    refusing = QStringList{"egais", "loymax"};
    EXPECT_STREQ(hooks.lineRefusal(true).text, "loymax");
    EXPECT_EQ(asked, QStringList({"manzana", "loyalty", "loymax"}));

    asked.clear();
    PaymentSet payments;
    EXPECT_FALSE(hooks.detourClose(payments));
    EXPECT_EQ(asked, QStringList({"arifmetika", "loymax"}));
    asked.clear();
    detouring = QStringList{"loymax", "arifmetika"};
    EXPECT_TRUE(hooks.detourClose(payments));
    EXPECT_EQ(asked, QStringList{"arifmetika"});

    asked.clear();
    hooks.cardRead(0, QStringLiteral("card"));
    EXPECT_EQ(asked, QStringList({"arifmetika", "supra"}));
}

} // namespace
