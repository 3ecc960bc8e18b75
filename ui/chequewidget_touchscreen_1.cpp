/*
 * Builds a two-part touch screen: the receipt with its line arrows and action keys on one side,
 * and a tab widget beside it with manual entry on one page and the goods catalogue on the other.
 * The constructor arranges the widgets inherited from the base class together with the buttons it
 * makes, and calls connectCatalogue() last, once they all exist. Afterwards the slots do the work:
 * a repeat sends the last receipt line's code through signalCode, and both category arrows go
 * through stepCategory(), which moves the selection in a ring and shows the subcategories of the
 * new category.
 */
#include "ui/chequewidget_touchscreen_1.h"

#include "ui/models/chequeproxymodel.h"
#include "ui/widgets/numpadwidget.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

ChequeWidget_TouchScreen_1::ChequeWidget_TouchScreen_1(QWidget *parent)
    : CatalogueChequeWidget({NumPadWidget::RemoveLastDigit, NumPadWidget::Reset}, NumPadWidget::Below, true, parent)
{
    // Starts hidden but gets its place in the manual page's row below. A hidden widget takes no
    // room in a Qt layout, so the row closes up until the button is shown.
    QPushButton *supra = makeTouchButton(tr("Лояльность Супра"), Green);
    supra->hide();

    auto *top = new QHBoxLayout;
    top->addLayout(cashierRow());
    top->addWidget(makeTouchButton(tr("Вход"), Orange));
    top->addWidget(makeTouchButton(tr("Выход"), Orange));

    auto *lineUp = new QToolButton(this);
    lineUp->setArrowType(Qt::UpArrow);
    lineUp->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto *lineDown = new QToolButton(this);
    lineDown->setArrowType(Qt::DownArrow);
    lineDown->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    connect(lineUp, &QToolButton::clicked, this, &ChequeWidget_TouchScreen_1::upSlot);
    connect(lineDown, &QToolButton::clicked, this, &ChequeWidget_TouchScreen_1::downSlot);

    auto *grid = new QGridLayout;
    grid->addWidget(makeTouchButton(tr("Вес"), Blue), 0, 0);
    grid->addWidget(makeTouchButton(tr("Товарный чек"), Blue), 0, 1);
    grid->addWidget(makeTouchButton(tr("Справка"), Blue), 0, 2);
    grid->addWidget(makeTouchButton(tr("Аннуляция"), Green), 1, 0);
    grid->addWidget(makeTouchButton(tr("Коррекция"), Green), 1, 1);
    grid->addWidget(makeTouchButton(tr("Возврат"), Green), 1, 2);
    // Spans both key rows and two columns, so it stands beside the six small keys at their full
    // height.
    grid->addWidget(makeTouchButton(tr("Подытог"), Red, 120), 0, 3, 2, 2);

    auto *receipt = new QVBoxLayout;
    receipt->addLayout(top);
    receipt->addLayout(totalsRow(false));
    receipt->addLayout(rowOf({lineUp, lineDown}));
    receipt->addWidget(table);
    receipt->addLayout(grid);

    auto *manualPage = new QWidget;
    auto *manual = new QVBoxLayout(manualPage);
    manual->setSpacing(0);
    manual->setContentsMargins(0, 0, 0, 0);
    auto *code = new QHBoxLayout;
    code->addWidget(modeLabel, 1);
    code->addWidget(codeEdit, 3);
    manual->addLayout(code);
    manual->addLayout(keypad->buttonLayout());
    QHBoxLayout *entry = rowOf({makeTouchButton(tr("Количество"), Blue), makeTouchButton(tr("Товар"), Blue),
                                makeTouchButton(tr("Повтор"), Blue)});
    entry->setSpacing(0);
    entry->setContentsMargins(0, 0, 0, 0);
    manual->addLayout(entry);
    // The stretch takes the spare height, which keeps the entry keys up against the keypad and the
    // remaining buttons at the bottom.
    manual->addStretch();
    manual->addLayout(rowOf({makeTouchButton(tr("Чековые операции"), Green), supra}));
    QVBoxLayout *reports = columnOf({makeTouchButton(tr("Отчёты"), Green)});
    reports->setSpacing(0);
    reports->setContentsMargins(0, 0, 0, 0);
    manual->addLayout(reports);
    manual->addWidget(makeTouchButton(tr("ДЯ"), Green));

    auto *cataloguePage = new QWidget;
    auto *catalogueBox = new QVBoxLayout(cataloguePage);
    groupCaption->setFrameShape(QFrame::Box);
    goodsCaption->setFrameShape(QFrame::Box);
    catalogueBox->addWidget(groupCaption);
    categoryUp->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    categoryDown->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    categoryList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    categoryList->setFlow(QListView::LeftToRight);
    catalogueBox->addLayout(rowOf({categoryUp, categoryList, categoryDown}));
    productUp->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    productDown->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    productList->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    catalogueBox->addLayout(columnOf({goodsCaption, productUp, productList, productDown}));

    // The tabs have to be added before the style sheet is set, because count() is a divisor there
    // and is 0 until then. With two tabs, a parentless widget's initial width of 640 gives 640 / 4
    // = 160 pixels a tab.
    tabWidget = new QTabWidget;
    tabWidget->setUsesScrollButtons(false);
    tabWidget->addTab(manualPage, tr("Ручной ввод"));
    tabWidget->addTab(cataloguePage, tr("Каталог товаров"));
    // Sized once, while the tab widget still has the width of an unplaced widget.
    tabWidget->setStyleSheet(QStringLiteral("QTabBar::tab { height: 40px; width: %1px; } ")
                                 .arg(tabWidget->width() / (2 * tabWidget->count())));

    auto *screen = new QHBoxLayout;
    screen->addLayout(receipt, 1);
    screen->addWidget(tabWidget, 0);
    installScreenLayout(screen);
    connectCatalogue();
}

void ChequeWidget_TouchScreen_1::repeatLastProduct()
{
    // The proxy is null until the models are set, and an empty receipt has no line to repeat; in
    // both cases only the entry is cleared.
    if (proxy && proxy->rowCount() > 0)
        emit signalCode(lineCode(proxy->rowCount() - 1));
    clearEntry();
}

void ChequeWidget_TouchScreen_1::stepCategory(int step)
{
    emit signalRestartIddleTimer();
    // Without a category there is nothing to step to.
    const int n = categoryList->count();
    if (n == 0)
        return;
    const int current = categoryList->currentRow();
    // Adding n keeps the left side of % from going negative. With 5 categories, a step down from
    // row 4 gives (4 + 5 + 1) % 5 = 0, and a step up from row 0 gives (0 + 5 - 1) % 5 = 4.
    categoryList->setCurrentRow((current + n + step) % n);
    showSubCategories(categoryList->currentItem());
}

void ChequeWidget_TouchScreen_1::categoriesDownButtonPressd()
{
    stepCategory(1);
    // The ring has no end, so after a step down the way up is open as well.
    categoryUp->setEnabled(true);
}

void ChequeWidget_TouchScreen_1::categoriesUpButtonPressd()
{
    stepCategory(-1);
    categoryDown->setEnabled(true);
}
