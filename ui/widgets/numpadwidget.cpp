/*
 * Puts a digit pad and a chosen set of command keys into one layout and turns clicks into signals
 * for the host. The text itself lives in the NumPad: edits are passed down to it, its text and key
 * signals straight up. Back, Reset and the quantity key clear the text after their signals, Done
 * keeps it. Once the host installs the layout on a widget, Qt makes that widget the parent of the
 * keys.
 */
#include "ui/widgets/numpadwidget.h"

#include "core/typedamount.h"
#include "ui/widgets/numpad.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPushButton>

namespace {

constexpr int kKeyHeight = 45;
const char *const kGreenKey = "background-color: rgb(112, 207, 175); color: rgb(0, 0, 0)";
const char *const kRedKey = "background-color: rgb(255, 0, 0); color: rgb(0, 0, 0)";

} // namespace

const QList<int> NumPadWidget::defaultButtons{RemoveLastDigit, Reset, Done, Back};

NumPadWidget::NumPadWidget(const QList<int> &buttons, int arrangement, QWidget *parent)
    : QWidget(parent), m_buttonIds(buttons)
{
    // Quantities also travel through queued connections and signal spies.
    qRegisterMetaType<Quantity>("Quantity");
    // Beside the digits the command keys form a column and ". 0 00" a fourth row; above or below
    // them the command keys form a row and ". 0 00" a fourth column.
    const bool sideways = arrangement == Left || arrangement == Right;
    m_numPad = new NumPad(sideways, this);
    buttonBox = new QBoxLayout(sideways ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    buttonBox->setSpacing(0);
    mainLayout = new QBoxLayout(sideways ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    mainLayout->setSpacing(0);

    // The box follows the order of the list. An id given twice makes two working keys, of which
    // button() returns the later.
    for (int id : buttons) {
        QPushButton *key = nullptr;
        switch (id) {
        case RemoveLastDigit:
            key = m_removeButton = new QPushButton(tr("<-"), this);
            connect(key, &QPushButton::clicked, this, &NumPadWidget::slotRemoveLastDigit);
            break;
        case Reset:
            key = m_resetButton = new QPushButton(QStringLiteral("C"), this);
            connect(key, &QPushButton::clicked, this, &NumPadWidget::slotReset);
            break;
        case Done:
            key = m_doneButton = new QPushButton(tr("Ok"), this);
            key->setStyleSheet(QLatin1String(kGreenKey));
            connect(key, &QPushButton::clicked, this, &NumPadWidget::slotDone);
            break;
        case Back:
            key = m_backButton = new QPushButton(tr("Назад"), this);
            key->setStyleSheet(QLatin1String(kRedKey));
            connect(key, &QPushButton::clicked, this, &NumPadWidget::slotBack);
            break;
        case QuantityKey:
            key = m_quantityButton = new QPushButton(tr("*"), this);
            connect(key, &QPushButton::clicked, this, &NumPadWidget::slotQuantity);
            break;
        default:
            // An unknown id is skipped here, before the still null key would be used below.
            continue;
        }
        key->setMinimumHeight(kKeyHeight);
        key->setAutoFillBackground(true);
        buttonBox->addWidget(key);
    }

    const bool keysFirst = arrangement == Left || arrangement == Above;
    if (keysFirst)
        mainLayout->addLayout(buttonBox, 1);
    mainLayout->addLayout(m_numPad->grid(), 3);
    if (!keysFirst)
        mainLayout->addLayout(buttonBox, 1);

    connect(m_numPad, &NumPad::signalCurrentNumber, this, &NumPadWidget::signalCurrentNumber);
    connect(m_numPad, &NumPad::signalCurrentKey, this, &NumPadWidget::signalCurrentKey);
}

QPushButton *NumPadWidget::button(int id) const
{
    switch (id) {
    case RemoveLastDigit: return m_removeButton;
    case Reset: return m_resetButton;
    case Done: return m_doneButton;
    case Back: return m_backButton;
    case QuantityKey: return m_quantityButton;
    default: return nullptr;
    }
}

void NumPadWidget::setValidator(QRegExpValidator *validator)
{
    m_numPad->setValidator(validator);
}

void NumPadWidget::setMoneyMode(bool on)
{
    m_numPad->setMoneyMode(on);
    // The NumPad announces its text only when the mode goes on, so this emit covers switching it
    // off; when switching on, the signal goes out twice.
    emit signalCurrentNumber(m_numPad->text());
}

void NumPadWidget::setText(const QString &text)
{
    m_numPad->setText(text);
}

QString NumPadWidget::text() const
{
    return m_numPad->text();
}

void NumPadWidget::clear()
{
    m_numPad->clear();
}

void NumPadWidget::setKeysEnabled(bool on)
{
    // Keys are switched one by one, because disabling this widget would not reach keys that have
    // become children of the host's widget. Commands the host did not ask for are null.
    for (QPushButton *key : {m_removeButton, m_resetButton, m_quantityButton}) {
        if (key)
            key->setEnabled(on);
    }
    m_numPad->setKeysEnabled(on);
}

void NumPadWidget::setDoneText(const QString &text)
{
    if (m_doneButton)
        m_doneButton->setText(text);
}

void NumPadWidget::slotDone()
{
    emit signalDone();
}

void NumPadWidget::slotRemoveLastDigit()
{
    // With an empty text nothing is removed and no signal goes out.
    if (!m_numPad->text().isEmpty())
        m_numPad->removeLastDigit();
}

void NumPadWidget::slotBack()
{
    // The signal goes first so that the host can still read text(); clear() then sends
    // signalCurrentNumber with the emptied text.
    emit signalBack();
    m_numPad->clear();
}

void NumPadWidget::slotReset()
{
    emit signalReset();
    m_numPad->clear();
}

void NumPadWidget::slotQuantity()
{
    const QString text = m_numPad->text();
    // An empty text counts as zero without being parsed. Both overloads are sent before the text
    // is cleared, the one with the value first.
    emit signalQuantity(text.isEmpty() ? Quantity(0) : quantityFromText(text));
    emit signalQuantity();
    m_numPad->clear();
}
