/*
 * Turns a goods catalogue into touchable lists and sends the code of a touched or typed product on
 * as a signal. loadCatalog reads categories and products into catalogueTree, and the two lists
 * hold the names plus an index back into that tree. Touching a category sets currentCategory and
 * fills the product list; touching a product emits signalCode with the code kept on its item. A
 * resize refits the items from the same tree, so tree, lists and currentCategory have to change
 * together. The constructor connects none of the buttons or lists: connectCatalogue has to run
 * before touches have an effect.
 */
#include "ui/cataloguechequewidget.h"

#include "receipt/goodscatalogue.h"
#include "receipt/goodscategory.h"
#include "receipt/picturestore.h"
#include "ui/models/chequeproxymodel.h"
#include "ui/widgets/numpadwidget.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Also the unit of the paging arithmetic: fitItems gives items this height, and fitCategories and
// showSubCategories multiply it by the item count to see whether a list overflows.
constexpr int kRowHeight = 50;
constexpr int kPageStep = 5;
const QSize kIconSize(48, 48);
// Below this much room beside the picture a name would show only "…": a
// narrow list shows the names alone.
constexpr int kMinTextWidth = 80;

// Answers for the whole list at once: in a list that flows downwards, a single word too wide takes
// the pictures from every item.
bool roomForPictures(const QListWidget *list)
{
    // A list across the screen keeps them.
    if (list->flow() == QListView::LeftToRight)
        return true;
    if (list->viewport()->width() < kIconSize.width() + kMinTextWidth)
        return false;
    // Beside a picture every word of every name still has its room: the
    // item's text and picture each keep the style's margins.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    // With a viewport of 200 and a margin of 3 the room is 200 - 48 - 12 = 140, so a word 150 wide
    // drops the pictures.
    const int room = list->viewport()->width() - kIconSize.width() - 4 * margin;
    const QFontMetrics metrics(list->font());
    // Names wrap at spaces, so the widest single word counts, not the length of the whole name.
    for (int i = 0; i < list->count(); ++i)
        for (const QString &word : list->item(i)->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (metrics.horizontalAdvance(word) > room)
                return false;
    return true;
}

// Bytes that do not decode leave the pixmap null, and the result is then a null icon rather than
// an error.
QIcon iconFromBytes(const QByteArray &bytes)
{
    QPixmap pixmap;
    pixmap.loadFromData(bytes);
    return QIcon(pixmap);
}

// The text goes only to the push button. A push button stays hidden until fitCategories or
// showSubCategories finds its list too long and shows it.
QAbstractButton *arrowButton(bool tool, Qt::ArrowType arrow, const QString &text, QWidget *parent)
{
    if (tool) {
        auto *button = new QToolButton(parent);
        button->setArrowType(arrow);
        return button;
    }
    auto *button = new QPushButton(text, parent);
    button->setMinimumHeight(kRowHeight);
    button->hide();
    return button;
}

// The vertical scroll bar is out of sight but still holds the position: pageDown and pageUp move
// the list by setting its value.
void setUpList(QListWidget *list)
{
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    list->verticalScrollBar()->hide();
}

} // namespace

CatalogueChequeWidget::CatalogueChequeWidget(const QList<int> &keypadButtons, int keypadArrangement,
                                             bool toolArrows, QWidget *parent)
    : TouchChequeWidget(keypadButtons, keypadArrangement, true, parent)
{
    // Has no parent, so the destructor must delete it. Column 0 holds the name; column 1 holds a
    // category's picture bytes but a product's code; column 2 holds a product's picture bytes.
    catalogueTree = new QTreeWidget;
    catalogueTree->setColumnCount(3);
    categoryList = new QListWidget(this);
    categoryList->setIconSize(kIconSize);
    // A narrow column: a long category name goes on a second line, not cut.
    categoryList->setWordWrap(true);
    setUpList(categoryList);
    productList = new QListWidget(this);
    // With wrapping, the left-to-right flow that showSubCategories sets for a long list continues
    // on further rows, so it scrolls vertically as the paging expects.
    productList->setWrapping(true);
    setUpList(productList);
    groupCaption = new QLabel(tr("Группа"), this);
    goodsCaption = new QLabel(tr("Товары"), this);
    goodsCaption->setWordWrap(true);
    categoryUp = arrowButton(toolArrows, Qt::LeftArrow, tr("Вверх"), this);
    categoryDown = arrowButton(toolArrows, Qt::RightArrow, tr("Вниз"), this);
    productUp = arrowButton(toolArrows, Qt::UpArrow, tr("Вверх"), this);
    productDown = arrowButton(toolArrows, Qt::DownArrow, tr("Вниз"), this);
    // The desk loads the catalogue before the screen has its size: the
    // items follow the lists' sizes as they come.
    categoryList->viewport()->installEventFilter(this);
    productList->viewport()->installEventFilter(this);
}

CatalogueChequeWidget::~CatalogueChequeWidget()
{
    delete catalogueTree;
}

