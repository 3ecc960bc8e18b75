// The cashier's next step after a cash document, a report or a failed
// close: the demo desk's real window on the ESC/POS test printer and on the
// Shtrih-M simulator, driven by keys, takes the next sale.

#include "cashfixture.h"
#include "support/demodesk.h"
#include "support/fastshtrih.h"

#include "core/hotkeys.h"
#include "core/utcclock.h"
#include "engine/cash.h"
#include "receipt/receipt.h"
#include "receipt/shift.h"
#include "reportsystem/documentstorage.h"
#include "shtrihsim/shtrihsimulator.h"
#include "ui/cashinoutwidget.h"
#include "ui/cashmainwidget.h"
#include "ui/chequewidget.h"
#include "ui/closechequewidget.h"
#include "ui/loginwidget.h"
#include "ui/messagewidget.h"
#include "ui/widgets/menuwidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStackedLayout>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace {

// The tests run at this fixed moment, handed to the clock in SetUp, so results do not depend on
// when they run.
constexpr qint64 kNow = 1798365600;
// The number of the simulator's money register that setDrawerCash writes.
constexpr int kCashRegister = 241;

// The choice decides both the config section that config() appends and whether the simulator is
// started at all.
enum class Printer { Escpos, Shtrih };

// What the cashier did before the next sale.
enum class Before { CashIn, XReport, ZReport, RefusedZReport, FailedClose };

// One row of the parameter table. The name becomes the end of the test's name, so it has to be
// unique and free of spaces and punctuation.
struct Road
{
    const char *name;
    Printer printer;
    Before before;
};

