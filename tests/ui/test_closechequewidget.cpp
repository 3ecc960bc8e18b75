#include "ui/closechequewidget.h"
#include "ui/closechequewidget_touchscreen.h"
#include "ui/closechequewidget_zk2wscreen.h"

#include "core/hotkeys.h"
#include "receipt/paymenttypes.h"
#include "ui/widgets/dblhtextlabel.h"
#include "ui/widgets/dblvtextlabel.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpad.h"
#include "ui/widgets/numpadwidget.h"

#include "escapecounter.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QValidator>

#include <gtest/gtest.h>

#include <memory>

namespace {

CashCurrency money(qint32 kopecks)
{
    return CashCurrency(kopecks);
}

enum { Cash = 0, Card = 1, Certificate = 2 };

// Cash (rounds the change), a card that pre-fills the remainder and a
// certificate that takes exactly the remainder; neither of the two rounds.
void threePaymentTypes()
{
    addPaymentType(QStringLiteral("Наличными"), PayType::PB_EMPTY, 0, true);
    addPaymentType(QStringLiteral("Карта"), PayType::PB_REMAINDER, 1, false);
    addPaymentType(QStringLiteral("Сертификат"), PayType::PB_REMAIN_RO, 2, false);
}

class CloseChequeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        threePaymentTypes();
        setSinglePayType(true);
        make<CloseChequeWidget>();
    }
    void TearDown() override { setSinglePayType(true); }

    template <class Screen>
    void make()
    {
        screen.reset(new Screen);
        endSpy.reset(new QSignalSpy(screen.get(), &CloseChequeWidget::endReceipt));
        arifmetikaSpy.reset(new QSignalSpy(screen.get(), &CloseChequeWidget::signalEnterArifmetika));
    }

    // 130.00 with a 6.55 discount; the change rounding adds 0.45 more for a
    // type that rounds: 123.00 due in cash, 123.45 otherwise.
    void standardReceipt(int index = -1) { screen->setPaymentSums(money(13000), money(655), money(45), index); }

    void enter(const char *text)
    {
        screen->amountLine()->setText(QString::fromUtf8(text));
        screen->addPayment();
    }
    QString message() const { return screen->messageLine()->text(); }
    CashCurrency paid(int index) const { return screen->payment().amount(index); }
    Payment lastEnd() const { return endSpy->last().at(0).value<Payment>(); }

    std::unique_ptr<CloseChequeWidget> screen;
    std::unique_ptr<QSignalSpy> endSpy;
    std::unique_ptr<QSignalSpy> arifmetikaSpy;
};

} // namespace

TEST_F(CloseChequeTest, EachKindOfTypeFillsTheAmountLineItsOwnWay)
{
    standardReceipt();
    struct Step
    {
        int index;
        const char *line;
        bool readOnly;
        bool selected;
    };
    const Step steps[] = {
        {Cash, "", false, false},
        {Card, "123.45", false, true},
        {Certificate, "123.45", true, false},
        {Cash, "", false, false}, // wraps after the last type
    };
    for (int i = 0; i < 4; ++i) {
        const Step &s = steps[i];
        EXPECT_EQ(screen->currentIndex(), s.index) << i;
        EXPECT_EQ(screen->typeLabel()->text(), paymentTypeName(s.index)) << i;
        EXPECT_EQ(screen->amountLine()->text(), QString::fromUtf8(s.line)) << i;
        EXPECT_EQ(screen->amountLine()->isReadOnly(), s.readOnly) << i;
        EXPECT_EQ(screen->amountLine()->hasSelectedText(), s.selected) << i;
        screen->toNext();
    }
    screen->toPrev();
    screen->toPrev();
    EXPECT_EQ(screen->currentIndex(), int(Certificate)) << "Up from the first type goes to the last";
}

TEST_F(CloseChequeTest, RoundingFlagChangesTheSumsOnlyBeforeAnAmountIsEntered)
{
    standardReceipt();
    EXPECT_EQ(screen->sumLabel()->text(), QStringLiteral("130.00"));
    EXPECT_EQ(screen->discountLabel()->text(), QStringLiteral("7.00"));
    EXPECT_EQ(screen->dueLabel()->text(), QStringLiteral("123.00"));

    screen->toNext();
    EXPECT_EQ(screen->discountLabel()->text(), QStringLiteral("6.55"));
    EXPECT_EQ(screen->dueLabel()->text(), QStringLiteral("123.45"));

    // Back to cash, something paid: moving to the card keeps the cash sums.
    setSinglePayType(false);
    screen->toPrev();
    enter("50");
    screen->toNext();
    EXPECT_EQ(screen->currentIndex(), int(Card));
    EXPECT_EQ(screen->discountLabel()->text(), QStringLiteral("7.00"));
    EXPECT_EQ(screen->amountDue(), money(12300));
    EXPECT_EQ(screen->amountLine()->text(), QStringLiteral("73.00"));
}

