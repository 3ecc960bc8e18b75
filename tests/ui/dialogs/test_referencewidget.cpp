/*
 * Runs the goods reference page on its real table model and column proxy, with the fixture
 * answering its searches. The searched text reaches the fixture by a signal, at once or after a
 * pause in typing; the answer goes back as a row and a quantity, from which the page updates its
 * selection, header counters and footer. A quantity emitted by the page is kept in the fixture and
 * returns with the next answer. Tests call build before they touch the page, since it creates it,
 * and change hotkeys before that call.
 */
#include "ui/dialogs/referencefooter.h"
#include "ui/dialogs/referenceheader.h"
#include "ui/dialogs/referencewidget.h"

#include "core/configfile.h"
#include "core/hotkeys.h"
#include "receipt/goodscatalogue.h"
#include "support/testsupport.h"
#include "ui/dialogs/cataloguefixture.h"
#include "ui/escapecounter.h"
#include "typing.h"
#include "ui/models/referencemodel.h"
#include "ui/models/referenceproxymodel.h"
#include "ui/widgets/numpadwidget.h"
#include "ui/widgets/popupadd.h"
#include "ui/widgets/popupwidget.h"
#include "shownpage.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The page over the real models, with the engine's search played by the
// catalogue fixture: each search replaces the list, resets the proxy and
// answers with the first row (or -1) and the pending quantity.
class ReferencePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QSignalSpy keeps signal arguments as QVariant, so the argument type has to be known to
        // the meta-object system.
        qRegisterMetaType<Quantity>("Quantity");
        hotkeyDefaults();
        cataloguefixture::fill(catalogue);
        // The model is given the address of the list. Later searches assign to this same list, so
        // the pointer stays good while the rows behind it change.
        model.setResultList(&results);
        proxy.setSourceModel(&model);
    }
    // A key changed with setHotkeyText would otherwise outlast the test that changed it.
    void TearDown() override { hotkeyDefaults(); }

    // Adds the columns to the proxy in the order given, or the proxy's default ones if the list is
    // empty, then creates, connects, shows and activates the page. The columns go into the
    // fixture's own proxy, so a test calls this once.
    void build(bool touch = false, const QStringList &columns = {})
    {
        for (const QString &c : columns.isEmpty() ? proxy.defaultKeywords() : columns)
            proxy.addColumn(c, QString());
        page = std::make_unique<ReferenceWidget>(nullptr, touch);
        page->setModels(&model, &proxy);
        // Called directly, so the answer is in place before the key press that caused the search
        // returns. The order counts: the list changes first, the reset then makes the views drop
        // their old rows and selection, and only after that is the page told which row to select.
        // A selection made before the reset would be lost.
        QObject::connect(page.get(), &ReferenceWidget::referenceSearch, page.get(), [this](const QString &text) {
            searches << text;
            results = text.isEmpty() ? QList<ProductMatch>() : catalogue.search(text);
            proxy.reset();
            page->setReferenceSearchResult(results.isEmpty() ? -1 : 0, pending);
        });
        QObject::connect(page.get(), &ReferenceWidget::signalQuantity, page.get(),
                         [this](Quantity q) { pending = q; });
        ASSERT_TRUE(showActive(*page, QSize(800, 600)));
        // These figures fill the header's goods counter and the receipt sum of the footer, where
        // 10000 shows as 100.00. Activation follows and gives the keyboard to the line.
        page->initReference(catalogue.size(), CashCurrency(10000));
        page->activate();
    }

    QLineEdit *line() const { return page->header()->lineEdit(); }
    // Gives -1 when no row is current.
    int currentRow() const { return page->selectionModel()->currentIndex().row(); }
    // Shows the answer for the text at once, as Return would.
    void search(const QString &text)
    {
        // Setting the text from code is no user edit, so it starts no live search; the search
        // comes from Return alone.
        line()->setText(text);
        QTest::keyClick(line(), Qt::Key_Return);
    }

    GoodsCatalogue catalogue;
    QList<ProductMatch> results;
    ReferenceModel model;
    ReferenceProxyModel proxy;
    // Declared after the models, so the page is destroyed before the models it shows.
    std::unique_ptr<ReferenceWidget> page;
    QStringList searches;
    // Counted in thousandths: 1000 is one piece, 1500 shows as 1.500.
    Quantity pending = Quantity(1000);
};

