/*
 * Builds the amount page: two read-only figures, the points field and, on touch, a keypad with a
 * mode button. Figures come from the model through the mapper that setModel binds, while typed and
 * keypad input goes through the base class and leaves as signalPayment. The entry lock drives the
 * touch layout: applyTouchControls swaps keypad and back button, then updateArrangement decides
 * whether the figures fit beside their captions. The constructor has to run in its order, as the
 * grid is arranged and measured from widgets made just before.
 */
#include "supra/amountwidget.h"

#include "supra/datamodel.h"
#include "supra/pagecommon.h"

#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QDataWidgetMapper>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace supra {

AmountWidget::AmountWidget(QWidget *parent, bool touch)
    : MoneyEntryWidget(parent, Qt::WindowFlags(), touch, KeypadTypesInTouch)
{
    auto *grid = new QFrame(this);
    QGridLayout *gridLayout = m_grid = figureGrid(grid);
    gridLayout->setContentsMargins(4, 4, 4, 4);
    gridLayout->setHorizontalSpacing(4);
    // The captions follow the order of the values in arrangeGrid: row 0 sum, row 1 available, row
    // 2 the entry. Change both together.
    const QString captions[] = {tr("Сумма:"), tr("Доступно:"), tr("К оплате:")};
    for (int row = 0; row < 3; ++row) {
        FlatTextLabel *caption = pageLabel(captions[row], grid);
        caption->setWordWrap(false);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_captions[row] = caption;
    }
    m_sum = pageLabel(QString(), grid);
    m_available = pageLabel(QString(), grid);
    // Room for the largest amount the field takes: on a narrow touch
    // screen the keypad gives way, not the figures.
    const int amountWidth = QFontMetrics(m_sum->labelFont()).horizontalAdvance(QStringLiteral("00000.00")) + 8;
    for (FlatTextLabel *value : {m_sum, m_available}) {
        value->setWordWrap(false);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(amountWidth);
    }
    m_fieldFrame = createEntry(grid, 20);
    // The field takes no focus; the page does, with StrongFocus below, so key presses reach the
    // page and not the line edit.
    entry()->setFocusPolicy(Qt::NoFocus);
    entry()->setMinimumWidth(amountWidth);
    // Needs both labels and m_fieldFrame to exist. removeWidget does nothing for widgets not yet
    // in the layout, so the first call is the same as later ones.
    arrangeGrid(false);

    auto *left = new QVBoxLayout;
    left->addWidget(pageLabel(tr("Система лояльности"), this, true));
    left->addWidget(grid);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(left, 1);
    // Without touch, the keypad frame and both buttons stay null, so code that uses them tests
    // isTouch() first.
    if (touch) {
        m_back = touchButton(tr("Назад"), this);
        m_back->hide();
        connect(m_back, &QPushButton::clicked, this, &AmountWidget::back);
        left->addWidget(m_back);

        auto *right = new QVBoxLayout;
        m_keypadFrame = new QFrame(this);
        auto *padLayout = new QVBoxLayout(m_keypadFrame);
        padLayout->setContentsMargins(0, 0, 0, 0);
        NumPadWidget *pad = createKeypad(NumPadWidget::defaultButtons, NumPadWidget::Right, m_keypadFrame);
        padLayout->addLayout(pad->buttonLayout());
        right->addWidget(m_keypadFrame);
        m_mode = touchButton(tr("Автоматический подбор"), this);
        connect(m_mode, &QPushButton::clicked, this, &AmountWidget::chAmountMode);
        right->addWidget(m_mode);
        right->addStretch(1);
        layout->addLayout(right, 0);
        // Measured while the grid is side by side, since a stacked grid would give too small a
        // width. With hints of 260 and 300 the threshold is 584: an unlocked page 480 wide stacks,
        // one 640 wide does not.
        m_sideBySideWidth = grid->minimumSizeHint().width() + m_keypadFrame->minimumSizeHint().width() + 24;
        connect(pad, &NumPadWidget::signalCurrentNumber, this, &AmountWidget::slotChangeCurrentNumber);
        connect(pad, &NumPadWidget::signalDone, this, &AmountWidget::slotReturnPressed);
        connect(pad, &NumPadWidget::signalBack, this, &AmountWidget::back);
    }
    left->addStretch(1);

    // The mapper writes to the model only on an explicit submit, not when a mapped widget loses
    // focus.
    mapper()->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    setFocusPolicy(Qt::StrongFocus);
    resize(640, 480);
}