TEST_F(CloseChequeTest, CashAboveTheAmountDueClosesWithTheChange)
{
    standardReceipt();
    enter("500");
    EXPECT_EQ(message(), QStringLiteral("Всего получено : 500.00;  сдача : 377.00"));
    ASSERT_EQ(endSpy->count(), 1);
    EXPECT_EQ(lastEnd().amount(Cash), money(50000));
    EXPECT_EQ(screen->receivedLine(Cash)->header(), QStringLiteral("500.00"));
    EXPECT_FALSE(screen->receivedLine(Cash)->isHidden());
    EXPECT_TRUE(screen->receivedLine(Card)->isHidden());
}

TEST_F(CloseChequeTest, NonCashIsCutToTheRemainderAndClosesOnlyByTheTotalKey)
{
    standardReceipt();
    screen->toNext();
    enter("300");
    EXPECT_EQ(screen->amountLine()->text(), QStringLiteral("123.45"));
    EXPECT_EQ(paid(Card), money(12345));
    EXPECT_EQ(message(), QStringLiteral("Всего получено : 123.45;  сдача : 0.00"));
    EXPECT_EQ(endSpy->count(), 0) << "Return closes cash-only payments only";

    screen->closeCheque();
    ASSERT_EQ(endSpy->count(), 1);
    EXPECT_EQ(lastEnd().amount(Card), money(12345));
}

TEST_F(CloseChequeTest, TheCutCountsWhatOtherTypesAlreadyHold)
{
    setSinglePayType(false);
    standardReceipt();
    enter("50");
    screen->toNext();
    enter("300");
    EXPECT_EQ(paid(Card), money(7300));
    EXPECT_EQ(screen->payment().total(), money(12300));
    EXPECT_FALSE(screen->receivedLine(Cash)->isHidden());
    EXPECT_FALSE(screen->receivedLine(Card)->isHidden());
    EXPECT_EQ(screen->receivedLine(Card)->header(), QStringLiteral("73.00"));
}

TEST_F(CloseChequeTest, ANewAmountReplacesTheTypesEarlierOne)
{
    setSinglePayType(false);
    standardReceipt();
    enter("100");
    enter("20");
    EXPECT_EQ(paid(Cash), money(2000));
    EXPECT_EQ(message(), QStringLiteral("Всего получено : 20.00;  недостает : 103.00"));
    EXPECT_EQ(endSpy->count(), 0);

    // The line still holds 20.00: closing registers it again and stops short.
    screen->closeCheque();
    EXPECT_EQ(message(), QStringLiteral("Всего получено : 20.00;  недостает : 103.00"));
    screen->clearEdit();
    screen->closeCheque();
    EXPECT_EQ(message(), QStringLiteral("Сумма оплаты недостаточна"));
    EXPECT_EQ(paid(Cash), money(2000)) << "a short close keeps what was entered";
    EXPECT_EQ(endSpy->count(), 0);
}

TEST_F(CloseChequeTest, OnePayTypeOnlyRejectsAShortAmountWhole)
{
    standardReceipt();
    screen->toNext();
    enter("100");
    EXPECT_EQ(screen->payment().total(), CashCurrency());
    EXPECT_EQ(screen->currentIndex(), int(Cash)) << "back to cash";
    EXPECT_EQ(message(), QStringLiteral("Введена недостаточная сумма"));
    EXPECT_TRUE(screen->receivedLine(Card)->isHidden());

    // A type fixed by the engine stays, and its line is filled again.
    standardReceipt(Card);
    enter("100");
    EXPECT_EQ(screen->currentIndex(), int(Card));
    EXPECT_EQ(screen->amountLine()->text(), QStringLiteral("123.45"));
    EXPECT_EQ(message(), QStringLiteral("Введена недостаточная сумма"));

    // The total key refuses the same way.
    screen->amountLine()->setText(QStringLiteral("10"));
    screen->closeCheque();
    EXPECT_EQ(message(), QStringLiteral("Введена недостаточная сумма"));
    EXPECT_EQ(endSpy->count(), 0);
}

TEST_F(CloseChequeTest, TypesDoNotMoveWhenFixedLockedOrCovered)
{
    standardReceipt(Certificate);
    EXPECT_TRUE(screen->isTypeFixed());
    screen->toNext();
    screen->toPrev();
    EXPECT_EQ(screen->currentIndex(), int(Certificate));

    standardReceipt(7); // outside the table: the cashier chooses
    EXPECT_FALSE(screen->isTypeFixed());
    screen->setLocked(true);
    screen->toNext();
    EXPECT_EQ(screen->currentIndex(), int(Cash));
    screen->setLocked(false);

    enter("500");
    screen->toNext();
    EXPECT_EQ(screen->currentIndex(), int(Cash));
}

