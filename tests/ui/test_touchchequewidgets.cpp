/*
 * Runs the touch and ZK2W sale layouts against small in-memory catalogues and receipts, without a
 * desk behind them. Catalogue tests load a GoodsCatalogue and a PictureStore into a layout, touch
 * a category to fill the product list, and touch a product to get its code through signalCode.
 * Button tests look buttons up by caption, click them and count the signals with spies. Receipt
 * tests attach a line model first, because repeat, correction and the line arrows work on its
 * rows. Size, visibility and loading order matter, so several tests differ only in when they
 * resize, show and load.
 */
#include "ui/cataloguechequewidget.h"
#include "ui/chequewidget_touchscreen.h"
#include "ui/chequewidget_touchscreen_1.h"
#include "ui/chequewidget_zk2wscreen.h"

#include "support/layoutcheck.h"

#include "receipt/goodscatalogue.h"
#include "receipt/goodscategory.h"
#include "receipt/goodsrecord.h"
#include "receipt/picturestore.h"
#include "ui/models/chequeproxymodel.h"
#include "ui/widgets/numpad.h"
#include "ui/widgets/numpadwidget.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A product with a single price, stored under key 0. CashCurrency counts hundredths, so 1000 is
// 10.00. The picture is only a name; its bytes have to be put into the PictureStore separately.
ProductMatch goods(const QString &code, const QString &name, const QString &picture)
{
    QMap<qint32, PriceVariant> prices;
    PriceVariant variant;
    variant.price = CashCurrency(1000);
    prices.insert(0, variant);
    ProductMatch match;
    match.goods = GoodsRecord(code, name, prices, PerCent(2000), 0, 0, picture);
    return match;
}

