/*
 * Runs the service-payment dialogue as a state machine. An entry action shows a page or a wait
 * text, and handleEvent starts requests and picks the next state; a request's outcome comes back
 * as another event. One path leads from login through templates or categories to amount,
 * confirmation and payment creation. The other takes the collected payments through a state check,
 * the closing of the cheque, the commits and, where needed, a refund. An int passed along with a
 * transition tells the entered state why it was entered, and the process result is emitted from
 * the passive state.
 */
#include "arifmetika/controller.h"

#include "arifmetika/mainwidget.h"
#include "core/logwriter.h"

#include <QCoreApplication>
#include <QStringList>

namespace arifmetika {

namespace {

// Looks texts up in the controller's translation context, so the state classes below share one
// context. The k...Refused constants hold untranslated source text and go through here at the
// moment of use.
QString tr(const char *text)
{
    return QCoreApplication::translate("arifmetika::Controller", text);
}

// Undoes the void pointer made by processEvent: data must point to a QString or be null, and null
// gives an empty text. Another pointee type here would be undefined behaviour.
QString eventText(const void *data)
{
    return data ? *static_cast<const QString *>(data) : QString();
}

// Groups the events by which a request reports failure. LoginState tests EVENT_CUST_AUTH_FAIL
// separately, because there it means that the customer has no space yet and one is to be created.
bool isRequestError(EventId e)
{
    return e == EVENT_CUST_AUTH_FAIL || e == EVENT_INVALID_AUTH_CREDENTIALS || e == EVENT_UNKNOWN_ERROR;
}

const char *const kTemplatesRefused = "Ошибка запуска запроса списка шаблонов платежей.";
const char *const kStateRefused = "Ошибка запуска запроса состояния платежа.";
const char *const kFeeRefused = "Ошибка запуска запроса комиссии.";
const char *const kPaymentRefused = "Ошибка запуска запроса на создание платежа.";
const char *const kCommitRefused = "Ошибка запуска запроса на подтверждение платежа.";
// The commit state's value while it asks about payments left registered.
constexpr int kCheckingPayments = 1;

} // namespace

// The states are registered first and the machine is started last, so that a transition finds its
// target. A new StateId needs its addState line above the start() call.
Controller::Controller(DialogueOperations *module)
    : DialogueController(this, module, QStringLiteral("ArifmetikaFSM"), QStringLiteral("arifmetika::Controller"))
{
    addState<PassiveState>(STATE_PASSIVE, QStringLiteral("PassiveState"));
    addState<MessageState>(STATE_MESSAGE, QStringLiteral("MessageState"));
    addState<LoginState>(STATE_LOGIN, QStringLiteral("LoginState"));
    addState<CreateCustomerSpace>(STATE_CREATE_CUSTOMER_SPACE, QStringLiteral("CreateCustomerSpace"));
    addState<Templates>(STATE_TEMPLATES, QStringLiteral("Templates"));
    addState<ChooseTemplateForDelete>(STATE_CHOOSE_TEMPLATE_FOR_DELETE, QStringLiteral("ChooseTemplateForDelete"));
    addState<DeleteConfirmation>(STATE_DELETE_CONFIRMATION, QStringLiteral("DeleteConfirmation"));
    addState<DeleteTemplate>(STATE_DELETE_TEMPLATE, QStringLiteral("DeleteTemplate"));
    addState<ChooseCategory>(STATE_CHOOSE_CATEGORY, QStringLiteral("ChooseCategory"));
    addState<GetMobileOperator>(STATE_GET_MOBILE_OPERATOR, QStringLiteral("GetMobileOperator"));
    addState<ChooseProvider>(STATE_CHOOSE_PROVIDER, QStringLiteral("ChooseProvider"));
    addState<CreateTemplate>(STATE_CREATE_TEMPLATE, QStringLiteral("CreateTemplate"));
    addState<SetPaymentAmount>(STATE_SET_PAYMENT_AMOUNT, QStringLiteral("SetPaymentAmount"));
    addState<CreatePayment>(STATE_CREATE_PAYMENT, QStringLiteral("CreatePayment"));
    addState<PaymentConfirmation>(STATE_PAYMENT_CONFIRMATION, QStringLiteral("PaymentConfirmation"));
    addState<GetPaymentState>(STATE_GET_PAYMENT_STATE, QStringLiteral("GetPaymentState"));
    addState<CloseCheque>(STATE_CLOSE_CHEQUE, QStringLiteral("CloseCheque"));
    addState<CommitPayment>(STATE_COMMIT_PAYMENT, QStringLiteral("CommitPayment"));
    addState<Refund>(STATE_REFUND, QStringLiteral("Refund"));
    addState<GetPaymentFee>(STATE_GET_PAYMENT_FEE, QStringLiteral("GetPaymentFee"));
    addState<FinishProcess>(STATE_FINISH_PROCESS, QStringLiteral("FinishProcess"));
    m_context.start();
}

// The names are matched to events by position alone. An event inserted in the middle of EventId
// needs its name at the same place here, or the later events are logged under wrong names.
QString Controller::eventName(int event)
{
    static const char *const names[] = {"EVENT_NO_ERROR",
                                        "EVENT_CUST_AUTH_FAIL",
                                        "EVENT_INVALID_AUTH_CREDENTIALS",
                                        "EVENT_UNKNOWN_ERROR",
                                        "EVENT_ENTER",
                                        "EVENT_CANCEL",
                                        "EVENT_DELETE_TEMPLATE",
                                        "EVENT_CREATE_TEMPLATE",
                                        "EVENT_CHOSEN_TEMPLATE",
                                        "EVENT_CHOSEN_TEMPLATE_FIXED_AMOUNT",
                                        "EVENT_MNP_PROVIDER",
                                        "EVENT_CATEGORY_CHOSEN",
                                        "EVENT_PROVIDER_CHOSEN",
                                        "EVENT_INVALID_PROVIDER_CHOSEN",
                                        "EVENT_INVALID_TEMPLATE_CHOSEN",
                                        "EVENT_CLOSE_CHEQUE",
                                        "EVENT_CHECK_PAYMENTS"};
    return eventNameOf(names, event);
}

// Hands on the address of the caller's string, not a copy. Handlers therefore read it during the
// dispatch, as eventText does, and must not keep the pointer.
bool Controller::processEvent(EventId event, const QString &text)
{
    return dispatch(event, &text);
}

void Controller::clearNewTemplate()
{
    newTemplate = false;
    resetCategoryPage();
}

// Carries the return state as the value of STATE_MESSAGE; MessageState reads it back when the
// message is closed. It can be a StateId or FINISH_REJECTED, which is why it is an int.
// FINISH_REFUNDED has no branch there and must not be passed.
void Controller::message(const QString &text, int returnState)
{
    setMessage(text);
    next(STATE_MESSAGE, returnState);
}

void Controller::errorMessage(const QString &prefix, int returnState)
{
    // Both places are filled by one arg() call, so a "%1" inside the service's error text stays as
    // it is. With two chained calls the second could replace it.
    message(QStringLiteral("%1:\n%2").arg(prefix, errorText()), returnState);
}

// The caller starts the request while building the arguments, so by now the outcome of the start
// is known. A refused request sends no result event, and entering the target would leave the
// dialogue on its wait page; hence the message instead.
void Controller::startOr(bool started, StateId target, const QString &refused, int returnState)
{
    if (started)
        next(target);
    else
        message(refused, returnState);
}

void Controller::wait(const QString &text)
{
    setWaitText(text);
    showPage(MainWidget::PAGE_WAIT);
}

// --- entry actions ----------------------------------------------------------

void PassiveState::onEnter()
{
    owner()->showPage(MainWidget::PAGE_LOGIN);
    // The value tells how the process ended: FINISH_REJECTED reports false, FINISH_REFUNDED
    // reports true. Other values report nothing, which lets a failed or cancelled login come back
    // to the login page with the process still open.
    if (value() == FINISH_REJECTED)
        owner()->emitFinishProcess(false);
    else if (value() == FINISH_REFUNDED)
        owner()->emitFinishProcess(true);
}

void MessageState::onEnter()
{
    owner()->showPage(MainWidget::PAGE_MESSAGE);
}

void LoginState::onEnter()
{
    owner()->wait(tr("Выполняется запрос на получение шаблонов платежей..."));
}

void CreateCustomerSpace::onEnter()
{
    owner()->wait(tr("Выполняется запрос на создание личного кабинета..."));
}

void Templates::onEnter()
{
    owner()->selectTemplateRow(0);
    // Entering the template list gives up a half-made new template. Error paths that return here,
    // such as a failed fee request, rely on this and do not clear the mark themselves.
    owner()->clearNewTemplate();
    owner()->showPage(MainWidget::PAGE_TEMPLATES);
}

// Nothing to show: the template page is already up, and Templates::handleEvent switched it to
// delete mode before coming here.
void ChooseTemplateForDelete::onEnter() {}

void DeleteConfirmation::onEnter()
{
    // Delete mode ends as soon as a template is picked, so both answers to the question lead back
    // to a list in its normal mode.
    owner()->setTemplateDeleteMode(false);
    owner()->showPage(MainWidget::PAGE_DELETE_CONFIRM);
}

void DeleteTemplate::onEnter()
{
    owner()->wait(tr("Выполняется запрос на удаление шаблона платежа..."));
}

void ChooseCategory::onEnter()
{
    owner()->showPage(MainWidget::PAGE_CATEGORIES);
}

void GetMobileOperator::onEnter()
{
    owner()->wait(tr("Выполняется запрос оператора мобильной связи..."));
}

void ChooseProvider::onEnter()
{
    owner()->showPage(MainWidget::PAGE_PROVIDERS);
}

void CreateTemplate::onEnter()
{
    owner()->wait(tr("Выполняется запрос на создание шаблона платежа..."));
}

void SetPaymentAmount::onEnter()
{
    owner()->prepareAmountEntry();
    owner()->showPage(MainWidget::PAGE_AMOUNT);
}

void PaymentConfirmation::onEnter()
{
    owner()->preparePaymentConfirmation();
    owner()->showPage(MainWidget::PAGE_PAYMENT_CONFIRM);
}

void CreatePayment::onEnter()
{
    owner()->wait(tr("Выполняется запрос на создание платежа..."));
}

void GetPaymentState::onEnter()
{
    owner()->wait(tr("Выполняется запрос состояния платежей..."));
}

void CloseCheque::onEnter()
{
    owner()->wait(tr("Выполняется закрытие чека..."));
    // The close is asked for after the wait page is up. The state is then left by the outcome
    // event: EVENT_NO_ERROR goes on to the commits, a request error gives up.
    owner()->emitCloseCheque();
}

void CommitPayment::onEnter()
{
    // The same state serves two purposes, told apart by its value: the commit after a closed
    // cheque, and the check of payments left registered, which PassiveState starts with
    // kCheckingPayments. Just the wait text differs; the handling of answers is shared.
    owner()->wait(value() == kCheckingPayments ? tr("Выполняется проверка неподтвержденных платежей...")
                                               : tr("Выполняется запрос на подтверждение платежей..."));
}

void Refund::onEnter()
{
    owner()->refund();
}

void GetPaymentFee::onEnter()
{
    owner()->wait(tr("Выполняется запрос комиссии..."));
}

void FinishProcess::onEnter() {}

// --- transitions ------------------------------------------------------------

bool PassiveState::handleEvent(const EventId &event, const void *data)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_INVALID_AUTH_CREDENTIALS:
        c->message(eventText(data), STATE_PASSIVE);
        return true;
    case EVENT_ENTER:
        c->startOr(c->processActionGetTemplates(), STATE_LOGIN, tr(kTemplatesRefused), STATE_PASSIVE);
        return true;
    case EVENT_CANCEL:
        c->emitFinishProcess(false);
        return true;
    case EVENT_CHECK_PAYMENTS:
        // Works on what hasMorePayments() already reports and, unlike the branch below, does not
        // start an iteration. With nothing to check the process ends at once with false.
        if (!c->hasMorePayments())
            c->emitFinishProcess(false);
        else if (c->processActionCommitPayments())
            c->next(STATE_COMMIT_PAYMENT, kCheckingPayments);
        else
            c->message(tr(kStateRefused), FINISH_REJECTED);
        return true;
    // Starts the closing chain: state check, cheque, commits. Without payments to go through there
    // is nothing to close, and the process ends with false.
    case EVENT_CLOSE_CHEQUE:
        if (!c->startPaymentIteration())
            c->emitFinishProcess(false);
        else
            c->startOr(c->processActionGetPaymentStates(), STATE_GET_PAYMENT_STATE, tr(kStateRefused), STATE_PASSIVE);
        return true;
    default:
        return false;
    }
}

