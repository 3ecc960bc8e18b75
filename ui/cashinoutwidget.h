#pragma once

#include "core/cashcurrency.h"

#include <QWidget>

class FlatTextLabel;
class QLineEdit;
class QVBoxLayout;

// The amount of a cash in or a cash out (keyboard layout). A cash out is
// checked against the cash in the drawer that the engine reported.
class CashInOutWidget : public QWidget
{
    Q_OBJECT

public:
    enum DlgType { DLG_CASH_IN = 0, DLG_CASH_OUT = 1 };

    explicit CashInOutWidget(QWidget *parent = nullptr);

    void setType(int kind);
    void prepareCashOut(const CashCurrency &drawerCash, bool hide);
    void grabInput();
    void releaseInput();

    int type() const { return m_type; }
    CashCurrency drawerLimit() const { return m_drawerCash; }
    QLineEdit *amountLine() const { return amountEdit; }
    FlatTextLabel *titleLine() const { return titleLabel; }
    FlatTextLabel *drawerLine() const { return drawerLabel; }
    FlatTextLabel *promptLine() const { return promptLabel; }

signals:
    void signalCashAmount(int kind, Currency amount);

public slots:
    void slotEditingFinished();
    void slotChangeCurrentNumber(QString text);
    void back();

protected:
    // The touch layouts append their keypad here.
    QVBoxLayout *screenLayout() const { return mainLayout; }
    // The amount line was emptied or given the drawer's cash: a keypad
    // starts its digits again.
    virtual void amountReset() {}

private:
    FlatTextLabel *titleLabel = nullptr;
    FlatTextLabel *drawerLabel = nullptr;
    FlatTextLabel *promptLabel = nullptr;
    QLineEdit *amountEdit = nullptr;
    QVBoxLayout *mainLayout = nullptr;
    int m_type = DLG_CASH_IN;
    CashCurrency m_drawerCash;
    // The drawer's figure as the amount line was given it; other text there
    // was typed.
    QString m_shownCash;
};
