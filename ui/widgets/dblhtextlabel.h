#pragma once

#include "ui/widgets/dbltextlabel.h"

// Header left of the label (order true) or right of it; clickable.
class DblHTextLabel : public DblTextLabel
{
    Q_OBJECT

public:
    explicit DblHTextLabel(const QString &text, const QString &header, QWidget *parent = nullptr,
                           Qt::WindowFlags f = Qt::WindowFlags());

    // On: a resize shares the whole width by the two weights.
    void setProportional(bool on) { m_proportional = on; }
    bool proportional() const { return m_proportional; }
    void setLayoutFlag(bool headerVisible);
    bool isHeaderHidden() const { return headerHidden; }

    QSize minimumSizeHint() const override;
    // Where the label and the header parts are painted.
    void partRects(QRect *label, QRect *head) const;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QRect labelPartRect() const override;

private:
    bool m_proportional = false;
    bool headerHidden = false;
};
