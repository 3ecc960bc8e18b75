#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

// A receipt line's cell: its background, the selection and its text. In a
// view that wraps, the text wraps onto further lines within the column,
// breaking a word too long for the column rather than cutting it, and the
// line's height follows (the view sizes its rows to their contents);
// otherwise it is one line, ended by "…" when too long. Cheap to paint: a
// plain table repaints all its lines whenever one is added.
class ReceiptLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The size of the text wrapped that way within the width, in the font.
    static QSizeF wrappedSize(const QString &text, const QFont &font, qreal width);

private:
    // The text as one line within the width, laid out once for every paint.
    const QStaticText &singleLine(const QString &text, const QFont &font, int width) const;

    mutable QHash<QString, QStaticText> m_lines;
    mutable QFont m_font;
};
