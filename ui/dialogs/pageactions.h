#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QWidget>

// An action of a page with the given keys, running the page's slot.
template <typename Page>
QAction *addPageAction(Page *page, const QList<QKeySequence> &keys, void (Page::*slot)())
{
    auto *action = new QAction(page);
    action->setShortcuts(keys);
    page->addAction(action);
    QObject::connect(action, &QAction::triggered, page, slot);
    return action;
}
