// The demo road a newcomer walks: the demo configuration and the demo's data
// files as scripts/run-demo.sh prepares them, the real main window on the
// engine, and nothing but keys: login, goods by code, by barcode after the
// quantity key and by weight barcode, the close-receipt screen and cash;
// then the next sale after a cash document, a report or a failed close.

#include "engine/cashfixture.h"
#include "support/demodesk.h"
#include "support/deskkeys.h"
#include "support/fastshtrih.h"

#include "cardpayment/extpaywidget.h"
#include "core/cashstateid.h"
#include "core/hotkeys.h"
#include "core/journal.h"
#include "core/utcclock.h"
#include "engine/cash.h"
#include "fiscal/escpos/fiscal.h"
#include "receipt/receipt.h"
#include "receipt/shift.h"
#include "reportsystem/documentstorage.h"
#include "shtrihsim/shtrihsimulator.h"
#include "ui/cashinoutwidget.h"
#include "ui/cashmainwidget.h"
#include "ui/chequewidget.h"
#include "ui/chequewidget_touchscreen_1.h"
#include "ui/closechequewidget_touchscreen.h"
#include "ui/closechequewidget.h"
#include "ui/loginwidget.h"
#include "ui/messagewidget.h"
#include "ui/statusbar.h"
#include "ui/widgets/numpad.h"
#include "ui/widgets/numpadwidget.h"
#include "ui/widgets/menuwidget.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegExp>
#include <QStackedLayout>
#include <QTableView>
#include <QTest>
#include <QTextCodec>
#include <QThreadPool>

#include <memory>

namespace {

constexpr qint64 kNow = 1798365600;

class DemoRoadTest : public CashFixture
{
protected:
    void SetUp() override
    {
        UtcClock::setSource([] { return kNow; });
        CashFixture::SetUp();
        hotkeyDefaults();
        ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("config.ini")), demoConfig()));
        ASSERT_TRUE(demodesk::writeDataFiles(QStringLiteral("exchange")));
        ASSERT_TRUE(demodesk::installCardTerminal(QStringLiteral(".")));
        // As the program's entry starts the desk.
        cash = std::make_unique<Cash>();
        beforeInit();
        ASSERT_TRUE(cash->init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString()));
        window = std::make_unique<CashMainWidget>(cash->cashMode());
        deskkeys::showDesk(*window, *cash, 600, 440);
        ASSERT_TRUE(printerIdle());
        settle();
        m_startUp = printed();
    }
    // Runs on the engine before its start-up.
    virtual void beforeInit() {}
    // The demo's config.ini as the newcomer has it.
    virtual QByteArray demoConfig() const
    {
        return testsupport::readAll(QStringLiteral(VENDRA_SOURCE_DIR "/demo/config.ini"));
    }
    void TearDown() override
    {
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        cash.reset();
        hotkeyDefaults();
        CashFixture::TearDown();
        UtcClock::setSource(nullptr);
    }
    static void settle() { deskkeys::settle(); }
    bool printerIdle() { return deskkeys::printerIdle(*cash); }
    QByteArray printed() const { return testsupport::readAll(m_dir.file(QStringLiteral("printer.prn"))); }
    // What the test printer's paper preview ("Чековая лента") shows; empty on other printers.
    QString previewText() const
    {
        const auto *escposDriver = qobject_cast<escpos::Fiscal *>(cash->fiscalPrinter().driver());
        return escposDriver && escposDriver->visualizer() ? escposDriver->visualizer()->plainText() : QString();
    }
    escpos::Fiscal *driver() { return static_cast<escpos::Fiscal *>(cash->fiscalPrinter().driver()); }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { deskkeys::key(window.get(), k, modifiers); }
    void type(const QString &text) { deskkeys::type(window.get(), text); }
    void enter()
    {
        key(Qt::Key_Return);
        ASSERT_TRUE(printerIdle());
        settle();
    }
    QWidget *screen() const { return deskkeys::screen(*window); }
    static QStringList texts(QWidget *root) { return deskkeys::texts(root); }
    static bool shows(QWidget *root, const QString &text) { return deskkeys::shows(root, text); }
    QStringList receiptRows() const { return deskkeys::receiptRows(*window); }
    std::string seen() const
    {
        return (QStringLiteral("state %1; screen: ").arg(window->currentStateId()) + (screen() ? texts(screen()).join(QStringLiteral(" / ")) : QStringLiteral("none"))
                + QStringLiteral("\nrows: ") + receiptRows().join(QStringLiteral(" / ")) + QStringLiteral("\nlog: ")
                + logText().right(2500))
            .toStdString();
    }
    QStringList journalLines(const QString &kind) const
    {
        QStringList out;
        const QString text = QTextCodec::codecForName("Windows-1251")->toUnicode(testsupport::readAll(journalFilePath()));
        for (const QString &line : text.split(QRegExp(QStringLiteral("[\r\n]+")), QString::SkipEmptyParts))
            if (line.section(QLatin1Char(';'), 0, 0) == kind)
                out << line;
        return out;
    }

    void login()
    {
        ASSERT_EQ(screen(), window->loginScreen()) << seen();
        type(QStringLiteral("123456"));
        enter();
        ASSERT_EQ(screen(), window->chequeScreen()) << seen();
        EXPECT_TRUE(cash->isLoggedIn());
    }

    // Milk, F5, Down to the card type and F2: the demo terminal's question.
    void milkToTheTerminalsQuestion()
    {
        ASSERT_NO_FATAL_FAILURE(login());
        type(QStringLiteral("1001"));
        enter();
        key(Qt::Key_F5);
        ASSERT_EQ(screen(), window->closeChequeScreen()) << seen();
        key(Qt::Key_Down);
        key(Qt::Key_F2);
        ASSERT_TRUE(testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return screen() == window->extPayScreen()
                   && window->extPayScreen()->titleText() == QStringLiteral("Оплата банковской картой");
        }, 20000)) << seen();
    }

    std::unique_ptr<Cash> cash;
    std::unique_ptr<CashMainWidget> window;
    QByteArray m_startUp;
};

