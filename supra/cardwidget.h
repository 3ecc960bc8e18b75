#pragma once

#include <QWidget>

class QLineEdit;

namespace supra {

// The card page: up to 19 digits typed or read from a card; Enter commits.
class CardWidget : public QWidget
{
    Q_OBJECT

public:
    CardWidget(QWidget *parent, bool touch);

    QLineEdit *field() const { return m_field; }
    void enterPage();

public slots:
    void slotReturnPressed();
    void back();

signals:
    void signalCommit(const QString &cardNumber);
    void signalKeyboardEvent(QEvent *event);

private:
    QLineEdit *m_field;
};

} // namespace supra
