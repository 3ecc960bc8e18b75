#pragma once

#include <QWidget>

class FlatTextLabel;
class NumPadWidget;
class QDataWidgetMapper;
class QFrame;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace supra {

class DataModel;

// The amount page: the receipt's sum, the most that may be paid by points
// and the points amount, typed by keys or on the touch keypad. Every typed
// text goes to the data source, which caps it; the field shows the model.
// After a payment the page is locked.
class AmountWidget : public QWidget
{
    Q_OBJECT

public:
    AmountWidget(QWidget *parent, bool touch);

    void setModel(DataModel *model);
    bool isLocked() const;
    void enterPage();
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool isStacked() const { return m_stacked; }

    QLineEdit *field() const { return m_field; }
    FlatTextLabel *sumLabel() const { return m_sum; }
    FlatTextLabel *availableLabel() const { return m_available; }
    NumPadWidget *keypad() const { return m_keypad; }
    QWidget *keypadFrame() const { return m_keypadFrame; }
    QPushButton *modeButton() const { return m_mode; }
    QPushButton *backButton() const { return m_back; }
    QDataWidgetMapper *mapper() const { return m_mapper; }

public slots:
    void dataChanged(int row);
    void slotReturnPressed();
    void slotInvalidate();
    void slotChangeCurrentNumber(const QString &newNumber);
    void back();
    void chAmountMode();

signals:
    void signalNext();
    void signalUpdatePaymentAmount(const QString &text);
    void signalPayment();

private slots:
    void applyTouchControls();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrangeGrid(bool stacked);
    void updateArrangement();
    void select();
    void refill();
    void restartEntry();
    bool digitKey(const QString &digit);
    bool separatorKey();

    const bool touch;
    bool editing = false;
    bool replaceWhole = true;
    int position = 3; // from the end: 3 the point, 2 the first decimal, 1 the second
    QGridLayout *m_grid = nullptr;
    FlatTextLabel *m_captions[3] = {};
    bool m_stacked = false;
    int m_sideBySideWidth = 0;
    FlatTextLabel *m_sum = nullptr;
    FlatTextLabel *m_available = nullptr;
    QFrame *m_fieldFrame = nullptr;
    QLineEdit *m_field = nullptr;
    QDataWidgetMapper *m_mapper = nullptr;
    NumPadWidget *m_keypad = nullptr;
    QWidget *m_keypadFrame = nullptr;
    QPushButton *m_mode = nullptr;
    QPushButton *m_back = nullptr;
};

} // namespace supra
