/*
 * Repaints a title only when it differs from what was last painted. paintEvent records in
 * m_painted, by logical section, the look of the titles it painted whole; the layout after a reset
 * and a change of selection have updateChangedSections compare those records with the current look
 * and update the titles that differ. sizeHint works apart from this and keeps its last result
 * until the values it was measured from change.
 */
#include "ui/receiptheaderview.h"

#include <QItemSelectionModel>
#include <QPaintEvent>

namespace {

// Everything a title's look is taken from besides its place and highlight.
constexpr int kLookRoles[] = {Qt::DisplayRole,       Qt::DecorationRole, Qt::FontRole,
                              Qt::TextAlignmentRole, Qt::ForegroundRole, Qt::BackgroundRole};

} // namespace

ReceiptHeaderView::ReceiptHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    // As a table's own headers are.
    setSectionsClickable(true);
    setHighlightSections(true);
}

void ReceiptHeaderView::reset()
{
    // Consumed by the next doItemsLayout, which clears it whichever way it takes.
    m_resetPending = true;
    QHeaderView::reset();
}

void ReceiptHeaderView::doItemsLayout()
{
    QWidget *port = viewport();
    // The quiet way is for a visible header whose updates are on. Were they already off, the code
    // below would switch them on again behind whoever turned them off.
    if (!m_resetPending || !isVisible() || !port->updatesEnabled()) {
        m_resetPending = false;
        QHeaderView::doItemsLayout();
        return;
    }
    m_resetPending = false;
    const int sections = count();
    const int shown = offset();
    // The layout as the header does it, without its repaint of every title.
    port->setAttribute(Qt::WA_UpdatesDisabled, true);
    QHeaderView::doItemsLayout();
    // Cleared through the attribute because setUpdatesEnabled(true) would itself ask for a repaint
    // of the whole viewport.
    port->setAttribute(Qt::WA_UpdatesDisabled, false);
    // Comparing titles cannot find room that no title covers any more: when four sections become
    // three, the place of the fourth belongs to none. So a changed count or offset repaints
    // everything.
    if (count() != sections || offset() != shown) {
        m_painted.clear();
        port->update();
        return;
    }
    updateChangedSections();
}

QSize ReceiptHeaderView::sizeHint() const
{
    QVector<QVariant> source = hintSource();
    if (!m_hint.isValid() || source != m_hintSource) {
        m_hint = QHeaderView::sizeHint();
        m_hintSource = std::move(source);
    }
    return m_hint;
}

QVector<QVariant> ReceiptHeaderView::hintSource() const
{
    // The sections QHeaderView::sizeHint measures.
    constexpr int kMeasured = 100;
    QVector<QVariant> source{font(), QVariant::fromValue(static_cast<void *>(style())), count(),
                             defaultSectionSize(), minimumSectionSize()};
    const QAbstractItemModel *titles = model();
    if (!titles)
        return source;
    const auto add = [&](int visual) {
        const int section = logicalIndex(visual);
        if (isSectionHidden(section))
            return false;
        for (int role : {int(Qt::DisplayRole), int(Qt::FontRole), int(Qt::DecorationRole)})
            source.append(titles->headerData(section, orientation(), role));
        return true;
    };
    int first = 0;
    int shown = 0;
    for (; first < count() && shown < kMeasured; ++first)
        shown += add(first);
    shown = 0;
    // A hidden section adds 0 to shown. Stopping at first keeps a title from being taken twice:
    // with 250 sections, none hidden, the loops take 0 to 99 and 249 down to 150; with 120, the
    // second takes 119 down to 100.
    for (int visual = count() - 1; visual >= first && shown < kMeasured; --visual)
        shown += add(visual);
    return source;
}

