/*
 * Takes a customer's phone number or e-mail address and emits signalAddressEntered() once
 * CustomerAddress accepts it. Enter in the line is noticed by eventFilter(), which runs
 * checkAddress(); a refused text stays in the line with an explanation below it. The constructor
 * leaves the line empty, so the owner calls reset() to offer the +7 prefix.
 */
#include "ui/dialogs/customeraddresswidget.h"

#include "core/customeraddress.h"
#include "ui/dialogs/dialoglook.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QLabel *messageLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(dialoglook::boldFont(label->font(), 20));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMargin(4);
    return label;
}

} // namespace

CustomerAddressWidget::CustomerAddressWidget(QWidget *parent, Qt::WindowFlags f, bool)
    : QWidget(parent, f),
      m_title(dialoglook::titleLine(tr("Сведения о покупателе"), this, 0)),
      m_prompt(messageLabel(tr("Введите адрес электронной почты\nили номер телефона, начиная с +7:"), this)),
      m_error(messageLabel(QString(), this)),
      m_input(new QLineEdit(this))
{
    m_input->setFocusPolicy(Qt::StrongFocus);
    m_input->setTextMargins(2, 2, 2, 2);
    m_input->setMaxLength(CustomerAddress::kMaxLength);
    m_input->setFont(dialoglook::boldFont(m_input->font(), 20));
    m_input->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_title);
    layout->addWidget(m_prompt);
    layout->addWidget(m_input);
    layout->addWidget(m_error);
    layout->addStretch(1);
}

void CustomerAddressWidget::reset()
{
    // setText() puts the cursor at the end, so a phone number is typed straight on; for an e-mail
    // address the prefix must be deleted first.
    m_input->setText(QStringLiteral("+7"));
    m_error->clear();
}

QString CustomerAddressWidget::errorText() const
{
    return m_error->text();
}

void CustomerAddressWidget::checkAddress()
{
    const QString text = m_input->text();
    if (CustomerAddress::isValid(text)) {
        // The text is sent exactly as typed, prefix included.
        emit signalAddressEntered(text);
        return;
    }
    // Stays visible until reset(), even while the text is being corrected.
    m_error->setText(tr("Неверный формат адреса покупателя:\nномер телефона должен содержать 11 цифр и начинаться "
                        "с +7,\nадрес электронной почты должен содержать символ @"));
}

bool CustomerAddressWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Covers both the main Enter key and the one on the number pad. The event is not consumed:
        // the line still receives it after the check, so a directly connected receiver must not
        // delete this page.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            checkAddress();
    }
    return QWidget::eventFilter(watched, event);
}
