/*
 * Lays out a caption and an input line in one row and lets outside code read the text and watch
 * the line's events.
 */
#include "manzana/inputmenuitem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

InputMenuItem::InputMenuItem(const QString &caption, QWidget *parent)
    : QFrame(parent)
{
    m_caption = new QLabel(caption, this);
    m_caption->setStyleSheet(QStringLiteral("QLabel {color : %1; font-size: %2pt; font-weight: bold;}")
                                 .arg(QStringLiteral("black"))
                                 .arg(20));
    m_edit = new QLineEdit(this);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit {color : %1; font-size: %2pt; font-weight: bold;}")
                              .arg(QStringLiteral("black"))
                              .arg(20));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_caption);
    // The stretch takes the spare width, which keeps the caption left and the input line right.
    layout->addStretch(1);
    layout->addWidget(m_edit);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(0);
    // Focus given to the row lands in the line, so callers need not know of it.
    setFocusProxy(m_edit);
}

void InputMenuItem::installLineEditFilter(QObject *filter)
{
    // Set on the line and not on the row, since the line holds the focus and gets the keys first.
    m_edit->installEventFilter(filter);
}

QString InputMenuItem::text() const
{
    return m_edit->text();
}
