/*
 * Shows a header, an optional status block and a warning, and asks the cashier to confirm or
 * refuse. Buttons and keys share one path: a click posts a key press to this widget, and
 * eventFilter() turns the key into signalAffirm or signalReject. The widget does not filter
 * itself, so an owner has to install a filter on it and pass the keys on, as MainWidget does. The
 * warning is refitted whenever its text is set or its label is resized.
 */
#include "manzana/manzanaidentwidget.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const int kStatusSize = 20;
const int kMessageSize = 20;
const int kSmallestMessageSize = 10;
const char kStatusBackground[] = "grey";
const char kStatusColour[] = "black";

QLabel *makeLabel(const QString &text, const QString &style, Qt::Alignment alignment, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(style);
    label->setAlignment(alignment);
    label->setMargin(4);
    label->setWordWrap(true);
    return label;
}

QPushButton *makeButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    QFont font = button->font();
    font.setBold(true);
    font.setPointSize(20);
    button->setFont(font);
    button->setMinimumHeight(60);
    return button;
}

} // namespace

QString ManzanaIdentWidget::labelStyle(const QString &background, const QString &colour, int size)
{
    // The three values go in by one arg() call, so a percent sign inside one of them is not taken
    // for a place marker.
    return QStringLiteral("QLabel { background-color : %1; color : %2; font-size: %3pt; font-weight: bold;}")
        .arg(background, colour, QString::number(size));
}

ManzanaIdentWidget::ManzanaIdentWidget(QWidget *parent, Qt::WindowFlags flags, bool buttons)
    : QWidget(parent, flags)
    , withButtons(buttons)
{
    m_header = makeLabel(tr("ВНИМАНИЕ"), labelStyle(QStringLiteral("grey"), QStringLiteral("black"), 20),
                         Qt::AlignHCenter, this);
    m_status = makeLabel(tr("Сообщение статуса"),
                         labelStyle(QLatin1String(kStatusBackground), QLatin1String(kStatusColour), kStatusSize),
                         Qt::AlignHCenter | Qt::AlignVCenter, this);
    m_status->setScaledContents(true);
    m_status->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_message = makeLabel(tr("Сообщение о том что предъявлена карта\nтребующая идентификации"), QString(),
                          Qt::AlignCenter, this);
    m_message->setScaledContents(true);
    setMessageSize(kMessageSize);
    // Brings the label's Resize events to eventFilter(), which is how the warning is fitted once
    // the layout has given it a size.
    m_message->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_header, 0);
    auto *statusRow = new QHBoxLayout;
    // Stretch 2 against 1 leaves the status about the right third of the row.
    statusRow->addStretch(2);
    statusRow->addWidget(m_status, 1);
    layout->addLayout(statusRow, 2);
    layout->addWidget(m_message, 3);
    layout->addStretch(1);
    // Without buttons m_reject and m_affirm are never created here, which is why their setters
    // test withButtons first.
    if (withButtons) {
        m_reject = makeButton(tr("Отмена"), this);
        m_affirm = makeButton(tr("Пропустить"), this);
        // Stays hidden until setAffirmButton() names a key.
        m_affirm->hide();
        auto *buttonRow = new QHBoxLayout;
        buttonRow->addWidget(m_reject, 2);
        buttonRow->addStretch(4);
        buttonRow->addWidget(m_affirm, 2);
        buttonRow->addStretch();
        layout->addLayout(buttonRow);
        // Leaves a gap as high as the header's size hint below the buttons.
        layout->addSpacing(m_header->sizeHint().height());
        connect(m_reject, &QPushButton::clicked, this, &ManzanaIdentWidget::slotBack);
        connect(m_affirm, &QPushButton::clicked, this, &ManzanaIdentWidget::slotNext);
    }
    resize(640, 400);
}

void ManzanaIdentWidget::setHeaderText(const QString &text)
{
    m_header->setText(text);
}

void ManzanaIdentWidget::setMessageText(const QString &text)
{
    m_message->setText(text);
    fitMessage();
}

void ManzanaIdentWidget::setMessageSize(int size)
{
    // An unchanged size ends here, so a resize that needs no new size does not set the style sheet
    // again.
    if (size == m_messageSize)
        return;
    m_messageSize = size;
    m_message->setStyleSheet(labelStyle(QStringLiteral("lightgrey"), QStringLiteral("black"), size));
}

void ManzanaIdentWidget::fitMessage()
{
    // On a short window the warning takes a smaller size rather than lose its last lines.
    const QRect room = m_message->contentsRect().adjusted(m_message->margin(), m_message->margin(),
                                                          -m_message->margin(), -m_message->margin());
    // A label with no room gives nothing to measure against; a later Resize event brings the call
    // back.
    if (room.width() <= 0 || room.height() <= 0)
        return;
    QFont font = m_message->font();
    font.setBold(true);
    int size = kMessageSize;
    // Takes the first size that fits: if 16 is the largest that does, 20 down to 17 are measured
    // and refused. The loop ends at 10 without measuring, so 10 is the floor even for a text that
    // needs more room.
    for (; size > kSmallestMessageSize; --size) {
        font.setPointSize(size);
        // The width is the real one, so lines wrap as in the label, while the huge height leaves
        // the text free to show how tall it is.
        const QRect needed = QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), QSize(room.width(), 100000)),
                                                             Qt::AlignCenter | Qt::TextWordWrap, m_message->text());
        if (needed.height() <= room.height())
            break;
    }
    setMessageSize(size);
}

void ManzanaIdentWidget::setRejectButtonText(const QString &text)
{
    if (withButtons)
        m_reject->setText(text);
}

void ManzanaIdentWidget::setAffirmButton(int key, const QString &text)
{
    if (!withButtons)
        return;
    m_affirmKey = key;
    // An empty text keeps the caption the button already has.
    if (!text.isEmpty())
        m_affirm->setText(text);
    // Qt::Key_unknown is the way to take the button away again.
    m_affirm->setVisible(key != Qt::Key_unknown);
}

void ManzanaIdentWidget::setStatus(const QString &text, const QString &background, const QString &colour, int size)
{
    m_status->setText(text);
    m_status->setStyleSheet(labelStyle(background, colour, size));
}

void ManzanaIdentWidget::showStatus()
{
    m_status->show();
}

void ManzanaIdentWidget::hideStatus()
{
    m_status->hide();
}

void ManzanaIdentWidget::slotBack()
{
    // The event must be on the heap, as postEvent() takes ownership and deletes it after delivery.
    // Being posted, it is handled after the click has returned to the event loop, just like a
    // typed Escape.
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

void ManzanaIdentWidget::slotNext()
{
    // Sends the key given to setAffirmButton(), so a click and that key lead to the same answer.
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, m_affirmKey, Qt::NoModifier));
}

bool ManzanaIdentWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched)
        return false;
    // The fit is only an addition to the resize: false lets the label handle the event itself.
    if (watched == m_message && event->type() == QEvent::Resize) {
        fitMessage();
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Close:
        case Qt::Key_Cancel:
            emit signalReject();
            // True stops the key here, so the widget that was to get it does not act on it as
            // well.
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit signalAffirm();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
