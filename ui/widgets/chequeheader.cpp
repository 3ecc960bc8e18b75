/*
 * Lays out the entry line, totals and cashier labels, and turns what is typed into signals. Values
 * to show come in through two data mappers connected in setModels. Input goes the other way: an
 * event filter on the entry line looks at events before the line does, takes the quantity key when
 * the typed text can be a quantity, and offers the remaining events to receivers of
 * signalKeyboardEvent. Enter sends the whole line as a code. The validator limits what can be
 * typed, and its expression grows from a numeric base by the patterns callers supply.
 */
#include "ui/widgets/chequeheader.h"

#include "core/hotkeys.h"
#include "core/typedamount.h"
#include "ui/widgets/dblvtextlabel.h"
#include "ui/widgets/flattextlabel.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDataWidgetMapper>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>

namespace {

// Hot-key table entries the header reads.
enum { HotkeyQuantity = 8, HotkeyWeight = 9, HotkeySupra = 32 };

// The separator and both digit groups are optional, so the empty line, "12,5" and "1234567890123"
// all match, and without a separator up to 16 digits do.
const QString kBasePattern = QStringLiteral("\\d{0,13}[\\,\\.]?\\d{0,3}");
// A quantity typed before the quantity key: up to six digits.
const QString kQuantityPattern = QStringLiteral("\\d{0,3}[\\,\\.]?\\d{0,3}");
constexpr QChar kGroupSeparator = QChar(0x1D);
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

void mapText(QDataWidgetMapper *mapper, QWidget *widget, int column)
{
    // Naming the property makes the mapper write to "text" directly; otherwise it would go through
    // its delegate and the widget's user property.
    mapper->addMapping(widget, column, "text");
}

DblVTextLabel *figureLabel(const QString &text, const QString &caption, int pointSize, QWidget *parent)
{
    auto *label = new DblVTextLabel(text, caption, parent);
    label->setLabelBold(true);
    label->setLabelPointSize(pointSize);
    label->setLabelAlignment(kRight);
    label->setOrder(false);
    label->setHeaderPointSize(8);
    return label;
}

FlatTextLabel *lineLabel(const QString &text, QWidget *parent)
{
    auto *label = new FlatTextLabel(text, parent);
    label->setBold(true);
    label->setAlignment(kLeft);
    label->setFrame(0);
    label->setPointSize(12);
    return label;
}

} // namespace

