#include "supra/pagecommon.h"

#include "ui/widgets/flattextlabel.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>

namespace supra {

FlatTextLabel *pageLabel(const QString &text, QWidget *parent, bool midBackground)
{
    auto *label = new FlatTextLabel(text, parent);
    label->setBold(true);
    label->setPointSize(20);
    label->setFrame(0);
    label->setMargin(4);
    label->setWordWrap(true);
    if (midBackground)
        label->setBackBrush(parent->palette().brush(QPalette::Active, QPalette::Mid));
    return label;
}

QLineEdit *pageField(const QString &pattern, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    QFont font = field->font();
    font.setWeight(75);
    font.setPointSize(20);
    field->setFont(font);
    field->setTextMargins(2, 2, 2, 2);
    field->setValidator(new QRegExpValidator(QRegExp(pattern), field));
    return field;
}

QPushButton *touchButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setMinimumHeight(60);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void postEscape(QWidget *page)
{
    QCoreApplication::postEvent(page, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

bool isCancelKey(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_Close || key == Qt::Key_Cancel;
}

} // namespace supra
