#include "ui/chequewidget_touchscreen.h"

#include "ui/widgets/numpadwidget.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace {

// A list's room for a name of two short words a line, without its picture.
constexpr int kListMinimumWidth = 100;
// A key's least width beside its text, and the least a finger needs.
constexpr int kKeyPadding = 16;
constexpr int kKeyMinimumWidth = 60;

} // namespace

ChequeWidget_TouchScreen::ChequeWidget_TouchScreen(QWidget *parent)
    : CatalogueChequeWidget(NumPadWidget::defaultButtons, NumPadWidget::Right, false, parent)
{
    QPushButton *supra = makeTouchButton(tr("Лояльность Супра"), Green);
    supra->hide();
    QPushButton *manzana = makeTouchButton(tr("Купоны Manzana"), Lime);
    manzana->hide();

    auto *top = new QHBoxLayout;
    top->addLayout(cashierRow());
    top->addWidget(makeTouchButton(tr("Вход"), Orange));
    top->addWidget(makeTouchButton(tr("Выход"), Orange));

    auto *code = new QHBoxLayout;
    code->addWidget(modeLabel, 1);
    code->addWidget(codeEdit, 5);

    auto *keys = new QHBoxLayout;
    keys->addLayout(columnOf({makeTouchButton(tr("Количество"), Blue), makeTouchButton(tr("Вес"), Blue),
                            makeTouchButton(tr("Справка"), Blue), makeTouchButton(tr("Сервис"), Blue)}));
    keys->addLayout(keypad->buttonLayout());
    keys->addLayout(columnOf({makeTouchButton(tr("Вверх"), Green), makeTouchButton(tr("Вниз"), Green),
                            makeTouchButton(tr("Товар"), Green), makeTouchButton(tr("Повтор"), Green)}));
    auto *grid = new QGridLayout;
    grid->addWidget(makeTouchButton(tr("Возврат"), Green), 0, 0);
    grid->addWidget(makeTouchButton(tr("ДЯ"), Green), 0, 1);
    grid->addWidget(makeTouchButton(tr("Чековые операции"), Green), 1, 0, 1, 2);
    grid->addWidget(makeTouchButton(tr("Подытог"), Red, 120), 2, 0, 4, 2);
    keys->addLayout(grid);

    auto *receipt = new QVBoxLayout;
    // The lines get every pixel the buttons leave, as in the one-column layout.
    receipt->setSpacing(0);
    receipt->addLayout(top);
    receipt->addLayout(totalsRow(false));
    receipt->addWidget(table);
    receipt->addLayout(code);
    receipt->addLayout(rowOf({makeTouchButton(tr("Аннуляция"), Blue), makeTouchButton(tr("Коррекция"), Green), supra,
                            manzana}));
    receipt->addLayout(keys);

    categoryList->setMaximumWidth(200);
    // At 800 x 600 the catalogue's names need more than the room the keys
    // leave at the style's button width: the keys give up what their short
    // texts do not use.
    categoryList->setMinimumWidth(kListMinimumWidth);
    productList->setMinimumWidth(kListMinimumWidth);
    for (QPushButton *key : findChildren<QPushButton *>())
        key->setMinimumWidth(qMax(kKeyMinimumWidth, QFontMetrics(key->font()).horizontalAdvance(key->text()) + kKeyPadding));
    goodsCaption->setMinimumHeight(40);
    auto *catalogueColumn = new QVBoxLayout;
    catalogueColumn->addLayout(rowOf({groupCaption, goodsCaption}));
    auto *lists = new QHBoxLayout;
    lists->addLayout(columnOf({categoryUp, categoryList, categoryDown}));
    lists->addLayout(columnOf({productUp, productList, productDown}));
    catalogueColumn->addLayout(lists);

    auto *screen = new QHBoxLayout;
    screen->addLayout(receipt);
    screen->addLayout(catalogueColumn);
    installScreenLayout(screen);
    connectCatalogue();
}

void ChequeWidget_TouchScreen::showManzanaButton()
{
    functionButton(tr("Купоны Manzana"))->show();
}

void ChequeWidget_TouchScreen::repeatLastProduct()
{
    emit signalRepeat();
}
