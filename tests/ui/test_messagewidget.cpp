/*
 * Drives the message screen in its three layouts and checks what closes a message and whether it
 * then counts as accepted. A typical test sets a message with its button mask, chooses an
 * additional input mode, feeds a scan, a click or a slot call, and reads the close requests and
 * accepted(). The fixture holds one screen at a time together with a spy on its close request; the
 * restriction tests add a table of users whose codes may or may not cancel a refusal.
 */
#include "ui/messagewidget.h"
#include "ui/messagewidget_touchscreen.h"
#include "ui/messagewidget_usualscreen.h"
#include "ui/messagewidget_zk2wscreen.h"

#include "core/authcodetable.h"
#include "core/hotkeys.h"
#include "core/logwriter.h"
#include "ui/widgets/dblhtextlabel.h"

#include "escapecounter.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <memory>

namespace {

// Bits of the mask given to setMessage, so they combine with OR; 0 leaves a message without an
// answering button. setButton takes the button's number, 1 or 2, instead.
enum { Confirm = MessageWidget::FirstButton, Refuse = MessageWidget::SecondButton, Both = Confirm | Refuse };

// 27 + 10 + 31 = 68 characters. The tests overwrite single places by index: 24 is the second 1 of
// "1123", and 30 lies among the fours. A change of length here moves those places.
const QString kShortPattern = QStringLiteral("12ABCDEFGHIJKLMNOPQRSTU1123") + QString(10, QLatin1Char('4'))
                              + QStringLiteral("abcdefghijklmnopqrstuvwxyz01234");

// The expected reasons are compared whole, line breaks included, so new wording on the screen has
// to be repeated in these functions.
QString tooShortReason()
{
    return QStringLiteral("Неверная акцизная марка.\nСлишком короткая акцизная марка,\nвозможно вы повторно "
                          "считали штрих-код товара.\nПовторите считывание.");
}

QString cyrillicReason()
{
    return QStringLiteral("Неверная акцизная марка.\nВ акцизной марке не должно быть букв русского алфавита,\n"
                          "возможно необходимо переключить раскладку клавиатуры.\nПовторите считывание.");
}

// The reason for a mark that is long enough and has no Cyrillic letter but still fits no pattern;
// its middle line stays blank.
QString emptyReason()
{
    return QStringLiteral("Неверная акцизная марка.\n\nПовторите считывание.");
}

class MessageTest : public ::testing::Test
{
protected:
    void SetUp() override { use(new MessageWidget_UsualScreen); }

    // Hands the widget over to the fixture and watches it with a new spy. The previous screen is
    // deleted here, so pointers to it must not be used afterwards.
    void use(MessageWidget *widget)
    {
        screen.reset(widget);
        closes.reset(new QSignalSpy(widget, &MessageWidget::signalCloseMessageRequest));
    }

    // Declared before the spy, so that the spy is destroyed first, while the screen it watches
    // still exists.
    std::unique_ptr<MessageWidget> screen;
    std::unique_ptr<QSignalSpy> closes;
};

// Two users: one may bypass a sale restriction (right 18), one may not.
class RestrictionTest : public MessageTest
{
protected:
    // The base SetUp comes first because it creates the screen configured here. The message has
    // only the refusing button, which lets a scan go to the authorization line.
    void SetUp() override
    {
        MessageTest::SetUp();
        table.addRights(1, QStringLiteral("Старший кассир"), 1 << MessageWidget::BYPASS_RIGHT_BIT);
        // 0x7FFFF sets bits 0 to 18, and the mask then takes out the bypass bit alone. This user
        // holds every other right in that range, so a refusal can only be due to the missing one.
        table.addRights(2, QStringLiteral("Кассир"), 0x7FFFF & ~(1 << MessageWidget::BYPASS_RIGHT_BIT));
        table.addUser(QStringLiteral("Анна"), QStringLiteral("1111111"), QString(), 1, QString());
        table.addUser(QStringLiteral("Иван"), QStringLiteral("2222222"), QString(), 2, QString());
        screen->setAuthCodeTable(&table);
        screen->setAuthInputEnabled(true);
        screen->setMessage(QStringLiteral("Внимание"), QStringLiteral("Продажа алкоголя запрещена"), Refuse);
        screen->setAdditionalInput(MessageWidget::AI_AUTH_CODE);
    }

    AuthCodeTable table;
};

} // namespace

