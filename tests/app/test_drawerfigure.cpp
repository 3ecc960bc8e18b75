// The drawer's figure, read when the report menu opens, on a slow Shtrih-M
// (the simulator answering late): it goes only to the cash-out screen, never
// to the cash-in screen and never over digits already typed. By keys in the
// keyboard layout and by taps in the touch layouts.

#include "support/deskwindow.h"

#include "core/typedamount.h"
#include "reportsystem/cashinoutdocument.h"
#include "ui/widgets/flattextlabel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class DrawerFigureTest : public DeskWindowTest, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        DeskWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(prepareDemoOn(
            DeskPrinter::Shtrih, {{"CashMode=USUAL_SCREEN", QByteArray("CashMode=") + GetParam()}}));
        ASSERT_NO_FATAL_FAILURE(startDesk());
        ASSERT_NO_FATAL_FAILURE(login(QStringLiteral("123456"), QStringLiteral("Демо Кассир")));
        // Something in the drawer to read, before the printer slows down.
        ASSERT_NO_FATAL_FAILURE(openReports());
        ASSERT_TRUE(deskkeys::printerIdle(*cash));
        ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Внесение"), '5'));
        ASSERT_NO_FATAL_FAILURE(digits(QStringLiteral("500")));
        ASSERT_NO_FATAL_FAILURE(done());
        ASSERT_TRUE(deskkeys::printerIdle(*cash));
        deskkeys::settle();
        ASSERT_EQ(lastMovement(), 50000) << seen();
        sim.setAnswerDelayMs(150);
    }
    bool byKeys() const { return QByteArray(GetParam()) == "USUAL_SCREEN"; }
    QPushButton *buttonOf(QWidget *on, const QString &text) const
    {
        for (QPushButton *button : on->findChildren<QPushButton *>())
            if (button->isVisibleTo(on) && button->text() == text)
                return button;
        return nullptr;
    }
    void tap(QWidget *on, const QString &text)
    {
        QPushButton *button = buttonOf(on, text);
        ASSERT_NE(button, nullptr) << text.toStdString() << "\n" << seen();
        QTest::mouseClick(button, Qt::LeftButton);
        deskkeys::settle();
    }
    // The report menu, which starts the drawer's reading.
    void openReports()
    {
        if (byKeys()) {
            key(Qt::Key_F5, Qt::AltModifier);
        } else {
            QWidget *receipt = window->chequeScreen();
            QPushButton *reports = buttonOf(receipt, QStringLiteral("Отчёты"));
            ASSERT_NO_FATAL_FAILURE(tap(receipt, reports ? QStringLiteral("Отчёты") : QStringLiteral("Сервис")));
        }
        ASSERT_EQ(screen(), window->reportMenuScreen()) << seen();
    }
    void choose(const QString &item, char digit)
    {
        if (byKeys())
            key(Qt::Key(digit));
        else
            ASSERT_NO_FATAL_FAILURE(tap(window->reportMenuScreen(), item));
        ASSERT_EQ(screen(), window->cashInOutScreen()) << seen();
        EXPECT_TRUE(shows(item)) << seen();
    }
    void digits(const QString &text)
    {
        if (byKeys()) {
            type(text);
            return;
        }
        for (const QChar digit : text)
            ASSERT_NO_FATAL_FAILURE(tap(window->cashInOutScreen(), QString(digit)));
    }
    void done()
    {
        if (byKeys())
            key(Qt::Key_Return);
        else
            ASSERT_NO_FATAL_FAILURE(tap(window->cashInOutScreen(), QStringLiteral("Ok")));
    }
    // Escape until the receipt screen is back; the drawer is read afresh at
    // the next opening of the report menu.
    void backToReceipt()
    {
        for (int i = 0; i < 3 && !onReceiptScreen(); ++i) {
            key(Qt::Key_Escape);
            ASSERT_TRUE(deskkeys::printerIdle(*cash));
            deskkeys::settle();
        }
        ASSERT_TRUE(onReceiptScreen());
        cash->clearCashTotalsCache();
    }
    // The reading still runs: the screen was chosen before its end.
    bool reading() const { return cash->fiscalPrinter().isBusy(); }
    QString amountLine() const { return window->cashInOutScreen()->amountLine()->text(); }
    QString drawerLine() const { return window->cashInOutScreen()->drawerLine()->text(); }
    // The amount of the last stored document when it is a cash movement.
    qint64 lastMovement() const
    {
        const auto *moved = dynamic_cast<const CashInOutDocument *>(lastDocument());
        return moved ? moved->amount().value() : -1;
    }
};

