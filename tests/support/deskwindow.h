#pragma once

// The demo desk (demo/config.ini and its data files) on the real main window
// at 600 x 440, worked by keys as a cashier works it. Header only: the
// includer links the engine, the screens and the data-file writer.

#include "engine/cashfixture.h"
#include "support/demodesk.h"
#include "support/deskkeys.h"
#include "support/fastshtrih.h"

#include "core/hotkeys.h"
#include "engine/cash.h"
#include "receipt/receipt.h"
#include "reportsystem/documentstorage.h"
#include "shtrihsim/shtrihsimulator.h"
#include "ui/cashinoutwidget.h"
#include "ui/cashmainwidget.h"
#include "ui/closechequewidget.h"
#include "ui/dialogs/docidchooserwidget.h"
#include "ui/messagewidget.h"
#include "ui/widgets/menuwidget.h"

#include <memory>

// The demo's ESC/POS test printer, or the Shtrih-M simulator in its place.
enum class DeskPrinter { Escpos, Shtrih };

class DeskWindowTest : public CashFixture
{
protected:
    void SetUp() override
    {
        CashFixture::SetUp();
        hotkeyDefaults();
    }
    void TearDown() override
    {
        stopDesk();
        hotkeyDefaults();
        CashFixture::TearDown();
    }
    // The demo's config.ini with each (from, to) replaced, and its data files.
    void prepareDemo(const QList<QPair<QByteArray, QByteArray>> &replacements = {})
    {
        prepareDemoOn(DeskPrinter::Escpos, replacements);
    }
    void prepareDemoOn(DeskPrinter printer, QList<QPair<QByteArray, QByteArray>> replacements = {})
    {
        m_printer = printer;
        if (printer == DeskPrinter::Shtrih) {
            sim.setModel(250, QString::fromUtf8("ШТРИХ-М-01Ф"));
            ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
            replacements.append({"Type=ESCPOS\nModel=TEST\nDevice=printer.prn\n",
                                 "Type=SHTRIHM\nModel=SHTRIH_M_01F\nDevice=" + sim.portName().toUtf8() + '\n'});
        }
        QByteArray config = testsupport::readAll(QStringLiteral(VENDRA_SOURCE_DIR "/demo/config.ini"));
        for (const auto &r : replacements) {
            ASSERT_TRUE(config.contains(r.first)) << r.first.constData();
            config.replace(r.first, r.second);
        }
        ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("config.ini")), config));
        ASSERT_TRUE(demodesk::writeDataFiles(QStringLiteral("exchange")));
        ASSERT_TRUE(demodesk::installCardTerminal(QStringLiteral(".")));
    }
    // As the program's entry starts the desk.
    void startDesk()
    {
        cash = std::make_unique<Cash>();
        if (m_printer == DeskPrinter::Shtrih)
            useFastShtrihDriver(cash->fiscalPrinter());
        ASSERT_TRUE(cash->init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString()));
        window = std::make_unique<CashMainWidget>(cash->cashMode());
        deskkeys::showDesk(*window, *cash, 600, 440);
        ASSERT_TRUE(deskkeys::printerIdle(*cash));
        deskkeys::settle();
    }
    void stopDesk()
    {
        if (!cash)
            return;
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        cash.reset();
        // The test printer empties its file at each start: keep the paper.
        paper += printed();
    }
    QByteArray printed() const { return testsupport::readAll(m_dir.file(QStringLiteral("printer.prn"))); }
    // The whole paper of the test printer, this start's included.
    QString allPaper() const
    {
        const QByteArray bytes = paper + printed();
        return QString::fromUtf8(bytes.constData(), bytes.size());
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { deskkeys::key(window.get(), k, modifiers); }
    void type(const QString &text) { deskkeys::type(window.get(), text); }
    // A key whose document the printer prints: waits until it has.
    void keyAndPrint(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        key(k, modifiers);
        ASSERT_TRUE(deskkeys::printerIdle(*cash)) << seen();
        deskkeys::settle();
    }
    void enter() { ASSERT_NO_FATAL_FAILURE(keyAndPrint(Qt::Key_Return)); }
    QWidget *screen() const { return deskkeys::screen(*window); }
    bool shows(const QString &text) const { return screen() && deskkeys::shows(screen(), text); }
    std::string seen() const
    {
        return (QStringLiteral("state %1; screen: ").arg(window->currentStateId())
                + (screen() ? deskkeys::texts(screen()).join(QStringLiteral(" / ")) : QStringLiteral("none"))
                + QStringLiteral("\nrows: ") + deskkeys::receiptRows(*window).join(QStringLiteral(" / "))
                + QStringLiteral("\nlog: ") + logText().right(3000))
            .toStdString();
    }
    // The receipt screen, no message over it.
    ::testing::AssertionResult onReceiptScreen() const
    {
        if (screen() != window->chequeScreen() || window->currentStateId() != FSM_CHEQUE)
            return ::testing::AssertionFailure() << seen();
        return ::testing::AssertionSuccess();
    }
    int documents() const { return cash->docStorage().documentCount(); }
    const BaseDocument *lastDocument() const
    {
        return documents() > 0 ? cash->docStorage().documentAt(documents() - 1) : nullptr;
    }
    bool documentsReach(int count)
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return documents() >= count;
        }, 20000) && deskkeys::printerIdle(*cash);
    }

    void login(const QString &code, const QString &name)
    {
        ASSERT_EQ(screen(), window->loginScreen()) << seen();
        type(code);
        enter();
        ASSERT_TRUE(onReceiptScreen());
        ASSERT_TRUE(cash->isLoggedIn());
        EXPECT_TRUE(shows(name)) << seen();
    }
    // Codes typed and entered one by one, each a new line of the receipt.
    void sell(const QStringList &codes)
    {
        for (const QString &code : codes) {
            const int lines = cash->receipt()->itemCount();
            type(code);
            enter();
            ASSERT_EQ(cash->receipt()->itemCount(), lines + 1) << code.toStdString() << "\n" << seen();
        }
    }
    // F5, the cash amount and Enter: the close screen shows the change
    // until Escape brings back the empty receipt screen.
    void pay(const QString &amount, const QString &change)
    {
        const int before = documents();
        key(Qt::Key_F5);
        ASSERT_EQ(screen(), window->closeChequeScreen()) << seen();
        type(amount);
        enter();
        ASSERT_TRUE(documentsReach(before + 1)) << seen();
        deskkeys::settle();
        ASSERT_EQ(screen(), window->closeChequeScreen()) << seen();
        EXPECT_TRUE(shows(QStringLiteral("сдача : ") + change)) << seen();
        key(Qt::Key_Escape);
        ASSERT_TRUE(onReceiptScreen());
        EXPECT_EQ(cash->receipt()->itemCount(), 0);
    }
    // The message screen with this text; Escape leaves it for the receipt
    // screen (the status query that leaving starts is waited for).
    void refused(const QString &text)
    {
        ASSERT_EQ(screen(), window->messageScreen()) << seen();
        EXPECT_TRUE(shows(text)) << seen();
        keyAndPrint(Qt::Key_Escape);
        ASSERT_TRUE(onReceiptScreen());
    }
    // The id of the receipt that was stored last (shift, desk, number).
    QString lastDocumentId() const { return lastDocument() ? lastDocument()->documentId() : QString(); }

    DeskPrinter printer() const { return m_printer; }

    ShtrihSimulator sim;
    std::unique_ptr<Cash> cash;
    std::unique_ptr<CashMainWidget> window;
    QByteArray paper;

private:
    DeskPrinter m_printer = DeskPrinter::Escpos;
};