// Call it once: a second call would double the connections, and one touch would then send its code
// twice.
void CatalogueChequeWidget::connectCatalogue()
{
    connect(codeEdit, &QLineEdit::returnPressed, this, &CatalogueChequeWidget::addProductByCode);
    connect(categoryList, &QListWidget::itemClicked, this, &CatalogueChequeWidget::showSubCategories);
    connect(productList, &QListWidget::itemClicked, this, &CatalogueChequeWidget::addProductToReceipt);
    connect(table, &QTableView::clicked, this, &CatalogueChequeWidget::selectedNewRow);
    connect(categoryUp, &QAbstractButton::clicked, this, &CatalogueChequeWidget::categoriesUpButtonPressd);
    connect(categoryDown, &QAbstractButton::clicked, this, &CatalogueChequeWidget::categoriesDownButtonPressd);
    connect(productUp, &QAbstractButton::clicked, this, &CatalogueChequeWidget::itemUpButtonPressd);
    connect(productDown, &QAbstractButton::clicked, this, &CatalogueChequeWidget::itemDownButtonPressd);
    // A caption for which functionButton returns null is skipped. The repeatLastProduct pointer is
    // virtual, so the press reaches the layout's own override.
    const struct { const char *text; void (CatalogueChequeWidget::*slot)(); } own[] = {
        {"Товар", &CatalogueChequeWidget::addProductByCode},
        {"Повтор", &CatalogueChequeWidget::repeatLastProduct}, {"Возврат", &CatalogueChequeWidget::saleRetSlot},
    };
    for (const auto &c : own) {
        if (QPushButton *button = functionButton(tr(c.text)))
            connect(button, &QPushButton::clicked, this, c.slot);
    }
    connectSignalButtons();
}

void CatalogueChequeWidget::showSupraButton()
{
    if (QPushButton *button = functionButton(tr("Лояльность Супра")))
        button->show();
}

// Can be called again for a new catalogue, since everything old is cleared first. With either
// pointer null the lists stay empty and showCategories is not reached, so the visibility of
// captions and lists does not change.
void CatalogueChequeWidget::loadCatalog(PictureStore *pictures, GoodsCatalogue *goods)
{
    categoryList->clear();
    productList->clear();
    catalogueTree->clear();
    // Clearing the tree deleted the item this pointed to; eventFilter would otherwise read a
    // dangling pointer at the next resize.
    currentCategory = nullptr;
    if (!pictures || !goods)
        return;
    const QList<GoodsCategory> list = goods->categories();
    for (const GoodsCategory &category : list) {
        auto *top = new QTreeWidgetItem;
        top->setText(0, category.name());
        top->setData(1, Qt::DisplayRole, pictures->picture(category.pictureName()));
        for (const QString &code : category.codes()) {
            // A barcode match wins; the product code is tried only when no barcode fits.
            ProductMatch match = goods->productByBarcode(code);
            if (match.goods.code.isEmpty())
                match = goods->productByCode(code);
            // A code that matches neither way gets no child, so child indexes count only the
            // products found. A category may end up with no children and is still listed.
            if (match.goods.code.isEmpty())
                continue;
            auto *child = new QTreeWidgetItem(top);
            child->setText(0, match.goods.name);
            // Keeps the code as the category lists it, not the one in the match; this is the
            // string a touch later sends.
            child->setText(1, code);
            child->setData(2, Qt::DisplayRole, pictures->picture(match.goods.pictureName));
        }
        catalogueTree->addTopLevelItem(top);
    }
    showCategories();
}

// Appends to the category list without clearing it, so the list must be empty on entry, as
// loadCatalog leaves it.
void CatalogueChequeWidget::showCategories()
{
    const int n = catalogueTree->topLevelItemCount();
    QWidget *const catalogueWidgets[] = {groupCaption, goodsCaption, categoryList, productList};
    for (QWidget *w : catalogueWidgets)
        w->setVisible(n > 0);
    if (n == 0)
        return;
    for (int i = 0; i < n; ++i) {
        auto *item = new QListWidgetItem(catalogueTree->topLevelItem(i)->text(0), categoryList);
        // The index of the category in the tree, by which fitItems and showSubCategories find
        // their way back from the list item.
        item->setData(Qt::StatusTipRole, i);
    }
    // A freshly filled list stands at its top, so only the way down is open. When it is not paged
    // the arrows are hidden and their state does not matter.
    if (fitCategories()) {
        categoryUp->setEnabled(false);
        categoryDown->setEnabled(true);
    }
}

// A null parent means the items stand for top-level categories. Pictures are decoded anew on each
// call, because an earlier fit in a narrower list may have removed them.
void CatalogueChequeWidget::fitItems(QListWidget *list, int pictureColumn, const QTreeWidgetItem *parent)
{
    const bool pictures = roomForPictures(list);
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        const int entry = item->data(Qt::StatusTipRole).toInt();
        const QTreeWidgetItem *source = parent ? parent->child(entry) : catalogueTree->topLevelItem(entry);
        // No picture at all, not an empty one: an empty one keeps its room.
        if (pictures && source)
            item->setIcon(iconFromBytes(source->data(pictureColumn, Qt::DisplayRole).toByteArray()));
        else
            item->setData(Qt::DecorationRole, QVariant());
        item->setSizeHint(QSize(list->width(), kRowHeight));
    }
}

