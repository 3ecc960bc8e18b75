/*
 * Builds the two choice pages, account with category and then provider, and the helpers that give
 * them one look. Each page filters the key presses of its own children: reject and enter keys
 * become signals, other keys travel on to the next filter or the widget itself. The signals carry
 * a row of whatever model the table shows, so behind a sorting proxy the receiver must map it to
 * the source before using it as a storage row.
 */
#include "arifmetika/providercategorywidget.h"

#include "ui/widgets/eventfilter.h"
#include "ui/widgets/flattextlabel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace arifmetika {

// The parent must not be null: its palette gives the title's background.
FlatTextLabel *makePageTitle(const QString &text, QWidget *parent)
{
    auto *label = new FlatTextLabel(text, parent);
    label->setFrame(0);
    label->setMargin(4);
    label->setBold(true);
    label->setPointSize(20);
    label->setBackBrush(parent->palette().brush(QPalette::Active, QPalette::Mid));
    return label;
}

// Takes its font family from the parent, which must not be null. Both scroll bars are off; a page
// that wants one turns it on afterwards, as ProviderWidget does.
QTableView *makeChoiceTable(QWidget *parent)
{
    auto *table = new QTableView(parent);
    QFont font = parent->font();
    font.setPointSize(14);
    table->setFont(font);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    table->setShowGrid(true);
    table->setGridStyle(Qt::SolidLine);
    table->verticalHeader()->hide();
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The only (or last) column takes the rest of the view, also when the
    // model comes after the page was laid out.
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

bool isRejectKey(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_Close || key == Qt::Key_Cancel;
}

// Key_Return is the main key, Key_Enter the one on the numeric keypad; both must confirm.
bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

namespace {

// Called on each resize, so that the single column keeps the width of the visible area.
void fitFirstColumn(QTableView *table)
{
    table->setColumnWidth(0, table->viewport()->width());
}

} // namespace

ProviderCategoryWidget::ProviderCategoryWidget(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    auto *title = makePageTitle(tr("Введите номер лицевого счета"), this);
    m_account = new QLineEdit(this);
    QFont font = m_account->font();
    font.setBold(true);
    font.setPointSize(20);
    m_account->setFont(font);
    m_account->setFocusPolicy(Qt::StrongFocus);
    m_account->setTextMargins(2, 2, 2, 2);
    m_table = makeChoiceTable(this);
    // The keyboard stays on the account line.
    m_table->setFocusPolicy(Qt::NoFocus);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(m_account);
    layout->addWidget(m_table);
    setContentsMargins(4, 4, 4, 4);

    router = new EventFilter(this);
    router->setHorizontalTarget(m_account);
    router->setVerticalTarget(m_table);
    m_account->installEventFilter(router);
    m_table->installEventFilter(router);
    // Installed last, so it sees the keys before the router.
    m_account->installEventFilter(this);
    m_table->installEventFilter(this);
}

// Returning true stops the key here, so neither the router nor the widget gets it; false passes it
// on to the router.
bool ProviderCategoryWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || (watched != m_account && watched != m_table))
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (isRejectKey(key)) {
        emit signalReject();
        return true;
    }
    if (isEnterKey(key)) {
        // An empty account confirms nothing, yet the key is still consumed. With no current
        // category the row is -1, which Storage::categoryAt() answers with the last entry of its
        // list.
        if (!m_account->text().isEmpty())
            emit signalCategoryChosen(m_account->text(), m_table->currentIndex().row());
        return true;
    }
    return false;
}

void ProviderCategoryWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitFirstColumn(m_table);
}

ProviderWidget::ProviderWidget(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    auto *title = makePageTitle(tr("Выберите услугу"), this);
    m_table = makeChoiceTable(this);
    // The provider list can be longer than the page. A bar that is always there also keeps the
    // viewport width the same whether or not the rows fit.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(m_table);
    setContentsMargins(4, 4, 4, 4);
    m_table->installEventFilter(this);
}

bool ProviderWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_table || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (isRejectKey(key)) {
        emit signalReject();
        return true;
    }
    // A view without a model may have no selection model, hence the check before hasSelection().
    // Without a selected row the key is not consumed and goes on to the table.
    if (isEnterKey(key) && m_table->selectionModel() && m_table->selectionModel()->hasSelection()) {
        emit signalProviderChosen(m_table->currentIndex().row());
        return true;
    }
    return false;
}

void ProviderWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitFirstColumn(m_table);
}

} // namespace arifmetika
