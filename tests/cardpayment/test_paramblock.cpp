/*
 * Checks the key=value block in both directions: sorted lines in a chosen codec on the way out,
 * tolerant parsing that drops malformed lines on the way in, and a round trip through bytes.
 */
#include "cardpayment/paramblock.h"

#include <QTextCodec>

#include <gtest/gtest.h>

namespace {

TEST(ParamBlock, KeysGoOutSortedAsLinesInTheBlocksCodec)
{
    ParamBlock block(QStringLiteral("IBM 866"));
    block.setValue(QStringLiteral("TransactionAmount"), QStringLiteral("10000"));
    block.setValue(QStringLiteral("MessageID"), QStringLiteral("PUR"));
    block.setValue(QStringLiteral(" ECRnumber "), QStringLiteral("01"));
    // setValue() returns the number of keys now held. The key set before it was trimmed, so it
    // goes out without its blanks.
    EXPECT_EQ(block.setValue(QStringLiteral("ECRReceiptNumber"), QStringLiteral("0000000001")), 4);
    // The order is case-sensitive: R sorts before n, which puts ECRReceiptNumber ahead of
    // ECRnumber.
    EXPECT_EQ(block.serialize(),
              QByteArray("ECRReceiptNumber=0000000001\r\nECRnumber=01\r\nMessageID=PUR\r\nTransactionAmount=10000\r\n"));
    ParamBlock text(QStringLiteral("IBM 866"));
    text.setValue(QStringLiteral("VisualHostResponse"), QStringLiteral("ОДОБРЕНО"));
    EXPECT_EQ(text.serialize(), QByteArray("VisualHostResponse=\x8E\x84\x8E\x81\x90\x85\x8D\x8E\r\n"));
    // The argument replaces the block's own codec for this call.
    EXPECT_EQ(text.serialize(QStringLiteral("UTF-8")), QByteArray("VisualHostResponse=") + QStringLiteral("ОДОБРЕНО").toUtf8() + "\r\n");
}

TEST(ParamBlock, ParsingKeepsOnlyKeyValueLines)
{
    ParamBlock block(QStringLiteral("IBM 866"));
    block.setValue(QStringLiteral("Old"), QStringLiteral("gone"));
    // Three lines survive: Approve, ResponseCode and Visual Host. A line without an equals sign,
    // with two of them or with an empty key is dropped, and a lone CR ends a line too. Blanks
    // inside a key shrink to one, and earlier keys are cleared.
    const int n = block.parse(QStringLiteral("Approve= y\r\n\r\nResponseCode=00\nbroken line\r=lonely\na=b=c\n  Visual  Host =x\n"));
    EXPECT_EQ(n, 3);
    QString value;
    EXPECT_FALSE(block.value(value, QStringLiteral("Old")));
    ASSERT_TRUE(block.value(value, QStringLiteral("Approve")));
    EXPECT_EQ(value, QStringLiteral(" y")) << "values come as they were";
    ASSERT_TRUE(block.value(value, QStringLiteral(" Visual Host ")));
    EXPECT_EQ(value, QStringLiteral("x"));
    EXPECT_FALSE(block.value(value, QStringLiteral("a")));
    EXPECT_FALSE(block.value(value, QStringLiteral("lonely")));
}

TEST(ParamBlock, ABlockComesBackFromItsBytes)
{
    ParamBlock out(QStringLiteral("IBM 866"));
    out.setValue(QStringLiteral("VisualHostResponse"), QStringLiteral("ОТКАЗ 05"));
    out.setValue(QStringLiteral("ResponseCode"), QStringLiteral("05"));
    out.setValue(QStringLiteral("Approve"), QStringLiteral("N"));
    ParamBlock in(QStringLiteral("IBM 866"));
    EXPECT_EQ(in.parseBytes(out.serialize()), 3);
    EXPECT_EQ(in.serialize(), out.serialize());
    QString value;
    ASSERT_TRUE(in.value(value, QStringLiteral("VisualHostResponse")));
    EXPECT_EQ(value, QStringLiteral("ОТКАЗ 05"));
}

} // namespace