// Encodes a small one-coloured square in memory, so the picture store gets bytes that really
// decode and no image file is needed.
QByteArray png(Qt::GlobalColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Three categories: one listing a barcode, a goods code and a code nobody
// knows; one whose picture bytes are no image; one without products.
struct CatalogueFixture
{
    CatalogueFixture()
    {
        catalogue.addProduct(goods(QStringLiteral("1001"), QStringLiteral("Молоко"), QStringLiteral("milk.png")));
        catalogue.addBarcode(QStringLiteral("1001"), QStringLiteral("4601234567893"), 1, false);
        // No picture is stored under none.png, so this product shows what a list does when the
        // named picture is missing.
        catalogue.addProduct(goods(QStringLiteral("3003"), QStringLiteral("Хлеб"), QStringLiteral("none.png")));
        GoodsCategory dairy(QStringLiteral("Молочное"), QStringLiteral("dairy.png"));
        dairy.addCode(QStringLiteral("4601234567893"));
        // No product has this code. The category therefore lists three codes but shows two
        // products.
        dairy.addCode(QStringLiteral("9999"));
        dairy.addCode(QStringLiteral("3003"));
        catalogue.addCategory(dairy);
        GoodsCategory broken(QStringLiteral("Выпечка"), QStringLiteral("broken.png"));
        broken.addCode(QStringLiteral("3003"));
        catalogue.addCategory(broken);
        catalogue.addCategory(GoodsCategory(QStringLiteral("Пусто"), QString()));
        pictures.setPicture(QStringLiteral("dairy.png"), png(Qt::blue));
        pictures.setPicture(QStringLiteral("milk.png"), png(Qt::white));
        pictures.setPicture(QStringLiteral("broken.png"), QByteArray("no image at all"));
    }
    GoodsCatalogue catalogue;
    PictureStore pictures;
};

// Receipt lines whose view starts with the name: the goods code stays in
// the line model's first column.
struct Lines
{
    // Row r holds the code 00(r + 1): two rows give 001 and 002. A test expecting 002 thus fails
    // if the screen takes the name from the first visible column instead.
    explicit Lines(int rows)
        : lines(rows, 13)
    {
        for (int r = 0; r < rows; ++r) {
            lines.setItem(r, 0, new QStandardItem(QStringLiteral("00%1").arg(r + 1)));
            lines.setItem(r, 1, new QStandardItem(QStringLiteral("Товар %1").arg(r + 1)));
        }
        proxy.setSourceModel(&lines);
        proxy.addColumn(QStringLiteral("DESCRIPTION"), QStringLiteral("Наименование"));
        proxy.addColumn(QStringLiteral("KEYCODE"), QStringLiteral("Код"));
    }
    void attach(ChequeWidget *screen) { screen->setModels(&proxy, &selection); }
    QStandardItemModel lines;
    ChequeProxyModel proxy;
    // Declared after proxy because it is built on its address; members are created in declaration
    // order and destroyed in reverse, so the selection never outlives its model.
    QItemSelectionModel selection{&proxy};
};

// Gives a layout its final size before it is loaded. The events are processed so that the child
// widgets have their real geometry when a test measures them.
template <class Layout>
std::unique_ptr<Layout> shownLayout()
{
    auto screen = std::make_unique<Layout>();
    screen->resize(1024, 768);
    screen->show();
    QCoreApplication::processEvents();
    return screen;
}

QStringList texts(const QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << list->item(i)->text();
    return result;
}

// The common catalogue check for both touch layouts: loading, touching a category, touching a
// product, then loading an empty catalogue over the filled one.
template <class Layout>
void catalogueIsListed()
{
    CatalogueFixture f;
    auto screen = shownLayout<Layout>();
    screen->loadCatalog(&f.pictures, &f.catalogue);
    EXPECT_EQ(texts(screen->categories()), QStringList({"Молочное", "Выпечка", "Пусто"}));
    EXPECT_EQ(screen->catalogue()->topLevelItem(0)->childCount(), 2) << "the unknown code is left out";
    EXPECT_FALSE(screen->categories()->item(0)->icon().isNull());
    EXPECT_TRUE(screen->categories()->item(1)->icon().isNull()) << "bytes that are no image";
    // The role carries the category's position in the catalogue, counted from 0, so the third one
    // has 2.
    EXPECT_EQ(screen->categories()->item(2)->data(Qt::StatusTipRole).toInt(), 2);

    QSignalSpy codes(screen.get(), &ChequeWidget::signalCode);
    // Calls the list's signal directly, which runs the same slots as a touch without depending on
    // where the item lies on the screen.
    screen->categories()->itemClicked(screen->categories()->item(0));
    ASSERT_EQ(texts(screen->products()), QStringList({"Молоко", "Хлеб"}));
    EXPECT_FALSE(screen->products()->item(1)->icon().isNull()) << "the default picture";
    // The product item keeps the code under which its category lists it, and that is what a touch
    // sends.
    EXPECT_EQ(screen->products()->item(1)->data(Qt::ToolTipRole).toString(), QStringLiteral("3003"));
    screen->products()->itemClicked(screen->products()->item(0));
    ASSERT_EQ(codes.count(), 1);
    // The category lists milk by its barcode, so the barcode goes out and not the goods code 1001.
    EXPECT_EQ(codes.at(0).at(0).toString(), QStringLiteral("4601234567893")) << "the code as listed";

    // An empty category must clear the products left by the one before.
    screen->categories()->itemClicked(screen->categories()->item(2));
    EXPECT_EQ(screen->products()->count(), 0);

    // Loading replaces the old content: with no categories, the lists and the caption disappear as
    // well.
    GoodsCatalogue empty;
    screen->loadCatalog(&f.pictures, &empty);
    EXPECT_EQ(screen->categories()->count(), 0);
    EXPECT_FALSE(screen->categories()->isVisible());
    EXPECT_FALSE(screen->products()->isVisible());
    EXPECT_FALSE(screen->groupCaptionLabel()->isVisible());
}

TEST(CatalogueLayouts, TouchScreenListsTheCatalogue)
{
    catalogueIsListed<ChequeWidget_TouchScreen>();
}

TEST(CatalogueLayouts, TouchScreen1ListsTheCatalogue)
{
    catalogueIsListed<ChequeWidget_TouchScreen_1>();
}

// The category column is narrow: a name wider than it is wrapped onto
// more lines beside its picture, never cut to "...".
TEST(CatalogueLayouts, ALongCategoryNameIsShownWhole)
{
    GoodsCatalogue catalogue;
    PictureStore pictures;
    catalogue.addCategory(GoodsCategory(QStringLiteral("Молочные продукты"), QString()));
    auto screen = shownLayout<ChequeWidget_TouchScreen>();
    screen->loadCatalog(&pictures, &catalogue);
    QListWidget *list = screen->categories();
    const QRect item = list->visualItemRect(list->item(0));
    // The room left for the name: the item's width less the picture and 8 pixels.
    const int textWidth = item.width() - list->iconSize().width() - 8;
    const QFontMetrics metrics(list->font());
    // A precondition: if the name fitted on one line, the wrapping check below would prove
    // nothing.
    ASSERT_GT(metrics.horizontalAdvance(list->item(0)->text()), textWidth) << "the name is wider than the column";
    EXPECT_TRUE(list->wordWrap());
    // Wraps the name into that width, with 1000 pixels of height to spare, and compares the height
    // it needs with the height the item got. A row too low would hide the last line.
    EXPECT_LE(metrics.boundingRect(QRect(0, 0, textWidth, 1000), Qt::TextWordWrap, list->item(0)->text()).height(),
              item.height());
}

// The desk hands the screen its catalogue before the window has its size:
// once it has, the category and product lists show every name whole, with
// pictures only where they leave the names their room.
template <class Layout>
void catalogueFitsTheSizeThatCameAfterIt(const QSize &size)
{
    // Declared first, so it is still there for every measurement below and is destroyed after the
    // screen.
    layoutcheck::DeskFont font;
    GoodsCatalogue catalogue;
    PictureStore pictures;
    // Runs on across both categories: 1001 and 1002 go to the first, 1003 and 1004 to the second.
    // It is raised only in addCode, after the product has been added under the same number.
    int code = 1001;
    for (const QString &name : {QStringLiteral("Молочные продукты"), QStringLiteral("Бакалея и хлеб")}) {
        GoodsCategory category(name, QStringLiteral("tile.png"));
        for (const QString &product : {QStringLiteral("Масло сливочное 82,5% 180 г"), QStringLiteral("Хлеб Бородинский 400 г")}) {
            catalogue.addProduct(goods(QString::number(code), product, QStringLiteral("tile.png")));
            category.addCode(QString::number(code++));
        }
        catalogue.addCategory(category);
    }
    pictures.setPicture(QStringLiteral("tile.png"), png(Qt::darkGreen));
    auto screen = std::make_unique<Layout>();
    // This order is the point of the test: the lists are filled while the screen has no final size
    // and have to adapt when it arrives.
    screen->loadCatalog(&pictures, &catalogue);
    screen->resize(size);
    screen->show();
    // In a tabbed layout the catalogue is on the last tab, and lists on a tab that is not current
    // are not visible. A layout without tabs skips this. The word template is needed because the
    // type of screen depends on Layout.
    if (auto *tabs = screen->template findChild<QTabWidget *>())
        tabs->setCurrentIndex(tabs->count() - 1);
    QCoreApplication::processEvents();
    // Stops here if the list is not on display, as its items would then have no meaningful
    // geometry to measure.
    ASSERT_TRUE(screen->categories()->isVisible());
    EXPECT_TRUE(layoutcheck::cutItems(screen->categories()).isEmpty())
        << size.width() << ": " << layoutcheck::cutItems(screen->categories()).join(QLatin1Char('\n')).toStdString();
    screen->categories()->itemClicked(screen->categories()->item(0));
    // The product list is filled only by the touch, so its layout has to be brought up to date
    // once more before measuring.
    QCoreApplication::processEvents();
    EXPECT_TRUE(layoutcheck::cutItems(screen->products()).isEmpty())
        << size.width() << ": " << layoutcheck::cutItems(screen->products()).join(QLatin1Char('\n')).toStdString();
}

TEST(CatalogueLayouts, TheCatalogueLoadedBeforeTheSizeFitsTheTouchScreen)
{
    // The narrow size leaves no room for pictures beside the names, the wide one does; the names
    // must be whole in both.
    for (const QSize size : {QSize(800, 600), QSize(1024, 768)})
        catalogueFitsTheSizeThatCameAfterIt<ChequeWidget_TouchScreen>(size);
}

TEST(CatalogueLayouts, TheCatalogueLoadedBeforeTheSizeFitsTheTabbedTouchScreen)
{
    for (const QSize size : {QSize(800, 600), QSize(1024, 768)})
        catalogueFitsTheSizeThatCameAfterIt<ChequeWidget_TouchScreen_1>(size);
}

// At 800 x 600 the lists are too narrow for a picture beside a name: the
// names get the whole column.
TEST(CatalogueLayouts, NarrowListsShowTheNamesWithoutPictures)
{
    CatalogueFixture f;
    auto screen = std::make_unique<ChequeWidget_TouchScreen>();
    screen->resize(800, 600);
    screen->show();
    QCoreApplication::processEvents();
    screen->loadCatalog(&f.pictures, &f.catalogue);
    ASSERT_EQ(texts(screen->categories()), QStringList({"Молочное", "Выпечка", "Пусто"}));
    // Makes sure the narrow case is really reached: the column is less than a picture plus 80
    // pixels wide. Otherwise the missing icons below would have another cause.
    ASSERT_LT(screen->categories()->viewport()->width(), screen->categories()->iconSize().width() + 80);
    // dairy.png is a valid picture and is shown at 1024 x 768, so only the width can have removed
    // it here.
    EXPECT_TRUE(screen->categories()->item(0)->icon().isNull());
    screen->categories()->itemClicked(screen->categories()->item(0));
    ASSERT_EQ(texts(screen->products()), QStringList({"Молоко", "Хлеб"}));
    // The default picture gives way to the name too.
    EXPECT_TRUE(screen->products()->item(1)->icon().isNull());
}

// Ten categories in a list 300 pixels high, a scroll range of 0 to 12.
TEST(CatalogueLayouts, CategoryArrowsPageByFiveAndStopAtTheEnds)
{
    GoodsCatalogue catalogue;
    PictureStore pictures;
    for (int i = 0; i < 10; ++i)
        catalogue.addCategory(GoodsCategory(QStringLiteral("Группа %1").arg(i), QString()));
    auto screen = shownLayout<ChequeWidget_TouchScreen>();
    // A fixed height, set before loading, makes ten categories too many for the list, so the
    // arrows appear.
    screen->categories()->setFixedHeight(300);
    screen->loadCatalog(&pictures, &catalogue);
    EXPECT_TRUE(screen->categoryUpArrow()->isVisible());
    EXPECT_TRUE(screen->categoryDownArrow()->isVisible());
    EXPECT_FALSE(screen->categoryUpArrow()->isEnabled());
    QScrollBar *bar = screen->categories()->verticalScrollBar();
    // Sets the range by hand, so the steps do not depend on the row height of the style.
    // Processing events after this could let the list compute its own range again.
    bar->setRange(0, 12);
    QList<int> values;
    for (int i = 0; i < 3; ++i) {
        screen->categoryDownArrow()->click();
        values << bar->value();
    }
    // Steps of five, cut off at the end: 0 to 5, 5 to 10, and 15 becomes 12.
    EXPECT_EQ(values, (QList<int>{5, 10, 12}));
    EXPECT_FALSE(screen->categoryDownArrow()->isEnabled());
    EXPECT_TRUE(screen->categoryUpArrow()->isEnabled());
    screen->categoryUpArrow()->click();
    screen->categoryUpArrow()->click();
    // Going up counts from where the bar stands, not from full pages: 12, 7, 2. The next step
    // would be -3 and stops at 0.
    EXPECT_EQ(bar->value(), 2);
    EXPECT_TRUE(screen->categoryUpArrow()->isEnabled());
    screen->categoryUpArrow()->click();
    EXPECT_EQ(bar->value(), 0);
    // At either end the arrow that leads further is disabled and the opposite one enabled again.
    EXPECT_FALSE(screen->categoryUpArrow()->isEnabled());
    EXPECT_TRUE(screen->categoryDownArrow()->isEnabled());
}

TEST(CatalogueLayouts, FewProductsNeedNoArrowsAndFlowDown)
{
    GoodsCatalogue catalogue;
    PictureStore pictures;
    GoodsCategory category(QStringLiteral("Четыре"), QString());
    for (int i = 0; i < 4; ++i) {
        catalogue.addProduct(goods(QStringLiteral("50%1").arg(i), QStringLiteral("Товар %1").arg(i), QString()));
        category.addCode(QStringLiteral("50%1").arg(i));
    }
    catalogue.addCategory(category);
    auto screen = shownLayout<ChequeWidget_TouchScreen>();
    // Four products fit into this height, so paging is not needed. It is set before loading and
    // before the category is touched.
    screen->products()->setFixedHeight(250);
    screen->loadCatalog(&pictures, &catalogue);
    screen->categories()->itemClicked(screen->categories()->item(0));
    EXPECT_EQ(screen->products()->count(), 4);
    EXPECT_FALSE(screen->productUpArrow()->isVisible());
    EXPECT_EQ(screen->products()->flow(), QListView::TopToBottom);
}

// Unlike the other layout, which stops at the ends, the arrows here move the current category and
// go round.
TEST(CatalogueLayouts, TouchScreen1CategoryArrowsWrapAround)
{
    GoodsCatalogue catalogue;
    PictureStore pictures;
    auto screen = shownLayout<ChequeWidget_TouchScreen_1>();
    QSignalSpy codes(screen.get(), &ChequeWidget::signalCode);
    // No category: the arrows do nothing at all.
    screen->loadCatalog(&pictures, &catalogue);
    // click() does nothing on a disabled button. Enabling the arrow by force makes sure its
    // handler runs with an empty list and copes with it.
    screen->categoryDownArrow()->setEnabled(true);
    screen->categoryDownArrow()->click();
    screen->categoryUpArrow()->setEnabled(true);
    screen->categoryUpArrow()->click();
    EXPECT_EQ(screen->categories()->currentRow(), -1);

    // Five categories, rows 0 to 4. From no current row, down gives -1 + 1 = 0; up from 0 goes to
    // 4; down from 4 returns to 0.
    for (int i = 0; i < 5; ++i)
        catalogue.addCategory(GoodsCategory(QStringLiteral("Группа %1").arg(i), QString()));
    screen->loadCatalog(&pictures, &catalogue);
    screen->categoryDownArrow()->setEnabled(true);
    screen->categoryDownArrow()->click();
    EXPECT_EQ(screen->categories()->currentRow(), 0) << "no current category counts as -1";
    screen->categoryUpArrow()->click();
    EXPECT_EQ(screen->categories()->currentRow(), 4);
    EXPECT_TRUE(screen->categoryDownArrow()->isEnabled());
    screen->categoryDownArrow()->click();
    EXPECT_EQ(screen->categories()->currentRow(), 0);
    EXPECT_TRUE(screen->categoryUpArrow()->isEnabled());
    // Moving between categories must never put goods on the receipt.
    EXPECT_EQ(codes.count(), 0);
}

TEST(CatalogueLayouts, TouchScreen1TabsAndButtons)
{
    // Captions, minimum heights and style sheets can be read without showing the screen.
    ChequeWidget_TouchScreen_1 screen;
    ASSERT_EQ(screen.tabs()->count(), 2);
    EXPECT_EQ(screen.tabs()->tabText(0), QStringLiteral("Ручной ввод"));
    EXPECT_EQ(screen.tabs()->tabText(1), QStringLiteral("Каталог товаров"));
    EXPECT_EQ(screen.tabs()->styleSheet(), QStringLiteral("QTabBar::tab { height: 40px; width: 160px; } "));
    EXPECT_EQ(screen.functionButton(QStringLiteral("Подытог"))->minimumHeight(), 120);
    EXPECT_EQ(screen.functionButton(QStringLiteral("Подытог"))->styleSheet(),
              QStringLiteral("background-color: rgb(255, 0, 0); color: rgb(0, 0, 0)"));
    // functionButton gives null for a caption the layout does not have. The two layouts differ
    // here: one has a service button and coupons, the other a reports button.
    EXPECT_EQ(screen.functionButton(QStringLiteral("Сервис")), nullptr);
    EXPECT_EQ(screen.functionButton(QStringLiteral("Купоны Manzana")), nullptr);
    ChequeWidget_TouchScreen touch;
    EXPECT_EQ(touch.functionButton(QStringLiteral("Отчёты")), nullptr);
    EXPECT_EQ(touch.functionButton(QStringLiteral("Купоны Manzana"))->styleSheet(),
              QStringLiteral("background-color: lime; color: rgb(0, 0, 0)"));
}

// Each button of a layout and the signal it gives.
TEST(TouchLayoutButtons, EachButtonEmitsItsSignal)
{
    // Pairs a caption with a pointer to the signal, so one loop checks all buttons common to both
    // layouts. A new common button needs only a new row.
    const struct { const char *text; void (ChequeWidget::*signal)(); } cases[] = {
        {"Аннуляция", &ChequeWidget::annulation},     {"Вес", &ChequeWidget::getWeight},
        {"Справка", &ChequeWidget::reference},        {"Коррекция", &ChequeWidget::recAdjust},
        {"Возврат", &ChequeWidget::signalSaleRet},   {"Чековые операции", &ChequeWidget::signalChequeOpers},
        {"ДЯ", &ChequeWidget::moneyDrawer},           {"Подытог", &ChequeWidget::signalSubTotal},
        {"Вход", &ChequeWidget::signalLogin},         {"Выход", &ChequeWidget::exit},
        {"Лояльность Супра", &ChequeWidget::signalStartSupra},
    };
    ChequeWidget_TouchScreen touch;
    ChequeWidget_TouchScreen_1 touch1;
    // The casts give both screens the same pointer type, which the braced list needs.
    for (CatalogueChequeWidget *screen : {static_cast<CatalogueChequeWidget *>(&touch),
                                          static_cast<CatalogueChequeWidget *>(&touch1)}) {
        for (const auto &c : cases) {
            // A new spy for each row, so the count of 1 belongs to this click alone.
            QSignalSpy spy(screen, c.signal);
            QPushButton *button = screen->functionButton(QString::fromUtf8(c.text));
            ASSERT_NE(button, nullptr) << c.text;
            button->click();
            EXPECT_EQ(spy.count(), 1) << c.text;
        }
    }
    QSignalSpy reports(&touch, &ChequeWidget::goToReports);
    // The service button is this layout's way to the reports.
    touch.functionButton(QStringLiteral("Сервис"))->click();
    touch1.functionButton(QStringLiteral("Отчёты"))->click();
    EXPECT_EQ(reports.count(), 1);
    QSignalSpy coupons(&touch, &ChequeWidget::signalManzanaCoupons);
    touch.functionButton(QStringLiteral("Купоны Manzana"))->click();
    EXPECT_EQ(coupons.count(), 1);
    EXPECT_EQ(touch1.modeTextLabel()->text(), QStringLiteral("Возврат"));
}

TEST(TouchLayoutButtons, QuantityProductAndRepeat)
{
    Lines empty(0);
    auto screen = std::make_unique<ChequeWidget_TouchScreen_1>();
    // The model is attached even without lines, because repeat asks it for the last one.
    empty.attach(screen.get());
    QSignalSpy quantities(screen.get(), &ChequeWidget::signalQuantity);
    QSignalSpy codes(screen.get(), &ChequeWidget::signalCode);
    QSignalSpy idle(screen.get(), &ChequeWidget::signalRestartIddleTimer);
    screen->functionButton(QStringLiteral("Количество"))->click();
    ASSERT_EQ(quantities.count(), 1);
    // Quantity counts thousandths: one unit is 1000, and the key 2 below gives 2000.
    EXPECT_EQ(quantities.at(0).at(0).value<Quantity>(), Quantity(1000)) << "an empty line is one unit";

    screen->numPad()->numPad()->slotNumClicked(2);
    screen->functionButton(QStringLiteral("Количество"))->click();
    EXPECT_EQ(quantities.at(1).at(0).value<Quantity>(), Quantity(2000));
    // Using the number consumes it. The code line and the keypad hold the same input, so both must
    // be empty, or the next digit would be added to the old number.
    EXPECT_TRUE(screen->codeLine()->text().isEmpty());
    EXPECT_TRUE(screen->numPad()->text().isEmpty());

    screen->numPad()->numPad()->slotNumClicked(7);
    screen->functionButton(QStringLiteral("Повтор"))->click();
    EXPECT_EQ(codes.count(), 0) << "an empty receipt repeats nothing";
    // The 7 typed before is dropped, although nothing was repeated.
    EXPECT_TRUE(screen->codeLine()->text().isEmpty());

    screen->codeLine()->setText(QStringLiteral("3003"));
    // Return sends the code and empties the line, which is why the product button after it finds
    // nothing to send.
    QTest::keyClick(screen->codeLine(), Qt::Key_Return);
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes.at(0).at(0).toString(), QStringLiteral("3003"));
    screen->functionButton(QStringLiteral("Товар"))->click();
    ASSERT_EQ(codes.count(), 2);
    EXPECT_TRUE(codes.at(1).at(0).toString().isEmpty()) << "also an empty code";
    // Four button clicks and one Return came before; a lower bound leaves room for further
    // restarts.
    EXPECT_GE(idle.count(), 5);

    // The last line's goods code, though the view shows the name first.
    Lines two(2);
    // Replaces the empty receipt on the same screen, so repeat has to read the model now attached.
    two.attach(screen.get());
    screen->functionButton(QStringLiteral("Повтор"))->click();
    ASSERT_EQ(codes.count(), 3);
    EXPECT_EQ(codes.at(2).at(0).toString(), QStringLiteral("002"));

    ChequeWidget_TouchScreen touch;
    // This layout does not look up the code itself: it only reports the wish to repeat, and so
    // needs no receipt attached here.
    QSignalSpy repeats(&touch, &ChequeWidget::signalRepeat);
    touch.functionButton(QStringLiteral("Повтор"))->click();
    EXPECT_EQ(repeats.count(), 1);
}

