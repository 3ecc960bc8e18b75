#pragma once

#include <QFrame>

class FlatTextLabel;
class QLineEdit;
class QRegExpValidator;

// A labelled input line. Return gives the text; with a pattern set, only a
// text that matches it whole gets that far.
class ExtLabelLineEdit : public QFrame
{
    Q_OBJECT

public:
    ExtLabelLineEdit(const QString &labelText, bool vertical, QWidget *parent = nullptr);

    void setLabelText(const QString &text);
    QString labelText() const;
    // Sets the input text and selects it all.
    void setText(const QString &text);
    // A regular expression the whole input must match; empty: any text.
    void setPattern(const QString &pattern);
    void setPasswordEcho(bool on);
    // These act on label and input alike.
    void setPointSize(int size);
    void setBold(bool on);
    void setAlignment(Qt::Alignment alignment);
    void setMargin(int margin);

    QLineEdit *lineEdit() const { return input; }
    void releaseInputKeyboard();

signals:
    void signalFinished(const QString &text);

private slots:
    void slotFinished();

private:
    FlatTextLabel *label = nullptr;
    QLineEdit *input = nullptr;
    int margin = 0;
    int inputStretch = 2;
    int labelStretch = 1;
    QRegExpValidator *validator = nullptr;
};