ChequeHeader::ChequeHeader(QWidget *parent, Qt::WindowFlags f)
    : QWidget(parent, f)
{
    // The version picture lives in this static library.
    Q_INIT_RESOURCE(widgets);
    // Quantities also travel through queued connections and signal spies.
    qRegisterMetaType<Quantity>("Quantity");
    m_totalLabel = figureLabel(QStringLiteral("0.00"), tr("ИТОГ"), 48, this);
    m_subtotalLabel = figureLabel(QStringLiteral("0.00"), tr("ПОДЫТОГ"), 24, this);
    m_discountLabel = figureLabel(QStringLiteral("0.00"), tr("СКИДКА"), 24, this);
    m_quantityLabel = figureLabel(QStringLiteral("0.000"), tr("КОЛИЧЕСТВО"), 24, this);
    // With the only stretch in the entry column, this label takes the height the line and the two
    // labels above it leave over.
    m_quantityLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    m_categoryLabel = new FlatTextLabel(tr("Категория"), this);
    m_operatorLabel = new FlatTextLabel(tr("Имя оператора"), this);
    for (FlatTextLabel *label : {m_categoryLabel, m_operatorLabel}) {
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        label->setFrame(0);
        label->setAlignment(kLeft);
    }

    m_versionLabel = new QLabel(this);
    m_versionLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_versionLabel->setAlignment(Qt::AlignCenter);
    // Set explicitly so that the img tag below is drawn as a picture, not left to text detection.
    m_versionLabel->setTextFormat(Qt::RichText);
    m_versionLabel->setText(QStringLiteral("<font size=\"2\"> ") + QCoreApplication::applicationVersion()
                            + QStringLiteral(" <img src=\":/resources/pos16_32_dark.png\"/>"));

    m_validator = new QRegExpValidator(QRegExp(kBasePattern, Qt::CaseSensitive), this);
    m_codeEdit = new QLineEdit(this);
    m_codeEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_codeEdit->setContentsMargins(0, 0, 0, 0);
    QFont editFont = m_codeEdit->font();
    editFont.setBold(true);
    editFont.setPointSize(12);
    m_codeEdit->setFont(editFont);
    m_codeEdit->setFrame(false);
    m_codeEdit->setFocusPolicy(Qt::StrongFocus);
    m_codeEdit->setValidator(m_validator);
    // The filter sees a key before the line edits its text, which lets the quantity key act
    // without leaving its character in the line.
    m_codeEdit->installEventFilter(this);

    m_lastCodeLabel = lineLabel(QString(), this);
    m_lastCodeLabel->setPaletteRoles(QPalette::BrightText, QPalette::Mid);
    m_lastCodeLabel->setInverse(true);
    m_infoLabel = lineLabel(QString(), this);
    m_infoLabel->setBackBrush(palette().brush(QPalette::Active, QPalette::ToolTipBase));
    m_operationLabel = lineLabel(tr("Продажа"), this);
    m_operationLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_operationLabel->setInverse(true);
    m_operationLabel->setAlignment(Qt::AlignCenter);

    // The quantity key is only compared with, never triggered.
    quantityAction = new QAction(this);
    quantityAction->setShortcuts(hotkeysForAction(HotkeyQuantity));
    weightAction = new QAction(this);
    weightAction->setShortcuts(hotkeysForAction(HotkeyWeight));
    // Adding the action to the widget is what makes its shortcut live. The quantity action is left
    // out on purpose of this step, so its key still reaches the event filter as an ordinary key
    // press.
    addAction(weightAction);
    connect(weightAction, &QAction::triggered, this, &ChequeHeader::getWeight);
    supraAction = new QAction(this);
    supraAction->setShortcuts(hotkeysForAction(HotkeySupra));
    addAction(supraAction);
    connect(supraAction, &QAction::triggered, this, &ChequeHeader::signalSupra);
    // While a validator is set, QLineEdit emits this only for acceptable text, so Enter on a
    // half-typed pattern sends no code.
    connect(m_codeEdit, &QLineEdit::returnPressed, this, &ChequeHeader::editingFinished);

    auto *entry = new QVBoxLayout;
    entry->setSpacing(0);
    entry->setContentsMargins(0, 0, 0, 0);
    entry->addWidget(m_codeEdit, 0);
    entry->addWidget(m_lastCodeLabel, 0);
    entry->addWidget(m_infoLabel, 0);
    entry->addWidget(m_quantityLabel, 1);

    auto *frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    frame->setMidLineWidth(0);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    frame->setContentsMargins(0, 0, 0, 0);
    auto *cashierRow = new QHBoxLayout(frame);
    cashierRow->setSpacing(1);
    cashierRow->setContentsMargins(0, 0, 0, 0);
    cashierRow->addWidget(m_categoryLabel, 1);
    cashierRow->addWidget(m_operatorLabel, 2);
    cashierRow->addWidget(m_versionLabel);

    auto *sums = new QVBoxLayout;
    sums->setSpacing(1);
    sums->addWidget(m_subtotalLabel);
    sums->addWidget(m_discountLabel);
    auto *result = new QVBoxLayout;
    result->setSpacing(1);
    result->addWidget(m_operationLabel);
    result->addWidget(m_totalLabel);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(1);
    // Stretch 4 to 8 gives the operation and total about two thirds of the width, subject to the
    // labels' minimum sizes.
    figures->addLayout(sums, 4);
    figures->addLayout(result, 8);

    auto *totals = new QVBoxLayout;
    totals->setSpacing(1);
    totals->addWidget(frame, 1);
    totals->addLayout(figures, 2);

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(entry, 2);
    layout->addLayout(totals, 5);
    setContentsMargins(0, 0, 0, 0);
}

ChequeHeader::~ChequeHeader()
{
    // The line outlives this part of the header while the widget dies.
    m_codeEdit->removeEventFilter(this);
}

void ChequeHeader::setModels(QDataWidgetMapper *header, QDataWidgetMapper *user)
{
    // The column numbers are a contract with the models behind the two mappers; reordering columns
    // there puts values under the wrong captions.
    mapText(header, m_totalLabel, 5);
    mapText(header, m_subtotalLabel, 3);
    mapText(header, m_discountLabel, 4);
    mapText(header, m_quantityLabel, 2);
    mapText(header, m_lastCodeLabel, 0);
    mapText(header, m_infoLabel, 1);
    mapText(header, m_operationLabel, 6);
    mapText(user, m_categoryLabel, 0);
    mapText(user, m_operatorLabel, 1);
    for (QDataWidgetMapper *mapper : {header, user}) {
        // Moves to the last row once all labels are mapped, which fills them. Manual submit keeps
        // label texts from being written back unless submit() is called.
        mapper->toLast();
        mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    }
}