TEST_F(CloseChequeTest, ReadOnlyRemainderIsTakenExactly)
{
    standardReceipt(Certificate);
    screen->addPayment();
    EXPECT_EQ(paid(Certificate), money(12345));
    EXPECT_EQ(message(), QStringLiteral("Всего получено : 123.45;  сдача : 0.00"));
    screen->closeCheque();
    EXPECT_EQ(endSpy->count(), 1);
}

TEST_F(CloseChequeTest, NothingDueClosesAtOnce)
{
    screen->setPaymentSums(money(0), money(0), money(0), -1);
    screen->closeCheque();
    EXPECT_EQ(message(), QStringLiteral("Всего получено : 0.00;  сдача : 0.00"));
    EXPECT_EQ(endSpy->count(), 1);
}

TEST_F(CloseChequeTest, TheLockStopsEveryClosingKey)
{
    standardReceipt();
    screen->setLocked(true);
    enter("500");
    screen->closeCheque();
    screen->closeArifmetika();
    EXPECT_EQ(endSpy->count(), 0);
    EXPECT_EQ(arifmetikaSpy->count(), 0);
    EXPECT_EQ(screen->payment().total(), CashCurrency());

    screen->setLocked(false);
    screen->closeCheque();
    EXPECT_EQ(endSpy->count(), 1);
}

TEST_F(CloseChequeTest, ChangeToAServiceAccountNeedsCashThatCoversTheReceipt)
{
    standardReceipt();
    screen->amountLine()->setText(QStringLiteral("100"));
    screen->closeArifmetika();
    EXPECT_EQ(arifmetikaSpy->count(), 0);
    EXPECT_EQ(message(), QStringLiteral("Введена недостаточная сумма"));

    screen->amountLine()->setText(QStringLiteral("200"));
    screen->closeArifmetika();
    ASSERT_EQ(arifmetikaSpy->count(), 1);
    EXPECT_EQ(arifmetikaSpy->last().at(0).value<Currency>(), money(20000));
    EXPECT_EQ(endSpy->count(), 0);

    setSinglePayType(false);
    standardReceipt();
    enter("50");
    screen->toNext();
    screen->closeArifmetika();
    EXPECT_EQ(message(), QStringLiteral("Сдача на счет доступна только при наличной оплате"));
    EXPECT_EQ(arifmetikaSpy->count(), 1);
}

TEST_F(CloseChequeTest, ChangeToAServiceAccountNeedsTheServicesMinimumAboveTheDue)
{
    // 123.00 due in cash; the service takes no less than 10.00.
    setSinglePayType(false);
    struct Case
    {
        const char *cash;    // entered with Return first, when set
        const char *card;    // then typed for the card, when set
        const char *line;    // else left in the amount line
        const char *message; // the refusal, or null for a pass
        int entered;         // the cash handed to the service screen
    };
    const Case cases[] = {
        {"50", "73", nullptr, "Сдача на счет доступна только при наличной оплате", 0},
        {"100", nullptr, "", "Сумма оплаты недостаточна", 0},
        {nullptr, nullptr, "123", "Сумма сдачи недостаточна", 0},
        {nullptr, nullptr, "132.99", "Сумма сдачи недостаточна", 0},
        {nullptr, nullptr, "133", nullptr, 13300},
        {"100", nullptr, "1000", nullptr, 100000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line ? c.line : c.cash);
        standardReceipt();
        screen->setServiceMinimumSum(money(1000));
        arifmetikaSpy->clear();
        if (c.cash)
            enter(c.cash);
        if (c.card)
            screen->toNext();
        screen->amountLine()->setText(QString::fromUtf8(c.card ? c.card : c.line));
        screen->closeArifmetika();
        if (c.message) {
            EXPECT_EQ(arifmetikaSpy->count(), 0);
            EXPECT_EQ(message().toStdString(), c.message);
        } else {
            ASSERT_EQ(arifmetikaSpy->count(), 1);
            EXPECT_EQ(arifmetikaSpy->last().at(0).value<Currency>(), money(c.entered));
        }
        EXPECT_EQ(endSpy->count(), 0);
    }

    // Without a minimum the whole amount due is enough.
    standardReceipt();
    screen->setServiceMinimumSum(money(0));
    arifmetikaSpy->clear();
    screen->amountLine()->setText(QStringLiteral("123"));
    screen->closeArifmetika();
    EXPECT_EQ(arifmetikaSpy->count(), 1);
}