TEST_F(ReferencePage, ThreeQuickLettersGiveOneSearchAfterTheLastOne)
{
    build();
    EXPECT_EQ(page->liveSearchTimer()->interval(), 500);
    EXPECT_TRUE(page->liveSearchTimer()->isSingleShot());
    // Typed quickly, the letters fall within one 500 ms interval, and as the timer starts over
    // with a new letter, a single search with the whole word results. The wait below allows 2000
    // ms but ends as soon as the search arrives.
    typeText(line(), QStringLiteral("Сыр"));
    EXPECT_TRUE(searches.isEmpty()) << "nothing before the pause";
    EXPECT_TRUE(page->liveSearchTimer()->isActive());
    ASSERT_TRUE(testsupport::waitFor([this] { return !searches.isEmpty(); }, 2000));
    EXPECT_EQ(searches, QStringList({"Сыр"}));
    EXPECT_FALSE(page->liveSearchTimer()->isActive());
    EXPECT_EQ(page->footer()->searchText(), QStringLiteral("Сыр"));
    // The code of the row found, not the text typed.
    EXPECT_EQ(page->selectedText(), QStringLiteral("2002"));
}

TEST_F(ReferencePage, ReturnSearchesAtOnceAndTheNextLetterReplacesTheText)
{
    build();
    typeText(line(), QStringLiteral("Кофе"));
    QTest::keyClick(line(), Qt::Key_Return);
    EXPECT_EQ(searches, QStringList({"Кофе"}));
    EXPECT_FALSE(page->liveSearchTimer()->isActive()) << "the pending live search is dropped";
    // The searched text is left selected, which is why the next letter takes its place instead of
    // being added to it.
    EXPECT_EQ(line()->selectedText(), QStringLiteral("Кофе"));
    QTest::keyClick(line(), Qt::Key_B, Qt::NoModifier);
    EXPECT_EQ(line()->text(), QStringLiteral("b"));
}

