/*
 * Runs bill payments for the cash desk, from the customer's login through template, provider and
 * amount to the commit or refund of the payments on a receipt. Widget signals and client answers
 * end up as events posted to m_controller, and the processAction methods start the matching
 * network requests, one at a time. Answer slots store their data first and post the event last,
 * with terminal info as the exception. The receipt's payments live in m_payments, which is saved
 * to storage as it changes, so a restart finds them. Commit and state rounds walk that list with
 * paymentCursor, while awaitingState and unconfirmed record which payments still lack a clear
 * answer.
 */
#include "arifmetika/arifmetikamodule.h"

#include "arifmetika/mainwidget.h"
#include "arifmetika/providercategorymodel.h"
#include "arifmetika/providermodel.h"
#include "arifmetika/templatewidget.h"
#include "core/logwriter.h"
#include "core/typedamount.h"
#include "receipt/receiptitem.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QWriteLocker>

#include <algorithm>

namespace arifmetika {

namespace {

// The context is given by hand because the free helpers below have no class of their own to take
// it from.
QString tr(const char *text)
{
    return QCoreApplication::translate("arifmetika::Module", text);
}

// Takes an untranslated reason and translates it here, so callers must not pass it through tr()
// first. The result starts with a line break, ready to follow a heading.
QString inMode(const char *reason)
{
    return tr("\nв текущем режиме:\n") + tr(reason);
}

// Kept as source texts and translated at the point of use, by inMode() or tr(). kEmptyAmountRange
// carries its own ":\n" because it is shown without the "current mode" heading.
const char *const kTemplateProviderMissing = "Услуга используемая в шаблоне не найдена.";
const char *const kTemplateCategoryMissing = "Категория услуги используемой в шаблоне не найдена.";
const char *const kChangeBelowMinimum = "Сдача меньше суммы минимального платежа для данной услуги";
const char *const kFeeNotIncluded = "Комиссия не включена в сумму платежа";
const char *const kStepAboveKopeck = "Шаг суммы платежа больше 1 копейки";
const char *const kEmptyAmountRange = ":\nМаксимальная сумма платежа для данной услуги меньше минимальной";

// A provider with a zero fee passes even when isFeeIncluded is false, since there is nothing to
// add on top of the amount.
bool lacksIncludedFee(const Provider &p)
{
    return !p.isFeeIncluded && !p.zeroFee;
}

} // namespace

Module::Module(QObject *parent)
    : IntegrationModule(QStringLiteral("ArifmetikaModule"), QStringLiteral("arifmetika::Module"), parent)
    , m_controller(this)
{
    setAvailable();
    connect(&m_storage, &Storage::signalCategoryDataChanged, this, &Module::slotCategoryDataChanged);
    connect(&m_storage, &Storage::signalProviderDataChanged, this, &Module::slotProviderDataChanged);
    // Setting an amount lands in the same slot as the widget's confirm signal, so the state
    // machine sees both as EVENT_ENTER.
    connect(&m_amount, &PaymentAmount::signalPaymentAmountIsSet, this, &Module::slotWidgetAffirm);
    connect(&m_client, &Client::signalGetTerminalInfoFinished, this, &Module::slotGetTerminalInfoFinished);
    connect(&m_client, &Client::signalGetPaymentTemplatesFinished, this, &Module::slotGetPaymentTemplatesFinished);
    connect(&m_client, &Client::signalCreatePaymentTemplateFinished, this,
            &Module::slotCreatePaymentTemplateFinished);
    connect(&m_client, &Client::signalDeletePaymentTemplateFinished, this,
            &Module::slotDeletePaymentTemplateFinished);
    connect(&m_client, &Client::signalCreatePaymentFinished, this, &Module::slotCreatePaymentFinished);
    connect(&m_client, &Client::signalCommitPaymentFinished, this, &Module::slotCommitPaymentFinished);
    connect(&m_client, &Client::signalGetPaymentStateFinished, this, &Module::slotGetPaymentStateFinished);
    connect(&m_client, &Client::signalGetMobileOperatorFinished, this, &Module::slotGetMobileOperatorFinished);
    connect(&m_client, &Client::signalGetPaymentFeeFinished, this, &Module::slotGetPaymentFeeFinished);
    connect(&m_client, &Client::signalCreateCustomerSpaceFinished, this, &Module::slotCreateCustomerSpaceFinished);
}

Module::~Module() = default;

void Module::log(int level, const QString &text, const char *function) const
{
    logMessage(logName, level, text, QStringLiteral("arifmetika::Module::") + QLatin1String(function));
}

// --- set-up -----------------------------------------------------------------

void Module::setPhoneRegExp(const QString &pattern)
{
    authMethods.setPhonePattern(pattern);
}

void Module::setBarcodeRegExp(const QString &pattern)
{
    authMethods.setBarcodePattern(pattern);
}

void Module::setCardRegExp(const QString &pattern)
{
    authMethods.setCardPattern(pattern);
}

void Module::addAuthPromptRow()
{
    authMethods.addPromptRow();
}

void Module::setServers(const QString &setting)
{
    // With several servers in the setting the last one wins. An empty result leaves the current
    // server in place, and storage and client are switched together so both talk to the same one.
    const auto servers = Client::parseServers(setting);
    if (servers.isEmpty())
        return;
    m_storage.setServer(servers.last().first, servers.last().second);
    m_client.setServer(servers.last().first, servers.last().second);
}

void Module::setCaCertificates(const QString &path)
{
    m_storage.addCaCertificates(path);
    m_client.addCaCertificates(path);
}

void Module::setCertificate(const QString &path, const QString &password)
{
    m_storage.setClientCertificate(path, password);
    if (!m_client.setClientCertificate(path, password))
        log(LOG_ERRR, m_client.errorMessage(), "setCertificate");
}

void Module::setSyncPeriod(int minutes)
{
    m_storage.setSyncPeriod(minutes);
}

void Module::setTimeout(int milliseconds)
{
    m_storage.setTimeout(milliseconds);
    m_client.setTimeout(milliseconds);
}

void Module::setChangeRoundValue(const QString &text)
{
    m_amount.setChangeRoundValue(currencyFromText(text));
}

// Mode 0 prints no slip, 1 prints it for a new template and 2 prints it for every payment;
// preparePaymentConfirmation() applies this. Any text other than NO or NEW, an empty one included,
// gives 2.
void Module::setPrintSlipMode(const QString &text)
{
    if (text == QLatin1String("NO"))
        m_printSlipMode = 0;
    else if (text == QLatin1String("NEW"))
        m_printSlipMode = 1;
    else
        m_printSlipMode = 2;
}

void Module::setStoragePath(const QString &folder)
{
    m_storage.setStoragePath(folder);
    // Brings back the payments saved by an earlier run. The list is replaced as a whole, so this
    // has to happen before any payment is added.
    m_payments = m_storage.paymentList();
}

void Module::setTerminalId(int id)
{
    m_storage.setTerminalId(id);
    m_client.setTerminalId(id);
    // The request starts right here with the settings the client has at that moment, so server,
    // certificates and timeout belong before the terminal id. If the client is busy, nothing is
    // queued.
    processActionGetTerminalInfo();
}

// Null is accepted and detaches the screen; the other methods test mainWidget before using it, so
// the module can work without one.
void Module::setMainWidget(MainWidget *widget)
{
    mainWidget = widget;
    if (!widget)
        return;
    connect(widget, &MainWidget::signalLogin, this, [this](const QString &code, int type) { slotLogin(code, type); });
    // The models are made for the first widget and reused for later ones. They are children of the
    // module, not of the widget, so they survive a change of screen.
    if (!m_templateModel) {
        m_templateModel = new TemplateModel(this, this);
        m_templateProxy = new TemplateProxyModel(this);
        m_templateProxy->setSourceModel(m_templateModel);
    }
    widget->setTemplateModel(m_templateProxy);
    widget->setAuthModel(authMethods.model());
    widget->setPaymentAmount(&m_amount);
    widget->setConfirmationSource(&m_amount);
    connect(widget, &MainWidget::signalAffirm, this, &Module::slotWidgetAffirm);
    connect(widget, &MainWidget::signalReject, this, &Module::slotWidgetReject);
    connect(widget, &MainWidget::signalTemplateChosenIndex, this, &Module::slotTemplateChosenIndex);
    connect(widget, &MainWidget::signalCategoryChosen, this, &Module::slotCategoryChosen);
    connect(widget, &MainWidget::signalProviderChosen, this, &Module::slotProviderChosen);
}

// Model and proxy are created together on the first call, so a non-null m_categoryModel also means
// that the proxy exists. Until then slotCategoryDataChanged() finds null pointers and does
// nothing.
QSortFilterProxyModel *Module::categoryModel()
{
    if (!m_categoryModel) {
        m_categoryModel = new ProviderCategoryModel(&m_storage, this);
        m_categoryProxy = new ProviderCategoryProxyModel(this);
    }
    m_categoryProxy->setSourceModel(m_categoryModel);
    m_categoryProxy->sort(0, Qt::AscendingOrder);
    return m_categoryProxy;
}

QSortFilterProxyModel *Module::providerModel()
{
    if (!m_providerModel) {
        m_providerModel = new ProviderModel(&m_storage, this);
        m_providerProxy = new ProviderProxyModel(this);
    }
    m_providerProxy->setSourceModel(m_providerModel);
    m_providerProxy->setFilterRole(34);
    // Lets the proxy sort and filter again by itself when the source rows change.
    m_providerProxy->setDynamicSortFilter(true);
    m_providerProxy->sort(0, Qt::AscendingOrder);
    return m_providerProxy;
}

void Module::enableLoginInput(bool on)
{
    if (!mainWidget)
        return;
    mainWidget->setLoginEnabled(on);
    // Clearing on enable keeps the code typed by the previous customer from showing up at the next
    // login.
    if (on)
        mainWidget->inputLine()->clear();
}

QString Module::terminalInfoText(bool withoutPrintInfo) const
{
    QString text;
    if (!withoutPrintInfo)
        text += terminalInfo.printInfo;
    text += tr("\nТерминал: %1").arg(terminalId());
    text += tr("\nАдрес: %1, %2, %3").arg(terminalInfo.region, terminalInfo.city, terminalInfo.address);
    text += tr("\nСправочная служба: %1").arg(terminalInfo.operatorPhone);
    return text;
}

CashCurrency Module::minimumSumAmount() const
{
    return CashCurrency(qint64(terminalInfo.minSum * 100));
}

// --- requests ---------------------------------------------------------------

bool Module::clientIsBusy(const char *function) const
{
    // Logged under the caller's name, so the log tells which request was attempted.
    log(LOG_DEBG, QStringLiteral("enter"), function);
    if (!m_client.isBusy())
        return false;
    log(LOG_DEBG, QStringLiteral("client is busy"), function);
    return true;
}

// As in the other request methods, && keeps the client untouched while it is busy. False means
// that no request was started, so no answer will follow from this call.
bool Module::processActionGetTerminalInfo()
{
    return !clientIsBusy("processActionGetTerminalInfo") && m_client.getTerminalInfo();
}

bool Module::processActionGetTemplates()
{
    return !clientIsBusy("processActionGetTemplates")
        && m_client.getPaymentTemplates(CustomerAuth{customerCode, customerCodeType});
}

bool Module::processActionCreateCustomerSpace()
{
    return !clientIsBusy("processActionCreateCustomerSpace")
        && m_client.createCustomerSpace(CustomerAuth{customerCode, customerCodeType});
}

bool Module::processActionDeletePaymentTemplate()
{
    return !clientIsBusy("processActionDeletePaymentTemplate")
        && m_client.deletePaymentTemplate(CustomerAuth{customerCode, customerCodeType}, currentTemplate.templateId);
}

// Sends newTemplate, filled by slotProviderChosen(), and not currentTemplate, which holds the one
// picked or shown.
bool Module::processActionCreatePaymentTemplate()
{
    return !clientIsBusy("processActionCreatePaymentTemplate")
        && m_client.createPaymentTemplate(CustomerAuth{customerCode, customerCodeType}, newTemplate);
}

bool Module::processActionCreatePayment()
{
    return !clientIsBusy("processActionCreatePayment")
        && m_client.createPayment(CustomerAuth{customerCode, customerCodeType}, currentPayment);
}

bool Module::processActionGetPaymentFee()
{
    return !clientIsBusy("processActionGetPaymentFee") && m_client.getPaymentFee(currentPayment.feeQuery);
}

bool Module::processActionCommitPayments()
{
    // The cursor is checked too, since it stands at the list's end once a round is over and at()
    // needs a valid index.
    if (clientIsBusy("processActionCommitPayments") || paymentCursor >= m_payments.size())
        return false;
    const qint64 id = m_payments.at(paymentCursor).paymentId;
    // The round's end asks the states of commits left without one.
    return round == Round::CommitState ? m_client.getPaymentState(id) : m_client.commitPayment(id);
}

bool Module::processActionGetPaymentStates()
{
    if (clientIsBusy("processActionGetPaymentStates") || paymentCursor >= m_payments.size())
        return false;
    // Does not move the cursor; slotGetPaymentStateFinished() does that when the answer arrives.
    return m_client.getPaymentState(m_payments.at(paymentCursor).paymentId);
}

bool Module::processActionGetMobileOperator()
{
    return !clientIsBusy("processActionGetMobileOperator") && m_client.getMobileOperator(accountNumber);
}

void Module::cancelRequest()
{
    log(LOG_DEBG, QStringLiteral("enter"), "cancelRequest");
    m_client.cancel();
}

void Module::post(EventId event, const QString &text)
{
    m_controller.processEvent(event, text);
}

// Turns a client result into one of three events, with an unknown customer kept apart from other
// failures. Slots call it last, because the event may start the next step, which reads the data
// they have just stored.
void Module::processResult(Client::ErrorType result)
{
    if (result == Client::CET_NO_ERROR) {
        post(EVENT_NO_ERROR);
    } else if (result == Client::CET_CUSTOMER_NOT_FOUND) {
        post(EVENT_CUST_AUTH_FAIL);
    } else {
        log(LOG_DEBG, QStringLiteral("result: %1").arg(errorText()), "processResult");
        post(EVENT_UNKNOWN_ERROR);
    }
}

// --- the screen -------------------------------------------------------------

void Module::showPage(int page)
{
    if (!mainWidget)
        return;
    // Relies on the page constants being ordered: anything outside the range from PAGE_TEMPLATES
    // to PAGE_PROVIDERS becomes the login page, with its input cleared.
    if (page < MainWidget::PAGE_TEMPLATES || page > MainWidget::PAGE_PROVIDERS) {
        mainWidget->inputLine()->clear();
        page = MainWidget::PAGE_LOGIN;
    }
    mainWidget->showPage(page);
}

void Module::setWaitText(const QString &text)
{
    if (mainWidget)
        mainWidget->setWaitText(text);
}

void Module::setMessage(const QString &text)
{
    // messageLogText, when set, replaces the text in the log only; the screen still gets the full
    // message. slotLogin() uses this to mask a customer code.
    log(LOG_INFO, QStringLiteral("ErrorMessage: %1").arg(messageLogText.isEmpty() ? text : messageLogText),
        "setMessage");
    if (mainWidget)
        mainWidget->setMessage(text);
}

void Module::slotWidgetAffirm()
{
    post(EVENT_ENTER);
}

void Module::slotWidgetReject()
{
    post(EVENT_CANCEL);
}

void Module::slotCategoryDataChanged()
{
    // The storage can report changes before categoryModel() has been called, so both pointers may
    // still be null.
    if (m_categoryModel)
        m_categoryModel->reset();
    if (m_categoryProxy)
        m_categoryProxy->invalidate();
}

void Module::slotProviderDataChanged()
{
    if (m_providerModel)
        m_providerModel->reset();
    if (m_providerProxy)
        m_providerProxy->invalidate();
    if (mainWidget)
        mainWidget->selectProviderRow(0);
}

// --- terminal, login and templates ------------------------------------------

void Module::slotGetTerminalInfoFinished(Client::ErrorType result)
{
    // Its event goes first: what the engine starts on the news must not
    // take it for the answer to a request of its own.
    processResult(result);
    if (result == Client::CET_NO_ERROR) {
        // Runs on success only, so a failed request keeps the terminal info received earlier.
        terminalInfo = m_client.terminalInfo();
        m_storage.checkRefresh();
        emit terminalInfoUpdated();
    }
}

// The type sent by the widget is ignored: authMethods.classify() derives it from the code itself.
// The customer fields are set before EVENT_ENTER, because the requests that follow read them.
void Module::slotLogin(const QString &code, int)
{
    // No new payment while an earlier one is not settled.
    if (m_controller.currentStateId() == STATE_PASSIVE && resolveRegisteredPayments())
        return;
    // Without a terminal id the login is refused, but the info is requested again so that a later
    // attempt can succeed.
    if (terminalId() == 0) {
        post(EVENT_INVALID_AUTH_CREDENTIALS, tr("Невозможно авторизоваться, т.к. информация о терминале еще не получена"));
        processActionGetTerminalInfo();
        return;
    }
    // The previous customer's templates go before the new code is stored, so they cannot appear
    // under the new login.
    clearTemplates();
    resetTemplateModels();
    const CustomerAuth auth = authMethods.classify(code);
    customerCode = auth.code;
    customerCodeType = auth.type;
    // Customer codes reach the log masked.
    log(LOG_INFO,
        QStringLiteral("Authentication: code[%1], type:%2").arg(maskCustomerCode(auth.code)).arg(auth.type),
        "slotLogin");
    // Codes are turned down locally only in this mode. Otherwise even an Unknown type goes on to
    // EVENT_ENTER. An Ambiguous type is refused just when its code is empty.
    if (skipServerValidation) {
        if (auth.type == CustomerAuth::Unknown) {
            // Long input is cut for the page: 16 characters show as the first 13 followed by
            // "...", while 13 or fewer are shown whole.
            const QString shown = code.size() > 13 ? code.left(13) + QStringLiteral("...") : code;
            const QString text = tr("Невозможно авторизоваться с введенными данными:\n[%1]");
            // The page shows the code; the log gets it masked.
            messageLogText = text.arg(maskCustomerCode(shown));
            post(EVENT_INVALID_AUTH_CREDENTIALS, text.arg(shown));
            // Must be emptied after the event, or setMessage() would log this text in place of
            // every later message.
            messageLogText.clear();
            return;
        }
        if (auth.type == CustomerAuth::Ambiguous && auth.code.isEmpty()) {
            post(EVENT_INVALID_AUTH_CREDENTIALS,
                 tr("Невозможно определить способ авторизации, обратитесь в службу поддержки"));
            return;
        }
    }
    post(EVENT_ENTER);
}

// Call it after the list has changed and with templatesLock released, because templateCount() and
// templateAt() take that lock to read rows.
void Module::resetTemplateModels()
{
    if (m_templateModel)
        m_templateModel->reset();
    if (m_templateProxy)
        m_templateProxy->setSourceModel(m_templateModel);
}

void Module::clearTemplates()
{
    QWriteLocker lock(&templatesLock);
    templates.clear();
}

// Sorts while the write lock is held, so readers do not see a half-ordered list. Row numbers from
// before the call no longer fit.
void Module::setTemplates(const QList<PaymentTemplate> &list)
{
    QWriteLocker lock(&templatesLock);
    templates = list;
    std::sort(templates.begin(), templates.end(), PaymentTemplate::lessByName);
}

// Any entry with the same templateId is removed before the append, so ids stay unique: storing id
// 7 under a new name replaces the old entry and moves it to its sorted place.
void Module::putTemplate(const PaymentTemplate &t)
{
    QWriteLocker lock(&templatesLock);
    templates.erase(std::remove_if(templates.begin(), templates.end(),
                                   [&t](const PaymentTemplate &e) { return e.templateId == t.templateId; }),
                    templates.end());
    templates.append(t);
    std::sort(templates.begin(), templates.end(), PaymentTemplate::lessByName);
}

void Module::slotGetPaymentTemplatesFinished(Client::ErrorType result)
{
    if (result == Client::CET_NO_ERROR) {
        // Stored before the event is posted, so hasTemplates() already tells about this customer
        // when the state machine acts on it.
        setTemplates(m_client.paymentTemplates());
        resetTemplateModels();
    }
    processResult(result);
}

void Module::slotCreatePaymentTemplateFinished(Client::ErrorType result)
{
    const QList<PaymentTemplate> reply = m_client.paymentTemplates();
    if (result == Client::CET_NO_ERROR && !reply.isEmpty()) {
        // The payment under way takes over the id the service gave its template. An empty reply
        // changes nothing here, yet the result is still posted.
        currentPayment.paymentTemplate.templateId = reply.first().templateId;
        putTemplate(reply.first());
        resetTemplateModels();
    }
    processResult(result);
}

void Module::slotDeletePaymentTemplateFinished(Client::ErrorType result)
{
    processResult(result);
}

void Module::slotCreateCustomerSpaceFinished(Client::ErrorType result)
{
    processResult(result);
}

int Module::templateCount() const
{
    QReadLocker lock(&templatesLock);
    return templates.size();
}

// Returns a copy, so the caller may keep it after the lock is gone. A row out of range gives a
// default template instead of failing.
PaymentTemplate Module::templateAt(int row) const
{
    QReadLocker lock(&templatesLock);
    return row >= 0 && row < templates.size() ? templates.at(row) : PaymentTemplate();
}

bool Module::hasTemplates() const
{
    return templateCount() > 0;
}

// Restrictions apply in extended mode only, where the payment comes out of the change. The first
// reason found is reported through failure, which may be null and stays untouched when the
// template is usable.
bool Module::isUsableInMode(const PaymentTemplate &t, const Provider &p, QString *failure) const
{
    if (!extendedMode)
        return true;
    const char *reason = nullptr;
    // value() counts kopecks and the provider's limits are in rubles: a remaining change of 4550
    // is 45.50 and falls short of a minimum of 50.
    if (remainingChange().value() / 100.0 < p.min)
        reason = kChangeBelowMinimum;
    else if (t.amountIsFixed)
        reason = "Шаблон с фиксированнной суммой";
    else if (lacksIncludedFee(p))
        reason = kFeeNotIncluded;
    else if (p.step > 0.01)
        reason = kStepAboveKopeck;
    if (reason && failure)
        *failure = inMode(reason);
    return !reason;
}

bool Module::isTemplateUnusable(int row) const
{
    const PaymentTemplate t = templateAt(row);
    Provider p;
    if (!t.errorMessage.isEmpty() || !m_storage.findProvider(t.providerId, p) || p.hasEmptyAmountRange())
        return true;
    // Only a yes or no is needed for the row, so no failure text is requested.
    return !isUsableInMode(t, p, nullptr);
}

void Module::slotTemplateChosenIndex(int row)
{
    chosenTemplateIndex = -1;
    currentTemplate = PaymentTemplate();
    Provider provider;
    ProviderCategory category;
    const int size = templateCount();
    const int index = m_templateProxy ? sourceRowOf(m_templateProxy, row) : -1;
    // A row that maps to no stored template is a command row: row 0 asks for a new template, any
    // other for deletion. Without a proxy the index is -1 and the same rule applies.
    if (index < 0 || index >= size) {
        post(row == 0 ? EVENT_CREATE_TEMPLATE : EVENT_DELETE_TEMPLATE);
        return;
    }
    chosenTemplateIndex = index;
    currentTemplate = templateAt(index);
    log(LOG_DEBG, QStringLiteral("[%1] TemplateId:%2").arg(currentTemplate.name).arg(currentTemplate.templateId),
        "slotTemplateChosenIndex");
    // The checks are skipped while choosing a template to delete, so one whose provider has gone
    // can still be removed. Provider and category then stay empty in currentPayment.
    if (m_controller.currentStateId() != STATE_CHOOSE_TEMPLATE_FOR_DELETE) {
        QString failure;
        // The order of the chain matters: the category lookup needs the provider found just before
        // it. isUsableInMode() fills failure itself when it returns false, and the template's own
        // error is looked at only when it returns true.
        if (!m_storage.findProvider(currentTemplate.providerId, provider))
            failure = inMode(kTemplateProviderMissing);
        else if (!m_storage.findCategory(provider.categoryId, category))
            failure = inMode(kTemplateCategoryMissing);
        else if (provider.hasEmptyAmountRange())
            failure = tr(kEmptyAmountRange);
        else if (isUsableInMode(currentTemplate, provider, &failure) && !currentTemplate.errorMessage.isEmpty())
            failure = QStringLiteral(":\n%1").arg(currentTemplate.errorMessage);
        if (!failure.isEmpty()) {
            // A refused template must not remain current, since later steps take name, id and
            // account from it.
            currentTemplate = PaymentTemplate();
            post(EVENT_INVALID_TEMPLATE_CHOSEN, failure);
            return;
        }
    }
    currentPayment = Payment(currentTemplate.accountNumber, provider, category, currentTemplate, currentTemplate.amount);
    log(LOG_DEBG,
        QStringLiteral("[%1] TemplateId:%2 amount:%3")
            .arg(currentTemplate.name)
            .arg(currentTemplate.templateId)
            .arg(moneyFromDouble(currentTemplate.amount).toString()),
        "slotTemplateChosenIndex");
    if (currentTemplate.amountIsFixed) {
        // No amount page on this road: the confirmation must show this
        // payment, not the one entered before.
        m_amount.setPayment(currentPayment, changeLimit());
        post(EVENT_CHOSEN_TEMPLATE_FIXED_AMOUNT);
    } else {
        post(EVENT_CHOSEN_TEMPLATE);
    }
}

// With a screen the page switches the mode; the proxy is set directly only when there is no
// screen.
void Module::setTemplateDeleteMode(bool on)
{
    if (mainWidget)
        mainWidget->templatePage()->setDeleteMode(on);
    else if (m_templateProxy)
        m_templateProxy->setDeleteMode(on);
}

void Module::selectTemplateRow(int row)
{
    if (mainWidget)
        mainWidget->selectTemplateRow(row);
}

void Module::askDeleteConfirmation()
{
    if (mainWidget)
        mainWidget->setDeleteQuestion(tr("Подтвердите удаление шаблона"), currentTemplate.name, tr("Удалить шаблон"),
                                      tr("Отменить удаление"));
}

void Module::removeCurrentTemplate()
{
    {
        // The inner block ends the lock before the models are reset; reading rows during the reset
        // while it was still held would block on the same lock.
        QWriteLocker lock(&templatesLock);
        // The index is a position in templates, not a row on the page, and holds only as long as
        // the list is not sorted again. Setting it to -1 afterwards makes a repeated call remove
        // nothing.
        if (chosenTemplateIndex >= 0 && chosenTemplateIndex < templates.size())
            templates.removeAt(chosenTemplateIndex);
        chosenTemplateIndex = -1;
        currentTemplate = PaymentTemplate();
    }
    resetTemplateModels();
}

// --- category, provider, amount, fee, creation ------------------------------

int Module::sourceRowOf(const QAbstractProxyModel *proxy, int row)
{
    // Without a proxy the page shows the catalogue's own rows.
    return proxy ? proxy->mapToSource(proxy->index(row, 0)).row() : row;
}

void Module::resetCategoryPage()
{
    if (mainWidget)
        mainWidget->resetCategoryPage();
}

// Expects the storage filters to be set already. The models are read again before the event, so
// the provider page opens on the filtered list.
void Module::showProvidersOfCategory()
{
    if (m_providerModel)
        m_providerModel->reset();
    if (m_providerProxy)
        m_providerProxy->invalidate();
    if (mainWidget)
        mainWidget->selectProviderRow(0);
    post(EVENT_CATEGORY_CHOSEN);
}

void Module::slotCategoryChosen(const QString &account, int row)
{
    // An empty account posts no event, so the state machine stays where it is and waits for
    // another entry.
    if (account.isEmpty()) {
        m_storage.setProviderHeader(QString());
        log(LOG_DEBG, QStringLiteral("accountNumber is Empty"), "slotCategoryChosen");
        return;
    }
    accountNumber.clear();
    m_storage.clearFilters();
    const int sourceRow = sourceRowOf(m_categoryProxy, row);
    const ProviderCategory category = m_storage.categoryAt(sourceRow);
    // The id "-1" counts as no category: the filter is left unset, and only the account narrows
    // the list.
    if (row >= 0 && sourceRow >= 0 && category.id != QLatin1String("-1")) {
        m_storage.setCategoryFilter(category.id);
        log(LOG_DEBG, QStringLiteral("Category chosen ID:%1").arg(category.id), "slotCategoryChosen");
    } else {
        log(LOG_DEBG, QStringLiteral("Category not chosen : index = %1").arg(row), "slotCategoryChosen");
    }
    accountNumber = account;
    m_storage.setProviderHeader(tr("Лицевой счет : %1").arg(account));
    m_storage.setAccountFilter(account);
    // Matches ten digits, bare or after 8 or +7. Eleven digits starting with 7 but lacking the
    // plus do not match and are treated as an ordinary account.
    static const QRegularExpression mobile(QStringLiteral("^(8|\\+7)?\\d{10}$"));
    // For a mobile number the list is not refreshed here; the event comes first, so that the
    // operator can be looked up and set as a filter.
    if (mobile.match(account).hasMatch())
        post(EVENT_MNP_PROVIDER);
    else
        showProvidersOfCategory();
}

void Module::slotGetMobileOperatorFinished(Client::ErrorType result)
{
    // On an error no operator filter is set, and the event tells the state machine about the
    // failure.
    if (result == Client::CET_NO_ERROR)
        m_storage.setOperatorFilter(m_client.mobileOperatorProviderId());
    processResult(result);
}

void Module::slotProviderChosen(int row)
{
    if (row < 0)
        return;
    // Emptied before any check, so a refused choice does not leave the template of an earlier
    // provider ready to be created.
    newTemplate = PaymentTemplate();
    const int sourceRow = sourceRowOf(m_providerProxy, row);
    // The list can shrink between drawing the page and the choice, so the mapped row is checked
    // against the current count.
    if (sourceRow < 0 || sourceRow >= m_storage.providerCount())
        return;
    const Provider provider = m_storage.providerAt(sourceRow);
    ProviderCategory category;
    if (!m_storage.findCategory(provider.categoryId, category)) {
        currentTemplate = PaymentTemplate();
        post(EVENT_INVALID_PROVIDER_CHOSEN, inMode(kTemplateCategoryMissing));
        return;
    }
    if (!provider.hasOnePaymentProperty) {
        log(LOG_DEBG, QStringLiteral("Provider [%1] hasOnePaymentProperty:false").arg(provider.name),
            "slotProviderChosen");
        post(EVENT_INVALID_PROVIDER_CHOSEN,
             tr(":\nНа данном терминале создание шаблонов с количеством реквизитов более одного невозможно"));
        return;
    }
    if (provider.hasEmptyAmountRange()) {
        log(LOG_DEBG,
            QStringLiteral("Provider [%1] max %2 below min %3")
                .arg(provider.name, moneyFromDouble(provider.max).toString(), moneyFromDouble(provider.min).toString()),
            "slotProviderChosen");
        post(EVENT_INVALID_PROVIDER_CHOSEN, tr(kEmptyAmountRange));
        return;
    }
    // The same limits as in isUsableInMode(), except the fixed amount, which a template not yet
    // created does not have. The log line is chosen along with the reason.
    if (extendedMode) {
        const char *reason = nullptr;
        QString line;
        if (remainingChange().value() / 100.0 < provider.min) {
            reason = kChangeBelowMinimum;
            line = QStringLiteral("Provider [%1] minSum larger than change");
        } else if (lacksIncludedFee(provider)) {
            reason = kFeeNotIncluded;
            line = QStringLiteral("Provider [%1] isFeeincluded:false");
        } else if (provider.step > 0.01) {
            reason = kStepAboveKopeck;
            line = QStringLiteral("Provider [%1] stepSum larger than 0.01");
        }
        if (reason) {
            log(LOG_DEBG, line.arg(provider.name), "slotProviderChosen");
            post(EVENT_INVALID_PROVIDER_CHOSEN, inMode(reason));
            return;
        }
    }
    QString converted;
    // The typed number is replaced only when the masks report a conversion; otherwise it goes on
    // as entered.
    if (m_storage.applyInputMasks(converted, provider.accountMask, provider.userInputMask))
        accountNumber = converted;
    currentTemplate = PaymentTemplate();
    // Builds a display name from the first eight characters of the provider's name: "Electricity"
    // with account 12345 gives "Electric 12345".
    currentTemplate.name = QStringLiteral("%1 %2").arg(provider.name.left(8), accountNumber);
    currentTemplate.providerId = provider.id;
    currentTemplate.accountNumber = accountNumber;
    currentTemplate.isFeeIncluded = provider.isFeeIncluded;
    currentTemplate.zeroFee = provider.zeroFee;
    log(LOG_DEBG, QStringLiteral("Provider [%1] chosen, accountNumber:%2").arg(provider.name, accountNumber),
        "slotProviderChosen");
    newTemplate.providerId = provider.id;
    newTemplate.accountNumber = accountNumber;
    newTemplate.amount = 0.0;
    newTemplate.isFeeIncluded = provider.isFeeIncluded;
    // The amount starts at zero and is filled in by setCurrentPaymentAmount() once the customer
    // has entered it.
    currentPayment = Payment(newTemplate.accountNumber, provider, category, newTemplate, 0.0);
    post(EVENT_PROVIDER_CHOSEN);
}

void Module::prepareAmountEntry()
{
    if (mainWidget)
        mainWidget->resetAmountEntry();
    // Takes provider limits and available change from the current payment, so currentPayment must
    // be complete before this call.
    m_amount.setPayment(currentPayment, changeLimit());
}

// Returns the provider's zeroFee flag, not success. The old fee is dropped first, because it was
// worked out for an earlier amount.
bool Module::setCurrentPaymentAmount()
{
    log(LOG_INFO, QStringLiteral("Set Payment amount : %1").arg(m_amount.currentAmount().toString()),
        "setCurrentPaymentAmount");
    currentPayment.fee = CashCurrency();
    currentPayment.setAmount(m_amount.currentAmount());
    return currentPayment.provider.zeroFee;
}

void Module::slotGetPaymentFeeFinished(Client::ErrorType result)
{
    if (result == Client::CET_NO_ERROR)
        currentPayment.fee = CashCurrency(qint64(m_client.fee() * 100 + 0.005));
    processResult(result);
}

void Module::preparePaymentConfirmation()
{
    // The confirmation page reads from m_amount, so the fee has to be copied there as well.
    m_amount.setFee(currentPayment.fee);
    const QString slip = currentPayment.slipText(Payment::SlipDocument);
    if (m_printSlipMode == 2 || (m_printSlipMode == 1 && m_controller.isNewTemplate()))
        emit startSlipPrint(slip);
}

void Module::slotCreatePaymentFinished(Client::ErrorType result)
{
    if (result == Client::CET_NO_ERROR) {
        const PaymentState state = m_client.paymentState();
        // The id is needed for every later commit or state request, so it is stored before the
        // event moves things on.
        currentPayment.paymentId = state.paymentId;
        currentPayment.state = state;
    }
    processResult(result);
}

// Empty unless the service reported the payment as failed; a failure without a text gets a general
// one, so the two cases can be told apart.
QString Module::currentPaymentErrorText() const
{
    if (currentPayment.state.state != PaymentState::kFailed)
        return QString();
    return currentPayment.state.resultText.isEmpty() ? tr("Неизвестная ошибка") : currentPayment.state.resultText;
}

// --- the receipt's payments -------------------------------------------------

void Module::savePayments()
{
    // Writes the whole list. Methods that change m_payments or its flags call it, so the file
    // matches memory if the program stops.
    m_storage.savePaymentList(m_payments);
}

bool Module::setMode(const CashCurrency &total, const CashCurrency &given)
{
    const CashCurrency minimum = minimumSumAmount();
    // Extended mode needs change of at least the terminal's minimum. With a total of 500 and a
    // minimum of 10, 505 given stays simple, while 510 is extended with a change limit of 10.00.
    // Zero given means simple mode.
    extendedMode = given != CashCurrency() && !(given < total + minimum);
    m_receiptTotal = total;
    if (!extendedMode) {
        m_cashGiven = CashCurrency();
        m_storage.setChangeLimit(0);
        log(LOG_INFO, QStringLiteral("SET SIMPLE MODE"), "setMode");
    } else {
        m_cashGiven = given;
        m_storage.setChangeLimit((given - total).value() / 100.0);
        log(LOG_INFO,
            QStringLiteral("SET EXTENDED MODE total amt:%1, got amt:%2").arg(total.toString(), given.toString()),
            "setMode");
    }
    return extendedMode;
}

void Module::reset()
{
    log(LOG_DEBG, QStringLiteral("enter"), "reset");
    customerCode.clear();
    customerCodeType = CustomerAuth::Unknown;
    chosenTemplateIndex = -1;
    currentTemplate = PaymentTemplate();
    newTemplate = PaymentTemplate();
    accountNumber.clear();
    currentPayment = Payment();
    // A request about the payments under way goes on: its answer settles
    // them, and the screen shows it running until then.
    const StateId state = m_controller.currentStateId();
    // Read before anything is dropped, and used twice below: a running round still needs both its
    // list and its state.
    const bool asking = state == STATE_GET_PAYMENT_STATE || state == STATE_COMMIT_PAYMENT;
    // Registered payments wait for their commit or refund.
    if (!asking)
        dropUnregisteredPayments();
    extendedMode = false;
    clearTemplates();
    resetTemplateModels();
    m_receiptTotal = CashCurrency();
    m_cashGiven = CashCurrency();
    if (!asking)
        m_controller.reset();
}

void Module::closeCheque()
{
    post(EVENT_CLOSE_CHEQUE);
}

// Looks at stateReceived, not at the committed flag: it is true as long as some payment has had no
// answer in a state check.
bool Module::hasUncommittedPayments() const
{
    return std::any_of(m_payments.begin(), m_payments.end(), [](const Payment &p) { return !p.stateReceived; });
}

void Module::dropUnregisteredPayments()
{
    const int before = m_payments.size();
    // Runs from the end, so a removal does not shift the entries still to be visited. Each dropped
    // payment also leaves the receipt total.
    for (int i = m_payments.size() - 1; i >= 0; --i)
        if (!m_payments.at(i).registered) {
            m_receiptTotal = m_receiptTotal - m_payments.at(i).chargedSum();
            m_payments.remove(i);
        }
    // An already empty list is written as well, which clears whatever the file still held.
    if (before != m_payments.size() || before == 0)
        savePayments();
}

void Module::onPaymentRegistered(bool registered)
{
    // Any receipt's end is told; while payments are being asked about it
    // answers none of those requests.
    const StateId state = m_controller.currentStateId();
    if (state == STATE_COMMIT_PAYMENT || state == STATE_GET_PAYMENT_STATE)
        return;
    // A sale line refused: its payment, and any other the receipt lost with
    // it, must not be committed by a later close. A failed close keeps its
    // lines, and so its payments.
    if (!registered && state != STATE_CLOSE_CHEQUE)
        dropUnregisteredPayments();
    // The event goes out after the drop, so the state machine sees the list without the refused
    // payments.
    post(registered ? EVENT_NO_ERROR : EVENT_UNKNOWN_ERROR);
}

// Afterwards hasUncommittedPayments() is true again for any non-empty list, so the states get
// asked anew.
void Module::clearStateReceived()
{
    for (Payment &p : m_payments)
        p.stateReceived = false;
    savePayments();
}

// From here on dropUnregisteredPayments() passes these payments over. They leave through a commit,
// a refund or an explicit removal, and after a restart resolveRegisteredPayments() picks them up.
void Module::markPaymentsRegistered()
{
    for (Payment &p : m_payments)
        p.registered = true;
    savePayments();
}

// Registered payments stay in the list.
void Module::clearPayments()
{
    dropUnregisteredPayments();
}

void Module::clearRefundedPayments(const QStringList &returnLines)
{
    QStringList lines = returnLines;
    const int before = m_payments.size();
    for (int i = m_payments.size() - 1; i >= 0; --i)
        if (lines.removeOne(m_payments.at(i).slipText(Payment::ReturnLine)))
            m_payments.remove(i);
    if (m_payments.size() != before)
        savePayments();
}

// False means nothing is left over and the login may go on. Otherwise the states are asked without
// sending commits again, as an earlier commit may already have gone through.
bool Module::resolveRegisteredPayments()
{
    if (!hasRegisteredPayments())
        return false;
    paymentCursor = 0;
    awaitingState.clear();
    unconfirmed.clear();
    for (const Payment &p : m_payments)
        if (p.registered)
            awaitingState.insert(p.paymentId);
    round = Round::CommitState;
    // The cursor must stand on a registered payment before the event, because the request started
    // by it reads the payment there.
    seekAwaitingPayment();
    m_controller.processEvent(EVENT_CHECK_PAYMENTS);
    return true;
}

bool Module::hasRegisteredPayments() const
{
    return std::any_of(m_payments.begin(), m_payments.end(), [](const Payment &p) { return p.registered; });
}

// The index must be valid. Saving is left to the caller, so removeFailedPayments() can remove
// several and write once.
void Module::removeAt(int index)
{
    const Payment p = m_payments.at(index);
    emit signalPaymentRemoved(p.slipText(Payment::ReceiptLine));
    m_receiptTotal = m_receiptTotal - p.chargedSum();
    m_payments.remove(index);
}

void Module::removePayment(const QString &text)
{
    // Payments are recognised by their receipt text; when two have the same text, the first one
    // goes.
    for (int i = 0; i < m_payments.size(); ++i)
        if (m_payments.at(i).slipText(Payment::ReceiptLine) == text) {
            removeAt(i);
            savePayments();
            return;
        }
}

// Works because addCurrentPayment() registers the sale under the same receipt line that
// removePayment() compares with.
void Module::removePaymentOfItem(const ReceiptItem &item)
{
    removePayment(item.goods.name);
}

// The payment is in the list and saved before the signal asks for the sale line, so a refusal
// arriving at onPaymentRegistered() finds it there and can drop it.
void Module::addCurrentPayment()
{
    m_receiptTotal = m_receiptTotal + currentPayment.chargedSum();
    m_payments.append(currentPayment);
    savePayments();
    emit registerPayment(currentPayment.slipText(Payment::ReceiptLine), currentPayment.chargedSum(), false);
}

bool Module::startPaymentIteration()
{
    paymentCursor = 0;
    awaitingState.clear();
    unconfirmed.clear();
    // The state tells which round this is, so call this while the machine is still in it: closing
    // the receipt commits, any other state checks. False means there is nothing to walk through.
    const bool closed = m_controller.currentStateId() == STATE_CLOSE_CHEQUE;
    round = closed ? Round::Commit : Round::StateCheck;
    return !m_payments.isEmpty();
}

bool Module::hasMorePayments() const
{
    // Each answer either moves the cursor or shortens the list, so the round comes to an end.
    return paymentCursor < m_payments.size();
}

void Module::slotGetPaymentStateFinished(Client::ErrorType result)
{
    if (paymentCursor >= m_payments.size())
        return;
    if (round == Round::CommitState) {
        finishCommitState(m_client.paymentAnswer(), m_client.paymentState());
        processResult(result);
        return;
    }
    // The cursor moves before the event is posted, since the event may start the request for the
    // next payment at once.
    Payment &p = m_payments[paymentCursor++];
    p.state = m_client.paymentState();
    // Set whatever the result was: it marks the payment as answered, not as good.
    p.stateReceived = true;
    processResult(result);
}

void Module::slotCommitPaymentFinished(Client::ErrorType result)
{
    if (paymentCursor >= m_payments.size())
        return;
    const PaymentState state = m_client.paymentState();
    const Client::PaymentAnswer answer = m_client.paymentAnswer();
    if (answer == Client::AnsweredWithState && state.committed) {
        // The cursor stays, as the next payment slides into this place. Take A, B, C: A is
        // committed, B refused, C unanswered. The list becomes B, C, and C alone waits for its
        // state.
        m_payments.remove(paymentCursor);
    } else {
        Payment &p = m_payments[paymentCursor++];
        p.state = state;
        if (!toldNotCommitted(answer, state))
            awaitingState.insert(p.paymentId);
    }
    savePayments();
    // The commit round is over but some outcomes are open, so a second walk asks for their states.
    // In the example the cursor restarts at 0 and skips B to stop at C.
    if (paymentCursor >= m_payments.size() && !awaitingState.isEmpty()) {
        round = Round::CommitState;
        paymentCursor = 0;
        seekAwaitingPayment();
    }
    processResult(result);
}

void Module::seekAwaitingPayment()
{
    // Ends at the list's size when nobody is waiting, which hasMorePayments() reads as the end of
    // the round.
    while (paymentCursor < m_payments.size() && !awaitingState.contains(m_payments.at(paymentCursor).paymentId))
        ++paymentCursor;
}

// The service may hold a payment committed whatever its error says: only a
// state that says "not committed" refunds it. Anything else (no answer, an
// error code, no state in the answer) keeps it registered, to be asked again.
void Module::finishCommitState(Client::PaymentAnswer answer, const PaymentState &state)
{
    // Taken first, because the payment may be removed below. Dropping it from awaitingState means
    // each payment is asked once per round, even without a usable answer.
    const qint64 id = m_payments.at(paymentCursor).paymentId;
    awaitingState.remove(id);
    if (answer == Client::AnsweredWithState && state.committed) {
        m_payments.remove(paymentCursor);
    } else {
        if (toldNotCommitted(answer, state))
            m_payments[paymentCursor].state = state;
        else
            unconfirmed.insert(id);
        ++paymentCursor;
    }
    savePayments();
    seekAwaitingPayment();
}

// Needs an answer carrying a state, the committed flag off, and a state different from the default
// one. A timeout or an empty element fails this, and the payment is treated as open rather than
// refused.
bool Module::toldNotCommitted(Client::PaymentAnswer answer, const PaymentState &state)
{
    // An element without a state is no answer about the payment.
    return answer == Client::AnsweredWithState && !state.committed && state.state != PaymentState().state;
}

// The last three values go into one arg() call, so a percent sign with a digit inside a name or an
// error text is not taken for a placeholder.
QString Module::failedPaymentsText() const
{
    QString text;
    for (const Payment &p : m_payments)
        if (p.state.state == PaymentState::kFailed)
            text += QStringLiteral("№%1 (%2 %3):\n%4\n")
                        .arg(p.paymentId)
                        .arg(p.provider.name, p.accountNumber, p.state.resultText);
    return text;
}

// Lists the payments whose outcome stayed open in the latest round; startPaymentIteration() and
// resolveRegisteredPayments() empty that set.
QString Module::unconfirmedPaymentsText() const
{
    QString text;
    for (const Payment &p : m_payments)
        if (unconfirmed.contains(p.paymentId))
            text += QStringLiteral("№%1 (%2 %3):\n%4\n")
                        .arg(p.paymentId)
                        .arg(p.provider.name, p.accountNumber, p.state.resultText);
    return text;
}

bool Module::isScreenShown() const
{
    // The window enables the login input exactly while it shows the screen.
    return mainWidget && mainWidget->isLoginEnabled();
}

// Uses the same test as refund(), so true means refund() will register at least one return line.
bool Module::hasPaymentsToRefund() const
{
    return std::any_of(m_payments.begin(), m_payments.end(),
                       [this](const Payment &p) { return !unconfirmed.contains(p.paymentId); });
}

void Module::removeFailedPayments()
{
    // The index advances only when the entry stays, since removal puts the next one in its place.
    // Payments kept lose stateReceived and so will be checked again.
    for (int i = 0; i < m_payments.size();) {
        if (m_payments.at(i).state.state == PaymentState::kFailed) {
            removeAt(i);
        } else {
            m_payments[i].stateReceived = false;
            ++i;
        }
    }
    savePayments();
}

void Module::refund()
{
    log(LOG_DEBG, QStringLiteral("enter"), "refundPayments");
    for (const Payment &p : m_payments) {
        // A payment with an open outcome may have been committed, so its money is not returned
        // yet.
        if (unconfirmed.contains(p.paymentId))
            continue;
        const QString line = p.slipText(Payment::ReturnLine);
        log(LOG_DEBG, QStringLiteral("registerPayment (refund)\n%1\nAmount: %2").arg(line, p.chargedSum().toString()),
            "refundPayments");
        // The payment stays in m_payments here; clearRefundedPayments() takes it out when given
        // the same return line. The last argument marks the line as a refund.
        emit registerPayment(line, p.chargedSum(), true);
    }
    log(LOG_DEBG, QStringLiteral("exit"), "refundPayments");
    // Sent after all return lines, so the receiver can act on the complete set.
    emit signalRefund();
}

} // namespace arifmetika
