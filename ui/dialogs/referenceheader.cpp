/*
 * Builds the search line and its counters and turns raw input into signals. Typed edits and Return
 * are passed on directly, while an event filter catches the quantity key before the line edit sees
 * it and takes the text typed so far as the quantity. In touch mode a keypad popup feeds the same
 * line and the same quantity path. The found counter is read from the model only inside
 * showPosition, so that has to be called again after the model's rows change.
 */
#include "ui/dialogs/referenceheader.h"

#include "core/hotkeys.h"
#include "core/typedamount.h"
#include "ui/models/referencemodel.h"
#include "ui/widgets/dblvtextlabel.h"
#include "ui/widgets/popupwidget.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// The hot-key table entry of the quantity key.
enum { HotkeyQuantity = 8 };

DblVTextLabel *counterLabel(const QString &text, const QString &caption, QWidget *parent)
{
    auto *label = new DblVTextLabel(text, caption, parent);
    label->setOrder(true);
    label->setLabelBold(true);
    label->setLabelPointSize(14);
    label->setHeaderPointSize(9);
    return label;
}

} // namespace

ReferenceHeader::ReferenceHeader(bool touchMode, QWidget *parent)
    : QWidget(parent), m_touchMode(touchMode)
{
    m_title = new QLabel(tr("Справка о товаре"), this);
    QFont titleFont = m_title->font();
    titleFont.setPointSize(16);
    m_title->setFont(titleFont);
    m_caption = new QLabel(tr("Строка поиска"), this);
    QFont captionFont = m_caption->font();
    captionFont.setPointSize(12);
    m_caption->setFont(captionFont);
    m_line = new QLineEdit(this);
    m_line->setFocusPolicy(Qt::StrongFocus);
    QFont lineFont = m_line->font();
    lineFont.setPointSize(14);
    m_line->setFont(lineFont);
    // The filter makes this object see key presses before the line edit does; without it the
    // quantity key would reach the line as ordinary input.
    m_line->installEventFilter(this);
    if (m_touchMode) {
        m_popup = new PopupWidget(this, m_line);
        connect(m_popup, &PopupWidget::signalDone, this, &ReferenceHeader::signalEditingFinished);
        connect(m_popup, &PopupWidget::signalQuantity, this, &ReferenceHeader::takeQuantity);
        // Keypad text arrives through setText, which does not emit textEdited, so it raises no
        // signalSearchTextChanged; signalDone is what reports the finished entry.
        connect(m_popup, &PopupWidget::signalChanged, this, &ReferenceHeader::slotTextChanged);
    }
    m_goodsCount = counterLabel(QStringLiteral("0"), tr("объём базы"), this);
    m_found = counterLabel(QStringLiteral("0"), tr("найдено"), this);
    m_current = counterLabel(QStringLiteral("1"), tr("текущая запись"), this);

    connect(m_line, &QLineEdit::textEdited, this, &ReferenceHeader::signalSearchTextChanged);
    connect(m_line, &QLineEdit::returnPressed, this, &ReferenceHeader::signalEditingFinished);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_title);
    auto *search = new QHBoxLayout;
    search->addWidget(m_caption);
    search->addWidget(m_line, 1);
    layout->addLayout(search);
    auto *counters = new QHBoxLayout;
    counters->setSpacing(1);
    counters->addWidget(m_goodsCount);
    counters->addWidget(m_found);
    counters->addWidget(m_current);
    layout->addLayout(counters);
}

void ReferenceHeader::setModel(ReferenceModel *model)
{
    m_model = model;
}

void ReferenceHeader::setGoodsCount(int count)
{
    m_goodsCount->setText(QString::number(count));
    m_line->setFocus();
}

// With index 4 and 20 rows the counters read 20 and 5. A negative index while there are rows
// refreshes only the found count and leaves the current record as it was.
void ReferenceHeader::showPosition(int index)
{
    const int found = m_model ? m_model->rowCount() : 0;
    if (found <= 0) {
        m_found->setText(QStringLiteral("0"));
        m_current->setText(tr("N/A"));
        return;
    }
    m_found->setText(QString::number(found));
    if (index >= 0)
        m_current->setText(QString::number(index + 1));
}

QString ReferenceHeader::goodsCountText() const
{
    return m_goodsCount->text();
}

QString ReferenceHeader::foundText() const
{
    return m_found->text();
}

QString ReferenceHeader::currentText() const
{
    return m_current->text();
}

void ReferenceHeader::slotTextChanged(const QString &text)
{
    m_line->setText(text);
}

// The typed character is compared first, so a key like * matches by its text; the sequence
// comparison covers keys that produce no such text, like F5.
bool ReferenceHeader::isQuantityKey(const QKeyEvent &event) const
{
    const QList<QKeySequence> keys = hotkeysForAction(HotkeyQuantity);
    if (keys.isEmpty())
        return false;
    // Only the first configured sequence counts.
    const QKeySequence &key = keys.first();
    return event.text() == key.toString(QKeySequence::PortableText) || keySequenceFromEvent(event) == key;
}

void ReferenceHeader::takeQuantity(Quantity quantity)
{
    // A zero quantity (an empty or "0" entry, from the line or the keypad)
    // is one piece: the product is added with what the cashier sees.
    emit signalQuantity(quantity.value() == 0 ? Quantity(1000) : quantity);
}

bool ReferenceHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_line) {
        if (event->type() == QEvent::KeyPress && isQuantityKey(*static_cast<QKeyEvent *>(event))) {
            // The text has to be read before the line is cleared. The clearing is not a user edit,
            // so it raises no search signal.
            const Quantity quantity = quantityFromText(m_line->text());
            m_line->clear();
            takeQuantity(quantity);
            // Consuming the event keeps the key's own character out of the emptied line.
            return true;
        }
        // The popup starts from the line's present text. The press is not consumed, so the line
        // edit still handles it.
        if (m_touchMode && m_popup && event->type() == QEvent::MouseButtonPress) {
            m_popup->setText(m_line->text());
            m_popup->show();
            m_popup->place();
        }
    }
    return QWidget::eventFilter(watched, event);
}
