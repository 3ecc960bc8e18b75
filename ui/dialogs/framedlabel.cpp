#include "ui/dialogs/framedlabel.h"

#include "ui/widgets/dblvtextlabel.h"

#include <QBoxLayout>

namespace {

constexpr int kHighlightLine = 4;

} // namespace

FramedLabel::FramedLabel(const QString &text, const QString &caption, QWidget *parent, Qt::WindowFlags f)
    : QFrame(parent, f), m_label(new DblVTextLabel(text, caption, this)), m_layout(new QVBoxLayout(this))
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(0);
    setMidLineWidth(2);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->addWidget(m_label);
    setHighlighted(false);
}

void FramedLabel::setBold(bool on)
{
    m_label->setLabelBold(on);
}

void FramedLabel::setPointSize(int size)
{
    m_label->setLabelPointSize(size);
}

void FramedLabel::setOrder(bool captionFirst)
{
    m_label->setOrder(captionFirst);
}

void FramedLabel::setHighlighted(bool on)
{
    m_highlighted = on;
    setLineWidth(on ? kHighlightLine : 0);
    if (on)
        m_label->setPaletteRoles(QPalette::Text, QPalette::Window);
    else
        m_label->setPaletteRoles(QPalette::Window, QPalette::Text);
}

void FramedLabel::setLabelTextAndUpdate(const QString &text)
{
    m_label->setText(text);
    m_label->update();
}

QString FramedLabel::text() const
{
    return m_label->text();
}

QString FramedLabel::caption() const
{
    return m_label->header();
}
