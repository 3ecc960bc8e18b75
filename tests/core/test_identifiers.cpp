/*
 * Checks the text forms of two string helpers: a UUID stripped by the caller's pattern, and a
 * login code padded with one trailing space when it is g or G plus six digits. Five or seven
 * digits, another letter or empty text come back unchanged.
 */
#include "core/identifiers.h"

#include <QRegExp>

#include <gtest/gtest.h>

namespace {

TEST(Identifiers, UuidStrings)
{
    const QString plain = misc::createUuidString(QRegExp(QStringLiteral("[{}]")), false);
    EXPECT_TRUE(QRegExp(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")).exactMatch(plain))
        << plain.toStdString();
    // With the dash also stripped, 36 characters shrink to 32.
    const QString compact = misc::createUuidString(QRegExp(QStringLiteral("[{}-]")), true);
    EXPECT_TRUE(QRegExp(QStringLiteral("[0-9A-F]{32}")).exactMatch(compact)) << compact.toStdString();
    EXPECT_NE(misc::createUuidString(QRegExp(QStringLiteral("[{}-]")), true), compact);
}

TEST(Identifiers, NormalizeLoginCode)
{
    const struct
    {
        const char *code, *result;
    } cases[] = {{"g123456", "g123456 "}, {"G123456", "G123456 "}, {"G12345", "G12345"},
                 {"G1234567", "G1234567"}, {"A123456", "A123456"}, {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(misc::normalizeLoginCode(QString::fromUtf8(c.code)), QString::fromUtf8(c.result)) << c.code;
}

} // namespace
