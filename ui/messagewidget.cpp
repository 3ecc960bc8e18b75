/*
 * Runs the message screen and its optional input lines. Which line is shown serves as the mode:
 * setAdditionalInput() and the authorization setters show or hide lines, and slotAffirm(),
 * slotScanner() and grabInput() then test them, with the mark line first. An answer is stored
 * before signalCloseMessageRequest() is emitted, so the receiver can read it at once.
 * releaseInput() ends what grabInput() began and empties the lines, while the stored answer
 * remains.
 */
#include "ui/messagewidget.h"

#include "core/authcodetable.h"
#include "core/hotkeys.h"
#include "core/logwriter.h"
#include "core/rightsentry.h"
#include "ui/screenlabels.h"
#include "ui/widgets/flattextlabel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QRegularExpression>
#include <QTextStream>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Hot-key table entry of the confirmation keys.
enum { HotkeyYes = 20 };

// A mark shorter than the short pattern is most likely a product barcode.
constexpr int kShortestMark = 68;

// isHidden() tells whether the line itself was hidden. isVisible() would also be false for every
// line as long as the whole screen is not up yet, and the mode could not be read then.
bool isShown(const QWidget *widget)
{
    return !widget->isHidden();
}

void writeScanLine(const QString &data)
{
    const QString source = QStringLiteral("MessageWidget::slotScanner");
    QTextStream(stdout) << QStringLiteral("%1; data: %2").arg(source, data) << '\n';
    // The text stream only hands its data to the C library's buffer; the flush makes the line
    // appear at once even when stdout is a pipe or a file.
    std::fflush(stdout);
    LogWriter::writeLine(LOG_DEBG, source, data);
}

} // namespace

MessageWidget::MessageWidget(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    captionLabel = boldScreenLine(QString(), this);
    captionLabel->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));

    textLabel = new QLabel(this);
    textLabel->setWordWrap(true);
    textLabel->setFont(boldFont(font(), 20));
    textLabel->setAlignment(Qt::AlignCenter);
    textLabel->setScaledContents(true);
    textLabel->setSizeIncrement(2, 4);
    textLabel->setMargin(4);

    promptLabel = new QLabel(this);
    promptLabel->setWordWrap(true);
    promptLabel->setAlignment(Qt::AlignCenter);
    promptLabel->setScaledContents(true);
    // The refusal of a mark is read from a step away.
    promptLabel->setFont(boldFont(font(), 14));
    promptLabel->hide();

    markEdit = new QLineEdit(this);
    markEdit->setFont(boldFont(font(), 20));
    markEdit->hide();

    authLabel = new QLabel(tr("Карта авторизации: "), this);
    authLabel->setFont(boldFont(font(), 14));
    authLabel->hide();
    authEdit = new QLineEdit(this);
    authEdit->setEchoMode(QLineEdit::Password);
    // Allows up to seven digits, one optional point or comma and up to two more digits, such as
    // "1234567.89". The empty text matches too.
    authEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("^\\d{0,7}[.,]{0,1}\\d{0,2}$")), authEdit));
    authEdit->hide();
    // Return in this line declines the message, provided the second button is in the mask; a
    // scanned code goes through slotAffirm() instead.
    connect(authEdit, &QLineEdit::returnPressed, this, &MessageWidget::slotDenial);

    freeEdit = new QLineEdit(this);
    freeEdit->setFont(boldFont(font(), 20));
    freeEdit->hide();

    mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(captionLabel, 0);
    mainLayout->addWidget(textLabel, 2);
    mainLayout->addWidget(promptLabel);
    mainLayout->addWidget(markEdit);
    auto *authRow = new QHBoxLayout;
    authRow->addStretch(2);
    authRow->addWidget(authLabel);
    authRow->addWidget(authEdit, 1);
    authRow->addStretch(2);
    mainLayout->addLayout(authRow);
    mainLayout->addWidget(freeEdit);
    mainLayout->addStretch(2);

    m_yesAction = new QAction(this);
    m_yesAction->setShortcuts(hotkeysForAction(HotkeyYes));
    // A shortcut works only for an action that belongs to a widget, so creating the action with a
    // parent is not enough.
    addAction(m_yesAction);
    connect(m_yesAction, &QAction::triggered, this, &MessageWidget::slotAffirm);

    // Emitting signalDenial() thus has the same effect as calling slotDenial(), including its test
    // of the button mask.
    connect(this, &MessageWidget::signalDenial, this, &MessageWidget::slotDenial);
}

