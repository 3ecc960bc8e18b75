#include "ui/widgets/moneyentrywidget.h"

#include "core/typedamount.h"
#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDataWidgetMapper>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegExpValidator>

namespace {

// At most six whole digits, '.' or ',' and at most two decimals.
const char *const kAmountPattern = "^\\d{0,6}([.,]\\d{0,2})?$";

bool isDigitKey(int key)
{
    return key >= Qt::Key_0 && key <= Qt::Key_9;
}

} // namespace

MoneyEntryWidget::MoneyEntryWidget(QWidget *parent, Qt::WindowFlags flags, bool touch, Options options)
    : QWidget(parent, flags)
    , m_touch(touch)
    , m_options(options)
    , m_validator(new QRegExpValidator(QRegExp(QLatin1String(kAmountPattern), Qt::CaseSensitive), this))
    , m_mapper(new QDataWidgetMapper(this))
{
}

QFrame *MoneyEntryWidget::createEntry(QWidget *parent, int pointSize)
{
    m_entryFrame = new QFrame(parent);
    auto *layout = new QVBoxLayout(m_entryFrame);
    layout->setContentsMargins(0, 0, 0, 0);
    m_entry = new QLineEdit(QStringLiteral("0.00"), m_entryFrame);
    QFont font = m_entry->font();
    font.setWeight(QFont::Bold);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    m_entry->setFont(font);
    m_entry->setTextMargins(2, 2, 2, 2);
    m_entry->setValidator(m_validator);
    m_entry->setAlignment(Qt::AlignRight);
    // Only the typing and the mapper change the text.
    m_entry->setReadOnly(true);
    layout->addWidget(m_entry);
    m_entryFrame->setProperty("enabled", true);
    return m_entryFrame;
}

NumPadWidget *MoneyEntryWidget::createKeypad(const QList<int> &buttons, int arrangement, QWidget *parent)
{
    m_keypad = new NumPadWidget(buttons, arrangement, parent);
    m_keypad->setMoneyMode(true);
    m_keypad->setValidator(m_validator);
    return m_keypad;
}

QGridLayout *MoneyEntryWidget::figureGrid(QFrame *frame)
{
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *grid = new QGridLayout(frame);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);
    return grid;
}

void MoneyEntryWidget::addFigureRow(QGridLayout *grid, int row, QWidget *caption, QWidget *figure)
{
    grid->addWidget(caption, row, 0, 1, 2);
    grid->addWidget(figure, row, 2);
}

void MoneyEntryWidget::bindEntry(QAbstractItemModel *model, int amountColumn, int enabledColumn)
{
    m_mapper->setModel(model);
    m_mapper->addMapping(m_entry, amountColumn, "text");
    m_mapper->addMapping(m_entryFrame, enabledColumn, "enabled");
    connect(m_mapper, &QDataWidgetMapper::currentIndexChanged, this, &MoneyEntryWidget::dataChanged,
            Qt::UniqueConnection);
}

void MoneyEntryWidget::resetEntry()
{
    m_started = false;
    m_replaceWhole = true;
    m_position = 3;
}

bool MoneyEntryWidget::isEntryLocked() const
{
    return !m_entryFrame->property("enabled").toBool();
}

bool MoneyEntryWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched || event->type() != QEvent::KeyPress)
        return false;
    if (m_touch && m_options.testFlag(KeypadTypesInTouch))
        return false;
    const bool taken = takeKey(static_cast<QKeyEvent *>(event));
    return taken && !m_options.testFlag(KeysGoOn);
}

bool MoneyEntryWidget::takeKey(const QKeyEvent *key)
{
    const int code = key->key();
    if (isDigitKey(code)) {
        // The key's own text where it is the digit (a key posted without text has none).
        const QString text = key->text();
        typeDigit(text.size() == 1 && text.at(0).isDigit() ? text : QString(QChar('0' + (code - Qt::Key_0))));
        return true;
    }
    switch (code) {
    case Qt::Key_Comma:
    case Qt::Key_Period:
        typeSeparator();
        return true;
    case Qt::Key_F5:
        if (!m_options.testFlag(F5Sends))
            return false;
        Q_FALLTHROUGH();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!isEntryLocked())
            slotReturnPressed();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        toggleAmount();
        return true;
    default:
        return false;
    }
}

void MoneyEntryWidget::typeDigit(const QString &digit)
{
    if (isEntryLocked())
        return;
    QString text;
    if (!m_started) {
        m_started = true;
        if (digit == QLatin1String("0")) {
            text = QStringLiteral("0.00");
            m_position = 2;
        } else {
            text = digit + QStringLiteral(".00");
            m_replaceWhole = false;
            m_position = 3;
        }
    } else {
        // The text the field shows now; the source decides what it becomes.
        text = m_entry->text();
        if (m_replaceWhole) {
            text = text.right(3);
            m_replaceWhole = false;
        }
        text.insert(qMax(0, text.size() - m_position), digit);
        if (m_position == 1) {
            // Both decimals typed: the next digit starts a new whole part.
            text.chop(1);
            m_replaceWhole = true;
            m_position = 3;
        } else if (m_position == 2) {
            text.remove(text.size() - 2, 1);
            m_position = 1;
        }
    }
    emit signalUpdatePaymentAmount(text);
    m_entry->setSelection(m_entry->text().size() - m_position, 1);
}

void MoneyEntryWidget::typeSeparator()
{
    if (isEntryLocked())
        return;
    m_position = 2;
    if (m_options.testFlag(SeparatorRestarts)) {
        m_started = true;
        emit signalUpdatePaymentAmount(QStringLiteral("0.00"));
        m_entry->setSelection(m_entry->text().size(), 1);
        return;
    }
    if (!m_started) {
        m_started = true;
        emit signalUpdatePaymentAmount(QStringLiteral("0.00"));
    }
    selectTyped();
}

void MoneyEntryWidget::toggleAmount()
{
    if (!isEntryLocked())
        switchAmount();
}

void MoneyEntryWidget::switchAmount()
{
    resetEntry();
    emit signalNext();
    readRow();
}

bool MoneyEntryWidget::exceedsAvailable(const QString &typed, const QString &available) const
{
    return currencyFromText(available) < currencyFromText(typed);
}

void MoneyEntryWidget::takeKeypadNumber(const QString &typed, const QString &available)
{
    if (isEntryLocked())
        return;
    const QString shown = exceedsAvailable(typed, available) ? available : typed;
    m_entry->setText(shown);
    emit signalUpdatePaymentAmount(shown);
}

void MoneyEntryWidget::slotReturnPressed()
{
    if (!m_entry->text().isEmpty())
        sendAmount(m_entry->text());
}

void MoneyEntryWidget::selectTyped()
{
    if (m_started)
        m_entry->setSelection(m_entry->text().size() - m_position, 1);
    else
        m_entry->selectAll();
}

void MoneyEntryWidget::postKey(int key)
{
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
}

void MoneyEntryWidget::leaveBy(int key)
{
    followLock();
    postKey(key);
}

void MoneyEntryWidget::readRow()
{
    m_mapper->setCurrentIndex(0);
    m_mapper->revert();
}

void MoneyEntryWidget::slotInvalidate()
{
    readRow();
    dataChanged(0);
}

void MoneyEntryWidget::dataChanged(int)
{
    followLock();
    selectTyped();
}
