/*
 * Tests who is logged in at the desk and what follows from it: the rights, the operator key, the
 * journal, the log, the feed and the cashier of the shift session. The tests log in through
 * tryManualLogin() on a running engine, which starts with Иванова logged in; 654321 then brings in
 * Петров, who has fewer rights. A second fixture adds a third cashier and runs its test with
 * automatic login off and on, to see who owns an open receipt. One test needs no engine and checks
 * only the texts for product check results.
 */
#include "enginefixture.h"

#include "core/journal.h"

#include <QSignalSpy>

namespace {

class LoginTest : public EngineFixture
{
protected:
    // Reads the whole file anew on each call, so a check sees everything written up to that
    // moment.
    QString journal() const { return QString::fromLocal8Bit(testsupport::readAll(journalFilePath())); }
};

TEST_F(LoginTest, TypedCodesLogInAndFailuresNeverWriteTheCode)
{
    QSignalSpy labels(cash.get(), SIGNAL(setLoginLabel(QString, int)));
    // A null label means that the label is not checked. The order matters: 999999 follows a
    // successful login, so the check of isLoggedIn() shows that a failed attempt leaves nobody
    // logged in, and 654321 comes last because the checks after the loop expect Петров.
    const struct
    {
        const char *code;
        bool loggedIn;
        const char *label;
    } cases[] = {
        {"123456", true, nullptr},
        {"999999", false, "Неверный пароль"}, // not in the table and no login card
        {"G000000A", false, "Код не найден"},  // a login card that is not in the table
        {"654321", true, nullptr},
    };
    for (const auto &c : cases) {
        // Drops the labels of earlier attempts, so last() below can only be one set by this code.
        labels.clear();
        EXPECT_EQ(cash->tryManualLogin(QLatin1String(c.code)), c.loggedIn) << c.code;
        EXPECT_EQ(cash->isLoggedIn(), c.loggedIn) << c.code;
        if (c.label) {
            ASSERT_FALSE(labels.isEmpty()) << c.code;
            EXPECT_EQ(labels.last().at(0).toString(), QString::fromUtf8(c.label)) << c.code;
        }
        // Checked for accepted and refused codes alike, in the journal as well as in the log. The
        // failure itself must still be recorded, which the search for FAIL after the loop shows.
        EXPECT_FALSE(journal().contains(QLatin1String(c.code))) << c.code;
        EXPECT_FALSE(logText().contains(QLatin1String(c.code))) << c.code;
    }
    EXPECT_TRUE(journal().contains(QStringLiteral("FAIL")));
    EXPECT_EQ(cash->cashier().cashier().name, QStringLiteral("Петров"));
    // Only bit 0 is set for this cashier.
    EXPECT_EQ(cash->rights(), 0x1);
    EXPECT_NE(cash->operatorKey(), 0);
}

TEST_F(LoginTest, LoginIsReportedToTheFeedAndLogoutClearsTheRights)
{
    ASSERT_TRUE(cash->tryManualLogin(QStringLiteral("123456")));
    ASSERT_FALSE(feed.isEmpty());
    EXPECT_EQ(feed.last().kind, QStringLiteral("enterAdmin")) << "the Z report right marks an administrator";
    // An open receipt with one item and correction mode switched on give the next login something
    // to report and something to end.
    ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
    cash->toggleCorrection();
    ASSERT_TRUE(cash->correctionMode());
    // Emptied so that the comparison below proves the second login posts exactly one event.
    feed.clear();
    ASSERT_TRUE(cash->tryManualLogin(QStringLiteral("654321")));
    EXPECT_FALSE(cash->correctionMode()) << "a login ends correction mode";
    EXPECT_EQ(feedKinds(), QStringList{QStringLiteral("enterCashier")});
    // A cashier login carries the open receipt: its items and total.
    const FeedEvent &e = feed.last();
    EXPECT_EQ(e.cashierName, QStringLiteral("Петров"));
    EXPECT_EQ(e.cashierNumber, quint32(cash->operatorKey()));
    EXPECT_EQ(e.documentNumber, cash->docNumber().value());
    EXPECT_EQ(e.itemCount, 1);
    EXPECT_EQ(e.values, QStringList{QStringLiteral("89.90")});
    feed.clear();
    cash->logOut();
    EXPECT_FALSE(cash->isLoggedIn());
    EXPECT_EQ(cash->operatorKey(), 0);
    EXPECT_TRUE(feed.isEmpty()) << "a log-out is no event";
}

// A receipt begun by one cashier and continued by another.
TEST_F(LoginTest, TheOperatorKeyIsTheOneTheFeedHasAlwaysKnown)
{
    // Qt 4's string hashes of "Кассир" (102275136) and "Иванова" (261643760),
    // XOR the cashier id: the key must not follow the Qt version.
    ASSERT_EQ(cash->cashier().cashier().name, QStringLiteral("Иванова"));
    // The hashes are combined as unsigned numbers and the result is then cast to int. 102275136
    // XOR 261643760 is 159434160; with a cashier id of 1 the key would be 159434161.
    EXPECT_EQ(cash->operatorKey(), int(102275136u ^ 261643760u ^ uint(cash->cashier().cashier().id)));
}

TEST_F(LoginTest, TerminalFunctionsNeedTheRightAndATerminalThatTakesThem)
{
    // No terminal takes the service request in this build.
    EXPECT_FALSE(cash->openTerminalFunctions(0));
    // Иванова has the right, so her request fails without a message; the cashier without the right
    // gets one below.
    EXPECT_TRUE(window->messages.isEmpty());
    cash->logOut();
    ASSERT_TRUE(cash->tryManualLogin(QStringLiteral("654321")));
    window->messages.clear();
    EXPECT_FALSE(cash->openTerminalFunctions(0));
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.last().text, QStringLiteral("Вы не имеете полномочий для выполнения данной операции"));
    // A refusal must not leave the desk in a card operation.
    EXPECT_EQ(cash->cardOperationMode(), int(Cash::MD_PASSIVE));
}

