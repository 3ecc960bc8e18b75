/*
 * Checks when a sale restriction applies and in what order a store returns those that do. TimeRule
 * decides on a moment, SaleRestriction adds a group mask and a level to a list of such rules, and
 * SaleRestrictionStore filters and sorts restrictions for a goods mask. The small builders at the
 * top of each part fill in the long TimeRule argument lists, and most tests then run through
 * tables of cases.
 */
#include "receipt/salerestriction.h"
#include "receipt/salerestrictionstore.h"
#include "receipt/timerule.h"

#include <gtest/gtest.h>

namespace {

// Text in another format gives an invalid QDateTime, which matches no rule, so a typing error in a
// case expected to hold fails the test.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm"));
}

// Both ends use the same mask, which says which fields are compared. Weekday value 0x80 stands for
// any day.
TimeRule dates(quint32 mask, int y1, int m1, int d1, int y2, int m2, int d2)
{
    return TimeRule(mask, y1, m1, d1, 0, 0, mask, y2, m2, d2, 0, 0, 0x80);
}

// The default mask 0x18 compares hour and minute; 0x08 compares the hour alone.
TimeRule window(int h1, int min1, int h2, int min2, quint32 mask = 0x18)
{
    return TimeRule(mask, 0, 0, 0, h1, min1, mask, 0, 0, 0, h2, min2, 0x80);
}