TEST(MarkPatterns, MatchWholeTextsOnly)
{
    const QString letters150 = QString(150, QLatin1Char('A'));
    QString wrongDigit = kShortPattern;
    wrongDigit[24] = QLatin1Char('2'); // the place that takes only 0 or 1
    struct Case
    {
        QString text;
        int pattern;
    };
    // The result is the number of the matching pattern, or -1 for none. 149 and 151 letters lie on
    // either side of the second pattern's 150, and the short mark with one more character shows
    // that a matching beginning is not enough.
    const Case cases[] = {
        {kShortPattern, 0},
        {letters150, 1},
        {QString(149, QLatin1Char('A')), -1},
        {QString(151, QLatin1Char('A')), -1},
        {wrongDigit, -1},
        {kShortPattern + QLatin1Char('1'), -1},
        {QStringLiteral("4601234567890"), -1},
    };
    // Guards the constant itself: with another length, index 24 would no longer be the place meant
    // above.
    ASSERT_EQ(kShortPattern.size(), 68);
    for (const Case &c : cases)
        EXPECT_EQ(MessageWidget::matchesMarkPattern(c.text), c.pattern) << c.text.toStdString();
}

TEST_F(MessageTest, ExciseMarkIsAcceptedOrRefusedWithItsReason)
{
    QString cyrillic = kShortPattern;
    cyrillic[30] = QChar(0x0444); // "ф", typed in the Russian layout
    QString wrongDigit = kShortPattern;
    wrongDigit[24] = QLatin1Char('7');
    struct Case
    {
        QString scan;
        bool accepted;
        QString prompt;
    };
    // Each refused scan reaches a different reason or the same one by another way. 13 digits are
    // too short; the Cyrillic mark has the full 68 characters, so its letter is the cause; 149
    // sevens are past the short length, so they get the blank reason and not the one about length.
    const Case cases[] = {
        {QStringLiteral("4601234567890"), false, tooShortReason()},
        {cyrillic, false, cyrillicReason()},
        {wrongDigit, false, emptyReason()},
        {QString(149, QLatin1Char('7')), false, emptyReason()},
        {kShortPattern, true, QString()},
        {QString(150, QLatin1Char('z')), true, QString()},
    };
    for (const Case &c : cases) {
        // The message is set up anew for each scan: this drops the accepted state of the round
        // before and puts the request to scan back where a refusal had written its reason. With
        // mask 0 no button can close the message, so a close comes from the scan alone.
        screen->setMessage(QStringLiteral("Внимание"), QStringLiteral("Алкоголь"), 0);
        screen->setAdditionalInput(MessageWidget::AI_EXCISE_MARK);
        EXPECT_EQ(screen->promptLine()->text(), QStringLiteral("Считайте акцизную марку товара"));
        closes->clear();
        screen->slotScanner(c.scan);
        EXPECT_EQ(closes->count(), c.accepted ? 1 : 0) << c.scan.toStdString();
        EXPECT_EQ(screen->accepted(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(screen->inputText(), c.scan);
        } else {
            // A refusal keeps the message open, replaces the prompt by the reason and empties the
            // mark line, ready for the next scan.
            EXPECT_EQ(screen->promptLine()->text(), c.prompt) << c.scan.toStdString();
            EXPECT_TRUE(screen->markLine()->text().isEmpty());
            EXPECT_TRUE(screen->inputText().isEmpty());
        }
    }
}

TEST_F(MessageTest, ModesShowTheirLinesAndRouteScans)
{
    struct Case
    {
        int mode;
        bool mark, prompt, code;
        int closesOnScan;
    };
    // Every mode gets the same valid mark, so the differing close counts come from the mode and
    // not from the text.
    const Case cases[] = {
        {MessageWidget::AI_NONE, false, false, false, 0},
        {MessageWidget::AI_AUTH_CODE, false, false, false, 0}, // authorization input off
        {MessageWidget::AI_EXCISE_MARK, true, true, false, 1},
        {MessageWidget::AI_PROMPT_ONLY, false, true, false, 0},
        {MessageWidget::AI_CODE, false, false, true, 1},
    };
    for (const Case &c : cases) {
        screen->setMessage(QStringLiteral("Внимание"), QStringLiteral("Текст"), 0);
        screen->setAdditionalInput(c.mode);
        EXPECT_EQ(screen->additionalInput(), c.mode);
        // isHidden reads the line's own state. The screen is never shown here, so isVisible would
        // be false in every mode.
        EXPECT_EQ(!screen->markLine()->isHidden(), c.mark) << c.mode;
        EXPECT_EQ(!screen->promptLine()->isHidden(), c.prompt) << c.mode;
        EXPECT_EQ(!screen->codeLine()->isHidden(), c.code) << c.mode;
        EXPECT_TRUE(screen->authLine()->isHidden()) << c.mode;
        closes->clear();
        screen->slotScanner(kShortPattern);
        EXPECT_EQ(closes->count(), c.closesOnScan) << c.mode;
    }
}

TEST_F(MessageTest, PromptOnlyConfirmsByTheFirstButtonAlone)
{
    screen->setMessage(QStringLiteral("Внимание"), QStringLiteral("Ожидание"), Refuse);
    screen->setAdditionalInput(MessageWidget::AI_PROMPT_ONLY);
    screen->slotAffirm();
    EXPECT_EQ(closes->count(), 0);
    screen->setMessage(QStringLiteral("Внимание"), QStringLiteral("Ожидание"), Confirm);
    screen->slotAffirm();
    EXPECT_EQ(closes->count(), 1);
    EXPECT_TRUE(screen->accepted());
}

TEST_F(MessageTest, FreeCodeLineNeedsAText)
{
    // Both buttons are allowed, so only the empty line can be what stops the confirmation.
    screen->setMessage(QStringLiteral("Внимание"), QStringLiteral("Введите код"), Both);
    screen->setAdditionalInput(MessageWidget::AI_CODE);
    screen->slotAffirm();
    EXPECT_EQ(closes->count(), 0) << "an empty line ignores the confirmation";

    screen->slotScanner(QStringLiteral("4601234567890"));
    ASSERT_EQ(closes->count(), 1);
    EXPECT_TRUE(screen->accepted());
    // The text must outlive the close: the line is already hidden, yet the caller can still fetch
    // what was entered.
    EXPECT_EQ(screen->freeInputText(), QStringLiteral("4601234567890"));
    EXPECT_TRUE(screen->codeLine()->isHidden());
}

TEST_F(MessageTest, ButtonsMaskDecidesWhatAnswers)
{
    struct Case
    {
        int mask;
        bool affirmCloses;
        bool denialCloses;
    };
    // Both answers are tried on the same message, affirmation first. With Both, accepted() turns
    // true and the denial then has to take it back.
    const Case cases[] = {{0, false, false}, {Confirm, true, false}, {Refuse, false, true}, {Both, true, true}};
    for (const Case &c : cases) {
        screen->setMessage(QStringLiteral("Внимание"), QStringLiteral("Текст"), c.mask);
        closes->clear();
        screen->slotAffirm();
        EXPECT_EQ(closes->count(), c.affirmCloses ? 1 : 0) << c.mask;
        EXPECT_EQ(screen->accepted(), c.affirmCloses) << c.mask;
        closes->clear();
        // The signal is emitted instead of calling the slot, so its connection to the denial is
        // tested as well.
        emit screen->signalDenial();
        EXPECT_EQ(closes->count(), c.denialCloses ? 1 : 0) << c.mask;
        if (c.denialCloses)
            EXPECT_FALSE(screen->accepted()) << c.mask;
    }
}

TEST_F(MessageTest, KeyboardButtonsShowKeyAndMeaning)
{
    // The cast holds because SetUp installed this layout and the test does not call use().
    auto *usual = static_cast<MessageWidget_UsualScreen *>(screen.get());
    usual->setMessage(QStringLiteral("Внимание"), QStringLiteral("Отменить чек?"), Confirm);
    EXPECT_FALSE(usual->firstButton()->isHidden());
    EXPECT_TRUE(usual->secondButton()->isHidden());

    // Changes only the second button's bit: Confirm becomes Both here, and switching button 1 off
    // below leaves Refuse. The captions passed with a button that is switched off do not bring it
    // back.
    usual->setButton(2, true, QStringLiteral("Отмена"), QStringLiteral("Продолжить"));
    EXPECT_EQ(usual->buttons(), int(Both));
    EXPECT_FALSE(usual->secondButton()->isHidden());
    EXPECT_EQ(usual->secondButton()->header(), QStringLiteral("Отмена"));
    EXPECT_EQ(usual->secondButton()->text(), QStringLiteral("Продолжить"));

    usual->setButton(1, false, QStringLiteral("Да"), QStringLiteral("Принять"));
    EXPECT_EQ(usual->buttons(), int(Refuse));
    EXPECT_TRUE(usual->firstButton()->isHidden());
    usual->slotAffirm();
    EXPECT_EQ(closes->count(), 0);
}

TEST_F(MessageTest, YesKeysOfTheSettingsConfirm)
{
    EXPECT_EQ(screen->yesAction()->shortcuts(), hotkeysForAction(20));
    screen->setMessage(QStringLiteral("Внимание"), QStringLiteral("Текст"), Confirm);
    // Triggering the action stands in for the key press, which would need a shown and active
    // window to reach the shortcut.
    screen->yesAction()->trigger();
    EXPECT_EQ(closes->count(), 1);
}

TEST_F(MessageTest, EveryLayoutStartsANewMessageUnanswered)
{
    // A touch message after a confirmed one must not reach its exit as
    // confirmed when it is left without an answer (idle lock, Escape).
    for (MessageWidget *layout : {static_cast<MessageWidget *>(new MessageWidget_UsualScreen),
                                  static_cast<MessageWidget *>(new MessageWidget_TouchScreen),
                                  static_cast<MessageWidget *>(new MessageWidget_ZK2WScreen)}) {
        // All three layouts exist before the loop begins; use() takes them over one by one, so the
        // current one stays alive until the next round.
        use(layout);
        screen->setMessage(QStringLiteral("Внимание"), QStringLiteral("Первое"), Both);
        screen->setAdditionalInput(MessageWidget::AI_CODE);
        // A scanned code is the way to an accepted message that works in all three layouts, since
        // one of them ignores the button mask.
        screen->slotScanner(QStringLiteral("123"));
        ASSERT_TRUE(screen->accepted());
        screen->setAdditionalInput(MessageWidget::AI_NONE);
        screen->setMessage(QStringLiteral("Внимание"), QStringLiteral("Второе"), Both);
        EXPECT_FALSE(screen->accepted()) << layout->metaObject()->className();
        EXPECT_EQ(screen->messageText(), QStringLiteral("Второе"));
        EXPECT_EQ(screen->captionText(), QStringLiteral("Внимание"));
    }
}

TEST_F(MessageTest, TouchButtonsConfirmAndGoBack)
{
    auto *touch = new MessageWidget_TouchScreen;
    use(touch);
    touch->setMessage(QStringLiteral("Внимание"), QStringLiteral("Текст"), Confirm);
    touch->confirmButton()->click();
    EXPECT_EQ(closes->count(), 1);
    EXPECT_TRUE(touch->accepted());

    EscapeCounter escapes;
    // Qt drops an event filter when the filter object is destroyed, so the counter may go before
    // the screen does.
    touch->installEventFilter(&escapes);
    touch->cancelButton()->click();
    EXPECT_FALSE(touch->accepted());
    // Delivers whatever the click has posted before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(escapes.count, 1);
    EXPECT_EQ(closes->count(), 1) << "back leaves through the window, not by a close request";
}

// The terminal's answer has no confirm bit: "Подтвердить" leaves nothing
// accepted and closes nothing, also right after a confirmed message.
TEST_F(MessageTest, TouchConfirmWithoutTheConfirmBitAcceptsNothing)
{
    auto *touch = new MessageWidget_TouchScreen;
    use(touch);
    touch->setMessage(QStringLiteral("Внимание"), QStringLiteral("Текст"), Confirm);
    touch->confirmButton()->click();
    ASSERT_TRUE(touch->accepted());
    touch->setMessage(QStringLiteral("ОПЕРАЦИЯ ОДОБРЕНА"), QStringLiteral("ОДОБРЕНО"), 0);
    touch->confirmButton()->click();
    // The button and the slot are both tried, since either could confirm. The single close counted
    // below is still that of the first message, as the spy is not cleared.
    touch->slotAffirm();
    EXPECT_FALSE(touch->accepted());
    EXPECT_EQ(closes->count(), 1);
}

TEST_F(MessageTest, Zk2wKeepsTheMaskSoOnlyAnInputLineCloses)
{
    auto *zk2w = new MessageWidget_ZK2WScreen;
    use(zk2w);
    zk2w->setMessage(QStringLiteral("Внимание"), QStringLiteral("Текст"), Both);
    // This layout does not take over the mask: Both was passed and 0 is read back, so neither
    // button answers.
    EXPECT_EQ(zk2w->buttons(), 0);
    zk2w->confirmButton()->click();
    zk2w->slotDenial();
    EXPECT_EQ(closes->count(), 0);

    zk2w->setAdditionalInput(MessageWidget::AI_CODE);
    // The text is set directly because a scan would close the message by itself and leave the
    // button untested.
    zk2w->codeLine()->setText(QStringLiteral("77"));
    zk2w->confirmButton()->click();
    EXPECT_EQ(closes->count(), 1);
}

TEST_F(RestrictionTest, BypassCodeNeedsTheRightToCancelARestriction)
{
    EXPECT_FALSE(screen->authLine()->isHidden());
    EXPECT_FALSE(screen->authCaption()->isHidden());
    EXPECT_TRUE(screen->codeLine()->isHidden());

    // The first code belongs to the user without the right, the second to nobody. Both leave the
    // message open, and the valid scan after them shows that a refused code does not get in the
    // way of the next.
    for (const char *code : {"2222222", "3333333"}) {
        screen->slotScanner(QString::fromLatin1(code));
        EXPECT_EQ(closes->count(), 0) << code;
        EXPECT_FALSE(screen->accepted()) << code;
    }
    screen->slotScanner(QStringLiteral("1111111"));
    ASSERT_EQ(closes->count(), 1);
    EXPECT_TRUE(screen->accepted());
}

TEST_F(RestrictionTest, ScansGoToTheCodeLineOnlyWithoutAConfirmButton)
{
    screen->setMessage(QStringLiteral("Внимание"), QStringLiteral("Ограничение"), Both);
    screen->setAdditionalInput(MessageWidget::AI_AUTH_CODE);
    // The code is valid, so only the confirm button explains why the scan is ignored. Nothing of
    // it may stay in the line either, or a later confirmation would use it.
    screen->slotScanner(QStringLiteral("1111111"));
    EXPECT_EQ(closes->count(), 0);
    EXPECT_TRUE(screen->authLine()->text().isEmpty());

    // Typed, it still bypasses.
    screen->authLine()->setText(QStringLiteral("1111111"));
    screen->slotAffirm();
    EXPECT_EQ(closes->count(), 1);
}

TEST_F(RestrictionTest, SettingOffShowsNoCodeLine)
{
    screen->setAuthInputEnabled(false);
    // Set again because SetUp had already shown the line while the setting was on. Asking for the
    // line explicitly must not override the setting either.
    screen->setAdditionalInput(MessageWidget::AI_AUTH_CODE);
    EXPECT_TRUE(screen->authLine()->isHidden());
    screen->setAuthInputVisible(true);
    EXPECT_TRUE(screen->authLine()->isHidden());
    screen->slotScanner(QStringLiteral("1111111"));
    EXPECT_EQ(closes->count(), 0);
}

TEST_F(RestrictionTest, ReturnInTheCodeLineRefusesAndLeavingEmptiesIt)
{
    screen->authLine()->setText(QStringLiteral("12"));
    // Return closes with a refusal whatever the line holds: "12" is no user's code, and the
    // message is left unaccepted without any check of the button.
    emit screen->authLine()->returnPressed();
    EXPECT_EQ(closes->count(), 1);
    EXPECT_FALSE(screen->accepted());
    screen->releaseInput();
    EXPECT_TRUE(screen->authLine()->text().isEmpty());
    EXPECT_EQ(screen->authLine()->echoMode(), QLineEdit::Password);
}

TEST_F(RestrictionTest, ScannedAuthorizationCodeIsNeverWrittenOut)
{
    QTemporaryDir logDir;
    ASSERT_TRUE(logDir.isValid());
    LogWriter::setDirectory(logDir.path());
    LogWriter::setProgramName(QStringLiteral("vendra"));
    LogWriter::setLevel(LOG_DEBG);
    // Empties the buffer before the switch, so that text printed earlier does not end up in the
    // captured file.
    std::fflush(stdout);
    // In the test's own folder, which goes with it whatever the outcome.
    QByteArray path = QFile::encodeName(logDir.filePath(QStringLiteral("stdoutXXXXXX")));
    // mkstemp writes the real name over the Xs, so path names the created file from here on.
    const int fd = mkstemp(path.data());
    ASSERT_GE(fd, 0);
    const int saved = dup(fileno(stdout));
    dup2(fd, fileno(stdout));
    screen->slotScanner(QStringLiteral("2222222"));
    // Flushed while stdout still leads to the file; text left in the buffer would go to the
    // restored output and be missed. The output is restored before the next assertion, so a
    // failing one cannot leave it redirected.
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    close(fd);
    QFile file(QFile::decodeName(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.remove();
    // Proves that the scan was reported at all; without this, the missing code below would mean
    // nothing. The log file is checked in the same way.
    EXPECT_TRUE(written.contains("MessageWidget::slotScanner; data:")) << written.constData();
    EXPECT_FALSE(written.contains("2222222")) << written.constData();

    QFile log(logDir.filePath(QStringLiteral("vendra.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    // The program name is static and outlives this test, so it is reset before the last checks.
    LogWriter::setProgramName(QString());
    EXPECT_TRUE(logged.contains("MessageWidget::slotScanner")) << logged.constData();
    EXPECT_FALSE(logged.contains("2222222")) << logged.constData();
}