bool CatalogueChequeWidget::fitCategories()
{
    fitItems(categoryList, 1, nullptr);
    // Paged when the categories go on beyond the list in the way it flows: a
    // strip across shows one list-wide category at a time.
    const bool across = categoryList->flow() == QListView::LeftToRight;
    // Downwards, a height of 400 holds 8 categories (8 * 50 = 400) and pages from the ninth.
    // Across, room and extent are both the list's width, so two categories already page.
    const int room = across ? categoryList->width() : categoryList->height();
    const int extent = across ? categoryList->width() : kRowHeight;
    const bool paged = room < categoryList->count() * extent;
    categoryUp->setVisible(paged);
    categoryDown->setVisible(paged);
    return paged;
}

// A null item just empties the product list and leaves no current category.
void CatalogueChequeWidget::showSubCategories(QListWidgetItem *item)
{
    productList->clear();
    currentCategory = item ? catalogueTree->topLevelItem(item->data(Qt::StatusTipRole).toInt()) : nullptr;
    if (!currentCategory)
        return;
    productList->setIconSize(kIconSize);
    productList->setWordWrap(true);
    const int n = currentCategory->childCount();
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem *product = currentCategory->child(i);
        auto *entry = new QListWidgetItem(product->text(0), productList);
        entry->setData(Qt::StatusTipRole, i);
        // The code travels with the item here, and addProductToReceipt reads it back from this
        // role.
        entry->setData(Qt::ToolTipRole, product->text(1));
    }
    const bool paged = productList->height() < n * kRowHeight;
    productUp->setVisible(paged);
    productDown->setVisible(paged);
    if (paged) {
        productUp->setEnabled(false);
        productDown->setEnabled(true);
        // Items are as wide as the list, so this flow still puts one on each row, but the rows run
        // on downwards beyond the visible height.
        productList->setFlow(QListView::LeftToRight);
    } else {
        productList->setFlow(QListView::TopToBottom);
    }
    // Must follow setFlow: roomForPictures reads the flow, and a paged list keeps its pictures
    // whatever its width.
    fitItems(productList, 2, currentCategory);
}

bool CatalogueChequeWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The product list gets only new item widths and pictures here; its flow and arrows are
    // settled in showSubCategories.
    if (event->type() == QEvent::Resize) {
        if (watched == categoryList->viewport())
            fitCategories();
        else if (watched == productList->viewport() && currentCategory)
            fitItems(productList, 2, currentCategory);
    }
    // The resize is passed on, not consumed, so the viewport can still handle it.
    return TouchChequeWidget::eventFilter(watched, event);
}

void CatalogueChequeWidget::addProductToReceipt(QListWidgetItem *item)
{
    emit signalRestartIddleTimer();
    if (item)
        emit signalCode(item->data(Qt::ToolTipRole).toString());
}

void CatalogueChequeWidget::addProductByCode()
{
    emit signalRestartIddleTimer();
    // The text has to be sent before clearEntry runs.
    emit signalCode(codeEdit->text());
    clearEntry();
}

void CatalogueChequeWidget::saleRetSlot()
{
    modeLabel->setText(tr("Возврат"));
    emit signalSaleRet();
}

void CatalogueChequeWidget::pageDown(QListWidget *list, QAbstractButton *up, QAbstractButton *down)
{
    QScrollBar *bar = list->verticalScrollBar();
    const int v = bar->value();
    // Stops at the end instead of overshooting: with a maximum of 12 the presses go 0, 5, 10, 12,
    // and the last one disables the down arrow.
    bar->setValue(v + kPageStep < bar->maximum() ? v + kPageStep : bar->maximum());
    if (bar->value() == bar->maximum())
        down->setEnabled(false);
    up->setEnabled(true);
}

// The mirror of pageDown: from 12 the presses go 7, 2, 0, and reaching the minimum disables the up
// arrow. Any press up reopens the way down.
void CatalogueChequeWidget::pageUp(QListWidget *list, QAbstractButton *up, QAbstractButton *down)
{
    QScrollBar *bar = list->verticalScrollBar();
    const int v = bar->value();
    bar->setValue(bar->minimum() < v - kPageStep ? v - kPageStep : bar->minimum());
    if (bar->value() == bar->minimum())
        up->setEnabled(false);
    down->setEnabled(true);
}

void CatalogueChequeWidget::categoriesDownButtonPressd()
{
    emit signalRestartIddleTimer();
    pageDown(categoryList, categoryUp, categoryDown);
}

void CatalogueChequeWidget::categoriesUpButtonPressd()
{
    emit signalRestartIddleTimer();
    pageUp(categoryList, categoryUp, categoryDown);
}

void CatalogueChequeWidget::itemDownButtonPressd()
{
    emit signalRestartIddleTimer();
    pageDown(productList, productUp, productDown);
}

void CatalogueChequeWidget::itemUpButtonPressd()
{
    emit signalRestartIddleTimer();
    pageUp(productList, productUp, productDown);
}
