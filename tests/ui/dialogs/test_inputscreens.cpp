// The customer address, gift-card and correction-receipt inputs: the
// patterns they accept, what they emit and what entering and leaving resets.

#include "core/customeraddress.h"
#include "core/hotkeys.h"
#include "ui/dialogs/corchequeparamwidget.h"
#include "ui/dialogs/customeraddresswidget.h"
#include "ui/dialogs/framedlabel.h"
#include "ui/dialogs/inputwidget.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const char kAddressError[] = "Неверный формат адреса покупателя:\nномер телефона должен содержать 11 цифр и "
                             "начинаться с +7,\nадрес электронной почты должен содержать символ @";
const char kSignError[] = "Введённый текст не подходит под формат фискального признака";

TEST(CustomerAddressTest, ThePatternAsATable)
{
    const struct
    {
        const char *text;
        bool accepted;
    } cases[] = {
        {"+79161234567", true},   {"+7916123456", false}, {"+791612345678", false}, {"89161234567", false},
        {"+7916123456a", false},  {"a@b", true},          {"a@", true},             {"@b", false},
        {"ab", false},            {"", false},            {"+7", false},            {"ivan.petrov@shop.ru", true},
        {" @", true},             {"a@b@c", true},        {"+8 916 123-45-67", false},
        // No control character: a line break, an escape sequence, a tab, DEL, C1.
        {"x@y\nANY TEXT", false}, {"x@y\r", false},       {"\x1b[2Ja@b", false},    {"a@b\x1b[0m", false},
        {"a\t@b", false},          {"a@b\x7f", false},     {"a@b\xc2\x85", false},   {"+79161234567\n", false},
        {"ivan@почта.рф", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CustomerAddress::isValid(QString::fromUtf8(c.text)), c.accepted) << c.text;
    // The printer's tag holds 64 characters.
    const QString at64 = QStringLiteral("a@") + QString(62, QLatin1Char('b'));
    EXPECT_TRUE(CustomerAddress::isValid(at64));
    EXPECT_FALSE(CustomerAddress::isValid(at64 + QLatin1Char('b')));
}

TEST(CustomerAddressTest, ReturnChecksTheLineAndAnOldErrorStays)
{
    CustomerAddressWidget screen;
    QSignalSpy entered(&screen, &CustomerAddressWidget::signalAddressEntered);
    screen.reset();
    EXPECT_EQ(screen.inputLine()->text(), QStringLiteral("+7"));
    QTest::keyClicks(screen.inputLine(), QStringLiteral("916123456"));
    QTest::keyClick(screen.inputLine(), Qt::Key_Return);
    EXPECT_EQ(entered.count(), 0);
    EXPECT_EQ(screen.errorText(), QString::fromUtf8(kAddressError));
    EXPECT_EQ(screen.inputLine()->text(), QStringLiteral("+7916123456")) << "kept for correction";

    QTest::keyClicks(screen.inputLine(), QStringLiteral("7"));
    QTest::keyClick(screen.inputLine(), Qt::Key_Enter);
    ASSERT_EQ(entered.count(), 1);
    EXPECT_EQ(entered.takeFirst().at(0).toString(), QStringLiteral("+79161234567"));
    EXPECT_EQ(screen.errorText(), QString::fromUtf8(kAddressError)) << "an accepted text leaves the error as it was";

    // Entering again: "+7" and no error, whatever was typed.
    screen.reset();
    EXPECT_EQ(screen.inputLine()->text(), QStringLiteral("+7"));
    EXPECT_TRUE(screen.errorText().isEmpty());
    EXPECT_EQ(screen.inputLine()->maxLength(), 64);
}

TEST(GiftCardInputTest, TheCodeKeyCommitsTheLineWhateverItHolds)
{
    hotkeyDefaults();
    QWidget window;
    auto *screen = new InputWidget(&window, Qt::WindowFlags(), true);
    screen->setCaption(QStringLiteral("Номер подарочной карты:"));
    EXPECT_EQ(screen->caption(), QStringLiteral("Номер подарочной карты:"));
    EXPECT_EQ(screen->commitAction()->shortcuts(), hotkeysForAction(7));
    QSignalSpy committed(screen, &InputWidget::signalCommited);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    screen->inputLine()->setFocus();

    QTest::keyClick(screen->inputLine(), Qt::Key_Return);
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed.takeFirst().at(0).toString(), QString()) << "an empty line commits an empty value";

    // A scanned card: the window puts the text in and commits it.
    screen->setText(QStringLiteral("2000123456789"));
    EXPECT_EQ(committed.count(), 0) << "putting the text in does not commit it";
    screen->slotCommit();
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed.takeFirst().at(0).toString(), QStringLiteral("2000123456789"));

    QTest::keyClicks(screen->inputLine(), QStringLiteral("-x"));
    QTest::keyClick(screen->inputLine(), Qt::Key_Enter);
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed.takeFirst().at(0).toString(), QStringLiteral("2000123456789-x")) << "no input check";

    screen->clear();
    EXPECT_TRUE(screen->text().isEmpty());
}

