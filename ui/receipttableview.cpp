#include "ui/receipttableview.h"

#include "ui/receiptheaderview.h"

#include <QHeaderView>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <iterator>

namespace {

// Everything a cell's look is taken from besides the view's own state.
constexpr int kLookRoles[] = {Qt::DisplayRole,     Qt::DecorationRole, Qt::FontRole,      Qt::TextAlignmentRole,
                              Qt::BackgroundRole,  Qt::ForegroundRole, Qt::CheckStateRole};

} // namespace

ReceiptTableView::ReceiptTableView(QWidget *parent)
    : QTableView(parent)
{
    m_gridStyle = QTableView::gridStyle();
    QTableView::setGridStyle(Qt::NoPen);
    setHorizontalHeader(new ReceiptHeaderView(Qt::Horizontal, this));
    // The line numbers: the table measures them at every scan.
    setVerticalHeader(new ReceiptHeaderView(Qt::Vertical, this));
}

void ReceiptTableView::setGridStyle(Qt::PenStyle style)
{
    m_gridStyle = style;
    viewport()->update();
}

void ReceiptTableView::reset()
{
    m_resetPending = true;
    QTableView::reset();
    // A reset that keeps the number of lines starts no layout of its own,
    // and the layout is where the changed lines are found.
    scheduleDelayedItemsLayout();
}

void ReceiptTableView::setRootIndex(const QModelIndex &index)
{
    // A reset sets the same root again, which repaints everything; the
    // layout after it repaints what changed instead.
    if (m_resetPending && index == rootIndex())
        return;
    QTableView::setRootIndex(index);
}

void ReceiptTableView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QTableView::rowsInserted(parent, start, end);
    if (parent != rootIndex())
        return;
    // The lines from there on are new or moved down: they are painted after
    // the layout the table starts for them.
    m_firstAdded = m_firstAdded < 0 ? start : qMin(m_firstAdded, start);
}

void ReceiptTableView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                   const QVector<int> &roles)
{
    // A plain table repaints its whole viewport for more than one cell.
    QWidget *port = viewport();
    const bool quiet = port->updatesEnabled();
    if (quiet)
        port->setAttribute(Qt::WA_UpdatesDisabled, true);
    QTableView::dataChanged(topLeft, bottomRight, roles);
    if (quiet)
        port->setAttribute(Qt::WA_UpdatesDisabled, false);
    if (quiet && topLeft.isValid() && bottomRight.isValid() && topLeft.parent() == rootIndex())
        updateLines(topLeft.row(), bottomRight.row());
}

void ReceiptTableView::doItemsLayout()
{
    QWidget *port = viewport();
    const int firstAdded = m_firstAdded;
    m_firstAdded = -1;
    if ((!m_resetPending && firstAdded < 0) || !isVisible() || !port->updatesEnabled()) {
        m_resetPending = false;
        QTableView::doItemsLayout();
        return;
    }
    const bool reset = m_resetPending;
    m_resetPending = false;
    const int vertical = verticalOffset();
    const int horizontal = horizontalOffset();
    // The layout as the table does it, without its repaint of everything.
    port->setAttribute(Qt::WA_UpdatesDisabled, true);
    QTableView::doItemsLayout();
    port->setAttribute(Qt::WA_UpdatesDisabled, false);
    // The lines moved without being blitted: a last page kept full moves
    // them up as a line is added.
    const int dx = horizontal - horizontalOffset();
    const int dy = vertical - verticalOffset();
    if (dx != 0 && isRightToLeft()) {
        m_painted.clear();
        port->update();
        return;
    }
    if (dx == 0 && dy != 0 && verticalScrollMode() == ScrollPerItem) {
        // Kept where they are shown: the scroll to the new line that mostly
        // follows then moves them once, from there.
        verticalHeader()->setOffset(vertical);
        if (!m_offsetHeld) {
            m_offsetHeld = true;
            QMetaObject::invokeMethod(this, &ReceiptTableView::releaseHeldOffset, Qt::QueuedConnection);
        }
    } else if (dx != 0 || dy != 0) {
        port->scroll(dx, dy);
    }
    if (reset)
        updateChangedLines();
    else
        updateLines(firstAdded, -1);
}

void ReceiptTableView::scrollContentsBy(int dx, int dy)
{
    // The table moves the lines from the offset they are shown at.
    m_offsetHeld = false;
    QTableView::scrollContentsBy(dx, dy);
}

void ReceiptTableView::releaseHeldOffset()
{
    if (!m_offsetHeld)
        return;
    m_offsetHeld = false;
    const int shown = verticalOffset();
    const QScrollBar *bar = verticalScrollBar();
    // Where the table puts a page of lines for the scroll bar's value.
    if (bar->maximum() > 0 && bar->value() == bar->maximum())
        verticalHeader()->setOffsetToLastSection();
    else
        verticalHeader()->setOffsetToSectionPosition(bar->value());
    const int dy = shown - verticalOffset();
    if (dy != 0)
        viewport()->scroll(0, dy);
}

void ReceiptTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (!model())
        return;
    if (showGrid() && m_gridStyle != Qt::NoPen)
        paintGrid(event->region());
    // Remember the lines painted whole; a line painted in part is unknown.
    const QRegion &region = event->region();
    const QRect bounds = region.boundingRect();
    const int rows = model()->rowCount(rootIndex());
    int first = rowAt(bounds.top());
    if (first < 0)
        return;
    int last = rowAt(bounds.bottom());
    if (last < 0)
        last = rows - 1;
    const QRect port = viewport()->rect();
    for (int row = first; row <= last; ++row) {
        const QRect line = lineRect(row) & port;
        if ((QRegion(line) - region).isEmpty())
            m_painted.insert(row, lookOf(row));
        else
            m_painted.remove(row);
    }
}

