#include "supra/amountwidget.h"

#include "supra/datamodel.h"
#include "supra/pagecommon.h"

#include "core/typedamount.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QDataWidgetMapper>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>

namespace supra {

namespace {

const char *const kAmountPattern = "^\\d{0,6}([.,]\\d{0,2})?$";

} // namespace

AmountWidget::AmountWidget(QWidget *parent, bool touchScreen)
    : QWidget(parent)
    , touch(touchScreen)
{
    auto *grid = new QFrame(this);
    grid->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *gridLayout = m_grid = new QGridLayout(grid);
    gridLayout->setContentsMargins(4, 4, 4, 4);
    gridLayout->setHorizontalSpacing(4);
    gridLayout->setColumnStretch(0, 2);
    gridLayout->setColumnStretch(1, 2);
    gridLayout->setColumnStretch(2, 3);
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
    m_fieldFrame = new QFrame(grid);
    auto *fieldLayout = new QVBoxLayout(m_fieldFrame);
    fieldLayout->setContentsMargins(0, 0, 0, 0);
    m_field = pageField(QLatin1String(kAmountPattern), m_fieldFrame);
    m_field->setText(QStringLiteral("0.00"));
    m_field->setAlignment(Qt::AlignRight);
    m_field->setReadOnly(true);
    m_field->setFocusPolicy(Qt::NoFocus);
    m_field->setMinimumWidth(amountWidth);
    fieldLayout->addWidget(m_field);
    m_fieldFrame->setProperty("enabled", true);
    arrangeGrid(false);

    auto *left = new QVBoxLayout;
    left->addWidget(pageLabel(tr("Система лояльности"), this, true));
    left->addWidget(grid);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(left, 1);
    if (touch) {
        m_back = touchButton(tr("Назад"), this);
        m_back->hide();
        connect(m_back, &QPushButton::clicked, this, &AmountWidget::back);
        left->addWidget(m_back);

        auto *right = new QVBoxLayout;
        m_keypadFrame = new QFrame(this);
        auto *padLayout = new QVBoxLayout(m_keypadFrame);
        padLayout->setContentsMargins(0, 0, 0, 0);
        m_keypad = new NumPadWidget(NumPadWidget::defaultButtons, NumPadWidget::Right, m_keypadFrame);
        m_keypad->setValidator(new QRegExpValidator(QRegExp(QLatin1String(kAmountPattern)), this));
        m_keypad->setMoneyMode(true);
        padLayout->addLayout(m_keypad->buttonLayout());
        right->addWidget(m_keypadFrame);
        m_mode = touchButton(tr("Автоматический подбор"), this);
        connect(m_mode, &QPushButton::clicked, this, &AmountWidget::chAmountMode);
        right->addWidget(m_mode);
        right->addStretch(1);
        layout->addLayout(right, 0);
        m_sideBySideWidth = grid->minimumSizeHint().width() + m_keypadFrame->minimumSizeHint().width() + 24;
        connect(m_keypad, &NumPadWidget::signalCurrentNumber, this, &AmountWidget::slotChangeCurrentNumber);
        connect(m_keypad, &NumPadWidget::signalDone, this, &AmountWidget::slotReturnPressed);
        connect(m_keypad, &NumPadWidget::signalBack, this, &AmountWidget::back);
    }
    left->addStretch(1);

    m_mapper = new QDataWidgetMapper(this);
    m_mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    setFocusPolicy(Qt::StrongFocus);
    resize(640, 480);
}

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
            m_grid->addWidget(m_captions[row], row, 0, 1, 2);
            m_grid->addWidget(values[row], row, 2);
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
    const bool stacked = touch && !isLocked() && width() < m_sideBySideWidth;
    if (stacked != m_stacked)
        arrangeGrid(stacked);
}

