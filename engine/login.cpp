// The cashier's session: log-in, log-out, the receipt's and the shift's
// cashier, and the rights to the desk's operations.

#include "engine/login.h"

#include "cashcontrol/cashcontrol.h"
#include "core/authcodetable.h"
#include "core/configfile.h"
#include "core/journal.h"
#include "core/logwriter.h"
#include "devices/scanner.h"
#include "engine/deskframe.h"
#include "engine/salestate.h"
#include "receipt/receipt.h"
#include "receipt/shift.h"

#include <QRegExp>

namespace {
const QString kCategory = QStringLiteral("Cash");
// The Z report right marks an administrator.
constexpr int kAdministratorRight = 7;
} // namespace

// users_ is bound to the caller's pointer variable, not to a copy of the pointer, so a table made
// later is seen here without a setter. That variable must outlive this object, and methods that
// use the table test it for null first.
Login::Login(DeskFrame &frame, SaleState &sale, Receipt &receipt, Shift &shift, AuthCodeTable *const &users,
             const Scanner &scanner, CashControl &cashControl)
    : frame_(frame), sale_(sale), receipt_(receipt), shift_(shift), users_(users), scanner_(scanner),
      cashControl_(cashControl)
{
}

// The defaults match the member initialisers, so a missing key leaves the desk as if the settings
// had not been read.
void Login::readSettings(ConfigFile &config)
{
    const QString cash = QStringLiteral("CASH");
    cashierAutoLogin_ = config.getBool(cash, QStringLiteral("CashierAutoLogin"), false);
    receiptOpenCheck_ = config.getBool(cash, QStringLiteral("ReceiptOpenCheck"), true);
}

QString Login::operationName(int operation)
{
    // The position in this list is the operation number, which is also the number of the right: 5
    // is the sale return checked by checkSaleReturnRights, and 7 the Z report that marks an
    // administrator. Inserting a name in the middle would shift the numbers after it; new names
    // belong at the end.
    static const char *const names[] = {"Внесение",
                                        "Выплата",
                                        "Продажа",
                                        "Коррекция",
                                        "Аннулирование чека",
                                        "Возврат продажи",
                                        "Снятие X отчета",
                                        "Снятие Z отчета",
                                        "Снятие фискального отчета",
                                        "Справка о товаре",
                                        "Открытие денежного ящика",
                                        "Изменение системных настроек",
                                        "Выход из приложения",
                                        "Рестарт приложения",
                                        "Перезагрузка компьютера",
                                        "Выключение компьютера",
                                        "Отложенный чек",
                                        "Программное аннулирование чека"};
    // The limit follows the length of the list: with 18 names, 17 is the last valid number, and 18
    // or -1 gives an empty string.
    if (operation < 0 || operation >= int(sizeof(names) / sizeof(names[0])))
        return QString();
    return QString::fromUtf8(names[operation]);
}

bool Login::checkOperationRights(int operation)
{
    if (sale_.hasRight(operation))
        return true;
    const QString name = operationName(operation);
    // An operation without a name gets the general wording, so the message never ends in a blank.
    const QString text = name.isEmpty() ? QStringLiteral("Вы не имеете полномочий для выполнения данной операции")
                                        : QStringLiteral("Вы не имеете полномочий для выполнения операции\n %1").arg(name);
    logMessage(kCategory, LOG_WARN, text, QStringLiteral("Cash::checkOperationRights"));
    frame_.showRefusal(QStringLiteral("Внимание"), text);
    return false;
}

bool Login::checkNoOpenDocument(int operation)
{
    // Passes when the check is switched off, whatever the receipt holds, or when the receipt has
    // no lines.
    if (!receiptOpenCheck_ || receipt_.itemCount() == 0)
        return true;
    frame_.showRefusal(QStringLiteral("Внимание"), QStringLiteral("Открыт %1. Операция %2 невозможна")
                                                 .arg(receipt_.documentTypeName(), operationName(operation)));
    return false;
}