TEST_F(ReferencePage, ClearingTheLineSearchesTheEmptyTextAtOnce)
{
    build();
    search(QStringLiteral("Хлеб"));
    ASSERT_EQ(model.rowCount(), 1);
    // Selecting all lets one Backspace empty the line in a single edit. The search follows without
    // the pause, and its answer has row -1, so no code stays selected.
    QTest::keyClick(line(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line(), Qt::Key_Backspace);
    EXPECT_EQ(searches, QStringList({"Хлеб", ""}));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(page->selectedText(), QString());
}

TEST_F(ReferencePage, TheQuantityKeyTakesTheLineAsAQuantity)
{
    build();
    QSignalSpy quantities(page.get(), &ReferenceWidget::signalQuantity);
    typeText(line(), QStringLiteral("2,5"));
    QTest::keyClick(line(), Qt::Key_Asterisk, Qt::NoModifier);
    ASSERT_EQ(quantities.count(), 1);
    // The comma is read as the decimal separator: 2,5 becomes 2500 thousandths, which the footer
    // shows with a point.
    EXPECT_EQ(quantities.at(0).at(0).value<Quantity>(), Quantity(2500));
    EXPECT_EQ(line()->text(), QString()) << "the key itself is not typed";
    EXPECT_EQ(page->quantity(), Quantity(2500));
    EXPECT_EQ(page->footer()->quantityText(), QStringLiteral("2.500"));
    // The typing's live search still runs, on the emptied line.
    ASSERT_TRUE(testsupport::waitFor([this] { return !searches.isEmpty(); }, 2000));
    // The timer brings no text of its own; the line is read when it fires, and by then 2,5 has
    // been taken as a quantity.
    EXPECT_EQ(searches, QStringList({""}));

    // The earlier 2500 is not used again: with nothing in the line the value returns to 1000.
    QTest::keyClick(line(), Qt::Key_Asterisk, Qt::NoModifier);
    ASSERT_EQ(quantities.count(), 2);
    EXPECT_EQ(quantities.at(1).at(0).value<Quantity>(), Quantity(1000)) << "an empty line is one piece";
    typeText(line(), QStringLiteral("0"));
    QTest::keyClick(line(), Qt::Key_Asterisk, Qt::NoModifier);
    EXPECT_EQ(quantities.at(2).at(0).value<Quantity>(), Quantity(1000)) << "zero is one piece";
}

TEST_F(ReferencePage, AnotherConfiguredQuantityKeyMakesTheStarAnOrdinaryLetter)
{
    // Set before build, so the page is created with this key in force. F7 then turns 4 into 4000
    // thousandths, while the star reaches the line as text.
    setHotkeyText(8, QStringLiteral("F7,*"));
    build();
    QSignalSpy quantities(page.get(), &ReferenceWidget::signalQuantity);
    typeText(line(), QStringLiteral("3"));
    QTest::keyClick(line(), Qt::Key_Asterisk, Qt::NoModifier);
    EXPECT_EQ(line()->text(), QStringLiteral("3*")) << "only the first sequence of the list counts";
    EXPECT_EQ(quantities.count(), 0);
    line()->setText(QStringLiteral("4"));
    QTest::keyClick(line(), Qt::Key_F7);
    ASSERT_EQ(quantities.count(), 1);
    EXPECT_EQ(quantities.at(0).at(0).value<Quantity>(), Quantity(4000));
}

TEST_F(ReferencePage, CountersAndFooterFollowEachAnswer)
{
    build();
    EXPECT_EQ(page->header()->goodsCountText(), QStringLiteral("5"));
    EXPECT_EQ(page->footer()->receiptSumText(), QStringLiteral("100.00"));

    // Without a match the answer has row -1. Counters and footer then have to drop the figures of
    // any former row.
    search(QStringLiteral("нет такого"));
    EXPECT_EQ(page->header()->foundText(), QStringLiteral("0"));
    EXPECT_EQ(page->header()->currentText(), QStringLiteral("N/A"));
    EXPECT_EQ(page->footer()->priceText(), QStringLiteral("0.00"));
    EXPECT_EQ(page->footer()->nameText(), QString());
    EXPECT_EQ(page->footer()->codeText(), QString());
    EXPECT_EQ(page->footer()->typeText(), QString());
    EXPECT_EQ(page->footer()->costText(), QStringLiteral("0.00"));
    EXPECT_TRUE(page->selectedText().isEmpty());

    // Set directly, so it arrives with the next answer. The price 450.00 times 1.5 gives 675.00,
    // and the receipt's 100.00 from build makes 775.00.
    pending = Quantity(1500);
    search(QStringLiteral("Сыр"));
    EXPECT_EQ(page->header()->foundText(), QStringLiteral("1"));
    EXPECT_EQ(page->header()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(page->footer()->nameText(), QStringLiteral("Сыр Российский весовой"));
    EXPECT_EQ(page->footer()->codeText(), QStringLiteral("2002"));
    EXPECT_EQ(page->footer()->typeText(), QStringLiteral("весовой"));
    EXPECT_EQ(page->footer()->priceText(), QStringLiteral("450.00"));
    EXPECT_EQ(page->footer()->quantityText(), QStringLiteral("1.500"));
    EXPECT_EQ(page->footer()->costText(), QStringLiteral("675.00"));
    EXPECT_EQ(page->footer()->receiptSumText(), QStringLiteral("775.00"));

    // A new quantity shows at once; the money follows with the next row shown.
    page->slotSetQuantity(Quantity(2000));
    EXPECT_EQ(page->footer()->quantityText(), QStringLiteral("2.000"));
    EXPECT_EQ(page->footer()->costText(), QStringLiteral("675.00"));
    // Showing the row again works out the money anew: 450.00 times 2 is 900.00. The sum is based
    // on the 100.00 given at the start, not on the 775.00 shown before, and so comes to 1000.00.
    page->footer()->showCurrent(proxy.index(0, 0));
    EXPECT_EQ(page->footer()->costText(), QStringLiteral("900.00"));
    EXPECT_EQ(page->footer()->receiptSumText(), QStringLiteral("1000.00"));
}

TEST_F(ReferencePage, NavigationKeysInTheLineMoveTheTable)
{
    build();
    // Every product's name holds an "о".
    search(QStringLiteral("о"));
    ASSERT_EQ(model.rowCount(), 5);
    ASSERT_EQ(currentRow(), 0);
    // Return left the text selected. Set again with the cursor behind its one letter, it gives
    // Home and End somewhere to go, from 1 to 0 and back.
    line()->setText(QStringLiteral("о"));
    line()->setCursorPosition(1);

    QTest::keyClick(line(), Qt::Key_Up);
    EXPECT_EQ(currentRow(), 0) << "Up on the first row";
    QTest::keyClick(line(), Qt::Key_Down);
    EXPECT_EQ(currentRow(), 1);
    EXPECT_EQ(page->header()->currentText(), QStringLiteral("2"));
    // The proxy keeps the order of the rows, so table row 1 is entry 1 of the result list.
    EXPECT_EQ(page->footer()->codeText(), results.at(1).goods.code);
    EXPECT_EQ(page->selectedText(), results.at(1).goods.code);
    // All five rows fit on one page of the table, so a page step from row 1 goes straight to the
    // last row, 4, and the step back to row 0.
    QTest::keyClick(line(), Qt::Key_PageDown);
    EXPECT_EQ(currentRow(), 4);
    QTest::keyClick(line(), Qt::Key_Down);
    EXPECT_EQ(currentRow(), 4) << "Down on the last row";
    QTest::keyClick(line(), Qt::Key_PageUp);
    EXPECT_EQ(currentRow(), 0);
    QTest::keyClick(line(), Qt::Key_Home);
    EXPECT_EQ(line()->cursorPosition(), 0) << "Home stays in the line";
    QTest::keyClick(line(), Qt::Key_End);
    EXPECT_EQ(line()->cursorPosition(), 1);
    EXPECT_EQ(currentRow(), 0);

    // The slots reach the first and last row, which the Home and End keys do not, as those stay
    // with the line. Stepping past either end leaves the row where it is.
    page->slotEnd();
    EXPECT_EQ(currentRow(), 4);
    page->slotDown();
    EXPECT_EQ(currentRow(), 4);
    page->slotUp();
    EXPECT_EQ(currentRow(), 3);
    page->slotBegin();
    EXPECT_EQ(currentRow(), 0);
    page->slotUp();
    EXPECT_EQ(currentRow(), 0);
    EXPECT_EQ(page->header()->currentText(), QStringLiteral("1"));
}

TEST_F(ReferencePage, TheAddTakesTheCodeWhateverColumnComesFirst)
{
    // The code column is put last, so a page that read the first column would return the name
    // instead of 3003.
    build(true, {QStringLiteral("DESCRIPTION"), QStringLiteral("UNITPRICE"), QStringLiteral("KEYCODE")});
    EXPECT_TRUE(page->selectedText().isEmpty()) << "no selection, no code";
    search(QStringLiteral("Кофе"));
    ASSERT_EQ(proxy.data(proxy.index(0, 0)).toString(), QStringLiteral("Кофе зерновой 1 кг"));
    EXPECT_EQ(page->selectedText(), QStringLiteral("3003"));

    // The touch layout's add popup names the code and asks for the add.
    QSignalSpy adds(page.get(), &ReferenceWidget::signalAddItem);
    // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
    // table. The cell is in the price column, yet the popup has to name the code.
    const QRect cell = page->table()->visualRect(proxy.index(0, 1));
    QTest::mouseClick(page->table()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_TRUE(page->popupAdd()->isVisible());
    EXPECT_EQ(page->popupAdd()->addButton()->text(), QStringLiteral("Добавить 3003 в чек"));
    page->popupAdd()->addButton()->click();
    EXPECT_EQ(adds.count(), 1);
    // Leaving the page has to take the popup off the screen as well.
    page->deactivate();
    EXPECT_FALSE(page->popupAdd()->isVisible());
}

TEST_F(ReferencePage, TheTouchKeypadTypesSearchesAndSetsTheQuantity)
{
    build(true);
    QSignalSpy quantities(page.get(), &ReferenceWidget::signalQuantity);
    PopupWidget *popup = page->header()->popup();
    ASSERT_NE(popup, nullptr);
    line()->setText(QStringLiteral("10"));
    QTest::mousePress(line(), Qt::LeftButton);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->keypad()->text(), QStringLiteral("10")) << "the keypad starts from the line";
    // The keypad writes through to the line without starting the live search; slotDone then
    // searches for that text at once.
    popup->keypad()->setText(QStringLiteral("1001"));
    EXPECT_EQ(line()->text(), QStringLiteral("1001"));
    EXPECT_TRUE(searches.isEmpty()) << "keypad text is no user edit of the line";
    popup->keypad()->slotDone();
    EXPECT_EQ(searches, QStringList({"1001"}));
    EXPECT_EQ(page->selectedText(), QStringLiteral("1001"));

    popup->keypad()->setText(QStringLiteral("3"));
    // The first call takes the 3 and empties the keypad, so the second finds nothing there and
    // sends 1000 instead of 3000 again.
    popup->keypad()->slotQuantity();
    popup->keypad()->slotQuantity();
    ASSERT_EQ(quantities.count(), 2);
    EXPECT_EQ(quantities.at(0).at(0).value<Quantity>(), Quantity(3000));
    EXPECT_EQ(quantities.at(1).at(0).value<Quantity>(), Quantity(1000)) << "an empty keypad is one piece, not zero";
}

TEST_F(ReferencePage, EnteringAndLeavingTakeAndGiveBackTheKeyboard)
{
    build(true);
    // The line itself grabs the keyboard, so typed keys go to it even when another widget of the
    // page is clicked.
    EXPECT_EQ(QWidget::keyboardGrabber(), line());
    EXPECT_TRUE(line()->hasFocus());
    page->deactivate();
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);

    EscapeCounter escapes;
    page->installEventFilter(&escapes);
    // findChild returns one button out of several, so its caption is checked before it is clicked.
    QPushButton *back = page->findChild<QPushButton *>();
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->text(), QStringLiteral("Назад"));
    back->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(escapes.count, 1);
    // Searched by caption, as the position among the children does not tell the buttons apart. The
    // result is dereferenced only after the check against end().
    QList<QPushButton *> buttons = page->findChildren<QPushButton *>();
    const auto next = std::find_if(buttons.begin(), buttons.end(),
                                   [](QPushButton *b) { return b->text() == QStringLiteral("Далее"); });
    ASSERT_NE(next, buttons.end());
    EXPECT_FALSE((*next)->isEnabled());
}

