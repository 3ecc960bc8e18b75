/*
 * Checks that AnswerHeader reads command and error from fixed digit positions of a frame, and that
 * a bad or short frame leaves both at zero.
 */
#include "fiscal/serial/answerheader.h"

#include <gtest/gtest.h>

TEST(AnswerHeader, ParseReadsTheDigitFieldsOrLeavesTheHeaderIncomplete)
{
    struct Case {
        QByteArray frame;
        int base;
        bool complete;
        int command;
        int error;
    };
    const Case cases[] = {
        {QByteArray("\x02" "215046\x03"), 10, true, 215, 46},
        {QByteArray("\x02" "101000\x03"), 10, true, 101, 0},
        {QByteArray("\x02" "21x000\x03"), 10, false, 0, 0},
        {QByteArray("\x02" "2150"), 10, false, 0, 0},
        {QByteArray("\x02" "0A1F"), 16, true, 10, 31},
    };
    for (const Case &c : cases) {
        AnswerHeader h;
        // Position and length of each field: in base 16 "0A" and "1F" give 10 and 31, in base 10
        // "215" and "046" give 215 and 46.
        const bool ok = c.base == 16 ? h.parse(c.frame, 1, 2, 3, 2, 16) : h.parse(c.frame, 1, 3, 4, 3);
        EXPECT_EQ(ok, c.complete) << c.frame.constData();
        EXPECT_EQ(h.isComplete(), c.complete) << c.frame.constData();
        EXPECT_EQ(h.command, c.command) << c.frame.constData();
        EXPECT_EQ(h.error, c.error) << c.frame.constData();
    }
}
