// Cashier login, logout and operation rights.

#include "engine/cash.h"

#include "core/authcodetable.h"
#include "core/journal.h"
#include "receipt/paymenttypes.h"
#include "core/logwriter.h"
#include "engine/cashwindow.h"
#include "receipt/receipt.h"

#include <QHash>
#include <QRegExp>

namespace {
// Logs cashiers in and out and decides what they may do. A code from the scanner or the keyboard
// is checked for form, the running session is ended, and userStorage looks the code up; on a hit
// sale_ takes the cashier before logIn() announces the session to the shift, the journal and cash
// control. The restore methods use the same takeCashier() step to put a receipt's or shift's
// cashier back without a new login. Much of this relies on sale_ holding the current cashier, so
// the order of those steps matters.
const QString kCategory = QStringLiteral("Cash");
} // namespace

QString Cash::operationName(int operation)
{
    return Login::operationName(operation);
}

bool Cash::hasOperatorRights()
{
    // One right of any kind is enough; zero is also what logOut() reads as nobody being logged in.
    return sale_.rights() != 0;
}

bool Cash::checkOperationRights(int operation)
{
    return login_.checkOperationRights(operation);
}

bool Cash::checkNoOpenDocument(int operation)
{
    return login_.checkNoOpenDocument(operation);
}

bool Cash::checkReceiptCashier()
{
    // The receipt is open to everyone while shift cashier logic is off or the receipt names no
    // cashier. Otherwise the names must be equal, and a mismatch is shown to the user as a
    // refusal.
    if (!sale_.shiftCashierLogic() || receipt_->cashierName().isEmpty()
        || receipt_->cashierName() == sale_.cashier().cashier().name)
        return true;
    showRefusal(QStringLiteral("Внимание"), QStringLiteral("Чек был открыт другим оператором :\n%1").arg(receipt_->cashierName()));
    return false;
}

void Cash::restoreReceiptCashier()
{
    if (!userStorage || !sale_.shiftCashierLogic() || !cashierAutoLogin_ || receipt_->cashierName().isEmpty())
        return;
    const CashierRecord receiptCashier = receipt_->cashier();
    shift_.switchCashier(receiptCashier);
    // The name record alone is not enough: the entry and the rights are looked up again by id, so
    // that sale_ works with those of the receipt's cashier.
    sale_.takeCashier(receiptCashier, userStorage->lookupById(receiptCashier.id),
                      userStorage->lookupValueById(receiptCashier.id));
    refreshUserView();
}

void Cash::endCorrectionMode()
{
    // The flag is tested before it is cleared below; in the reverse order the receipt's cashier
    // would not be restored.
    if (sale_.correctionMode())
        restoreReceiptCashier();
    sale_.setCorrectionMode(false);
    registration_.resetQuantityEntry();
}

void Cash::restoreShiftCashier()
{
    if (!userStorage || !sale_.shiftCashierLogic() || !cashierAutoLogin_)
        return;
    shift_.switchCashier(shift_.cashier());
    // A cashier named on the receipt takes precedence for the sale; the shift's cashier steps in
    // only when the receipt names nobody.
    const CashierRecord cashier = receipt_->cashier().name.isEmpty() ? shift_.cashier() : receipt_->cashier();
    sale_.takeCashier(cashier, userStorage->lookupById(cashier.id), userStorage->lookupValueById(cashier.id));
    refreshUserView();
}

bool Cash::openTerminalFunctions(int operation)
{
    constexpr int kTerminalRight = 7;
    if (!hasOperationRight(kTerminalRight)) {
        showStandardMessage(QStringLiteral("Внимание"),
                            QStringLiteral("Вы не имеете полномочий для выполнения данной операции"));
        return false;
    }
    // Kept as built: the service functions run on payment type 1's terminal.
    payment_.setCardTerminal(paymentTypeCode(1));
    // The terminal is chosen before the service call, and the card mode changes to MD_SERVICE only
    // once that call succeeds, so a refused operation leaves the mode as it was.
    if (!cardPayment_.processService(operation, paymentTypeCode(1)))
        return false;
    payment_.setCardOperationMode(MD_SERVICE);
    return true;
}

bool Cash::tryScannerLogin(const QString &code)
{
    if (!userStorage)
        return false;
    registration_.setScannedCode(code);
    if (!isLoginBarcode(code)) {
        emit setLoginLabel(QStringLiteral("Неверный пароль"), 3000);
        // The code itself is never written down.
        journalLogin(QString(), -1, QString(), QString());
        return false;
    }
    // The session ends after the form check but before the lookup. A malformed code thus leaves
    // the current cashier logged in, while a well-formed but unknown one ends with nobody logged
    // in.
    logOut();
    if (!userStorage->findCode(code)) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("Штрихкод, который не найден"), QStringLiteral("Cash::tryScannerLogin"));
        emit setLoginLabel(QStringLiteral("Код не найден"), 3000);
        return false;
    }
    // logIn() reads the cashier, entry and rights from sale_, so they must be in place before it
    // is called.
    sale_.takeCashier(userStorage->matchedUser(), userStorage->matchedEntry(), userStorage->matchedRights());
    logIn(sale_.cashier().cashier());
    return true;
}

