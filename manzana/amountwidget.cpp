/*
 * Shows the loyalty figures of a cheque and takes the bonus amount to pay with, by keyboard or
 * touch keypad. The figures and the entry are filled from a DataModel through the mapper of the
 * base class, and input goes back out as signals or posted keys. On a touch page the keypad holds
 * its own copy of the typed text, so changes to the entry must be passed on to it. Every resize
 * picks the text size and key height anew from the minimum height of the layout.
 */
#include "manzana/amountwidget.h"

#include "manzana/datamodel.h"

#include "core/typedamount.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QDataWidgetMapper>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLayout>
#include <QLineEdit>

namespace manzana {

namespace {

const int kTextPointSize = 16;
// Below this the texts are too small for the cashier: the keys give way first.
const int kReadablePointSize = 11;
const int kSmallestPointSize = 8;
const int kCompactKeyHeight = 26;

// Goes down through nested layouts and notes each widget with its minimum height at this moment,
// which setKeysCompact later restores. Spacers are neither widget nor layout and are passed over.
void collectWidgets(QLayout *layout, QList<QPair<QWidget *, int> > &into)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item->widget())
            into.append({widget, widget->minimumHeight()});
        else if (QLayout *inner = item->layout())
            collectWidgets(inner, into);
    }
}

FlatTextLabel *makeLabel(const QString &text, QWidget *parent)
{
    auto *label = new FlatTextLabel(text, parent);
    label->setFrame(0);
    label->setMargin(0);
    label->setBold(true);
    return label;
}

// Integer part (all but the last three characters) and the two decimals.
std::pair<qint64, qint64> splitAmount(const QString &text)
{
    return {text.left(text.size() - 3).toLongLong(), text.right(2).toLongLong()};
}

} // namespace

AmountWidget::AmountWidget(QWidget *parent, Qt::WindowFlags flags, bool touch)
    : MoneyEntryWidget(parent, flags, touch, KeysGoOn | F5Sends | SeparatorRestarts)
{
    auto *title = makeLabel(tr("Система лояльности"), this);
    title->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));
    m_holder = makeLabel(QString(), this);
    m_labels << title << m_holder;

    auto *grid = new QFrame(this);
    QGridLayout *gridLayout = figureGrid(grid);
    const QString captions[] = {tr("Сумма:"), tr("Сумма со скидкой:"), tr("Баланс, ЦВ:"), tr("Баланс, фишек:"),
                                tr("Списано, ЦВ:"), tr("Списано, фишек:"), tr("Начислено, ЦВ:"),
                                tr("Начислено, фишек:"), tr("Доступно для оплаты:"), tr("Оплатить бонусами:")};
    FlatTextLabel *caption = nullptr;
    // Runs one row further than there are value labels: the last caption belongs to the entry, and
    // caption still points to it when the entry row is added below the loop.
    for (int row = 0; row <= RowCount; ++row) {
        caption = makeLabel(captions[row], grid);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_labels << caption;
        if (row == RowCount)
            break;
        FlatTextLabel *value = makeLabel(QString(), grid);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        addFigureRow(gridLayout, row, caption, value);
        m_values.append(value);
        m_labels << value;
    }
    gridLayout->setVerticalSpacing(0);
    // Its point size comes with the labels' (setTextPointSize).
    m_entryFrame = createEntry(grid, 0);
    addFigureRow(gridLayout, RowCount, caption, m_entryFrame);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(title);
    layout->addWidget(m_holder);
    layout->addWidget(grid);
    layout->addStretch();
    if (touch) {
        NumPadWidget *pad = createKeypad({NumPadWidget::RemoveLastDigit, NumPadWidget::QuantityKey,
                                          NumPadWidget::Back, NumPadWidget::Done},
                                         NumPadWidget::Right, this);
        // Only the button layout of the pad appears in the page; the pad itself stays hidden.
        pad->hide();
        layout->addLayout(pad->buttonLayout());
        // Must run before the keys are first made compact, or the lowered heights would be kept as
        // the original ones.
        collectWidgets(pad->buttonLayout(), m_keys);
        connect(pad, qOverload<>(&NumPadWidget::signalQuantity), this, &AmountWidget::upDownKeyPressed);
        connect(pad, &NumPadWidget::signalDone, this, &AmountWidget::slotTouchDoneButtonPressed);
        connect(pad, &NumPadWidget::signalCurrentNumber, this, &AmountWidget::numpadKeyPressed);
        connect(pad, &NumPadWidget::signalBack, this, &AmountWidget::slotReturnKeyPressed);
        updateDoneButton();
    }

    // Comes after all labels and the entry are built, as it reaches just those already listed in
    // m_labels and m_values.
    setTextPointSize(kTextPointSize);
    setFocusPolicy(Qt::StrongFocus);
    resize(640, 400);
}

