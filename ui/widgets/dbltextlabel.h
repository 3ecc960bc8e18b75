#pragma once

#include "ui/widgets/figureglyphs.h"

#include <QBrush>
#include <QFont>
#include <QMargins>
#include <QPalette>
#include <QWidget>

// A text (the label part) and a caption (the header part) in one widget,
// painted by the widget itself; the vertical and horizontal forms derive from
// it and decide how the two parts share the widget. Everything is a
// property, so a data-widget mapper can write a model value into "text".
class DblTextLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QString header READ header WRITE setHeader)
    // Through the property the frame is only on (width 1) or off (0).
    Q_PROPERTY(bool frame READ hasFrame WRITE setFrame)
    Q_PROPERTY(int margin READ margin WRITE setMargin)
    Q_PROPERTY(bool order READ order WRITE setOrder)
    Q_PROPERTY(int labelPointSize READ labelPointSize WRITE setLabelPointSize)
    Q_PROPERTY(int headerPointSize READ headerPointSize WRITE setHeaderPointSize)
    Q_PROPERTY(bool labelBold READ labelBold WRITE setLabelBold)
    Q_PROPERTY(bool headerBold READ headerBold WRITE setHeaderBold)
    Q_PROPERTY(Qt::Alignment labelAlignment READ labelAlignment WRITE setLabelAlignment)
    Q_PROPERTY(Qt::Alignment headerAlignment READ headerAlignment WRITE setHeaderAlignment)
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)

public:
    QString text() const { return m_text; }
    QString header() const { return m_header; }
    bool hasFrame() const { return m_frame != 0; }
    int frameWidth() const { return m_frame; }
    int margin() const { return m_margin; }
    bool order() const { return m_order; }
    int labelPointSize() const { return m_labelFont.pointSize(); }
    int headerPointSize() const { return m_headerFont.pointSize(); }
    bool labelBold() const { return m_labelFont.weight() > QFont::Normal; }
    bool headerBold() const { return m_headerFont.weight() > QFont::Normal; }
    Qt::Alignment labelAlignment() const { return m_labelAlignment; }
    Qt::Alignment headerAlignment() const { return m_headerAlignment; }
    bool wordWrap() const { return m_wordWrap; }
    QFont labelFont() const { return m_labelFont; }
    QFont headerFont() const { return m_headerFont; }
    QBrush labelBackBrush() const { return m_labelBackBrush; }
    QBrush labelForeBrush() const { return m_labelForeBrush; }
    QBrush headerBackBrush() const { return m_headerBackBrush; }
    QBrush headerForeBrush() const { return m_headerForeBrush; }
    int labelStretch() const { return m_labelStretch; }
    int headerStretch() const { return m_headerStretch; }
    // Size of the label part along the split; changes only on a resize.
    int labelExtent() const { return m_labelExtent; }

    void setText(const QString &text);
    void setHeader(const QString &header);
    void setFrame(bool on);
    void setFrame(int width);
    void setMargin(int margin);
    void setOrder(bool headerFirst);
    void setLabelPointSize(int size);
    void setHeaderPointSize(int size);
    void setLabelBold(bool on);
    void setHeaderBold(bool on);
    void setLabelAlignment(Qt::Alignment alignment);
    void setHeaderAlignment(Qt::Alignment alignment);
    void setWordWrap(bool on);
    // The label part's brushes from the widget palette's active group.
    void setPaletteRoles(QPalette::ColorRole background, QPalette::ColorRole foreground);
    void setHeaderPaletteRoles(QPalette::ColorRole background, QPalette::ColorRole foreground);
    // Weights by which a resize shares the free space between the parts.
    void setAlignments(int labelWeight, int headerWeight);
    // Insets of both parts inside the frame; no repaint.
    void setMargins(int left, int top, int right, int bottom);

    QSize sizeHint() const override;

protected:
    DblTextLabel(const QString &text, const QString &header, QWidget *parent, Qt::WindowFlags f);

    // Text sizes of the parts with their insets.
    QSize labelHint() const;
    QSize headerHint() const;
    QRect contentRect() const;
    // Label and header parts painted into their rectangles, then the frame;
    // a part outside the region being painted is left as it is.
    void paintParts(const QRect &labelRect, const QRect &headerRect, bool withHeader, const QRegion &region);
    // Where the label part is painted: a new text repaints only that (the
    // text is clipped to it).
    virtual QRect labelPartRect() const { return rect(); }

    // The label part's size from its hint and the free space: equal weights
    // halve the space (rounding down), others share it in proportion, cut
    // towards zero with or without the hint.
    int sharedExtent(int hint, int extra, bool truncateWithHint) const;
    // Painted whole by the label when its frame closes the parts in: the
    // window below it is then not filled first.
    void updateOpaque();

    QMargins innerMargins;
    int m_labelExtent = 0;

private:
    int m_margin = 1;
    int m_frame = 1;
    bool m_wordWrap = false;
    bool m_order = true;
    QString m_text;
    Qt::Alignment m_labelAlignment = Qt::AlignCenter;
    QFont m_labelFont;
    QBrush m_labelBackBrush;
    QBrush m_labelForeBrush;
    int m_labelStretch = 1;
    QString m_header;
    Qt::Alignment m_headerAlignment = Qt::AlignCenter;
    QFont m_headerFont;
    QBrush m_headerBackBrush;
    QBrush m_headerForeBrush;
    // Each part its own: a part's glyphs are made again when its font changes.
    FigureGlyphs m_figureGlyphs;
    FigureGlyphs m_headerGlyphs;
    int m_headerStretch = 0;
};
