/*
 * Builds the loyalty amount page and ties it to the data source's model. The constructor lays out
 * a column of figure rows ending in the pay entry and, in the touch layout, a Next button and a
 * keypad beside it. setDataSource() binds labels and entry to the model's columns, so figures
 * reach the screen through the mapper and not by direct calls. Keypad numbers and key presses go
 * to the MoneyEntryWidget base, which comes back through the overrides here for sending,
 * comparing, locking and re-reading.
 */
#include "loyalty/amountwidget.h"

#include "loyalty/datamodel.h"
#include "loyalty/datasource.h"

#include "core/typedamount.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QDataWidgetMapper>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>

namespace loyalty {

namespace {

// The touch layout shares the width with the keypad: its texts are smaller,
// so a 600-pixel window shows them whole.
int pointSize(bool touch)
{
    return touch ? 14 : 20;
}

FlatTextLabel *makeLabel(const QString &text, QWidget *parent, Qt::Alignment alignment, int points)
{
    // The size hint is read after margin, weight and point size are set, so the minimum fits the
    // final look. For an empty text it holds no room for later figures; the constructor widens the
    // value labels itself.
    auto *label = new FlatTextLabel(text, parent);
    label->setFrame(0);
    label->setMargin(4);
    label->setBold(true);
    label->setPointSize(points);
    label->setAlignment(alignment);
    // Never squeezed: a row keeps its whole text and its height.
    label->setMinimumSize(label->minimumSizeHint());
    return label;
}

} // namespace

AmountWidget::AmountWidget(QWidget *parent, Qt::WindowFlags flags, bool touch)
    : MoneyEntryWidget(parent, flags, touch, NoOption)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const int points = pointSize(touch);
    m_title = makeLabel(tr("Система лояльности"), this, Qt::AlignCenter, points);
    m_title->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));

    auto *gridFrame = new QFrame(this);
    m_grid = figureGrid(gridFrame);
    m_amountLabel = makeLabel(tr("Сумма:"), gridFrame, right, points);
    m_discountLabel = makeLabel(tr("Сумма скидки:"), gridFrame, right, points);
    m_chequeAmountLabel = makeLabel(tr("Сумма со скидкой:"), gridFrame, right, points);
    m_balanceLabel = makeLabel(tr("Баланс карты:"), gridFrame, right, points);
    m_availableLabel = makeLabel(tr("Доступно для оплаты:"), gridFrame, right, points);
    m_payLabel = makeLabel(tr("Сумма к оплате:"), gridFrame, right, points);
    m_amountValue = makeLabel(QString(), gridFrame, right, points);
    m_discountValue = makeLabel(QString(), gridFrame, right, points);
    m_chequeAmountValue = makeLabel(QString(), gridFrame, right, points);
    m_balanceValue = makeLabel(QString(), gridFrame, right, points);
    m_availableValue = makeLabel(QString(), gridFrame, right, points);

    // The value labels start empty, so their width is reserved here for eight characters in the
    // label's own font. The extra 8 pixels match the margin of 4 on both sides set in makeLabel().
    const QString widest = QStringLiteral("00000.00");
    for (FlatTextLabel *value : {m_amountValue, m_discountValue, m_chequeAmountValue, m_balanceValue, m_availableValue})
        value->setMinimumWidth(QFontMetrics(value->labelFont()).horizontalAdvance(widest) + 8);

    m_payFrame = createEntry(gridFrame, points);

    // The position in this list is the grid row, so reordering the pairs reorders the screen. The
    // pay frame must exist by now, as its pointer is copied into the list.
    const QList<QPair<FlatTextLabel *, QWidget *>> rows = {
        {m_amountLabel, m_amountValue},   {m_discountLabel, m_discountValue},
        {m_chequeAmountLabel, m_chequeAmountValue}, {m_balanceLabel, m_balanceValue},
        {m_availableLabel, m_availableValue}, {m_payLabel, m_payFrame}};
    for (int row = 0; row < rows.size(); ++row)
        addFigureRow(m_grid, row, rows[row].first, rows[row].second);
    // Rows are never squeezed into each other on a short window.
    m_grid->setVerticalSpacing(0);
    m_grid->setContentsMargins(4, 2, 4, 2);

    m_chequeText = makeLabel(QString(), this, Qt::AlignCenter, points);
    m_chequeText->setWordWrap(true);

    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(m_title);
    column->addWidget(gridFrame);
    column->addWidget(m_chequeText);
    // Without touch neither the button nor the keypad frame is created, and nextButton() and
    // keypadFrame() return null. The button starts hidden until refreshTouchButtons() sees a
    // locked entry.
    if (touch) {
        m_nextButton = new QPushButton(tr("Далее"), this);
        m_nextButton->setMinimumHeight(60);
        m_nextButton->hide();
        connect(m_nextButton, &QPushButton::clicked, this, &AmountWidget::next);
        column->addWidget(m_nextButton);
    }
    column->addStretch();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->addLayout(column, 1);
    if (touch) {
        NumPadWidget *pad = createKeypad(NumPadWidget::defaultButtons, NumPadWidget::Below, this);
        m_keypadFrame = new QFrame(this);
        // Just the keypad's button layout is placed in the frame; the pad object stays a child of
        // the page and remains the sender of the signals connected below.
        m_keypadFrame->setLayout(pad->buttonLayout());
        m_keypadFrame->setEnabled(true);
        // The table keeps its texts whole; the keys take the width left.
        m_keypadFrame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *side = new QVBoxLayout;
        side->addWidget(m_keypadFrame);
        side->addStretch();
        row->addLayout(side, 1);
        connect(pad, &NumPadWidget::signalCurrentNumber, this, &AmountWidget::slotChangeCurrentNumber);
        connect(pad, &NumPadWidget::signalDone, this, &AmountWidget::slotReturnPressed);
        connect(pad, &NumPadWidget::signalBack, this, &AmountWidget::back);
    }

    // The page itself must accept focus, since activate() sets it here and not on a child.
    setFocusPolicy(Qt::StrongFocus);
    resize(640, 400);
}

