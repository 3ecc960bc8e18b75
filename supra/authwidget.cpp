/*
 * Collects the last digits of a card number and hands them on with signalAuth. Keyboard digits
 * arrive through eventFilter and touch digits through the keypad's signals; both end in m_field,
 * which never has the focus itself. eventFilter sees only the events of objects it is installed
 * on, and the constructor installs it on none.
 */
#include "supra/authwidget.h"

#include "supra/pagecommon.h"

#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpadwidget.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace supra {

AuthWidget::AuthWidget(QWidget *parent, bool touch)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pageLabel(tr("Введите последние 4 цифры номера карты"), this, true));
    m_field = pageField(QStringLiteral("^\\d{0,4}$"), this);
    m_field->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_field);
    if (touch) {
        m_keypad = new NumPadWidget(NumPadWidget::defaultButtons, NumPadWidget::Right, this);
        // The keypad needs the limit itself: slotChangeCurrentNumber copies its number with
        // setText, which a line edit does not check against a validator.
        m_keypad->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^\\d{0,4}$")), this));
        layout->addLayout(m_keypad->buttonLayout());
        connect(m_keypad, &NumPadWidget::signalCurrentNumber, this, &AuthWidget::slotChangeCurrentNumber);
        connect(m_keypad, &NumPadWidget::signalDone, this, &AuthWidget::slotReturnPressed);
        connect(m_keypad, &NumPadWidget::signalBack, this, &AuthWidget::back);
    }
    layout->addWidget(pageLabel(QString(), this));
    layout->addStretch(1);
    setFocusPolicy(Qt::StrongFocus);
}

void AuthWidget::enterPage()
{
    m_field->clear();
    setFocus(Qt::OtherFocusReason);
    if (m_keypad)
        m_keypad->clear();
}

// Digits and Enter are consumed here; other keys, Escape among them, go on to the watched object.
bool AuthWidget::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        slotReturnPressed();
        return true;
    }
    if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) {
        // The length is tested by hand because setText skips validation. With "12" in the field,
        // key 5 gives "125"; with "1234" it gives "5".
        const QString digit(QChar('0' + (key->key() - Qt::Key_0)));
        // A fifth digit starts the field again.
        m_field->setText(m_field->text().size() >= 4 ? digit : m_field->text() + digit);
        return true;
    }
    return false;
}

// Shared by Enter and the keypad's done key. An empty field sends nothing; one to three digits are
// passed on as they are.
void AuthWidget::slotReturnPressed()
{
    if (!m_field->text().isEmpty())
        emit signalAuth(m_field->text());
}

void AuthWidget::slotChangeCurrentNumber(const QString &newNumber)
{
    m_field->setText(newNumber);
}

void AuthWidget::back()
{
    postEscape(this);
}

} // namespace supra
