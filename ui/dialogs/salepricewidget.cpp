/*
 * Rebuilds the price buttons for each product and signals the price-table key of the chosen one.
 * Every button carries two numbers as properties: that key and its own position among the buttons,
 * which select() takes.
 */
#include "ui/dialogs/salepricewidget.h"

#include "ui/widgets/dblhtextlabel.h"

#include <QBoxLayout>
#include <QVariant>

SalePriceWidget::SalePriceWidget(QWidget *parent, bool)
    : ChoicePage(tr("Выберите цену:"), parent)
{
    m_buttonLayout = new QVBoxLayout;
    mainLayout()->addLayout(m_buttonLayout);
}

void SalePriceWidget::clear()
{
    clearButtons();
    mainLayout()->removeItem(m_buttonLayout);
    // The layout may still be in a layout pass of this event.
    m_buttonLayout->deleteLater();
    m_buttonLayout = new QVBoxLayout;
    mainLayout()->addLayout(m_buttonLayout);
}

bool SalePriceWidget::setProduct(const GoodsRecord &goods)
{
    clear();
    for (auto it = goods.prices.constBegin(); it != goods.prices.constEnd(); ++it) {
        const PriceVariant &entry = it.value();
        // A negative shown price keeps the entry off the page; zero still gets a button.
        if (entry.shownPrice.value() < 0)
            continue;
        QString text = entry.shownPrice.toString();
        if (entry.shownPrice != entry.price)
            text += QStringLiteral(" (%1)").arg(entry.price.toString());
        // Counted from the buttons made so far, because keys may have gaps and entries may be
        // skipped: keys 2 and 5 get positions 0 and 1.
        const int position = buttons().size();
        DblHTextLabel *button = addButton(text, this);
        button->setProperty("index", it.key());
        button->setProperty("key", position);
        m_buttonLayout->addWidget(button);
    }
    if (buttons().isEmpty())
        return false;
    m_buttonLayout->addStretch();
    select(0);
    return true;
}

void SalePriceWidget::slotAction()
{
    DblHTextLabel *button = triggeredButton();
    if (!button)
        return;
    bool ok = false;
    const int index = button->property("index").toInt(&ok);
    // Without a readable key nothing is signalled.
    if (!ok)
        return;
    const int key = button->property("key").toInt(&ok);
    if (ok)
        select(key);
    emit signalPriceSelected(index);
}
