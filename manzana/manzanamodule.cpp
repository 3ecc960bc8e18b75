/*
 * Drives a loyalty dialogue for a receipt: events go to the controller, which calls back into the
 * start, show and fill operations here. A start operation copies the current request into a Call
 * and runs it on a one-thread pool; slotFunctionFinished() then takes the answer back on the GUI
 * thread and turns the result code into the controller's next event. The cheque request and its
 * two flags are saved whenever they change, so setStoragePath() can restore them after a restart.
 * Cheques that could not be settled in the dialogue go to m_unsent, which has a client of its own.
 */
#include "manzana/manzanamodule.h"

#include "manzana/mainwidget.h"
#include "manzana/modulestorage.h"

#include "core/json.h"
#include "core/logexcerpt.h"
#include "core/logwriter.h"

#include <QTextCodec>
#include <QtConcurrent>

namespace manzana {

// Members are built in declaration order, so the controller receives this before m_dataSource and
// m_unsent exist. Its constructor may keep the pointer but must not call back through it.
Module::Module(QObject *parent)
    : IntegrationModule(QStringLiteral("ManzanaModule"), QStringLiteral("manzana::Module"), parent)
    , m_controller(this)
    , m_dataSource(new DataSource(this))
    , m_unsent(new Unsent(this))
    , m_controlChannel(this)
{
    setObjectName(QStringLiteral("ManzanaModule"));
    setAvailable();
    m_storage = new ModuleStorage(this, m_dataSource);
    m_chequeStorage = new ChequeStorage(this);
    // One thread keeps the calls in sequence, as they all share m_client.
    m_pool.setMaxThreadCount(1);
    m_cardManagementRequest.setConfirm(QStringLiteral("1"));
    m_controlChannel.setPeerPort(0);
    connect(m_storage, &ModuleStorage::signalWriteError, this, &Module::signalWriteError);
    connect(m_chequeStorage, &ChequeStorage::signalWriteError, this, &Module::signalWriteError);
    connect(m_unsent, &Unsent::signalWriteError, this, &Module::signalWriteError);
    // The watcher lives on the GUI thread and reports through its event loop, so
    // slotFunctionFinished() runs there and may touch the members and the widget.
    connect(&m_watcher, &QFutureWatcher<int>::finished, this, &Module::slotFunctionFinished);
}

// The worker holds a raw pointer to m_client, so the call has to be over before the members are
// destroyed. Both waits block the thread that deletes the module.
Module::~Module()
{
    const char *function = "manzana::Module::~Module";
    log(LOG_DEBG, QStringLiteral("enter"), function);
    // A silent server with no receive limit would block the wait for ever.
    if (m_watcher.isRunning())
        m_client.abort();
    m_watcher.waitForFinished();
    m_pool.waitForDone();
    log(LOG_DEBG, QStringLiteral("finished"), function);
}

void Module::log(int level, const QString &text, const char *function) const
{
    logMessage(m_logCategory, level, text, QLatin1String(function));
}

// Turns the two characters backslash and n, as typed in a settings value, into a real line feed. A
// text of "Sorry", backslash, n, "offline" becomes two lines; a text without the pair comes back
// unchanged.
QString Module::decodeLineBreaks(const QString &text)
{
    return text.split(QStringLiteral("\\n")).join(QLatin1Char('\n'));
}

// --- configuration ---------------------------------------------------------

void Module::setOfflineHeader(const QString &text) { m_offlineHeader = decodeLineBreaks(text); }
void Module::setOfflineMessage(const QString &text) { m_offlineMessage = decodeLineBreaks(text); }

// The dialogue and the retry queue send through separate clients. A connection setting given to
// only one of them would leave the other calling with its old value.
void Module::setUrl(const QString &url)
{
    m_client.setUrl(url);
    m_unsent->client().setUrl(url);
}

void Module::setOrgName(const QString &text)
{
    m_client.setOrgName(text);
    m_unsent->setOrgName(text);
}

// The two clients get different prefixes: "K1" stays "K1" for the dialogue and becomes "U_K1" for
// the queue.
void Module::setRequestPrefix(const QString &prefix)
{
    m_client.setRequestPrefix(prefix);
    m_unsent->client().setRequestPrefix(QStringLiteral("U_%1").arg(prefix));
}

// Defines one setter that passes its value to both clients. The second argument is the client's
// own method name, which may differ: setUnit() calls setBusinessUnit(). A new setting that both
// clients need belongs in this list.
#define MANZANA_BOTH(Setter, ClientSetter, Type)  \
    void Module::Setter(Type value)               \
    {                                             \
        m_client.ClientSetter(value);             \
        m_unsent->client().ClientSetter(value);   \
    }
MANZANA_BOTH(setOrganization, setOrganization, const QString &)
MANZANA_BOTH(setUnit, setBusinessUnit, const QString &)
MANZANA_BOTH(setPos, setPos, const QString &)
MANZANA_BOTH(setUsername, setUsername, const QString &)
MANZANA_BOTH(setPassword, setPassword, const QString &)
MANZANA_BOTH(setRealm, setRealm, const QString &)
MANZANA_BOTH(setConnTimeout, setConnectTimeout, int)
MANZANA_BOTH(setSendTimeout, setSendTimeout, int)
MANZANA_BOTH(setRecvTimeout, setReceiveTimeout, int)
#undef MANZANA_BOTH

void Module::setStoragePath(const QString &path)
{
    // The module storage is opened first, because isFinal() further down is asked of the data
    // source that storage was built with. If the cheque storage cannot be opened or read, the
    // request and both flags keep their present values.
    m_storage->open(path);
    ChequeStorage::State cheque;
    if (m_chequeStorage->open(path, &cheque)) {
        m_chequeRequest = cheque.request;
        m_commitPending = cheque.commitPending;
        m_delayedRequest = cheque.delayedRequest;
    }
    m_unsent->setPath(path);
    // A receipt already final when the program stopped is announced again, so the engine gets its
    // items and messages once more. signalCommitBonusAmount therefore has to be connected before
    // the path is set.
    if (m_dataSource->isFinal())
        commitBonusAmount(true);
}

// An empty address changes nothing, so control messages stay off unless an earlier call turned
// them on. The address must be a literal IP address, since QHostAddress does not resolve host
// names.
void Module::setControlServer(const QString &address, quint16 port)
{
    if (address.isEmpty())
        return;
    m_controlChannel.setPeerAddress(QHostAddress(address));
    m_controlChannel.setPeerPort(port);
    m_controlEnabled = true;
}

// --- engine operations -----------------------------------------------------

void Module::setWidget(MainWidget *widget)
{
    // Held in a QPointer, which turns null when the widget is deleted; that is why the display
    // operations test it first. Passing null only forgets the widget.
    m_widget = widget;
    if (!widget)
        return;
    widget->setDataSource(m_dataSource);
    widget->setCouponsModel(m_dataSource->couponsModel());
    // Call this once for each widget: a second call with the same one would connect again, and
    // each signal would then run its slot twice.
    connect(widget, &MainWidget::signalSetBonusAmount, this, &Module::slotSetBonusAmount);
    connect(widget, &MainWidget::signalAffirm, this, &Module::slotWidgetAffirm);
    connect(widget, &MainWidget::signalReject, this, &Module::slotWidgetReject);
    connect(widget, &MainWidget::signalUserVerified, this, &Module::slotUserVerified);
    connect(widget, &MainWidget::signalSaveState, this, &Module::slotSaveState);
    connect(widget, &MainWidget::cardChangeSignal, this, &Module::slotCardChange);
}

// Brings requests, answers, flags and statuses back to their starting values and saves the result,
// so that a restart cannot bring back the previous receipt. The answers must go too: the next soft
// cheque takes its extended attributes from m_chequeResponse.
void Module::resetSession()
{
    if (m_widget)
        m_widget->resetAmountEntry();
    m_dataSource->reset();
    m_commitPending = true;
    m_balanceResponse = BalanceResponse<>();
    m_chequeResponse = ChequeResponse<>();
    m_chequeRequest = ChequeRequest<>();
    m_balanceRequest = BalanceRequest<>();
    m_cardManagementResponse = CardManagementResponse<>();
    m_cardManagementRequest = CardManagementRequest<>();
    // The fresh request has lost the confirmation set in the constructor, and slotCardChange()
    // does not set it, so it is put back here.
    m_cardManagementRequest.setConfirm(QStringLiteral("1"));
    m_dataSource->setUserStatus(0);
    m_dataSource->setCardStatus(0);
    m_delayedRequest = false;
    saveState();
}

void Module::setBalanceRequest(const BalanceRequest<> &request)
{
    m_balanceRequest = request;
    // The data source needs the number as well: finishReceipt() looks there to decide whether the
    // receipt has a card at all.
    m_dataSource->setCardNumber(request.card().number());
}

void Module::saveState()
{
    m_storage->save();
    saveCheque();
}

void Module::saveCheque()
{
    // The braces fill State by position, so this order has to follow the order of its fields:
    // request, commit flag, delayed flag.
    m_chequeStorage->save(ChequeStorage::State{m_chequeRequest, m_commitPending, m_delayedRequest});
}

void Module::setChequeRequest(const ChequeRequest<> &request)
{
    m_chequeRequest = request;
    saveCheque();
}

void Module::slotSaveState()
{
    saveState();
}

// Builds the copy of the current cheque that goes to the queue and leaves m_chequeRequest
// untouched. Types other than Rollback change the operation type only.
ChequeRequest<> Module::queuedCopy(OperationType type) const
{
    ChequeRequest<> copy = m_chequeRequest;
    copy.setOperationType(type);
    // A rollback points at the cheque it undoes by number and UTC time. Coupons and extended
    // attributes, on the cheque and on its items, are taken off the copy.
    if (type == Rollback) {
        copy.setChequeReference(
            m_client.makeChequeReference(m_chequeRequest.number(), m_chequeRequest.dateTime().toUTC()));
        copy.removeCoupons();
        copy.setExtendedAttributes({});
        auto items = copy.items();
        for (auto &item : items)
            item.setExtendedAttributes({});
        copy.setItems(items);
    }
    return copy;
}

// Undoes a cheque the service has already given a transaction id, which is sent along as a second
// reference. Unlike finishReceipt(), it also runs the queue at once through slotTimer().
void Module::rollbackFiscalCheque()
{
    ChequeRequest<> rollback = queuedCopy(Rollback);
    rollback.setTransactionReference(quint64(m_dataSource->transactionId()));
    m_unsent->append(rollback);
    m_unsent->slotTimer();
}

// Settles a receipt that was closed without a commit in the service. Nothing is queued if
// commitBonusAmount(true) has already run, if the receipt did not close properly, or if no card
// was used.
void Module::finishReceipt(bool closedOk)
{
    if (!m_commitPending || !closedOk || m_dataSource->cardNumber().isEmpty())
        return;
    if (m_chequeRequest.number().isEmpty()) {
        // A cheque without its number cannot be matched by the service.
        log(LOG_WARN, QStringLiteral("The cheque has no number: nothing is queued"), "manzana::Module::finishReceipt");
        return;
    }
    // A fiscal request may have been sent without its outcome being known, so its rollback is
    // queued ahead of the new cheque. A request whose type is set to something other than fiscal
    // skips this step.
    if (!m_chequeRequest.hasChequeType() || m_chequeRequest.chequeType() == Fiscal)
        m_unsent->append(queuedCopy(Rollback));
    // The replacement is fiscal and pays nothing by bonus. If the dialogue had asked for 50, the
    // rollback copy still carries 50 while this cheque carries 0.
    ChequeRequest<> fiscal = m_chequeRequest;
    fiscal.setChequeType(Fiscal);
    fiscal.setPaidByBonus(CashCurrency(0));
    m_unsent->append(fiscal);
}

// Ties a return to its sale and stores it as the current request. The time must already be in UTC,
// as it is passed on without conversion, whereas queuedCopy() converts its own.
void Module::setReturnReference(const ChequeRequest<> &request, const QString &number, const QDateTime &utcTime)
{
    ChequeRequest<> copy = request;
    copy.setChequeReference(m_client.makeChequeReference(number, utcTime));
    setChequeRequest(copy);
}

// --- calls -----------------------------------------------------------------

bool Module::startThreadedFunction(const std::shared_ptr<Call> &call)
{
    // Also while a cancelled call has not returned yet: its client is busy.
    if (m_dataSource->isBusy() || m_watcher.isRunning()) {
        log(LOG_DEBG, QStringLiteral("module is busy"), "manzana::Module::startThreadedFunction");
        return false;
    }
    // m_call keeps the call for slotFunctionFinished(), and the lambda holds a second reference,
    // so the Call outlives the worker whichever side lets go first.
    m_call = call;
    m_cancelled = false;
    Client *client = &m_client;
    Call *work = call.get();
    m_watcher.setFuture(QtConcurrent::run(&m_pool, [client, work, call] { return runCall(client, work); }));
    // Setting this after the start is in time: the finished signal needs the GUI event loop, which
    // cannot run before this method returns.
    m_dataSource->setBusy(true);
    return true;
}

// Runs on the worker thread, like the four functions it chooses from. They are static and get only
// the client and the Call, so they cannot reach module members that the GUI thread is using.
int Module::runCall(Client *client, Call *call)
{
    switch (call->kind) {
    case CallKind::Balance: return balanceCall(client, call);
    case CallKind::SoftCheque: return softChequeCall(client, call);
    case CallKind::FiscalCheque: return fiscalChequeCall(client, call);
    case CallKind::CardManagement: return cardManagementCall(client, call);
    }
    return -1;
}

int Module::balanceCall(Client *client, Call *call)
{
    return client->processBalance(call->balanceResponse, call->balanceRequest);
}

// The soft and fiscal cheques were prepared on the GUI thread; the worker
// only sends its copy.
int Module::softChequeCall(Client *client, Call *call)
{
    return client->processCheque(call->chequeResponse, call->chequeRequest);
}

int Module::fiscalChequeCall(Client *client, Call *call)
{
    return client->processCheque(call->chequeResponse, call->chequeRequest);
}

int Module::cardManagementCall(Client *client, Call *call)
{
    return client->processCardManagement(call->cardManagementResponse, call->cardManagementRequest);
}

// Repeats the discount of the cheque and of each item as an extended attribute named Discount. An
// attribute already using that key is left out first, so sending the same cheque again replaces
// the value instead of adding a second one. Other attributes keep their order.
void Module::mirrorDiscount(ChequeRequest<> &request) const
{
    const QString key = QStringLiteral("Discount");
    QVector<ExtendedAttribute<>> attributes;
    for (const auto &a : request.extendedAttributes())
        if (a.key() != key)
            attributes.append(a);
    attributes.append(ExtendedAttribute<>(key, ValueForm::percentText(request.discount())));
    request.setExtendedAttributes(attributes);
    auto items = request.items();
    for (auto &item : items) {
        QVector<ExtendedAttribute<>> own;
        for (const auto &a : item.extendedAttributes())
            if (a.key() != key)
                own.append(a);
        own.append(ExtendedAttribute<>(key, ValueForm::percentText(item.discount())));
        item.setExtendedAttributes(own);
    }
    request.setItems(items);
}

bool Module::startBalanceRequest()
{
    auto call = std::make_shared<Call>();
    call->kind = CallKind::Balance;
    call->balanceRequest = m_balanceRequest;
    return startThreadedFunction(call);
}

// Prepares m_chequeRequest itself, saves it and sends a copy, so what is stored is what was sent.
bool Module::startSoftChequeRequest()
{
    // The null call is never used: under this same condition startThreadedFunction() logs and
    // returns false before it looks at it. Leaving here keeps the request unchanged while another
    // call is under way.
    if (m_dataSource->isBusy() || m_watcher.isRunning())
        return startThreadedFunction(nullptr);
    // This replaces the whole attribute list with the one from the last answer, so
    // mirrorDiscount() has to come after it or its entry would be lost.
    m_chequeRequest.setExtendedAttributes(m_chequeResponse.extendedAttributes());
    // The coupon list is rebuilt from the applicable numbers on each start; a coupon dropped
    // during the review is thus not sent again.
    m_chequeRequest.removeCoupons();
    QVector<Coupon<>> coupons;
    for (const QString &number : m_dataSource->applicableCouponNumbers()) {
        if (number.isEmpty())
            continue;
        Coupon<> c;
        c.setNumber(number);
        coupons.append(c);
    }
    m_chequeRequest.setCoupons(coupons);
    auto items = m_chequeRequest.items();
    for (auto &item : items)
        item.clearAvailablePayment();
    m_chequeRequest.setItems(items);
    mirrorDiscount(m_chequeRequest);
    saveCheque();
    auto call = std::make_shared<Call>();
    call->kind = CallKind::SoftCheque;
    call->chequeRequest = m_chequeRequest;
    return startThreadedFunction(call);
}

// Works like the soft cheque but leaves the coupons as the last request had them. The bonus amount
// and the cheque type must be set beforehand, as slotSetBonusAmount() does.
bool Module::startFiscalChequeRequest()
{
    if (m_dataSource->isBusy() || m_watcher.isRunning())
        return startThreadedFunction(nullptr);
    m_chequeRequest.setExtendedAttributes(m_chequeResponse.extendedAttributes());
    auto items = m_chequeRequest.items();
    for (auto &item : items)
        item.clearAvailablePayment();
    m_chequeRequest.setItems(items);
    // A return goes out without the mirrored discount.
    if (m_chequeRequest.operationType() != Return)
        mirrorDiscount(m_chequeRequest);
    saveCheque();
    auto call = std::make_shared<Call>();
    call->kind = CallKind::FiscalCheque;
    call->chequeRequest = m_chequeRequest;
    return startThreadedFunction(call);
}

bool Module::startCardChangeRequest()
{
    auto call = std::make_shared<Call>();
    call->kind = CallKind::CardManagement;
    call->cardManagementRequest = m_cardManagementRequest;
    return startThreadedFunction(call);
}

// Does nothing when no call is running. Otherwise the flag tells slotFunctionFinished() to ignore
// the outcome, and abort() ends the exchange that the worker is blocked in.
void Module::cancelRequest()
{
    if (!m_watcher.isRunning())
        return;
    m_cancelled = true;
    m_watcher.cancel();
    m_client.abort();
}

// Copies back the identifying fields of a finished call, since the client worked on the Call's
// copy and not on the member. queuedCopy() later builds its reference from the member's time, so
// that has to be the time of the request that was sent.
template <typename Request>
static void takeHeader(Request &into, const Request &from, bool dateTime)
{
    into.setRequestId(from.requestId());
    into.setOrganization(from.organization());
    into.setBusinessUnit(from.businessUnit());
    into.setPos(from.pos());
    if (dateTime)
        into.setDateTime(from.dateTime());
}

void Module::slotFunctionFinished()
{
    // Moved out first, because the event sent at the end may start another call, which stores its
    // own m_call.
    std::shared_ptr<Call> call = std::move(m_call);
    if (m_cancelled || !call) {
        log(LOG_DEBG, QStringLiteral("result of canceled task ignored"), "manzana::Module::slotFunctionFinished");
        m_cancelled = false;
        return;
    }
    // Cleared before any event is processed: while it is set, a follow-up call started by the
    // controller would be turned down as busy.
    m_dataSource->setBusy(false);
    const int r = m_watcher.result();
    // Only these results replace the stored answer. After a connection or transport error the
    // previous answer stays in place.
    const bool answered = r == Client::Done || r == Client::Refused || r == Client::NeedRepeat
        || r == Client::RefusedFinal;
    switch (call->kind) {
    case CallKind::Balance:
        takeHeader(m_balanceRequest, call->balanceRequest, true);
        if (answered)
            m_balanceResponse = call->balanceResponse;
        break;
    case CallKind::SoftCheque:
    case CallKind::FiscalCheque:
        takeHeader(m_chequeRequest, call->chequeRequest, true);
        if (answered)
            m_chequeResponse = call->chequeResponse;
        saveCheque();
        break;
    case CallKind::CardManagement:
        takeHeader(m_cardManagementRequest, call->cardManagementRequest, true);
        if (answered)
            m_cardManagementResponse = call->cardManagementResponse;
        break;
    }
    switch (r) {
    case Client::Done:
        m_controller.processEvent(EVENT_NO_ERROR);
        break;
    case Client::ConnectionError:
        m_controller.processEvent(EVENT_CONNECTION_ERROR);
        break;
    case Client::TransportError:
    // A final refusal reaches the controller as a transport error, although its answer has been
    // stored like that of any other refusal.
    case Client::RefusedFinal:
        m_controller.processEvent(EVENT_TRANSPORT_ERROR);
        break;
    case Client::Refused:
        m_controller.processEvent(EVENT_LOGICAL_ERROR);
        break;
    case Client::NeedRepeat:
        // The service offers less or more than was asked, and the request takes over its figure:
        // with 100 requested and 60 available, the repeat asks for 60. This has to be done before
        // the event, which may send the cheque again.
        m_chequeRequest.setPaidByBonus(m_chequeResponse.availablePayment());
        saveCheque();
        m_controller.processEvent(EVENT_NEED_REPEAT);
        break;
    default:
        m_controller.processEvent(EVENT_UNKNOWN_ERROR);
        break;
    }
}

// --- dialogue operations ---------------------------------------------------

void Module::showPage(int page)
{
    if (m_widget)
        m_widget->showPage(page);
}

void Module::showProgress(const QString &text)
{
    if (m_widget)
        m_widget->setProgressMessage(text);
}

void Module::setMessage(const QString &text)
{
    log(LOG_INFO, QStringLiteral("ErrorMessage:%1").arg(misc::logExcerpt(text)), "manzana::Module::setMessage");
    if (m_widget)
        m_widget->setMessage(text);
}

// Passes the latest answers to the data source. A return that failed is handled apart: it is shown
// as successful and its request goes to the queue, to be delivered later.
void Module::fillWidget(bool ok)
{
    if (!ok && m_chequeRequest.operationType() == Return) {
        log(LOG_DEBG, QStringLiteral("Return error, append to unsent and close cheque"), "manzana::Module::fillWidget");
        m_dataSource->fill(m_balanceResponse, m_chequeResponse, true);
        m_unsent->append(m_chequeRequest);
        return;
    }
    m_dataSource->fill(m_balanceResponse, m_chequeResponse, ok);
    // A balance answer whose cashier message contains INFO has that message cleared, so
    // hasCashierMessage() does not report it.
    if (m_balanceResponse.cashierMessage().contains(QLatin1String("INFO")))
        m_dataSource->clearCashierMessage();
}

// Hands the items and the text to print to the engine. With true the receipt counts as settled and
// finishReceipt() will queue nothing; with false the flag stays as it was and the offline texts
// are used.
void Module::commitBonusAmount(bool ok)
{
    QString info;
    // Each message that is not empty is followed by a line feed, a space and another line feed,
    // which leaves a line holding one space after it. If both are empty, the info text is empty
    // too.
    const QString block = tr("%1\n \n");
    if (ok) {
        m_commitPending = false;
        for (const QString &m : {m_dataSource->chequeMessage(), m_dataSource->personalMessage()})
            if (!m.isEmpty())
                info += block.arg(m);
    } else {
        for (const QString &m : {m_offlineHeader, m_offlineMessage})
            if (!m.isEmpty())
                info += block.arg(m);
    }
    emit signalCommitBonusAmount(m_dataSource->items(), info);
    saveState();
}

void Module::setDelayedRequest(bool delayed)
{
    if (delayed)
        log(LOG_DEBG, QStringLiteral("enter"), "manzana::Module::setDelayedRequest");
    m_delayedRequest = delayed;
    saveCheque();
}

void Module::applyBalanceResponse()
{
    m_dataSource->setBalanceCardBalance(m_balanceResponse.cardBalance());
    m_dataSource->setCardStatusText(m_balanceResponse.cardStatus());
    saveState();
}

// Statuses 0, 1 and 2 pass; -1 or 3 does not.
bool Module::cardStatusAllowed() const
{
    const int s = m_dataSource->cardStatus();
    return s >= 0 && s <= 2;
}

// Sets the bonus write-off to zero in the stored answer, for the cheque and for each item. The
// items are changed in a copy, so they have to be set back.
void Module::takeSoftChequeResult()
{
    m_chequeResponse.setWriteoffBonus(CashCurrency(0));
    auto items = m_chequeResponse.items();
    for (auto &item : items)
        item.setWriteoffBonus(CashCurrency(0));
    m_chequeResponse.setItems(items);
}

// Makes the soft cheque's calculation the basis of the next request: discount, discounted total
// and the complete item list come from the answer.
void Module::copySoftChequeResult()
{
    m_chequeRequest.setDiscount(m_chequeResponse.discount());
    m_chequeRequest.setSummDiscounted(m_chequeResponse.summDiscounted());
    m_chequeRequest.setItems(m_chequeResponse.items());
    saveCheque();
}

// Carries the service's attributes over to the request before it is sent again. Items are matched
// by position number, not by index: if the answer holds positions 1 and 3, item 2 keeps its own
// attributes.
void Module::prepareChequeRepeat()
{
    m_chequeRequest.setExtendedAttributes(m_chequeResponse.extendedAttributes());
    auto items = m_chequeRequest.items();
    for (const auto &answered : m_chequeResponse.items()) {
        for (auto &item : items)
            if (item.positionNumber() == answered.positionNumber())
                item.setExtendedAttributes(answered.extendedAttributes());
    }
    m_chequeRequest.setItems(items);
    saveCheque();
}

void Module::enterCouponsReview()
{
    if (m_widget)
        m_widget->showCouponsCheck();
}

void Module::leaveCouponsReview()
{
    if (m_widget)
        m_widget->showCouponsEntry();
}

void Module::showCashierMessage()
{
    if (m_widget)
        m_widget->setMessage(m_dataSource->cashierMessage());
}

// --- identification --------------------------------------------------------

QString Module::controlMessage(const QString &event, const QString &extraKey, const QString &extraValue) const
{
    QVariantMap m;
    m.insert(QStringLiteral("Card"), m_balanceRequest.card().text());
    m.insert(QStringLiteral("Cash"), m_cashNumber);
    m.insert(QStringLiteral("CashUser"), m_cashierName);
    m.insert(QStringLiteral("Cheque"), m_documentNumber);
    m.insert(QStringLiteral("Date"), QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy")));
    m.insert(QStringLiteral("Event"), event);
    m.insert(extraKey, extraValue);
    m.insert(QStringLiteral("Time"), QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    m.insert(QStringLiteral("Unit"), m_balanceRequest.businessUnit());
    return jsonSerializeString(m);
}

// Returns 1 if the channel accepted the message, and 0 if the sending failed or control messages
// are off.
int Module::sendControlMessage(const QString &text)
{
    if (!m_controlEnabled)
        return 0;
    QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    return m_controlChannel.send(codec->fromUnicode(text)) ? 1 : 0;
}

void Module::sendIdentificationRequest()
{
    // The names, age and info text used below are read from the data source, so it has to be
    // filled from the answers first.
    m_dataSource->fill(m_balanceResponse, m_chequeResponse, false);
    if (m_widget)
        m_widget->setIdentification(QStringLiteral("%1 %2 %3\n%4")
                                        .arg(m_dataSource->firstName(), m_dataSource->middleName(),
                                             m_dataSource->lastName(), m_dataSource->ageText()),
                                    m_dataSource->infoMessage());
    if (m_controlEnabled)
        sendControlMessage(controlMessage(QStringLiteral("ManzanaIndentificationRequest"), QStringLiteral("Info"),
                                          m_dataSource->infoText()));
}

void Module::sendIdentificationReject()
{
    if (m_controlEnabled)
        sendControlMessage(controlMessage(QStringLiteral("ManzanaIndentificationDecision"), QStringLiteral("Decision"),
                                          QStringLiteral("Reject")));
    // Records the refusal as status 3 and ends the dialogue; no cheque is requested.
    m_dataSource->setUserStatus(3);
    emit signalFinishProcess();
}

// --- slots -----------------------------------------------------------------

void Module::slotSetBonusAmount(const CashCurrency &value)
{
    m_chequeRequest.setChequeType(Fiscal);
    m_chequeRequest.setPaidByBonus(value);
    saveCheque();
    requestFiscalCheque();
}

void Module::slotWidgetAffirm()
{
    log(LOG_DEBG, QStringLiteral("enter"), "manzana::Module::slotWidgetAffirm");
    m_controller.processEvent(EVENT_ENTER);
}

void Module::slotWidgetReject()
{
    log(LOG_DEBG, QStringLiteral("enter"), "manzana::Module::slotWidgetReject");
    m_controller.processEvent(EVENT_CANCEL);
}

void Module::slotUserVerified()
{
    if (m_controlEnabled)
        sendControlMessage(controlMessage(QStringLiteral("ManzanaIndentificationDecision"), QStringLiteral("Decision"),
                                          QStringLiteral("Accept")));
    // The status has to leave 1 before the cheque is requested, as identificationRequired() is
    // true for exactly that value.
    m_dataSource->setUserStatus(2);
    requestCheque();
}

// Fills in the old card, the new number and the command, then starts the change. The confirmation
// value is already in the request, from the constructor or from resetSession().
void Module::slotCardChange(const QString &cardOld, const QString &cardNew)
{
    m_cardManagementRequest.setCard(Card<>(Card<>::CardNumber, cardOld));
    m_cardManagementRequest.setNewCardNumber(cardNew);
    m_cardManagementRequest.setCommand(QStringLiteral("Change"));
    requestCardChange();
}

} // namespace manzana