void AmountWidget::setTextPointSize(int size)
{
    // The size is remembered, so a label added later would not get its font by another call with
    // the same size.
    if (size == m_pointSize)
        return;
    m_pointSize = size;
    for (FlatTextLabel *label : qAsConst(m_labels)) {
        label->setPointSize(size);
        // Rows are never squeezed into each other: each keeps its text's height.
        label->setMinimumSize(label->sizeHint());
    }
    // After the loop above, which also set the width of these labels, from their current text.
    // Here they get room for nine characters, so the column doesn't depend on the figures shown at
    // the moment.
    for (FlatTextLabel *value : qAsConst(m_values))
        value->setMinimumWidth(QFontMetrics(value->labelFont()).horizontalAdvance(QStringLiteral("000000.00")));
    QFont entryFont = entry()->font();
    entryFont.setPointSize(size);
    entry()->setFont(entryFont);
    entry()->setMinimumHeight(entry()->sizeHint().height());
    // The grid's frame is an item of the page's layout, which keeps its old size otherwise.
    m_entryFrame->parentWidget()->updateGeometry();
}

void AmountWidget::setKeysCompact(bool compact)
{
    // A key is never made taller by this: a minimum of 40 becomes 26, one of 20 stays 20.
    for (const auto &key : qAsConst(m_keys))
        key.first->setMinimumHeight(compact ? qMin(key.second, kCompactKeyHeight) : key.second);
}

void AmountWidget::fitTextToHeight()
{
    // A short window (600 x 440, the touch keypad) takes smaller texts and
    // then lower keys rather than rows cut off at the bottom.
    const auto fits = [this](int from, int to) {
        // Goes from the largest size down and stops at the first that fits, leaving it applied.
        // The size must be set before measuring, since the labels' minimum sizes follow from it.
        for (int size = from; size >= to; --size) {
            setTextPointSize(size);
            // Nested layouts keep their sizes until told.
            for (QLayout *inner : findChildren<QLayout *>())
                inner->invalidate();
            layout()->invalidate();
            if (layout()->minimumSize().height() <= height())
                return true;
        }
        return false;
    };
    // Starts again from full keys, so that a window made larger gets them back. The order is sizes
    // 16 to 11 with full keys, the same sizes with compact keys, then 10 down to 8.
    setKeysCompact(false);
    if (fits(kTextPointSize, kReadablePointSize))
        return;
    // Without a keypad there is nothing to lower, and the second pass would only repeat the first.
    if (!m_keys.isEmpty()) {
        setKeysCompact(true);
        if (fits(kTextPointSize, kReadablePointSize))
            return;
    }
    if (!fits(kReadablePointSize - 1, kSmallestPointSize))
        setTextPointSize(kSmallestPointSize);
}

void AmountWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitTextToHeight();
}

