#include "cardpayment/extlabellineedit.h"

#include "ui/widgets/flattextlabel.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QRegExpValidator>

ExtLabelLineEdit::ExtLabelLineEdit(const QString &labelText, bool vertical, QWidget *parent)
    : QFrame(parent)
{
    label = new FlatTextLabel(labelText, this);
    label->setFrame(0);
    input = new QLineEdit(this);
    input->setFocusPolicy(Qt::StrongFocus);
    validator = new QRegExpValidator(this);
    auto *layout = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(label, labelStretch);
    layout->addWidget(input, inputStretch);
    setPointSize(12);
    connect(input, &QLineEdit::returnPressed, this, &ExtLabelLineEdit::slotFinished);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void ExtLabelLineEdit::setLabelText(const QString &text) { label->setText(text); }

QString ExtLabelLineEdit::labelText() const { return label->text(); }

void ExtLabelLineEdit::setText(const QString &text)
{
    input->setText(text);
    input->selectAll();
}

void ExtLabelLineEdit::setPattern(const QString &pattern)
{
    if (pattern.isEmpty()) {
        input->setValidator(nullptr);
        return;
    }
    validator->setRegExp(QRegExp(pattern, Qt::CaseInsensitive, QRegExp::RegExp));
    input->setValidator(validator);
}

void ExtLabelLineEdit::setPasswordEcho(bool on) { input->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal); }

void ExtLabelLineEdit::setPointSize(int size)
{
    label->setPointSize(size);
    QFont font = input->font();
    font.setPointSize(size);
    input->setFont(font);
}

void ExtLabelLineEdit::setBold(bool on)
{
    label->setBold(on);
    QFont font = input->font();
    font.setBold(on);
    input->setFont(font);
}

void ExtLabelLineEdit::setAlignment(Qt::Alignment alignment)
{
    label->setAlignment(alignment);
    input->setAlignment(alignment);
}

void ExtLabelLineEdit::setMargin(int width)
{
    margin = width;
    layout()->setContentsMargins(margin, margin, margin, margin);
}

void ExtLabelLineEdit::releaseInputKeyboard() { input->releaseKeyboard(); }

void ExtLabelLineEdit::slotFinished() { emit signalFinished(input->text()); }
