#pragma once

#include "core/basestoring.h"
#include "core/cashcurrency.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>

#include <array>

// The values a fiscal register keeps, as the ESC/POS driver emulates them.
// Money in kopecks; counters run 0..9999 and follow 9999 with 0.
struct EscposCounterValues
{
    static constexpr int kDepartments = 16;
    static constexpr int kPaymentCodes = 4;
    enum ReceiptState { NoReceipt = -1, SaleReceipt = 0, RefundReceipt = 1 };

    CashCurrency cashInDrawer;
    QDateTime shiftOpenTime; // the time 0 while the shift is closed
    int documentCounter = 0;
    int receiptState = NoReceipt;
    std::array<CashCurrency, kDepartments> receiptDepartments{};
    CashCurrency receiptDiscount;
    std::array<CashCurrency, kDepartments> shiftSalesByDepartment{};
    std::array<CashCurrency, kDepartments> shiftRefundsByDepartment{};
    std::array<CashCurrency, kPaymentCodes> shiftSalesByPayment{};
    std::array<CashCurrency, kPaymentCodes> shiftRefundsByPayment{};
    CashCurrency shiftDiscounts;
    int shiftSaleReceipts = 0;
    int shiftRefundReceipts = 0;
    int shiftVoidedReceipts = 0;
    CashCurrency shiftCashInSum;
    CashCurrency shiftCashOutSum;
    int shiftCashIns = 0;
    int shiftCashOuts = 0;
    int totalSaleReceipts = 0;
    int totalRefundReceipts = 0;
    int totalVoidedReceipts = 0;
    int totalCashIns = 0;
    int totalCashOuts = 0;
    int xReportCount = 0;
    int zReportCount = 0;
};

// The emulated register's memory in a record file: every booking saves the
// whole record (version 1, 26 fields in 282 bytes, then the MD5 of those
// bytes as written). A record that does not verify is never overwritten at
// once: the older generations are tried newest first, and only when none
// verifies are the files kept aside and the counters started from zeros.
class EscposCounters : public QObject, public BaseStoring, public EscposCounterValues
{
    Q_OBJECT

public:
    static constexpr quint16 kVersion = 1;
    static constexpr int kRecordBytes = 282; // fields 1 to 26
    static constexpr int kMaxCounter = 9999;

    // Sets the storage name and loads the record.
    explicit EscposCounters(const QString &storageName, QObject *parent = nullptr);

    static int nextValue(int counter) { return counter >= kMaxCounter ? 0 : counter + 1; }
    static int lastValue(int counter) { return counter == 0 ? kMaxCounter : counter - 1; }
    static QDateTime timeZero();

    bool addSaleItem(const CashCurrency &sum, int department);
    bool addRefundItem(const CashCurrency &sum, int department);
    bool voidItem(const CashCurrency &sum, int department);
    bool addDiscount(const CashCurrency &sum);
    bool voidReceipt();
    bool closeReceipt(const CashCurrency &cash, const CashCurrency &second, const CashCurrency &third,
                      const CashCurrency &fourth);
    bool registerXReport();
    bool registerZReport();
    bool registerCashIn(const CashCurrency &sum);
    bool registerCashOut(const CashCurrency &sum);

    CashCurrency receiptDepartmentTotal() const;
    CashCurrency receiptTotal() const;
    CashCurrency getCurrencyRegister() const { return cashInDrawer; }
    bool isShiftOpen() const;
    bool isShiftOver24h() const;
    bool isReceiptOpen() const { return receiptState == SaleReceipt || receiptState == RefundReceipt; }

    void resetReceipt();
    void resetShift();
    void resetAll();
    void markShiftOpen();

    bool save();
    bool load();

    // Fields 1 to 26 as they are written.
    QByteArray recordBytes() const;

signals:
    void signalWriteError(const QString &path);

private:
    static int departmentIndex(int department);
    bool loadGeneration(int generation);
    bool anyDataFile() const;
};
