#pragma once

#include <QFrame>

class FlatTextLabel;
class QIntValidator;
class QLineEdit;

// A captioned two-digit number field with a range; its frame line marks the
// field being edited.
class FramedIntEdit : public QFrame
{
    Q_OBJECT

public:
    explicit FramedIntEdit(const QString &caption, QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    int value() const { return m_value; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // Out of range: nothing changes.
    void setValue(int v);
    void setRange(int minimum, int maximum);
    // The validator keeps its range.
    void setMaximum(int m);
    void increment();
    void decrement();
    void setActive(bool on);
    void setCaption(const QString &caption);
    // Not owned; also installed on the input line.
    void setValidator(QIntValidator *validator);
    void setBold(bool on);
    void setPointSize(int size);
    void setAlignment(Qt::Alignment alignment);

    QString caption() const;
    QLineEdit *inputLine() const { return m_input; }

public slots:
    // The typed text as the value, without a range check.
    void slotSetValue();

private:
    void showValue();

    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 99;
    const int m_digits = 2;
    FlatTextLabel *m_caption;
    QLineEdit *m_input;
    QIntValidator *m_validator = nullptr;
};