// Part cash, the rest by card on the demo's terminal (the TrSys library's
// stand-in and its script): 50 in cash, Down to the card type, which offers
// the rest, Enter, F2; the terminal's question answered with 0 "Да".
TEST_F(DemoRoadTest, TheDemosCardTerminalTakesTheRestOfAPartCashReceipt)
{
    ASSERT_NO_FATAL_FAILURE(login());
    type(QStringLiteral("1001"));
    enter();
    ASSERT_EQ(cash->receipt()->itemCount(), 1) << seen();
    key(Qt::Key_F5);
    ASSERT_EQ(screen(), window->closeChequeScreen()) << seen();
    type(QStringLiteral("50"));
    enter();
    EXPECT_TRUE(shows(screen(), QStringLiteral("недостает : 39.90"))) << seen();
    key(Qt::Key_Down);
    EXPECT_TRUE(shows(screen(), QStringLiteral("Банковская карта"))) << seen();
    enter();
    EXPECT_TRUE(shows(screen(), QStringLiteral("Всего получено : 89.90;  сдача : 0.00"))) << seen();
    EXPECT_EQ(cash->docStorage().documentCount(), 0) << "nothing charged before F2";
    key(Qt::Key_F2);
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return screen() == window->extPayScreen()
               && window->extPayScreen()->titleText() == QStringLiteral("Оплата банковской картой");
    }, 20000)) << seen();
    EXPECT_TRUE(shows(screen(), QStringLiteral("Списать сумму с карты покупателя?"))) << seen();
    key(Qt::Key_0);
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash->docStorage().documentCount() == 1;
    }, 20000)) << seen();
    ASSERT_TRUE(printerIdle());
    settle();
    // With cash in it, the receipt printed, the terminal's answer stays
    // until Escape; then the close screen as after cash.
    ASSERT_EQ(screen(), window->messageScreen()) << seen();
    EXPECT_TRUE(shows(screen(), QStringLiteral("ОПЕРАЦИЯ ОДОБРЕНА"))) << seen();
    key(Qt::Key_Escape);
    ASSERT_EQ(screen(), window->closeChequeScreen()) << seen();
    EXPECT_TRUE(shows(screen(), QStringLiteral("Банковская карта"))) << seen();
    key(Qt::Key_Escape);
    EXPECT_EQ(screen(), window->chequeScreen()) << seen();
    EXPECT_EQ(cash->receipt()->itemCount(), 0);

    // Booked once, cash and card apart, the slip on the paper.
    const EscposCounters &c = driver()->counters();
    EXPECT_EQ(c.totalSaleReceipts, 1);
    EXPECT_EQ(c.shiftSalesByPayment[0].value(), 5000);
    EXPECT_EQ(c.shiftSalesByPayment[1].value(), 3990);
    EXPECT_EQ(c.cashInDrawer.value(), 5000);
    const QByteArray bytes = printed();
    const QString paper = QString::fromUtf8(bytes.constData(), bytes.size());
    EXPECT_TRUE(paper.contains(QStringLiteral("ДЕМО-ТЕРМИНАЛ"))) << paper.toStdString();
    EXPECT_TRUE(paper.contains(QStringLiteral(" БАНКОВСКАЯ КАРТА         =39.90\n"))) << paper.toStdString();
}

