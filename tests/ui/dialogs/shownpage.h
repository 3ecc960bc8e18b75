#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Shows the page as the active window, so its key shortcuts work.
inline bool showActive(QWidget &page, const QSize &size = QSize(800, 600))
{
    page.resize(size);
    page.show();
    QApplication::setActiveWindow(&page);
    return QTest::qWaitForWindowActive(&page);
}
