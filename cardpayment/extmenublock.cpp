#include "cardpayment/extmenublock.h"

#include "ui/widgets/dblhtextlabel.h"

#include <QAction>
#include <QKeySequence>
#include <QVBoxLayout>

namespace {
constexpr int kCurrentFrame = 2;
} // namespace

ExtMenuBlock::ExtMenuBlock(QWidget *parent)
    : QFrame(parent)
{
    itemsLayout = new QVBoxLayout(this);
    itemsLayout->setSpacing(0);
    itemsLayout->setContentsMargins(2, 2, 2, 2);

    nextAction = new QAction(this);
    nextAction->setShortcut(QKeySequence::MoveToNextLine);
    prevAction = new QAction(this);
    prevAction->setShortcut(QKeySequence::MoveToPreviousLine);
    defaultAction = new QAction(this);
    defaultAction->setShortcuts({QKeySequence(QStringLiteral("Enter")), QKeySequence(QStringLiteral("Return"))});
    addAction(nextAction);
    addAction(prevAction);
    addAction(defaultAction);
    connect(nextAction, &QAction::triggered, this, &ExtMenuBlock::toNext);
    connect(prevAction, &QAction::triggered, this, &ExtMenuBlock::toPrev);
    connect(defaultAction, &QAction::triggered, this, &ExtMenuBlock::defAction);
    setFrameStyle(QFrame::Box | QFrame::Plain);
}

DblHTextLabel *ExtMenuBlock::itemLabel(int i) const { return i >= 0 && i < items.size() ? items.at(i).label : nullptr; }

void ExtMenuBlock::setItems(const QStringList &texts, bool showDigits)
{
    int n = texts.size();
    while (n > 0 && texts.at(n - 1).isEmpty())
        --n;
    count = n;
    active = n > 0;
    visibleCount = 0;
    for (int i = 0; i < n; ++i) {
        if (i >= items.size())
            addItem(QString::number(i), texts.at(i));
        MenuItem &item = items[i];
        const QString &text = texts.at(i);
        if (!text.isEmpty()) {
            ++visibleCount;
            item.label->setText(text);
            item.hidden = false;
            item.label->show();
        } else {
            item.hidden = true;
            item.label->hide();
        }
        item.label->setLayoutFlag(showDigits);
        if (showDigits) {
            item.label->setMargins(3, 3, 3, 3);
        } else {
            item.label->setFrame(0);
            item.label->setMargins(1, 1, 1, 1);
        }
    }
    for (int i = n; i < items.size(); ++i) {
        items[i].hidden = true;
        items[i].label->hide();
    }
    selectFirstVisible();
}

void ExtMenuBlock::addItem(const QString &digit, const QString &text)
{
    MenuItem item;
    item.action = new QAction(this);
    item.action->setShortcut(QKeySequence(digit, QKeySequence::PortableText));
    item.action->setData(items.size());
    item.label = new DblHTextLabel(text, digit, this);
    item.label->setFrame(0);
    item.label->setMargin(3);
    item.label->setMargins(3, 3, 3, 3);
    item.label->setLabelPointSize(14);
    item.label->setLabelBold(true);
    item.label->setHeaderPointSize(16);
    item.label->setHeaderBold(true);
    item.label->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item.label->setAlignments(4, 1);
    item.label->setProportional(true);
    item.label->addAction(item.action);
    connect(item.label, &DblHTextLabel::clicked, item.action, &QAction::trigger);
    connect(item.action, &QAction::triggered, this, &ExtMenuBlock::slotAction);
    itemsLayout->addWidget(item.label);
    items.append(item);
    if (items.size() - 1 == current && active)
        item.label->setFrame(kCurrentFrame);
}

void ExtMenuBlock::selectFirstVisible()
{
    if (!active)
        return;
    int i = 0;
    for (int steps = 0; steps < visibleCount && items.at(i).hidden; ++steps)
        i = (i + 1) % count;
    setCurrent(i);
}

void ExtMenuBlock::setCurrent(int index)
{
    if (!active)
        return;
    if (current >= 0 && current < items.size())
        items.at(current).label->setFrame(0);
    if (index >= 0 && index < items.size())
        items.at(index).label->setFrame(kCurrentFrame);
    current = index;
}

void ExtMenuBlock::step(int direction)
{
    if (!active || visibleCount < 2)
        return;
    int i = current;
    for (int steps = 0; steps < visibleCount; ++steps) {
        i = (i + direction + count) % count;
        if (!items.at(i).hidden)
            break;
    }
    setCurrent(i);
}

void ExtMenuBlock::toNext() { step(1); }

void ExtMenuBlock::toPrev() { step(-1); }

void ExtMenuBlock::defAction()
{
    // Only a screen with items has something to choose.
    if (active)
        emit signalItemSelected(current);
}

void ExtMenuBlock::slotAction()
{
    if (!active)
        return;
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const int index = action->data().toInt();
    setCurrent(index);
    emit signalItemSelected(index);
}
