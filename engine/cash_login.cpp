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
const QString kCategory = QStringLiteral("Cash");
} // namespace

QString Cash::operationName(int operation)
{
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
    if (operation < 0 || operation >= int(sizeof(names) / sizeof(names[0])))
        return QString();
    return QString::fromUtf8(names[operation]);
}

bool Cash::hasOperatorRights()
{
    return rights_ != 0;
}

bool Cash::checkOperationRights(int operation)
{
    if (operation >= 0 && operation < 32 && (quint32(rights_) & (1u << operation)))
        return true;
    const QString name = operationName(operation);
    const QString text = name.isEmpty() ? QStringLiteral("Вы не имеете полномочий для выполнения данной операции")
                                        : QStringLiteral("Вы не имеете полномочий для выполнения операции\n %1").arg(name);
    logMessage(kCategory, LOG_WARN, text, QStringLiteral("Cash::checkOperationRights"));
    showRefusal(QStringLiteral("Внимание"), text);
    return false;
}

bool Cash::checkNoOpenDocument(int operation)
{
    if (!receiptOpenCheck_ || receipt_->itemCount() == 0)
        return true;
    showRefusal(QStringLiteral("Внимание"), QStringLiteral("Открыт %1. Операция %2 невозможна")
                                                 .arg(receipt_->documentTypeName(), operationName(operation)));
    return false;
}

bool Cash::checkReceiptCashier()
{
    if (!shiftCashierLogic_ || receipt_->cashierName().isEmpty()
        || receipt_->cashierName() == cashier_.cashier().name)
        return true;
    showRefusal(QStringLiteral("Внимание"), QStringLiteral("Чек был открыт другим оператором :\n%1").arg(receipt_->cashierName()));
    return false;
}

void Cash::restoreReceiptCashier()
{
    if (!userStorage || !shiftCashierLogic_ || !cashierAutoLogin_ || receipt_->cashierName().isEmpty())
        return;
    const CashierRecord receiptCashier = receipt_->cashier();
    shift_.switchCashier(receiptCashier);
    cashier_.setCashier(receiptCashier);
    rights_ = userStorage->lookupValueById(receiptCashier.id);
    cashierEntry_ = userStorage->lookupById(receiptCashier.id);
    computeOperatorKey();
    refreshUserView();
}

void Cash::endCorrectionMode()
{
    if (correctionMode_)
        restoreReceiptCashier();
    correctionMode_ = false;
    registration_.pendingQuantity_ = CashQuantity(1000);
    registration_.qtyTyped_ = false;
    registration_.codeTyped_ = false;
}

void Cash::restoreShiftCashier()
{
    if (!userStorage || !shiftCashierLogic_ || !cashierAutoLogin_)
        return;
    shift_.switchCashier(shift_.cashier());
    cashier_.setCashier(shift_.cashier());
    if (!receipt_->cashier().name.isEmpty())
        cashier_.setCashier(receipt_->cashier());
    const CashierRecord &cashier = cashier_.cashier();
    rights_ = userStorage->lookupValueById(cashier.id);
    cashierEntry_ = userStorage->lookupById(cashier.id);
    computeOperatorKey();
    refreshUserView();
}

namespace {

// The string hash of Qt 4, which the cash-control feed has always been
// given: the key must not change with the Qt version.
uint qt4StringHash(const QString &text)
{
    uint h = 0;
    for (const QChar c : text) {
        h = (h << 4) + c.unicode();
        h ^= (h & 0xF0000000u) >> 23;
        h &= 0x0FFFFFFFu;
    }
    return h;
}

} // namespace

void Cash::computeOperatorKey()
{
    const CashierRecord &c = cashier_.cashier();
    operatorKey_ = int(qt4StringHash(cashierEntry_.name) ^ qt4StringHash(c.name) ^ uint(c.id));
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
    if (!cardPayment_.processService(operation, paymentTypeCode(1)))
        return false;
    payment_.setCardOperationMode(MD_SERVICE);
    return true;
}

bool Cash::tryScannerLogin(const QString &code)
{
    if (!userStorage)
        return false;
    registration_.scannedCode_.setText(code);
    if (!isLoginBarcode(code)) {
        emit setLoginLabel(QStringLiteral("Неверный пароль"), 3000);
        // The code itself is never written down.
        journalLogin(QString(), -1, QString(), QString());
        return false;
    }
    logOut();
    if (!userStorage->findCode(code)) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("Штрихкод, который не найден"), QStringLiteral("Cash::tryScannerLogin"));
        emit setLoginLabel(QStringLiteral("Код не найден"), 3000);
        return false;
    }
    cashier_.setCashier(userStorage->matchedUser());
    cashierEntry_ = userStorage->matchedEntry();
    rights_ = userStorage->matchedRights();
    computeOperatorKey();
    logIn(cashier_.cashier());
    return true;
}

bool Cash::tryManualLogin(const QString &code)
{
    if (!userStorage)
        return false;
    registration_.scannedCode_.setText(code);
    const bool keyboardCodes = scanner_.isKeyboardScanningOn();
    if (!keyboardCodes && !QRegExp(QStringLiteral("^[0-9]{6}$")).exactMatch(code)) {
        emit setLoginLabel(QStringLiteral("Недопустимый код"), 3000);
        journalLogin(QString(), -1, QString(), QString());
        return false;
    }
    logOut();
    if (userStorage->findCode(code)) {
        cashier_.setCashier(userStorage->matchedUser());
        cashierEntry_ = userStorage->matchedEntry();
        rights_ = userStorage->matchedRights();
        computeOperatorKey();
        logIn(cashier_.cashier());
        return true;
    }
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
    showMessageBox(QStringLiteral("Внимание"), text, 1, {{1, true, QStringLiteral("Выход")}, {2, false}},
                   [this](bool) { closeApplication(); });
}

void Cash::logIn(const CashierRecord &cashier)
{
    logMessage(kCategory, LOG_DEBG, cashier.name, QStringLiteral("Cash::logIn"));
    shift_.registerLogIn(cashier_);
    refreshUserView();
    journalLogin(QString(), cashier.id, cashier.name, cashierEntry_.name);
    reportLoginToCashControl();
    showDataStatus();
    queryPrinterStatus();
    correctionMode_ = false;
    infoText_.clear();
    refreshHeaderView();
    resetSaleReturnModeIfEmpty();
}

void Cash::reportLoginToCashControl()
{
    const CashControl::Context c = cashControlContext();
    // The Z report right marks an administrator.
    if (quint32(rights_) & (1u << 7))
        cashControl_.notifyEnterAdmin(c);
    else
        cashControl_.notifyEnterCashier(c, receipt_->receiptTotal(0).toString());
}

void Cash::logOut()
{
    logMessage(kCategory, LOG_DEBG, cashier_.cashier().name, QStringLiteral("Cash::logOut"));
    // Only a session that was open is closed (the login screen logs out on
    // every entry, also when nobody is logged in).
    const bool wasLoggedIn = rights_ != 0;
    if (wasLoggedIn)
        journalLogout(cashier_.cashier().id, cashier_.cashier().name, cashierEntry_.name);
    rights_ = 0;
    refreshUserView();
    if (wasLoggedIn)
        shift_.registerLogOut();
    sessionIsShiftCashier_ = false;
    operatorKey_ = 0;
    correctionMode_ = false;
    infoText_.clear();
    refreshHeaderView();
    resetSaleReturnModeIfEmpty();
}