bool MessageState::handleEvent(const EventId &event, const void *)
{
    if (event != EVENT_ENTER && event != EVENT_CANCEL)
        return false;
    // Undoes the packing of Controller::message. Zero and FINISH_REJECTED are no states to enter,
    // so they lead to the passive state, which reports the end of the process; another value is
    // taken as a StateId. Example: a message made with STATE_TEMPLATES returns to the template
    // list.
    const int v = value();
    if (v == 0 || v == FINISH_REJECTED)
        owner()->next(STATE_PASSIVE, FINISH_REJECTED);
    else
        owner()->next(StateId(v));
    return true;
}

bool LoginState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_NO_ERROR:
        // A customer without templates goes straight to the categories, as an empty list offers
        // nothing to choose.
        if (c->hasTemplates()) {
            c->next(STATE_TEMPLATES);
        } else {
            c->resetCategoryPage();
            c->next(STATE_CHOOSE_CATEGORY);
        }
        return true;
    // An unknown customer is not an error here: a space is created, and on success
    // CreateCustomerSpace asks for the templates again and returns to this state.
    case EVENT_CUST_AUTH_FAIL:
        c->startOr(c->processActionCreateCustomerSpace(), STATE_CREATE_CUSTOMER_SPACE,
                   tr("Ошибка запуска запроса на создание личного кабинета."), STATE_PASSIVE);
        return true;
    case EVENT_INVALID_AUTH_CREDENTIALS:
    case EVENT_UNKNOWN_ERROR:
        c->errorMessage(tr("Ошибка при запросе на получение шаблонов платежей"), STATE_PASSIVE);
        return true;
    case EVENT_CANCEL:
        // The pending request is dropped before leaving. The client takes one request at a time,
        // so a request left running would get the next login refused.
        c->cancelRequest();
        c->next(STATE_PASSIVE);
        return true;
    default:
        return false;
    }
}

