/*
 * Lays out the page for paying with loyalty points: the receipt's figures, the field for the
 * amount and, in touch mode, a keypad and a button to go on. The constructor builds the widgets,
 * and setModel() then ties them to columns of the DataModel through a data mapper. An entered
 * amount leaves by signalSetBonusAmount. fitText() picks the type size from the page's width and
 * applyPointSize() sets it; both walk the label lists filled in the constructor, so a new label
 * has to join the right ones.
 */
#include "loymax/amountwidget.h"

#include "loymax/datamodel.h"

#include "core/typedamount.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpad.h"
#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QDataWidgetMapper>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace loymax {

namespace {

// fitText() tries sizes from this one down to kSmallestPointSize, one point at a time.
constexpr int kPointSize = 20;
constexpr int kSmallestPointSize = 8;
constexpr int kSlack = 4;
// A sample text whose width is the least width of the value column. The constructor,
// applyPointSize() and fitText() all measure it, so that the fit is reckoned with the same minimum
// the labels have.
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

AmountWidget::AmountWidget(QWidget *parent, Qt::WindowFlags flags, bool touch)
    : MoneyEntryWidget(parent, flags, touch, KeypadTypesInTouch)
{
    auto *title = makeLabel(tr("Система лояльности"), this);
    title->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));
    m_holder = makeLabel(QString(), this);
    m_holder->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lower = makeLabel(QString(), this);
    m_lower->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_labels << title << m_holder << m_lower;

    auto *grid = new QFrame(this);
    QGridLayout *gridLayout = figureGrid(grid);
    m_gridLayout = gridLayout;
    m_gridFrame = grid;
    const QString captions[] = {tr("Сумма:"), tr("Сумма скидки:"), tr("Сумма со скидкой:"), tr("Доступно:"),
                                tr("К оплате:")};
    FlatTextLabel *caption = nullptr;
    // Runs one step past the value rows: the last caption belongs to the entry field, has no value
    // label, and stays in the caption variable for the addFigureRow() call after the loop.
    for (int row = 0; row <= RowCount; ++row) {
        caption = makeLabel(captions[row], grid);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_labels << caption;
        m_captions << caption;
        if (row == RowCount)
            break;
        FlatTextLabel *value = makeLabel(QString(), grid);
        value->setMinimumWidth(QFontMetrics(value->labelFont()).horizontalAdvance(QLatin1String(kWidestValue)));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        addFigureRow(gridLayout, row, caption, value);
        m_values.append(value);
        m_labels << value;
    }
    gridLayout->setVerticalSpacing(0);
    QFrame *entryFrame = createEntry(grid, kPointSize);
    // The page takes the keys; the field only shows the amount.
    entry()->setFocusPolicy(Qt::NoFocus);
    addFigureRow(gridLayout, RowCount, caption, entryFrame);

    auto *figures = new QVBoxLayout;
    figures->setSpacing(2);
    figures->addWidget(title);
    figures->addWidget(m_holder);
    figures->addWidget(grid);
    figures->addWidget(m_lower);
    // The stretch takes the spare height, so the figures stay at the top and the button added
    // later in touch mode sits at the bottom.
    figures->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(figures, 1);
    // The keypad and m_nextButton exist only in touch mode; code outside this branch has to check
    // for that before using them.
    if (touch) {
        m_nextButton = new QPushButton(tr("Далее"), this);
        m_nextButton->setMinimumHeight(60);
        m_nextButton->hide();
        figures->addWidget(m_nextButton);
        connect(m_nextButton, &QPushButton::clicked, this, &AmountWidget::next);

        NumPadWidget *pad = createKeypad(NumPadWidget::defaultButtons, NumPadWidget::Right, this);
        layout->addLayout(pad->buttonLayout());
        connect(pad, &NumPadWidget::signalCurrentNumber, this, &AmountWidget::slotChangeCurrentNumber);
        connect(pad, &NumPadWidget::signalDone, this, &AmountWidget::slotReturnPressed);
        connect(pad, &NumPadWidget::signalBack, this, &AmountWidget::back);
    }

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
    if (keypad())
        figures -= keypad()->buttonLayout()->sizeHint().width() + layout()->spacing();
    const QMargins inner = m_gridLayout->contentsMargins();
    // An unset spacing can be reported as -1, which qMax() turns into 0 so that it does not add
    // width.
    const int grid = figures - 2 * m_gridFrame->frameWidth() - inner.left() - inner.right()
                     - 2 * qMax(0, m_gridLayout->horizontalSpacing());
    int size = kPointSize;
    // With a grid of 350 the values get at least 150, which leaves 200 for the captions; the
    // widest caption may then be 196 after the slack. If no larger size fits, the loop ends at the
    // smallest, which is used untested.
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
    // Applying a size changes fonts and minimum sizes of all the labels, so it is skipped when the
    // size stays the same.
    if (size != m_pointSize)
        applyPointSize(size);
}

