/*
 * Collects a correction type and a fiscal sign and reports both in one signal. Key presses for the
 * input line pass through eventFilter() first, so Up and Down step the type while digits still
 * reach the line. Enter runs slotEditingFinished(), which reads the type from the frame, checks
 * the sign, and either emits signalEditingFinished() or shows an error and waits for another try.
 */
#include "ui/dialogs/corchequeparamwidget.h"

#include "ui/dialogs/dialoglook.h"
#include "ui/dialogs/framedlabel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegExp>
#include <QVBoxLayout>

namespace {

// The line's frame and text margins around its text.
constexpr int kInputPadding = 16;

} // namespace

CorChequeParamWidget::CorChequeParamWidget(QWidget *parent)
    : QWidget(parent),
      m_typeFrame(new FramedLabel(QString(), tr("ТИП ЧЕКА КОРРЕКЦИИ"), this)),
      m_caption(dialoglook::boldLine(tr("Фискальный признак чека : "), this)),
      m_title(dialoglook::titleLine(tr("Параметры чека коррекции"), this)),
      m_error(dialoglook::boldLine(QString(), this, 0)),
      m_input(new QLineEdit(this))
{
    // QMap sorts by key, so values() lists income before refund. The two texts must differ,
    // because slotEditingFinished() turns the shown text back into its key.
    m_types.insert(CorrectionIncome, tr("Коррекция приход"));
    m_types.insert(CorrectionIncomeRefund, tr("Коррекция возврат прихода"));
    m_type.setPlainValues(m_types.values());
    m_type.refresh();

    m_typeFrame->setBold(true);
    m_typeFrame->setPointSize(24);
    m_typeFrame->setOrder(true);
    m_typeFrame->setHighlighted(true);
    m_typeFrame->setLabelTextAndUpdate(m_type.text());

    // The error text is wider than a small screen: it wraps rather than widen the window.
    m_error->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_error->setWordWrap(true);
    m_input->setFont(dialoglook::boldFont(m_input->font(), 20));
    m_input->setFocusPolicy(Qt::StrongFocus);
    m_input->setMaxLength(FiscalSignLength);
    // Room for the whole sign; the caption beside it wraps in a small window.
    m_input->setMinimumWidth(QFontMetrics(m_input->font()).horizontalAdvance(QString(FiscalSignLength, QLatin1Char('0')))
                             + kInputPadding);
    m_caption->setWordWrap(true);
    // The line keeps the focus while typing; the filter lets the arrow keys change the type
    // without leaving it.
    m_input->installEventFilter(this);
    connect(m_input, &QLineEdit::returnPressed, this, &CorChequeParamWidget::slotEditingFinished);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_title);
    layout->addWidget(m_typeFrame);
    auto *entry = new QHBoxLayout;
    entry->addWidget(m_caption);
    entry->addWidget(m_input);
    layout->addLayout(entry);
    layout->addWidget(m_error);
    layout->addStretch(1);
    resize(600, 440);
}

bool CorChequeParamWidget::isFiscalSign(const QString &text)
{
    // exactMatch() needs the whole text to fit, so nine digits or an added space fail. The 10 in
    // the pattern must agree with FiscalSignLength, which limits the typing.
    static const QRegExp pattern(QStringLiteral("^\\d{10}$"), Qt::CaseSensitive);
    return pattern.exactMatch(text);
}

void CorChequeParamWidget::grabInput()
{
    m_input->setFocus(Qt::OtherFocusReason);
}

// The only place that removes an error message; a later accepted entry leaves it standing.
void CorChequeParamWidget::reset()
{
    m_input->clear();
    m_error->setText(QString());
}

QString CorChequeParamWidget::typeText() const
{
    return m_typeFrame->text();
}

QString CorChequeParamWidget::errorText() const
{
    return m_error->text();
}

void CorChequeParamWidget::slotUp()
{
    m_type.stepBackward();
    // The frame has to follow each step of the spinner, since slotEditingFinished() reads the type
    // from the frame and not from the spinner.
    m_typeFrame->setLabelTextAndUpdate(m_type.text());
}

void CorChequeParamWidget::slotDown()
{
    m_type.stepForward();
    m_typeFrame->setLabelTextAndUpdate(m_type.text());
}

void CorChequeParamWidget::slotEditingFinished()
{
    // Looks the key up by its text; a text that is not in the map counts as income.
    const int corType = m_types.key(m_typeFrame->text(), CorrectionIncome);
    const QString text = m_input->text();
    // A full sign is accepted for both types: "0123456789" with refund emits 1 and that text.
    // "12345" gives the error with either type, and an empty line passes only with income, as 0
    // and an empty string.
    if (isFiscalSign(text)) {
        emit signalEditingFinished(corType, text);
        return;
    }
    // An income correction may go without the sign; a refund one may not.
    if (corType == CorrectionIncome && text.isEmpty()) {
        emit signalEditingFinished(CorrectionIncome, QString());
        return;
    }
    m_error->setText(tr("Введённый текст не подходит под формат фискального признака"));
}

bool CorChequeParamWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        // Returning true stops the event, so the line never sees these keys.
        case Qt::Key_Up: slotUp(); return true;
        case Qt::Key_Down: slotDown(); return true;
        // Left and Right are dropped as well, so they cannot move the cursor inside the sign.
        case Qt::Key_Left:
        case Qt::Key_Right: return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
