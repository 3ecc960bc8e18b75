/*
 * Checks how a scanned mark is split into GTIN and serial, how prices and goods codes are read
 * from it, which patterns accept it, and how a suite code becomes a list of items to register.
 * ProductMark is built from one text and stands alone. ProductMarkModule and ProductSuiteModule
 * are called without an object, so the pattern lists, the last scanned mark and the suite items
 * outlive a single call. The pattern tests add to the lists and do not undo it, which matters when
 * a new test expects a certain list size.
 */
#include "core/logwriter.h"
#include "receipt/productmark.h"
#include "receipt/productmarkmodule.h"
#include "receipt/productsuitemodule.h"
#include "settingsfile.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

#include <QRegExp>

#include <gtest/gtest.h>

namespace {

// Fourteen digits with a leading zero; without the zero it is the 13-digit goods code
// 4601234567893.
const QString kGtin = QStringLiteral("04601234567893");

// A tobacco pack: GTIN, 7-character serial, 4-character price, 4-character check.
QString tobaccoPack(const QString &price, const QString &serial = QStringLiteral("abc-xyz"))
{
    // 14 + 7 + 4 + 4 = 29 characters, given a 7-character serial; one character more and
    // isTobaccoMark refuses the text.
    return kGtin + serial + price + QStringLiteral("Zz9?");
}

QString gs1Mark(const QString &serial)
{
    // The part before the serial takes 2 + 14 + 2 = 18 characters, so a serial of 20 makes a text
    // of 38 and one of 8 makes 26.
    return QStringLiteral("01") + kGtin + QStringLiteral("21") + serial;
}

TEST(ProductMark, FormsByLength)
{
    struct Case
    {
        QString text;
        quint16 group;
        QString gtin;
        QString serial;
    } cases[] = {
        {QStringLiteral("4601234567893"), 0, QString(), QStringLiteral("4601234567893")},
        {tobaccoPack(QStringLiteral("AABA")), 0x444D, kGtin, QStringLiteral("abc-xyzAABA  ")},
        // 32 characters and more: up to 13 serial characters.
        {gs1Mark(QStringLiteral("ABCDEFGHIJKLMNOPQRST")), 0x444D, kGtin, QStringLiteral("ABCDEFGHIJKLM")},
        // 24 to 31 characters: 6.
        {gs1Mark(QStringLiteral("ABCDEFGH")), 0x444D, kGtin, QStringLiteral("ABCDEF")},
        // The serial stops at the group separator.
        {gs1Mark(QStringLiteral("ABCDEFGHIJ")) + QStringLiteral("\x1d" "93abcd"), 0x444D, kGtin,
         QStringLiteral("ABCDEFGHIJ")},
        {QString(68, QLatin1Char('A')).replace(9, 23, QString(23, QLatin1Char('s'))), 0xC514, QString(),
         QString(23, QLatin1Char('s'))},
        {QStringLiteral("X") + QString(14, QLatin1Char('s')) + QString(135, QLatin1Char('B')), 0xC51E, QString(),
         QString(14, QLatin1Char('s'))},
        // No AI 01 and 21: nothing parsed, the serial keeps the text's first 30 characters.
        {QString(40, QLatin1Char('Q')), 0, QString(), QString(30, QLatin1Char('Q'))},
    };
    // A tobacco pack's serial also takes in the price and is filled with spaces to 13 characters:
    // 7 + 4 + 2. In the 68-character form the serial is the 23 characters from position 9, and in
    // the 150-character form the 14 from position 1.
    for (const Case &c : cases) {
        const ProductMark mark(c.text);
        EXPECT_EQ(mark.groupCode(), c.group) << c.text.toStdString();
        EXPECT_EQ(mark.gtin, c.gtin) << c.text.toStdString();
        EXPECT_EQ(mark.serial, c.serial) << c.text.toStdString();
        EXPECT_TRUE(mark.hasIdentification());
    }
    EXPECT_FALSE(ProductMark(QString()).hasIdentification());
}

TEST(ProductMark, TwentyNineCharactersWithBothIdentifiersIsNotATobaccoPack)
{
    const QString text = gs1Mark(QStringLiteral("ABCDEFGHIJKLM")); // 31 characters
    // As long as a tobacco pack, yet 01 and 21 are in place. It gets neither reading, though the
    // 26-character text in the table above is parsed.
    const QString t29 = text.left(29);
    const ProductMark mark(t29);
    EXPECT_EQ(mark.groupCode(), 0);
    EXPECT_TRUE(mark.gtin.isEmpty());
}

TEST(ProductMarkModule, TobaccoPriceInBase80OrFromIdentifier8005)
{
    EXPECT_EQ(ProductMarkModule::getTobaccoPrice(tobaccoPack(QStringLiteral("AAAA"))), 0);
    EXPECT_EQ(ProductMarkModule::getTobaccoPrice(tobaccoPack(QStringLiteral("AAAB"))), 1);
    // The four characters are base-80 digits with A as 0, B as 1 and ? as 79, so AABA is 1 * 80 +
    // 0 = 80.
    EXPECT_EQ(ProductMarkModule::getTobaccoPrice(tobaccoPack(QStringLiteral("AABA"))), 80);
    EXPECT_EQ(ProductMarkModule::getTobaccoPrice(tobaccoPack(QStringLiteral("?AAA"))), 79 * 80 * 80 * 80);
    // The serial X800501 and the price 2345 join up to X8005012345: the six digits after 8005 are
    // 012345, and they win over the base-80 reading.
    EXPECT_EQ(ProductMarkModule::getTobaccoPrice(tobaccoPack(QStringLiteral("2345"), QStringLiteral("X800501"))),
              12345);
    EXPECT_EQ(ProductMarkModule::getTobaccoPrice(QStringLiteral("4601234567893")), 0);
}

TEST(ProductMarkModule, PatternListsAndTheirExpressions)
{
    EXPECT_EQ(tobaccoMarkPatternExpression(), defaultTobaccoMarkPattern());
    EXPECT_TRUE(isTobaccoMark(tobaccoPack(QStringLiteral("AABA"))));
    EXPECT_TRUE(isTobaccoMark(tobaccoPack(QStringLiteral("AABA")).toUpper()));
    EXPECT_FALSE(isTobaccoMark(tobaccoPack(QStringLiteral("AABA")) + QStringLiteral("x")));

    QRegExp product(productMarkPatternExpression());
    // The literal is split after the separator because a hexadecimal escape would otherwise
    // swallow the characters of 93abcd as well.
    EXPECT_TRUE(product.exactMatch(gs1Mark(QStringLiteral("ABCDEFGHIJ")) + QStringLiteral("\x1d" "93abcd")));
    EXPECT_FALSE(product.exactMatch(gs1Mark(QStringLiteral("AB"))));

    ProductMarkModule::addProductMarkPattern(defaultTobaccoMarkPattern());
    // The second add of the same pattern changes nothing: one built-in pattern plus one added
    // makes 2.
    ProductMarkModule::addProductMarkPattern(defaultTobaccoMarkPattern());
    ASSERT_EQ(ProductMarkModule::productMarkPatterns().size(), 2);
    EXPECT_TRUE(productMarkPatternExpression().endsWith(QStringLiteral("|") + defaultTobaccoMarkPattern()));
    EXPECT_TRUE(QRegExp(productMarkPatternExpression()).exactMatch(tobaccoPack(QStringLiteral("AABA"))));
}

TEST(ProductMarkModule, PatternsFromTheSettings)
{
    readSettingsText("[MARK_PATTERNS]\n"
                     "ProductPattern1=^\\d{20}$\n"
                     "ProductPattern10=^X\\d+$\n"
                     "ProductPattern11=^never$\n"
                     "TobaccoPattern2=^T\\d{4}$\n",
                     readMarkPatterns);
    const QStringList product = ProductMarkModule::productMarkPatterns();
    EXPECT_TRUE(product.contains(defaultTobaccoMarkPattern()));
    EXPECT_TRUE(product.contains(QStringLiteral("^X\\d+$")));
    // Number 11 is not read, while 10 is, although 2 to 9 are absent: a gap does not end the
    // search.
    EXPECT_FALSE(product.contains(QStringLiteral("^never$")));
    EXPECT_TRUE(isTobaccoMark(QStringLiteral("t1234")));
    EXPECT_TRUE(QRegExp(productMarkPatternExpression()).exactMatch(QString(20, QLatin1Char('7'))));
}

TEST(ProductMarkModule, InvalidPatternIsLoggedAndSkipped)
{
    LogCapture log;
    const QStringList before = ProductMarkModule::tobaccoMarkPatterns();
    ProductMarkModule::addTobaccoMarkPattern(QStringLiteral("01(\\d{14}"));
    EXPECT_EQ(ProductMarkModule::tobaccoMarkPatterns(), before);
    const QString text = log.text();
    EXPECT_TRUE(text.contains(QStringLiteral("ProductMarkModule::addTobaccoMarkPattern")));
    EXPECT_TRUE(text.contains(QStringLiteral("01(\\d{14} is invalid: "))) << text.toStdString();
}

TEST(ProductMarkModule, GoodsCodeFromMarkRemembersOnlyMarksWithGtin)
{
    const QString mark = gs1Mark(QStringLiteral("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(goodsCodeFromMark(mark), QStringLiteral("4601234567893"));
    EXPECT_EQ(lastScannedMark(), mark);
    // A plain barcode yields no goods code, and the mark from the scan before stays remembered.
    EXPECT_EQ(goodsCodeFromMark(QStringLiteral("4601234567893")), QString());
    EXPECT_EQ(lastScannedMark(), mark);
    clearLastScannedMark();
    EXPECT_TRUE(lastScannedMark().isEmpty());
}

TEST(ProductMarkModule, ProductGroupTable)
{
    const QMap<int, QString> names = markProductGroupNames();
    EXPECT_EQ(names.size(), 38);
    EXPECT_EQ(names.value(3), QStringLiteral("Табачные изделия"));
    EXPECT_EQ(names.value(43), QStringLiteral("Моторные масла"));
    for (int missing : {18, 24, 25, 29, 30})
        EXPECT_FALSE(names.contains(missing)) << missing;
}

TEST(ProductSuiteModule, ParsesRunsIntoItems)
{
    // A run is two digits, a ten-digit goods code, five digits, a comma and five more: 12
    // 0000012345 00002,00002 gives code 12345. Leading zeros of the code are dropped.
    ASSERT_TRUE(ProductSuiteModule::parseSuiteCode(QStringLiteral("12000001234500002,00002;990000000777" "00003,01500;")));
    ASSERT_EQ(ProductSuiteModule::count(), 2);
    ProductSuiteItem first = ProductSuiteModule::nextUnregistered();
    EXPECT_EQ(first.code, QStringLiteral("12345"));
    EXPECT_EQ(first.quantity, CashQuantity(2)); // equal numbers: thousandths
    ProductSuiteModule::markRegistered(first);
    ProductSuiteItem second = ProductSuiteModule::nextUnregistered();
    EXPECT_EQ(second.code, QStringLiteral("777"));
    EXPECT_EQ(second.quantity, CashQuantity(3000)); // different numbers: whole units
    // Already registered, or not in the list: nothing changes.
    ProductSuiteModule::markRegistered(first);
    // Code and quantity must both match: 777 is in the list, but with 3000.
    ProductSuiteModule::markRegistered(ProductSuiteItem{QStringLiteral("777"), CashQuantity(1000), false});
    EXPECT_EQ(ProductSuiteModule::registeredItems().size(), 1);
    ProductSuiteModule::markRegistered(second);
    const ProductSuiteItem none = ProductSuiteModule::nextUnregistered();
    EXPECT_TRUE(none.code.isEmpty());
    EXPECT_EQ(none.quantity, CashQuantity(0));
    EXPECT_FALSE(none.registered);
    ASSERT_EQ(ProductSuiteModule::registeredItems().size(), 2);
    EXPECT_EQ(ProductSuiteModule::registeredItems()[1].code, QStringLiteral("777"));
    ProductSuiteModule::clear();
    EXPECT_EQ(ProductSuiteModule::count(), 0);
}

TEST(ProductSuiteModule, IllegalCodesLeaveTheListAlone)
{
    const QString good = QStringLiteral("12000001234500002,00002;");
    ASSERT_TRUE(ProductSuiteModule::parseSuiteCode(good));
    // A stray character in front, behind and in the middle, then a plain barcode; each must leave
    // the one item from the good code in place.
    for (const QString &bad : {QStringLiteral("x") + good, good + QStringLiteral("x"),
                               good.left(12) + QStringLiteral("x") + good.mid(12), QStringLiteral("4601234567893")}) {
        EXPECT_FALSE(ProductSuiteModule::parseSuiteCode(bad)) << bad.toStdString();
        EXPECT_EQ(ProductSuiteModule::count(), 1);
    }
    // Unlike a bad code, an empty one is accepted and empties the list.
    EXPECT_TRUE(ProductSuiteModule::parseSuiteCode(QString()));
    EXPECT_EQ(ProductSuiteModule::count(), 0);
}

} // namespace