TEST_F(CloseChequeTest, ServiceAccountCloseShowsTheNewDueWithTheStoredDiscount)
{
    // A rounding that raises the sum: the discount shown is negative.
    screen->setPaymentSums(money(10000), money(0), money(-30), -1);
    EXPECT_EQ(screen->discountLabel()->text(), QStringLiteral("-0.30"));
    screen->amountLine()->setText(QStringLiteral("200"));
    screen->closeArifmetika();
    ASSERT_EQ(arifmetikaSpy->count(), 1);

    screen->closeArifmetikaCheque(money(10030));
    EXPECT_EQ(screen->sumLabel()->text(), QStringLiteral("100.00"));
    EXPECT_EQ(screen->dueLabel()->text(), QStringLiteral("100.30"));
    EXPECT_EQ(message(), QStringLiteral("Всего получено : 200.00;  сдача : 99.70"));
    ASSERT_EQ(endSpy->count(), 1);
    EXPECT_EQ(lastEnd().amount(Cash), money(20000));
    EXPECT_EQ(screen->amountDue(), money(10030)) << "the stored sums stay";
}

TEST_F(CloseChequeTest, ResetAndMessagesFromTheEngine)
{
    standardReceipt();
    setSinglePayType(false);
    enter("50");
    screen->setInfoText(QStringLiteral("Документ получен"));
    screen->resetPayment();
    EXPECT_EQ(screen->payment().total(), CashCurrency());
    EXPECT_TRUE(message().isEmpty());
    EXPECT_TRUE(screen->receivedLine(Cash)->isHidden());
    screen->setMessage(QStringLiteral("Оплата"));
    EXPECT_EQ(message(), QStringLiteral("Оплата"));
    screen->releaseInput();
    EXPECT_TRUE(screen->infoLine()->text().isEmpty());
    screen->amountLine()->setText(QStringLiteral("1"));
    screen->clearEdit();
    EXPECT_TRUE(screen->amountLine()->text().isEmpty());
}

TEST_F(CloseChequeTest, AmountLineTakesSixWholeAndTwoFractionDigits)
{
    const QValidator *validator = screen->amountLine()->validator();
    ASSERT_NE(validator, nullptr);
    struct Case
    {
        const char *text;
        bool acceptable;
    };
    const Case cases[] = {{"999999.99", true}, {"1234567", false}, {"12,5", true}, {"1.234", false}, {"", true},
                          {"-1", false}};
    for (const Case &c : cases) {
        QString text = QString::fromUtf8(c.text);
        int pos = 0;
        EXPECT_EQ(validator->validate(text, pos) == QValidator::Acceptable, c.acceptable) << c.text;
    }
}

TEST_F(CloseChequeTest, TotalKeysOfTheSettingsClose)
{
    EXPECT_EQ(screen->totalAction()->shortcuts(), hotkeysForAction(19));
    standardReceipt();
    screen->amountLine()->setText(QStringLiteral("123"));
    screen->totalAction()->trigger();
    EXPECT_EQ(endSpy->count(), 1);
}

TEST_F(CloseChequeTest, TouchKeypadTypesMoneyClosesAndGoesBack)
{
    make<CloseChequeWidget_TouchScreen>();
    auto *touch = static_cast<CloseChequeWidget_TouchScreen *>(screen.get());
    standardReceipt();
    touch->keypad()->numPad()->slotNumClicked(2);
    touch->keypad()->numPad()->slotNumClicked(0);
    touch->keypad()->numPad()->slotNumClicked(0);
    EXPECT_EQ(touch->amountLine()->text(), QStringLiteral("200.00"));
    touch->keypad()->slotDone();
    ASSERT_EQ(endSpy->count(), 1);
    EXPECT_EQ(lastEnd().amount(Cash), money(20000));

    standardReceipt();
    touch->methodButton()->click();
    EXPECT_EQ(touch->currentIndex(), int(Card));

    EscapeCounter escapes;
    touch->installEventFilter(&escapes);
    touch->keypad()->slotBack();
    QCoreApplication::processEvents();
    EXPECT_EQ(escapes.count, 1);
}

TEST_F(CloseChequeTest, Zk2wKeypadTypesPlainDigits)
{
    make<CloseChequeWidget_ZK2WScreen>();
    auto *zk2w = static_cast<CloseChequeWidget_ZK2WScreen *>(screen.get());
    standardReceipt();
    zk2w->keypad()->numPad()->slotNumClicked(2);
    zk2w->keypad()->numPad()->slotNumClicked(0);
    EXPECT_EQ(zk2w->amountLine()->text(), QStringLiteral("20"));
}
