// The Loymax screen: amount typing, the keypad, the pages and the
// one-row model the amount page reads.
#include "loymax/amountwidget.h"
#include "loymax/datamodel.h"
#include "loymax/datasource.h"
#include "loymax/mainwidget.h"

#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpad.h"
#include "ui/widgets/numpadwidget.h"
#include "ui/widgets/ppmessagewidget.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace loymax;

namespace {

CashCurrency money(qint64 hundredths) { return CashCurrency(hundredths); }

struct Screen
{
    explicit Screen(bool touch = false, qint64 available = 100000) : widget(nullptr, Qt::WindowFlags(), touch)
    {
        widget.setDataSource(&data);
        data.setAvailableAmount(money(available));
        widget.setPage(MainWidget::AmountPage);
    }

    // Hands the keys to the amount page as the window would; true when
    // every one was consumed.
    bool type(const QString &keys)
    {
        bool consumed = true;
        for (QChar ch : keys) {
            int key = ch.unicode();
            if (ch == QLatin1Char('U'))
                key = Qt::Key_Up;
            else if (ch == QLatin1Char('R'))
                key = Qt::Key_Return;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, ch.isDigit() ? QString(ch) : QString());
            consumed = widget.eventFilter(widget.amountPage(), &press) && consumed;
        }
        return consumed;
    }

    QString field() const { return widget.amountPage()->entry()->text(); }

    DataSource data;
    MainWidget widget;
};

struct TypingCase
{
    const char *keys;
    qint64 available;
    const char *shown;
};

// Each case types on a fresh page; the field shows the data source's
// amount, limited to the amount payable with points.
const TypingCase kTyping[] = {
    {"5.25", 100000, "5.25"},
    {"5.257", 100000, "7.25"},  // after the kopecks a digit starts a new whole part
    {"05", 100000, "0.50"},     // a first 0 puts the next digit into the kopecks
    {"0", 100000, "0.00"},
    {"123", 100000, "123.00"},
    {".5", 100000, "0.50"},
    {",05", 100000, "0.05"},
    {"12.3", 100000, "12.30"},
    {"999", 50000, "500.00"},   // above the amount payable: the maximum
    {"7", 0, "0.00"},           // nothing payable
};

class AmountTyping : public ::testing::TestWithParam<TypingCase>
{
};