// Side by side, each figure takes one grid row; stacked, it takes two over three columns, so
// figure 1 has its caption in row 2 and its value in row 3. Widgets are taken out of the layout
// first so none is held in two cells; they keep their parent and are put back at once.
void AmountWidget::arrangeGrid(bool stacked)
{
    QWidget *values[] = {m_sum, m_available, m_fieldFrame};
    for (int row = 0; row < 3; ++row) {
        m_grid->removeWidget(m_captions[row]);
        m_grid->removeWidget(values[row]);
        if (stacked) {
            m_grid->addWidget(m_captions[row], 2 * row, 0, 1, 3);
            m_grid->addWidget(values[row], 2 * row + 1, 0, 1, 3);
        } else {
            addFigureRow(m_grid, row, m_captions[row], values[row]);
        }
        m_captions[row]->setAlignment((stacked ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    m_stacked = stacked;
}

void AmountWidget::resizeEvent(QResizeEvent *event)
{
    // Beside the touch keypad a narrow screen has no room for caption and
    // figure side by side: each figure goes under its caption.
    updateArrangement();
    QWidget::resizeEvent(event);
}

void AmountWidget::updateArrangement()
{
    // A locked page hides the keypad and has the whole width.
    const bool stacked = isTouch() && !isLocked() && width() < m_sideBySideWidth;
    // Rebuilds the grid only when the arrangement changes, not on each resize step.
    if (stacked != m_stacked)
        arrangeGrid(stacked);
}

void AmountWidget::setModel(DataModel *model)
{
    // The labels are mapped after this call, because QDataWidgetMapper drops its mappings whenever
    // a model is set on it.
    bindEntry(model, DataModel::PointsAmount, DataModel::AmountEnabled);
    mapper()->addMapping(m_sum, DataModel::Sum, "text");
    mapper()->addMapping(m_available, DataModel::MaxPayable, "text");
    // The mapper has already written the changed cell: the lock shows at once.
    connect(model, &QAbstractItemModel::dataChanged, this, &AmountWidget::applyTouchControls);
}

// Runs on model changes, on followLock and on entering the page. The lone back button is needed
// only when locked, as otherwise the keypad has its own back key. updateArrangement comes last
// because the lock is part of its test.
void AmountWidget::applyTouchControls()
{
    if (!isTouch())
        return;
    const bool locked = isLocked();
    m_keypadFrame->setVisible(!locked);
    m_mode->setVisible(!locked);
    m_back->setVisible(locked);
    updateArrangement();
}

void AmountWidget::enterPage()
{
    applyTouchControls();
    setFocus(Qt::OtherFocusReason);
    if (keypad())
        keypad()->clear();
}

// The text is not handed on: signalPayment carries no amount.
void AmountWidget::sendAmount(const QString &)
{
    emit signalPayment();
}

void AmountWidget::slotChangeCurrentNumber(const QString &newNumber)
{
    // The keypad never shows more than is available.
    takeKeypadNumber(newNumber, m_available->text());
}

void AmountWidget::back()
{
    leaveBy(Qt::Key_Escape);
}

void AmountWidget::chAmountMode()
{
    // The button's caption is the only record here of the mode shown. In a translation the
    // fragment must stay part of the full caption, or the two texts no longer alternate.
    // switchAmount() runs with or without touch.
    if (isTouch())
        m_mode->setText(m_mode->text().contains(tr("Автоматичес")) ? tr("Ручной ввод") : tr("Автоматический подбор"));
    switchAmount();
}

} // namespace supra