bool CreateCustomerSpace::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    if (event == EVENT_NO_ERROR) {
        c->startOr(c->processActionGetTemplates(), STATE_LOGIN, tr(kTemplatesRefused), STATE_PASSIVE);
        return true;
    }
    if (isRequestError(event)) {
        c->errorMessage(tr("Ошибка при запросе на создание личного кабинета"), STATE_PASSIVE);
        return true;
    }
    return false;
}

bool Templates::handleEvent(const EventId &event, const void *data)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_CANCEL:
        // The order of the tests matters: startPaymentIteration() runs in extended mode alone. In
        // extended mode with payments collected, leaving the list begins closing them; otherwise
        // the process ends as rejected.
        if (!c->isExtendedMode() || !c->startPaymentIteration())
            c->next(STATE_PASSIVE, FINISH_REJECTED);
        else
            c->startOr(c->processActionGetPaymentStates(), STATE_GET_PAYMENT_STATE, tr(kStateRefused), STATE_TEMPLATES);
        return true;
    case EVENT_DELETE_TEMPLATE:
        c->setTemplateDeleteMode(true);
        c->next(STATE_CHOOSE_TEMPLATE_FOR_DELETE);
        return true;
    case EVENT_CREATE_TEMPLATE:
        c->resetCategoryPage();
        c->next(STATE_CHOOSE_CATEGORY);
        return true;
    case EVENT_CHOSEN_TEMPLATE:
        c->next(STATE_SET_PAYMENT_AMOUNT);
        return true;
    // A fixed amount needs no entry page, so the fee is requested directly and the confirmation
    // follows.
    case EVENT_CHOSEN_TEMPLATE_FIXED_AMOUNT:
        c->startOr(c->processActionGetPaymentFee(), STATE_GET_PAYMENT_FEE, tr(kFeeRefused), STATE_TEMPLATES);
        return true;
    case EVENT_INVALID_TEMPLATE_CHOSEN:
        // The event text is joined on without a space or colon, so the sender has to supply its
        // own separator. The same holds for the invalid provider message.
        c->message(tr("Невозможно оплатить%1").arg(eventText(data)), STATE_TEMPLATES);
        return true;
    default:
        return false;
    }
}

