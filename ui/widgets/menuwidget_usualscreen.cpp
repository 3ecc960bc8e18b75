#include "ui/widgets/menuwidget_usualscreen.h"

#include "ui/widgets/dblhtextlabel.h"

#include <QAction>
#include <QVBoxLayout>

MenuWidget_UsualScreen::MenuWidget_UsualScreen(QWidget *parent)
    : MenuWidget(parent)
{
}

MenuWidget_UsualScreen::~MenuWidget_UsualScreen()
{
    qDeleteAll(rows);
}

QString MenuWidget_UsualScreen::itemText(int position) const
{
    const DblHTextLabel *label = itemLabel(position);
    return label ? label->text() : QString();
}

int MenuWidget_UsualScreen::itemData(int position) const
{
    const QAction *action = itemAction(position);
    return action ? action->data().toInt() : INT_MAX;
}

DblHTextLabel *MenuWidget_UsualScreen::itemLabel(int position) const
{
    return position >= 0 && position < rows.size() ? rows.at(position)->label : nullptr;
}

QAction *MenuWidget_UsualScreen::itemAction(int position) const
{
    return position >= 0 && position < rows.size() ? rows.at(position)->action : nullptr;
}

int MenuWidget_UsualScreen::addItem(const QString &text, int data)
{
    const int n = rows.size();
    QString key;
    if (n < 9)
        key = QString::number(n + 1);
    else if (n == 9)
        key = QStringLiteral("0");
    const int itemData = data < INT_MAX ? data : n;

    auto *item = new MenuItem;
    item->action = new QAction(this);
    if (!key.isEmpty())
        item->action->setShortcut(QKeySequence(key));
    item->label = new DblHTextLabel(text, item->action->shortcut().toString(QKeySequence::PortableText), this);
    item->label->setFrame(0);
    item->label->setMargin(4);
    item->label->setMargins(3, 3, 3, 3);
    item->label->setLabelPointSize(14);
    item->label->setLabelBold(true);
    item->label->setHeaderPointSize(16);
    item->label->setHeaderBold(true);
    item->label->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->label->setHeaderAlignment(Qt::AlignCenter);
    item->label->setAlignments(4, 1);
    item->label->setProportional(true);
    item->label->addAction(item->action);
    item->action->setData(itemData);
    items.insert(itemData, item);
    rows.append(item);
    if (current == INT_MAX) {
        current = itemData;
        item->label->setFrame(2);
    }
    itemLayout->addWidget(item->label);
    connect(item->action, &QAction::triggered, this, &MenuWidget_UsualScreen::slotAction);
    return itemData;
}

void MenuWidget_UsualScreen::setCurrentItem(int data)
{
    MenuItem *next = items.value(data);
    if (!next)
        return;
    if (MenuItem *old = items.value(current)) {
        old->label->setFrame(0);
        old->label->repaint();
    }
    next->label->setFrame(2);
    next->label->repaint();
    current = data;
}

void MenuWidget_UsualScreen::selectFirstItem()
{
    if (!items.isEmpty())
        setCurrentItem(items.firstKey());
}

void MenuWidget_UsualScreen::step(bool forward)
{
    if (items.size() < 2)
        return;
    auto it = items.find(current);
    if (it == items.end()) {
        setCurrentItem(items.firstKey());
        return;
    }
    if (forward) {
        ++it;
        if (it == items.end())
            it = items.begin();
    } else {
        if (it == items.begin())
            it = items.end();
        --it;
    }
    setCurrentItem(it.key());
}

void MenuWidget_UsualScreen::toNext()
{
    step(true);
}

void MenuWidget_UsualScreen::toPrev()
{
    step(false);
}

void MenuWidget_UsualScreen::defAction()
{
    if (!items.isEmpty())
        emit menuWidgetSignal(current);
}