TEST_F(ReferencePage, FooterPlacementAndRowNumbers)
{
    build();
    EXPECT_LT(page->table()->y(), page->footer()->y()) << "the footer is below the table";
    page->setFooterVisible(false);
    EXPECT_FALSE(page->footer()->isVisible());
    page->setFooterVisible(true, true);
    // A changed layout is applied when events are processed; positions read earlier would still be
    // the old ones.
    QApplication::processEvents();
    EXPECT_TRUE(page->footer()->isVisible());
    EXPECT_GT(page->table()->y(), page->footer()->y()) << "moved up between header and table";
    EXPECT_GT(page->footer()->y(), page->header()->y());

    search(QStringLiteral("о"));
    EXPECT_FALSE(page->table()->verticalHeader()->isVisible());
    // Kept from before the row numbers appear, to compare with the width while they are shown and
    // after they are hidden again.
    const int nameWidth = page->table()->columnWidth(1);
    page->setVerticalHeaderVisible(true);
    QApplication::processEvents();
    EXPECT_TRUE(page->table()->verticalHeader()->isVisible());
    EXPECT_EQ(proxy.headerData(0, Qt::Vertical).toInt(), 1);
    // With numbers 22 pixels wide, say, the name column loses 8 * 22 / 11 = 16 pixels and the
    // other three 2 each. The tolerance of one pixel covers the cut to whole pixels.
    const int numbers = page->table()->verticalHeader()->width();
    ASSERT_GT(numbers, 0);
    // The name column takes eight of the eleven shares the numbers take away.
    EXPECT_NEAR(page->table()->columnWidth(1), nameWidth - 8.0 * numbers / 11, 1.0) << "the row numbers narrow the columns";
    page->setVerticalHeaderVisible();
    EXPECT_FALSE(page->table()->verticalHeader()->isVisible());
    EXPECT_EQ(page->table()->columnWidth(1), nameWidth);
}

