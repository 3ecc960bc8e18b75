#pragma once

#include "core/cashquantity.h"

#include <QList>
#include <QWidget>

class NumPad;
class QBoxLayout;
class QPushButton;
class QRegExpValidator;

// The on-screen keypad of the touch screens: the digit grid and a box of
// command keys chosen by the host. It installs no layout on itself; the host
// places buttonLayout() in its own layout.
class NumPadWidget : public QWidget
{
    Q_OBJECT

public:
    enum Button { RemoveLastDigit, Reset, Done, Back, QuantityKey };
    // Where the command keys stand relative to the digits; others as Below.
    enum Arrangement { Left, Above, Right, Below };

    static const QList<int> defaultButtons;

    NumPadWidget(const QList<int> &buttons, int arrangement, QWidget *parent = nullptr);

    QBoxLayout *buttonLayout() const { return mainLayout; }
    NumPad *numPad() const { return m_numPad; }
    QList<int> buttonIds() const { return m_buttonIds; }
    // Null unless the host asked for it.
    QPushButton *button(int id) const;

    // The host keeps ownership.
    void setValidator(QRegExpValidator *validator);
    void setMoneyMode(bool on);
    void setText(const QString &text);
    QString text() const;
    void clear();
    // "Ok" and "Назад" stay as they are.
    void setKeysEnabled(bool on);
    void setDoneText(const QString &text);

signals:
    void signalCurrentNumber(QString text);
    void signalCurrentKey(int key, QString text);
    void signalDone();
    void signalBack();
    void signalReset();
    void signalQuantity(Quantity quantity);
    void signalQuantity();

public slots:
    void slotDone();
    void slotRemoveLastDigit();
    void slotBack();
    void slotReset();
    void slotQuantity();

private:
    QPushButton *m_removeButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    QPushButton *m_doneButton = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_quantityButton = nullptr;
    QBoxLayout *buttonBox = nullptr;
    QBoxLayout *mainLayout = nullptr;
    NumPad *m_numPad = nullptr;
    QList<int> m_buttonIds;
};