// Item 4 of the reports menu on the demo, whose TaxPassword is 0: the
// dates are taken, and the cashier reads why nothing prints; Escape goes
// back to the dates.
TEST_F(DemoRoadTest, TheReportByDatesSaysItNeedsTheTaxPassword)
{
    ASSERT_NO_FATAL_FAILURE(login());
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(deskkeys::chooseReportEntry(*window, QStringLiteral("Фискальный отчет по диапазону дат")));
    settle();
    ASSERT_EQ(window->currentStateId(), FSM_FISCAL_DATES_REP) << seen();
    const QByteArray before = printed();
    enter();
    ASSERT_EQ(screen(), window->messageScreen()) << seen();
    EXPECT_TRUE(shows(screen(), QStringLiteral("Не задан пароль налогового инспектора (FISCAL_PRINTER/TaxPassword). "
                                               "Снятие фискального отчета невозможно")))
        << seen();
    EXPECT_EQ(printed(), before) << "nothing printed";
    key(Qt::Key_Escape);
    EXPECT_EQ(window->currentStateId(), FSM_FISCAL_DATES_REP) << seen();
}

// The terminal's question declined by Escape, as the demo's script says:
// the terminal's own cancel, nothing charged, the close screen back.
TEST_F(DemoRoadTest, EscapeDeclinesOnTheDemosTerminalQuestion)
{
    ASSERT_NO_FATAL_FAILURE(milkToTheTerminalsQuestion());
    key(Qt::Key_Escape);
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return screen() == window->messageScreen() && shows(screen(), QStringLiteral("ОПЕРАЦИЯ ОТКЛОНЕНА"));
    }, 20000)) << seen();
    ASSERT_TRUE(printerIdle());
    settle();
    EXPECT_EQ(cash->docStorage().documentCount(), 0) << "nothing charged";
    key(Qt::Key_Escape);
    EXPECT_EQ(screen(), window->closeChequeScreen()) << seen();
    EXPECT_EQ(cash->receipt()->itemCount(), 1);
}

// Ctrl+F2 while the demo terminal's question stands: the void is refused,
// the refusal put away gives the question back, and 0 books the receipt
// once, by card.
TEST_F(DemoRoadTest, AVoidOnTheDemosTerminalQuestionIsRefusedAndTheQuestionStillAnswers)
{
    ASSERT_NO_FATAL_FAILURE(milkToTheTerminalsQuestion());
    key(Qt::Key_F2, Qt::ControlModifier);
    ASSERT_EQ(screen(), window->messageScreen()) << seen();
    EXPECT_TRUE(shows(screen(), QStringLiteral("Невозможно именить чек во время проведения платежа. Дождитесь "
                                               "завершения работы банковского терминала.")))
        << seen();
    key(Qt::Key_Escape);
    ASSERT_EQ(screen(), window->extPayScreen()) << seen();
    EXPECT_TRUE(shows(screen(), QStringLiteral("Списать сумму с карты покупателя?"))) << seen();
    EXPECT_EQ(cash->docStorage().documentCount(), 0) << "nothing voided";
    key(Qt::Key_0);
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash->docStorage().documentCount() == 1;
    }, 20000)) << seen();
    ASSERT_TRUE(printerIdle());
    settle();
    const EscposCounters &c = driver()->counters();
    EXPECT_EQ(c.totalSaleReceipts, 1);
    EXPECT_EQ(c.shiftSalesByPayment[1].value(), 8990) << "paid by card";
    EXPECT_EQ(c.cashInDrawer.value(), 0);
}

