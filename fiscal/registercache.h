#pragma once

#include "core/cashcurrency.h"
#include "receipt/paymentset.h"

#include <array>

// The engine's copy of the printer's shift registers. The drivers' answer
// checks store each value by kind as it arrives; the engine reads, sums
// and prints them.
class RegisterCache
{
public:
    enum Kind {
        KindDiscount = 0,
        KindChangeRound = 1,
        KindSalesRegister = 2,   // index 0..15 = department index
        KindRefundRegister = 3,  // index 0..15 = department index
        KindCashInDrawer = 4,
        KindSalesPayment = 5,    // 5..8: payment type index = kind - 5
        KindRefundsPayment = 9,  // 9..12: payment type index = kind - 9
        KindSalesCount = 13,     // filled directly by the drivers
        KindRefundsCount = 14
    };
    static constexpr int kDepartments = 16;

    // Stores value into the field of kind; kinds 0, 1 and 4 also mark their
    // value as read. Other kinds, and indexes outside the arrays, store nothing.
    void set(const CashCurrency &value, int kind, int index = 0);

    CashCurrency salesTotal() const;
    CashCurrency refundTotal() const;
    CashCurrency discountLessRounding() const { return discountTotal - changeRoundTotal; }
    void reset();
    void clearReadFlags();

    bool discountRead = false;
    bool roundingRead = false;
    bool cashRead = false;
    CashCurrency discountTotal;
    CashCurrency changeRoundTotal;
    std::array<CashCurrency, kDepartments> salesRegisters{};
    std::array<CashCurrency, kDepartments> refundRegisters{};
    CashCurrency cashInDrawer;
    PaymentSet salesPaymentSet;
    PaymentSet refundsPaymentSet;
    int salesCount = 0;
    int refundsCount = 0;
};