bool ChooseTemplateForDelete::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_CANCEL:
        c->setTemplateDeleteMode(false);
        c->next(STATE_TEMPLATES);
        return true;
    // Whether a template can be paid does not matter for deleting it, so the three choice events
    // are treated alike.
    case EVENT_CHOSEN_TEMPLATE:
    case EVENT_CHOSEN_TEMPLATE_FIXED_AMOUNT:
    case EVENT_INVALID_TEMPLATE_CHOSEN:
        c->askDeleteConfirmation();
        c->next(STATE_DELETE_CONFIRMATION);
        return true;
    default:
        return false;
    }
}

bool DeleteConfirmation::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    if (event == EVENT_ENTER) {
        c->startOr(c->processActionDeletePaymentTemplate(), STATE_DELETE_TEMPLATE,
                   tr("Ошибка запуска запроса на удаления шаблона платежа."), STATE_TEMPLATES);
        return true;
    }
    if (event == EVENT_CANCEL) {
        c->next(STATE_TEMPLATES);
        return true;
    }
    return false;
}

bool DeleteTemplate::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    if (event == EVENT_NO_ERROR) {
        // Removed before the transition: entering STATE_TEMPLATES selects row 0, after which the
        // current template could be a different one from that just deleted at the service.
        c->removeCurrentTemplate();
        c->next(STATE_TEMPLATES);
        return true;
    }
    if (isRequestError(event)) {
        c->errorMessage(tr("Ошибка при запросе на удаления шаблона платежа"), STATE_TEMPLATES);
        return true;
    }
    if (event == EVENT_CANCEL) {
        c->cancelRequest();
        c->next(STATE_TEMPLATES);
        return true;
    }
    return false;
}