void AmountWidget::setModel(DataModel *model)
{
    m_mapper->setModel(model);
    m_mapper->addMapping(m_sum, DataModel::Sum, "text");
    m_mapper->addMapping(m_available, DataModel::MaxPayable, "text");
    m_mapper->addMapping(m_field, DataModel::PointsAmount, "text");
    m_mapper->addMapping(m_fieldFrame, DataModel::AmountEnabled, "enabled");
    connect(m_mapper, &QDataWidgetMapper::currentIndexChanged, this, &AmountWidget::dataChanged,
            Qt::UniqueConnection);
    // The mapper has already written the changed cell: the lock shows at once.
    connect(model, &QAbstractItemModel::dataChanged, this, &AmountWidget::applyTouchControls);
}

bool AmountWidget::isLocked() const
{
    return !m_fieldFrame->property("enabled").toBool();
}

void AmountWidget::applyTouchControls()
{
    if (!touch)
        return;
    const bool locked = isLocked();
    m_keypadFrame->setVisible(!locked);
    m_mode->setVisible(!locked);
    m_back->setVisible(locked);
    updateArrangement();
}

void AmountWidget::select()
{
    if (editing)
        m_field->setSelection(m_field->text().size() - position, 1);
    else
        m_field->selectAll();
}

void AmountWidget::refill()
{
    // After a model reset the mapper has no row until it is moved again.
    m_mapper->setCurrentIndex(0);
}

void AmountWidget::dataChanged(int)
{
    applyTouchControls();
    select();
}

void AmountWidget::slotInvalidate()
{
    refill();
    dataChanged(0);
}

void AmountWidget::enterPage()
{
    applyTouchControls();
    setFocus(Qt::OtherFocusReason);
    if (m_keypad)
        m_keypad->clear();
}

void AmountWidget::restartEntry()
{
    editing = false;
    replaceWhole = true;
    position = 3;
    emit signalNext();
    refill();
}

bool AmountWidget::separatorKey()
{
    if (isLocked())
        return true;
    position = 2;
    if (!editing) {
        editing = true;
        emit signalUpdatePaymentAmount(QStringLiteral("0.00"));
    }
    m_field->setSelection(m_field->text().size() - position, 1);
    return true;
}

bool AmountWidget::digitKey(const QString &digit)
{
    if (isLocked())
        return true;
    QString text;
    if (!editing) {
        editing = true;
        if (digit == QLatin1String("0")) {
            text = QStringLiteral("0.00");
            position = 2;
        } else {
            text = digit + QStringLiteral(".00");
            replaceWhole = false;
            position = 3;
        }
    } else {
        text = m_field->text();
        if (replaceWhole) {
            text = text.right(3);
            replaceWhole = false;
        }
        text.insert(qMax(0, text.size() - position), digit);
        if (position == 1) {
            text.chop(1);
            replaceWhole = true;
            position = 3;
        } else if (position == 2) {
            text.remove(text.size() - 2, 1);
            position = 1;
        }
    }
    emit signalUpdatePaymentAmount(text);
    m_field->setSelection(m_field->text().size() - position, 1);
    return true;
}

bool AmountWidget::eventFilter(QObject *, QEvent *event)
{
    if (touch || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    switch (key) {
    case Qt::Key_Comma:
    case Qt::Key_Period:
        return separatorKey();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!isLocked())
            slotReturnPressed();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!isLocked())
            restartEntry();
        return true;
    default:
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return digitKey(QString(QChar('0' + (key - Qt::Key_0))));
        return false;
    }
}

void AmountWidget::slotReturnPressed()
{
    if (!m_field->text().isEmpty())
        emit signalPayment();
}

void AmountWidget::slotChangeCurrentNumber(const QString &newNumber)
{
    if (isLocked())
        return;
    // Both read as numbers: the keypad never shows more than is available.
    if (currencyFromText(m_available->text()) < currencyFromText(newNumber)) {
        m_field->setText(m_available->text());
        emit signalUpdatePaymentAmount(m_available->text());
    } else {
        m_field->setText(newNumber);
        emit signalUpdatePaymentAmount(newNumber);
    }
}

void AmountWidget::back()
{
    applyTouchControls();
    postEscape(this);
}

void AmountWidget::chAmountMode()
{
    if (touch)
        m_mode->setText(m_mode->text().contains(tr("Автоматичес")) ? tr("Ручной ввод") : tr("Автоматический подбор"));
    restartEntry();
}

} // namespace supra
