#include "cardpayment/extpaywidget.h"

#include "cardpayment/extlabellineedit.h"
#include "cardpayment/extlinesblock.h"
#include "cardpayment/extmenublock.h"
#include "ui/widgets/flattextlabel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

ExtPayWidget::ExtPayWidget(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    titleLabel = new FlatTextLabel(QString(), this);
    titleLabel->setFrame(0);
    titleLabel->setMargin(4);
    titleLabel->setBold(true);
    titleLabel->setPointSize(20);
    titleLabel->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));
    // A long title wraps rather than losing its end.
    titleLabel->setWordWrap(true);

    lines = new ExtLinesBlock(this);
    lines->setLineWidth(0);

    input = new ExtLabelLineEdit(QString(), false, this);
    input->setPointSize(20);
    input->setBold(true);
    input->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    input->setLineWidth(0);

    menu = new ExtMenuBlock(this);
    menu->setLineWidth(0);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel);
    layout->addWidget(lines, 4);
    layout->addWidget(input);
    layout->addWidget(menu, 0);
    layout->addStretch(0);

    lines->hide();
    input->hide();
    menu->hide();

    connect(menu, &ExtMenuBlock::signalItemSelected, this, &ExtPayWidget::slotMenuSelected);
    connect(input, &ExtLabelLineEdit::signalFinished, this, &ExtPayWidget::slotEditFinished);
    resize(400, 120);
}

void ExtPayWidget::setScreen(const ScrnParams &params)
{
    titleLabel->setText(params.title);
    titleLabel->update();
    lines->setLines(params.textLines);
    input->setLabelText(params.inputLabel);
    input->setText(params.inputText);
    input->setPattern(params.inputPattern);
    input->setPasswordEcho(params.echoMode);
    menu->setItems(params.menuItems, true);
    titleLabel->setVisible(params.visibleBlocks & ScrnParams::BlockTitle);
    lines->setVisible(params.visibleBlocks & ScrnParams::BlockLines);
    menu->setVisible(params.visibleBlocks & ScrnParams::BlockMenu);
    input->setVisible(params.visibleBlocks & ScrnParams::BlockInput);
    if (params.visibleBlocks & ScrnParams::BlockInput)
        input->lineEdit()->setFocus(Qt::OtherFocusReason);
    update();
}

void ExtPayWidget::releaseInputKeyboard() { input->releaseInputKeyboard(); }

QString ExtPayWidget::titleText() const { return titleLabel->text(); }

QStringList ExtPayWidget::shownLines() const { return lines->isHidden() ? QStringList() : lines->shownLines(); }

QLineEdit *ExtPayWidget::inputLine() const { return input->lineEdit(); }

void ExtPayWidget::cancel()
{
    // A page of lines alone asks nothing: its terminal goes on by itself.
    if (menu->isHidden() && input->isHidden())
        return;
    emit signalAnswerReady(-1, QString(), PayScreen::SAS_CANCEL);
}

void ExtPayWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ExtPayWidget::slotMenuSelected(int index) { emit signalAnswerReady(index, QString(), PayScreen::SAS_ITEM); }

void ExtPayWidget::slotEditFinished(const QString &text)
{
    emit signalAnswerReady(-1, text, text.isEmpty() ? PayScreen::SAS_CANCEL : PayScreen::SAS_TEXT);
}
