#include "ui/screenlabels.h"

#include "ui/widgets/flattextlabel.h"

QFont boldFont(const QFont &base, int pointSize)
{
    QFont f = base;
    f.setBold(true);
    f.setPointSize(pointSize);
    return f;
}

FlatTextLabel *boldScreenLine(const QString &text, QWidget *parent)
{
    auto *label = new FlatTextLabel(text, parent);
    label->setFrame(0);
    label->setMargin(4);
    label->setBold(true);
    label->setPointSize(20);
    return label;
}
