#include "ui/dialogs/favoriteswidget.h"

#include "core/hotkeys.h"
#include "ui/dialogs/choicebutton.h"
#include "ui/dialogs/pageactions.h"
#include "ui/widgets/dblhtextlabel.h"
#include "ui/widgets/escapekey.h"
#include "ui/widgets/flattextlabel.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVariant>

namespace {

// The hot-key table entry of the product-code (Enter) key.
enum { HotkeyProductCode = 7 };

} // namespace

FavoritesWidget::FavoritesWidget(QWidget *parent, bool)
    : QWidget(parent)
{
    m_mainLayout = new QVBoxLayout(this);
    m_title = new FlatTextLabel(tr("Выберите товар:"), this);
    m_title->setBold(true);
    m_title->setPointSize(20);
    m_title->setPaletteRoles(QPalette::Mid, QPalette::WindowText);
    m_mainLayout->addWidget(m_title);
    addPageAction(this, {QKeySequence(Qt::Key_Down)}, &FavoritesWidget::slotNext);
    addPageAction(this, {QKeySequence(Qt::Key_Up)}, &FavoritesWidget::slotPrevious);
    addPageAction(this, hotkeysForAction(HotkeyProductCode), &FavoritesWidget::slotSelect);
    clear();
}

void FavoritesWidget::clear()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_current = 0;
    if (m_scrollArea) {
        m_mainLayout->removeWidget(m_scrollArea);
        m_scrollArea->hide();
        // Takes the old container and its layout with it.
        m_scrollArea->deleteLater();
    }
    m_container = new QWidget;
    m_containerLayout = new QVBoxLayout(m_container);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidget(m_container);
    m_scrollArea->installEventFilter(this);
    m_mainLayout->addWidget(m_scrollArea, 1);
}

bool FavoritesWidget::setProducts(const QList<QPair<QString, QString>> &products)
{
    clear();
    if (products.isEmpty())
        return false;
    for (const auto &product : products) {
        if (product.first.isEmpty() || product.second.isEmpty())
            continue;
        const int position = m_buttons.size();
        DblHTextLabel *button = choicebutton::create(product.second, position, m_container);
        button->setMinimumHeight(button->sizeHint().height());
        button->setProperty("index", position);
        button->setProperty("code", product.first);
        connect(button->actions().first(), &QAction::triggered, this, &FavoritesWidget::slotAction);
        connect(button, &DblHTextLabel::clicked, this, &FavoritesWidget::slotClicked);
        m_containerLayout->addWidget(button);
        m_buttons.append(button);
    }
    m_containerLayout->addStretch();
    if (!m_buttons.isEmpty())
        select(0);
    return true;
}

void FavoritesWidget::select(int i)
{
    m_current = choicebutton::select(m_buttons, m_current, i);
    if (DblHTextLabel *button = m_buttons.value(i))
        m_scrollArea->ensureWidgetVisible(button, ScrollMargin, ScrollMargin);
}

void FavoritesWidget::slotNext()
{
    select(choicebutton::next(m_buttons.size(), m_current));
}

void FavoritesWidget::slotPrevious()
{
    select(choicebutton::previous(m_buttons.size(), m_current));
}

void FavoritesWidget::slotSelect()
{
    if (!m_buttons.isEmpty())
        choicebutton::trigger(m_buttons.value(m_current));
}

void FavoritesWidget::slotClicked()
{
    choicebutton::trigger(qobject_cast<DblHTextLabel *>(sender()));
}

void FavoritesWidget::slotAction()
{
    auto *action = qobject_cast<QAction *>(sender());
    auto *button = action ? qobject_cast<DblHTextLabel *>(action->parent()) : nullptr;
    if (!button)
        return;
    bool ok = false;
    const int index = button->property("index").toInt(&ok);
    if (ok)
        select(index);
    emit signalProductSelected(button->property("code").toString());
}

void FavoritesWidget::slotBack()
{
    postEscapeKeyPress(this);
}

bool FavoritesWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scrollArea && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_PageUp) {
            slotPrevious();
            return true;
        }
        if (key == Qt::Key_PageDown) {
            slotNext();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
