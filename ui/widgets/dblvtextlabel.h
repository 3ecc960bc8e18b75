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

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QRect labelPartRect() const override;

private:
    void partRects(QRect *label, QRect *head) const;
};
