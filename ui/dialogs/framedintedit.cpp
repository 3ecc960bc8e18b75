#include "ui/dialogs/framedintedit.h"

#include "ui/widgets/flattextlabel.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kActiveLine = 4;

} // namespace

FramedIntEdit::FramedIntEdit(const QString &caption, QWidget *parent, Qt::WindowFlags f)
    : QFrame(parent, f), m_caption(new FlatTextLabel(caption, this)), m_input(new QLineEdit(this))
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(0);
    setMidLineWidth(2);
    m_caption->setFrame(0);
    m_caption->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));
    m_input->setMaxLength(m_digits);
    showValue();
    connect(m_input, &QLineEdit::editingFinished, this, &FramedIntEdit::slotSetValue);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_caption);
    layout->addWidget(m_input);
}

void FramedIntEdit::showValue()
{
    m_input->setText(QStringLiteral("%1").arg(m_value, m_digits, 10, QLatin1Char('0')));
}

void FramedIntEdit::slotSetValue()
{
    m_value = m_input->text().toInt();
}

void FramedIntEdit::setValue(int v)
{
    if (v < m_minimum || v > m_maximum)
        return;
    m_value = v;
    showValue();
}

void FramedIntEdit::setRange(int minimum, int maximum)
{
    m_maximum = maximum;
    if (m_value > m_maximum) {
        m_value = m_maximum;
        showValue();
    }
    m_minimum = minimum;
    if (m_value < m_minimum) {
        m_value = m_minimum;
        showValue();
    }
    if (m_validator)
        m_validator->setRange(minimum, maximum);
}

void FramedIntEdit::setMaximum(int m)
{
    m_maximum = m;
    if (m_value > m) {
        m_value = m;
        showValue();
    }
}

void FramedIntEdit::increment()
{
    m_value = m_value + 1 > m_maximum ? m_minimum : m_value + 1;
    showValue();
}

void FramedIntEdit::decrement()
{
    m_value = m_value - 1 < m_minimum ? m_maximum : m_value - 1;
    showValue();
}

void FramedIntEdit::setActive(bool on)
{
    if (on) {
        m_input->setFocus(Qt::OtherFocusReason);
        m_input->selectAll();
        m_input->setReadOnly(false);
        setLineWidth(kActiveLine);
        return;
    }
    m_input->deselect();
    m_input->clearFocus();
    slotSetValue();
    m_input->setReadOnly(true);
    setLineWidth(0);
}

void FramedIntEdit::setCaption(const QString &caption)
{
    m_caption->setText(caption);
}

QString FramedIntEdit::caption() const
{
    return m_caption->text();
}

void FramedIntEdit::setValidator(QIntValidator *validator)
{
    m_validator = validator;
    m_input->setValidator(validator);
}

void FramedIntEdit::setBold(bool on)
{
    QFont f = m_input->font();
    f.setWeight(on ? QFont::Bold : QFont::Normal);
    m_input->setFont(f);
}

void FramedIntEdit::setPointSize(int size)
{
    QFont f = m_input->font();
    f.setPointSize(size);
    m_input->setFont(f);
}

void FramedIntEdit::setAlignment(Qt::Alignment alignment)
{
    m_input->setAlignment(alignment);
}
