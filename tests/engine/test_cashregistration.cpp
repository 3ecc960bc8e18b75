/*
 * Follows a product code from the cashier's input to a line in the receipt and covers the points
 * where the engine stops it or holds it back. A refusal is read from the fake window's messages
 * and from the log; a question to the cashier keeps the item aside until the test answers in place
 * of the screen. Tests that answer a question set the window back to the receipt screen first,
 * because codes entered on another screen are refused. The last part scans goods into a return and
 * checks how the quantities spread over the lines of the sale. Quantities are in thousandths and
 * prices in kopecks.
 */
#include "enginefixture.h"

#include "core/journal.h"
#include "engine/cashitemqueue.h"
#include "receipt/salerestrictionstore.h"
#include "ui/models/chequeitemmodel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace {

class RegistrationTest : public EngineFixture
{
protected:
    void fillGoods(GoodsCatalogue &goods) override
    {
        EngineFixture::fillGoods(goods);
        // The last argument is a mask of goods groups: 1 << 5 sets bit 5, the group that
        // restrictGroup5() restricts.
        goods.addProduct(product(QStringLiteral("9009"), QStringLiteral("Пиво"), 9000, 0, 1 << 5));
    }
    // One restriction on goods group 5, in force at any time.
    void restrictGroup5(qint32 type)
    {
        SaleRestriction restriction;
        restriction.setup(5, QStringLiteral("Только с 10:00"), type);
        restriction.addTimeRule(TimeRule(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, TimeRule::EveryDay));
        SaleRestrictionStore store;
        store.add(restriction);
        cash->saleRestrictions().assignFrom(store);
    }
};

TEST_F(RegistrationTest, ACashierWithoutTheSaleRightIsRefusedWithTheOperationName)
{
    ASSERT_TRUE(cash->tryManualLogin(QStringLiteral("654321")));
    // Drops whatever the start and the login have shown, so that the count below covers the
    // refusal alone.
    window->messages.clear();
    EXPECT_FALSE(cash->productCode(QStringLiteral("1001")));
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.first().text, QStringLiteral("Вы не имеете полномочий для выполнения операции\n Продажа"));
    EXPECT_EQ(window->messages.first().button2, QStringLiteral("Отмена/Продолжить"));
    EXPECT_EQ(receipt().itemCount(), 0);
}

// Index 11 has a name to put into the message, while 40 has none and gets the general wording.
// Index 0 is allowed before the logout, so its refusal afterwards can only come from the missing
// user.
TEST_F(RegistrationTest, RightsByOperationIndex)
{
    ASSERT_TRUE(cash->tryManualLogin(QStringLiteral("654321"))); // rights 0x1
    window->messages.clear();
    EXPECT_TRUE(cash->checkOperationRights(0));
    EXPECT_TRUE(window->messages.isEmpty());
    EXPECT_FALSE(cash->checkOperationRights(11));
    EXPECT_FALSE(cash->checkOperationRights(40));
    ASSERT_EQ(window->messages.size(), 2);
    EXPECT_EQ(window->messages.at(0).text,
              QStringLiteral("Вы не имеете полномочий для выполнения операции\n Изменение системных настроек"));
    EXPECT_EQ(window->messages.at(1).text, QStringLiteral("Вы не имеете полномочий для выполнения данной операции"));
    cash->logOut();
    EXPECT_FALSE(cash->checkOperationRights(0)) << "after logout every guarded operation is refused";
}

// The first item makes the logged-in user the cashier of the shift. Booking a receipt then keeps
// the shift open, and the reset gives the next user an empty receipt to begin.
TEST_F(RegistrationTest, OnlyTheShiftCashierStartsAReceipt)
{
    ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
    ASSERT_EQ(cash->shift().cashier().name, QStringLiteral("Иванова"));
    // The receipt is booked, so the shift counts as open.
    cash->shift().registerReceipt(PaymentSet(), CashCurrency(8990), CashCurrency(0), 0, false);
    receipt().reset();
    // Someone else, with the sale right, begins the next receipt of the shift.
    cash->userTable()->addRights(3, QStringLiteral("Кассир"), kAllRights);
    cash->userTable()->addUser(QStringLiteral("Сидоров"), QStringLiteral("111222"), QString(), 3, QString());
    ASSERT_TRUE(cash->tryManualLogin(QStringLiteral("111222")));
    window->messages.clear();
    EXPECT_FALSE(cash->productCode(QStringLiteral("1001")));
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.first().text,
              QStringLiteral("Регистрация товара разрешена только кассиру смены\nкассир смены:\nИванова"));
    EXPECT_EQ(receipt().itemCount(), 0);
}

