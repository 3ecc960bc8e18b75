#pragma once

#include "ui/widgets/dbltextlabel.h"

// Header above the label (order true) or below it.
class DblVTextLabel : public DblTextLabel
{
    Q_OBJECT

public:
    explicit DblVTextLabel(const QString &text, const QString &header, QWidget *parent = nullptr,
                           Qt::WindowFlags f = Qt::WindowFlags());

    QSize minimumSizeHint() const override;
    // Where the label and the header parts are painted.
    void partRects(QRect *label, QRect *head) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QRect labelPartRect() const override;
};
