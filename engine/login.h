#pragma once

#include <QString>

#include <functional>

class AuthCodeTable;
class CashControl;
class CashierRecord;
class ConfigFile;
class DeskFrame;
class Receipt;
class SaleState;
class Scanner;
class Shift;

// The cashier's session at the desk: the log-in by a login card, a typed
// code or a token, the log-out, the receipt's and the shift's cashier taken
// back, and who may do what, each refusal shown with a message.
class Login
{
public:
    // users: the table start-up makes, none before it.
    Login(DeskFrame &frame, SaleState &sale, Receipt &receipt, Shift &shift, AuthCodeTable *const &users,
          const Scanner &scanner, CashControl &cashControl);

    // What the desk does at the log-in's steps, set where the engine is
    // composed; a step with none set does nothing more.
    struct Listener
    {
        // A code the cashier entered at the login is the code last entered.
        std::function<void(const QString &code)> codeEntered;
        // The correction ended: the next line starts from quantity 1.000, nothing typed.
        std::function<void()> correctionEnded;
        // A cashier logged in: the received data's and the printer's status are asked.
        std::function<void()> loggedIn;
    };
    void setListener(Listener listener) { listener_ = std::move(listener); }

    // --- log-in and log-out ---
    bool tryScannerLogin(const QString &code);
    bool tryManualLogin(const QString &code);
    // Logs in with the token that follows "auth=" in the argument; a refused
    // one ends the program.
    void externalAuth(const QString &argument);
    void showExternalAuthErrorMessage();
    void logIn(const CashierRecord &cashier);
    void logOut();
    // The cash-control feed hears of the cashier (or administrator) now at the desk.
    void reportLoginToCashControl();

    // --- the cashier of the receipt and of the shift ---
    // False, the refusal shown, when another cashier opened the receipt.
    bool checkReceiptCashier();
    void restoreReceiptCashier();
    // After a void, the shift's cashier (the receipt's) is logged in again.
    void restoreShiftCashier();
    // Correction mode off (the receipt's cashier back when it was on), the
    // pending quantity 1.000 and the entry flags reset.
    void endCorrectionMode();
    // With no lines left the receipt is no sale return any more.
    void resetSaleReturnModeIfEmpty();

    // --- rights ---
    // The operation's name in the refusals, empty for an unknown number.
    static QString operationName(int operation);
    // False, the refusal shown, when the cashier lacks the right.
    bool checkOperationRights(int operation);
    bool checkSaleReturnRights() { return checkOperationRights(kSaleReturnRight); }
    // False, the refusal shown, while a receipt holds lines (CASH/ReceiptOpenCheck).
    bool checkNoOpenDocument(int operation);
    void setReceiptOpenCheck(bool on) { receiptOpenCheck_ = on; }

    // --- settings, read at start-up ---
    // CASH/CashierAutoLogin and CASH/ReceiptOpenCheck.
    void readSettings(ConfigFile &config);

private:
    static constexpr int kSaleReturnRight = 5;

    // The code found in the table: its user works the sale from now.
    void takeMatchedUser();

    DeskFrame &frame_;
    Listener listener_;
    SaleState &sale_;
    Receipt &receipt_;
    Shift &shift_;
    AuthCodeTable *const &users_;
    const Scanner &scanner_;
    CashControl &cashControl_;
    bool receiptOpenCheck_ = true;
    bool cashierAutoLogin_ = false;
};