bool Login::checkReceiptCashier()
{
    // The cashiers are compared by name, not by id. A receipt that has no cashier name yet belongs
    // to nobody and passes.
    if (!sale_.shiftCashierLogic() || receipt_.cashierName().isEmpty()
        || receipt_.cashierName() == sale_.cashier().cashier().name)
        return true;
    frame_.showRefusal(QStringLiteral("Внимание"),
                       QStringLiteral("Чек был открыт другим оператором :\n%1").arg(receipt_.cashierName()));
    return false;
}

void Login::restoreReceiptCashier()
{
    // Needs the user table, the shift-cashier logic, automatic log-in and a cashier named on the
    // receipt; if one is missing, the current cashier stays.
    if (!users_ || !sale_.shiftCashierLogic() || !cashierAutoLogin_ || receipt_.cashierName().isEmpty())
        return;
    const CashierRecord receiptCashier = receipt_.cashier();
    shift_.switchCashier(receiptCashier);
    // The receipt supplies only the cashier record; the entry and the rights are looked up in the
    // table by its id.
    sale_.takeCashier(receiptCashier, users_->lookupById(receiptCashier.id), users_->lookupValueById(receiptCashier.id));
    frame_.refreshUserView();
}

void Login::endCorrectionMode()
{
    // The flag must be tested before it is cleared below, since it decides whether the receipt's
    // cashier comes back. The listener is told in either case.
    if (sale_.correctionMode())
        restoreReceiptCashier();
    sale_.setCorrectionMode(false);
    if (listener_.correctionEnded)
        listener_.correctionEnded();
}

void Login::restoreShiftCashier()
{
    if (!users_ || !sale_.shiftCashierLogic() || !cashierAutoLogin_)
        return;
    shift_.switchCashier(shift_.cashier());
    // The receipt's cashier goes first: with A on the receipt and B on the shift, the sale takes
    // A; with no name on the receipt it takes B.
    const CashierRecord cashier = receipt_.cashier().name.isEmpty() ? shift_.cashier() : receipt_.cashier();
    sale_.takeCashier(cashier, users_->lookupById(cashier.id), users_->lookupValueById(cashier.id));
    frame_.refreshUserView();
}

void Login::resetSaleReturnModeIfEmpty()
{
    // A receipt with lines keeps its return mode, so a change of cashier does not turn a
    // half-entered return into a sale.
    if (receipt_.itemCount() > 0)
        return;
    sale_.setSaleReturnMode(false);
    sale_.clearInfoText();
    frame_.refreshHeaderView();
}

// Call only right after a successful findCode, because the user, entry and rights are read from
// the table's last match. The sale takes them before logIn, which reads the cashier and the rights
// back from it.
void Login::takeMatchedUser()
{
    sale_.takeCashier(users_->matchedUser(), users_->matchedEntry(), users_->matchedRights());
    logIn(sale_.cashier().cashier());
}

bool Login::tryScannerLogin(const QString &code)
{
    if (!users_)
        return false;
    if (listener_.codeEntered)
        listener_.codeEntered(code);
    // A code of the wrong form is turned away before logOut, so the session in progress stays
    // open. The attempt is journalled with id -1 and empty names.
    if (!isLoginBarcode(code)) {
        frame_.showLoginLabel(QStringLiteral("Неверный пароль"), 3000);
        // The code itself is never written down.
        journalLogin(QString(), -1, QString(), QString());
        return false;
    }
    // The old session ends before the lookup, so an unknown code leaves nobody logged in.
    logOut();
    if (!users_->findCode(code)) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("Штрихкод, который не найден"), QStringLiteral("Cash::tryScannerLogin"));
        frame_.showLoginLabel(QStringLiteral("Код не найден"), 3000);
        return false;
    }
    takeMatchedUser();
    return true;
}