// The order matters, as matchesMarkPattern() returns the index. The first pattern is 2 + 21 + 1 +
// 1 + 1 + 1 + 10 + 31 = 68 characters long, which is kShortestMark, so a shorter pattern added
// here needs a lower constant. The second takes exactly 150.
const QStringList &MessageWidget::markPatterns()
{
    static const QStringList patterns = {
        QStringLiteral("\\d\\d[a-zA-Z0-9]{21}\\d[0-1]\\d[0-3]\\d{10}[a-zA-Z0-9]{31}"),
        QStringLiteral("[a-zA-Z0-9]{150}"),
    };
    return patterns;
}

int MessageWidget::matchesMarkPattern(const QString &text)
{
    const QStringList &patterns = markPatterns();
    for (int i = 0; i < patterns.size(); ++i) {
        // Anchored at both ends; otherwise a 69-character text holding a valid 68-character part
        // would pass.
        const QRegularExpression re(QRegularExpression::anchoredPattern(patterns.at(i)));
        if (re.match(text).hasMatch())
            return i;
    }
    return -1;
}

QString MessageWidget::captionText() const
{
    return captionLabel->text();
}

QString MessageWidget::messageText() const
{
    return textLabel->text();
}

void MessageWidget::setCaptionAndText(const QString &caption, const QString &text)
{
    captionLabel->setText(caption);
    textLabel->setText(text);
}

void MessageWidget::setAdditionalInput(int mode)
{
    m_additionalInput = mode;
    if (mode == AI_EXCISE_MARK) {
        markEdit->clear();
        markEdit->show();
        promptLabel->setText(tr("Считайте акцизную марку товара"));
        promptLabel->show();
    } else if (mode == AI_PROMPT_ONLY) {
        // The prompt is empty but shown on purpose: while it is visible and the mark line is not,
        // slotScanner() drops codes and grabInput() leaves the keyboard alone.
        markEdit->hide();
        promptLabel->setText(QString());
        promptLabel->show();
    } else {
        markEdit->hide();
        promptLabel->hide();
    }
    // Without setAuthInputEnabled(true) this mode falls through and shows no input line at all.
    if (mode == AI_AUTH_CODE && authInputEnabled) {
        authLabel->show();
        authEdit->show();
        freeEdit->hide();
        return;
    }
    authLabel->hide();
    authEdit->hide();
    if (mode == AI_CODE) {
        freeEdit->clear();
        freeEdit->show();
    } else {
        freeEdit->hide();
    }
}

// Enabling also shows the line at once; setAdditionalInput() or setAuthInputVisible() can hide it
// again afterwards without losing the permission.
void MessageWidget::setAuthInputEnabled(bool on)
{
    authInputEnabled = on;
    authLabel->setVisible(on);
    authEdit->setVisible(on);
}

void MessageWidget::setAuthInputVisible(bool on)
{
    const bool shown = on && authInputEnabled;
    authLabel->setVisible(shown);
    authEdit->setVisible(shown);
}

void MessageWidget::setAuthCodeTable(AuthCodeTable *table)
{
    // May be null; slotAffirm() then accepts no authorization code.
    authTable = table;
}

void MessageWidget::showRefusedMark(const QString &text)
{
    // Stays empty when the length is sufficient and no Russian letter is found; the message then
    // has a blank line in its place. Length is tested first, so a short text with Russian letters
    // gets the barcode hint.
    QString reason;
    if (text.size() < kShortestMark)
        reason = tr("Слишком короткая акцизная марка,\nвозможно вы повторно считали штрих-код товара.");
    else if (text.contains(QRegularExpression(QStringLiteral("[а-я]|[А-Я]|ё|Ё"))))
        reason = tr("В акцизной марке не должно быть букв русского алфавита,\nвозможно необходимо переключить "
                    "раскладку клавиатуры.");
    promptLabel->setText(tr("Неверная акцизная марка.\n%1\nПовторите считывание.").arg(reason));
    markEdit->clear();
}

