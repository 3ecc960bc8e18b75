// A close or a void the printer did not print, on the demo desk by keys: the
// cashier is told to leave the message, the close screen no longer shows the
// change as if paid, and the receipt stays open until it is printed once. A
// close or a void pressed while the printer still runs a list says so.

#include "support/deskwindow.h"

#include "core/journal.h"
#include "ui/statusbar.h"
#include "ui/widgets/flattextlabel.h"

#include <QDir>

namespace {

class FailedCloseTest : public DeskWindowTest
{
protected:
    // The printer's folder is missing: every list finds the device away.
    void startAway()
    {
        ASSERT_NO_FATAL_FAILURE(prepareDemo({{"Device=printer.prn\n", "Device=paper/printer.prn\n"}}));
        ASSERT_NO_FATAL_FAILURE(startDesk());
        ASSERT_NO_FATAL_FAILURE(login(QStringLiteral("123456"), QStringLiteral("Демо Кассир")));
    }
    void startPrinting()
    {
        ASSERT_NO_FATAL_FAILURE(prepareDemo());
        ASSERT_NO_FATAL_FAILURE(startDesk());
        ASSERT_NO_FATAL_FAILURE(login(QStringLiteral("123456"), QStringLiteral("Демо Кассир")));
    }
    QString statusLine() const { return window->statusBarWidget()->topTextLabel()->text(); }
    int receiptEnds() const { return testsupport::readAll(journalFilePath()).count("RECEND;"); }
    // The cashier's keys with no event handled between them, as a fast hand
    // gives them while the printer works.
    void quickly(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(deskkeys::target(window.get()), k, modifiers);
    }
    void quicklyType(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(deskkeys::target(window.get()), c.toLatin1());
    }
    // An unknown code: its message, left at once, starts a status query.
    void leaveAMessageQuickly()
    {
        type(QStringLiteral("9999"));
        enter();
        ASSERT_EQ(screen(), window->messageScreen()) << seen();
        quickly(Qt::Key_Escape);
        ASSERT_TRUE(cash->fiscalPrinter().isRunning()) << "the status query runs";
    }
};

TEST_F(FailedCloseTest, AFailedCloseIsShownAsNotPrintedAndTheReceiptIsPrintedOnceLater)
{
    ASSERT_NO_FATAL_FAILURE(startAway());
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1001")}));
    const int before = documents();
    key(Qt::Key_F5);
    ASSERT_EQ(screen(), window->closeChequeScreen()) << seen();
    type(QStringLiteral("500"));
    enter();
    ASSERT_EQ(documents(), before);
    ASSERT_EQ(screen(), window->messageScreen()) << seen();
    EXPECT_TRUE(shows(QStringLiteral("Чек не напечатан: Ошибка : Невозможно открыть устройство для записи"))) << seen();
    EXPECT_TRUE(statusLine().contains(QStringLiteral("Невозможно открыть устройство для записи"))) << seen();

    // Left, the close screen shows no change; the receipt is still to pay.
    keyAndPrint(Qt::Key_Escape);
    ASSERT_EQ(screen(), window->closeChequeScreen()) << seen();
    EXPECT_FALSE(shows(QStringLiteral("сдача"))) << seen();
    key(Qt::Key_Escape);
    ASSERT_TRUE(onReceiptScreen());
    EXPECT_EQ(cash->receipt()->itemCount(), 1);

    // The printer back: the same receipt is printed and booked once.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("paper")));
    ASSERT_NO_FATAL_FAILURE(pay(QStringLiteral("500"), QStringLiteral("410.10")));
    EXPECT_EQ(documents(), before + 1);
    EXPECT_EQ(receiptEnds(), 1);
}

TEST_F(FailedCloseTest, AFailedVoidIsShownAsNotPrintedAndTheReceiptStays)
{
    ASSERT_NO_FATAL_FAILURE(startAway());
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1001")}));
    const int before = documents();
    keyAndPrint(Qt::Key_F2, Qt::ControlModifier);
    ASSERT_EQ(screen(), window->messageScreen()) << seen();
    EXPECT_TRUE(shows(QStringLiteral("Чек не напечатан: Ошибка : Невозможно открыть устройство для записи"))) << seen();
    keyAndPrint(Qt::Key_Escape);
    ASSERT_TRUE(onReceiptScreen());
    EXPECT_EQ(cash->receipt()->itemCount(), 1);
    EXPECT_EQ(documents(), before);
}

TEST_F(FailedCloseTest, AVoidWhileThePrinterWorksAsksToWait)
{
    ASSERT_NO_FATAL_FAILURE(startPrinting());
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1001")}));
    ASSERT_NO_FATAL_FAILURE(leaveAMessageQuickly());
    quickly(Qt::Key_F2, Qt::ControlModifier);
    ASSERT_EQ(screen(), window->messageScreen()) << seen();
    EXPECT_TRUE(shows(QStringLiteral("Дождитесь завершения работы фискального регистратора"))) << seen();
    ASSERT_TRUE(deskkeys::printerIdle(*cash));
    keyAndPrint(Qt::Key_Escape);
    ASSERT_TRUE(onReceiptScreen());
    EXPECT_EQ(cash->receipt()->itemCount(), 1) << "nothing voided";

    // Pressed again once the printer is free, the void goes through.
    const int before = documents();
    keyAndPrint(Qt::Key_F2, Qt::ControlModifier);
    ASSERT_TRUE(documentsReach(before + 1)) << seen();
    EXPECT_EQ(cash->receipt()->itemCount(), 0);
}

TEST_F(FailedCloseTest, ACashCloseWhileThePrinterWorksAsksToWait)
{
    ASSERT_NO_FATAL_FAILURE(startPrinting());
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1001")}));
    ASSERT_NO_FATAL_FAILURE(leaveAMessageQuickly());
    quickly(Qt::Key_F5);
    ASSERT_EQ(screen(), window->closeChequeScreen()) << seen();
    quicklyType(QStringLiteral("500"));
    quickly(Qt::Key_Return);
    ASSERT_EQ(screen(), window->messageScreen()) << seen();
    EXPECT_TRUE(shows(QStringLiteral("Дождитесь завершения работы фискального регистратора"))) << seen();
    ASSERT_TRUE(deskkeys::printerIdle(*cash));
    keyAndPrint(Qt::Key_Escape);
    ASSERT_EQ(screen(), window->closeChequeScreen()) << seen();
    EXPECT_EQ(cash->receipt()->itemCount(), 1) << "nothing printed";

    const int before = documents();
    type(QStringLiteral("500"));
    enter();
    ASSERT_TRUE(documentsReach(before + 1)) << seen();
    EXPECT_EQ(cash->receipt()->itemCount(), 0);
    EXPECT_EQ(receiptEnds(), 1);
}

} // namespace
