/*
 * Drives a complete cash desk window by keys, clicks and manually entered codes, and judges each
 * dialog by the state it leaves and by the lines on the receipt. Each test starts the desk with a
 * known catalogue, opens one page, makes a choice there and expects to be back in FSM_CHEQUE with
 * the chosen product as the one item. The catalogue has to be filled and the cashier logged in
 * before the first step. The pages and the tests share the state held by cash, and the tests
 * replace parts of it, such as the favourites store, directly.
 */
#include "ui/windowfixture.h"

#include "core/cashcontroller.h"
#include "receipt/favoritesstore.h"
#include "ui/dialogs/agerestrictionwidget.h"
#include "ui/dialogs/cataloguefixture.h"
#include "ui/dialogs/favoriteswidget.h"
#include "ui/dialogs/localdate.h"
#include "ui/dialogs/referencefooter.h"
#include "ui/dialogs/referenceheader.h"
#include "ui/dialogs/referencewidget.h"
#include "ui/dialogs/salepricewidget.h"
#include "ui/dialogs/typing.h"
#include "ui/widgets/popupadd.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// The desk with the dialog tests' catalogue, its window shown and active so
// that the keys reach the window's and the pages' shortcuts.
class DialogsEndToEnd : public WindowFixture
{
protected:
    // The config text is handed to startDesk as it is, and the mode picks the usual or the touch
    // layout. The order matters: cash and window are used only after startDesk, and login comes
    // last, once the window is known to be active. If activation fails, the assertion returns from
    // here before the login.
    void startWithCatalogue(const QByteArray &config = QByteArray(),
                            const QString &mode = QStringLiteral("USUAL_SCREEN"))
    {
        startDesk(config, mode);
        GoodsCatalogue goods;
        cataloguefixture::fill(goods);
        cash->catalogue()->assignFrom(goods);
        window->resize(1024, 768);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        login();
    }

    // A key as the cashier presses it, to the widget that has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // With no focused widget the key goes to the window itself, so a page that gives focus to
        // none of its children still gets its shortcuts.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, key, modifiers);
        settle();
    }

    void TearDown() override
    {
        // The date source is set through a static call and outlives the test object, so a fixed
        // date would carry over into the following tests if it were not cleared here.
        LocalDate::setSource(nullptr);
        WindowFixture::TearDown();
    }

    QVector<ReceiptItem> items() const { return cash->receipt()->items(); }
};

TEST_F(DialogsEndToEnd, AQuantityTypedInTheReferenceGoesWithTheProductAdded)
{
    startWithCatalogue();
    press(Qt::Key_F1);
    ASSERT_EQ(state(), FSM_REFERENCE);
    ReferenceWidget *reference = window->referenceScreen();
    QLineEdit *line = reference->header()->lineEdit();
    EXPECT_EQ(reference->header()->goodsCountText(), QStringLiteral("5"));

    // The quantity first: the timer its typing started sends an empty search
    // when it fires, which drops the selection of a product already found.
    typeText(line, QStringLiteral("2,5"));
    // The asterisk turns the typed text into the quantity waiting for the next product. Quantities
    // count thousandths, so "2,5" becomes 2500 and the footer later shows "2.500".
    press(Qt::Key_Asterisk);
    EXPECT_EQ(cash->pendingQuantity(), CashQuantity(2500));
    ASSERT_TRUE(testsupport::waitFor([&] { return !reference->liveSearchTimer()->isActive(); }, 2000));
    settle();
    EXPECT_TRUE(reference->selectedText().isEmpty());

    typeText(line, QStringLiteral("Сыр"));
    press(Qt::Key_Return);
    ASSERT_EQ(reference->selectedText(), QStringLiteral("2002"));
    EXPECT_EQ(reference->footer()->quantityText(), QStringLiteral("2.500"));
    press(Qt::Key_F4);
    EXPECT_EQ(state(), FSM_CHEQUE);
    ASSERT_EQ(items().size(), 1);
    EXPECT_EQ(items().at(0).goods.code, QStringLiteral("2002"));
    EXPECT_EQ(items().at(0).quantity, CashQuantity(2500));
    // The amount is quantity times price: 112500 for 2.5 units means a unit price of 45000.
    EXPECT_EQ(items().at(0).amount, CashCurrency(112500));
}

TEST_F(DialogsEndToEnd, TheAddTakesTheCodeWhenTheNameComesFirst)
{
    // These settings put the description in the first column and no code column at all, so the add
    // cannot simply read the code from the first cell of the selected row.
    startWithCatalogue("[REFERENCEVIEWMODEL]\nField0=DESCRIPTION\nField1=UNITPRICE\n");
    press(Qt::Key_F1);
    ASSERT_EQ(state(), FSM_REFERENCE);
    typeText(window->referenceScreen()->header()->lineEdit(), QStringLiteral("Хлеб"));
    press(Qt::Key_Return);
    press(Qt::Key_F4);
    ASSERT_EQ(items().size(), 1);
    EXPECT_EQ(items().at(0).goods.code, QStringLiteral("1001"));
}

