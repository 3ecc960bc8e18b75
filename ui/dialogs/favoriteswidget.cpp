#include "ui/dialogs/favoriteswidget.h"

#include "ui/widgets/dblhtextlabel.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVariant>

FavoritesWidget::FavoritesWidget(QWidget *parent, bool)
    : ChoicePage(tr("Выберите товар:"), parent)
{
    clear();
}

void FavoritesWidget::clear()
{
    clearButtons();
    if (m_scrollArea) {
        mainLayout()->removeWidget(m_scrollArea);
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
    mainLayout()->addWidget(m_scrollArea, 1);
}

bool FavoritesWidget::setProducts(const QList<QPair<QString, QString>> &products)
{
    clear();
    if (products.isEmpty())
        return false;
    for (const auto &product : products) {
        if (product.first.isEmpty() || product.second.isEmpty())
            continue;
        const int position = buttons().size();
        DblHTextLabel *button = addButton(product.second, m_container);
        button->ensurePolished();
        button->setMinimumHeight(button->sizeHint().height());
        button->setProperty("index", position);
        button->setProperty("code", product.first);
        m_containerLayout->addWidget(button);
    }
    m_containerLayout->addStretch();
    if (!buttons().isEmpty())
        select(0);
    return true;
}

void FavoritesWidget::select(int i)
{
    ChoicePage::select(i);
    if (DblHTextLabel *button = buttons().value(i))
        m_scrollArea->ensureWidgetVisible(button, ScrollMargin, ScrollMargin);
}

void FavoritesWidget::slotAction()
{
    DblHTextLabel *button = triggeredButton();
    if (!button)
        return;
    bool ok = false;
    const int index = button->property("index").toInt(&ok);
    if (ok)
        select(index);
    emit signalProductSelected(button->property("code").toString());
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
