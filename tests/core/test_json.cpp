/*
 * Exercises the JSON reader and writer on their own and against each other. The reader is lenient:
 * it takes single quotes, does not insist on commas and stops after the first value, reporting
 * success through a flag rather than by the value. The writer uses fixed spacing, sorted keys and
 * a dot in each double, because the reader chooses a number's type from its spelling. Changing how
 * one side treats numbers or escapes therefore affects the round-trip tests of the other.
 */
#include "core/json.h"

#include <QDateTime>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <limits>

namespace {

// Feeds UTF-8 text to the reader; callers that do not need the flag may omit it. An empty literal
// arrives as an empty but not null QString, which matters because the reader treats the two
// differently.
QVariant parsed(const char *utf8, bool *okOut = nullptr)
{
    bool ok = false;
    const QVariant v = jsonParse(QString::fromUtf8(utf8), ok);
    if (okOut)
        *okOut = ok;
    return v;
}

TEST(JsonRead, ObjectsReadAsMapsInKeyOrderAndWriteBackWithFixedSpacing)
{
    bool ok = false;
    const QVariant v = parsed("{ \"b\": 1, \"a\": [true, null, 'x'], \"b\": \"last\" }", &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(v.userType(), QMetaType::QVariantMap);
    const QVariantMap map = v.toMap();
    // QVariantMap sorts its keys, so "a" comes first although "b" was read first.
    EXPECT_EQ(map.keys(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(map.value(QStringLiteral("b")), QVariant(QStringLiteral("last"))); // a repeated key keeps its last value
    const QVariantList list = map.value(QStringLiteral("a")).toList();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0], QVariant(true));
    // JSON null becomes an invalid QVariant, yet it keeps its place in the list.
    EXPECT_FALSE(list[1].isValid());
    EXPECT_EQ(list[2], QVariant(QStringLiteral("x")));
    EXPECT_EQ(jsonSerializeBytes(v), QByteArray("{ \"a\" : [ true, null, \"x\" ], \"b\" : \"last\" }"));
}

TEST(JsonRead, NumbersTakeTheNarrowestFittingType)
{
    // Integers try the 32-bit type, then the 64-bit one, and finally stay text so that no digit is
    // lost. Negative ones use signed types and the others unsigned: 7 is a UInt, and 4294967296,
    // one more than a UInt holds, is a ULongLong. A dot selects Double, which is why 1.5e3 is a
    // number and 1e5 is text.
    struct Case { const char *text; int type; QVariant value; };
    const Case cases[] = {
        {"-5", QMetaType::Int, QVariant(-5)},
        {"-2147483649", QMetaType::LongLong, QVariant(qlonglong(-2147483649LL))},
        {"-92233720368547758080", QMetaType::QString, QVariant(QStringLiteral("-92233720368547758080"))},
        {"7", QMetaType::UInt, QVariant(7u)},
        {"4294967296", QMetaType::ULongLong, QVariant(qulonglong(4294967296ULL))},
        {"12345678901234567890", QMetaType::ULongLong, QVariant(qulonglong(12345678901234567890ULL))},
        {"98765432109876543210", QMetaType::QString, QVariant(QStringLiteral("98765432109876543210"))},
        {"1e5", QMetaType::QString, QVariant(QStringLiteral("1e5"))}, // no '.', not an integer
        {"1.5e3", QMetaType::Double, QVariant(1500.0)},
        {"-0.25", QMetaType::Double, QVariant(-0.25)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = false;
        const QVariant v = parsed(c.text, &ok);
        EXPECT_TRUE(ok);
        // Checked apart from the value, since QVariant can convert between numeric types when
        // comparing.
        EXPECT_EQ(v.userType(), c.type);
        EXPECT_EQ(v, c.value);
    }
}

TEST(JsonRead, StringsAndTheirEscapes)
{
    struct Case { const char *text; QString value; };
    const Case cases[] = {
        {"\"\\u0041\\q\"", QStringLiteral("A")}, // unknown escape dropped
        {"\"a\\\"b\\\\c\\/d\"", QStringLiteral("a\"b\\c/d")},
        {"\"\\b\\f\\n\\r\\t\"", QStringLiteral("\b\f\n\r\t")},
        {"'single \"quoted\"'", QStringLiteral("single \"quoted\"")},
        {"\"\\u041f\\u0440\\u0438\"", QStringLiteral("При")},
        {"\"\\uzz41\"", QString(QChar(0))}, // not hexadecimal: U+0000
        {"\"Привет\"", QStringLiteral("Привет")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = false;
        const QVariant v = parsed(c.text, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(v.toString(), c.value);
    }
}

TEST(JsonRead, CommasAreOptionalBetweenElements)
{
    // Extra commas add no null elements: [1,,2] has two entries, not three.
    struct Case { const char *text; QVariantList value; };
    const Case cases[] = {
        {"[1,,2]", {1u, 2u}},
        {"[,1]", {1u}},
        {"[1 2]", {1u, 2u}},
        {"[  ]", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = false;
        EXPECT_EQ(parsed(c.text, &ok).toList(), c.value);
        // Needed for the empty list in particular, because toList() on an invalid value is empty
        // too.
        EXPECT_TRUE(ok);
    }
}

TEST(JsonRead, MalformedTextClearsTheFlag)
{
    // Keywords are case-sensitive and a leading plus is refused. The dot in 1.0e999 matters: it
    // sends the number to the double conversion, where it overflows, whereas 1e5 without a dot is
    // kept as text.
    const char *const cases[] = {
        "",                 // empty, not null
        "   ",
        "\"no closing quote",
        "\"\\u12\"",        // fewer than four hex digits
        "[1, 2",
        "{\"a\" 1}",        // no colon
        "{\"a\": }",
        "{1: 2}",           // key is not a string
        "}",
        ":",
        "True",
        "+5",
        "1.2.3",            // not a number
        "[1.0e999]",        // overflows a double
    };
    for (const char *text : cases) {
        SCOPED_TRACE(text);
        bool ok = true;
        parsed(text, &ok);
        EXPECT_FALSE(ok);
    }
}

TEST(JsonRead, NullTextIsAnInvalidValueWithTheFlagSet)
{
    bool ok = false;
    // Calls the reader directly with a null string. Null counts as success with no value, while
    // the empty string above is an error, so callers must not turn one into the other.
    EXPECT_FALSE(jsonParse(QString(), ok).isValid());
    EXPECT_TRUE(ok);
}

TEST(JsonRead, NestingIsBoundedAt256Levels)
{
    const QString deepest = QString(256, QLatin1Char('[')) + QString(256, QLatin1Char(']'));
    bool ok = false;
    jsonParse(deepest, ok);
    EXPECT_TRUE(ok);

    // The first text is balanced, so its 257th level alone makes it fail. The other two are also
    // unclosed and show that a very deep run of openers ends with a cleared flag; objects count
    // towards depth like arrays.
    for (const QString &tooDeep : {QString(257, QLatin1Char('[')) + QString(257, QLatin1Char(']')),
                                   QString(100000, QLatin1Char('[')),
                                   QStringLiteral("{\"a\":").repeated(300)}) {
        ok = true;
        jsonParse(tooDeep, ok);
        EXPECT_FALSE(ok);
    }
}

TEST(JsonRead, TextAfterTheFirstValueIsIgnored)
{
    // Leading spaces are skipped and "]]garbage" is not looked at, so a set flag does not mean
    // that the whole text was valid JSON.
    bool ok = false;
    EXPECT_EQ(parsed("  true ]]garbage", &ok), QVariant(true));
    EXPECT_TRUE(ok);
}

TEST(JsonWrite, ScalarsAndContainers)
{
    // QVariantHash has no stable order; the expected text shows that its keys are sorted on
    // output.
    QVariantHash hash;
    for (const char *k : {"zeta", "alpha", "mid", "beta", "omega"})
        hash.insert(QString::fromLatin1(k), 1);
    struct Case { QVariant value; QByteArray text; };
    // Whole doubles keep ".0" while integers are written bare, which preserves the difference for
    // the reader. Byte arrays and dates become strings; the expected date is built with the same
    // toString() call, so the test does not fix its format.
    const Case cases[] = {
        {QVariant(), "null"},
        {QVariant(5.0), "5.0"},
        {QVariant(0.25), "0.25"},
        {QVariant(12345.67), "12345.67"},
        {QVariant(1234567.0), "1234567.0"},
        {QVariant(123.456789), "123.456789"},
        {QVariant(-3.0), "-3.0"},
        {QVariant(1e21), "1.0e+21"},
        {QVariant(true), "true"},
        {QVariant(-7), "-7"},
        {QVariant(7u), "7"},
        {QVariant(qulonglong(18446744073709551615ULL)), "18446744073709551615"},
        {QVariant(qlonglong(-9223372036854775807LL)), "-9223372036854775807"},
        {QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")}), "[ \"a\", \"b\" ]"},
        {QVariant(QVariantList()), "[  ]"},
        {QVariant(QVariantMap()), "{  }"},
        {QVariant(hash), "{ \"alpha\" : 1, \"beta\" : 1, \"mid\" : 1, \"omega\" : 1, \"zeta\" : 1 }"},
        {QVariant(QByteArray("bytes")), "\"bytes\""},
        {QVariant(QStringLiteral("Чек №1")), QStringLiteral("\"Чек №1\"").toUtf8()},
        {QVariant(QDate(2026, 12, 27)), "\"" + QDate(2026, 12, 27).toString().toUtf8() + "\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.constData());
        bool ok = false;
        EXPECT_EQ(jsonSerialize(c.value, ok), c.text);
        EXPECT_TRUE(ok);
    }
}

TEST(JsonWrite, NumbersReadBackToTheSameValue)
{
    // Values such as 0.1 and 1.0 / 3.0 have no exact decimal form, and 5e-324 is the smallest
    // positive double. The comparison is exact, so too few digits in the output would fail here.
    for (double d : {12345.67, 0.1, 1.0 / 3.0, 99999999.99, -0.005, 6.02214076e23, 5e-324}) {
        SCOPED_TRACE(d);
        bool ok = false;
        const QVariant back = jsonParse(jsonSerializeString(QVariant(d)), ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(back.toDouble(), d);
    }
}

// The reader keeps a number without '.' as an integer or a text, so every
// double written must carry one, also in exponent form.
TEST(JsonWrite, DoublesReadBackAsTheSameDouble)
{
    // In exponent form the ".0" goes before the exponent: 1e20 is written 1.0e+20. Written as
    // 1e+20 it would have no dot and come back as text.
    struct Case { double value; QByteArray text; };
    const Case cases[] = {
        {1e20, "1.0e+20"},
        {1e-7, "1.0e-07"},
        {-2e-300, "-2.0e-300"},
        {1.5e300, "1.5e+300"},
        {5e-324, "5.0e-324"},
        {0.0, "0.0"},
        {-7.0, "-7.0"},
        {100000.0, "100000.0"},
        {123456789012.0, "123456789012.0"},
        {0.001, "0.001"},
        {1.0 / 3.0, "0.3333333333333333"},
        {6.02214076e23, "6.02214076e+23"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.constData());
        bool ok = false;
        const QByteArray text = jsonSerialize(QVariant(c.value), ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(text, c.text);
        // Cleared so that the next check reflects the parse and not the earlier success of the
        // writer.
        ok = false;
        const QVariant back = jsonParse(QString::fromLatin1(text), ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(back.userType(), int(QMetaType::Double));
        EXPECT_EQ(back.toDouble(), c.value);
    }
}

TEST(JsonWrite, StringsAreEscapedSoTheyReadBackUnchanged)
{
    const QString text = QStringLiteral("q\"b\\s/ \b\f\n\r\t") + QChar(0x01) + QChar(0x1F) + QChar(0x7F) +
                         QStringLiteral(" Ёж");
    const QByteArray json = jsonSerializeBytes(QVariant(text));
    EXPECT_EQ(json, QStringLiteral("\"q\\\"b\\\\s/ \\b\\f\\n\\r\\t\\u0001\\u001f\\u007f Ёж\"").toUtf8());
    for (char c : json)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << int(c);
    EXPECT_EQ(jsonParse(QString::fromUtf8(json)).toString(), text);
}

TEST(JsonWrite, UnwritableValuesFailTheWholeResult)
{
    // Hides the bad value in a list inside a map, next to a good entry, to show that a failure
    // deep down rejects the outer value as well.
    QVariantMap nested;
    nested.insert(QStringLiteral("ok"), 1);
    nested.insert(QStringLiteral("bad"), QVariant::fromValue(QVariantList{QVariant::fromValue(static_cast<void *>(nullptr))}));
    // NaN and both infinities have no JSON spelling, so they fail instead of being written as
    // null.
    const QVariant cases[] = {
        QVariant::fromValue(static_cast<void *>(nullptr)), // converts to nothing
        QVariant(nested),
        QVariant(std::numeric_limits<double>::quiet_NaN()),
        QVariant(std::numeric_limits<double>::infinity()),
        QVariant(QVariantList{1, -std::numeric_limits<double>::infinity()}),
    };
    for (const QVariant &v : cases) {
        SCOPED_TRACE(v.typeName());
        bool ok = true;
        const QByteArray out = jsonSerialize(v, ok);
        EXPECT_FALSE(ok);
        // The result is null and not merely empty, so no partly written text reaches the caller.
        EXPECT_TRUE(out.isNull());
    }
}

TEST(JsonWrite, StringFormIsTheUtf8TextDecoded)
{
    QVariantMap m;
    m.insert(QStringLiteral("имя"), QStringLiteral("Анна"));
    EXPECT_EQ(jsonSerializeString(m), QStringLiteral("{ \"имя\" : \"Анна\" }"));
}

} // namespace
