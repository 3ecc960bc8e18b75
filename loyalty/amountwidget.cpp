#include "loyalty/amountwidget.h"

#include "loyalty/datamodel.h"
#include "loyalty/datasource.h"

#include "core/typedamount.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDataWidgetMapper>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>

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

AmountWidget::AmountWidget(QWidget *parent, Qt::WindowFlags flags, bool touchScreen)
    : QWidget(parent, flags)
    , touch(touchScreen)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const int points = pointSize(touch);
    m_title = makeLabel(tr("Система лояльности"), this, Qt::AlignCenter, points);
    m_title->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));

    auto *gridFrame = new QFrame(this);
    gridFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_grid = new QGridLayout(gridFrame);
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

    const QString widest = QStringLiteral("00000.00");
    for (FlatTextLabel *value : {m_amountValue, m_discountValue, m_chequeAmountValue, m_balanceValue, m_availableValue})
        value->setMinimumWidth(QFontMetrics(value->labelFont()).horizontalAdvance(widest) + 8);

    m_payFrame = new QFrame(gridFrame);
    auto *payLayout = new QVBoxLayout(m_payFrame);
    payLayout->setContentsMargins(0, 0, 0, 0);
    m_payEdit = new QLineEdit(QStringLiteral("0.00"), m_payFrame);
    QFont payFont = m_payEdit->font();
    payFont.setWeight(75);
    payFont.setPointSize(points);
    m_payEdit->setFont(payFont);
    m_payEdit->setTextMargins(2, 2, 2, 2);
    m_payEdit->setAlignment(Qt::AlignRight);
    m_payEdit->setReadOnly(true);
    auto *validator =
        new QRegExpValidator(QRegExp(QStringLiteral("^\\d{0,6}([.,]\\d{0,2})?$"), Qt::CaseSensitive), this);
    m_payEdit->setValidator(validator);
    payLayout->addWidget(m_payEdit);
    m_payFrame->setProperty("enabled", true);

    const QList<QPair<FlatTextLabel *, QWidget *>> rows = {
        {m_amountLabel, m_amountValue},   {m_discountLabel, m_discountValue},
        {m_chequeAmountLabel, m_chequeAmountValue}, {m_balanceLabel, m_balanceValue},
        {m_availableLabel, m_availableValue}, {m_payLabel, m_payFrame}};
    for (int row = 0; row < rows.size(); ++row) {
        m_grid->addWidget(rows[row].first, row, 0, 1, 2);
        m_grid->addWidget(rows[row].second, row, 2);
    }
    // Rows are never squeezed into each other on a short window.
    m_grid->setVerticalSpacing(0);
    m_grid->setContentsMargins(4, 2, 4, 2);
    m_grid->setColumnStretch(0, 2);
    m_grid->setColumnStretch(1, 2);
    m_grid->setColumnStretch(2, 3);

    m_chequeText = makeLabel(QString(), this, Qt::AlignCenter, points);
    m_chequeText->setWordWrap(true);

    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(m_title);
    column->addWidget(gridFrame);
    column->addWidget(m_chequeText);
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
        m_keypad = new NumPadWidget(NumPadWidget::defaultButtons, NumPadWidget::Below, this);
        m_keypad->setValidator(validator);
        m_keypad->setMoneyMode(true);
        m_keypadFrame = new QFrame(this);
        m_keypadFrame->setLayout(m_keypad->buttonLayout());
        m_keypadFrame->setEnabled(true);
        // The table keeps its texts whole; the keys take the width left.
        m_keypadFrame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *side = new QVBoxLayout;
        side->addWidget(m_keypadFrame);
        side->addStretch();
        row->addLayout(side, 1);
        connect(m_keypad, &NumPadWidget::signalCurrentNumber, this, &AmountWidget::slotChangeCurrentNumber);
        connect(m_keypad, &NumPadWidget::signalDone, this, &AmountWidget::slotReturnPressed);
        connect(m_keypad, &NumPadWidget::signalBack, this, &AmountWidget::back);
    }

    m_mapper = new QDataWidgetMapper(this);
    setFocusPolicy(Qt::StrongFocus);
    resize(640, 400);
}

void AmountWidget::setDataSource(DataSource *source)
{
    if (!source)
        return;
    setModel(source->model());
    connect(this, &AmountWidget::signalNext, source, &DataSource::slotNext, Qt::UniqueConnection);
    connect(this, &AmountWidget::signalUpdatePaymentAmount, source, &DataSource::slotUpdateAmount,
            Qt::UniqueConnection);
    connect(source, &DataSource::signalInvalidate, this, &AmountWidget::slotInvalidate, Qt::UniqueConnection);
    m_mapper->toNext();
}

