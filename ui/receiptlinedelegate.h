#pragma once

#include <QStyledItemDelegate>

// A receipt line's cell. In a view that wraps, its text wraps onto further
// lines within the column, breaking a word too long for the column rather
// than cutting it, and the line's height follows (the view sizes its rows
// to their contents); otherwise it is one line, ended by "…" when too long.
class ReceiptLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The size of the text wrapped that way within the width, in the font.
    static QSizeF wrappedSize(const QString &text, const QFont &font, qreal width);
};
