#include "cardpayment/extlinesblock.h"

#include "ui/widgets/flattextlabel.h"

#include <QVBoxLayout>

ExtLinesBlock::ExtLinesBlock(QWidget *parent)
    : QFrame(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(2, 2, 2, 2);
    linesLayout = new QVBoxLayout;
    linesLayout->setSpacing(0);
    outer->addLayout(linesLayout);
    // The lines from the top, the spare room below them.
    outer->addStretch(2);
    setFrameStyle(QFrame::Box | QFrame::Plain);
}

void ExtLinesBlock::setLines(const QStringList &lines)
{
    int shown = 0;
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        if (shown == labels.size()) {
            auto *label = new FlatTextLabel(QString(), this);
            label->setBold(boldLines);
            label->setPointSize(pointSize);
            label->setFrame(0);
            // A terminal's line may be longer than the page is wide.
            label->setWordWrap(true);
            linesLayout->addWidget(label);
            labels.append(label);
        }
        labels.at(shown)->setText(line);
        labels.at(shown)->show();
        ++shown;
    }
    for (int i = shown; i < labels.size(); ++i) {
        labels.at(i)->setText(QString());
        labels.at(i)->hide();
    }
}

QStringList ExtLinesBlock::shownLines() const
{
    QStringList texts;
    for (const FlatTextLabel *label : labels) {
        if (!label->isHidden())
            texts.append(label->text());
    }
    return texts;
}
