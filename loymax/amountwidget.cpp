#include "loymax/amountwidget.h"

#include "loymax/datamodel.h"

#include "core/typedamount.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpad.h"
#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDataWidgetMapper>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QResizeEvent>

namespace loymax {

namespace {

constexpr int kPointSize = 20;
constexpr int kSmallestPointSize = 8;
constexpr int kSlack = 4;
const char *const kWidestValue = "000000.00";

FlatTextLabel *makeLabel(const QString &text, QWidget *parent)
{
    auto *label = new FlatTextLabel(text, parent);
    label->setFrame(0);
    label->setMargin(0);
    label->setBold(true);
    label->setPointSize(kPointSize);
    // Rows are never squeezed into each other on a short window. The width
    // comes from the page, not the text: a narrow page takes smaller type
    // instead (fitText).
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumHeight(label->sizeHint().height());
    return label;
}

} // namespace

AmountWidget::AmountWidget(QWidget *parent, Qt::WindowFlags flags, bool touchScreen)
    : QWidget(parent, flags)
    , touch(touchScreen)
{
    auto *title = makeLabel(tr("Система лояльности"), this);
    title->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));
    m_holder = makeLabel(QString(), this);
    m_holder->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lower = makeLabel(QString(), this);
    m_lower->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_labels << title << m_holder << m_lower;

    auto *grid = new QFrame(this);
    grid->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *gridLayout = new QGridLayout(grid);
    m_gridLayout = gridLayout;
    m_gridFrame = grid;
    const QString captions[] = {tr("Сумма:"), tr("Сумма скидки:"), tr("Сумма со скидкой:"), tr("Доступно:"),
                                tr("К оплате:")};
    for (int row = 0; row <= RowCount; ++row) {
        FlatTextLabel *caption = makeLabel(captions[row], grid);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_labels << caption;
        m_captions << caption;
        gridLayout->addWidget(caption, row, 0, 1, 2);
        if (row < RowCount) {
            FlatTextLabel *value = makeLabel(QString(), grid);
            value->setMinimumWidth(QFontMetrics(value->labelFont()).horizontalAdvance(QLatin1String(kWidestValue)));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            gridLayout->addWidget(value, row, 2);
            m_values.append(value);
            m_labels << value;
        }
    }
    gridLayout->setVerticalSpacing(0);
    gridLayout->setColumnStretch(0, 2);
    gridLayout->setColumnStretch(1, 2);
    gridLayout->setColumnStretch(2, 3);

    m_entryFrame = new QFrame(grid);
    auto *entryLayout = new QVBoxLayout(m_entryFrame);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    m_entry = new QLineEdit(QStringLiteral("0.00"), m_entryFrame);
    QFont entryFont = m_entry->font();
    entryFont.setBold(true);
    entryFont.setPointSize(kPointSize);
    m_entry->setFont(entryFont);
    m_entry->setTextMargins(2, 2, 2, 2);
    auto *validator = new QRegExpValidator(QRegExp(QStringLiteral("^\\d{0,6}([.,]\\d{0,2})?$")), this);
    m_entry->setValidator(validator);
    m_entry->setAlignment(Qt::AlignRight);
    m_entry->setReadOnly(true);
    // The page takes the keys; the field only shows the amount.
    m_entry->setFocusPolicy(Qt::NoFocus);
    entryLayout->addWidget(m_entry);
    gridLayout->addWidget(m_entryFrame, RowCount, 2);

    auto *figures = new QVBoxLayout;
    figures->setSpacing(2);
    figures->addWidget(title);
    figures->addWidget(m_holder);
    figures->addWidget(grid);
    figures->addWidget(m_lower);
    figures->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(figures, 1);
    if (touch) {
        m_nextButton = new QPushButton(tr("Далее"), this);
        m_nextButton->setMinimumHeight(60);
        m_nextButton->hide();
        figures->addWidget(m_nextButton);
        connect(m_nextButton, &QPushButton::clicked, this, &AmountWidget::next);

        m_keypad = new NumPadWidget(NumPadWidget::defaultButtons, NumPadWidget::Right, this);
        m_keypad->setMoneyMode(true);
        m_keypad->setValidator(validator);
        layout->addLayout(m_keypad->buttonLayout());
        connect(m_keypad, &NumPadWidget::signalCurrentNumber, this, &AmountWidget::slotChangeCurrentNumber);
        connect(m_keypad, &NumPadWidget::signalDone, this, &AmountWidget::slotReturnPressed);
        connect(m_keypad, &NumPadWidget::signalBack, this, &AmountWidget::back);
    }

    m_mapper = new QDataWidgetMapper(this);
    setFocusPolicy(Qt::StrongFocus);
    resize(640, 400);
}

void AmountWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitText();
}

void AmountWidget::fitText()
{
    // The room the figures get: the page less its margins and the keypad,
    // which keeps its own width; inside their frame the captions take 4 and
    // the values 3 of the 7 shares, a value never less than its widest text.
    const QMargins page = layout()->contentsMargins();
    int figures = width() - page.left() - page.right();
    if (m_keypad)
        figures -= m_keypad->buttonLayout()->sizeHint().width() + layout()->spacing();
    const QMargins inner = m_gridLayout->contentsMargins();
    const int grid = figures - 2 * m_gridFrame->frameWidth() - inner.left() - inner.right()
                     - 2 * qMax(0, m_gridLayout->horizontalSpacing());
    int size = kPointSize;
    for (; size > kSmallestPointSize; --size) {
        QFont font = m_labels.first()->labelFont();
        font.setPointSize(size);
        const QFontMetrics metrics(font);
        const int value = qMax(metrics.horizontalAdvance(QLatin1String(kWidestValue)), grid * 3 / 7);
        int caption = 0;
        for (FlatTextLabel *label : qAsConst(m_captions))
            caption = qMax(caption, metrics.horizontalAdvance(label->text()));
        const int line = qMax(metrics.horizontalAdvance(m_holder->text()), metrics.horizontalAdvance(m_lower->text()));
        // A little slack for the style's spacing and the field's frame.
        if (caption + kSlack <= grid - value && line + kSlack <= figures)
            break;
    }
    if (size != m_pointSize)
        applyPointSize(size);
}

void AmountWidget::applyPointSize(int size)
{
    m_pointSize = size;
    for (FlatTextLabel *label : qAsConst(m_labels)) {
        label->setPointSize(size);
        label->setMinimumHeight(label->sizeHint().height());
    }
    for (FlatTextLabel *value : qAsConst(m_values))
        value->setMinimumWidth(QFontMetrics(value->labelFont()).horizontalAdvance(QLatin1String(kWidestValue)));
    QFont entryFont = m_entry->font();
    entryFont.setPointSize(size);
    m_entry->setFont(entryFont);
}

void AmountWidget::setModel(DataModel *model)
{
    m_mapper->setModel(model);
    const QByteArray text("text");
    m_mapper->addMapping(m_holder, DataModel::CardHolder, text);
    const int columns[RowCount] = {DataModel::ChequeSum, DataModel::DiscountSum, DataModel::SumWithDiscount,
                                   DataModel::AvailableAmount};
    for (int row = 0; row < RowCount; ++row)
        m_mapper->addMapping(m_values[row], columns[row], text);
    m_mapper->addMapping(m_entry, DataModel::BonusAmount, text);
    m_mapper->addMapping(m_lower, DataModel::SecondText, text);
    m_mapper->addMapping(m_entryFrame, DataModel::EntryEnabled, "enabled");
    connect(m_mapper, &QDataWidgetMapper::currentIndexChanged, this, &AmountWidget::dataChanged,
            Qt::UniqueConnection);
    // The mapper shows a new holder name first; then the type may shrink.
    connect(model, &QAbstractItemModel::dataChanged, this, &AmountWidget::fitText, Qt::QueuedConnection);
}

void AmountWidget::resetEntry()
{
    typing = false;
    newWholePart = true;
    position = 3;
}

bool AmountWidget::isEntryDisabled() const
{
    return !m_entryFrame->isEnabled();
}

