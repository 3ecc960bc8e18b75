/*
 * Lays out a title over a read-only text view, with an optional row of two buttons below, and
 * turns key presses into the page's affirm and reject signals. The buttons emit neither signal
 * themselves: a click posts a key press to the page, so a click and a real key take the same path.
 * eventFilter() then settles what a key means: confirm, refuse, scroll, or leave it to the base
 * class.
 */
#include "ui/widgets/ppmessagewidget.h"

#include "ui/widgets/flattextlabel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace arifmetika {

namespace {

QPushButton *makeButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setMinimumHeight(60);
    QFont font = button->font();
    font.setBold(true);
    font.setPointSize(20);
    button->setFont(font);
    return button;
}

} // namespace

PPMessageWidget::PPMessageWidget(QWidget *parent, Qt::WindowFlags flags, bool buttons)
    : QWidget(parent, flags)
    , withButtons(buttons)
{
    m_title = new FlatTextLabel(tr("ВНИМАНИЕ"), this);
    m_title->setBold(true);
    m_title->setPointSize(20);
    m_title->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));
    m_title->setMargin(4);
    m_title->setFrame(0);
    m_title->setWordWrap(true);

    m_text = new QTextEdit(this);
    m_text->setReadOnly(true);
    // setReadOnly() sets interaction flags of its own that still let text be selected with the
    // mouse, so this call has to come after it.
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    m_text->setFrameShape(QFrame::NoFrame);
    QFont font = m_text->font();
    font.setBold(true);
    font.setPointSize(20);
    m_text->setFont(font);
    QPalette textPalette = m_text->palette();
    const QColor window = palette().color(QPalette::Active, QPalette::Window);
    textPalette.setColor(QPalette::Active, QPalette::Base, window);
    // Both colour groups are set so that the text keeps the window's colour when the window is no
    // longer the active one.
    textPalette.setColor(QPalette::Inactive, QPalette::Base, window);
    m_text->setPalette(textPalette);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_title, 0);
    layout->addWidget(m_text, 2);
    if (withButtons) {
        m_cancel = makeButton(tr("Отмена"), this);
        m_next = makeButton(tr("Пропустить"), this);
        m_next->hide();
        connect(m_cancel, &QPushButton::clicked, this, &PPMessageWidget::slotBack);
        connect(m_next, &QPushButton::clicked, this, &PPMessageWidget::slotNext);
        m_buttonRow = new QHBoxLayout;
        m_buttonRow->addWidget(m_cancel, 2);
        m_buttonRow->addStretch(4);
        m_buttonRow->addWidget(m_next, 2);
        // This stretch must stay the last item of the row: setCancelButtonVisible() finds it by
        // its position.
        m_buttonRow->addStretch(0);
        layout->addLayout(m_buttonRow);
        layout->addSpacing(m_title->sizeHint().height());
    }
    resize(640, 400);
}

void PPMessageWidget::setMessage(const QString &text)
{
    m_text->clear();
    // Alignment belongs to the paragraph, so it is set on the emptied document before append(),
    // which takes over the current paragraph's format.
    m_text->setAlignment(Qt::AlignCenter);
    m_text->append(text);
    m_text->moveCursor(QTextCursor::Start);
    m_text->verticalScrollBar()->setValue(0);
}

QString PPMessageWidget::message() const
{
    return m_text->toPlainText();
}

void PPMessageWidget::setTitle(const QString &text)
{
    m_title->setText(text);
    m_title->update();
}

QString PPMessageWidget::title() const
{
    return m_title->text();
}

// An empty caption keeps the button's present one, so the key can be changed alone.
void PPMessageWidget::setNextButton(int key, const QString &caption)
{
    if (!withButtons)
        return;
    m_nextKey = key;
    if (!caption.isEmpty())
        m_next->setText(caption);
    m_next->setVisible(key != Qt::Key_unknown);
}

void PPMessageWidget::setCancelButtonText(const QString &caption)
{
    if (withButtons)
        m_cancel->setText(caption);
}

// The row shares its width by stretch factors: 2:4:2:0 with both buttons, and 4:2:4 once cancel is
// hidden, which centres the next button.
void PPMessageWidget::setCancelButtonVisible(bool visible)
{
    if (!withButtons)
        return;
    m_cancel->setVisible(visible);
    // With the cancel button gone the next button stays in the middle.
    m_buttonRow->setStretch(m_buttonRow->count() - 1, visible ? 0 : 4);
}

void PPMessageWidget::postKey(int key)
{
    // The event is made on the heap because the queue takes ownership of it; it is delivered after
    // this call has returned.
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(), false, 1));
}

void PPMessageWidget::slotBack()
{
    postKey(Qt::Key_Escape);
}

void PPMessageWidget::slotNext()
{
    postKey(m_nextKey);
}

bool PPMessageWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched)
        return false;
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Close:
    case Qt::Key_Cancel:
        emit signalReject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit signalAffirm();
        return true;
    case Qt::Key_Up:
        // The view has text interaction switched off, so its scroll bar is moved directly.
        m_text->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_Down:
        m_text->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace arifmetika
