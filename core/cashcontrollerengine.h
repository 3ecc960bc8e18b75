#pragma once

#include <QString>

class CashControllerWindow;

// What the screen state machine asks of and tells the cash engine. The
// checks show their own refusal message to the cashier.
class CashControllerEngine
{
public:
    virtual ~CashControllerEngine() = default;

    // Called once, when the window hands the engine to its state machine.
    virtual void attachMainWidget(CashControllerWindow *mainWidget) = 0;

    // Guards.
    virtual bool hasOperatorRights() = 0;
    virtual bool checkOperationRights(int operation) = 0;
    virtual bool checkNoOpenDocument(int operation) = 0;
    virtual bool canChequeClose() = 0;
    virtual bool isCardPaymentInProcess() = 0;
    virtual bool checkFiscalReportAllowed() = 0;

    // Entry and exit actions.
    virtual void logOut() = 0;
    virtual void enableScanner() = 0;
    virtual void disableScanner() = 0;
    virtual void resetEmptyReceiptView() = 0;
    virtual void showCustomerDisplayText(const QString &text, bool centre) = 0;
    virtual void clearCashTotalsCache() = 0;
    virtual void resetPaymentEntry(const QString &text) = 0;
    virtual void startLoyaltyCardRequests() = 0;
    virtual int chequeItemCount() = 0;
    virtual void showTotalOnCustomerDisplay() = 0;
    virtual void initReference() = 0;
    virtual void prepareCashOut() = 0;
    virtual void prepareReports() = 0;
    virtual void enableArifmetikaLogin(bool enable) = 0;
    virtual void finishReference() = 0;
    // The cash desk number (CASH/Number) shown on the customer display.
    virtual int cashNumber() const = 0;
};
