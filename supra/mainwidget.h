#pragma once

#include "ui/widgets/modulescreen.h"

class QEvent;

namespace supra {

// The Supra bonus dialogue's screen in the main window: the card line and
// the amount line, whose key events reach the window so a magnetic card
// read through the keyboard is taken there.
class MainWidget : public ModuleScreen
{
    Q_OBJECT

public:
    explicit MainWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool touch = false);

    QLineEdit *cardLine() const { return cardEdit; }
    QLineEdit *amountLine() const { return amountEdit; }

signals:
    void signalCancel();
    void signalKeyboardEvent(QEvent *event);

protected:
    void keyEvent(QEvent *event) override { emit signalKeyboardEvent(event); }

private:
    QLineEdit *cardEdit = nullptr;
    QLineEdit *amountEdit = nullptr;
};

} // namespace supra
