// The loyalty screen offscreen: typing on the amount page, the keypad, the
// page routing and the touch buttons.
#include "loyalty/amountwidget.h"
#include "loyalty/datamodel.h"
#include "loyalty/datasource.h"
#include "loyalty/mainwidget.h"

#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpadwidget.h"
#include "ui/widgets/ppmessagewidget.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

#include <gtest/gtest.h>

using loyalty::AmountWidget;
using loyalty::DataSource;
using loyalty::MainWidget;

namespace {

void press(QWidget *target, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Digits, "," and "." as keys; "^" Up, "#" Enter.
void typeKeys(QWidget *target, const QString &keys)
{
    for (const QChar c : keys) {
        if (c == QLatin1Char('^'))
            press(target, Qt::Key_Up);
        else if (c == QLatin1Char('#'))
            press(target, Qt::Key_Enter);
        else
            press(target, c.unicode());
    }
}

QStringList texts(const QSignalSpy &spy)
{
    QStringList out;
    for (const auto &args : spy)
        out << args.at(0).toString();
    return out;
}

// The keys posted to a page.
class KeyRecorder : public QObject
{
public:
    QList<int> keys;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent *>(event)->key();
        return false;
    }
};

struct Screen
{
    DataSource source;
    MainWidget screen;

    explicit Screen(bool touch = false, qint32 available = 99999999)
        : screen(nullptr, Qt::WindowFlags(), touch)
    {
        source.setAvailableAmount(CashCurrency(available));
        screen.setDataSource(&source);
        screen.setCurrentPage(MainWidget::AmountPage);
    }
    AmountWidget *page() const { return screen.amountPage(); }
    QString shown() const { return page()->payEdit()->text(); }
};

struct Typing
{
    const char *name;
    QString keys;
    qint32 available;
    QStringList sent;
    QString shown;
};

class TypingTable : public ::testing::TestWithParam<Typing>
{
};

// Keys go to the page shown, whichever page they are sent to; each text
// comes back through the data source before the next key reads it.
TEST_P(TypingTable, KeysSendTheseTextsAndTheEntryShowsTheLast)
{
    const Typing &t = GetParam();
    Screen s(false, t.available);
    QSignalSpy spy(s.page(), &AmountWidget::signalUpdatePaymentAmount);
    typeKeys(s.screen.messagePage(), t.keys);
    EXPECT_EQ(texts(spy), t.sent);
    EXPECT_EQ(s.shown(), t.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Loyalty, TypingTable,
    ::testing::Values(
        Typing{"WholeDecimalsThenNewWhole", "53,752", 99999999, {"5.00", "53.00", "53.70", "53.75", "2.75"}, "2.75"},
        Typing{"ZeroFirstGoesToDecimals", "05", 99999999, {"0.00", ".50"}, "0.50"},
        Typing{"PointFirst", ".55", 99999999, {"0.00", ".50", "0.55"}, "0.55"},
        Typing{"CommaAgainOnlyMovesCursor", "1,,", 99999999, {"1.00"}, "1.00"},
        Typing{"CutToMaximum", "9", 15000, {"9.00"}, "9.00"},
        Typing{"AboveMaximumShowsMaximum", "53", 1500, {"5.00", "53.00"}, "15.00"},
        // Before the points are known every amount is cut to 0.
        Typing{"NoMaximumKeepsZero", "53", 0, {"5.00", "03.00"}, "0.00"}),
    [](const ::testing::TestParamInfo<Typing> &info) { return std::string(info.param.name); });

TEST(LoyaltyScreen, UpAndDownToggleBetweenNothingAndTheMaximum)
{
    Screen s(false, 15000);
    EXPECT_EQ(s.shown(), "0.00");
    press(s.page(), Qt::Key_Up);
    EXPECT_EQ(s.shown(), "150.00");
    press(s.page(), Qt::Key_Down);
    EXPECT_EQ(s.shown(), "0.00");
    // The next digit starts a fresh entry.
    QSignalSpy spy(s.page(), &AmountWidget::signalUpdatePaymentAmount);
    typeKeys(s.page(), "7");
    EXPECT_EQ(texts(spy), QStringList{"7.00"});
}

TEST(LoyaltyScreen, EnterConfirmsTheAmountShown)
{
    Screen s;
    QList<CashCurrency> confirmed;
    QObject::connect(&s.screen, &MainWidget::signalSetBonusAmount,
                     [&](const CashCurrency &amount) { confirmed << amount; });
    typeKeys(s.page(), "12,5#");
    EXPECT_EQ(confirmed, QList<CashCurrency>{CashCurrency(1250)});
}

TEST(LoyaltyScreen, AppliedPaymentLocksTheEntry)
{
    Screen s;
    s.source.setPaymentApplied(true);
    EXPECT_TRUE(s.page()->isEntryLocked());
    QSignalSpy typed(s.page(), &AmountWidget::signalUpdatePaymentAmount);
    QSignalSpy confirmed(&s.screen, &MainWidget::signalSetBonusAmount);
    typeKeys(s.page(), "5,^#");
    s.page()->slotChangeCurrentNumber(QStringLiteral("3.00"));
    EXPECT_TRUE(typed.isEmpty());
    EXPECT_TRUE(confirmed.isEmpty());
    EXPECT_EQ(s.shown(), "0.00");
    // Keys of the entry are swallowed; others go on.
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier);
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    EXPECT_TRUE(s.page()->eventFilter(s.page(), &digit));
    EXPECT_FALSE(s.page()->eventFilter(s.page(), &f5));
    s.source.reset();
    EXPECT_FALSE(s.page()->isEntryLocked());
}

TEST(LoyaltyScreen, KeypadNumberAboveTheAvailablePointsGivesThem)
{
    Screen s(true, 12050);
    QSignalSpy typed(s.page(), &AmountWidget::signalUpdatePaymentAmount);
    s.page()->keypad()->setText(QStringLiteral("500.00"));
    EXPECT_EQ(texts(typed).last(), "120.50");
    EXPECT_EQ(s.shown(), "120.50");
    s.page()->keypad()->setText(QStringLiteral("20.00"));
    EXPECT_EQ(texts(typed).last(), "20.00");
    EXPECT_EQ(s.shown(), "20.00");
}

TEST(LoyaltyScreen, TouchButtonsFollowTheLock)
{
    Screen s(true);
    s.screen.show();
    EXPECT_TRUE(s.page()->keypadFrame()->isVisible());
    EXPECT_FALSE(s.page()->nextButton()->isVisible());
    // The dialogue shows the amount page again once the payment is applied.
    s.source.setPaymentApplied(true);
    s.screen.setCurrentPage(MainWidget::AmountPage);
    EXPECT_FALSE(s.page()->keypadFrame()->isVisible());
    EXPECT_TRUE(s.page()->nextButton()->isVisible());
    // "Далее" and the keypad's "Назад" post the window's keys to the page.
    QSignalSpy confirmed(&s.screen, &MainWidget::signalSetBonusAmount);
    KeyRecorder keys;
    s.page()->installEventFilter(&keys);
    s.page()->nextButton()->click();
    s.source.setPaymentApplied(false);
    s.screen.setCurrentPage(MainWidget::AmountPage);
    s.page()->keypad()->button(NumPadWidget::Back)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(keys.keys, (QList<int>{Qt::Key_F5, Qt::Key_Escape}));
    s.page()->keypad()->button(NumPadWidget::Done)->click();
    EXPECT_EQ(confirmed.size(), 1);
}

TEST(LoyaltyScreen, PagesAndTheirTexts)
{
    for (bool touch : {false, true}) {
        Screen s(touch);
        QStackedWidget *stack = s.screen.pages();
        const std::pair<int, QWidget *> choices[] = {{0, s.page()},
                                                    {1, s.screen.waitPage()},
                                                    {2, s.screen.messagePage()},
                                                    {7, s.screen.messagePage()},
                                                    {-1, s.screen.messagePage()}};
        for (const auto &choice : choices) {
            s.screen.setCurrentPage(MainWidget::AmountPage);
            s.screen.setCurrentPage(choice.first);
            EXPECT_EQ(stack->currentWidget(), choice.second) << choice.first;
        }
        s.screen.setCurrentIndex(3);
        EXPECT_EQ(stack->currentWidget(), s.screen.messagePage());
        EXPECT_EQ(s.screen.waitPage()->title(), "ЗАПРОС");
        EXPECT_EQ(s.screen.waitPage()->message(), "Выполняется запрос...");
        EXPECT_EQ(s.screen.messagePage()->title(), "ВНИМАНИЕ");
        EXPECT_EQ(s.screen.messagePage()->hasButtons(), touch);
        if (touch) {
            EXPECT_FALSE(s.screen.messagePage()->cancelButton()->isVisibleTo(&s.screen));
            EXPECT_EQ(s.screen.messagePage()->nextKey(), int(Qt::Key_Escape));
        }
        s.screen.setMessageTitle(QStringLiteral("ОШИБКА"));
        s.screen.setMessage(QStringLiteral("нет связи"));
        EXPECT_EQ(s.screen.messagePage()->title(), "ОШИБКА");
        EXPECT_EQ(s.screen.messagePage()->message(), "нет связи");
    }
}

TEST(LoyaltyScreen, ModelColumnsAndRoles)
{
    DataSource source;
    source.setAmount(CashCurrency(15000));
    source.setChequeText(QStringLiteral("спасибо"));
    loyalty::DataModel *model = source.model();
    const auto display = [&](int column) { return model->data(model->index(0, column), Qt::DisplayRole); };
    EXPECT_EQ(display(3).toString(), "150.00");
    EXPECT_EQ(display(9).toString(), "спасибо");
    EXPECT_EQ(display(11).toBool(), true);
    for (int column : {0, 1, 2, 10}) {
        EXPECT_FALSE(display(column).isValid()) << column;
        EXPECT_EQ(model->data(model->index(0, column), Qt::TextAlignmentRole).toInt(), 130);
    }
    EXPECT_EQ(model->columnCount(), 12);
}

} // namespace
