#include "ui/dialogs/salepricewidget.h"

#include "core/hotkeys.h"
#include "ui/dialogs/choicebutton.h"
#include "ui/dialogs/pageactions.h"
#include "ui/widgets/dblhtextlabel.h"
#include "ui/widgets/escapekey.h"
#include "ui/widgets/flattextlabel.h"

#include <QBoxLayout>
#include <QVariant>

namespace {

// The hot-key table entry of the product-code (Enter) key.
enum { HotkeyProductCode = 7 };

} // namespace

SalePriceWidget::SalePriceWidget(QWidget *parent, bool)
    : QWidget(parent)
{
    m_mainLayout = new QVBoxLayout(this);
    m_title = new FlatTextLabel(tr("Выберите цену:"), this);
    m_title->setBold(true);
    m_title->setPointSize(20);
    m_title->setPaletteRoles(QPalette::Mid, QPalette::WindowText);
    m_mainLayout->addWidget(m_title);
    m_buttonLayout = new QVBoxLayout;
    m_mainLayout->addLayout(m_buttonLayout);
    addPageAction(this, {QKeySequence(Qt::Key_Down)}, &SalePriceWidget::slotNext);
    addPageAction(this, {QKeySequence(Qt::Key_Up)}, &SalePriceWidget::slotPrevious);
    addPageAction(this, hotkeysForAction(HotkeyProductCode), &SalePriceWidget::slotSelect);
}

void SalePriceWidget::clear()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_current = 0;
    m_mainLayout->removeItem(m_buttonLayout);
    // The layout may still be in a layout pass of this event.
    m_buttonLayout->deleteLater();
    m_buttonLayout = new QVBoxLayout;
    m_mainLayout->addLayout(m_buttonLayout);
}

bool SalePriceWidget::setProduct(const GoodsRecord &goods)
{
    clear();
    for (auto it = goods.prices.constBegin(); it != goods.prices.constEnd(); ++it) {
        const PriceVariant &entry = it.value();
        if (entry.shownPrice.value() < 0)
            continue;
        QString text = entry.shownPrice.toString();
        if (entry.shownPrice != entry.price)
            text += QStringLiteral(" (%1)").arg(entry.price.toString());
        const int position = m_buttons.size();
        DblHTextLabel *button = choicebutton::create(text, position, this);
        button->setProperty("index", it.key());
        button->setProperty("key", position);
        connect(button->actions().first(), &QAction::triggered, this, &SalePriceWidget::slotAction);
        connect(button, &DblHTextLabel::clicked, this, &SalePriceWidget::slotClicked);
        m_buttonLayout->addWidget(button);
        m_buttons.append(button);
    }
    if (m_buttons.isEmpty())
        return false;
    m_buttonLayout->addStretch();
    select(0);
    return true;
}

void SalePriceWidget::select(int i)
{
    m_current = choicebutton::select(m_buttons, m_current, i);
}

void SalePriceWidget::slotNext()
{
    select(choicebutton::next(m_buttons.size(), m_current));
}

void SalePriceWidget::slotPrevious()
{
    select(choicebutton::previous(m_buttons.size(), m_current));
}

void SalePriceWidget::slotSelect()
{
    if (!m_buttons.isEmpty())
        choicebutton::trigger(m_buttons.value(m_current));
}

void SalePriceWidget::slotClicked()
{
    choicebutton::trigger(qobject_cast<DblHTextLabel *>(sender()));
}

void SalePriceWidget::slotAction()
{
    auto *action = qobject_cast<QAction *>(sender());
    auto *button = action ? qobject_cast<DblHTextLabel *>(action->parent()) : nullptr;
    if (!button)
        return;
    bool ok = false;
    const int index = button->property("index").toInt(&ok);
    if (!ok)
        return;
    const int key = button->property("key").toInt(&ok);
    if (ok)
        select(key);
    emit signalPriceSelected(index);
}

void SalePriceWidget::slotBack()
{
    postEscapeKeyPress(this);
}
