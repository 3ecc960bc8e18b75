#pragma once

#include "ui/widgets/modulescreen.h"

class QEvent;

namespace arifmetika {

// The service-payment dialogue's screen in the main window. Its pages come
// with the dialogue; the customer's input line is here from the start, so a
// card read through the keyboard reaches the window.
class MainWidget : public ModuleScreen
{
    Q_OBJECT

public:
    explicit MainWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // The input line gets the focus and the keyboard.
    void enterScreen() override;
    QLineEdit *inputLine() const { return input; }

signals:
    void signalReject();
    void signalKeyboardEvent(QEvent *event);

protected:
    void keyEvent(QEvent *event) override { emit signalKeyboardEvent(event); }

private:
    QLineEdit *input = nullptr;
};

} // namespace arifmetika