TEST_P(DrawerFigureTest, ACashInChosenBeforeTheReadingEndsBooksOnlyWhatWasTyped)
{
    const int before = documents();
    ASSERT_NO_FATAL_FAILURE(openReports());
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Внесение"), '5'));
    ASSERT_TRUE(reading()) << "the screen came before the drawer's figure";
    ASSERT_TRUE(deskkeys::printerIdle(*cash));
    deskkeys::settle();
    EXPECT_EQ(amountLine(), QString()) << seen();
    EXPECT_EQ(drawerLine(), QString()) << seen();
    ASSERT_NO_FATAL_FAILURE(done());
    ASSERT_TRUE(deskkeys::printerIdle(*cash));
    deskkeys::settle();
    EXPECT_EQ(documents(), before) << "nothing typed, nothing booked";

    // Digits typed while the figure is read stay, and are what is booked.
    ASSERT_NO_FATAL_FAILURE(backToReceipt());
    ASSERT_NO_FATAL_FAILURE(openReports());
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Внесение"), '5'));
    ASSERT_NO_FATAL_FAILURE(digits(QStringLiteral("12")));
    ASSERT_TRUE(reading()) << "the digits came before the drawer's figure";
    ASSERT_TRUE(deskkeys::printerIdle(*cash));
    deskkeys::settle();
    EXPECT_EQ(currencyFromText(amountLine()), CashCurrency(1200)) << seen();
    ASSERT_NO_FATAL_FAILURE(done());
    ASSERT_TRUE(documentsReach(before + 1)) << seen();
    EXPECT_EQ(lastMovement(), 1200);
}

TEST_P(DrawerFigureTest, TheCashOutScreenIsOfferedTheFigureButKeepsTypedDigits)
{
    const int before = documents();
    ASSERT_NO_FATAL_FAILURE(openReports());
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Выплата"), '1'));
    ASSERT_TRUE(reading()) << "the screen came before the drawer's figure";
    ASSERT_TRUE(deskkeys::printerIdle(*cash));
    deskkeys::settle();
    EXPECT_EQ(drawerLine(), QStringLiteral("Наличность в кассе : 500.00")) << seen();
    EXPECT_EQ(amountLine(), QStringLiteral("500.00")) << "an untouched line is offered the drawer's cash";

    // The next reading ends after digits were typed: they stay.
    ASSERT_NO_FATAL_FAILURE(backToReceipt());
    ASSERT_NO_FATAL_FAILURE(openReports());
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Выплата"), '1'));
    ASSERT_NO_FATAL_FAILURE(digits(QStringLiteral("3")));
    ASSERT_TRUE(reading()) << "the digits came before the drawer's figure";
    ASSERT_TRUE(deskkeys::printerIdle(*cash));
    deskkeys::settle();
    EXPECT_EQ(currencyFromText(amountLine()), CashCurrency(300)) << seen();
    ASSERT_NO_FATAL_FAILURE(done());
    ASSERT_TRUE(documentsReach(before + 1)) << seen();
    EXPECT_EQ(lastMovement(), 300);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DrawerFigureTest,
                         ::testing::Values("USUAL_SCREEN", "TOUCH_SCREEN", "TOUCH_SCREEN_1", "ZK2W_SCREEN"));

} // namespace
