#pragma once

#include <QFrame>

class DblVTextLabel;
class QBoxLayout;

// A caption above (or below) a value in a frame whose line marks the
// current field.
class FramedLabel : public QFrame
{
    Q_OBJECT

public:
    FramedLabel(const QString &text, const QString &caption, QWidget *parent = nullptr,
                Qt::WindowFlags f = Qt::WindowFlags());

    void setBold(bool on);
    void setPointSize(int size);
    void setOrder(bool captionFirst);
    void setHighlighted(bool on);
    bool isHighlighted() const { return m_highlighted; }
    // Sets the value text and repaints.
    void setLabelTextAndUpdate(const QString &text);
    QString text() const;
    QString caption() const;
    DblVTextLabel *label() const { return m_label; }

private:
    DblVTextLabel *m_label;
    QBoxLayout *m_layout;
    bool m_highlighted = false;
};
