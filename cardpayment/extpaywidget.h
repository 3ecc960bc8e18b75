#pragma once

#include "cardpayment/scrnparams.h"

#include <QList>
#include <QWidget>

class FlatTextLabel;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// The main window's page on which a card terminal talks to the cashier: the
// title, the message lines, the menu items and, when asked, an input line.
// Every answer leaves it as signalAnswerReady().
class ExtPayWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ExtPayWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Shows one screen description; an empty one blanks the page.
    void setScreen(const ScrnParams &params);
    // The main window leaves the page: the input line gives up the keyboard.
    void releaseInputKeyboard();

    QString titleText() const;
    QStringList shownLines() const;
    QLineEdit *inputLine() const { return input; }

signals:
    void signalAnswerReady(int item, const QString &text, PayScreen::ScreenAnswerSign sign);

private slots:
    void slotEditFinished();

private:
    // Texts into the first labels of the block, the rest hidden.
    void fillLabels(QVBoxLayout *block, QList<QLabel *> &labels, const QStringList &texts);

    FlatTextLabel *titleLabel = nullptr;
    QVBoxLayout *linesLayout = nullptr;
    QVBoxLayout *menuLayout = nullptr;
    QList<QLabel *> lineLabels;
    QList<QLabel *> menuLabels;
    QLineEdit *input = nullptr;
};