void ReceiptTableView::paintGrid(const QRegion &region)
{
    const QHeaderView *rows = verticalHeader();
    const QHeaderView *columns = horizontalHeader();
    if (columns->count() == 0 || rows->count() == 0 || !itemDelegate())
        return;
    const QStyleOptionViewItem option = viewOptions();
    const QColor colour = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    // Lines that run on into the next rectangle are drawn there again: only
    // an opaque colour looks the same drawn once.
    const bool clipped = colour.alpha() == 255;
    const bool rightToLeft = isRightToLeft();
    const int x = columns->length() - columns->offset() - (rightToLeft ? 0 : 1);
    const int y = rows->length() - rows->offset() - 1;
    QPainter painter(viewport());
    painter.setPen(QPen(colour, 0, m_gridStyle));
    for (const QRect &rect : region) {
        QRect area = rect;
        area.setBottom(qMin(area.bottom(), y));
        if (rightToLeft)
            area.setLeft(qMax(area.left(), viewport()->width() - x));
        else
            area.setRight(qMin(area.right(), x));
        int left = columns->visualIndexAt(area.left());
        int right = columns->visualIndexAt(area.right());
        if (rightToLeft)
            qSwap(left, right);
        if (left == -1)
            left = 0;
        if (right == -1)
            right = columns->count() - 1;
        int bottom = rows->visualIndexAt(area.bottom());
        if (bottom == -1)
            bottom = rows->count() - 1;
        const int top = rows->visualIndexAt(area.top());
        if (top == -1 || top > bottom)
            continue;
        if (clipped)
            painter.setClipRect(rect);
        while (rows->isSectionHidden(rows->logicalIndex(bottom)))
            --bottom;
        for (int visual = top; visual <= bottom; ++visual) {
            const int row = rows->logicalIndex(visual);
            if (rows->isSectionHidden(row))
                continue;
            const int lineY = rowViewportPosition(row) + rowHeight(row) - 1;
            painter.drawLine(area.left(), lineY, area.right(), lineY);
        }
        for (int visual = left; visual <= right; ++visual) {
            const int column = columns->logicalIndex(visual);
            if (columns->isSectionHidden(column))
                continue;
            int lineX = columnViewportPosition(column);
            if (!rightToLeft)
                lineX += columnWidth(column) - 1;
            painter.drawLine(lineX, area.top(), lineX, area.bottom());
        }
    }
}

ReceiptTableView::LineLook ReceiptTableView::lookOf(int row) const
{
    LineLook look;
    const QModelIndex root = rootIndex();
    const int columns = model()->columnCount(root);
    const QItemSelectionModel *selection = selectionModel();
    const QModelIndex current = currentIndex();
    const bool focus = hasFocus();
    look.values.reserve(columns * (int(std::size(kLookRoles)) + 1));
    for (int column = 0; column < columns; ++column) {
        if (isColumnHidden(column))
            continue;
        const QModelIndex index = model()->index(row, column, root);
        for (int role : kLookRoles)
            look.values.append(index.data(role));
        look.values.append(int(index.flags()));
        if (selection && selection->isSelected(index))
            look.selected = true;
        if (focus && index == current)
            look.focused = true;
    }
    return look;
}

QRect ReceiptTableView::lineRect(int row) const
{
    return QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
}

void ReceiptTableView::updateChangedLines()
{
    QWidget *port = viewport();
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    int first = rows > 0 ? rowAt(0) : -1;
    int last = -1;
    if (first >= 0) {
        last = rowAt(port->height() - 1);
        if (last < 0)
            last = rows - 1;
    }
    bool gone = false;
    for (auto it = m_painted.begin(); it != m_painted.end();) {
        if (it.key() >= rows)
            gone = true;
        if (it.key() < first || it.key() > last)
            it = m_painted.erase(it);
        else
            ++it;
    }
    QRegion dirty;
    for (int row = qMax(first, 0); row <= last; ++row) {
        if (isRowHidden(row))
            continue;
        const auto it = m_painted.constFind(row);
        if (it == m_painted.constEnd() || *it != lookOf(row))
            dirty += lineRect(row);
    }
    if (gone) {
        // Lines that are gone leave the room below the last one.
        const int end = rows > 0 ? rowViewportPosition(rows - 1) + rowHeight(rows - 1) : 0;
        if (end < port->height())
            dirty += QRect(0, end, port->width(), port->height() - end);
    }
    if (!dirty.isEmpty())
        port->update(dirty);
}

void ReceiptTableView::updateLines(int first, int last)
{
    QWidget *port = viewport();
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    if (last < 0 || last >= rows)
        last = rows - 1;
    // Only the shown ones.
    first = qMax(first, qMax(rowAt(0), 0));
    const int bottom = rowAt(port->height() - 1);
    if (bottom >= 0)
        last = qMin(last, bottom);
    QRegion dirty;
    for (int row = first; row <= last; ++row) {
        if (!isRowHidden(row))
            dirty += lineRect(row);
    }
    if (!dirty.isEmpty())
        port->update(dirty);
}