void AmountWidget::setModel(DataModel *model)
{
    bindEntry(model, DataModel::BonusAmount, DataModel::EntryEnabled);
    // Named explicitly, because a mapping without a property name uses the widget's user property.
    const QByteArray text("text");
    mapper()->addMapping(m_holder, DataModel::HolderLine, text);
    // The order must match the captions in the constructor, as both are indexed by row: the first
    // is the cheque's sum, the last the amount available for payment.
    const int columns[RowCount] = {DataModel::ChequeSumm, DataModel::SummDiscounted, DataModel::ActiveBalance,
                                   DataModel::StatusActiveBalance, DataModel::WriteoffBonus,
                                   DataModel::WriteoffStatusBonus, DataModel::ChargedBonus,
                                   DataModel::ChargedStatusBonus, DataModel::AvailablePayment};
    for (int row = 0; row < RowCount; ++row)
        mapper()->addMapping(m_values[row], columns[row], text);
}

void AmountWidget::updateDoneButton()
{
    if (!keypad())
        return;
    // The label tells what the done key will do: with the entry disabled
    // slotTouchDoneButtonPressed posts F5, otherwise it confirms the amount.
    const bool enabled = !isEntryDisabled();
    keypad()->setKeysEnabled(enabled);
    keypad()->setDoneText(enabled ? tr("Ок") : tr("Подытог"));
}

bool AmountWidget::numKeyPressed(const QString &digit)
{
    typeDigit(digit);
    return true;
}

bool AmountWidget::commaPeriodKeyPressed()
{
    typeSeparator();
    return true;
}

bool AmountWidget::upDownKeyPressed()
{
    toggleAmount();
    return true;
}

void AmountWidget::readRow()
{
    // Moves the mapper one row on, which fills the mapped widgets. If there is no next row, toNext
    // changes nothing.
    mapper()->toNext();
}

bool AmountWidget::numpadKeyPressed(const QString &text)
{
    // True although nothing is done: the key counts as handled, and a disabled entry keeps its
    // text.
    if (isEntryDisabled())
        return true;
    const QString available = m_values[AvailableRow]->text();
    if (text.size() >= available.size()) {
        const auto typed = splitAmount(text);
        const auto limit = splitAmount(available);
        // Pairs compare the integer part first, then the decimals. With "100.00" available,
        // "150.00" gives (150, 0) > (100, 0), so keypad and entry are both set back to "100.00"
        // and signalUpdatePaymentAmount is not emitted here.
        if (typed > limit) {
            keypad()->setText(available);
            entry()->setText(available);
            return true;
        }
        emit signalUpdatePaymentAmount(text);
    } else if (!text.isEmpty()) {
        emit signalUpdatePaymentAmount(text);
    }
    return true;
}

bool AmountWidget::endReturnKeyPressed()
{
    if (!isEntryDisabled())
        slotReturnPressed();
    return true;
}

void AmountWidget::sendAmount(const QString &text)
{
    emit signalSetBonusAmount(currencyFromText(text));
}

bool AmountWidget::slotTouchDoneButtonPressed()
{
    // The done key alternates between two steps. With the entry disabled it turns the digit keys
    // on and posts F5; with the entry enabled it turns them off and confirms the typed amount.
    if (isEntryDisabled()) {
        if (keypad()) {
            keypad()->setKeysEnabled(true);
            keypad()->setDoneText(tr("Ок"));
        }
        slotPayKeyPressed();
    } else {
        if (keypad()) {
            keypad()->setKeysEnabled(false);
            keypad()->setDoneText(tr("Подытог"));
        }
        if (!isEntryDisabled())
            slotReturnPressed();
    }
    return true;
}

bool AmountWidget::slotPayKeyPressed()
{
    // Sent as the F5 key, so the touch button and the keyboard share one path; the back button
    // does the same with Escape.
    postKey(Qt::Key_F5);
    return true;
}

bool AmountWidget::slotReturnKeyPressed()
{
    postKey(Qt::Key_Escape);
    return true;
}

void AmountWidget::getNewValue(const QString &text)
{
    // Keeps the keypad's copy of the number equal to the given text, so that the next touch digit
    // continues from it.
    if (keypad())
        keypad()->setText(text);
}

void AmountWidget::slotInvalidate()
{
    // The row is read first, because the keypad then copies the text that the mapper has put into
    // the entry.
    readRow();
    if (keypad())
        keypad()->setText(entry()->text());
    selectTyped();
}

} // namespace manzana