TEST_F(DemoRoadTest, AKeyboardSaleIsPrintedBookedAndStoredAndTheReceiptScreenComesBackEmpty)
{
    // The login screen first, with the window's status bar telling of the data.
    ASSERT_EQ(screen(), window->loginScreen()) << seen();
    EXPECT_TRUE(shows(screen(), QStringLiteral("Рабочее место кассира"))) << seen();
    // The last of the two activations, whichever finished last.
    EXPECT_TRUE(shows(window->statusBarWidget(), QStringLiteral("успешно обновлена.")))
        << texts(window->statusBarWidget()).join(QStringLiteral(" / ")).toStdString();
    ASSERT_NO_FATAL_FAILURE(login());
    EXPECT_TRUE(shows(screen(), QStringLiteral("Демо Кассир"))) << seen();
    EXPECT_TRUE(receiptRows().isEmpty()) << seen();

    // Milk by its goods code.
    type(QStringLiteral("1001"));
    enter();
    ASSERT_EQ(cash->receipt()->itemCount(), 1) << seen();
    ASSERT_EQ(receiptRows().size(), 1) << seen();
    EXPECT_TRUE(receiptRows().at(0).contains(QStringLiteral("Молоко 3,2% 1 л"))) << seen();
    EXPECT_TRUE(receiptRows().at(0).contains(QStringLiteral("89.90"))) << seen();
    EXPECT_TRUE(shows(screen(), QStringLiteral("89.90"))) << seen();

    // Three loaves of bread: the quantity, its key, the barcode.
    type(QStringLiteral("3"));
    key(Qt::Key_Asterisk);
    type(QStringLiteral("4602000000118"));
    enter();
    ASSERT_EQ(cash->receipt()->itemCount(), 2) << seen();
    ASSERT_EQ(receiptRows().size(), 2) << seen();
    EXPECT_TRUE(receiptRows().at(1).contains(QStringLiteral("Хлеб Бородинский 400 г"))) << seen();
    EXPECT_TRUE(receiptRows().at(1).contains(QStringLiteral("164.70"))) << seen();
    EXPECT_EQ(cash->receipt()->itemAt(1).quantity.value(), 3000);

    // Apples by the scale's label: goods 2001, 1.234 kg, 197.32 rounded half up.
    type(QStringLiteral("2202001012343"));
    enter();
    ASSERT_EQ(cash->receipt()->itemCount(), 3) << seen();
    EXPECT_EQ(cash->receipt()->itemAt(2).goods.code, QStringLiteral("2001"));
    EXPECT_EQ(cash->receipt()->itemAt(2).quantity.value(), 1234);
    ASSERT_EQ(receiptRows().size(), 3) << seen();
    EXPECT_TRUE(receiptRows().at(2).contains(QStringLiteral("Яблоки Гала, кг"))) << seen();
    EXPECT_TRUE(receiptRows().at(2).contains(QStringLiteral("197.32"))) << seen();
    const int total = 8990 + 3 * 5490 + 19732;
    EXPECT_EQ(cash->receipt()->receiptTotal(0).value(), total);
    EXPECT_TRUE(shows(screen(), QStringLiteral("451.92"))) << seen();

    // F5: the close-receipt screen with the sum to pay.
    key(Qt::Key_F5);
    ASSERT_EQ(screen(), window->closeChequeScreen()) << seen();
    EXPECT_TRUE(shows(screen(), QStringLiteral("451.92"))) << seen();

    const QString shift = cash->receipt()->shiftId();
    type(QStringLiteral("500"));
    enter();
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash->docStorage().documentCount() == 1;
    }, testsupport::kDeviceMs)) << seen();
    settle();
    ASSERT_TRUE(printerIdle());
    // The close screen stays with the change until the cashier leaves it.
    ASSERT_EQ(screen(), window->closeChequeScreen()) << seen();
    EXPECT_TRUE(shows(screen(), QStringLiteral("Всего получено : 500.00;  сдача : 48.08"))) << seen();
    key(Qt::Key_Escape);

    // The empty receipt screen is back.
    EXPECT_EQ(screen(), window->chequeScreen()) << seen();
    EXPECT_EQ(cash->receipt()->itemCount(), 0);
    EXPECT_TRUE(receiptRows().isEmpty()) << seen();

    // The emulated register booked the receipt once.
    const EscposCounters &c = driver()->counters();
    EXPECT_EQ(c.totalSaleReceipts, 1);
    EXPECT_EQ(c.documentCounter, 1);
    EXPECT_EQ(c.cashInDrawer.value(), total);
    EXPECT_EQ(c.shiftSalesByPayment[0].value(), total);
    EXPECT_EQ(c.receiptState, EscposCounters::NoReceipt);

    // The desk's shift, journal and store.
    EXPECT_EQ(cash->shift().currentRecord().totals.receiptCount, 1);
    EXPECT_EQ(cash->shift().dayTotals().saleSum, CashCurrency(total));
    EXPECT_EQ(journalLines(QStringLiteral("RECEND")).size(), 1) << testsupport::readAll(journalFilePath()).constData();
    ASSERT_EQ(cash->docStorage().documentCount(), 1);

    // The paper: header, the three lines, total, cash and change, the cut.
    using demodesk::paperLine;
    const QByteArray init("\x1b@");
    const QByteArray expected = demodesk::firstCashSale(
        shift, "Демо Кассир",
        paperLine("Молоко 3,2% 1 л") + paperLine("                       1 X 89.90")
            + paperLine("                           89.90") + paperLine("Ставка НДС 10%              8.17")
            + paperLine("Хлеб Бородинский 400 г") + paperLine("                       3 X 54.90")
            + paperLine("                          164.70") + paperLine("Ставка НДС 10%             14.97")
            + paperLine("Яблоки Гала, кг") + paperLine("                  1.234 X 159.90")
            + paperLine("                          197.32") + paperLine("Ставка НДС 10%             17.94"),
        "451.92", paperLine(" НАЛИЧНЫМИ               =500.00") + paperLine("СДАЧА                     =48.08"), kNow);
    // Before the sale: the start-up's and the login's status queries.
    EXPECT_EQ(m_startUp, init);
    EXPECT_EQ(printed(), init + init + expected) << printed().toHex().constData() << "\n"
                                                 << (init + init + expected).toHex().constData();

    // The README's other keys: cash in and back, the exit menu.
    key(Qt::Key_F6, Qt::ControlModifier);
    ASSERT_EQ(screen(), window->cashInOutScreen()) << seen();
    EXPECT_TRUE(shows(screen(), QStringLiteral("Внесение"))) << seen();
    key(Qt::Key_Escape);
    ASSERT_EQ(screen(), window->chequeScreen()) << seen();
    key(Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(screen(), window->exitMenuScreen()) << seen();
}

