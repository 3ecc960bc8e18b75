#include "manzana/amountwidget.h"

#include "manzana/datamodel.h"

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
#include <QLayout>
#include <QLineEdit>
#include <QRegExpValidator>

namespace manzana {

namespace {

const int kTextPointSize = 16;
// Below this the texts are too small for the cashier: the keys give way first.
const int kReadablePointSize = 11;
const int kSmallestPointSize = 8;
const int kCompactKeyHeight = 26;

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

AmountWidget::AmountWidget(QWidget *parent, Qt::WindowFlags flags, bool touchScreen)
    : QWidget(parent, flags)
    , touch(touchScreen)
{
    auto *title = makeLabel(tr("Система лояльности"), this);
    title->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));
    m_holder = makeLabel(QString(), this);
    m_labels << title << m_holder;

    auto *grid = new QFrame(this);
    grid->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *gridLayout = new QGridLayout(grid);
    const QString captions[] = {tr("Сумма:"), tr("Сумма со скидкой:"), tr("Баланс, ЦВ:"), tr("Баланс, фишек:"),
                                tr("Списано, ЦВ:"), tr("Списано, фишек:"), tr("Начислено, ЦВ:"),
                                tr("Начислено, фишек:"), tr("Доступно для оплаты:"), tr("Оплатить бонусами:")};
    for (int row = 0; row <= RowCount; ++row) {
        FlatTextLabel *caption = makeLabel(captions[row], grid);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        gridLayout->addWidget(caption, row, 0, 1, 2);
        m_labels << caption;
        if (row < RowCount) {
            FlatTextLabel *value = makeLabel(QString(), grid);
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
    entryFont.setWeight(75);
    m_entry->setFont(entryFont);
    m_entry->setTextMargins(2, 2, 2, 2);
    auto *validator = new QRegExpValidator(QRegExp(QStringLiteral("^\\d{0,6}([.,]\\d{0,2})?$"), Qt::CaseSensitive), this);
    m_entry->setValidator(validator);
    m_entry->setAlignment(Qt::AlignRight);
    m_entry->setReadOnly(true);
    entryLayout->addWidget(m_entry);
    m_entryFrame->setProperty("enabled", true);
    gridLayout->addWidget(m_entryFrame, RowCount, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(title);
    layout->addWidget(m_holder);
    layout->addWidget(grid);
    layout->addStretch();
    if (touch) {
        m_keypad = new NumPadWidget({NumPadWidget::RemoveLastDigit, NumPadWidget::QuantityKey, NumPadWidget::Back,
                                     NumPadWidget::Done},
                                    NumPadWidget::Right);
        m_keypad->setParent(this);
        m_keypad->hide();
        m_keypad->setMoneyMode(true);
        m_keypad->setValidator(validator);
        layout->addLayout(m_keypad->buttonLayout());
        collectWidgets(m_keypad->buttonLayout(), m_keys);
        connect(m_keypad, qOverload<>(&NumPadWidget::signalQuantity), this, &AmountWidget::upDownKeyPressed);
        connect(m_keypad, &NumPadWidget::signalDone, this, &AmountWidget::slotTouchDoneButtonPressed);
        connect(m_keypad, &NumPadWidget::signalCurrentNumber, this, &AmountWidget::numpadKeyPressed);
        connect(m_keypad, &NumPadWidget::signalBack, this, &AmountWidget::slotReturnKeyPressed);
        updateDoneButton();
    }

    setTextPointSize(kTextPointSize);
    m_mapper = new QDataWidgetMapper(this);
    setFocusPolicy(Qt::StrongFocus);
    resize(640, 400);
}

void AmountWidget::setTextPointSize(int size)
{
    if (size == m_pointSize)
        return;
    m_pointSize = size;
    for (FlatTextLabel *label : qAsConst(m_labels)) {
        label->setPointSize(size);
        // Rows are never squeezed into each other: each keeps its text's height.
        label->setMinimumSize(label->sizeHint());
    }
    for (FlatTextLabel *value : qAsConst(m_values))
        value->setMinimumWidth(QFontMetrics(value->labelFont()).horizontalAdvance(QStringLiteral("000000.00")));
    QFont entryFont = m_entry->font();
    entryFont.setPointSize(size);
    m_entry->setFont(entryFont);
    m_entry->setMinimumHeight(m_entry->sizeHint().height());
    // The grid's frame is an item of the page's layout, which keeps its old size otherwise.
    m_entryFrame->parentWidget()->updateGeometry();
}

void AmountWidget::setKeysCompact(bool compact)
{
    for (const auto &key : qAsConst(m_keys))
        key.first->setMinimumHeight(compact ? qMin(key.second, kCompactKeyHeight) : key.second);
}

void AmountWidget::fitTextToHeight()
{
    // A short window (600 x 440, the touch keypad) takes smaller texts and
    // then lower keys rather than rows cut off at the bottom.
    const auto fits = [this](int from, int to) {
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
    setKeysCompact(false);
    if (fits(kTextPointSize, kReadablePointSize))
        return;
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
    m_mapper->setModel(model);
    const QByteArray text("text");
    m_mapper->addMapping(m_holder, DataModel::HolderLine, text);
    const int columns[RowCount] = {DataModel::ChequeSumm, DataModel::SummDiscounted, DataModel::ActiveBalance,
                                   DataModel::StatusActiveBalance, DataModel::WriteoffBonus,
                                   DataModel::WriteoffStatusBonus, DataModel::ChargedBonus,
                                   DataModel::ChargedStatusBonus, DataModel::AvailablePayment};
    for (int row = 0; row < RowCount; ++row)
        m_mapper->addMapping(m_values[row], columns[row], text);
    m_mapper->addMapping(m_entry, DataModel::BonusAmount, text);
    m_mapper->addMapping(m_entryFrame, DataModel::EntryEnabled, "enabled");
    connect(m_mapper, &QDataWidgetMapper::currentIndexChanged, this, &AmountWidget::dataChanged,
            Qt::UniqueConnection);
}

void AmountWidget::resetEntry()
{
    started = false;
    replaceInteger = true;
    position = 3;
}

bool AmountWidget::isEntryDisabled() const
{
    return !m_entryFrame->property("enabled").toBool();
}

void AmountWidget::updateDoneButton()
{
    if (!m_keypad)
        return;
    const bool enabled = !isEntryDisabled();
    m_keypad->setKeysEnabled(enabled);
    m_keypad->setDoneText(enabled ? tr("Ок") : tr("Подытог"));
}

bool AmountWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched)
        return false;
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Comma:
    case Qt::Key_Period:
        commaPeriodKeyPressed();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F5:
        if (!isEntryDisabled())
            slotReturnPressed();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        upDownKeyPressed();
        break;
    default:
        if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
            numKeyPressed(key->text().isEmpty() ? QString(QChar(key->key())) : key->text());
        break;
    }
    // The key goes on to the window as well.
    return false;
}

bool AmountWidget::numKeyPressed(const QString &digit)
{
    if (isEntryDisabled())
        return true;
    QString t;
    if (started) {
        t = m_entry->text();
        if (replaceInteger) {
            t = t.right(3);
            replaceInteger = false;
        }
        t.insert(qMax(0, t.size() - position), digit);
        if (position == 1) {
            replaceInteger = true;
            t.chop(1);
            position = 3;
        } else if (position == 2) {
            t.remove(t.size() - 2, 1);
            position = 1;
        } else {
            position = 3;
        }
    } else {
        started = true;
        if (digit == QLatin1String("0")) {
            position = 2;
            t = QStringLiteral("0.00");
        } else {
            replaceInteger = false;
            position = 3;
            t = digit + QStringLiteral(".00");
        }
    }
    emit signalUpdatePaymentAmount(t);
    m_entry->setSelection(m_entry->text().size() - position, 1);
    return true;
}

bool AmountWidget::commaPeriodKeyPressed()
{
    if (isEntryDisabled())
        return true;
    started = true;
    position = 2;
    emit signalUpdatePaymentAmount(QStringLiteral("0.00"));
    m_entry->setSelection(m_entry->text().size(), 1);
    return true;
}

bool AmountWidget::upDownKeyPressed()
{
    if (isEntryDisabled())
        return true;
    started = false;
    replaceInteger = true;
    position = 3;
    emit signalNext();
    m_mapper->toNext();
    return true;
}

bool AmountWidget::numpadKeyPressed(const QString &text)
{
    if (isEntryDisabled())
        return true;
    const QString available = m_values[AvailableRow]->text();
    if (text.size() >= available.size()) {
        const auto typed = splitAmount(text);
        const auto limit = splitAmount(available);
        if (typed > limit) {
            m_keypad->setText(available);
            m_entry->setText(available);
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

void AmountWidget::slotReturnPressed()
{
    if (!m_entry->text().isEmpty())
        emit signalSetBonusAmount(currencyFromText(m_entry->text()));
}

bool AmountWidget::slotTouchDoneButtonPressed()
{
    if (isEntryDisabled()) {
        if (m_keypad) {
            m_keypad->setKeysEnabled(true);
            m_keypad->setDoneText(tr("Ок"));
        }
        slotPayKeyPressed();
    } else {
        if (m_keypad) {
            m_keypad->setKeysEnabled(false);
            m_keypad->setDoneText(tr("Подытог"));
        }
        if (!isEntryDisabled())
            slotReturnPressed();
    }
    return true;
}

void AmountWidget::postKey(int key)
{
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
}

bool AmountWidget::slotPayKeyPressed()
{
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
    if (m_keypad)
        m_keypad->setText(text);
}

void AmountWidget::selectEntry()
{
    if (started)
        m_entry->setSelection(m_entry->text().size() - position, 1);
    else
        m_entry->selectAll();
}

void AmountWidget::slotInvalidate()
{
    m_mapper->toNext();
    if (m_keypad)
        m_keypad->setText(m_entry->text());
    selectEntry();
}

void AmountWidget::dataChanged(int)
{
    updateDoneButton();
    selectEntry();
}

} // namespace manzana