bool Login::tryManualLogin(const QString &code)
{
    if (!users_)
        return false;
    if (listener_.codeEntered)
        listener_.codeEntered(code);
    // When the scanner types through the keyboard, a scanned card arrives here as well, so the
    // six-digit rule is applied only without it. Then "123456" goes on to the lookup, while
    // "12345" or "12a456" is refused.
    const bool keyboardCodes = scanner_.isKeyboardScanningOn();
    if (!keyboardCodes && !QRegExp(QStringLiteral("^[0-9]{6}$")).exactMatch(code)) {
        frame_.showLoginLabel(QStringLiteral("Недопустимый код"), 3000);
        journalLogin(QString(), -1, QString(), QString());
        return false;
    }
    logOut();
    if (users_->findCode(code)) {
        takeMatchedUser();
        return true;
    }
    // A miss may still be a login card; tryScannerLogin checks its form, looks it up again and
    // shows its own label on failure.
    if (keyboardCodes)
        return tryScannerLogin(code);
    frame_.showLoginLabel(QStringLiteral("Код не найден"), 3000);
    return false;
}

void Login::externalAuth(const QString &argument)
{
    // Skips the five characters of "auth=": "auth=123456" gives "123456". An argument of five
    // characters or fewer gives an empty token.
    const QString token = argument.mid(5);
    bool loggedIn = false;
    if (frame_.hasWindow()) {
        loggedIn = frame_.window().tryLogin(token, 0);
    } else {
        loggedIn = tryManualLogin(token);
    }
    if (loggedIn) {
        frame_.window().setExternalAuthMode();
        return;
    }
    logMessage(kCategory, LOG_ERRR, QStringLiteral("External auth failed."), QStringLiteral("Cash::externalAuth"));
    showExternalAuthErrorMessage();
}

void Login::showExternalAuthErrorMessage()
{
    const QString text = QStringLiteral("Ошибка внешней авторизации.");
    logMessage(kCategory, LOG_CRIT, text, QStringLiteral("Cash::showExternalAuthErrorMessage"));
    // Only button 1 is visible, and the handler ignores its argument, so the application closes
    // however the message ends.
    frame_.showMessageBox(QStringLiteral("Внимание"), text, 1, {{1, true, QStringLiteral("Выход")}, {2, false}},
                          [this](bool) { frame_.closeApplication(); });
}

// The sale must already hold this cashier: the argument serves the log and the journal, while the
// shift, the entry name and the rights come from sale_.
void Login::logIn(const CashierRecord &cashier)
{
    logMessage(kCategory, LOG_DEBG, cashier.name, QStringLiteral("Cash::logIn"));
    shift_.registerLogIn(sale_.cashier());
    frame_.refreshUserView();
    journalLogin(QString(), cashier.id, cashier.name, sale_.cashierEntry().name);
    reportLoginToCashControl();
    if (listener_.loggedIn)
        listener_.loggedIn();
    // The flag is cleared directly, not through endCorrectionMode, which could put the receipt's
    // cashier in place of the one just logged in.
    sale_.setCorrectionMode(false);
    sale_.clearInfoText();
    frame_.refreshHeaderView();
    resetSaleReturnModeIfEmpty();
}

void Login::reportLoginToCashControl()
{
    const CashControl::Context c = frame_.cashControlContext();
    // An administrator is reported without a sum, a cashier together with the receipt's current
    // total.
    if (sale_.hasRight(kAdministratorRight))
        cashControl_.notifyEnterAdmin(c);
    else
        cashControl_.notifyEnterCashier(c, receipt_.receiptTotal(0).toString());
}

void Login::logOut()
{
    logMessage(kCategory, LOG_DEBG, sale_.cashier().cashier().name, QStringLiteral("Cash::logOut"));
    // Only a session that was open is closed (the login screen logs out on
    // every entry, also when nobody is logged in).
    const bool wasLoggedIn = sale_.rights() != 0;
    // Written before endSession, because the id and names come from the session that it ends.
    // wasLoggedIn is saved first for the same reason and still decides about the shift afterwards.
    if (wasLoggedIn)
        journalLogout(sale_.cashier().cashier().id, sale_.cashier().cashier().name, sale_.cashierEntry().name);
    sale_.endSession();
    frame_.refreshUserView();
    if (wasLoggedIn)
        shift_.registerLogOut();
    sale_.setCorrectionMode(false);
    sale_.clearInfoText();
    frame_.refreshHeaderView();
    resetSaleReturnModeIfEmpty();
}
