#pragma once

#include "ui/widgets/figureglyphs.h"

#include <QBrush>
#include <QFont>
#include <QPalette>
#include <QWidget>

// One text on a filled background, optionally framed and inverted, painted
// by the label itself. Everything is a property, so a data-widget mapper can
// write a model value into "text".
class FlatTextLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QBrush foreBrush READ foreBrush WRITE setForeBrush)
    Q_PROPERTY(QBrush backBrush READ backBrush WRITE setBackBrush)
    Q_PROPERTY(bool bold READ bold WRITE setBold)
    Q_PROPERTY(bool inverse READ inverse WRITE setInverse)
    Q_PROPERTY(int pointSize READ pointSize WRITE setPointSize)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)
    Q_PROPERTY(int frame READ frame WRITE setFrame)
    // Through the property the margin is only on (1) or off (0).
    Q_PROPERTY(bool margin READ hasMargin WRITE setMargin)

public:
    explicit FlatTextLabel(const QString &text, QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    QString text() const { return m_text; }
    QBrush foreBrush() const { return m_foreBrush; }
    QBrush backBrush() const { return m_backBrush; }
    bool bold() const { return m_font.weight() > QFont::Normal; }
    bool inverse() const { return m_inverse; }
    int pointSize() const { return m_font.pointSize(); }
    Qt::Alignment alignment() const { return m_alignment; }
    bool wordWrap() const { return m_wordWrap; }
    int frame() const { return m_frame; }
    int marginWidth() const { return m_margin; }
    bool hasMargin() const { return m_margin != 0; }
    QFont labelFont() const { return m_font; }

    void setText(const QString &text);
    void setForeBrush(const QBrush &brush);
    void setBackBrush(const QBrush &brush);
    void setBold(bool on);
    void setInverse(bool on);
    void setPointSize(int size);
    void setAlignment(Qt::Alignment alignment);
    void setWordWrap(bool on);
    void setFrame(int width);
    void setMargin(bool on);
    void setMargin(int width);
    // Both brushes from the widget palette's active group.
    void setPaletteRoles(QPalette::ColorRole background, QPalette::ColorRole foreground);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // A wrapping label is as high as its text needs at the width it gets.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Frame and margins around the text rectangle, both sides together.
    QSize edges() const;
    // Painted whole by the label when a one-pixel frame closes the fill in:
    // the window below it is then not filled first.
    void updateOpaque();
    // The hint of a single line, measured once per text, font and edges.
    QSize singleLineHint() const;

    int m_margin = 1;
    int m_frame = 1;
    bool m_inverse = false;
    bool m_wordWrap = false;
    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    QFont m_font;
    QBrush m_backBrush;
    QBrush m_foreBrush;
    FigureGlyphs m_figureGlyphs;
    // What the single-line hint was measured for, and the hint.
    mutable QString m_hintText;
    mutable QFont m_hintFont;
    mutable int m_hintEdge = -1;
    mutable QSize m_hint;
};
