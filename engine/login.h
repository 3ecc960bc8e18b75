#pragma once

#include <QString>

class DeskFrame;
class Receipt;
class SaleState;

// Who may do what at the desk: the cashier's right to an operation and the
// open receipt that bars one, each refused with a message.
class Login
{
public:
    Login(DeskFrame &frame, const SaleState &sale, const Receipt &receipt);

    // The operation's name in the refusals, empty for an unknown number.
    static QString operationName(int operation);
    // False, the refusal shown, when the cashier lacks the right.
    bool checkOperationRights(int operation);
    bool checkSaleReturnRights() { return checkOperationRights(kSaleReturnRight); }
    // False, the refusal shown, while a receipt holds lines (CASH/ReceiptOpenCheck).
    bool checkNoOpenDocument(int operation);
    void setReceiptOpenCheck(bool on) { receiptOpenCheck_ = on; }

private:
    static constexpr int kSaleReturnRight = 5;

    DeskFrame &frame_;
    const SaleState &sale_;
    const Receipt &receipt_;
    bool receiptOpenCheck_ = true;
};
