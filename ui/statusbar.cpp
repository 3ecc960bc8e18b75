#include "ui/statusbar.h"

#include "ui/widgets/flattextlabel.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QProgressBar>
#include <QStackedLayout>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

FlatTextLabel *statusLabel(const QString &text, Qt::Alignment alignment, int frame, QWidget *parent)
{
    auto *label = new FlatTextLabel(text, parent);
    label->setAlignment(alignment);
    label->setFrame(frame);
    return label;
}

// One countdown step; true when the text is used up now.
bool countDown(int &timeLeft, int step)
{
    if (timeLeft <= 0)
        return false;
    timeLeft -= step;
    return timeLeft <= 0;
}

} // namespace

StatusBar::StatusBar(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , timeSource([] { return QDateTime::currentDateTime(); })
{
    topLabel = statusLabel(QString(), kLeft, 0, this);
    bottomLabel = statusLabel(QString(), kLeft, 1, this);
    // A status longer than the window wraps onto another line; it never
    // widens the window.
    for (FlatTextLabel *label : {topLabel, bottomLabel}) {
        label->setWordWrap(true);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    printGoodsLabel = statusLabel(tr(" Печать товарного чека"), kLeft, 1, this);
    printGoodsLabel->hide();
    clockLabel = statusLabel(QStringLiteral("XXXXX 00.00.0000 00:00"), Qt::AlignCenter, 1, this);
    versionLabel = statusLabel(QStringLiteral("0.00.0000"), Qt::AlignRight | Qt::AlignVCenter, 0, this);

    progressBar = new QProgressBar(this);
    progressBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    versionLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(1);

    auto *first = new QHBoxLayout;
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(1);
    cornerStack = new QStackedLayout;
    cornerStack->setStackingMode(QStackedLayout::StackOne);
    cornerStack->setContentsMargins(0, 0, 0, 0);
    cornerStack->addWidget(versionLabel);
    cornerStack->addWidget(progressBar);
    first->addWidget(topLabel, 4);
    first->addLayout(cornerStack, 1);
    main->addLayout(first);

    auto *second = new QHBoxLayout;
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(1);
    second->addWidget(bottomLabel, 2);
    second->addWidget(printGoodsLabel, 0);
    second->addWidget(clockLabel, 0);
    main->addLayout(second);

    cornerStack->setCurrentWidget(versionLabel);
    progressBar->hide();
    resize(600, 20);
    timerId = startTimer(tickInterval);
}

void StatusBar::setVersionLabel(const QString &text)
{
    versionLabel->setText(text);
}

void StatusBar::setTimeSource(TimeSource source)
{
    timeSource = source ? std::move(source) : TimeSource([] { return QDateTime::currentDateTime(); });
}

void StatusBar::setStatus0(QString text, int duration)
{
    topTimeLeft = duration;
    topLabel->setText(text);
    fitHeight();
}

void StatusBar::setStatus1(QString text, int duration)
{
    bottomTimeLeft = duration;
    bottomLabel->setText(text);
    fitHeight();
}

void StatusBar::fitHeight()
{
    // A wrapped text gets the lines it needs at the width its label has.
    for (FlatTextLabel *label : {topLabel, bottomLabel}) {
        const int height = label->text().isEmpty() ? 0 : label->heightForWidth(label->width());
        if (height != label->minimumHeight())
            label->setMinimumHeight(height);
    }
}

void StatusBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitHeight();
}

void StatusBar::setPrintGoods(bool value)
{
    printGoodsLabel->setVisible(value);
}

void StatusBar::setMaximum(int maximum)
{
    progressBar->setMaximum(maximum);
}

void StatusBar::setMinimum(int minimum)
{
    progressBar->setMinimum(minimum);
}

void StatusBar::setRange(int maximum, int minimum)
{
    progressBar->setRange(minimum, maximum);
}

void StatusBar::setValue(int value)
{
    progressBar->show();
    cornerStack->setCurrentWidget(progressBar);
    if (progressBar->maximum() != 0 && value >= progressBar->maximum()) {
        progressBar->hide();
        cornerStack->setCurrentWidget(versionLabel);
    }
    progressBar->setValue(value);
}

void StatusBar::tick()
{
    clockLabel->setText(QLocale().toString(timeSource(), QStringLiteral("ddd dd.MM.yyyy hh:mm:ss")));
    if (countDown(topTimeLeft, tickInterval))
        topLabel->setText(QString());
    if (countDown(bottomTimeLeft, tickInterval))
        bottomLabel->setText(QString());
    fitHeight();
}

void StatusBar::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == timerId)
        tick();
    else
        QWidget::timerEvent(event);
}
