#include "ui/widgets/menuwidget_touchscreen.h"

#include "ui/widgets/escapekey.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char kItemData[] = "itemData";
constexpr int kButtonHeight = 60;
} // namespace

MenuWidget_TouchScreen::MenuWidget_TouchScreen(QWidget *parent)
    : MenuWidget(parent)
{
    auto *backButton = new QPushButton(tr("Назад"), this);
    backButton->setMinimumHeight(kButtonHeight);
    backButton->setProperty(kItemData, BACK_DATA);
    itemLayout->addWidget(backButton);
    connect(backButton, &QPushButton::clicked, this, &MenuWidget_TouchScreen::back);
    buttons.append(backButton);
}

QString MenuWidget_TouchScreen::itemText(int position) const
{
    const QPushButton *item = buttons.value(position + 1);
    return item ? item->text() : QString();
}

int MenuWidget_TouchScreen::itemData(int position) const
{
    const QPushButton *item = buttons.value(position + 1);
    return item ? item->property(kItemData).toInt() : INT_MAX;
}

int MenuWidget_TouchScreen::addItem(const QString &text, int data)
{
    const int itemData = data < INT_MAX ? data : buttons.size();
    auto *item = new QPushButton(text, this);
    item->setMinimumHeight(kButtonHeight);
    item->setProperty(kItemData, itemData);
    itemLayout->addWidget(item);
    buttons.append(item);
    connect(item, &QPushButton::clicked, this, &MenuWidget_TouchScreen::slotAction);
    return itemData;
}

void MenuWidget_TouchScreen::back()
{
    postEscapeKeyPress(this);
}

void MenuWidget_TouchScreen::slotAction()
{
    auto *item = qobject_cast<QPushButton *>(sender());
    if (!item)
        return;
    bool ok = false;
    const int data = item->property(kItemData).toInt(&ok);
    if (ok)
        emit menuWidgetSignal(data);
}
