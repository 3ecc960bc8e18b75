#pragma once

#include "ui/touchchequewidget.h"

class QAbstractButton;
class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

// What the two touch layouts with a goods catalogue share: the catalogue
// read into a tree, the category list, the product list of the touched
// category with their paging arrows, and the function buttons' slots that
// send codes. Each layout places these widgets itself.
class CatalogueChequeWidget : public TouchChequeWidget
{
    Q_OBJECT

public:
    ~CatalogueChequeWidget() override;

    void loadCatalog(PictureStore *pictures, GoodsCatalogue *catalogue) override;
    void showSupraButton() override;

    QTreeWidget *catalogue() const { return catalogueTree; }
    QListWidget *categories() const { return categoryList; }
    QListWidget *products() const { return productList; }
    QLabel *groupCaptionLabel() const { return groupCaption; }
    QLabel *goodsCaptionLabel() const { return goodsCaption; }
    QAbstractButton *categoryUpArrow() const { return categoryUp; }
    QAbstractButton *categoryDownArrow() const { return categoryDown; }
    QAbstractButton *productUpArrow() const { return productUp; }
    QAbstractButton *productDownArrow() const { return productDown; }

protected slots:
    // A category touched: its products fill the product list.
    void showSubCategories(QListWidgetItem *item);
    void addProductToReceipt(QListWidgetItem *item);
    void addProductByCode();
    void saleRetSlot();
    virtual void repeatLastProduct() = 0;
    // Paging of the category list by five steps of its scroll bar.
    virtual void categoriesDownButtonPressd();
    virtual void categoriesUpButtonPressd();
    void itemDownButtonPressd();
    void itemUpButtonPressd();

protected:
    // Arrow tool buttons for the catalogue (left and right for the
    // categories), or plain "Вверх" and "Вниз" buttons hidden at start.
    CatalogueChequeWidget(const QList<int> &keypadButtons, int keypadArrangement, bool toolArrows,
                          QWidget *parent);

    // Every category of the tree in the category list.
    void showCategories();
    // The category list's items and arrows for its size; true when it pages.
    bool fitCategories();
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Connects the code line, the keypad, the lists, the table and the arrows.
    void connectCatalogue();

    QTreeWidget *catalogueTree = nullptr;
    QTreeWidgetItem *currentCategory = nullptr;
    QListWidget *categoryList = nullptr;
    QListWidget *productList = nullptr;
    QLabel *groupCaption = nullptr;
    QLabel *goodsCaption = nullptr;
    QAbstractButton *categoryUp = nullptr;
    QAbstractButton *categoryDown = nullptr;
    QAbstractButton *productUp = nullptr;
    QAbstractButton *productDown = nullptr;

private:
    // Each item as wide as the list, with its picture (from the tree's
    // column, of the parent's children or the top level) where a name
    // keeps its room beside one.
    void fitItems(QListWidget *list, int pictureColumn, const QTreeWidgetItem *parent);
    void pageDown(QListWidget *list, QAbstractButton *up, QAbstractButton *down);
    void pageUp(QListWidget *list, QAbstractButton *up, QAbstractButton *down);
};