TEST(ProductInfoCheck, TheResultTextNamesKnownAndUnknownCodes)
{
    // The last number is the result code and is shown as two hex digits: 15 becomes 0x0f and 31
    // becomes 0x1f. A code without a text of its own is still shown, with a general text after it.
    EXPECT_EQ(Cash::productInfoCheckResultText(MarkCheckStatus(0, 0, 0, 0, 15)),
              QStringLiteral("Результат проверки сведений о товаре:\n0x0f - Проверка КП КМ выполнена с положительным "
                             "результатом, статус товара ОИСМ корректен"));
    EXPECT_EQ(Cash::productInfoCheckResultText(MarkCheckStatus(0, 0, 0, 0, 31)),
              QStringLiteral("Результат проверки сведений о товаре:\n0x1f - Нераспознанный результат проверки сведений "
                             "о товаре"));
}

// The parameter is the CashierAutoLogin setting; each value gets an engine of its own.
class ReceiptCashierTest : public LoginTest, public ::testing::WithParamInterface<bool>
{
protected:
    // All rights but bit 7, so that the mask of the third cashier differs from that of Иванова and
    // rights() can tell them apart at the end.
    static constexpr int kSeniorRights = kAllRights & ~(1 << 7);

    QByteArray config() const override
    {
        return GetParam() ? "[CASH]\nShiftCashierLogic=1\nCashierAutoLogin=1\n" : "[CASH]\nShiftCashierLogic=1\nCashierAutoLogin=0\n";
    }
    void SetUp() override
    {
        LoginTest::SetUp();
        // The user added next refers to this rights entry by its number, 3.
        cash->userTable()->addRights(3, QStringLiteral("Старший"), kSeniorRights);
        cash->userTable()->addUser(QStringLiteral("Сидоров"), QStringLiteral("111222"), QString(), 3, QString());
    }
    // value() returns a default session when the index is out of range, so a shift without a
    // current session gives an empty name here.
    QString shiftSessionName() const
    {
        const Shift &shift = cash->shift();
        return shift.sessions().value(shift.currentSessionIndex()).cashier().name;
    }
};

TEST_P(ReceiptCashierTest, AnotherCashierOnlyCorrectsAndTheReceiptsCashierComesBackWithAutoLogin)
{
    ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
    ASSERT_EQ(receipt().cashierName(), QStringLiteral("Иванова"));
    ASSERT_TRUE(cash->tryManualLogin(QStringLiteral("111222")));
    window->messages.clear();

    // The sale is refused while another cashier's receipt is open, and the receipt keeps its
    // single item.
    EXPECT_FALSE(cash->productCode(QStringLiteral("1001")));
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.first().title, QStringLiteral("Внимание"));
    EXPECT_EQ(window->messages.first().text, QStringLiteral("Чек был открыт другим оператором :\nИванова"));
    EXPECT_EQ(window->messages.first().button2, QStringLiteral("Отмена/Продолжить"));
    EXPECT_FALSE(window->messages.first().hasHandler);
    EXPECT_EQ(receipt().itemCount(), 1);
    window->answerMessage(false);

    // Correction mode is the way past the refusal. The correction is added as a line of its own,
    // which makes two items, and the mode ends with that one line.
    cash->toggleCorrection();
    ASSERT_TRUE(cash->correctionMode());
    ASSERT_TRUE(cash->productCode(QStringLiteral("1001"))) << "a correction needs no receipt-cashier check";
    EXPECT_EQ(receipt().itemCount(), 2);
    EXPECT_FALSE(cash->correctionMode());

    // With automatic login the finished correction brings Иванова back; without it Сидоров stays.
    // Name, rights, rights entry and shift session must all change together.
    const bool restored = GetParam();
    EXPECT_EQ(cash->cashier().cashier().name, restored ? QStringLiteral("Иванова") : QStringLiteral("Сидоров"));
    EXPECT_EQ(cash->rights(), restored ? kAllRights : kSeniorRights);
    EXPECT_EQ(cash->cashierEntry().name, restored ? QStringLiteral("Кассир") : QStringLiteral("Старший"));
    EXPECT_EQ(shiftSessionName(), restored ? QStringLiteral("Иванова") : QStringLiteral("Сидоров"));
}

INSTANTIATE_TEST_SUITE_P(CashierAutoLogin, ReceiptCashierTest, ::testing::Bool());

} // namespace
