#pragma once

#include <QHash>
#include <QTableView>
#include <QVariant>
#include <QVector>

// A table of receipt lines that repaints only the lines that changed: after
// a reset of its model the lines that look different from what it last
// painted, after lines were added or changed those lines. A plain table lays
// out and repaints its whole viewport for either, although one line was
// added and the others only move up, which the scroll to the new line blits. It draws its own grid, the lines
// the table would draw, each within the rectangle being painted: unclipped,
// the raster engine sets thin lines pixel by pixel.
class ReceiptTableView : public QTableView
{
    Q_OBJECT

public:
    explicit ReceiptTableView(QWidget *parent = nullptr);

    // The grid's pen style (the table's own pen draws nothing).
    Qt::PenStyle gridStyle() const { return m_gridStyle; }
    void setGridStyle(Qt::PenStyle style);

    void reset() override;
    void setRootIndex(const QModelIndex &index) override;
    void doItemsLayout() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QVector<int> &roles = QVector<int>()) override;

private:
    // What a line's cells are painted from.
    struct LineLook
    {
        QVector<QVariant> values;
        bool selected = false;
        bool focused = false;
        bool operator==(const LineLook &other) const
        {
            return selected == other.selected && focused == other.focused && values == other.values;
        }
        bool operator!=(const LineLook &other) const { return !(*this == other); }
    };

    void paintGrid(const QRegion &region);
    LineLook lookOf(int row) const;
    QRect lineRect(int row) const;
    // After a quiet layout: repaints the shown lines that changed and the
    // room left by lines that are gone.
    void updateChangedLines();
    // Repaints the shown lines from the first to the last (-1: the last
    // shown).
    void updateLines(int first, int last);
    // Moves the lines to where the scroll bar puts them, if no scroll did.
    void releaseHeldOffset();

    QHash<int, LineLook> m_painted;
    bool m_resetPending = false;
    // The first line added since the last layout; -1: none.
    int m_firstAdded = -1;
    bool m_offsetHeld = false;
    Qt::PenStyle m_gridStyle = Qt::SolidLine;
};