// Holds a whole desk for one Road. The helpers act through keys sent to the real window and judge
// the result by the screen shown, the number of stored documents and the printer's state. Most of
// them expect the receipt screen at the start and lead back to it, which is why they can be
// chained.
class DeskGoesOnTest : public CashFixture, public ::testing::WithParamInterface<Road>
{
protected:
    void SetUp() override
    {
        // The clock is fixed before the base fixture and the engine are set up, so nothing they
        // create sees the real time.
        UtcClock::setSource([] { return kNow; });
        CashFixture::SetUp();
        hotkeyDefaults();
        if (GetParam().printer == Printer::Shtrih) {
            sim.setModel(250, QString::fromUtf8("ШТРИХ-М-01Ф"));
            ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
            // The config names this link and not the simulator's own port, so failedClose can
            // restart the simulator and point the same name at its new port.
            ASSERT_TRUE(QFile::link(sim.portName(), link));
        }
        // Both the config and the exchange data must be on disk before init, which is given the
        // config's name below.
        ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("config.ini")), config()));
        ASSERT_TRUE(demodesk::writeDataFiles(QStringLiteral("exchange")));
        cash = std::make_unique<Cash>();
        // The driver is set up between construction and init, because init is where the engine
        // starts to use its devices.
        useFastShtrihDriver(cash->fiscalPrinter());
        ASSERT_TRUE(cash->init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString()));
        window = std::make_unique<CashMainWidget>(cash->cashMode());
        window->setCash(cash.get());
        window->resize(600, 440);
        window->show();
        // QApplication::focusWidget() gives a widget only while a window of the application is
        // active, and target() sends its keys there.
        QApplication::setActiveWindow(window.get());
        window->activateWindow();
        window->setFocus();
        window->enterScreen(window->currentIndex());
        // The first key must not meet a printer still busy with the work of start-up.
        ASSERT_TRUE(printerIdle());
        settle();
    }
    // The window goes first because it holds the raw engine pointer from setCash. The pool is
    // drained before the engine goes, so no worker still runs when it is destroyed. After a failed
    // SetUp the window or the engine may be null, and reset() accepts that.
    void TearDown() override
    {
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        cash.reset();
        hotkeyDefaults();
        CashFixture::TearDown();
        UtcClock::setSource(nullptr);
    }
    // Takes the demo desk's config and cuts it at the printer section, so whatever follows that
    // section in the demo file goes too. A printer section for this Road is then appended.
    QByteArray config() const
    {
        QByteArray text = testsupport::readAll(QStringLiteral(VENDRA_SOURCE_DIR "/demo/config.ini"));
        text.truncate(text.indexOf("[FISCAL_PRINTER]"));
        // The sale before the Z report leaves cash in the drawer. Without this setting the report
        // would be refused, which is what the RefusedZReport road expects from the unchanged
        // config.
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

    // Workers and events feed each other: a finished worker may post an event whose handler starts
    // another worker. One pass could stop in the middle of such a chain, so the pair is repeated
    // five times.
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
    }
    // Events are processed inside the wait, because this thread would otherwise block the handlers
    // that end the printer's work. All three kinds of work must be over at the same moment; false
    // means the limit ran out.
    bool printerIdle()
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return !cash->fiscalPrinter().isBusy() && !cash->fiscalPrinter().isReadinessRunning()
                   && !cash->fiscalPrinter().isConditionalRunning();
        }, 20000);
    }
    // Looked up again for each key, since a key may change the screen and move the focus. The
    // window itself takes the key when nothing has the focus.
    QWidget *target() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus : window.get();
    }
    // The first settle lets the key's handler start its printer work, or the idle check could pass
    // before that work begins. The second delivers what the finished work posted.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(target(), k, modifiers);
        settle();
        ASSERT_TRUE(printerIdle());
        settle();
    }
    // Sends one click per character and settles only after the last. The text must be Latin-1, as
    // each character goes through toLatin1().
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(target(), c.toLatin1());
        settle();
    }
    // The window may hold several stacked layouts; the right one is the one that contains the
    // login screen. The result is compared by pointer with the window's screens, and null means
    // that no such layout was found.
    QWidget *screen() const
    {
        for (QStackedLayout *stack : window->findChildren<QStackedLayout *>())
            if (stack->indexOf(window->loginScreen()) >= 0)
                return stack->currentWidget();
        return nullptr;
    }
    // Collects what the cashier can read below root. Root's own text is not included, as
    // findChildren returns descendants only.
    static QStringList texts(QWidget *root)
    {
        QStringList out;
        for (QWidget *w : root->findChildren<QWidget *>()) {
            // Visibility is judged relative to root, so a child that was hidden is skipped whether
            // or not root itself is on display.
            if (!w->isVisibleTo(root))
                continue;
            // Reading by property name covers labels, buttons and the desk's own widgets without
            // naming their classes. A widget without the property gives an invalid value, which
            // the type check drops.
            for (const char *name : {"text", "header"}) {
                const QVariant value = w->property(name);
                if (value.type() == QVariant::String && !value.toString().isEmpty())
                    out << value.toString();
            }
        }
        return out;
    }
    // The text for failed checks: state, visible texts and the last 2500 characters of the log.
    // The assertions build it only when they fail.
    std::string seen() const
    {
        return (QStringLiteral("state %1; screen: ").arg(window->currentStateId())
                + (screen() ? texts(screen()).join(QStringLiteral(" / ")) : QStringLiteral("none"))
                + QStringLiteral("\nlog: ") + logText().right(2500))
            .toStdString();
    }
    int documents() const { return cash->docStorage().documentCount(); }
    // Passes at count or above, so a surplus document does not fail here; sale() checks the exact
    // number afterwards.
    bool documentsReach(int count)
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return documents() >= count;
        }, 20000);
    }

    // Ends on the receipt screen, where sale(), failedClose() and reportMenuItem() start.
    void login()
    {
        ASSERT_EQ(screen(), window->loginScreen()) << seen();
        type(QStringLiteral("123456"));
        key(Qt::Key_Return);
        ASSERT_EQ(screen(), window->chequeScreen()) << seen();
    }
    // Milk by its code, F5, 500 in cash, Escape: the receipt is booked and
    // the empty receipt screen is back.
    void sale()
    {
        ASSERT_EQ(screen(), window->chequeScreen()) << seen();
        // Earlier steps may have stored documents, so the sale is measured from the present count:
        // with two stored it waits for the third.
        const int before = documents();
        type(QStringLiteral("1001"));
        key(Qt::Key_Return);
        // At least one and not exactly one, because after failedClose() the receipt may still hold
        // its earlier line.
        ASSERT_GE(cash->receipt()->itemCount(), 1) << seen();
        key(Qt::Key_F5);
        ASSERT_EQ(screen(), window->closeChequeScreen()) << seen();
        type(QStringLiteral("500"));
        key(Qt::Key_Return);
        ASSERT_TRUE(documentsReach(before + 1)) << seen();
        // The document can be stored while the printer is still at work, so Escape is pressed only
        // after it has finished.
        ASSERT_TRUE(printerIdle());
        settle();
        key(Qt::Key_Escape);
        ASSERT_EQ(screen(), window->chequeScreen()) << seen();
        EXPECT_EQ(cash->receipt()->itemCount(), 0);
        EXPECT_EQ(documents(), before + 1);
    }
    // Any key on the receipt screen: no "wait for the printer" message.
    void expectDeskFree()
    {
        EXPECT_TRUE(cash->isFiscalPrinterIdle()) << seen();
        // A message would replace the receipt screen, so still being on it after the key shows
        // that none came up.
        key(Qt::Key_Escape);
        EXPECT_EQ(screen(), window->chequeScreen()) << seen();
    }
    // Opens the report menu with Alt+F5 and presses the item's key. The screen reached is left to
    // the caller, as a report and a refusal end on different ones.
    void reportMenuItem(Qt::Key item)
    {
        ASSERT_EQ(screen(), window->chequeScreen()) << seen();
        key(Qt::Key_F5, Qt::AltModifier);
        ASSERT_EQ(screen(), window->reportMenuScreen()) << seen();
        key(item);
        ASSERT_TRUE(printerIdle());
        settle();
    }
    // The device's drawer cash, as its own counters hold it.
    void setDrawerCash(qint64 kopecks)
    {
        // Only the simulator has such a register to set; on the ESC/POS road this does nothing.
        if (GetParam().printer == Printer::Shtrih)
            sim.setMoneyRegister(kCashRegister, kopecks);
    }
    // The close finds the device away; once it is back the receipt is paid.
    void failedClose()
    {
        const int before = documents();
        if (GetParam().printer == Printer::Shtrih)
            sim.stop();
        type(QStringLiteral("1001"));
        key(Qt::Key_Return);
        ASSERT_EQ(cash->receipt()->itemCount(), 1) << seen();
        key(Qt::Key_F5);
        ASSERT_EQ(screen(), window->closeChequeScreen()) << seen();
        type(QStringLiteral("500"));
        key(Qt::Key_Return);
        // No new document is expected, so there is no count to wait for. The pause gives a late
        // one time to show up before the check that the number has not changed.
        testsupport::idleFor(300);
        ASSERT_TRUE(printerIdle());
        settle();
        ASSERT_EQ(documents(), before) << seen();
        EXPECT_TRUE(logText().contains(QStringLiteral("1005"))) << seen();
        // The device back behind the same name.
        if (GetParam().printer == Printer::Shtrih) {
            ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
            // QFile::link does not replace an existing name, so the old link has to go first.
            QFile::remove(link);
            ASSERT_TRUE(QFile::link(sim.portName(), link));
        } else {
            // With the folder in place the configured path paper/printer.prn can be created.
            ASSERT_TRUE(QDir().mkpath(QStringLiteral("paper")));
        }
        // Whatever the failure left on the screen goes with Escape.
        for (int i = 0; i < 3 && screen() != window->chequeScreen(); ++i)
            key(Qt::Key_Escape);
        ASSERT_EQ(screen(), window->chequeScreen()) << seen();
        EXPECT_TRUE(cash->isFiscalPrinterIdle()) << seen();
    }

    testsupport::ScratchDir linkDir;
    // Built from linkDir, so it must stay declared after it.
    const QString link = linkDir.file(QStringLiteral("ttyFR"));
    ShtrihSimulator sim;
    std::unique_ptr<Cash> cash;
    // Declared after the engine, so it is also destroyed before it when members are torn down in
    // reverse order.
    std::unique_ptr<CashMainWidget> window;
};

