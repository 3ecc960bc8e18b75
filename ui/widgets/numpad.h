#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QGridLayout;
class QPushButton;
class QRegExpValidator;
class QSignalMapper;

// The digit keys of the on-screen keypad and the text they build. The
// keypad never shows itself: its grid goes into the host's layout. In money
// mode the text is always an amount with two fraction digits, edited the
// way a cash register does; otherwise keys are appended when the validator
// lets them.
class NumPad : public QWidget
{
    Q_OBJECT

public:
    explicit NumPad(bool bottomRow, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    bool moneyMode() const { return m_moneyMode; }
    // 0 or 1: the next fraction digit to overwrite; 2: integer entry.
    int fractionPos() const { return m_fractionPos; }
    QGridLayout *grid() const { return m_grid; }
    QRegExpValidator *validator() const { return m_validator; }
    void setValidator(QRegExpValidator *validator) { m_validator = validator; }

    // Taken as it is; money entry goes back to integer digits.
    void setText(const QString &text);
    // On: the text becomes "0.00". Off keeps the text.
    void setMoneyMode(bool on);
    // "0.00" in money mode, else empty; integer entry again.
    void clear();
    void setKeysEnabled(bool on);
    void removeLastDigit();

signals:
    void signalCurrentNumber(QString text);
    // Every key press, before the text changes.
    void signalCurrentKey(int key, QString text);

public slots:
    void slotNumClicked(int digit);
    void slotDividerClicked();
    void slotDoubleZeroClicked();

private:
    // The key's string applied to the text; false when refused.
    bool apply(const QString &keys);
    bool applyMoney(const QString &keys);
    void press(const QString &keys);

    QList<QPushButton *> digitButtons;
    QSignalMapper *m_mapper = nullptr;
    QGridLayout *m_grid = nullptr;
    QPushButton *dividerButton = nullptr;
    QPushButton *doubleZeroButton = nullptr;
    QString m_text;
    QRegExpValidator *m_validator = nullptr;
    bool m_moneyMode = false;
    int m_fractionPos = 2;
};