bool ChooseCategory::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_CANCEL:
        // Without templates there is no list to go back to, so cancelling ends the process.
        if (c->hasTemplates())
            c->next(STATE_TEMPLATES);
        else
            c->next(STATE_PASSIVE, FINISH_REJECTED);
        return true;
    case EVENT_MNP_PROVIDER:
        c->startOr(c->processActionGetMobileOperator(), STATE_GET_MOBILE_OPERATOR,
                   tr("Ошибка запуска запроса оператора мобильной связи."), STATE_TEMPLATES);
        return true;
    case EVENT_CATEGORY_CHOSEN:
        c->next(STATE_CHOOSE_PROVIDER);
        return true;
    default:
        return false;
    }
}

bool GetMobileOperator::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    if (event == EVENT_NO_ERROR) {
        // The category event it posts finds this state still current and is
        // not handled here.
        c->showProvidersOfCategory();
        c->next(STATE_CHOOSE_PROVIDER);
        return true;
    }
    // A failed lookup does not stop the payment: the provider list is still filled, and closing
    // the message leads to it for a choice by hand.
    if (isRequestError(event)) {
        c->showProvidersOfCategory();
        c->errorMessage(tr("Ошибка при запросе оператора мобильной связи"), STATE_CHOOSE_PROVIDER);
        return true;
    }
    if (event == EVENT_CANCEL) {
        c->cancelRequest();
        c->next(STATE_CHOOSE_PROVIDER);
        return true;
    }
    return false;
}

bool ChooseProvider::handleEvent(const EventId &event, const void *data)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_CANCEL:
        c->next(STATE_CHOOSE_CATEGORY);
        return true;
    case EVENT_PROVIDER_CHOSEN:
        // The mark changes two later steps: cancelling the amount goes back to the categories
        // instead of the templates, and confirming creates the template before the payment.
        c->markNewTemplate();
        c->next(STATE_SET_PAYMENT_AMOUNT);
        return true;
    case EVENT_INVALID_PROVIDER_CHOSEN:
        c->resetCategoryPage();
        c->message(tr("Невозможно создать шаблон для данной услуги%1").arg(eventText(data)), STATE_TEMPLATES);
        return true;
    default:
        return false;
    }
}