// Three lines, rows 0 to 2, and four clicks: no row to 0, up to 2, down to 0, down to 1. The
// arrows move the table's current index.
TEST(TouchLayoutButtons, LineArrowsWrapAtBothEnds)
{
    Lines three(3);
    ChequeWidget_TouchScreen screen;
    three.attach(&screen);
    QPushButton *down = screen.functionButton(QStringLiteral("Вниз"));
    QPushButton *up = screen.functionButton(QStringLiteral("Вверх"));
    down->click();
    EXPECT_EQ(screen.chequeTable()->currentIndex().row(), 0) << "no current line: the first";
    up->click();
    EXPECT_EQ(screen.chequeTable()->currentIndex().row(), 2) << "from the first to the last";
    down->click();
    EXPECT_EQ(screen.chequeTable()->currentIndex().row(), 0) << "from the last to the first";
    down->click();
    EXPECT_EQ(screen.chequeTable()->currentIndex().row(), 1);
}

TEST(Zk2wLayout, OkSendsTheLineAndCorrectionTheSelectedLinesCode)
{
    Lines two(2);
    ChequeWidget_ZK2WScreen screen;
    two.attach(&screen);
    QSignalSpy codes(&screen, &ChequeWidget::signalCode);
    QSignalSpy adjust(&screen, &ChequeWidget::recAdjust);
    // Both signals write into one list, because two separate spies could count them but not tell
    // which came first. The correction must be announced before the code it applies to.
    QList<QVariant> order;
    QObject::connect(&screen, &ChequeWidget::recAdjust, [&] { order << QStringLiteral("recAdjust"); });
    QObject::connect(&screen, &ChequeWidget::signalCode, [&](const QString &code) { order << code; });

    screen.functionButton(QStringLiteral("Коррекция"))->click();
    EXPECT_EQ(order, (QList<QVariant>{QStringLiteral("recAdjust"), QString()})) << "no line selected";
    screen.chequeTable()->selectRow(1);
    screen.functionButton(QStringLiteral("Коррекция"))->click();
    // Skips the two entries of the first click. The selected row 1 has the code 002.
    EXPECT_EQ(order.mid(2), (QList<QVariant>{QStringLiteral("recAdjust"), QStringLiteral("002")}));

    screen.numPad()->numPad()->slotNumClicked(5);
    // Done sends the line as a code and empties it; done on an empty line sends an empty code.
    screen.numPad()->slotDone();
    EXPECT_EQ(codes.last().at(0).toString(), QStringLiteral("5"));
    EXPECT_TRUE(screen.codeLine()->text().isEmpty());
    screen.numPad()->slotDone();
    EXPECT_TRUE(codes.last().at(0).toString().isEmpty());
    screen.numPad()->numPad()->slotNumClicked(8);
    EXPECT_EQ(screen.codeLine()->text(), QStringLiteral("8")) << "a new number";

    // Taken while the 8 is still in the line: the three buttons must neither send it nor book
    // cash.
    const int before = codes.count();
    QSignalSpy cashIn(&screen, &ChequeWidget::cashIn);
    for (const char *text : {"Да", "Нет", "Возврат"})
        screen.functionButton(QString::fromUtf8(text))->click();
    EXPECT_FALSE(screen.functionButton(QStringLiteral("Возврат"))->isEnabled());
    EXPECT_EQ(codes.count(), before);
    EXPECT_EQ(cashIn.count(), 0);
    // One for each of the two correction clicks.
    EXPECT_EQ(adjust.count(), 2);
    // The subtotal button is taller here than the 120 of the tabbed touch layout.
    EXPECT_EQ(screen.functionButton(QStringLiteral("Подытог"))->minimumHeight(), 180);
}

} // namespace
