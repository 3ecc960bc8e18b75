#include "ui/widgets/modulescreen.h"

#include <QEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

ModuleScreen::ModuleScreen(bool touchScreen, QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , touch(touchScreen)
{
    pageStack = new QStackedWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pageStack);
}

int ModuleScreen::shownPage() const
{
    return pageStack->currentIndex() < 0 ? 0 : pageStack->currentIndex();
}

int ModuleScreen::addPage(QWidget *page)
{
    return pageStack->addWidget(page);
}

void ModuleScreen::addInputLine(QLineEdit *line)
{
    lines.append(line);
    line->installEventFilter(this);
}

void ModuleScreen::enterScreen()
{
    if (QWidget *page = pageStack->currentWidget())
        page->setFocus(Qt::OtherFocusReason);
}

void ModuleScreen::leaveScreen()
{
    releaseInput();
}

void ModuleScreen::clearInput()
{
    for (QLineEdit *line : lines)
        line->clear();
}

void ModuleScreen::releaseInput()
{
    for (QLineEdit *line : lines)
        line->releaseKeyboard();
}

bool ModuleScreen::eventFilter(QObject *watched, QEvent *event)
{
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!isKey || !lines.contains(qobject_cast<QLineEdit *>(watched)))
        return QWidget::eventFilter(watched, event);
    keyEvent(event);
    if (keyConsumed) {
        keyConsumed = false;
        return true;
    }
    return false;
}
