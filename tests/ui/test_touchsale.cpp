// A whole sale on the touch layout with the catalogue tab: a category and a
// product touched, a quantity by the keypad, the subtotal, cash by the
// payment screen's keypad and its "Ok"; the receipt is printed into the
// test printer's file and stored once.
#include "windowfixture.h"

#include "core/cashcontroller.h"
#include "fiscal/fiscalprinter.h"
#include "receipt/goodscategory.h"
#include "reportsystem/documentstorage.h"
#include "ui/chequewidget_touchscreen_1.h"
#include "ui/closechequewidget_touchscreen.h"
#include "ui/widgets/numpad.h"
#include "ui/widgets/numpadwidget.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Adds the catalogue's categories to the window fixture and the helpers for the keypad and the
// printer file.
class TouchSaleTest : public WindowFixture
{
protected:
    // Adds categories only, no products: the codes refer to goods known elsewhere. Milk is listed
    // by its barcode, bread by its goods code.
    void addGoods(GoodsCatalogue &goods) override
    {
        GoodsCategory dairy(QStringLiteral("Молочные продукты"), QString());
        dairy.addCode(milkBarcode());
        goods.addCategory(dairy);
        GoodsCategory bread(QStringLiteral("Хлеб"), QString());
        bread.addCode(QStringLiteral("3003"));
        goods.addCategory(bread);
    }
    // Presses the keys one after the other, so {2, 0, 0} enters 200.
    static void type(NumPadWidget *keypad, const QList<int> &digits)
    {
        for (int digit : digits)
            keypad->numPad()->slotNumClicked(digit);
    }
    // The printed text; the printer commands hold NUL bytes, so the whole file.
    bool printerIdle()
    {
        // Processes events on each poll, so work queued for this thread goes on while waiting.
        // Both a running command and a readiness check count as busy.
        return testsupport::waitFor(
            [&] {
                QCoreApplication::processEvents();
                return !cash->fiscalPrinter().isBusy() && !cash->fiscalPrinter().isReadinessRunning();
            },
            20000);
    }
    QString printed() const
    {
        const QByteArray bytes = testsupport::readAll(m_dir.file(QStringLiteral("printer.prn")));
        // The explicit size carries the conversion past the first NUL byte; a pointer alone would
        // end the text there.
        return QString::fromUtf8(bytes.constData(), bytes.size());
    }
};

TEST_F(TouchSaleTest, ASaleByTouchIsPrintedAndStoredOnce)
{
    // The layout name decides which screen class the window builds, and the cast to
    // ChequeWidget_TouchScreen_1 below relies on it.
    startDesk("[PAYMENT]\nPayment0=Наличными, EMPTY, 0\nSinglePayType=0\n", QStringLiteral("TOUCH_SCREEN_1"));
    window->resize(1024, 768);
    window->show();
    ASSERT_TRUE(printerIdle());
    login();
    ASSERT_TRUE(printerIdle());
    auto *screen = qobject_cast<ChequeWidget_TouchScreen_1 *>(window->chequeScreen());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->categories()->count(), 2) << "the engine handed over the catalogue";

    // Two of milk: the quantity first, on the manual tab.
    type(screen->numPad(), {2});
    // The quantity has to be set before the product is touched, as it applies to the next code.
    screen->functionButton(QStringLiteral("Количество"))->click();
    settle();
    screen->tabs()->setCurrentIndex(1);
    emit screen->categories()->itemClicked(screen->categories()->item(0));
    ASSERT_EQ(screen->products()->count(), 1);
    emit screen->products()->itemClicked(screen->products()->item(0));
    ASSERT_TRUE(printerIdle());
    settle();
    ASSERT_EQ(cash->receipt()->items().size(), 1);
    // Two at 89.90, in hundredths: 17980, printed as 179.80.
    EXPECT_EQ(cash->receipt()->receiptTotal(0), CashCurrency(2 * 8990));

    screen->functionButton(QStringLiteral("Подытог"))->click();
    ASSERT_TRUE(printerIdle());
    settle();
    ASSERT_EQ(state(), FSM_CLOSECHEQUE);
    auto *payment = qobject_cast<CloseChequeWidget_TouchScreen *>(window->closeChequeScreen());
    ASSERT_NE(payment, nullptr);
    type(payment->keypad(), {2, 0, 0});
    // Confirms the cash: 200 on the keypad means 200.00.
    payment->keypad()->slotDone();
    // Waits for all three: the document stored, the printer idle and the change line in the file.
    // Any one alone could come before the others. On failure the end of the log is shown.
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            settle();
            return cash->docStorage().documentCount() == 1 && !cash->fiscalPrinter().isBusy()
                   && printed().contains(QStringLiteral("СДАЧА"));
        },
        20000))
        << logText().right(3000).toStdString();
    settle();

    const QString receipt = printed();
    // Counted, not just searched for, so a receipt printed twice fails.
    EXPECT_EQ(receipt.count(QStringLiteral("Чек №: 000001")), 1) << receipt.toStdString();
    EXPECT_TRUE(receipt.contains(QStringLiteral("2 X 89.90")));
    EXPECT_TRUE(receipt.contains(QStringLiteral("ИТОГ     =179.80")));
    EXPECT_TRUE(receipt.contains(QStringLiteral("=200.00")));
    // The change: 200.00 less 179.80.
    EXPECT_TRUE(receipt.contains(QStringLiteral("=20.20")));
    // Checked again after settling, when a late second booking would show.
    EXPECT_EQ(cash->docStorage().documentCount(), 1) << "booked once";
    EXPECT_TRUE(cash->receipt()->items().isEmpty()) << "a new receipt";
}

} // namespace
