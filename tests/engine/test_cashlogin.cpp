#include "enginefixture.h"

#include "core/journal.h"

#include <QSignalSpy>

namespace {

class LoginTest : public EngineFixture
{
protected:
    QString journal() const { return QString::fromLocal8Bit(testsupport::readAll(journalFilePath())); }
};

TEST_F(LoginTest, TypedCodesLogInAndFailuresNeverWriteTheCode)
{
    QSignalSpy labels(cash.get(), SIGNAL(setLoginLabel(QString, int)));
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
        labels.clear();
        EXPECT_EQ(cash->tryManualLogin(QLatin1String(c.code)), c.loggedIn) << c.code;
        EXPECT_EQ(cash->isLoggedIn(), c.loggedIn) << c.code;
        if (c.label) {
            ASSERT_FALSE(labels.isEmpty()) << c.code;
            EXPECT_EQ(labels.last().at(0).toString(), QString::fromUtf8(c.label)) << c.code;
        }
        EXPECT_FALSE(journal().contains(QLatin1String(c.code))) << c.code;
        EXPECT_FALSE(logText().contains(QLatin1String(c.code))) << c.code;
    }
    EXPECT_TRUE(journal().contains(QStringLiteral("FAIL")));
    EXPECT_EQ(cash->cashier().cashier().name, QStringLiteral("Петров"));
    EXPECT_EQ(cash->rights(), 0x1);
    EXPECT_NE(cash->operatorKey(), 0);
}

TEST_F(LoginTest, LoginIsReportedToTheFeedAndLogoutClearsTheRights)
{
    ASSERT_TRUE(cash->tryManualLogin(QStringLiteral("123456")));
    ASSERT_FALSE(feed.isEmpty());
    EXPECT_EQ(feed.last().kind, QStringLiteral("AdminLogin")) << "the Z report right marks an administrator";
    feed.clear();
    ASSERT_TRUE(cash->tryManualLogin(QStringLiteral("654321")));
    EXPECT_EQ(feedKinds(), QStringList{QStringLiteral("CashierLogin")});
    cash->logOut();
    EXPECT_FALSE(cash->isLoggedIn());
    EXPECT_EQ(cash->operatorKey(), 0);
}

} // namespace
