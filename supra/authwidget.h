#pragma once

#include <QWidget>

class NumPadWidget;
class QLineEdit;

namespace supra {

// The page for the last four digits of the card number.
class AuthWidget : public QWidget
{
    Q_OBJECT

public:
    AuthWidget(QWidget *parent, bool touch);

    QLineEdit *field() const { return m_field; }
    NumPadWidget *keypad() const { return m_keypad; }
    void enterPage();
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void slotReturnPressed();
    void slotChangeCurrentNumber(const QString &newNumber);
    void back();

signals:
    void signalAuth(const QString &pinCode);

private:
    QLineEdit *m_field;
    NumPadWidget *m_keypad = nullptr;
};

} // namespace supra