void ReceiptHeaderView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    // A plain header repaints every title the selection touches; a row
    // selected in place of another touches them all and changes none. Only
    // the sections the selection touched can look different.
    if (!isVisible() || !updatesEnabled())
        return;
    const bool across = orientation() == Qt::Horizontal;
    int first = -1;
    int last = -1;
    for (const QItemSelection *ranges : {&selected, &deselected}) {
        for (const QItemSelectionRange &range : *ranges) {
            if (!range.isValid())
                continue;
            const int from = across ? range.left() : range.top();
            const int to = across ? range.right() : range.bottom();
            // Both lists widen one span: row 6 deselected and row 7 selected give 6 to 7.
            // Unchanged sections inside the span are dropped later by the comparison of looks.
            first = first < 0 ? from : qMin(first, from);
            last = qMax(last, to);
        }
    }
    // Without a valid range first is still -1, which updateChangedSections would read as all
    // sections.
    if (first >= 0)
        updateChangedSections(first, last);
}

void ReceiptHeaderView::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    const QRegion &region = event->region();
    for (int visual = 0; visual < count(); ++visual) {
        const int section = logicalIndex(visual);
        if (isSectionHidden(section))
            continue;
        const QRect rect = sectionRect(section) & viewport()->rect();
        if (rect.isEmpty())
            continue;
        // Nothing of the title outside the region means it was painted whole. A title from 100 to
        // 199 with a region ending at 149 is part old and part new, so its record goes and the
        // next check that reaches it repaints it.
        if ((QRegion(rect) - region).isEmpty())
            m_painted.insert(section, lookOf(section));
        else if (region.intersects(rect))
            m_painted.remove(section);
    }
}

QVector<QVariant> ReceiptHeaderView::lookOf(int section) const
{
    QVector<QVariant> look;
    const QAbstractItemModel *titles = model();
    if (!titles)
        return look;
    for (int role : kLookRoles)
        look.append(titles->headerData(section, orientation(), role));
    const QItemSelectionModel *selection = selectionModel();
    const bool across = orientation() == Qt::Horizontal;
    // Touched by the selection and selected whole are recorded apart, since a style can draw them
    // differently.
    look.append(selection && (across ? selection->columnIntersectsSelection(section, rootIndex())
                                     : selection->rowIntersectsSelection(section, rootIndex())));
    look.append(selection && (across ? selection->isColumnSelected(section, rootIndex())
                                     : selection->isRowSelected(section, rootIndex())));
    look.append(isSortIndicatorShown() && sortIndicatorSection() == section ? int(sortIndicatorOrder()) : -1);
    look.append(sectionViewportPosition(section));
    look.append(sectionSize(section));
    return look;
}

QRect ReceiptHeaderView::sectionRect(int section) const
{
    const int at = sectionViewportPosition(section);
    const int size = sectionSize(section);
    return orientation() == Qt::Horizontal ? QRect(at, 0, size, viewport()->height())
                                           : QRect(0, at, viewport()->width(), size);
}

void ReceiptHeaderView::updateChangedSections(int firstSection, int lastSection)
{
    QRegion dirty;
    const QRect port = viewport()->rect();
    // The shown sections only: a receipt's line numbers run to hundreds.
    const int extent = orientation() == Qt::Horizontal ? port.width() : port.height();
    const int sections = count();
    int first = visualIndexAt(0);
    int last = visualIndexAt(extent - 1);
    // visualIndexAt gives -1 where no section lies: three titles of 100 in a viewport of 600 leave
    // its last pixel empty, so the loop takes 0 to 2.
    if (first < 0 || last < 0) {
        // Sections that do not reach across: all of them.
        first = 0;
        last = sections - 1;
    } else if (first > last) {
        // Right to left, pixel 0 lies on the later section.
        qSwap(first, last);
    }
    for (int visual = first; visual <= last; ++visual) {
        const int section = logicalIndex(visual);
        if (isSectionHidden(section) || (firstSection >= 0 && (section < firstSection || section > lastSection)))
            continue;
        const QRect rect = sectionRect(section);
        if (!rect.intersects(port))
            continue;
        const auto it = m_painted.constFind(section);
        // A title without a record counts as changed.
        if (it == m_painted.constEnd() || *it != lookOf(section))
            dirty += rect;
    }
    if (!dirty.isEmpty())
        viewport()->update(dirty);
}
