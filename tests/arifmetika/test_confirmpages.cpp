// The payment confirmation page and the yes/no page.
#include "arifmetika/confirmwidget.h"
#include "arifmetika/paymentconfirmwidget.h"

#include "arifmetika/payment.h"
#include "arifmetika/paymentamount.h"
#include "core/typedamount.h"
#include "ui/widgets/dblhtextlabel.h"
#include "ui/widgets/ppextmenublock.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using arifmetika::ConfirmWidget;
using arifmetika::PaymentAmount;
using arifmetika::PaymentConfirmWidget;

namespace {

// ASSERT_TRUE returns only from this helper, which must be void for it to compile. After a failed
// wait the calling test still runs on, with a failure recorded.
void showActive(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// The amount is the same 500.00 in both variants; the flag alone decides whether the fee comes out
// of it or is added to it.
arifmetika::Payment payment(bool feeIncluded)
{
    arifmetika::Payment p;
    p.provider.name = QStringLiteral("Интернет");
    p.provider.accountFieldName = QStringLiteral("Договор");
    p.provider.isFeeIncluded = feeIncluded;
    p.category.description = QStringLiteral("Связь");
    p.accountNumber = QStringLiteral("123-456");
    p.amount = currencyFromText(QStringLiteral("500.00"));
    return p;
}

} // namespace

TEST(PaymentConfirmWidget, ShowsTheSumsWithTheFeeInsideOrOnTop)
{
    const struct
    {
        bool included;
        const char *credited;
        // With a fee of 12.50 inside the sum, 500.00 - 12.50 = 487.50 is credited and 500.00 is
        // paid. With the fee on top, 500.00 is credited and 500.00 + 12.50 = 512.50 is paid.
        const char *toPay;
    } cases[] = {{true, "487.50", "500.00"}, {false, "500.00", "512.50"}};
    for (const auto &c : cases) {
        // Declared before the page, which is given a pointer to it, so the entry is destroyed
        // after the page.
        PaymentAmount entry;
        PaymentConfirmWidget page;
        // Until an entry is attached, the page shows these placeholders.
        EXPECT_EQ(page.providerText(), QStringLiteral("Неизвестная услуга"));
        EXPECT_EQ(page.accountNumberText(), QStringLiteral("###"));
        EXPECT_EQ(page.toPayText(), QStringLiteral("0.00"));
        // The entry is attached while still empty and filled afterwards; the texts are read only
        // after activate().
        page.setPaymentAmount(&entry);
        entry.setPayment(payment(c.included), CashCurrency());
        entry.setFee(currencyFromText(QStringLiteral("12.50")));
        page.activate();
        // Drops any keyboard grab the page holds, so that none lasts into the next row.
        page.releaseKeyboard();
        EXPECT_EQ(page.providerText(), QStringLiteral("Интернет"));
        EXPECT_EQ(page.accountNumberText(), QStringLiteral("123-456"));
        EXPECT_EQ(page.creditedText(), QString::fromLatin1(c.credited)) << c.included;
        EXPECT_EQ(page.feeText(), QStringLiteral("12.50"));
        EXPECT_EQ(page.toPayText(), QString::fromLatin1(c.toPay)) << c.included;
    }
}

TEST(PaymentConfirmWidget, OneOrEnterPaysTwoOrDownEnterCancels)
{
    const struct
    {
        // Pressed in order, starting from the first item. Two Downs come round to the affirming
        // choice again, so the last row expects the selection to wrap.
        QList<int> keys;
        bool affirm;
    } cases[] = {
        {{Qt::Key_1}, true},
        {{Qt::Key_Return}, true},
        {{Qt::Key_2}, false},
        {{Qt::Key_Down, Qt::Key_Enter}, false},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, true},
    };
    for (const auto &c : cases) {
        PaymentConfirmWidget page;
        showActive(page);
        page.selectFirstItem();
        // The spies are created after the selection is set, so they count only what the keys
        // cause.
        QSignalSpy affirm(&page, &PaymentConfirmWidget::signalAffirm);
        QSignalSpy reject(&page, &PaymentConfirmWidget::signalReject);
        for (int key : c.keys)
            QTest::keyClick(&page, Qt::Key(key));
        // Both signals are counted in each row, so a key that emits twice, or emits both, fails.
        EXPECT_EQ(affirm.size(), c.affirm ? 1 : 0) << c.keys.size();
        EXPECT_EQ(reject.size(), c.affirm ? 0 : 1) << c.keys.size();
    }
    // Escape is called on the menu of a page that was never shown, so this check needs no window
    // or focus.
    PaymentConfirmWidget page;
    QSignalSpy reject(&page, &PaymentConfirmWidget::signalReject);
    page.menu()->escapeAction();
    EXPECT_EQ(reject.size(), 1);
}

TEST(ConfirmWidget, CaptionsAreNumberedOneAndTwoAndReused)
{
    ConfirmWidget page;
    showActive(page);
    EXPECT_EQ(page.titleText(), QStringLiteral("Внимание"));
    page.setQuestion(QStringLiteral("Шаблон"), QStringLiteral("Удалить шаблон платежа?"), QStringLiteral("Удалить шаблон"),
                     QStringLiteral("Отменить удаление"));
    const auto &items = page.menu()->menuItems();
    // Stops the test before at(1) and at(2) could read past the end. The two choices sit at
    // indexes 1 and 2, not 0 and 1.
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(1).label->header(), QStringLiteral("1"));
    EXPECT_EQ(items.at(1).label->text(), QStringLiteral("Удалить шаблон"));
    EXPECT_EQ(items.at(2).label->header(), QStringLiteral("2"));
    EXPECT_EQ(page.titleText(), QStringLiteral("Шаблон"));
    EXPECT_EQ(page.questionText(), QStringLiteral("Удалить шаблон платежа?"));

    QSignalSpy affirm(&page, &ConfirmWidget::signalAffirm);
    QSignalSpy reject(&page, &ConfirmWidget::signalReject);
    QTest::keyClick(&page, Qt::Key_2);
    EXPECT_EQ(reject.size(), 1);
    page.setQuestion(QStringLiteral("Внимание"), QStringLiteral("Продолжить?"), QStringLiteral("Да"), QStringLiteral("Нет"));
    // A second question must replace the captions. If it appended two choices instead, the size
    // would be 5.
    EXPECT_EQ(page.menu()->menuItems().size(), 3) << "the same items";
    EXPECT_EQ(page.menu()->menuItems().at(1).label->text(), QStringLiteral("Да"));
    page.selectFirstItem();
    QTest::keyClick(&page, Qt::Key_Return);
    // The spy has been listening since before the first key, so this total also proves that key 2
    // affirmed nothing.
    EXPECT_EQ(affirm.size(), 1);
}
