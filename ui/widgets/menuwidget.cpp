#include "ui/widgets/menuwidget.h"

#include "core/hotkeys.h"
#include "ui/widgets/flattextlabel.h"

#include <QAction>
#include <QVBoxLayout>

namespace {
// Index of PROD_CODE, the select key of the menus, in the hot key table.
constexpr int kSelectHotkey = 7;
} // namespace

MenuWidget::MenuWidget(QWidget *parent, Qt::WindowFlags f)
    : QWidget(parent, f)
{
    titleLabel = new FlatTextLabel(QString(), this);
    titleLabel->setFrame(0);
    titleLabel->setBold(true);
    titleLabel->setPointSize(20);
    titleLabel->setMargin(4);
    titleLabel->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));

    itemLayout = new QVBoxLayout;
    itemLayout->addWidget(titleLabel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(itemLayout);
    layout->addStretch(1);

    nextAction = new QAction(this);
    nextAction->setShortcut(QKeySequence(Qt::Key_Down));
    addAction(nextAction);
    connect(nextAction, &QAction::triggered, this, &MenuWidget::toNext);
    prevAction = new QAction(this);
    prevAction->setShortcut(QKeySequence(Qt::Key_Up));
    addAction(prevAction);
    connect(prevAction, &QAction::triggered, this, &MenuWidget::toPrev);
    defaultAction = new QAction(this);
    defaultAction->setShortcuts(hotkeysForAction(kSelectHotkey));
    addAction(defaultAction);
    connect(defaultAction, &QAction::triggered, this, &MenuWidget::defAction);

    resize(600, 440);
}

void MenuWidget::setTitle(const QString &text)
{
    titleLabel->setText(text);
    titleLabel->repaint();
}

QString MenuWidget::title() const
{
    return titleLabel->text();
}

void MenuWidget::slotAction()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const int data = action->data().toInt();
    setCurrentItem(data);
    emit menuWidgetSignal(data);
}
