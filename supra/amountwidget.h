#pragma once

#include "ui/widgets/moneyentrywidget.h"

class FlatTextLabel;
class QFrame;
class QGridLayout;
class QPushButton;

namespace supra {

class DataModel;

// The amount page: the receipt's sum, the most that may be paid by points
// and the points amount, typed by keys or on the touch keypad. Every typed
// text goes to the data source, which caps it; the field shows the model.
// After a payment the page is locked.
class AmountWidget : public MoneyEntryWidget
{
    Q_OBJECT

public:
    AmountWidget(QWidget *parent, bool touch);

    void setModel(DataModel *model);
    bool isLocked() const { return isEntryLocked(); }
    void enterPage();
    bool isStacked() const { return m_stacked; }

    QLineEdit *field() const { return entry(); }
    FlatTextLabel *sumLabel() const { return m_sum; }
    FlatTextLabel *availableLabel() const { return m_available; }
    QWidget *keypadFrame() const { return m_keypadFrame; }
    QPushButton *modeButton() const { return m_mode; }
    QPushButton *backButton() const { return m_back; }

public slots:
    void slotChangeCurrentNumber(const QString &newNumber);
    void back();
    void chAmountMode();

signals:
    void signalPayment();

private slots:
    void applyTouchControls();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void sendAmount(const QString &text) override;
    void followLock() override { applyTouchControls(); }

private:
    void arrangeGrid(bool stacked);
    void updateArrangement();

    QGridLayout *m_grid = nullptr;
    FlatTextLabel *m_captions[3] = {};
    bool m_stacked = false;
    int m_sideBySideWidth = 0;
    FlatTextLabel *m_sum = nullptr;
    FlatTextLabel *m_available = nullptr;
    QFrame *m_fieldFrame = nullptr;
    QWidget *m_keypadFrame = nullptr;
    QPushButton *m_mode = nullptr;
    QPushButton *m_back = nullptr;
};

} // namespace supra
