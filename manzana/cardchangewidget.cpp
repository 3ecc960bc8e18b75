/*
 * Builds a three-row page for replacing a card and moves through it with the keyboard. Up and Down
 * are actions that step m_current and pass it to selectItem(), which draws the frame and moves the
 * focus. The widget is also the event filter of its rows, so Enter is judged in one place by
 * m_current, and a request leaves as cardChangeSignal() only when both numbers are filled in.
 */
#include "manzana/cardchangewidget.h"

#include "manzana/inputmenuitem.h"
#include "manzana/manzanaidentwidget.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace manzana {

CardChangeWidget::CardChangeWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *title = new QLabel(tr("Замена карты"), this);
    title->setStyleSheet(ManzanaIdentWidget::labelStyle(QStringLiteral("grey"), QStringLiteral("black"), 20));
    title->setAlignment(Qt::AlignHCenter);
    title->setMargin(4);

    m_old = new InputMenuItem(tr("Старая карта"), this);
    m_new = new InputMenuItem(tr("Новая карта"), this);
    m_old->installLineEditFilter(this);
    m_new->installLineEditFilter(this);

    m_request = new QLabel(tr("Запросить замену карты"), this);
    m_request->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_request->setStyleSheet(ManzanaIdentWidget::labelStyle(QStringLiteral("lightgrey"), QStringLiteral("black"), 20));
    m_request->setAlignment(Qt::AlignHCenter);
    // A label takes no focus by default; without this policy the request row would not receive the
    // Enter key that the filter waits for.
    m_request->setFocusPolicy(Qt::StrongFocus);
    m_request->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_old);
    layout->addWidget(m_new);
    layout->addWidget(m_request);
    layout->addStretch(1);

    auto *next = new QAction(this);
    next->setShortcut(Qt::Key_Down);
    connect(next, &QAction::triggered, this, &CardChangeWidget::toNext);
    addAction(next);
    auto *prev = new QAction(this);
    prev->setShortcut(Qt::Key_Up);
    connect(prev, &QAction::triggered, this, &CardChangeWidget::toPrev);
    addAction(prev);

    // The order must match the Row enum, because m_current is both an index into this list and a
    // value compared with RequestRow.
    m_rows = {m_old, m_new, m_request};
    selectItem(OldCardRow);
    m_current = OldCardRow;
}

int CardChangeWidget::highlightedRow() const
{
    // The frame width set by selectItem() is the only mark of the highlight, so the 3 here and
    // there must stay equal.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i]->lineWidth() == 3)
            return i;
    return -1;
}

// Wraps round: from row 2 the index becomes 3, which is past the end, and goes to 0.
void CardChangeWidget::toNext()
{
    if (++m_current >= m_rows.size())
        m_current = 0;
    selectItem(m_current);
}

// Wraps the other way: from row 0 the index becomes -1 and goes to 2.
void CardChangeWidget::toPrev()
{
    if (--m_current < 0)
        m_current = m_rows.size() - 1;
    selectItem(m_current);
}

// Moves the frame and the focus but leaves m_current alone, so the callers here set that
// themselves. An index out of range changes nothing.
void CardChangeWidget::selectItem(int i)
{
    if (i < 0 || i >= m_rows.size())
        return;
    for (QFrame *row : m_rows)
        row->setLineWidth(0);
    m_rows[i]->setLineWidth(3);
    m_rows[i]->setFocus(Qt::OtherFocusReason);
}

void CardChangeWidget::reset()
{
    m_old->lineEdit()->clear();
    m_new->lineEdit()->clear();
    m_current = OldCardRow;
    selectItem(OldCardRow);
}

bool CardChangeWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched)
        return true;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter on a card row is swallowed and does not move the selection.
            if (m_current != RequestRow)
                return true;
            // With either number empty nothing is emitted, and the key goes on to the row itself.
            if (!m_old->text().isEmpty() && !m_new->text().isEmpty()) {
                emit cardChangeSignal(m_old->text(), m_new->text());
                return true;
            }
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace manzana