TEST_F(DialogsEndToEnd, TheTouchAddPopupAddsTheTappedProduct)
{
    startWithCatalogue(QByteArray(), QStringLiteral("TOUCH_SCREEN"));
    press(Qt::Key_F1);
    ASSERT_EQ(state(), FSM_REFERENCE);
    ReferenceWidget *reference = window->referenceScreen();
    typeText(reference->header()->lineEdit(), QStringLiteral("о"));
    press(Qt::Key_Return);
    // More than one row must match, otherwise the tap would not prove that the popup follows the
    // tapped row.
    ASSERT_GT(reference->table()->model()->rowCount(), 1);
    const int breadRow = 0;
    ASSERT_EQ(reference->table()->model()->index(breadRow, 0).data().toString(), QStringLiteral("1001"));
    // visualRect gives viewport coordinates, which is why the click is sent to the viewport and
    // not to the table.
    const QRect cell = reference->table()->visualRect(reference->table()->model()->index(breadRow, 1));
    QTest::mouseClick(reference->table()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_TRUE(reference->popupAdd()->isVisible());
    EXPECT_EQ(reference->popupAdd()->addButton()->text(), QStringLiteral("Добавить 1001 в чек"));
    reference->popupAdd()->addButton()->click();
    settle();
    EXPECT_EQ(state(), FSM_CHEQUE);
    ASSERT_EQ(items().size(), 1);
    EXPECT_EQ(items().at(0).goods.code, QStringLiteral("1001"));
    EXPECT_FALSE(reference->popupAdd()->isVisible()) << "leaving the screen hides the popup";
}

// Digits count the buttons shown, not the codes stored. Group 1 holds 9999, 2002 and 1001, but
// 9999 gets no button, so the key 2 picks 1001, although the second stored code is 2002.
TEST_F(DialogsEndToEnd, AFavouriteIsPickedByItsDigit)
{
    startWithCatalogue();
    FavoritesStore favourites;
    favourites.addCode(1, QStringLiteral("9999")); // not in the catalogue: no button
    favourites.addCode(1, QStringLiteral("2002"));
    favourites.addCode(1, QStringLiteral("1001"));
    cash->favoritesStore().assignFrom(favourites);

    press(Qt::Key_1, Qt::ControlModifier);
    ASSERT_EQ(state(), FSM_FAVORITES);
    ASSERT_EQ(window->favoritesScreen()->buttons().size(), 2);
    press(Qt::Key_2);
    EXPECT_EQ(state(), FSM_CHEQUE);
    ASSERT_EQ(items().size(), 1);
    EXPECT_EQ(items().at(0).goods.code, QStringLiteral("1001"));

    // A group the catalogue knows nothing of opens no favourites page.
    FavoritesStore unknown;
    unknown.addCode(2, QStringLiteral("9999"));
    cash->favoritesStore().assignFrom(unknown);
    press(Qt::Key_2, Qt::ControlModifier);
    EXPECT_NE(state(), FSM_FAVORITES);
    // The one item is still the product picked in the first half; the refused page added nothing.
    EXPECT_EQ(items().size(), 1);
}

// Entering a code with several prices stops in FSM_SALEPRICE until an entry is picked. The digit 3
// takes the third of the three buttons, whose price is 100000.
TEST_F(DialogsEndToEnd, AProductWithThreePricesIsSoldAtTheChosenEntrysPrice)
{
    startWithCatalogue();
    window->manualCode(QStringLiteral("3003"));
    settle();
    ASSERT_EQ(state(), FSM_SALEPRICE);
    ASSERT_EQ(window->salePriceScreen()->buttons().size(), 3);
    press(Qt::Key_3);
    EXPECT_EQ(state(), FSM_CHEQUE);
    ASSERT_EQ(items().size(), 1);
    EXPECT_EQ(items().at(0).goods.code, QStringLiteral("3003"));
    EXPECT_EQ(items().at(0).goods.price, CashCurrency(100000)) << "the entry's price, not the offered amount";
}

TEST_F(DialogsEndToEnd, AnAgeRestrictedProductIsSoldOnceYesConfirms)
{
    startWithCatalogue();
    // The date is fixed before the code is entered, because the page works out its birth date
    // while it is being opened: 28-12-2026 less eighteen years is 28-12-2008.
    LocalDate::setSource([] { return QDate(2026, 12, 28); });
    window->manualCode(QStringLiteral("4004"));
    settle();
    ASSERT_EQ(state(), FSM_AGERESTRICT);
    EXPECT_TRUE(window->ageRestrictionScreen()->mainText().endsWith(QStringLiteral("Дата рождения до 28-12-2008")));
    // The product must not be on the receipt while the question is still open.
    EXPECT_TRUE(items().isEmpty());
    press(Qt::Key_Return);
    EXPECT_EQ(state(), FSM_CHEQUE);
    ASSERT_EQ(items().size(), 1);
    EXPECT_EQ(items().at(0).goods.code, QStringLiteral("4004"));
}

} // namespace
