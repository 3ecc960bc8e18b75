#pragma once

#include <QCoreApplication>
#include <QString>

#include <initializer_list>

// Which long fiscal operation the desk is in the middle of, so that the engine
// never starts a second one while the printer still works on the first.
class CashModeGuard
{
    Q_DECLARE_TR_FUNCTIONS(CashModeGuard)

public:
    enum Mode {
        PASSIVE = 0,
        RECEIPTEND = 1,
        RECEIPTVOID = 2,
        XREPORT = 3,
        ZREPORT = 4,
        PREPARE_CASH_DISCOUNT = 5,
        AUTOVOID = 6
    };

    CashModeGuard();

    bool isPassive() const { return m_mode == PASSIVE; }
    bool isReceiptEnd() const { return m_mode == RECEIPTEND; }
    bool isReceiptVoid() const { return m_mode == RECEIPTVOID; }
    bool isPrepareCashDiscount() const { return m_mode == PREPARE_CASH_DISCOUNT; }
    bool isAutoVoid() const { return m_mode == AUTOVOID; }
    int mode() const { return m_mode; }

    QString modeName() const;
    static QString modeName(int mode);

    // Unchecked switch; always logged.
    void setMode(int mode);
    void setPassive();
    void logFailed();

    // Guarded switches: refused (false, logged, mode unchanged) unless the
    // current mode is one the operation may start from.
    bool enterReceiptEnd();
    bool enterReceiptVoid();
    bool enterXReport();
    bool enterZReport();
    bool enterPrepareCashDiscount();
    void enterAutoVoid();

private:
    bool enterFrom(int target, std::initializer_list<int> allowed);

    int m_mode;
    QString m_category;
};
