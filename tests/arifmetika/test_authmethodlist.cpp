// Customer codes classified by the configured patterns, and the prompts the
// login page shows.

#include "arifmetika/authmethodlist.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using namespace arifmetika;

namespace {

// The group leaves out the prefix, so +79001234567 and 89001234567 both give 9001234567.
const QString kPhone = QStringLiteral("^(?:\\+7|8)(\\d{10})$");
// There is no group here, so the whole match becomes the code.
const QString kBarcode = QStringLiteral("^\\d{13}$");
const QString kCard = QStringLiteral("^;(\\d{16})\\?$");

// Reads the prompts through the model's default display role, so a test compares what a view would
// show, in row order.
QStringList prompts(AuthMethodList &list)
{
    QStringList out;
    AuthModel *model = list.model();
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->data(model->index(row, 0)).toString();
    return out;
}

TEST(AuthMethodList, ThePromptRowLeadsOnlyWhenThereIsAChoice)
{
    AuthMethodList one;
    one.setPhonePattern(kPhone);
    one.setBarcodePattern(QString());
    one.setCardPattern(QString());
    // With one pattern set the call leaves the list as it was, so the phone prompt stays the only
    // row.
    one.addPromptRow();
    EXPECT_EQ(prompts(one), QStringList{QStringLiteral("Введите номер мобильного телефона")});

    AuthMethodList all;
    all.setPhonePattern(kPhone);
    all.setBarcodePattern(kBarcode);
    all.setCardPattern(kCard);
    // The row is added last but comes out first, ahead of the three methods in the order they were
    // set.
    all.addPromptRow();
    EXPECT_EQ(prompts(all), (QStringList{QStringLiteral("Введите код авторизации"),
                                         QStringLiteral("Введите номер мобильного телефона"),
                                         QStringLiteral("Считайте штрих-код"), QStringLiteral("Считайте карту")}));
}

TEST(AuthMethodList, SettingAPatternAgainMovesItLastAndAnEmptyOneRemovesIt)
{
    AuthMethodList list;
    list.setPhonePattern(kPhone);
    list.setBarcodePattern(kBarcode);
    // The second phone pattern replaces the first, which leaves two rows and not three, and the
    // barcode moves up to the front.
    list.setPhonePattern(QStringLiteral("^9\\d+$"));
    EXPECT_EQ(prompts(list),
              (QStringList{QStringLiteral("Считайте штрих-код"), QStringLiteral("Введите номер мобильного телефона")}));
    // "900" fits the new pattern but not kPhone, which wants a prefix and ten digits, so a phone
    // result proves that the old pattern is gone.
    EXPECT_EQ(list.classify(QStringLiteral("900")).type, CustomerAuth::Phone) << "the new pattern is the one used";
    list.setBarcodePattern(QString());
    EXPECT_EQ(list.count(), 1);
    // One row is left, so 5 lies past the end and -1 before the start. Both calls must leave the
    // list alone.
    list.removeAt(5);
    list.removeAt(-1);
    EXPECT_EQ(list.count(), 1);
}

struct ClassifyCase
{
    const char *description;
    const char *code;
    int type;
    const char *result;
};

class Classify : public ::testing::TestWithParam<ClassifyCase>
{
};

TEST_P(Classify, Code)
{
    AuthMethodList list;
    list.setPhonePattern(kPhone);
    list.setBarcodePattern(kBarcode);
    list.setCardPattern(kCard);
    // The prompt row is in the list during classification and must not count as a match, or "abc"
    // and the empty code would not come out as Unknown.
    list.addPromptRow();
    const CustomerAuth auth = list.classify(QString::fromUtf8(GetParam().code));
    EXPECT_EQ(auth.type, GetParam().type);
    EXPECT_EQ(auth.code, QString::fromUtf8(GetParam().result));
}

const ClassifyCase kClassifyCases[] = {
    {"phone gives the digits after the prefix", "+79001234567", CustomerAuth::Phone, "9001234567"},
    {"phone with 8", "89001234567", CustomerAuth::Phone, "9001234567"},
    {"barcode without group gives the whole code", "4601234567890", CustomerAuth::Barcode, "4601234567890"},
    {"card track", ";1234567812345678?", CustomerAuth::Card, "1234567812345678"},
    {"nothing matches", "abc", CustomerAuth::Unknown, ""},
    {"empty code", "", CustomerAuth::Unknown, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, Classify, ::testing::ValuesIn(kClassifyCases),
                         [](const auto &info) { return testsupport::caseName(info.param.description, info.index); });

TEST(AuthMethodList, ACodeOfTwoPatternsIsAmbiguous)
{
    AuthMethodList list;
    // Eleven digits fit both this pattern and the barcode's "one or more digits", so 89001234567
    // has two candidates and the result carries no code from either.
    list.setPhonePattern(QStringLiteral("^\\d{11}$"));
    list.setBarcodePattern(QStringLiteral("^\\d+$"));
    list.addPromptRow();
    const CustomerAuth auth = list.classify(QStringLiteral("89001234567"));
    EXPECT_EQ(auth.type, CustomerAuth::Ambiguous);
    EXPECT_TRUE(auth.code.isEmpty());
    EXPECT_EQ(authMethodName(auth), QStringLiteral("default"));
}

TEST(AuthMethodList, AMatchAnywhereInTheCodeCounts)
{
    AuthMethodList list;
    // The pattern is tied only to the end of the text, so "card no 1234" matches at its last four
    // digits and the group gives 1234.
    list.setCardPattern(QStringLiteral("(\\d{4})$"));
    const CustomerAuth auth = list.classify(QStringLiteral("card no 1234"));
    EXPECT_EQ(auth.type, CustomerAuth::Card);
    EXPECT_EQ(auth.code, QStringLiteral("1234"));
}

TEST(AuthModel, AnswersOnlyForRowsOfTheList)
{
    AuthMethodList list;
    list.setPhonePattern(kPhone);
    AuthModel *model = list.model();
    EXPECT_EQ(model->columnCount(), 1);
    EXPECT_FALSE(model->parent(model->index(0, 0)).isValid());
    EXPECT_EQ(model->data(model->index(0, 0), Qt::EditRole).toString(),
              QStringLiteral("Введите номер мобильного телефона"));
    // The list has one row, so -1 and 1 are the nearest rows outside it on either side.
    EXPECT_FALSE(model->data(model->index(-1, 0)).isValid());
    EXPECT_FALSE(model->data(model->index(1, 0)).isValid());
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model->setData(model->index(0, 0), QStringLiteral("x")));
    // A model that belongs to no list must still answer, with no rows.
    AuthModel detached;
    EXPECT_EQ(detached.rowCount(), 0);
}

struct KeyCase
{
    int type;
    const char *key;
};

TEST(CustomerAuth, RequestKeys)
{
    // The types are written as plain numbers, which ties each key to its numeric value. Both 0 and
    // the unassigned 9 fall back to "default".
    const KeyCase cases[] = {{0, "default"}, {1, "unknown"}, {2, "card"}, {3, "barcode"}, {4, "phone"}, {9, "default"}};
    for (const KeyCase &c : cases)
        EXPECT_EQ(authMethodName(CustomerAuth{QStringLiteral("x"), c.type}), QLatin1String(c.key)) << c.type;
}

// The visible tail is a third of the length rounded down, capped at four: 2 characters show none,
// 3 show one, 10 show three, and 16 would show five but show four. The mask keeps the code's
// length.
TEST(CustomerAuth, MaskShowsAtMostAThirdAndNoMoreThanFour)
{
    const struct
    {
        const char *code;
        const char *masked;
    } cases[] = {{"", ""},
                 {"12", "**"},
                 {"123", "**3"},
                 {"9001234567", "*******567"},
                 {"1234567812345678", "************5678"},
                 {"ab", "**"}};
    for (const auto &c : cases)
        EXPECT_EQ(maskCustomerCode(QString::fromUtf8(c.code)), QString::fromUtf8(c.masked)) << c.code;
}

} // namespace