bool CreateTemplate::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    if (event == EVENT_NO_ERROR) {
        // The template now exists, so the mark is dropped before the payment is requested. Left
        // set, a repeated confirmation would create the template again.
        c->clearNewTemplate();
        c->startOr(c->processActionCreatePayment(), STATE_CREATE_PAYMENT, tr(kPaymentRefused), STATE_TEMPLATES);
        return true;
    }
    if (isRequestError(event)) {
        c->clearNewTemplate();
        c->errorMessage(tr("Ошибка при запросе на создание шаблона платежа"), STATE_TEMPLATES);
        return true;
    }
    return false;
}

bool SetPaymentAmount::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    if (event == EVENT_ENTER) {
        // The result picks the route: true goes straight to the confirmation, false asks the
        // service for the fee first and reaches the confirmation through GetPaymentFee.
        if (c->setCurrentPaymentAmount())
            c->next(STATE_PAYMENT_CONFIRMATION);
        else
            c->startOr(c->processActionGetPaymentFee(), STATE_GET_PAYMENT_FEE, tr(kFeeRefused), STATE_TEMPLATES);
        return true;
    }
    if (event == EVENT_CANCEL) {
        c->next(c->isNewTemplate() ? STATE_CHOOSE_CATEGORY : STATE_TEMPLATES);
        return true;
    }
    return false;
}

bool PaymentConfirmation::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    if (event == EVENT_ENTER) {
        // A new template is saved first and its payment is created from CreateTemplate; an
        // existing one goes directly to the payment. Both routes meet in STATE_CREATE_PAYMENT.
        if (c->isNewTemplate()) {
            c->startOr(c->processActionCreatePaymentTemplate(), STATE_CREATE_TEMPLATE,
                       tr("Ошибка запуска запроса на создание шаблона платежа."), STATE_TEMPLATES);
        } else {
            c->clearNewTemplate();
            c->startOr(c->processActionCreatePayment(), STATE_CREATE_PAYMENT, tr(kPaymentRefused), STATE_TEMPLATES);
        }
        return true;
    }
    if (event == EVENT_CANCEL) {
        c->next(STATE_SET_PAYMENT_AMOUNT);
        return true;
    }
    return false;
}

bool CreatePayment::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_NO_ERROR: {
        // A successful request can still bring back a payment with an error of its own. Such a
        // payment is shown as failed and is not added to the collected ones.
        const QString error = c->currentPaymentErrorText();
        if (!error.isEmpty()) {
            c->message(QStringLiteral("%1:\n%2").arg(tr("Ошибка при запросе на создание платежа"), error),
                       STATE_TEMPLATES);
            return true;
        }
        c->addCurrentPayment();
        // The payment is added before this test so that the iteration includes it. In extended
        // mode, once the remaining change equals an empty CashCurrency, closing begins without a
        // further key press. startPaymentIteration() stands last because it acts as well as
        // answers.
        if (c->isExtendedMode() && c->remainingChange() == CashCurrency() && c->startPaymentIteration())
            c->startOr(c->processActionGetPaymentStates(), STATE_GET_PAYMENT_STATE, tr(kStateRefused), STATE_TEMPLATES);
        else
            c->next(STATE_TEMPLATES);
        return true;
    }
    // An unknown customer here is a failed creation like any other.
    case EVENT_CUST_AUTH_FAIL:
    case EVENT_UNKNOWN_ERROR:
        c->errorMessage(tr("Ошибка при запросе на создание платежа"), STATE_TEMPLATES);
        return true;
    case EVENT_CANCEL:
        c->cancelRequest();
        c->next(STATE_TEMPLATES);
        return true;
    default:
        return false;
    }
}

