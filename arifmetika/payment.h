#pragma once

#include "arifmetika/paymentstate.h"
#include "arifmetika/paymenttemplate.h"
#include "arifmetika/provider.h"
#include "arifmetika/providercategory.h"
#include "core/cashcurrency.h"

#include <QDataStream>
#include <QString>

namespace arifmetika {

// The parameters of a payment's fee request.
struct FeeQuery
{
    QString providerId;
    double amount = 0; // roubles
    bool isFeeIncluded = false;
};

QDataStream &operator<<(QDataStream &out, const FeeQuery &q);
QDataStream &operator>>(QDataStream &in, FeeQuery &q);

// One service payment of the open receipt.
class Payment
{
public:
    // The three texts of a payment.
    enum SlipMode {
        SlipDocument = 0, // the slip the customer signs
        ReceiptLine = 1,  // the payment's line in the receipt
        ReturnLine = 2,   // the line that returns it
    };

    Payment() = default;
    // A new payment chosen by the cashier, not yet created on the service.
    Payment(const QString &accountNumber, const Provider &provider, const ProviderCategory &category,
            const PaymentTemplate &paymentTemplate, double amountRoubles);

    // Also prices the fee request for the same amount.
    void setAmount(const CashCurrency &amount);
    // What the customer pays: the fee is inside the amount or on top of it.
    CashCurrency chargedSum() const;
    // What reaches the provider.
    CashCurrency creditedSum() const;

    QString slipText(SlipMode mode) const;

    qint64 paymentId = -1;
    CashCurrency fee;
    bool stateReceived = false; // not stored
    bool registered = false;
    QString accountNumber;
    Provider provider;
    ProviderCategory category;
    PaymentTemplate paymentTemplate;
    FeeQuery feeQuery;
    PaymentState state;
    CashCurrency amount;
};

QDataStream &operator<<(QDataStream &out, const Payment &p);
QDataStream &operator>>(QDataStream &in, Payment &p);

} // namespace arifmetika
