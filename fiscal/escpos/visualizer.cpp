#include "fiscal/escpos/visualizer.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace escpos {

Visualizer::Visualizer(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags), m_text(new QTextEdit(this))
{
    setWindowTitle(tr("Чековая лента"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);

    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_text->setAlignment(Qt::AlignLeft);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setWordWrapMode(QTextOption::NoWrap);
    m_text->setLineWrapMode(QTextEdit::NoWrap);
    m_text->setReadOnly(true);
    QFont font(QStringLiteral("Courier New"), 14);
    font.setStyleHint(QFont::TypeWriter);
    m_text->setFont(font);
    m_text->document()->setDefaultFont(font);

    const QMargins margins = m_text->contentsMargins();
    const int width = margins.left() + margins.right()
                      + QFontMetrics(font).horizontalAdvance(QStringLiteral(" 12345678901234567890123456789012 "));
    resize(width, 1000);
}

QString Visualizer::plainText() const
{
    return m_text->toPlainText();
}

void Visualizer::slotPrintText(const QString &text)
{
    QString html = text;
    html.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    m_text->moveCursor(QTextCursor::End);
    m_text->insertHtml(html);
    m_text->ensureCursorVisible();
}

} // namespace escpos
