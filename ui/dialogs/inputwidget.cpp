#include "ui/dialogs/inputwidget.h"

#include "core/hotkeys.h"
#include "ui/dialogs/dialoglook.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

InputWidget::InputWidget(QWidget *parent, Qt::WindowFlags f, bool)
    : QWidget(parent, f),
      m_title(dialoglook::titleLine(tr("ВВОД ДАННЫХ"), this, 0)),
      m_caption(new QLabel(tr("Значение:"), this)),
      m_input(new QLineEdit(this)),
      m_commitAction(new QAction(this))
{
    m_caption->setFont(dialoglook::boldFont(m_caption->font(), 20));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setWordWrap(true);
    m_input->setFont(dialoglook::boldFont(m_input->font(), 20));

    m_commitAction->setShortcuts(hotkeysForAction(dialoglook::HotkeyProdCode));
    m_commitAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_commitAction);
    connect(m_commitAction, &QAction::triggered, this, &InputWidget::slotCommit);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_title);
    layout->addWidget(m_caption);
    layout->addWidget(m_input);
    layout->addStretch(1);
    resize(600, 440);
}

void InputWidget::setCaption(const QString &caption)
{
    m_caption->setText(caption);
}

QString InputWidget::caption() const
{
    return m_caption->text();
}

void InputWidget::clear()
{
    m_input->clear();
}

void InputWidget::setText(const QString &text)
{
    m_input->setText(text);
}

QString InputWidget::text() const
{
    return m_input->text();
}

void InputWidget::slotCommit()
{
    emit signalCommited(m_input->text());
}