// The confirmation key, the first button's answer and a scanned code share this path. The first
// shown line decides alone, in the order mark, authorization, free code; the button mask counts
// only when none is shown.
void MessageWidget::slotAffirm()
{
    // Dropped first, so a confirmation without a mark does not report the mark of an earlier one.
    m_inputText.clear();
    const QString source = QStringLiteral("MessageWidget::slotAffirm");
    if (isShown(markEdit)) {
        const QString text = markEdit->text();
        LogWriter::writeLine(LOG_DEBG, source, QStringLiteral("Проверка акцизной марки: %1").arg(text));
        if (matchesMarkPattern(text) >= 0) {
            m_inputText = text;
            m_accepted = true;
            emit signalCloseMessageRequest();
        } else {
            showRefusedMark(text);
        }
        // Left in both cases: a refused mark keeps the screen open and never falls through to the
        // plain confirmation below.
        return;
    }
    if (authInputEnabled && isShown(authEdit)) {
        // The matched entry is read only after findCode() succeeded, so the order of the
        // conditions matters. An unknown code, or one without the bypass right, changes nothing
        // and the screen stays.
        if (authTable && authTable->findCode(authEdit->text())
            && rightsHasBit(quint32(authTable->matchedEntry().rights), BYPASS_RIGHT_BIT)) {
            LogWriter::writeLine(LOG_DEBG, source, QStringLiteral("Введён код обхода"));
            m_accepted = true;
            emit signalCloseMessageRequest();
        }
        return;
    }
    if (isShown(freeEdit)) {
        if (freeEdit->text().isEmpty())
            return;
        m_accepted = true;
        // Copied out before the signal, because the receiver reads freeInputText() and not the
        // line.
        m_freeInputText = freeEdit->text();
        freeEdit->hide();
        emit signalCloseMessageRequest();
        return;
    }
    if (m_buttons & FirstButton) {
        m_accepted = true;
        emit signalCloseMessageRequest();
    }
}

void MessageWidget::slotDenial()
{
    // A message with only the first button cannot be declined, neither by Return in the
    // authorization line nor through signalDenial().
    if (!(m_buttons & SecondButton))
        return;
    m_accepted = false;
    emit signalCloseMessageRequest();
}

void MessageWidget::slotScanner(const QString &code)
{
    // Picks the line that takes the code. A prompt without a mark line takes none, and the
    // authorization line takes it only when there is no first button.
    QLineEdit *target = nullptr;
    if (isShown(markEdit))
        target = markEdit;
    else if (isShown(promptLabel))
        target = nullptr;
    else if (authInputEnabled && !(m_buttons & FirstButton) && isShown(authEdit))
        target = authEdit;
    else if (isShown(freeEdit))
        target = freeEdit;
    // A code for the authorization line is a cashier's secret: only its
    // arrival is written down.
    writeScanLine(target == authEdit ? QStringLiteral("authorization code received") : code);
    // With no line to fill, the code has been logged and is dropped; it never confirms a message
    // by itself.
    if (!target)
        return;
    // A scan needs no confirmation key: the line is filled and judged at once, as if the cashier
    // had typed the code and confirmed it.
    target->setText(code);
    slotAffirm();
}

void MessageWidget::grabInput()
{
    if (isShown(markEdit)) {
        markEdit->setFocus(Qt::OtherFocusReason);
        markEdit->grabKeyboard();
        return;
    }
    if (isShown(promptLabel))
        return;
    if (authInputEnabled) {
        authEdit->setFocus(Qt::OtherFocusReason);
        authEdit->grabKeyboard();
    }
    // A later grab takes the keyboard from an earlier one, so the free line gets the keys when the
    // authorization line has just grabbed them.
    if (isShown(freeEdit))
        freeEdit->grabKeyboard();
}

// The lines are emptied so that a code or mark does not show up in the next message. accepted(),
// inputText() and freeInputText() keep their values.
void MessageWidget::releaseInput()
{
    if (authInputEnabled) {
        authEdit->releaseKeyboard();
        authEdit->clear();
    }
    for (QLineEdit *edit : {markEdit, freeEdit}) {
        if (isShown(edit)) {
            edit->releaseKeyboard();
            edit->clear();
        }
    }
}