TEST(TimeRule, Matches)
{
    // Mask 0 compares no field at all, so only the weekday value restricts the rule.
    const TimeRule always(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80);
    const TimeRule mondays(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01);
    const TimeRule december = dates(0x07, 2024, 12, 1, 2024, 12, 31);
    // Mask 0x02 compares the month alone, so the rule returns every year and the zero years and
    // days play no part.
    const TimeRule summer = dates(0x02, 0, 6, 0, 0, 8, 0);
    const TimeRule day = window(10, 30, 22, 0);
    // A start later than the end means the window passes midnight: it holds from 23:00 on or up to
    // 06:00, both ends included.
    const TimeRule night = window(23, 0, 6, 0);
    const TimeRule nightHours = window(22, 0, 8, 0, 0x08);
    // A night window inside a date range: tested on t's own date.
    const TimeRule newYearNight(0x1F, 2024, 12, 31, 23, 0, 0x1F, 2024, 12, 31, 6, 0, 0x80);
    // Same start and end hour, minutes compared: crosses midnight only when the start minute is later.
    const TimeRule sameHour = window(10, 40, 10, 20);
    // The cases sit at the edges. With hours alone compared, 08:59 still belongs to a window
    // ending at 8. For the window from 10:40 to 10:20, 10:50 and 10:10 hold but 10:30 does not.
    // Early on 1 January fails newYearNight, although that night began on the 31st, because the
    // date is tested on its own.
    struct Case
    {
        const TimeRule *rule;
        const char *t;
        bool holds;
    } cases[] = {
        {&always, "2026-12-27 03:00", true},
        {&mondays, "2026-12-28 12:00", true}, // a Monday
        {&mondays, "2026-12-27 12:00", false},
        {&december, "2024-12-15 12:00", true},
        {&december, "2024-12-01 00:00", true},
        {&december, "2024-12-31 23:59", true},
        {&december, "2025-01-01 00:00", false},
        {&december, "2024-11-30 23:59", false},
        {&summer, "1999-06-01 00:00", true},
        {&summer, "2030-08-31 00:00", true},
        {&summer, "2030-09-01 00:00", false},
        {&summer, "2030-05-31 00:00", false},
        {&day, "2026-01-01 10:30", true},
        {&day, "2026-01-01 22:00", true},
        {&day, "2026-01-01 10:29", false},
        {&day, "2026-01-01 22:01", false},
        {&night, "2026-01-01 23:00", true},
        {&night, "2026-01-01 23:30", true},
        {&night, "2026-01-01 03:00", true},
        {&night, "2026-01-01 06:00", true},
        {&night, "2026-01-01 06:01", false},
        {&night, "2026-01-01 12:00", false},
        {&night, "2026-01-01 22:59", false},
        {&nightHours, "2026-01-01 22:00", true},
        {&nightHours, "2026-01-01 08:59", true}, // minutes not compared
        {&nightHours, "2026-01-01 09:00", false},
        {&nightHours, "2026-01-01 21:59", false},
        {&newYearNight, "2024-12-31 23:30", true},
        {&newYearNight, "2024-12-31 05:00", true},
        {&newYearNight, "2025-01-01 05:00", false},
        {&newYearNight, "2024-12-31 12:00", false},
        {&sameHour, "2026-01-01 10:50", true},
        {&sameHour, "2026-01-01 10:10", true},
        {&sameHour, "2026-01-01 10:30", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.rule->matches(at(c.t)), c.holds) << c.t;
    // An invalid time fails even the rule that holds at any moment.
    EXPECT_FALSE(always.matches(QDateTime()));
}

// One matching rule is enough, and an empty list matches nothing. That is why a restriction
// without rules never applies.
TEST(TimeRule, AnyRuleOfAList)
{
    const QList<TimeRule> rules{window(8, 0, 9, 0), window(18, 0, 19, 0)};
    EXPECT_TRUE(matchesAnyTimeRule(rules, at("2026-01-01 18:30")));
    EXPECT_FALSE(matchesAnyTimeRule(rules, at("2026-01-01 12:00")));
    EXPECT_FALSE(matchesAnyTimeRule({}, at("2026-01-01 12:00")));
}

// Values too wide for their field lose the upper bits and are not clamped: 0x12345 becomes 0x2345
// as a year, 0x10C becomes 0x0C as a month, and 0x181 becomes 0x81.
TEST(TimeRule, ConstructorTruncatesItsParts)
{
    const TimeRule r(0x1FF, 0x12345, 0x10C, 1, 25, 61, 0x3, 2025, 2, 3, 4, 5, 0x181);
    EXPECT_EQ(r.fromDate().mask, 0xFFu);
    EXPECT_EQ(r.fromDate().year, 0x2345);
    EXPECT_EQ(r.fromDate().month, 0x0C);
    EXPECT_EQ(r.fromTime().mask, 0xFFu);
    EXPECT_EQ(r.toTime().mask, 0x3u);
    EXPECT_EQ(r.toTime().hour, 4);
    EXPECT_EQ(r.weekdays(), 0x81);
}

// With withRule set, the restriction gets a rule that holds at any time; without it the rule list
// stays empty.
SaleRestriction restriction(quint8 group, qint32 type, const QString &text, bool withRule = true)
{
    SaleRestriction r;
    r.setup(group, text, type);
    if (withRule)
        r.addTimeRule(TimeRule(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80));
    return r;
}

// The mask is one bit at the group number modulo 32, so group 35 shares 0x8 with group 3. Types 0
// to 2 give levels 1 to 3. Any other type is UNDEFINED with level 0 and index 0, yet keeps its
// mask bit, as group 20 shows.
TEST(SaleRestriction, SetupLevelsMasksAndGroups)
{
    struct Case
    {
        quint8 group;
        qint32 type;
        qint32 mask;
        qint32 level;
        const char *name;
        qint32 index;
    } cases[] = {
        {3, 0, 0x8, 1, "PROHIBITION", 3},
        {35, 1, 0x8, 2, "WARNING", 3},
        {0, 2, 0x1, 3, "INFORMATION", 0},
        {20, 7, 0x100000, 0, "UNDEFINED", 0},
        {31, -1, qint32(0x80000000u), 0, "UNDEFINED", 0},
    };
    for (const Case &c : cases) {
        const SaleRestriction r = restriction(c.group, c.type, QStringLiteral("x"));
        EXPECT_EQ(r.mask(), c.mask) << int(c.group);
        EXPECT_EQ(r.level(), c.level) << int(c.group);
        EXPECT_EQ(r.levelName(), QString::fromLatin1(c.name));
        EXPECT_EQ(r.groupIndex(), c.index) << int(c.group);
    }
    // Without setup the mask is 0 and shares no bit with any goods.
    const SaleRestriction empty;
    EXPECT_EQ(empty.mask(), 0);
    EXPECT_EQ(empty.levelName(), QStringLiteral("UNDEFINED"));
}

// Three conditions must hold together: a common mask bit, a matching time rule and, when the flag
// is true, the prohibition level. One common bit is enough, so 0x8 | 0x1 meets group 3.
TEST(SaleRestriction, AppliesTo)
{
    const QDateTime t = at("2026-01-01 12:00");
    const SaleRestriction warning = restriction(3, 1, QStringLiteral("w"));
    EXPECT_TRUE(warning.appliesTo(0x8 | 0x1, false, t));
    EXPECT_FALSE(warning.appliesTo(0x8, true, t));
    EXPECT_FALSE(warning.appliesTo(0x4, false, t));
    EXPECT_FALSE(restriction(3, 0, QStringLiteral("p"), false).appliesTo(0x8, false, t));
    EXPECT_TRUE(restriction(3, 0, QStringLiteral("p")).appliesTo(0x8, true, t));
}

// Levels come out as 1, 2, 3 and then 0, so UNDEFINED goes last although its number is the
// smallest. Restrictions of equal level keep the order in which they were added.
TEST(SaleRestrictionStore, ProhibitionsFirstAndUndefinedLast)
{
    SaleRestrictionStore fresh;
    fresh.add(restriction(1, 7, QStringLiteral("undefined")));
    fresh.add(restriction(1, 2, QStringLiteral("info")));
    fresh.add(restriction(1, 1, QStringLiteral("warning a")));
    fresh.add(restriction(2, 0, QStringLiteral("other group")));
    fresh.add(restriction(1, 0, QStringLiteral("prohibition")));
    fresh.add(restriction(1, 1, QStringLiteral("warning b")));
    SaleRestrictionStore live;
    EXPECT_TRUE(live.restrictionsFor(0x2, false, at("2026-01-01 12:00")).isEmpty());
    live.assignFrom(fresh);
    // assignFrom copies; the source still has its six entries.
    EXPECT_EQ(fresh.count(), 6);

    QStringList texts;
    // Mask 0x2 is group 1, so the prohibition of group 2, whose bit is 0x4, stays out.
    for (const SaleRestriction &r : live.restrictionsFor(0x2, false, at("2026-01-01 12:00")))
        texts << r.text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("prohibition"), QStringLiteral("warning a"),
                                  QStringLiteral("warning b"), QStringLiteral("info"), QStringLiteral("undefined")}));
    // Both groups are asked for, but the true flag lets only prohibitions through. They keep the
    // order of adding, with "other group" first.
    const QList<SaleRestriction> bans = live.restrictionsFor(0x2 | 0x4, true, at("2026-01-01 12:00"));
    ASSERT_EQ(bans.size(), 2);
    EXPECT_EQ(bans[0].text(), QStringLiteral("other group"));
    EXPECT_EQ(bans[1].text(), QStringLiteral("prohibition"));
}

} // namespace
