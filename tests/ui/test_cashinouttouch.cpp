// Cash in and out by taps in the touch layouts, two operations in a row and a
// refusal between: the keypad starts every amount from nothing, so what is
// booked is what the cashier tapped this time.

#include "windowfixture.h"

#include "support/deskkeys.h"

#include "reportsystem/cashinoutdocument.h"
#include "reportsystem/documentstorage.h"
#include "ui/cashinoutwidget.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/menuwidget.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class TouchCashInOut : public WindowFixture, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        startDesk(QByteArray(), QString::fromLatin1(GetParam()));
        window->resize(1024, 768);
        window->show();
        ASSERT_TRUE(deskkeys::printerIdle(*cash));
        login();
        ASSERT_TRUE(deskkeys::printerIdle(*cash));
    }
    // The first visible button of the screen with this text.
    static QPushButton *buttonOf(QWidget *screen, const QString &text)
    {
        for (QPushButton *button : screen->findChildren<QPushButton *>())
            if (button->isVisibleTo(screen) && button->text() == text)
                return button;
        return nullptr;
    }
    void tap(QWidget *screen, const QString &text)
    {
        QPushButton *button = buttonOf(screen, text);
        ASSERT_NE(button, nullptr) << text.toStdString() << " on " << screen->metaObject()->className();
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    // The report menu (by its function button from the receipt screen), then the item.
    void open(const QString &item, int cashState)
    {
        if (state() == FSM_CHEQUE) {
            QWidget *receipt = window->chequeScreen();
            QPushButton *reports = buttonOf(receipt, QStringLiteral("Отчёты"));
            if (!reports)
                reports = buttonOf(receipt, QStringLiteral("Сервис"));
            ASSERT_NE(reports, nullptr);
            QTest::mouseClick(reports, Qt::LeftButton);
            settle();
        }
        ASSERT_EQ(state(), FSM_REPORTMENU);
        ASSERT_NO_FATAL_FAILURE(tap(window->reportMenuScreen(), item));
        ASSERT_TRUE(deskkeys::printerIdle(*cash));
        settle();
        ASSERT_EQ(state(), cashState);
    }
    // The digits, then "Ok".
    void enter(const QString &digits)
    {
        CashInOutWidget *screen = window->cashInOutScreen();
        for (const QChar digit : digits)
            ASSERT_NO_FATAL_FAILURE(tap(screen, QString(digit)));
        ASSERT_NO_FATAL_FAILURE(tap(screen, QStringLiteral("Ok")));
        ASSERT_TRUE(deskkeys::printerIdle(*cash));
        settle();
    }
    // The amount of the last stored document when it is a cash movement.
    qint64 lastMovement() const
    {
        const DocumentStorage &store = cash->docStorage();
        if (store.documentCount() == 0)
            return -1;
        const auto *moved = dynamic_cast<const CashInOutDocument *>(store.documentAt(store.documentCount() - 1));
        return moved ? moved->amount().value() : -1;
    }
};

TEST_P(TouchCashInOut, EveryAmountIsTheOneTappedThisTime)
{
    const int before = cash->docStorage().documentCount();
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Внесение"), FSM_CASH_IN));
    ASSERT_NO_FATAL_FAILURE(enter(QStringLiteral("300")));
    ASSERT_EQ(cash->docStorage().documentCount(), before + 1);
    EXPECT_EQ(lastMovement(), 30000);
    EXPECT_EQ(state(), FSM_CHEQUE);

    // A cash out above the drawer is refused; the digits after it stand alone.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Выплата"), FSM_CASH_OUT));
    ASSERT_NO_FATAL_FAILURE(enter(QStringLiteral("900")));
    EXPECT_EQ(cash->docStorage().documentCount(), before + 1) << "nothing booked";
    EXPECT_EQ(window->cashInOutScreen()->drawerLine()->text(), QStringLiteral("Превышение суммы наличности в кассе"));
    ASSERT_NO_FATAL_FAILURE(enter(QStringLiteral("200")));
    ASSERT_EQ(cash->docStorage().documentCount(), before + 2);
    EXPECT_EQ(lastMovement(), 20000);
    EXPECT_EQ(state(), FSM_REPORTMENU) << "a cash out chosen in the menu goes back to it";

    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Внесение"), FSM_CASH_IN));
    EXPECT_TRUE(window->cashInOutScreen()->amountLine()->text().isEmpty());
    ASSERT_NO_FATAL_FAILURE(enter(QStringLiteral("5")));
    ASSERT_EQ(cash->docStorage().documentCount(), before + 3);
    EXPECT_EQ(lastMovement(), 500);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TouchCashInOut, ::testing::Values("TOUCH_SCREEN", "TOUCH_SCREEN_1", "ZK2W_SCREEN"));

} // namespace
