/*
 * Pins the base behaviour that the engines and the pay widget share: the values an engine holds
 * before an operation, how a stored result is read back, and the defaults and assignment of a
 * screen record. No operation runs here; values go in through setters and are read back at once.
 */
#include "recordingengine.h"

#include <gtest/gtest.h>

namespace {

TEST(CardPaymentEngine, AFreshEngineHasNoResultAndNeutralValues)
{
    RecordingEngine engine;
    // Both outputs start with junk, so the checks show that getResult() overwrites text and code
    // even when it returns false.
    QString text = QStringLiteral("left over");
    int code = 77;
    EXPECT_FALSE(engine.getResult(text, &code));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(code, -1);
    EXPECT_FALSE(engine.hasResult());
    EXPECT_EQ(engine.transactionId(), 0);
    EXPECT_TRUE(engine.cardHash().isEmpty());
    EXPECT_FALSE(engine.inProcess());
    EXPECT_TRUE(engine.openDay());
    EXPECT_EQ(engine.cashNumberGiven(), 1);
    engine.setCashNumber(7);
    EXPECT_EQ(engine.cashNumberGiven(), 7);
}

TEST(CardPaymentEngine, AResultWithoutACodeAskedForGivesFlagAndText)
{
    RecordingEngine engine;
    engine.setResult(true, 5, QStringLiteral("ОТКАЗ"));
    QString text;
    // A null code pointer is allowed, and reading does not use the result up: the second call gets
    // the same flag and text.
    EXPECT_TRUE(engine.getResult(text, nullptr));
    EXPECT_EQ(text, QStringLiteral("ОТКАЗ"));
    int code = 0;
    EXPECT_TRUE(engine.getResult(text, &code));
    EXPECT_EQ(code, 5);
    EXPECT_TRUE(engine.hasResult());
}

TEST(ScrnParams, ADefaultScreenShowsTitleAndLinesOnly)
{
    const ScrnParams screen;
    // A bit mask: 3 is 1 for the title plus 2 for the lines.
    EXPECT_EQ(screen.visibleBlocks, 3);
    EXPECT_TRUE(screen.title.isEmpty());
    EXPECT_FALSE(screen.echoMode);
    EXPECT_FALSE(screen.awaitsAnswer);
    EXPECT_EQ(int(PayScreen::SAS_CANCEL), 0);
    EXPECT_EQ(int(PayScreen::SAS_TEXT), 1);
    EXPECT_EQ(int(PayScreen::SAS_ITEM), 2);
}

TEST(ScrnParams, ACopyTakesEveryField)
{
    ScrnParams a;
    a.title = QStringLiteral("T");
    a.menuItems = QStringList{QStringLiteral("m")};
    a.textLines = QStringList{QStringLiteral("l")};
    a.inputLabel = QStringLiteral("RUB");
    a.inputText = QStringLiteral("1");
    a.inputPattern = QStringLiteral("\\d+");
    a.echoMode = true;
    a.visibleBlocks = 15;
    a.awaitsAnswer = true;
    ScrnParams b;
    b = a;
    EXPECT_EQ(b.title, a.title);
    EXPECT_EQ(b.menuItems, a.menuItems);
    EXPECT_EQ(b.textLines, a.textLines);
    EXPECT_EQ(b.inputLabel, a.inputLabel);
    EXPECT_EQ(b.inputText, a.inputText);
    EXPECT_EQ(b.inputPattern, a.inputPattern);
    EXPECT_TRUE(b.echoMode);
    EXPECT_EQ(b.visibleBlocks, 15);
    EXPECT_TRUE(b.awaitsAnswer);
}

} // namespace