TEST_P(DeskGoesOnTest, TheNextSaleIsTaken)
{
    // A fatal check inside a helper returns from that helper only; the wrapper is what ends the
    // test.
    ASSERT_NO_FATAL_FAILURE(login());
    switch (GetParam().before) {
    case Before::CashIn: {
        key(Qt::Key_F6, Qt::ControlModifier);
        ASSERT_EQ(screen(), window->cashInOutScreen()) << seen();
        const int before = documents();
        type(QStringLiteral("100"));
        key(Qt::Key_Return);
        ASSERT_TRUE(documentsReach(before + 1)) << seen();
        settle();
        ASSERT_EQ(screen(), window->chequeScreen()) << seen();
        // The 100 typed is in roubles and the total in kopecks, hence 10000.
        EXPECT_EQ(cash->shift().dayTotals().cashInSum, CashCurrency(10000));
        break;
    }
    case Before::XReport: {
        const int before = documents();
        ASSERT_NO_FATAL_FAILURE(reportMenuItem(Qt::Key_2));
        ASSERT_TRUE(documentsReach(before + 1)) << seen();
        // The report leaves its menu for the receipt screen with Escape.
        if (screen() != window->chequeScreen())
            key(Qt::Key_Escape);
        break;
    }
    case Before::ZReport: {
        // The sale opens a shift, so that the Z report has one to close.
        ASSERT_NO_FATAL_FAILURE(sale());
        const int before = documents();
        ASSERT_NO_FATAL_FAILURE(reportMenuItem(Qt::Key_3));
        ASSERT_TRUE(documentsReach(before + 1)) << seen();
        EXPECT_FALSE(cash->shift().isOpen());
        if (screen() != window->chequeScreen())
            key(Qt::Key_Escape);
        break;
    }
    case Before::RefusedZReport: {
        ASSERT_NO_FATAL_FAILURE(sale());
        // The drawer register is set to 89.90 roubles, so the device too reports cash that has not
        // been paid out.
        setDrawerCash(8990);
        const int before = documents();
        ASSERT_NO_FATAL_FAILURE(reportMenuItem(Qt::Key_3));
        ASSERT_EQ(screen(), window->messageScreen()) << seen();
        EXPECT_TRUE(texts(screen()).contains(
            QStringLiteral("Перед снятием Z отчета необходимо сделать выплату имеющейся наличности")))
            << seen();
        key(Qt::Key_Escape);
        // A refusal must leave no trace: no document is stored and the shift stays open.
        EXPECT_EQ(documents(), before);
        EXPECT_TRUE(cash->shift().isOpen());
        // The first Escape closes the message, and what lies beneath may still be the report menu.
        if (screen() != window->chequeScreen())
            key(Qt::Key_Escape);
        break;
    }
    case Before::FailedClose:
        ASSERT_NO_FATAL_FAILURE(failedClose());
        break;
    }
    ASSERT_EQ(screen(), window->chequeScreen()) << seen();
    // Checked before the sale for what the earlier step left behind, and again after it for the
    // sale itself.
    ASSERT_NO_FATAL_FAILURE(expectDeskFree());
    ASSERT_NO_FATAL_FAILURE(sale());
    ASSERT_NO_FATAL_FAILURE(expectDeskFree());
}

// The five earlier steps on both printers, ten rows. A new Before value needs a row for each
// printer and a case in the switch.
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
