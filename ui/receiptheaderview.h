#pragma once

#include <QHash>
#include <QHeaderView>
#include <QVariant>
#include <QVector>

// The column titles of a receipt table. The table's selection moves to the
// new line at every scan, and its model may be reset; a plain header then
// repaints every title, although none looks different: this one repaints
// only the titles whose text or highlight changed since it painted them. Its
// size hint is kept while the titles it is measured from stay the same: a
// plain header measures up to 200 titles again after every reset, and the
// table asks for it at every scan.
class ReceiptHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit ReceiptHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);

    void reset() override;
    void doItemsLayout() override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    QVector<QVariant> lookOf(int section) const;
    QRect sectionRect(int section) const;
    // Repaints the shown sections whose look changed, from the first to the
    // last logical section given (-1: all of them).
    void updateChangedSections(int first = -1, int last = -1);
    // What the plain header's hint is measured from: its font and style, and
    // the titles of the first and the last 100 shown sections.
    QVector<QVariant> hintSource() const;

    QHash<int, QVector<QVariant>> m_painted;
    mutable QVector<QVariant> m_hintSource;
    mutable QSize m_hint;
    bool m_resetPending = false;
};