// A null source changes nothing. Unique connections keep a second call with the same source from
// delivering each signal twice. The mapper moves last, when the mappings exist: from its initial
// index of -1 toNext() reaches row 0, which fills the labels.
void AmountWidget::setDataSource(DataSource *source)
{
    if (!source)
        return;
    setModel(source->model());
    connect(this, &AmountWidget::signalNext, source, &DataSource::slotNext, Qt::UniqueConnection);
    connect(this, &AmountWidget::signalUpdatePaymentAmount, source, &DataSource::slotUpdateAmount,
            Qt::UniqueConnection);
    connect(source, &DataSource::signalInvalidate, this, &AmountWidget::slotInvalidate, Qt::UniqueConnection);
    mapper()->toNext();
}

void AmountWidget::setModel(QAbstractItemModel *model)
{
    // This goes first because it is what receives the model; the addMapping() calls below name
    // just a column. The labels are mapped by the "text" property outright, so they need no user
    // property for the mapper to write to.
    bindEntry(model, DataModel::PayAmount, DataModel::EntryEnabled);
    const QByteArray text("text");
    mapper()->addMapping(m_amountValue, DataModel::Amount, text);
    mapper()->addMapping(m_discountValue, DataModel::DiscountAmount, text);
    mapper()->addMapping(m_chequeAmountValue, DataModel::ChequeAmount, text);
    mapper()->addMapping(m_balanceValue, DataModel::Balance, text);
    mapper()->addMapping(m_availableValue, DataModel::AvailableAmount, text);
    mapper()->addMapping(m_chequeText, DataModel::ChequeText, text);
}

void AmountWidget::activate()
{
    refreshTouchButtons();
    setFocus(Qt::OtherFocusReason);
}

void AmountWidget::refreshTouchButtons()
{
    // Both pointers used below are null without touch. With it, exactly one of the two is shown:
    // the keypad while an amount can be typed, Next once the entry is locked.
    if (!isTouch())
        return;
    const bool open = !isEntryLocked();
    m_keypadFrame->setVisible(open);
    m_nextButton->setVisible(!open);
}

void AmountWidget::readRow()
{
    // Row 0 is the only row: after a model reset the mapper stays on it and
    // is told to read it again.
    mapper()->toNext();
    mapper()->revert();
}

void AmountWidget::sendAmount(const QString &text)
{
    emit signalSetBonusAmount(currencyFromText(text));
}

// Equal amounts do not exceed: "100.00" against "100.00" gives false, "100.01" gives true. A text
// that is no number reads as 0, so with an empty available amount "0.01" already exceeds. The
// negated comparison also makes a NaN count as exceeding.
bool AmountWidget::exceedsAvailable(const QString &typed, const QString &available) const
{
    // Both are the model's or the keypad's money texts with a point.
    return !(available.toDouble() >= typed.toDouble());
}

void AmountWidget::slotChangeCurrentNumber(const QString &newNumber)
{
    // The limit is the text now on the label, that is, the model's value as the mapper last wrote
    // it.
    takeKeypadNumber(newNumber, m_availableValue->text());
}

void AmountWidget::back()
{
    // The keypad's back signal takes the path of the Escape key, as next() takes that of F5.
    leaveBy(Qt::Key_Escape);
}

void AmountWidget::next()
{
    leaveBy(Qt::Key_F5);
}

void AmountWidget::chAmountMode()
{
    switchAmount();
}

} // namespace loyalty