TEST_P(AmountTyping, KeysGiveTheFieldText)
{
    const TypingCase &c = GetParam();
    Screen s(false, c.available);
    EXPECT_TRUE(s.type(QString::fromLatin1(c.keys)));
    EXPECT_EQ(s.field(), QString::fromLatin1(c.shown));
    EXPECT_EQ(s.data.bonusAmount().toString(), QString::fromLatin1(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Keyboard, AmountTyping, ::testing::ValuesIn(kTyping));

TEST(LoymaxAmountPage, ReturnSetsTheShownAmount)
{
    Screen s;
    QSignalSpy set(&s.widget, &MainWidget::signalSetBonusAmount);
    s.type(QStringLiteral("R"));
    ASSERT_EQ(set.size(), 1);
    EXPECT_EQ(set.at(0).at(0).value<CashCurrency>(), money(0));
    s.type(QStringLiteral("42"));
    EXPECT_EQ(s.field(), QStringLiteral("42.00"));
    s.type(QStringLiteral("R"));
    ASSERT_EQ(set.size(), 2);
    EXPECT_EQ(set.at(1).at(0).value<CashCurrency>(), money(4200));

    s.widget.amountPage()->entry()->clear();
    s.widget.amountPage()->slotReturnPressed();
    EXPECT_EQ(set.size(), 2);
}

TEST(LoymaxAmountPage, ArrowTogglesBetweenNothingAndTheAvailableAmount)
{
    Screen s(false, 30000);
    s.type(QStringLiteral("U"));
    EXPECT_EQ(s.field(), QStringLiteral("300.00"));
    s.type(QStringLiteral("U"));
    EXPECT_EQ(s.field(), QStringLiteral("0.00"));
    // Typing after the arrow starts a new amount.
    s.type(QStringLiteral("U2"));
    EXPECT_EQ(s.field(), QStringLiteral("2.00"));
}

TEST(LoymaxAmountPage, DonePaymentSwallowsTheKeysWithoutEffect)
{
    Screen s;
    s.type(QStringLiteral("12"));
    s.data.setPaymentDone(true);
    QSignalSpy set(&s.widget, &MainWidget::signalSetBonusAmount);
    EXPECT_TRUE(s.type(QStringLiteral("5.3UR")));
    EXPECT_EQ(s.field(), QStringLiteral("12.00"));
    EXPECT_EQ(set.size(), 0);
    // Other keys go on to the window.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(s.widget.eventFilter(s.widget.amountPage(), &escape));
}

TEST(LoymaxAmountPage, KeypadNumberAboveTheAvailableAmountIsReplacedByIt)
{
    Screen s(true, 25000);
    AmountWidget *page = s.widget.amountPage();
    page->keypad()->setText(QStringLiteral("300.00"));
    EXPECT_EQ(s.field(), QStringLiteral("250.00"));
    EXPECT_EQ(s.data.bonusAmount(), money(25000));
    page->keypad()->setText(QStringLiteral("120.50"));
    EXPECT_EQ(s.field(), QStringLiteral("120.50"));
    EXPECT_EQ(s.data.bonusAmount(), money(12050));
    // Entering the screen clears the keypad, and with it the amount.
    s.widget.enterScreen();
    EXPECT_EQ(s.data.bonusAmount(), money(0));
}

TEST(LoymaxAmountPage, TouchLayoutShowsNextInsteadOfTheKeypadOncePaid)
{
    Screen s(true);
    s.widget.show();
    AmountWidget *page = s.widget.amountPage();
    EXPECT_FALSE(page->nextButton()->isVisible());
    EXPECT_TRUE(page->keypad()->button(NumPadWidget::Done)->isVisible());
    s.data.setPaymentDone(true);
    page->slotInvalidate();
    EXPECT_TRUE(page->nextButton()->isVisible());
    EXPECT_FALSE(page->keypad()->button(NumPadWidget::Done)->isVisible());
    // The keypad does not reach a finished payment.
    page->keypad()->setText(QStringLiteral("5.00"));
    EXPECT_EQ(s.data.bonusAmount(), money(0));
}

TEST(LoymaxAmountPage, TouchTypeShrinksOnANarrowWindowUntilTheFiguresFit)
{
    for (const QSize size : {QSize(600, 440), QSize(800, 600), QSize(1024, 768)}) {
        Screen s(true);
        s.data.setChequeSum(money(45192000));
        s.data.setCardHolder(QStringLiteral("Петрова Анна Сергеевна"));
        s.widget.resize(size);
        s.widget.show();
        QCoreApplication::processEvents();
        AmountWidget *page = s.widget.amountPage();
        const auto left = [&](QWidget *w) { return w->mapTo(&s.widget, QPoint(0, 0)).x(); };
        // The keypad stays whole inside the window, right of the figures.
        QWidget *key = page->keypad()->button(NumPadWidget::RemoveLastDigit);
        EXPECT_LE(left(key) + key->width(), size.width()) << size.width();
        FlatTextLabel *caption = nullptr;
        for (FlatTextLabel *label : page->findChildren<FlatTextLabel *>()) {
            if (label->text() == QStringLiteral("Сумма со скидкой:"))
                caption = label;
        }
        ASSERT_NE(caption, nullptr);
        for (FlatTextLabel *label : {page->value(0), page->holderLine(), caption}) {
            const int needed = QFontMetrics(label->labelFont()).horizontalAdvance(label->text());
            EXPECT_GE(label->width(), needed) << size.width() << " " << label->text().toStdString();
            EXPECT_GE(left(label), 0) << size.width();
            EXPECT_LE(left(label) + label->width(), left(key)) << size.width();
        }
        EXPECT_LE(page->textPointSize(), 20);
    }
}

TEST(LoymaxScreen, PageCodesSelectPagesAndAreAnsweredBack)
{
    Screen s;
    const struct { int code; int answered; QWidget *page; } cases[] = {
        {MainWidget::ProgressPage, 1, nullptr},
        {MainWidget::ConfirmationPage, 3, s.widget.confirmationPage()},
        {MainWidget::MessagePage, 2, s.widget.messagePage()},
        {7, 2, s.widget.messagePage()},
        {MainWidget::AmountPage, 0, s.widget.amountPage()},
    };
    for (const auto &c : cases) {
        s.widget.setPage(c.code);
        EXPECT_EQ(s.widget.currentPage(), c.answered) << c.code;
        if (c.page)
            EXPECT_EQ(s.widget.pages()->currentWidget(), c.page) << c.code;
    }
}

TEST(LoymaxScreen, ConfirmationEnterConfirmsThePayment)
{
    Screen s;
    QSignalSpy confirmed(&s.widget, &MainWidget::signalPaymentConfirmed);
    s.widget.setPage(MainWidget::ConfirmationPage);
    EXPECT_EQ(s.widget.confirmationPage()->nextButton()->text(), QStringLiteral("Подтвердить"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
    EXPECT_TRUE(s.widget.eventFilter(s.widget.confirmationPage(), &enter));
    EXPECT_EQ(confirmed.size(), 1);
    s.widget.setPage(MainWidget::AmountPage);
}

TEST(LoymaxDataModel, OneRowOfTwelveColumnsRightAligned)
{
    DataSource data;
    data.setCardNumber(QStringLiteral("****1234"));
    data.setCardHolder(QStringLiteral("Иванов"));
    data.setChequeSum(money(10000));
    data.setAvailableAmount(money(30000));
    data.setSecondText(QStringLiteral("внизу"));
    DataModel *model = data.model();
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->columnCount(), 12);
    for (int column = 0; column < 12; ++column)
        EXPECT_EQ(model->index(0, column).data(Qt::TextAlignmentRole).toInt(), 130) << column;
    EXPECT_FALSE(model->index(0, 0).data().isValid());
    EXPECT_FALSE(model->index(0, DataModel::CardNumber).data().isValid());
    EXPECT_EQ(model->index(0, DataModel::CardHolder).data().toString(), QStringLiteral("Иванов"));
    EXPECT_EQ(model->index(0, DataModel::ChequeSum).data().toString(), QStringLiteral("100.00"));
    EXPECT_EQ(model->index(0, DataModel::AvailableAmount).data().toString(), QStringLiteral("300.00"));
    EXPECT_EQ(model->index(0, DataModel::BonusAmount).data().toString(), QStringLiteral("0.00"));
    EXPECT_EQ(model->index(0, DataModel::SecondText).data().toString(), QStringLiteral("внизу"));
    EXPECT_EQ(model->index(0, DataModel::EntryEnabled).data().toBool(), true);
    EXPECT_FALSE(model->index(0, DataModel::CardHolder).data(Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model->parent(model->index(0, 3)).isValid());
}

TEST(LoymaxDataSource, SettersAnnounceOnlyAChange)
{
    DataSource data;
    QSignalSpy changed(data.model(), &QAbstractItemModel::dataChanged);
    data.setChequeSum(money(500));
    data.setChequeSum(money(500));
    data.setPaymentDone(true);
    data.setAccruedAmount(money(100)); // not shown: no announcement
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().column(), int(DataModel::ChequeSum));
    EXPECT_EQ(changed.at(1).at(0).toModelIndex().column(), int(DataModel::EntryEnabled));
    EXPECT_FALSE(data.model()->index(0, DataModel::EntryEnabled).data().toBool());
}

TEST(LoymaxDataSource, AmountSlotsLimitAndSetReportsEveryTime)
{
    DataSource data;
    data.setAvailableAmount(money(30000));
    QSignalSpy invalidate(&data, &DataSource::signalInvalidate);
    QSignalSpy isSet(&data, &DataSource::signalBonusAmountIsSet);

    data.slotUpdateAmount(QStringLiteral("500"));
    EXPECT_EQ(data.bonusAmount(), money(30000));
    data.slotUpdateAmount(QStringLiteral("300,00"));
    EXPECT_EQ(invalidate.size(), 1); // no change, no invalidation
    data.slotSetAmount(QStringLiteral("12.5"));
    EXPECT_EQ(data.bonusAmount(), money(1250));
    data.slotSetAmount(QStringLiteral("12.50"));
    EXPECT_EQ(invalidate.size(), 2);
    EXPECT_EQ(isSet.size(), 2);

    // A lower available amount lowers the entry's maximum only.
    data.setAvailableAmount(money(1000));
    EXPECT_EQ(data.amountRecord().maximum(), money(1000));
    data.slotNext();
    EXPECT_EQ(data.bonusAmount(), money(0));
    data.slotNext();
    EXPECT_EQ(data.bonusAmount(), money(1000));
}

TEST(LoymaxDataSource, ResetEmptiesEverything)
{
    DataSource data;
    data.setRequestCardNumber(QStringLiteral("2775000000001"));
    data.setCardNumber(QStringLiteral("****0001"));
    data.setAvailableAmount(money(30000));
    data.slotUpdateAmount(QStringLiteral("100"));
    data.setPaymentTransactionId(12345);
    data.setDepositTransactionId(7);
    data.setRefundTransactionId(9);
    data.setPurchaseId(QStringLiteral("ABC"));
    data.setChequeId(QStringLiteral("Кассирова Анна Петровна"));
    EXPECT_EQ(data.chequeId(), QStringLiteral("Кассирова Анна П"));
    data.setOperationIds({QStringLiteral("op1")});
    data.setPaymentDone(true);
    QSignalSpy invalidate(&data, &DataSource::signalInvalidate);

    data.reset();
    EXPECT_EQ(invalidate.size(), 1);
    EXPECT_TRUE(data.requestCardNumber().isEmpty());
    EXPECT_TRUE(data.cardNumber().isEmpty());
    EXPECT_EQ(data.availableAmount(), money(0));
    EXPECT_EQ(data.bonusAmount(), money(0));
    EXPECT_EQ(data.amountRecord().maximum(), money(0));
    EXPECT_EQ(data.paymentTransactionId() + data.depositTransactionId() + data.refundTransactionId(), 0u);
    EXPECT_TRUE(data.purchaseId().isEmpty());
    EXPECT_TRUE(data.chequeId().isEmpty());
    EXPECT_TRUE(data.operationIds().isEmpty());
    EXPECT_FALSE(data.isPaymentDone());
}

} // namespace