bool GetPaymentState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    if (event == EVENT_NO_ERROR) {
        // Each answer starts the next request without leaving the state. If hasMorePayments() is
        // true after two answers and false after the third, two requests are sent from here, and
        // the third answer goes on to the evaluation below.
        if (c->hasMorePayments()) {
            if (!c->processActionGetPaymentStates())
                c->message(tr(kStateRefused), STATE_TEMPLATES);
            return true;
        }
        // The text is collected before removeFailedPayments(), since afterwards the failed
        // payments are gone and could not be listed. One failed payment is enough to keep the
        // cheque from being closed in this run.
        const QString failed = c->failedPaymentsText();
        if (failed.isEmpty()) {
            c->next(STATE_CLOSE_CHEQUE);
        } else {
            c->removeFailedPayments();
            c->message(QStringLiteral("%1:\n%2").arg(tr("В процессе проверки состояния платежей были выявлены и "
                                                        "будут удалены следующие некорректные платежи"),
                                                     failed),
                       FINISH_REJECTED);
        }
        return true;
    }
    if (event == EVENT_UNKNOWN_ERROR) {
        c->next(STATE_PASSIVE, FINISH_REJECTED);
        return true;
    }
    return false;
}

bool CloseCheque::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    if (event == EVENT_NO_ERROR) {
        // A second pass over the payments, this time to commit them. The iteration has to be
        // started anew because the state check has run the first one to its end.
        if (c->startPaymentIteration())
            c->startOr(c->processActionCommitPayments(), STATE_COMMIT_PAYMENT, tr(kCommitRefused), STATE_TEMPLATES);
        else
            c->next(STATE_PASSIVE, FINISH_REJECTED);
        return true;
    }
    if (isRequestError(event)) {
        c->message(tr("Ошибка при закрытии чека."), FINISH_REJECTED);
        return true;
    }
    return false;
}

bool CommitPayment::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    // Just EVENT_NO_ERROR moves this state on, so a cancel cannot break off the series halfway.
    // Payments that went wrong are found after the last answer, through unconfirmedPaymentsText()
    // and hasPaymentsToRefund().
    if (event != EVENT_NO_ERROR)
        return false;
    if (c->hasMorePayments()) {
        if (!c->processActionCommitPayments())
            c->message(tr(kCommitRefused), STATE_TEMPLATES);
        return true;
    }
    QStringList texts;
    // A payment without an answer is reported separately from those to refund, because its outcome
    // is still open. Both kinds can occur in one run, and their texts are then joined into one
    // message.
    const QString unconfirmed = c->unconfirmedPaymentsText();
    if (!unconfirmed.isEmpty())
        texts << tr("Не получен ответ о подтверждении платежей:\n%1\nСостояние будет запрошено при следующем входе.")
                     .arg(unconfirmed);
    const bool refund = c->hasPaymentsToRefund();
    // Decided while the screen is not shown (the check after a restart): a
    // message there would wait unseen, and the refund with it. The refund is
    // made at once and the desk tells the cashier.
    if (refund && !c->isScreenShown()) {
        c->next(STATE_REFUND);
        return true;
    }
    if (refund)
        texts << tr("В процессе подтверждения платежей были выявлены ошибки. На некорректные платежи будет "
                    "сформирован чек возврата продажи.");
    if (texts.isEmpty())
        c->next(STATE_PASSIVE, FINISH_REJECTED);
    else
        c->message(texts.join(QStringLiteral("\n\n")), refund ? int(STATE_REFUND) : int(FINISH_REJECTED));
    return true;
}

bool Refund::handleEvent(const EventId &event, const void *)
{
    if (event != EVENT_NO_ERROR)
        return false;
    // The one way to a process result of true: the value makes PassiveState::onEnter report
    // FINISH_REFUNDED, while the other endings report false.
    owner()->next(STATE_PASSIVE, FINISH_REFUNDED);
    return true;
}

bool GetPaymentFee::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    if (event == EVENT_NO_ERROR) {
        c->next(STATE_PAYMENT_CONFIRMATION);
        return true;
    }
    if (isRequestError(event)) {
        // Without a fee the confirmation is not shown. The message leads back to the template
        // list, whose entry action also drops the mark of a new template.
        c->errorMessage(tr("Ошибка при запросе комиссии"), STATE_TEMPLATES);
        return true;
    }
    if (event == EVENT_CANCEL) {
        c->cancelRequest();
        c->next(STATE_TEMPLATES);
        return true;
    }
    return false;
}

bool FinishProcess::handleEvent(const EventId &, const void *)
{
    return true;
}

} // namespace arifmetika