void AmountWidget::setModel(QAbstractItemModel *model)
{
    m_mapper->setModel(model);
    const QByteArray text("text");
    m_mapper->addMapping(m_amountValue, DataModel::Amount, text);
    m_mapper->addMapping(m_discountValue, DataModel::DiscountAmount, text);
    m_mapper->addMapping(m_chequeAmountValue, DataModel::ChequeAmount, text);
    m_mapper->addMapping(m_balanceValue, DataModel::Balance, text);
    m_mapper->addMapping(m_availableValue, DataModel::AvailableAmount, text);
    m_mapper->addMapping(m_payEdit, DataModel::PayAmount, text);
    m_mapper->addMapping(m_payFrame, DataModel::EntryEnabled, "enabled");
    m_mapper->addMapping(m_chequeText, DataModel::ChequeText, text);
    connect(m_mapper, &QDataWidgetMapper::currentIndexChanged, this, &AmountWidget::dataChanged,
            Qt::UniqueConnection);
}

void AmountWidget::resetEntry()
{
    entryStarted = false;
    restartWhole = true;
    cursorOffset = 3;
}

bool AmountWidget::isEntryLocked() const
{
    return !m_payFrame->property("enabled").toBool();
}

void AmountWidget::activate()
{
    refreshTouchButtons();
    setFocus(Qt::OtherFocusReason);
}

void AmountWidget::refreshTouchButtons()
{
    if (!touch)
        return;
    const bool open = !isEntryLocked();
    m_keypadFrame->setVisible(open);
    m_nextButton->setVisible(!open);
}

void AmountWidget::selectCursor()
{
    m_payEdit->setSelection(m_payEdit->text().size() - cursorOffset, 1);
}

void AmountWidget::rereadRow()
{
    // Row 0 is the only row: after a model reset the mapper stays on it and
    // is told to read it again.
    m_mapper->toNext();
    m_mapper->revert();
}

void AmountWidget::typeDigit(const QString &digit)
{
    QString text;
    if (!entryStarted) {
        entryStarted = true;
        if (digit == QLatin1String("0")) {
            text = QStringLiteral("0.00");
            cursorOffset = 2;
        } else {
            restartWhole = false;
            cursorOffset = 3;
            text = digit + QStringLiteral(".00");
        }
    } else {
        text = m_payEdit->text();
        if (restartWhole) {
            text = text.right(3);
            restartWhole = false;
        }
        text.insert(qMax(0, text.size() - cursorOffset), digit);
        if (cursorOffset == 1) {
            text.chop(1);
            restartWhole = true;
            cursorOffset = 3;
        } else if (cursorOffset == 2) {
            text.remove(text.size() - 2, 1);
            cursorOffset = 1;
        }
    }
    emit signalUpdatePaymentAmount(text);
    selectCursor();
}

bool AmountWidget::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int k = key->key();
    const bool locked = isEntryLocked();
    if (k == Qt::Key_Comma || k == Qt::Key_Period) {
        if (locked)
            return true;
        cursorOffset = 2;
        if (!entryStarted) {
            entryStarted = true;
            emit signalUpdatePaymentAmount(QStringLiteral("0.00"));
        }
        selectCursor();
        return true;
    }
    if (k >= Qt::Key_0 && k <= Qt::Key_9) {
        if (!locked)
            typeDigit(QString(QChar('0' + (k - Qt::Key_0))));
        return true;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (!locked)
            slotReturnPressed();
        return true;
    }
    if (k == Qt::Key_Up || k == Qt::Key_Down) {
        if (!locked) {
            resetEntry();
            emit signalNext();
            rereadRow();
        }
        return true;
    }
    return false;
}

void AmountWidget::slotReturnPressed()
{
    if (!m_payEdit->text().isEmpty())
        emit signalSetBonusAmount(currencyFromText(m_payEdit->text()));
}

void AmountWidget::slotChangeCurrentNumber(const QString &newNumber)
{
    if (isEntryLocked())
        return;
    // Both are the model's or the keypad's money texts with a point.
    const QString available = m_availableValue->text();
    if (available.toDouble() >= newNumber.toDouble()) {
        m_payEdit->setText(newNumber);
        emit signalUpdatePaymentAmount(newNumber);
    } else {
        m_payEdit->setText(available);
        emit signalUpdatePaymentAmount(available);
    }
}

void AmountWidget::postKey(int key)
{
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
}

void AmountWidget::back()
{
    refreshTouchButtons();
    postKey(Qt::Key_Escape);
}

void AmountWidget::next()
{
    refreshTouchButtons();
    postKey(Qt::Key_F5);
}

void AmountWidget::chAmountMode()
{
    resetEntry();
    emit signalNext();
    rereadRow();
}

void AmountWidget::dataChanged(int)
{
    refreshTouchButtons();
    if (entryStarted)
        selectCursor();
    else
        m_payEdit->selectAll();
}

void AmountWidget::slotInvalidate()
{
    rereadRow();
    dataChanged(0);
}

} // namespace loyalty
