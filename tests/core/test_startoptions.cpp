/*
 * Runs a table of command lines through StartOptions::parse and compares both flags and the auth
 * text with the expected values. Each row goes behind a fixed program path, since parse takes the
 * whole argument list with the program first.
 */
#include "core/startoptions.h"

#include <gtest/gtest.h>

namespace {

TEST(StartOptions, EachArgumentCountsForItsFirstMatchingRule)
{
    // The auth= prefix goes before the words: auth=test fills only the auth text, prefix included,
    // and leaves test mode off. In testnowm the word test matches first, so the window manager
    // flag stays false. Of two auth arguments the last one stays.
    const struct
    {
        QStringList args; // after the program path
        bool test, nowm;
        const char *auth;
    } cases[] = {
        {{}, false, false, ""},
        {{QStringLiteral("test")}, true, false, ""},
        {{QStringLiteral("Test")}, true, false, ""},
        {{QStringLiteral("mytesting")}, true, false, ""},
        {{QStringLiteral("NOWM")}, false, true, ""},
        {{QStringLiteral("test"), QStringLiteral("nowm")}, true, true, ""},
        {{QStringLiteral("nowm"), QStringLiteral("test")}, true, true, ""},
        {{QStringLiteral("AUTH=abc")}, false, false, "AUTH=abc"},
        {{QStringLiteral("auth=test")}, false, false, "auth=test"},
        {{QStringLiteral("auth=nowm")}, false, false, "auth=nowm"},
        {{QStringLiteral("auth=one"), QStringLiteral("auth=two")}, false, false, "auth=two"},
        {{QStringLiteral("xauth=1"), QStringLiteral("other")}, false, false, ""},
        {{QStringLiteral("testnowm")}, true, false, ""},
    };
    for (const auto &c : cases) {
        const StartOptions o = StartOptions::parse(QStringList{QStringLiteral("/opt/vendra/vendra")} + c.args);
        EXPECT_EQ(o.testMode, c.test) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(o.noWindowManager, c.nowm) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(o.authArgument, QString::fromUtf8(c.auth)) << c.args.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(StartOptions, TheProgramPathIsNoOption)
{
    // The folder name contains test, so matching the first entry like the others would switch test
    // mode on.
    const StartOptions o = StartOptions::parse({QStringLiteral("/home/test/vendra")});
    EXPECT_FALSE(o.testMode);
}

} // namespace
