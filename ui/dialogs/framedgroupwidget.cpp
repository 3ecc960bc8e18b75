#include "ui/dialogs/framedgroupwidget.h"

#include "ui/widgets/flattextlabel.h"

#include <QVBoxLayout>

FramedGroupWidget::FramedGroupWidget(const QString &caption, QWidget *parent, Qt::WindowFlags f)
    : QFrame(parent, f), m_caption(new FlatTextLabel(caption, this)), m_layout(new QVBoxLayout(this))
{
    m_caption->setFrame(0);
    m_caption->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    m_layout->addWidget(m_caption);
}

void FramedGroupWidget::addLayout(QLayout *layout, int stretch)
{
    m_layout->addLayout(layout, stretch);
}

QString FramedGroupWidget::caption() const
{
    return m_caption->text();
}