TEST(CorrectionParamsTest, TheFiscalSignPattern)
{
    const struct
    {
        const char *text;
        bool accepted;
    } cases[] = {{"0123456789", true}, {"123456789", false}, {"12345678901", false},
                 {"12345abcde", false}, {"", false},         {" 123456789", false}};
    for (const auto &c : cases)
        EXPECT_EQ(CorChequeParamWidget::isFiscalSign(QString::fromUtf8(c.text)), c.accepted) << c.text;
}

TEST(CorrectionParamsTest, TypeAndSignEmittedOrRefused)
{
    const struct
    {
        int downs; // steps from the first type
        const char *sign;
        bool emitted;
        int corType;
    } cases[] = {
        {0, "0123456789", true, 0}, {1, "0123456789", true, 1}, {0, "", true, 0},
        {1, "", false, 0},          {0, "123456789", false, 0}, {1, "123456789", false, 0},
    };
    for (const auto &c : cases) {
        CorChequeParamWidget screen;
        QSignalSpy finished(&screen, &CorChequeParamWidget::signalEditingFinished);
        for (int i = 0; i < c.downs; ++i)
            QTest::keyClick(screen.inputLine(), Qt::Key_Down);
        QTest::keyClicks(screen.inputLine(), QString::fromUtf8(c.sign));
        QTest::keyClick(screen.inputLine(), Qt::Key_Return);
        ASSERT_EQ(finished.count(), c.emitted ? 1 : 0) << c.downs << " " << c.sign;
        if (c.emitted) {
            const QList<QVariant> args = finished.takeFirst();
            EXPECT_EQ(args.at(0).toInt(), c.corType) << c.sign;
            EXPECT_EQ(args.at(1).toString(), QString::fromUtf8(c.sign));
            EXPECT_TRUE(screen.errorText().isEmpty());
        } else {
            EXPECT_EQ(screen.errorText(), QString::fromUtf8(kSignError)) << c.downs << " " << c.sign;
        }
    }
}

TEST(CorrectionParamsTest, ArrowsSwitchTheTypeAndLeavingClearsOnlyTheEntry)
{
    CorChequeParamWidget screen;
    EXPECT_EQ(screen.typeText(), QStringLiteral("Коррекция приход"));
    EXPECT_TRUE(screen.typeFrame()->isHighlighted());
    EXPECT_EQ(screen.typeFrame()->caption(), QStringLiteral("ТИП ЧЕКА КОРРЕКЦИИ"));
    QTest::keyClick(screen.inputLine(), Qt::Key_Up);
    EXPECT_EQ(screen.typeText(), QStringLiteral("Коррекция возврат прихода"));
    QTest::keyClick(screen.inputLine(), Qt::Key_Up);
    EXPECT_EQ(screen.typeText(), QStringLiteral("Коррекция приход"));
    QTest::keyClick(screen.inputLine(), Qt::Key_Down);
    EXPECT_EQ(screen.typeText(), QStringLiteral("Коррекция возврат прихода"));

    QTest::keyClicks(screen.inputLine(), QStringLiteral("12"));
    QTest::keyClick(screen.inputLine(), Qt::Key_Left);
    QTest::keyClick(screen.inputLine(), Qt::Key_Backspace);
    EXPECT_EQ(screen.inputLine()->text(), QStringLiteral("1")) << "Left is swallowed, the cursor stays at the end";
    QTest::keyClick(screen.inputLine(), Qt::Key_Return);
    EXPECT_FALSE(screen.errorText().isEmpty());
    QTest::keyClicks(screen.inputLine(), QStringLiteral("2345678901234"));
    EXPECT_EQ(screen.inputLine()->text(), QStringLiteral("1234567890")) << "at most ten characters";

    screen.reset();
    EXPECT_TRUE(screen.inputLine()->text().isEmpty());
    EXPECT_TRUE(screen.errorText().isEmpty());
    EXPECT_EQ(screen.typeText(), QStringLiteral("Коррекция возврат прихода")) << "the chosen type stays";
}

} // namespace
