#pragma once

#include <QWidget>

class FlatTextLabel;
class QLabel;
class QLineEdit;

// The customer's phone number or e-mail address for the electronic receipt.
class CustomerAddressWidget : public QWidget
{
    Q_OBJECT

public:
    // The same layout in every screen mode.
    CustomerAddressWidget(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags(), bool touch = false);

    void reset();
    QLineEdit *inputLine() const { return m_input; }
    QString errorText() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signalAddressEntered(QString value);

private:
    void checkAddress();

    FlatTextLabel *m_title;
    QLabel *m_prompt;
    QLabel *m_error;
    QLineEdit *m_input;
};