struct RefusedStep
{
    const char *name;
    const char *typed;
    const char *title;
    const char *message;
};

class DemoRoadRefusalTest : public DemoRoadTest, public ::testing::WithParamInterface<RefusedStep>
{
};

TEST_P(DemoRoadRefusalTest, TheMessageShowsAndTheReceiptStaysAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(login());
    type(QStringLiteral("1001"));
    enter();
    ASSERT_EQ(cash->receipt()->itemCount(), 1) << seen();
    const QStringList before = receiptRows();

    const QString typed = QString::fromLatin1(GetParam().typed);
    type(typed);
    enter();
    ASSERT_EQ(screen(), window->messageScreen()) << seen();
    EXPECT_TRUE(shows(screen(), QString::fromUtf8(GetParam().title))) << seen();
    EXPECT_TRUE(shows(screen(), QString::fromUtf8(GetParam().message).arg(typed))) << seen();
    EXPECT_EQ(cash->receipt()->itemCount(), 1);

    // The refusal's one key is Escape ("Отмена", "Продолжить"); the receipt is as it was.
    key(Qt::Key_Escape);
    ASSERT_EQ(screen(), window->chequeScreen()) << seen();
    EXPECT_EQ(receiptRows(), before);
    EXPECT_EQ(cash->receipt()->itemCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Demo, DemoRoadRefusalTest,
    ::testing::Values(RefusedStep{"UnknownCode", "9999", "Ошибка", "Товар с кодом %1 не найден"},
                      RefusedStep{"UnknownBarcode", "4600000000007", "Ошибка", "Товар с кодом %1 не найден"},
                      RefusedStep{"OneDigitCode", "7", "Внимание", "По коду %1 не найдены ни товар ни скидочная карта"}),
    [](const ::testing::TestParamInfo<RefusedStep> &info) { return std::string(info.param.name); });

// The same desk with CashMode TOUCH_SCREEN_1: the cashier only touches.
class TouchDemoRoadTest : public DemoRoadTest
{
protected:
    QByteArray demoConfig() const override
    {
        QByteArray config = DemoRoadTest::demoConfig();
        config.replace("CashMode=USUAL_SCREEN", "CashMode=TOUCH_SCREEN_1");
        return config;
    }
    static void touchDigits(NumPadWidget *keypad, const QList<int> &digits)
    {
        for (int digit : digits)
            keypad->numPad()->slotNumClicked(digit);
        settle();
    }
};

TEST_F(TouchDemoRoadTest, ASaleByTouchIsPrintedAndBookedOnce)
{
    ASSERT_NO_FATAL_FAILURE(login());
    auto *cheque = qobject_cast<ChequeWidget_TouchScreen_1 *>(window->chequeScreen());
    ASSERT_NE(cheque, nullptr) << "CashMode chose the tabbed touch layout";
    ASSERT_EQ(cheque->categories()->count(), 2) << "the demo goods file's categories";

    // Two, "Количество", then the category and the milk touched.
    touchDigits(cheque->numPad(), {2});
    cheque->functionButton(QStringLiteral("Количество"))->click();
    settle();
    cheque->tabs()->setCurrentIndex(1);
    settle();
    emit cheque->categories()->itemClicked(cheque->categories()->item(0));
    ASSERT_GT(cheque->products()->count(), 0);
    ASSERT_EQ(cheque->products()->item(0)->text(), QStringLiteral("Молоко 3,2% 1 л"));
    emit cheque->products()->itemClicked(cheque->products()->item(0));
    ASSERT_TRUE(printerIdle());
    settle();
    ASSERT_EQ(cash->receipt()->itemCount(), 1) << seen();
    EXPECT_EQ(cash->receipt()->itemAt(0).quantity.value(), 2000);
    const int total = 2 * 8990;
    EXPECT_EQ(cash->receipt()->receiptTotal(0).value(), total);

    cheque->functionButton(QStringLiteral("Подытог"))->click();
    settle();
    ASSERT_EQ(screen(), window->closeChequeScreen()) << seen();
    auto *payment = qobject_cast<CloseChequeWidget_TouchScreen *>(window->closeChequeScreen());
    ASSERT_NE(payment, nullptr);
    touchDigits(payment->keypad(), {2, 0, 0});
    payment->keypad()->button(NumPadWidget::Done)->click();
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash->docStorage().documentCount() == 1;
    }, testsupport::kDeviceMs)) << seen();
    settle();
    ASSERT_TRUE(printerIdle());
    EXPECT_TRUE(shows(screen(), QStringLiteral("Всего получено : 200.00;  сдача : 20.20"))) << seen();

    const EscposCounters &c = driver()->counters();
    EXPECT_EQ(c.totalSaleReceipts, 1);
    EXPECT_EQ(c.documentCounter, 1);
    EXPECT_EQ(c.cashInDrawer.value(), total);
    EXPECT_EQ(c.receiptState, EscposCounters::NoReceipt);
    EXPECT_EQ(journalLines(QStringLiteral("RECEND")).size(), 1);

    auto line = [](const char *text) { return QByteArray(text) + '\n'; };
    const QByteArray paper = printed();
    for (const QByteArray &expected :
         {line("Молоко 3,2% 1 л") + line("                       2 X 89.90") + line("                          179.80"),
          line("ИТОГ     =179.80"), line(" НАЛИЧНЫМИ               =200.00") + line("СДАЧА                     =20.20"),
          line("Чек №: 000001")})
        EXPECT_EQ(paper.count(expected), 1) << expected.constData() << "\n" << paper.constData();
}

