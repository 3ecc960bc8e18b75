#include "ui/dialogs/productmarkwidget.h"

#include "core/logwriter.h"
#include "ui/dialogs/dialoglook.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kTitleStyle =
    QStringLiteral("QLabel { background-color : %1; color : %2; font-size: %3pt; font-weight: bold;}");

QString source(const char *function)
{
    return QStringLiteral("ProductMarkWidget::%1").arg(QLatin1String(function));
}

} // namespace

ProductMarkWidget::ProductMarkWidget(QWidget *parent, Qt::WindowFlags f)
    : QWidget(parent, f),
      m_markPattern(QStringLiteral(".*"), Qt::CaseSensitive, QRegExp::RegExp),
      m_logCategory(QStringLiteral("ProductMark"))
{
    m_title = new QLabel(tr("Маркировка продукции"), this);
    m_title->setStyleSheet(kTitleStyle.arg(QStringLiteral("grey"), QStringLiteral("black")).arg(20));
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setMargin(4);
    m_prompt = new QLabel(tr("Считайте табачную марку"), this);
    const QFont promptFont = dialoglook::boldFont(m_prompt->font(), 20);
    m_prompt->setFont(promptFont);
    m_prompt->setAlignment(Qt::AlignCenter);
    m_prompt->setWordWrap(true);
    m_prompt->setMargin(4);
    m_input = new QLineEdit(this);
    m_input->setFont(promptFont);
    m_input->setMaxLength(MaxMarkLength);
    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_title);
    m_layout->addWidget(m_prompt);
    m_layout->addWidget(m_input);
    m_layout->addStretch();
    connect(m_input, &QLineEdit::returnPressed, this, &ProductMarkWidget::markEntered);
}

void ProductMarkWidget::setTitle(const QString &title)
{
    m_title->setText(title);
}

void ProductMarkWidget::setPrompt(const QString &prompt)
{
    m_prompt->setText(prompt);
}

QString ProductMarkWidget::title() const
{
    return m_title->text();
}

QString ProductMarkWidget::prompt() const
{
    return m_prompt->text();
}

void ProductMarkWidget::setMarkPattern(const QString &pattern)
{
    logDebug(m_logCategory, QStringLiteral("mark pattern: %1").arg(pattern), source("setMarkPattern"));
    m_markPattern = QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp);
}

void ProductMarkWidget::slotScanner(const QString &data)
{
    logDebug(m_logCategory, QStringLiteral("data: %1").arg(data), source("slotScanner"));
    // The line keeps at most its maximum length of the data.
    m_input->setText(data.trimmed());
    markEntered();
}

void ProductMarkWidget::grabInput()
{
    m_input->setFocus(Qt::OtherFocusReason);
    m_input->grabKeyboard();
}

void ProductMarkWidget::releaseInput()
{
    m_input->releaseKeyboard();
    m_input->clear();
}

void ProductMarkWidget::markEntered()
{
    const QString text = m_input->text();
    logDebug(m_logCategory, QStringLiteral("enteredMark: %1").arg(text), source("markEntered"));
    if (m_markPattern.exactMatch(text)) {
        logDebug(m_logCategory, QStringLiteral("mark: %1 matched format").arg(text), source("markEntered"));
        emit signalProductMark(text);
        return;
    }
    logDebug(m_logCategory, QStringLiteral("product mark: %1 mismatch format").arg(text), source("markEntered"));
    m_prompt->setText(tr("Введённый текст %1\nне подходит под формат марки").arg(text));
    m_input->clear();
}

void ProductMarkWidget::keyPressEvent(QKeyEvent *event)
{
    // A text-only key event (no key code) carries scanner text the line
    // would not take by itself.
    if (event->key() == 0)
        m_input->setText(m_input->text() + event->text());
    event->accept();
}
