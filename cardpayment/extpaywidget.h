#pragma once

#include "cardpayment/scrnparams.h"

#include <QWidget>

class ExtLabelLineEdit;
class ExtLinesBlock;
class ExtMenuBlock;
class FlatTextLabel;
class QKeyEvent;
class QLineEdit;

// The main window's page on which a card terminal talks to the cashier:
// the title, the message lines, the labelled input line and the numbered
// menu, each shown by the screen's mask. Every answer leaves it as
// signalAnswerReady().
class ExtPayWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ExtPayWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void setScreen(const ScrnParams &params);
    // The main window leaves the page: the input line gives up the keyboard.
    void releaseInputKeyboard();

    QString titleText() const;
    QStringList shownLines() const;
    FlatTextLabel *titleBlock() const { return titleLabel; }
    ExtLinesBlock *linesBlock() const { return lines; }
    ExtLabelLineEdit *inputBlock() const { return input; }
    ExtMenuBlock *menuBlock() const { return menu; }
    QLineEdit *inputLine() const;

public slots:
    // The terminal's own cancel, Escape's answer on every screen of the
    // terminal that asks (a menu or an input line shown). In the main
    // window Escape is its cancel key, which calls this; alone, the page
    // takes Escape itself.
    void cancel();

signals:
    void signalAnswerReady(int item, const QString &text, PayScreen::ScreenAnswerSign sign);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void slotMenuSelected(int index);
    void slotEditFinished(const QString &text);

private:
    FlatTextLabel *titleLabel = nullptr;
    ExtLinesBlock *lines = nullptr;
    ExtLabelLineEdit *input = nullptr;
    ExtMenuBlock *menu = nullptr;
};
