/*
 * Builds a static waiting page, a title above a centred, wrapping message, both bold at 20 points.
 */
#include "exchange/egaismainwidget.h"

#include "ui/widgets/flattextlabel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace egais {

MainWidget::MainWidget(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    titleLabel = new FlatTextLabel(tr("Запрос к УТМ ЕГАИС"), this);
    titleLabel->setBold(true);
    titleLabel->setPointSize(20);
    titleLabel->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));

    textLabel = new QLabel(tr("Идёт запрос..."), this);
    textLabel->setWordWrap(true);
    textLabel->setAlignment(Qt::AlignCenter);
    textLabel->setMargin(4);
    textLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // font() gives a copy, so the changed font has to be set back on the label.
    QFont font = textLabel->font();
    font.setBold(true);
    font.setPointSize(20);
    textLabel->setFont(font);

    // The layout installs itself on this widget, which also owns both labels as their parent.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel);
    layout->addWidget(textLabel);
}

} // namespace egais