void ChequeHeader::grabInput()
{
    m_codeEdit->setFocus(Qt::OtherFocusReason);
    // The grab sends keys to the line even if focus moves elsewhere, so it has to be paired with
    // releaseInput before another widget can receive typing.
    m_codeEdit->grabKeyboard();
}

void ChequeHeader::releaseInput()
{
    m_codeEdit->releaseKeyboard();
}

void ChequeHeader::clearInput()
{
    m_codeEdit->clear();
}

void ChequeHeader::setEditValidateInput(bool on)
{
    validateInput = on;
    // The validator is only detached; the header still owns it and validator() still returns it.
    if (!on)
        m_codeEdit->setValidator(nullptr);
}

void ChequeHeader::setEditValidatorPattern(const QSet<QString> &patterns)
{
    if (!validateInput)
        return;
    // Sorted: a set has no order of its own, and the expression should be
    // the same on every start.
    QStringList added = patterns.values();
    added.sort();
    // Starts again from the base, so earlier additions are dropped. Given "B\d+" and "A\d+", the
    // expression becomes the base, then "A\d+", then "B\d+", joined by bars, and a text has to
    // match one alternative as a whole.
    QStringList parts{kBasePattern};
    parts << added;
    m_validator->setRegExp(QRegExp(parts.join(QLatin1Char('|')), Qt::CaseInsensitive));
}

void ChequeHeader::addEditValidatorPattern(const QString &pattern)
{
    if (!validateInput)
        return;
    // Extends the current expression, so a pattern added before setEditValidatorPattern is lost
    // when that runs.
    m_validator->setRegExp(QRegExp(m_validator->regExp().pattern() + QLatin1Char('|') + pattern, Qt::CaseInsensitive));
}

void ChequeHeader::editingFinished()
{
    // Copied before the line is cleared, and the line is cleared before the signal, so receivers
    // find it empty. Enter on an empty line sends an empty code, which the base pattern accepts.
    const QString code = m_codeEdit->text();
    m_codeEdit->clear();
    m_lastCodeLabel->setText(code);
    emit signalCode(code);
}

bool ChequeHeader::isQuantityKey(const QKeyEvent &event) const
{
    const QList<QKeySequence> keys = quantityAction->shortcuts();
    // Without a configured key nothing counts as it: an empty sequence would
    // match every key without text (arrows, function keys, a bare Shift).
    if (keys.isEmpty() || keys.first().isEmpty())
        return false;
    const QKeySequence &key = keys.first();
    // Comparing the text as well lets a key set as "*" match from the main keys and from the
    // numeric keypad, whose modifiers differ. Only the first configured shortcut counts.
    return event.text() == key.toString(QKeySequence::PortableText) || keySequenceFromEvent(event) == key;
}

bool ChequeHeader::takeQuantity()
{
    const QString text = m_codeEdit->text();
    // The quantity key on an empty line means one unit, given as 1000 because the value counts
    // thousandths.
    if (text.isEmpty()) {
        emit signalQuantity(Quantity(1000));
        m_codeEdit->clear();
        return true;
    }
    // "12,5" passes; "1234567" has seven digits and fails. On failure the line is left alone and
    // the key goes on through eventFilter like any other.
    if (!QRegExp(kQuantityPattern, Qt::CaseSensitive).exactMatch(text))
        return false;
    m_codeEdit->clear();
    const Quantity quantity = quantityFromText(text);
    // A typed zero, such as "0", also becomes one unit, so receivers do not get a zero quantity
    // from here.
    emit signalQuantity(quantity.value() == 0 ? Quantity(1000) : quantity);
    return true;
}

bool ChequeHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_codeEdit)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The order matters: takeQuantity clears the line and emits, so it may run only once the
        // key is known to be the quantity key. A key taken here is not forwarded.
        if (isQuantityKey(*key) && takeQuantity())
            return true;
        // Scanners send the group separator inside marking codes; the line
        // would drop it as unprintable.
        if (key->key() == 0 && key->text().startsWith(kGroupSeparator))
            m_codeEdit->setText(m_codeEdit->text() + key->text());
    }
    // Sent for the line's events of every type, not just key presses. Receivers need a direct
    // connection: the event pointer is valid only during this call, and the flag is read right
    // after it.
    emit signalKeyboardEvent(event);
    if (inputConsumed) {
        // Reset at once so that one mark swallows one event; returning true keeps that event from
        // the line.
        inputConsumed = false;
        return true;
    }
    return false;
}
