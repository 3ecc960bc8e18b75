/*
 * Checks the text form of a document time stamp, written with a two-digit year down to
 * milliseconds and parsed back to an equal QDateTime.
 */
#include "core/documenttimestamp.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentTimeStamp, TextFormRoundTrips)
{
    const QDateTime when(QDate(2015, 3, 1), QTime(9, 30, 5, 7));
    EXPECT_EQ(DocumentTimeStamp::format(), QStringLiteral("yyMMdd_hhmmss_zzz"));
    EXPECT_EQ(DocumentTimeStamp::toString(when), QStringLiteral("150301_093005_007"));
    // Qt reads a bare yy as 19yy, so equality with 2015 needs the century put right in parsing.
    EXPECT_EQ(DocumentTimeStamp::fromString(QStringLiteral("150301_093005_007")), when);

    const QDateTime late(QDate(2026, 12, 31), QTime(23, 59, 59, 999));
    EXPECT_EQ(DocumentTimeStamp::fromString(DocumentTimeStamp::toString(late)), late);
}

TEST(DocumentTimeStamp, EmptyOrMalformedTextGivesNull)
{
    // In order: empty, date only, no milliseconds, month 13, a letter l for a digit, dashes for
    // underscores.
    for (const char *text : {"", "150301", "150301_093005", "151301_093005_007", "15030l_093005_007", "150301-093005-007"})
        EXPECT_TRUE(DocumentTimeStamp::fromString(QString::fromLatin1(text)).isNull()) << text;
}

} // namespace