void AmountWidget::applyPointSize(int size)
{
    m_pointSize = size;
    for (FlatTextLabel *label : qAsConst(m_labels)) {
        label->setPointSize(size);
        // The minimum height has to follow the type, or rows would keep the height of the former
        // size.
        label->setMinimumHeight(label->sizeHint().height());
    }
    // Has to come after the loop above, since it measures with the font that loop has just set.
    for (FlatTextLabel *value : qAsConst(m_values))
        value->setMinimumWidth(QFontMetrics(value->labelFont()).horizontalAdvance(QLatin1String(kWidestValue)));
    QFont entryFont = entry()->font();
    entryFont.setPointSize(size);
    entry()->setFont(entryFont);
}

void AmountWidget::setModel(DataModel *model)
{
    bindEntry(model, DataModel::BonusAmount, DataModel::EntryEnabled);
    const QByteArray text("text");
    mapper()->addMapping(m_holder, DataModel::CardHolder, text);
    // In the order of the captions: m_values[row] gets columns[row], so a new row must be added at
    // the same place in both arrays.
    const int columns[RowCount] = {DataModel::ChequeSum, DataModel::DiscountSum, DataModel::SumWithDiscount,
                                   DataModel::AvailableAmount};
    for (int row = 0; row < RowCount; ++row)
        mapper()->addMapping(m_values[row], columns[row], text);
    mapper()->addMapping(m_lower, DataModel::SecondText, text);
    // The mapper shows a new holder name first; then the type may shrink.
    connect(model, &QAbstractItemModel::dataChanged, this, &AmountWidget::fitText, Qt::QueuedConnection);
}

void AmountWidget::focusEntry()
{
    updateTouchControls();
    // The page itself takes the focus, because the entry field is set to accept none.
    setFocus(Qt::OtherFocusReason);
    if (keypad())
        keypad()->clear();
}

void AmountWidget::sendAmount(const QString &text)
{
    // The amount is only announced here; the page does not write it to the model itself.
    emit signalSetBonusAmount(currencyFromText(text));
}

void AmountWidget::slotChangeCurrentNumber(const QString &text)
{
    // The second argument is the available amount as its label shows it now, so it is the text the
    // mapper last wrote and empty before that.
    takeKeypadNumber(text, m_values[AvailableRow]->text());
}

void AmountWidget::back()
{
    // Leaves with Escape where next() leaves with F5, so the two ways out can be told apart by the
    // key.
    leaveBy(Qt::Key_Escape);
}

void AmountWidget::next()
{
    leaveBy(Qt::Key_F5);
}

void AmountWidget::updateTouchControls()
{
    // Without touch mode there is neither keypad nor button, and the lines below would use null
    // pointers.
    if (!isTouch())
        return;
    const bool enabled = !isEntryDisabled();
    keypad()->setKeysEnabled(enabled);
    for (int id : keypad()->buttonIds()) {
        if (QWidget *button = keypad()->button(id))
            button->setVisible(enabled);
    }
    keypad()->numPad()->setVisible(enabled);
    // The button replaces the keypad: while the entry is disabled the keys are hidden, and this is
    // the way forward on the screen.
    m_nextButton->setVisible(!enabled);
}

void AmountWidget::followLock()
{
    fitText();
    updateTouchControls();
}

} // namespace loymax
