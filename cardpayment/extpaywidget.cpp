#include "cardpayment/extpaywidget.h"

#include "ui/widgets/flattextlabel.h"

#include <QLabel>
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

    linesLayout = new QVBoxLayout;
    linesLayout->setSpacing(0);
    // The lines from the top, the spare room below them.
    linesLayout->addStretch(2);
    menuLayout = new QVBoxLayout;
    menuLayout->setSpacing(0);
    input = new QLineEdit(this);
    QFont inputFont = input->font();
    inputFont.setPointSize(20);
    inputFont.setBold(true);
    input->setFont(inputFont);
    input->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    input->hide();
    connect(input, &QLineEdit::returnPressed, this, &ExtPayWidget::slotEditFinished);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel);
    layout->addLayout(linesLayout, 4);
    layout->addWidget(input);
    layout->addLayout(menuLayout, 0);
    layout->addStretch(0);
    resize(400, 120);
}

void ExtPayWidget::fillLabels(QVBoxLayout *block, QList<QLabel *> &labels, const QStringList &texts)
{
    int shown = 0;
    for (const QString &text : texts) {
        if (text.isEmpty())
            continue;
        if (shown == labels.size()) {
            auto *label = new QLabel(this);
            QFont font = label->font();
            font.setPointSize(14);
            font.setBold(true);
            label->setFont(font);
            label->setWordWrap(true);
            // Before the block's closing stretch, when it has one.
            const int end = block->count() > 0 && block->itemAt(block->count() - 1)->spacerItem() ? block->count() - 1
                                                                                                  : block->count();
            block->insertWidget(end, label);
            labels.append(label);
        }
        labels.at(shown)->setText(text);
        labels.at(shown)->show();
        ++shown;
    }
    for (int i = shown; i < labels.size(); ++i) {
        labels.at(i)->clear();
        labels.at(i)->hide();
    }
}

void ExtPayWidget::setScreen(const ScrnParams &params)
{
    titleLabel->setText(params.title);
    fillLabels(linesLayout, lineLabels, params.lines);
    QStringList items;
    for (int i = 0; i < params.menu.size(); ++i)
        items.append(QStringLiteral("%1. %2").arg(i + 1).arg(params.menu.at(i)));
    fillLabels(menuLayout, menuLabels, items);
    input->clear();
    input->setVisible(params.inputKind != 0);
    if (params.inputKind != 0)
        input->setFocus(Qt::OtherFocusReason);
    update();
}

void ExtPayWidget::releaseInputKeyboard()
{
    input->releaseKeyboard();
}

QString ExtPayWidget::titleText() const
{
    return titleLabel->text();
}

QStringList ExtPayWidget::shownLines() const
{
    QStringList texts;
    for (const QLabel *label : lineLabels) {
        if (!label->isHidden())
            texts.append(label->text());
    }
    return texts;
}

void ExtPayWidget::slotEditFinished()
{
    const QString text = input->text();
    emit signalAnswerReady(-1, text, text.isEmpty() ? PayScreen::SAS_CANCEL : PayScreen::SAS_OK);
}
