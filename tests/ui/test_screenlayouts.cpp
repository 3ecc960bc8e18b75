// The sale screens of each layout at the window sizes desks have: nothing
// overlaps, nothing is squeezed below what it needs, no key is smaller than
// its text and the close screen's change stays readable.

#include "support/layoutcheck.h"

#include "core/cashcurrency.h"
#include "core/cashstateid.h"
#include "receipt/paymenttypes.h"
#include "screencamera/samplereceipt.h"
#include "ui/cashinoutwidget.h"
#include "ui/cashmainwidget.h"
#include "ui/closechequewidget.h"
#include "ui/dialogs/corchequeparamwidget.h"
#include "ui/messagewidget.h"
#include "ui/widgets/flattextlabel.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Layout
{
    const char *name;
    const char *mode;
    QSize size;
    // Every receipt line's texts whole; false where the table has room for
    // a few lines only and keeps each to one text line, ended by "…".
    bool wholeTexts = true;
};

class ScreenLayoutTest : public ::testing::TestWithParam<Layout>
{
protected:
    void SetUp() override
    {
        resetPaymentTypes();
        addPaymentType(QStringLiteral("Наличными"), PayType::PB_EMPTY, 0, true);
        addPaymentType(QStringLiteral("Банковская карта"), PayType::PB_REMAINDER, 1, false);
    }
    void TearDown() override { resetPaymentTypes(); }

    layoutcheck::DeskFont font;

    static void show(CashMainWidget &window, const QSize &size)
    {
        window.resize(size);
        window.show();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    static std::string report(const QString &screen, const QStringList &faults)
    {
        return (screen + QStringLiteral(":\n  ") + faults.join(QStringLiteral("\n  "))).toStdString();
    }
};

TEST_P(ScreenLayoutTest, EveryControlHasItsRoom)
{
    const Layout layout = GetParam();
    CashMainWidget window(QString::fromLatin1(layout.mode));
    QObject owner;
    screensample::SampleReceipt receipt(&owner);
    receipt.attach(*window.chequeScreen());
    window.setStatusTopText(QStringLiteral("Смена открыта"));
    window.setStatusBottomText(QStringLiteral("Кассир: Петрова А. С."));

    const std::pair<const char *, std::function<void()>> screens[] = {
        {"receipt with lines", [&] { window.setCurrentIndexNum(FSM_CHEQUE); }},
        {"close before payment",
         [&] {
             window.setPaymentSums(CashCurrency(42798), CashCurrency(1298), CashCurrency(0), -1);
             window.setCurrentIndexNum(FSM_CLOSECHEQUE);
         }},
        {"close after payment",
         [&] {
             window.closeChequeScreen()->amountLine()->setText(QStringLiteral("500"));
             window.closeChequeScreen()->addPayment();
         }},
        {"cash in",
         [&] {
             window.cashInOutScreen()->setType(CashInOutWidget::DLG_CASH_IN);
             window.setCurrentIndexNum(FSM_CASH_IN);
         }},
        {"cash out",
         [&] {
             window.cashInOutScreen()->setType(CashInOutWidget::DLG_CASH_OUT);
             window.prepareCashOut(CashCurrency(1254050), false);
             window.setCurrentIndexNum(FSM_CASH_OUT);
         }},
        {"message",
         [&] {
             window.setMsgMessage(QStringLiteral("Внимание"),
                                  QStringLiteral("Дождитесь завершения работы фискального регистратора"),
                                  MessageWidget::SecondButton, nullptr);
             window.setMsgButton(2, true, QStringLiteral("Отмена"), QStringLiteral("Продолжить"));
             window.setCurrentIndexNum(FSM_MESSAGE);
         }},
    };
    show(window, layout.size);
    for (const auto &s : screens) {
        s.second();
        show(window, layout.size);
        ASSERT_EQ(window.size(), layout.size);
        QStringList faults = layoutcheck::faults(&window);
        if (!layout.wholeTexts)
            faults = faults.filter(QRegularExpression(QStringLiteral("^(?!QTableView .* cuts )")));
        EXPECT_TRUE(faults.isEmpty()) << report(QString::fromLatin1(s.first), faults);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desks, ScreenLayoutTest,
    ::testing::Values(Layout{"Usual800x600", "USUAL_SCREEN", {800, 600}},
                      Layout{"Usual1024x768", "USUAL_SCREEN", {1024, 768}},
                      Layout{"Touch800x600", "TOUCH_SCREEN", {800, 600}, false},
                      Layout{"Touch1024x768", "TOUCH_SCREEN", {1024, 768}},
                      Layout{"Touch1_800x600", "TOUCH_SCREEN_1", {800, 600}},
                      Layout{"Touch1_1024x768", "TOUCH_SCREEN_1", {1024, 768}},
                      Layout{"Zk2w800x600", "ZK2W_SCREEN", {800, 600}},
                      Layout{"Zk2w1024x768", "ZK2W_SCREEN", {1024, 768}}),
    [](const ::testing::TestParamInfo<Layout> &info) { return std::string(info.param.name); });

// The demo's window: the largest amount the close screen takes, and its change.
TEST(CloseScreenLayout, TheChangeOfTheLargestPaymentFitsTheSmallWindow)
{
    layoutcheck::DeskFont font;
    resetPaymentTypes();
    addPaymentType(QStringLiteral("Наличными"), PayType::PB_EMPTY, 0, true);
    CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
    window.setPaymentSums(CashCurrency(45192), CashCurrency(0), CashCurrency(0), -1);
    window.setCurrentIndexNum(FSM_CLOSECHEQUE);
    window.closeChequeScreen()->amountLine()->setText(QStringLiteral("999999.99"));
    window.closeChequeScreen()->addPayment();
    window.resize(600, 440);
    window.show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();

    const QString text = QStringLiteral("Всего получено : 999999.99;  сдача : 999548.07");
    FlatTextLabel *line = nullptr;
    for (FlatTextLabel *label : window.closeChequeScreen()->findChildren<FlatTextLabel *>())
        if (label->text() == text)
            line = label;
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->wordWrap());
    // Its text fits it, and nothing else gave up its room for it.
    const QStringList faults = layoutcheck::faults(&window);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    resetPaymentTypes();
}

TEST(CorrectionScreenLayout, TheFormatErrorWrapsWithinTheScreen)
{
    layoutcheck::DeskFont font;
    for (const QSize size : {QSize(600, 440), QSize(1024, 768)}) {
        CorChequeParamWidget screen;
        screen.resize(size);
        screen.show();
        screen.inputLine()->setText(QStringLiteral("123"));
        screen.slotEditingFinished();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        ASSERT_FALSE(screen.errorText().isEmpty());
        const QStringList faults = layoutcheck::faults(&screen);
        EXPECT_TRUE(faults.isEmpty()) << size.width() << ": " << faults.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
