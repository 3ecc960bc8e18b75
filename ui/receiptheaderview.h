#pragma once

#include <QHash>
#include <QHeaderView>
#include <QVariant>
#include <QVector>

// The column titles of a receipt table. The table's model is reset on every
// scan and its selection moves to the new line; a plain header then repaints
// every title, although none looks different: this one repaints only the
// titles whose text or highlight changed since it painted them.
class ReceiptHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit ReceiptHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);

    void reset() override;
    void doItemsLayout() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    QVector<QVariant> lookOf(int section) const;
    QRect sectionRect(int section) const;
    void updateChangedSections();

    QHash<int, QVector<QVariant>> m_painted;
    bool m_resetPending = false;
};
