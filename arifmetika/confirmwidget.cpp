/*
 * Builds a yes/no page and turns the chosen menu item into one of two signals. The constructor
 * creates the title, question and menu and connects the menu's selection to slotDispatchSignals.
 * The caller then supplies the texts through setQuestion and listens for signalAffirm or
 * signalReject.
 */
#include "arifmetika/confirmwidget.h"

#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/ppextmenublock.h"

#include <QLabel>
#include <QVBoxLayout>

namespace arifmetika {

ConfirmWidget::ConfirmWidget(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    m_title = new FlatTextLabel(tr("Внимание"), this);
    m_title->setBold(true);
    m_title->setPointSize(20);
    m_title->setMargin(4);
    m_title->setFrame(0);
    m_title->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));

    m_question = new QLabel(this);
    QFont font = m_question->font();
    font.setBold(true);
    font.setPointSize(20);
    m_question->setFont(font);
    m_question->setAlignment(Qt::AlignCenter);
    m_question->setScaledContents(true);
    m_question->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_question->setSizeIncrement(2, 4);
    m_question->setMargin(4);
    m_question->setWordWrap(true);

    m_menu = new PPExtMenuBlock(this);
    connect(m_menu, &PPExtMenuBlock::signalItemSelected, this, &ConfirmWidget::slotDispatchSignals);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_question);
    layout->addStretch();
    layout->addWidget(m_menu);
    resize(640, 480);
}

void ConfirmWidget::setQuestion(const QString &title, const QString &text, const QString &firstCaption,
                                const QString &secondCaption)
{
    m_title->setText(title);
    m_question->setText(text);
    m_menu->setLineWidth(0);
    // The empty string takes index 0, which puts firstCaption at index 1, the number
    // slotDispatchSignals tests for. Adding or removing an entry before it would change which
    // caption affirms.
    m_menu->setItems({QString(), firstCaption, secondCaption}, true);
}

void ConfirmWidget::selectFirstItem()
{
    m_menu->selectFirstVisible();
}

void ConfirmWidget::slotDispatchSignals(int item)
{
    // A number other than 1 ends as signalReject, so an unexpected item counts as a refusal and
    // not as consent.
    if (item == 1)
        emit signalAffirm();
    else
        emit signalReject();
}

QString ConfirmWidget::titleText() const
{
    return m_title->text();
}

QString ConfirmWidget::questionText() const
{
    return m_question->text();
}

} // namespace arifmetika
