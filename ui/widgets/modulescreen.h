#pragma once

#include <QList>
#include <QWidget>

class QEvent;
class QLineEdit;
class QStackedWidget;

// What the screens of the loyalty and payment modules share as the main
// window hosts them: a stack of pages of which one is shown, the touch
// layout flag, and input lines whose key events the window may take over
// (a magnetic card read through the keyboard).
class ModuleScreen : public QWidget
{
    Q_OBJECT

public:
    bool isTouchScreen() const { return touch; }
    QStackedWidget *pages() const { return pageStack; }
    // Index of the page shown.
    int shownPage() const;

    // The window enters the screen: the shown page gets the focus.
    virtual void enterScreen();
    // The window leaves it: no input line keeps the keyboard.
    virtual void leaveScreen();

    // The key being forwarded was taken by the window; it goes no further.
    void setKeyConsumed(bool consumed) { keyConsumed = consumed; }
    bool isKeyConsumed() const { return keyConsumed; }
    // Empties every input line.
    void clearInput();
    void releaseInput();
    const QList<QLineEdit *> &inputLines() const { return lines; }

protected:
    ModuleScreen(bool touch, QWidget *parent, Qt::WindowFlags flags);

    // A page at the end of the stack; returns its index.
    int addPage(QWidget *page);
    // An input line whose key events go through keyEvent().
    void addInputLine(QLineEdit *line);
    // Called with every key event of an input line before the line sees it.
    virtual void keyEvent(QEvent *) {}

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const bool touch;
    bool keyConsumed = false;
    QStackedWidget *pageStack = nullptr;
    QList<QLineEdit *> lines;
};