TEST_F(RegistrationTest, AReceiptThatMayNotChangeTakesNoProduct)
{
    const GoodsRecord milk = cash->catalogue()->productByCode(QStringLiteral("1001")).goods;
    // Puts the line straight into the receipt, past the registration that is under test.
    auto holdMilk = [&] {
        receipt().appendItem(ReceiptItem(milk, milkBarcode(), QString(), CashQuantity(1000), 0, 1,
                                         QDateTime::currentDateTime(), QString()));
    };
    // setUp brings the desk into the blocked state, logged is expected in the log, and shown is
    // expected on the screen.
    struct Case
    {
        std::function<void()> setUp;
        QString logged;
        QString shown; // empty: the log only
    };
    const Case cases[] = {
        {[&] { cash->slotSetCanAddProducts(false); }, QStringLiteral("Attempt to add product after paper rupture"), QString()},
        {[&] {
             holdMilk();
             receipt().setReceiptType(4);
         },
         QStringLiteral("Нельзя изменять чек коррекции."), QStringLiteral("Нельзя изменять чек коррекции.")},
        // A refund receipt restored from its state file, as after a restart.
        {[&] {
             holdMilk();
             receipt().setReceiptType(1);
             receipt().setSourceDocumentId(QStringLiteral("260315030012"));
             // The receipt must really pass through the file: isRestored() is what sets this case
             // apart from a refund that was just loaded.
             ASSERT_TRUE(receipt().writeStateFile());
             ASSERT_TRUE(receipt().restoreCheque());
             ASSERT_TRUE(receipt().isRestored());
         },
         QStringLiteral("Attempt to add product with restored refund cheque"),
         QStringLiteral("При возврате запрещено изменять состав чека")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.logged.toStdString());
        c.setUp();
        // None in the first case and one in the others, where the milk is already held; the
        // refused scan must not change it.
        const int items = receipt().itemCount();
        window->messages.clear();
        const int logBefore = logText().size();
        EXPECT_FALSE(cash->productCode(QStringLiteral("1001")));
        EXPECT_EQ(receipt().itemCount(), items);
        EXPECT_TRUE(logText().mid(logBefore).contains(c.logged));
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(window->messages.isEmpty());
        } else {
            ASSERT_EQ(window->messages.size(), 1);
            EXPECT_EQ(window->messages.first().title, QStringLiteral("Внимание"));
            EXPECT_EQ(window->messages.first().text, c.shown);
        }
        // Undoes what the case left behind: the flag, the receipt with its type, and the screen.
        // Otherwise the next case could be refused for the wrong reason.
        cash->slotSetCanAddProducts(true);
        receipt().reset();
        window->state = FSM_CHEQUE;
    }
}

// The call returns true although nothing is added: the code was found, and it is the receipt that
// turns the item down. The empty delayed item shows that no later answer could bring it in.
TEST_F(RegistrationTest, AnItemTheReceiptRefusesIsShownAndNothingIsAdded)
{
    EXPECT_TRUE(cash->productCode(QStringLiteral("4004"))); // no price
    EXPECT_EQ(receipt().itemCount(), 0);
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.first().title, QStringLiteral("Ошибка"));
    EXPECT_TRUE(cash->delayedRegItem().isEmpty());
}