// The catalogue tab by taps alone at each window size: the tab, then for
// each of the demo's categories its item where the strip shows it, else the
// strip's arrow on, until it does; its products come.
TEST_F(TouchDemoRoadTest, EveryCategoryIsReachedByTapsAtEverySize)
{
    ASSERT_NO_FATAL_FAILURE(login());
    auto *cheque = qobject_cast<ChequeWidget_TouchScreen_1 *>(window->chequeScreen());
    ASSERT_NE(cheque, nullptr);
    QListWidget *list = cheque->categories();
    ASSERT_EQ(list->count(), 2) << "the demo goods file's categories";
    for (const QSize size : {QSize(600, 440), QSize(800, 600), QSize(1024, 768)}) {
        window->resize(size);
        settle();
        QTabBar *bar = cheque->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
        settle();
        ASSERT_EQ(cheque->tabs()->currentIndex(), 1) << size.width();
        QStringList firstProducts;
        for (int c = 0; c < list->count(); ++c) {
            bool tapped = false;
            for (int taps = 0; taps <= 2 * list->count() && !tapped; ++taps) {
                const QRect item = list->visualItemRect(list->item(c));
                if (list->isVisible() && list->viewport()->rect().contains(item.center())) {
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
                    tapped = true;
                } else {
                    QAbstractButton *on = cheque->categoryDownArrow();
                    ASSERT_TRUE(on->isVisible() && on->isEnabled())
                        << size.width() << ": \"" << list->item(c)->text().toStdString() << "\" is out of view, no arrow";
                    QTest::mouseClick(on, Qt::LeftButton);
                }
                settle();
            }
            ASSERT_TRUE(tapped) << size.width() << ": " << list->item(c)->text().toStdString();
            ASSERT_GT(cheque->products()->count(), 0) << size.width() << ": " << list->item(c)->text().toStdString();
            firstProducts << cheque->products()->item(0)->text();
        }
        EXPECT_EQ(firstProducts.removeDuplicates(), 0) << size.width() << ": each category shows its own goods";
    }
}

