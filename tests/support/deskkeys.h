#pragma once

// The cashier's hands and eyes on the real main window: keys go where the
// keyboard sends them (the focused widget), and a screen is read as the
// texts it shows. Header only: the includer links the engine and the screens.

#include "engine/cash.h"
#include "fiscal/fiscalprinter.h"
#include "support/testsupport.h"
#include "ui/cashmainwidget.h"
#include "ui/chequewidget.h"
#include "ui/loginwidget.h"
#include "ui/widgets/menuwidget.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QStackedLayout>
#include <QTableView>
#include <QTest>
#include <QThreadPool>

namespace deskkeys {

inline void settle()
{
    for (int i = 0; i < 5; ++i) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
}

// The printer front has nothing queued or running.
inline bool printerIdle(Cash &cash, int ms = testsupport::kDeviceMs)
{
    return testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        FiscalPrinter &printer = cash.fiscalPrinter();
        return !printer.isBusy() && !printer.isReadinessRunning() && !printer.isConditionalRunning();
    }, ms);
}

inline QWidget *target(QWidget *window)
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus : window;
}

inline void key(QWidget *window, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(target(window), k, modifiers);
    settle();
}

inline void type(QWidget *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(target(window), c.toLatin1());
    settle();
}

// Alt+F5, then the report menu's entry of that text by its digit; false
// when the menu did not open or has no such entry.
inline bool chooseReportEntry(CashMainWidget &window, const QString &entry)
{
    key(&window, Qt::Key_F5, Qt::AltModifier);
    if (window.currentStateId() != FSM_REPORTMENU)
        return false;
    MenuWidget *menu = window.reportMenuScreen();
    for (int i = 0; i < menu->itemCount(); ++i) {
        if (menu->itemText(i) == entry) {
            key(&window, Qt::Key(Qt::Key_1 + i));
            return true;
        }
    }
    return false;
}

// The screen the window's stack shows.
inline QWidget *screen(const CashMainWidget &window)
{
    for (QStackedLayout *stack : window.findChildren<QStackedLayout *>())
        if (stack->indexOf(window.loginScreen()) >= 0)
            return stack->currentWidget();
    return nullptr;
}

// Every text the screen shows: labels, the two-text labels' headers and
// input lines.
inline QStringList texts(QWidget *root)
{
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root))
            continue;
        for (const char *name : {"text", "header"}) {
            const QVariant value = w->property(name);
            if (value.type() == QVariant::String)
                out << value.toString();
        }
    }
    out.removeAll(QString());
    return out;
}

inline bool shows(QWidget *root, const QString &text)
{
    for (const QString &t : texts(root))
        if (t.contains(text))
            return true;
    return false;
}

// The receipt table as the cashier reads it, row by row.
inline QStringList receiptRows(const CashMainWidget &window)
{
    QStringList rows;
    QTableView *table = window.chequeScreen()->findChild<QTableView *>();
    if (!table || !table->model())
        return rows;
    const QAbstractItemModel *m = table->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            if (!table->isColumnHidden(c))
                cells << m->index(r, c).data(Qt::DisplayRole).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Shows the window as the program's entry does and enters its first screen.
inline void showDesk(CashMainWidget &window, Cash &cash, int width, int height)
{
    window.setCash(&cash);
    window.resize(width, height);
    window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    window.setFocus();
    window.enterScreen(window.currentIndex());
}

} // namespace deskkeys