// 25000 is 25 pieces against a limit of 20. The item waits outside the receipt while the question
// is shown, and the confirmation registers it with the full quantity.
TEST_F(RegistrationTest, AQuantityAboveTheLimitMayBeConfirmed)
{
    cash->manualQuantity(CashQuantity(25000)); // above MaxAllowedQty 20
    EXPECT_TRUE(cash->productCode(QStringLiteral("1001")));
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.first().title, QStringLiteral("Внимание"));
    EXPECT_EQ(window->messages.first().mask, 3);
    EXPECT_EQ(receipt().itemCount(), 0);
    window->answerMessage(true);
    ASSERT_EQ(receipt().itemCount(), 1);
    EXPECT_EQ(receipt().items().first().quantity.value(), 25000);
}

// The refusal has to come first: once a bottle is in the receipt, its group is not asked about
// again, and the second case would see no question.
TEST_F(RegistrationTest, ASaleRestrictionAsksOnceForItsGroupAndARefusalAddsNothing)
{
    struct Case
    {
        qint32 type;
        QString screen;
        bool answer;
    };
    const Case cases[] = {
        {0, QStringLiteral("1|Пиво\nТолько с 10:00|1"), false}, // a prohibition takes an extra input
        {1, QStringLiteral("2|Пиво\nТолько с 10:00|0"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        restrictGroup5(c.type);
        window->restrictions.clear();
        EXPECT_TRUE(cash->productCode(QStringLiteral("9009")));
        EXPECT_EQ(window->restrictions, QStringList{c.screen});
        EXPECT_EQ(receipt().itemCount(), 0);
        // The fake window does not leave the restriction screen by itself, so the test does it
        // before giving the answer.
        window->state = FSM_CHEQUE;
        cash->slotRestrictionAnswer(c.answer, QString());
        EXPECT_TRUE(cash->delayedRegItem().isEmpty());
        // After the refusal the list is empty, and after the consent it holds one bottle, so the
        // refused item has not come back with the second answer.
        EXPECT_EQ(itemCodes(), c.answer ? QStringList{QStringLiteral("9009")} : QStringList());
    }
    // The group is in the receipt now: the next bottle is not asked about.
    window->restrictions.clear();
    EXPECT_TRUE(cash->productCode(QStringLiteral("9009")));
    EXPECT_TRUE(window->restrictions.isEmpty());
    EXPECT_EQ(receipt().itemCount(), 2);
}

// The first bottle is held until the age is approved, and only then becomes a line. The approval
// belongs to the receipt, so the second bottle is added directly.
TEST_F(RegistrationTest, AgeRestrictedGoodsAskOncePerReceipt)
{
    EXPECT_TRUE(cash->productCode(QStringLiteral("5005")));
    EXPECT_EQ(window->calls.last(), QStringLiteral("ageVerify:Вино"));
    EXPECT_EQ(receipt().itemCount(), 0);
    window->state = FSM_CHEQUE;
    cash->slotAgeApproved();
    ASSERT_EQ(receipt().itemCount(), 1);
    window->calls.clear();
    EXPECT_TRUE(cash->productCode(QStringLiteral("5005")));
    EXPECT_TRUE(window->calls.isEmpty()) << "the second bottle does not ask again";
    EXPECT_EQ(receipt().itemCount(), 2);
}

// The first item also opens the receipt, so the feed gets two events in this order. The barcode
// goes in through productCode(), which is why it is reported as typed and not as scanned.
TEST_F(RegistrationTest, ARegisteredItemIsJournalledAndReported)
{
    EXPECT_TRUE(cash->productCode(milkBarcode()));
    const QString journal = QString::fromLocal8Bit(testsupport::readAll(journalFilePath()));
    EXPECT_TRUE(journal.contains(QStringLiteral("1001"))) << journal.toStdString();
    EXPECT_EQ(feedKinds(), (QStringList{QStringLiteral("openCheque"), QStringLiteral("addGoodsByTypedBarcode")}));
    const FeedEvent &added = feed.last();
    EXPECT_EQ(added.values.mid(0, 3), (QStringList{milkBarcode(), QStringLiteral("1001"), QStringLiteral("Молоко")}));
    EXPECT_EQ(added.itemCount, 1);
}

// Checks an order of steps: the receipt must be on disk before the views learn of the line.
// Otherwise a stop in between would lose an item the cashier has already seen.
TEST_F(RegistrationTest, TheStateFileHoldsTheItemWhenItsLineIsShown)
{
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    // When the lines' model tells its views of the new line, a copy of what
    // is on disk restores the receipt with that line in it.
    int rowsShown = -1;
    QStringList codesOnDisk;
    // Runs inside the model's signal, at the very moment the views are told, so it sees the disk
    // as it is then and not as it is after the scan.
    const auto shown = [&] {
        rowsShown = cash->chequeItemModel()->rowCount();
        // The store is a folder of generations; the copy is restored.
        const QDir state(receipt().stateFilePath());
        QTemporaryDir copy;
        const QString copied = copy.filePath(state.dirName());
        QDir().mkpath(copied);
        for (const QFileInfo &f : state.entryInfoList(QDir::Files))
            QFile::copy(f.filePath(), copied + QLatin1Char('/') + f.fileName());
        Receipt stored(nullptr, 1, nullptr);
        // If the copy cannot be restored the list stays empty, and the comparison at the end
        // fails.
        if (stored.restoreFromFile(copied)) {
            for (const ReceiptItem &item : stored.items())
                codesOnDisk << item.goods.code;
        }
    };
    // A line added at the end is told as such, anything else by a reset.
    QObject::connect(cash->chequeItemModel(), &QAbstractItemModel::modelReset, shown);
    QObject::connect(cash->chequeItemModel(), &QAbstractItemModel::rowsInserted, shown);
    // The first item was scanned before the slots were connected, so only this scan is observed.
    // The codes are appended on each call, so being told twice would double the list and fail the
    // comparison.
    ASSERT_TRUE(cash->dispatchCode(sixPackBarcode()));
    EXPECT_EQ(rowsShown, 2);
    EXPECT_EQ(codesOnDisk, (QStringList{QStringLiteral("1001"), QStringLiteral("3003")}));
}

TEST_F(RegistrationTest, ACodeTypedWhileAnotherScreenIsUpIsRefused)
{
    window->state = FSM_CLOSECHEQUE;
    EXPECT_FALSE(cash->productCode(QStringLiteral("1001")));
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_TRUE(logText().contains(QStringLiteral("Attempt to add product outside cheque widget")));
}

} // namespace

namespace {

// A return by a sale receipt: each scan raises the quantity of matching sale lines.
struct SaleLine
{
    const char *code;
    int sold;
    int returned;
    const char *productMark;
};

struct ReturnMatchCase
{
    const char *name;
    int receiptType;
    std::vector<SaleLine> lines;
    const char *scan;
    std::vector<int> typedQuantities; // one scan per entry, 0 for a plain scan
    std::vector<int> expected;        // item quantities after the scans
    // Must match the message text exactly, line breaks included; title is looked at only when a
    // refusal is expected.
    const char *refusal;              // text of the last refusal, empty when none
    const char *title;
};

class ReturnMatchTest : public EngineFixture, public ::testing::WithParamInterface<ReturnMatchCase>
{
};

TEST_P(ReturnMatchTest, ScansRaiseTheMatchingSaleLines)
{
    const ReturnMatchCase &c = GetParam();
    receipt().setReceiptType(c.receiptType);
    // As a return loaded from its sale: the receipt names the sale.
    receipt().setSourceDocumentId(QStringLiteral("260315030012"));
    int position = 1;
    for (const SaleLine &line : c.lines) {
        const ProductMatch match = cash->catalogue()->productByCode(QString::fromLatin1(line.code));
        // Each sale line is entered twice: as a receipt item with the quantity returned so far,
        // and as a source line with the quantity sold. The gap between the two is what a scan may
        // still fill.
        receipt().appendItem(ReceiptItem(match.goods, QString::fromLatin1(line.code), QString(),
                                         CashQuantity(line.returned), OT_RETURN, 1, QDateTime::currentDateTime(),
                                         QString::fromLatin1(line.productMark)));
        receipt().addRefundSourceLine(RefundSourceLine(position++, QString::fromLatin1(line.code),
                                                       8990, line.sold,
                                                       QString::fromLatin1(line.productMark)));
    }
    window->messages.clear();
    for (int typed : c.typedQuantities) {
        // A zero stands for a plain scan, which counts as one piece, that is 1000.
        if (typed)
            cash->manualQuantity(CashQuantity(typed));
        // The return value is left aside; the quantities and messages below decide. Even after a
        // refusal no item may stay waiting for an answer.
        cash->productCode(QString::fromLatin1(c.scan));
        EXPECT_TRUE(cash->delayedRegItem().isEmpty());
    }
    std::vector<int> quantities;
    for (const ReceiptItem &item : receipt().items())
        quantities.push_back(item.quantity.value());
    EXPECT_EQ(quantities, c.expected) << c.name;
    const QString refusal = QString::fromUtf8(c.refusal);
    if (refusal.isEmpty()) {
        EXPECT_TRUE(window->messages.isEmpty()) << c.name;
    } else {
        ASSERT_FALSE(window->messages.isEmpty()) << c.name;
        const FakeWindow::Message &m = window->messages.last();
        EXPECT_EQ(m.title, QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(m.text, refusal) << c.name;
        EXPECT_EQ(m.button2, QStringLiteral("Отмена/Продолжить"));
        // simplified() turns the line breaks of the message into single spaces, because the log
        // holds the same text on one line.
        EXPECT_TRUE(logText().contains(QStringLiteral("; INFO; Cash:Cash::registerChequeItem; ") + QString(refusal).simplified()))
            << c.name;
    }
}

// Pieces are given out from the last line backwards. Four pieces over lines of 2 and 3 fill the
// second with 3000 and leave 1000 for the first. A weighed line must match its sold weight: 532 is
// taken, 530 is refused. Asking for 3000 of 2000 sold adds nothing at all. When the rest meets a
// line with another mark, what was already placed stays: of 4000 the unmarked line keeps 3000, and
// the message reports the mark.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReturnMatchTest,
    ::testing::Values(
        ReturnMatchCase{"all returned at load", RT_FULL_RETURN, {{"1001", 1000, 1000, ""}}, "1001", {0}, {1000},
                        "Попытка добавить товара\nМолоко\nбольше чем доступно для возврата", "Внимание"},
        ReturnMatchCase{"sold with a mark", RT_FULL_RETURN, {{"1001", 1000, 0, "010460123456789021abc"}}, "1001",
                        {0}, {0}, "Товар\nМолоко\nбыл продан с другой маркой", "Внимание"},
        ReturnMatchCase{"weight short of the line", RT_PARTIAL_RETURN, {{"2002", 532, 0, ""}}, "2002", {530}, {0},
                        "В чеке продажи не было товара\nЯблоки\nс количеством 530", "Внимание"},
        ReturnMatchCase{"weight equal to the line", RT_PARTIAL_RETURN, {{"2002", 532, 0, ""}}, "2002", {532}, {532},
                        "", ""},
        ReturnMatchCase{"two pieces one at a time", RT_PARTIAL_RETURN, {{"1001", 3000, 0, ""}}, "1001", {0, 0},
                        {2000}, "", ""},
        ReturnMatchCase{"four pieces over 3 and 2", RT_PARTIAL_RETURN, {{"1001", 2000, 0, ""}, {"1001", 3000, 0, ""}},
                        "1001", {4000}, {1000, 3000}, "", ""},
        ReturnMatchCase{"the later equal line first", RT_PARTIAL_RETURN,
                        {{"1001", 1000, 0, ""}, {"1001", 3000, 0, ""}, {"1001", 1000, 0, ""}}, "1001", {0},
                        {0, 0, 1000}, "", ""},
        ReturnMatchCase{"walk stops at another mark", RT_PARTIAL_RETURN,
                        {{"1001", 3000, 0, ""}, {"1001", 2000, 0, "010460123456789021abc"}}, "1001", {4000}, {3000, 0},
                        "Товар\nМолоко\nбыл продан с другой маркой", "Внимание"},
        ReturnMatchCase{"more than the sale", RT_PARTIAL_RETURN, {{"1001", 2000, 0, ""}}, "1001", {3000}, {0},
                        "Попытка добавить товара\nМолоко\nбольше чем доступно для возврата", "Внимание"}));

} // namespace