bool Cash::tryManualLogin(const QString &code)
{
    if (!userStorage)
        return false;
    registration_.setScannedCode(code);
    const bool keyboardCodes = scanner_.isKeyboardScanningOn();
    // Without keyboard scanning only exactly six digits pass: 012345 does, 12345 and 12345a do
    // not. With it the check is skipped, because the text may be a card code.
    if (!keyboardCodes && !QRegExp(QStringLiteral("^[0-9]{6}$")).exactMatch(code)) {
        emit setLoginLabel(QStringLiteral("Недопустимый код"), 3000);
        journalLogin(QString(), -1, QString(), QString());
        return false;
    }
    logOut();
    if (userStorage->findCode(code)) {
        sale_.takeCashier(userStorage->matchedUser(), userStorage->matchedEntry(), userStorage->matchedRights());
        logIn(sale_.cashier().cashier());
        return true;
    }
    // A keyboard scan that matched no user gets the scanner's form check as well, which also picks
    // the message the cashier sees.
    if (keyboardCodes)
        return tryScannerLogin(code);
    emit setLoginLabel(QStringLiteral("Код не найден"), 3000);
    return false;
}

void Cash::externalAuth(const QString &argument)
{
    // The entry calls this right after init: the users table start-up is
    // activating must be in place before the code is looked up.
    dataActivation_.waitForUsersActivation();
    // The first five characters of the argument are dropped: abcde123456 gives the token 123456.
    // An argument of five characters or fewer gives an empty token.
    const QString token = argument.mid(5);
    bool loggedIn = false;
    if (hasWindow()) {
        loggedIn = window().tryLogin(token, 0);
    } else {
        loggedIn = tryManualLogin(token);
    }
    if (loggedIn) {
        window().setExternalAuthMode();
        return;
    }
    logMessage(kCategory, LOG_ERRR, QStringLiteral("External auth failed."), QStringLiteral("Cash::externalAuth"));
    showExternalAuthErrorMessage();
}

void Cash::showExternalAuthErrorMessage()
{
    const QString text = QStringLiteral("Ошибка внешней авторизации.");
    logMessage(kCategory, LOG_CRIT, text, QStringLiteral("Cash::showExternalAuthErrorMessage"));
    // The callback ignores which button was pressed, so the application closes either way.
    showMessageBox(QStringLiteral("Внимание"), text, 1, {{1, true, QStringLiteral("Выход")}, {2, false}},
                   [this](bool) { closeApplication(); });
}

void Cash::logIn(const CashierRecord &cashier)
{
    logMessage(kCategory, LOG_DEBG, cashier.name, QStringLiteral("Cash::logIn"));
    shift_.registerLogIn(sale_.cashier());
    refreshUserView();
    journalLogin(QString(), cashier.id, cashier.name, sale_.cashierEntry().name);
    reportLoginToCashControl();
    showDataStatus();
    queryPrinterStatus();
    // Correction mode and the info text are cleared before the header is redrawn, so nothing from
    // the previous session shows; logOut() does the same.
    sale_.setCorrectionMode(false);
    sale_.clearInfoText();
    refreshHeaderView();
    resetSaleReturnModeIfEmpty();
}

void Cash::reportLoginToCashControl()
{
    const CashControl::Context c = cashControlContext();
    // The Z report right marks an administrator.
    if (sale_.hasRight(7))
        cashControl_.notifyEnterAdmin(c);
    else
        cashControl_.notifyEnterCashier(c, receipt_->receiptTotal(0).toString());
}

void Cash::logOut()
{
    logMessage(kCategory, LOG_DEBG, sale_.cashier().cashier().name, QStringLiteral("Cash::logOut"));
    // Only a session that was open is closed (the login screen logs out on
    // every entry, also when nobody is logged in).
    const bool wasLoggedIn = sale_.rights() != 0;
    // The journal entry is written before endSession(), while sale_ still holds the cashier who is
    // leaving. The saved flag then also decides whether the shift is told, as the rights can no
    // longer be asked afterwards.
    if (wasLoggedIn)
        journalLogout(sale_.cashier().cashier().id, sale_.cashier().cashier().name, sale_.cashierEntry().name);
    sale_.endSession();
    refreshUserView();
    if (wasLoggedIn)
        shift_.registerLogOut();
    sale_.setCorrectionMode(false);
    sale_.clearInfoText();
    refreshHeaderView();
    resetSaleReturnModeIfEmpty();
}