void AmountWidget::focusEntry()
{
    updateTouchControls();
    setFocus(Qt::OtherFocusReason);
    if (m_keypad)
        m_keypad->clear();
}

bool AmountWidget::eventFilter(QObject *, QEvent *event)
{
    if (touch || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int code = key->key();
    const bool digit = code >= Qt::Key_0 && code <= Qt::Key_9;
    const bool ours = digit || code == Qt::Key_Period || code == Qt::Key_Comma || code == Qt::Key_Return
                      || code == Qt::Key_Enter || code == Qt::Key_Up || code == Qt::Key_Down;
    if (!ours)
        return false;
    if (isEntryDisabled())
        return true;
    if (digit)
        digitTyped(QChar('0' + (code - Qt::Key_0)));
    else if (code == Qt::Key_Period || code == Qt::Key_Comma)
        pointTyped();
    else if (code == Qt::Key_Up || code == Qt::Key_Down)
        arrowPressed();
    else
        slotReturnPressed();
    return true;
}

void AmountWidget::pointTyped()
{
    position = 2;
    if (!typing) {
        typing = true;
        emit signalUpdatePaymentAmount(QStringLiteral("0.00"));
    }
    m_entry->setSelection(m_entry->text().size() - position, 1);
}

void AmountWidget::digitTyped(QChar digit)
{
    QString text;
    if (!typing) {
        typing = true;
        if (digit == QLatin1Char('0')) {
            text = QStringLiteral("0.00");
            position = 2;
        } else {
            text = QString(digit) + QStringLiteral(".00");
            position = 3;
            newWholePart = false;
        }
    } else {
        text = m_entry->text();
        if (newWholePart) {
            text = text.right(3);
            newWholePart = false;
        }
        text.insert(qMax(0, text.size() - position), digit);
        if (position == 1) {
            text.chop(1);
            newWholePart = true;
            position = 3;
        } else if (position == 2) {
            text.remove(text.size() - 2, 1);
            position = 1;
        }
    }
    emit signalUpdatePaymentAmount(text);
    m_entry->setSelection(m_entry->text().size() - position, 1);
}

void AmountWidget::arrowPressed()
{
    resetEntry();
    emit signalNext();
    readRow();
}

void AmountWidget::slotReturnPressed()
{
    if (!m_entry->text().isEmpty())
        emit signalSetBonusAmount(currencyFromText(m_entry->text()));
}

void AmountWidget::slotChangeCurrentNumber(const QString &text)
{
    if (isEntryDisabled())
        return;
    const QString available = m_values[AvailableRow]->text();
    const QString shown = currencyFromText(available) >= currencyFromText(text) ? text : available;
    m_entry->setText(shown);
    emit signalUpdatePaymentAmount(shown);
}

void AmountWidget::back()
{
    updateTouchControls();
    postKey(Qt::Key_Escape);
}

void AmountWidget::next()
{
    updateTouchControls();
    postKey(Qt::Key_F5);
}

void AmountWidget::postKey(int key)
{
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
}

void AmountWidget::updateTouchControls()
{
    if (!touch)
        return;
    const bool enabled = !isEntryDisabled();
    m_keypad->setKeysEnabled(enabled);
    for (int id : m_keypad->buttonIds()) {
        if (QWidget *button = m_keypad->button(id))
            button->setVisible(enabled);
    }
    m_keypad->numPad()->setVisible(enabled);
    m_nextButton->setVisible(!enabled);
}

void AmountWidget::selectEntry()
{
    if (typing)
        m_entry->setSelection(m_entry->text().size() - position, 1);
    else
        m_entry->selectAll();
}

void AmountWidget::readRow()
{
    m_mapper->setCurrentIndex(0);
    m_mapper->revert();
}

void AmountWidget::slotInvalidate()
{
    readRow();
    dataChanged(0);
}

void AmountWidget::dataChanged(int)
{
    // A longer holder name may need smaller type.
    fitText();
    updateTouchControls();
    selectEntry();
}

} // namespace loymax