// Column i gets the width of its template in the page's font plus its
// stretch share of what the templates leave of the table's width.
TEST_F(ReferencePage, ColumnWidthsFollowTheTemplatesAndStretches)
{
    build();
    QFont fixed(QStringLiteral("DejaVu Sans Mono"), 10);
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    // Whole-pixel advances, so a template of n characters is n times one.
    fixed.setHintingPreference(QFont::PreferFullHinting);
    fixed.setStyleStrategy(QFont::ForceIntegerMetrics);
    page->setFont(fixed);
    const QFontMetrics metrics(page->font());
    const int c = metrics.horizontalAdvance(QLatin1Char('0'));
    // The sums below count in characters of equal width; with a proportional font in use the test
    // stops here.
    ASSERT_EQ(metrics.horizontalAdvance(QStringLiteral("XXXXXXX")), 7 * c) << "a fixed-pitch font";

    // At 250 the templates do not fit: every column gives up its share.
    for (int width : {700, 250}) {
        page->resize(width, 600);
        QApplication::processEvents();
        // KEYCODE 6, DESCRIPTION 17 (weight 8), UNITPRICE 7, FLAGS 7 characters,
        // each measured with one "X" more for the cell's margins.
        const int free = page->table()->width() - 41 * c;
        // The 41 characters are 7 + 18 + 8 + 8, the 11 shares 1 + 8 + 1 + 1. With c = 8 and a
        // table 700 wide, 372 pixels are free, a share is 33.8 and the name column gets int(144 +
        // 270.5) = 414. At 250 the free space is -78, a share -7.09 and the name column int(144 -
        // 56.7) = 87. The share stays a fraction until the end: cut to 33 first, it would give
        // 408.
        const double share = free / 11.0;
        const int expected[] = {int(7 * c + share), int(18 * c + 8 * share), int(8 * c + share), int(8 * c + share)};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(page->table()->columnWidth(i), expected[i]) << "width " << width << " column " << i;
    }
}

} // namespace