// The cashier's next step after a cash document, a report or a failed
// close, on the demo's ESC/POS test printer and on the Shtrih-M simulator:
// the desk takes the next sale.
enum class Printer { Escpos, Shtrih };
enum class Before { CashIn, XReport, ZReport, RefusedZReport, FailedClose };

struct Road
{
    const char *name;
    Printer printer;
    Before before;
};

class DeskGoesOnTest : public DemoRoadTest, public ::testing::WithParamInterface<Road>
{
protected:
    static constexpr int kCashRegister = 241;

    void SetUp() override
    {
        if (GetParam().printer == Printer::Shtrih) {
            sim.setModel(250, QString::fromUtf8("ШТРИХ-М-01Ф"));
            ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
            ASSERT_TRUE(QFile::link(sim.portName(), link));
        }
        DemoRoadTest::SetUp();
    }
    void beforeInit() override { useFastShtrihDriver(cash->fiscalPrinter()); }
    QByteArray demoConfig() const override
    {
        QByteArray text = DemoRoadTest::demoConfig();
        text.truncate(text.indexOf("[FISCAL_PRINTER]"));
        if (GetParam().before == Before::ZReport)
            text.replace("[CASH]\n", "[CASH]\nEnableZOnlyIfZeroCash=0\n");
        text += "[FISCAL_PRINTER]\n";
        if (GetParam().printer == Printer::Shtrih)
            return text + "Type=SHTRIHM\nModel=SHTRIH_M_01F\nDevice=" + link.toUtf8() + "\n";
        // A close that fails finds the printer's folder missing.
        return text + "Type=ESCPOS\nModel=TEST\nDevice="
               + (GetParam().before == Before::FailedClose ? QByteArray("paper/printer.prn") : QByteArray("printer.prn"))
               + "\n";
    }

    // A key, then whatever the printer does about it.
    void press(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        key(k, modifiers);
        ASSERT_TRUE(printerIdle());
        settle();
    }
    int documents() const { return cash->docStorage().documentCount(); }
    bool documentsReach(int count)
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return documents() >= count;
        }, testsupport::kDeviceMs);
    }
    // Milk by its code, F5, 500 in cash, Escape: the receipt is booked and
    // the empty receipt screen is back.
    void sale()
    {
        ASSERT_EQ(screen(), window->chequeScreen()) << seen();
        const int before = documents();
        type(QStringLiteral("1001"));
        enter();
        ASSERT_GE(cash->receipt()->itemCount(), 1) << seen();
        press(Qt::Key_F5);
        ASSERT_EQ(screen(), window->closeChequeScreen()) << seen();
        type(QStringLiteral("500"));
        enter();
        ASSERT_TRUE(documentsReach(before + 1)) << seen();
        ASSERT_TRUE(printerIdle());
        settle();
        press(Qt::Key_Escape);
        ASSERT_EQ(screen(), window->chequeScreen()) << seen();
        EXPECT_EQ(cash->receipt()->itemCount(), 0);
        EXPECT_EQ(documents(), before + 1);
    }
    // Any key on the receipt screen: no "wait for the printer" message.
    void expectDeskFree()
    {
        EXPECT_TRUE(cash->isFiscalPrinterIdle()) << seen();
        press(Qt::Key_Escape);
        EXPECT_EQ(screen(), window->chequeScreen()) << seen();
    }
    void reportMenuItem(Qt::Key item)
    {
        ASSERT_EQ(screen(), window->chequeScreen()) << seen();
        press(Qt::Key_F5, Qt::AltModifier);
        ASSERT_EQ(screen(), window->reportMenuScreen()) << seen();
        press(item);
    }
    // Back to the receipt screen from a report's menu or message.
    void leaveToReceipt()
    {
        for (int i = 0; i < 3 && screen() != window->chequeScreen(); ++i)
            press(Qt::Key_Escape);
    }
    // The close finds the device away; once it is back the desk goes on.
    void failedClose()
    {
        const int before = documents();
        if (GetParam().printer == Printer::Shtrih)
            sim.stop();
        type(QStringLiteral("1001"));
        enter();
        ASSERT_EQ(cash->receipt()->itemCount(), 1) << seen();
        press(Qt::Key_F5);
        ASSERT_EQ(screen(), window->closeChequeScreen()) << seen();
        type(QStringLiteral("500"));
        enter();
        // The close reached the front, which found the device away.
        ASSERT_TRUE(testsupport::waitFor([&] { return logText().contains(QStringLiteral("error: 1005")); },
                                         testsupport::kDeviceMs))
            << seen();
        ASSERT_TRUE(printerIdle());
        settle();
        ASSERT_EQ(documents(), before) << seen();
        // The device back behind the same name.
        if (GetParam().printer == Printer::Shtrih) {
            ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
            QFile::remove(link);
            ASSERT_TRUE(QFile::link(sim.portName(), link));
        } else {
            ASSERT_TRUE(QDir().mkpath(QStringLiteral("paper")));
        }
        leaveToReceipt();
    }

    testsupport::ScratchDir linkDir;
    const QString link = linkDir.file(QStringLiteral("ttyFR"));
    ShtrihSimulator sim;
};

TEST_P(DeskGoesOnTest, TheNextSaleIsTaken)
{
    ASSERT_NO_FATAL_FAILURE(login());
    switch (GetParam().before) {
    case Before::CashIn: {
        // Ctrl+F6, 100, Enter: the slip prints and the receipt screen is back.
        press(Qt::Key_F6, Qt::ControlModifier);
        ASSERT_EQ(screen(), window->cashInOutScreen()) << seen();
        const int before = documents();
        type(QStringLiteral("100"));
        enter();
        ASSERT_TRUE(documentsReach(before + 1)) << seen();
        settle();
        EXPECT_EQ(cash->shift().dayTotals().cashInSum, CashCurrency(10000));
        break;
    }
    case Before::XReport: {
        // Alt+F5, 2.
        const int before = documents();
        ASSERT_NO_FATAL_FAILURE(reportMenuItem(Qt::Key_2));
        ASSERT_TRUE(documentsReach(before + 1)) << seen();
        leaveToReceipt();
        break;
    }
    case Before::ZReport: {
        ASSERT_NO_FATAL_FAILURE(sale());
        const int before = documents();
        ASSERT_NO_FATAL_FAILURE(reportMenuItem(Qt::Key_3));
        ASSERT_TRUE(documentsReach(before + 1)) << seen();
        EXPECT_FALSE(cash->shift().isOpen());
        leaveToReceipt();
        break;
    }
    case Before::RefusedZReport: {
        // The sale left cash in the drawer: the Z report waits for a cash-out.
        ASSERT_NO_FATAL_FAILURE(sale());
        if (GetParam().printer == Printer::Shtrih)
            sim.setMoneyRegister(kCashRegister, 8990);
        const int before = documents();
        const QByteArray paper = printed();
        const QString preview = previewText();
        ASSERT_NO_FATAL_FAILURE(reportMenuItem(Qt::Key_3));
        ASSERT_EQ(screen(), window->messageScreen()) << seen();
        EXPECT_TRUE(shows(screen(), QStringLiteral("Перед снятием Z отчета необходимо сделать выплату имеющейся наличности")))
            << seen();
        press(Qt::Key_Escape);
        ASSERT_TRUE(printerIdle());
        settle();
        EXPECT_EQ(documents(), before);
        EXPECT_TRUE(cash->shift().isOpen());
        // Nothing printed, so nothing in the paper preview either.
        EXPECT_FALSE(printed().mid(paper.size()).contains("СУТОЧНЫЙ"));
        EXPECT_FALSE(previewText().mid(preview.size()).contains(QStringLiteral("СУТОЧНЫЙ")))
            << previewText().mid(preview.size()).toStdString();
        leaveToReceipt();
        break;
    }
    case Before::FailedClose:
        ASSERT_NO_FATAL_FAILURE(failedClose());
        break;
    }
    ASSERT_EQ(screen(), window->chequeScreen()) << seen();
    ASSERT_NO_FATAL_FAILURE(expectDeskFree());
    ASSERT_NO_FATAL_FAILURE(sale());
    ASSERT_NO_FATAL_FAILURE(expectDeskFree());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, DeskGoesOnTest,
    ::testing::Values(Road{"EscposCashIn", Printer::Escpos, Before::CashIn},
                      Road{"EscposXReport", Printer::Escpos, Before::XReport},
                      Road{"EscposZReport", Printer::Escpos, Before::ZReport},
                      Road{"EscposRefusedZReport", Printer::Escpos, Before::RefusedZReport},
                      Road{"EscposFailedClose", Printer::Escpos, Before::FailedClose},
                      Road{"ShtrihCashIn", Printer::Shtrih, Before::CashIn},
                      Road{"ShtrihXReport", Printer::Shtrih, Before::XReport},
                      Road{"ShtrihZReport", Printer::Shtrih, Before::ZReport},
                      Road{"ShtrihRefusedZReport", Printer::Shtrih, Before::RefusedZReport},
                      Road{"ShtrihFailedClose", Printer::Shtrih, Before::FailedClose}),
    [](const ::testing::TestParamInfo<Road> &info) { return std::string(info.param.name); });

} // namespace
