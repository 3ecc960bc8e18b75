/*
 * Runs the loyalty service calls on a worker thread and connects their answers with the dialogue,
 * the screen and the stored state. A request is queued as an event and handed to the controller
 * once the dialogue is passive; the controller then calls a start method, which runs one client
 * call in the pool. slotFunctionFinished takes the answer over and sends the outcome event, after
 * which the finish methods emit the results. The worker touches only the client and its own
 * copies, while the members belong to the GUI thread. Changes of the dialogue's values are saved
 * so that an applied payment can be picked up again by openStorage.
 */
#include "loyalty/loyaltymodule.h"

#include "loyalty/mainwidget.h"
#include "loyalty/modulestorage.h"

#include "core/logexcerpt.h"
#include "core/logwriter.h"

#include <QtConcurrent>

namespace loyalty {

namespace {

// Above 100.00 % a surprise discount is no discount at all.
constexpr qint32 kFullPercent = 10000;

} // namespace

Module::Module(QObject *parent)
    : IntegrationModule(QStringLiteral("loyalty"), QStringLiteral("loyalty::Module"), parent)
    , controller(this)
{
    setAvailable();
    // One call at a time, and never a second while a cancelled one ends.
    pool.setMaxThreadCount(1);
    // The watcher is a member and is destroyed before the QObject base, so its parent does not
    // delete it a second time.
    watcher.setParent(this);
    storage = new ModuleStorage(&dataSource, this);
    connect(storage, &ModuleStorage::signalWriteError, this, &Module::signalWriteError);
    connect(&watcher, &QFutureWatcher<int>::finished, this, &Module::slotFunctionFinished);
}

Module::~Module()
{
    log(LOG_DEBG, QStringLiteral("enter"), "loyalty::Module::~Module");
    // A call waiting on a silent service is cut first, so the wait is short.
    if (watcher.isRunning())
        client.closeSocket();
    // The worker holds a plain pointer to client, so it must have ended before the members are
    // destroyed.
    watcher.waitForFinished();
    pool.waitForDone();
    log(LOG_DEBG, QStringLiteral("finished"), "loyalty::Module::~Module");
}

void Module::log(int level, const QString &text, const char *function) const
{
    logMessage(logCategory, level, text, QLatin1String(function));
}

// --- configuration -------------------------------------------------------------

void Module::setUrl(const QString &url) { client.setUrl(url); }
void Module::setPosId(const QString &pos) { client.setDeviceGuid(pos); }
void Module::setConnTimeout(int ms) { client.setConnTimeout(ms); }
void Module::setSendTimeout(int ms) { client.setSendTimeout(ms); }
void Module::setRecvTimeout(int ms) { client.setRecvTimeout(ms); }

// If the payment is marked as applied after opening, its receipt text and amount are signalled
// again. Receivers must be connected before this call to hear them.
void Module::openStorage(const QString &path)
{
    storage->open(path);
    if (dataSource.isPaymentApplied())
        applyPayment();
}

void Module::setWidget(MainWidget *widget)
{
    m_widget = widget;
    if (!widget)
        return;
    widget->setDataSource(&dataSource);
    // Qt::UniqueConnection keeps a widget that is set twice from running the slots twice.
    connect(widget, &MainWidget::signalSetBonusAmount, this, &Module::slotSetBonusAmount, Qt::UniqueConnection);
    connect(widget, &MainWidget::signalSubTotal, this, &Module::slotWidgetSubTotal, Qt::UniqueConnection);
    connect(widget, &MainWidget::signalCancel, this, &Module::slotWidgetCancel, Qt::UniqueConnection);
}

MainWidget *Module::widget() const { return m_widget.data(); }

// --- the engine's operations -----------------------------------------------------

void Module::setChequeInfo(uint number, const QString &guid, const QDateTime &date)
{
    // Handed to the client when a call starts, never while one runs.
    chequeNumber = number;
    chequeGuid = guid;
    chequeDate = date;
}

void Module::setGoods(const QVector<GoodsInfo> &goods)
{
    dataSource.setGoods(goods);
    save();
}

void Module::clearDialogue()
{
    // Without a screen nothing is cleared, and the data source keeps its values.
    if (!m_widget)
        return;
    m_widget->resetAmountEntry();
    dataSource.reset();
    save();
}

// The id travels with the request and comes back in signalFinishNewBarcodeForDiscount, so the
// caller can match answers to requests.
void Module::enqueueNewBarcodeForDiscountRequest(const NewBarcodeForDiscountRequest &request, quint64 id)
{
    newBarcodeQueue.append(NewBarcodeEntry{id, request});
}

void Module::enqueueDiscountByBarcodeRequest(const DiscountByBarcodeRequest &request)
{
    discountByBarcodeQueue.append(request);
}

bool Module::takeNextNewBarcodeRequest()
{
    if (newBarcodeQueue.isEmpty())
        return false;
    const NewBarcodeEntry entry = newBarcodeQueue.takeFirst();
    newBarcodeForDiscountRequest = entry.request;
    newBarcodeRequestId = entry.id;
    return true;
}

// The loaded deactivation is the head of its queue; it leaves the queue only
// once the service has taken it (finishDiscountByBarcodeCommit).
bool Module::takeNextDiscountByBarcodeRequest()
{
    if (discountByBarcodeQueue.isEmpty())
        return false;
    discountByBarcodeRequest = discountByBarcodeQueue.first();
    return true;
}

// Starts at once if the dialogue is passive; otherwise the event waits its turn behind the earlier
// ones. The request member must be filled before this call.
void Module::request(EventId event)
{
    queueEvent(event);
    processQueuedEvent();
}

void Module::requestAvaliablePoint()
{
    const AvaliablePointRequest &r = avaliablePointRequest;
    // The amount before the discount is rebuilt from its parts: 90.00 to pay and 10.00 discount
    // give 100.00.
    dataSource.setAmount(r.chequeAmount + r.discountAmount);
    dataSource.setDiscountAmount(r.discountAmount);
    dataSource.setChequeAmount(r.chequeAmount);
    dataSource.setChequeNumber(r.chequeNum);
    dataSource.setCardNumber(r.discountCard);
    save();
    request(EVENT_REQUEST_AVALIABLE_POINT);
}

// Keyed by card number, because finishAddGiftCards removes the accepted cards by the number in
// their results.
void Module::addGiftCardItem(const QString &giftCardNumber, const QString &code, const QString &name,
                             const Currency &price)
{
    giftCards.insert(giftCardNumber, GiftCardItem{code, name, price});
}

void Module::processQueuedEvent()
{
    // Hands over one event at most; the rest wait for the next call in the passive state.
    if (eventQueue.isEmpty() || controller.currentStateId() != STATE_PASSIVE)
        return;
    // A cancelled call may still be ending on its closed connection; the
    // next call waits for it rather than being refused.
    if (watcher.isRunning())
        watcher.waitForFinished();
    // The event leaves the queue before it is handled, so a nested processQueuedEvent cannot take
    // it again.
    controller.processEvent(eventQueue.takeFirst());
}

// Brings the dialogue, the values, the requests and the answers back to their initial state. The
// queue of barcode deactivations is left alone, so those not yet taken by the service outlive a
// reset.
void Module::reset()
{
    log(LOG_DEBG, QStringLiteral("enter"), "loyalty::Module::reset");
    // The controller goes passive without an entry action, so no queued event is started before
    // the queue is cleared below.
    controller.reset();
    dataSource.reset();
    save();
    eventQueue.clear();
    pingRequest = PingRequest();
    balanceInfoRequest = BalanceInfoRequest();
    newBarcodeForDiscountRequest = NewBarcodeForDiscountRequest();
    discountByBarcodeRequest = DiscountByBarcodeRequest();
    rouletteSalePercentRequest = RouletteSalePercentRequest();
    avaliablePointRequest = AvaliablePointRequest();
    tryToPayByPointsRequest = TryToPayByPointsRequest();
    payByPointsCommitRequest = PayByPointsCommitRequest();
    maxQtyFixingSaleRequest = MaxQtyFixingSaleRequest();
    maxQtyFixingSaleCommitRequest = MaxQtyFixingSaleCommitRequest();
    canAddGiftCardRequest = CanAddGiftCardRequest();
    addGiftCardsRequest = AddGiftCardsRequest();
    pingResponse = PingResponse();
    balanceInfoResponse = BalanceInfoResponse();
    newBarcodeForDiscountResponse = NewBarcodeForDiscountResponse();
    discountByBarcodeResponse = DiscountByBarcodeResponse();
    rouletteSalePercentResponse = RouletteSalePercentResponse();
    avaliablePointResponse = AvaliablePointResponse();
    tryToPayByPointsResponse = TryToPayByPointsResponse();
    payByPointsCommitResponse = PayByPointsCommitResponse();
    maxQtyFixingSaleResponse = MaxQtyFixingSaleResponse();
    maxQtyFixingSaleCommitResponse = MaxQtyFixingSaleCommitResponse();
    canAddGiftCardResponse = CanAddGiftCardResponse();
    addGiftCardsResponse = AddGiftCardsResponse();
    newBarcodeQueue.clear();
    newBarcodeRequestId = 0;
    giftCards.clear();
}

void Module::save()
{
    storage->save();
}

// --- service calls -----------------------------------------------------------------

bool Module::startThreadedFunction(std::function<int()> body, std::function<void()> onSuccess)
{
    // A refused call is not queued here: the caller gets false and nothing has changed.
    if (watcher.isRunning()) {
        log(LOG_DEBG, QStringLiteral("module is busy"), "loyalty::Module::startThreadedFunction");
        return false;
    }
    // The client is touched only after the busy check, when no worker is using it.
    client.setChequeInfo(chequeNumber, chequeGuid, chequeDate);
    cancelled = false;
    // Kept until slotFunctionFinished, which runs it only for a successful call that was not
    // cancelled.
    commitAnswer = std::move(onSuccess);
    watcher.setFuture(QtConcurrent::run(&pool, std::move(body)));
    return true;
}

// The worker gets copies of the request and of the last answer; the member
// takes the worker's answer on the GUI thread once the call has succeeded.
template <typename Request, typename Response>
bool Module::startCall(const Request &request, Response *answer, int (Client::*call)(const Request &, Response &))
{
    // Both lambdas share the answer, so it lives until the later of them is gone. It starts as a
    // copy of the last answer: fields the call does not write keep their earlier values.
    auto result = std::make_shared<Response>(answer ? *answer : Response());
    Client *c = &client;
    // The member may be refilled or reset while the worker runs, so the worker reads its own copy.
    const Request copy = request;
    return startThreadedFunction([c, copy, result, call] { return (c->*call)(copy, *result); },
                                 [answer, result] {
                                     if (answer)
                                         *answer = *result;
                                 });
}

bool Module::startPing()
{
    // Only the result code of a ping counts, so no answer is stored. The cast gives the null
    // pointer the type from which startCall deduces Response.
    return startCall(pingRequest, static_cast<PingResponse *>(nullptr), &Client::ping);
}

bool Module::startBalanceInfo()
{
    return startCall(balanceInfoRequest, &balanceInfoResponse, &Client::getBalanceInfo);
}

bool Module::startNewBarcodeForDiscount()
{
    return startCall(newBarcodeForDiscountRequest, &newBarcodeForDiscountResponse, &Client::getNewBarcodeForDiscount);
}

bool Module::startDiscountByBarcode()
{
    return startCall(discountByBarcodeRequest, &discountByBarcodeResponse, &Client::getDiscountByBarcode);
}

bool Module::startRouletteSalePercent()
{
    return startCall(rouletteSalePercentRequest, &rouletteSalePercentResponse, &Client::getRouletteSalePercent);
}

bool Module::startAvaliablePoint()
{
    return startCall(avaliablePointRequest, &avaliablePointResponse, &Client::getAvaliablePoint);
}

bool Module::startTryToPayByPoints()
{
    return startCall(tryToPayByPointsRequest, &tryToPayByPointsResponse, &Client::getTryToPayByPoints);
}

bool Module::startPayByPointsCommit()
{
    return startCall(payByPointsCommitRequest, &payByPointsCommitResponse, &Client::payByPointsCommit);
}

bool Module::startMaxQtyFixingSale()
{
    return startCall(maxQtyFixingSaleRequest, &maxQtyFixingSaleResponse, &Client::maxQtyFixingSale);
}

// The same service call as startMaxQtyFixingSale, but it begins with an empty answer. Without the
// clearing, startCall would carry goods of the last answer into the new one.
bool Module::startMaxQtyFixingSalePreCommit()
{
    // The answer is cleared only for a call that really starts.
    if (!watcher.isRunning())
        maxQtyFixingSaleResponse = MaxQtyFixingSaleResponse();
    return startMaxQtyFixingSale();
}

bool Module::startMaxQtyFixingSaleCommit()
{
    return startCall(maxQtyFixingSaleCommitRequest, &maxQtyFixingSaleCommitResponse, &Client::maxQtyFixingSaleCommit);
}

bool Module::startCanAddGiftCard()
{
    using Call = int (Client::*)(const CanAddGiftCardRequest &, CanAddGiftCardResponse &);
    // The cast names the exact signature, so startCall can deduce its types even from an
    // overloaded method.
    return startCall(canAddGiftCardRequest, &canAddGiftCardResponse, static_cast<Call>(&Client::canAddGiftCard));
}

bool Module::startAddGiftCards()
{
    using Call = int (Client::*)(const AddGiftCardsRequest &, AddGiftCardsResponse &);
    return startCall(addGiftCardsRequest, &addGiftCardsResponse, static_cast<Call>(&Client::addGiftCards));
}

// A function started with QtConcurrent::run cannot be stopped through its future, so closing the
// socket is what ends the wait. The flag is set first, and the next start clears it if no call was
// running.
void Module::cancelRequest()
{
    cancelled = true;
    watcher.cancel();
    client.closeSocket();
}

void Module::slotFunctionFinished()
{
    // Moved out first: a cancelled or failed call drops its answer here, and a call started from
    // processEvent below can store its own.
    std::function<void()> commit = std::move(commitAnswer);
    commitAnswer = nullptr;
    if (cancelled || watcher.isCanceled()) {
        cancelled = false;
        log(LOG_DEBG, QStringLiteral("result of canceled task ignored"), "loyalty::Module::slotFunctionFinished");
        return;
    }
    const int result = watcher.result();
    EventId event = EVENT_UNKNOWN_ERROR;
    // Results 0 to 3 have their own events; any other, such as -1 or 7, stays EVENT_UNKNOWN_ERROR.
    switch (result) {
    case 0: event = EVENT_SUCCESS; break;
    case 1: event = EVENT_CONNECTION_ERROR; break;
    case 2: event = EVENT_TRANSPORT_ERROR; break;
    case 3: event = EVENT_LOGICAL_ERROR; break;
    default: break;
    }
    // The answer is stored before the event is processed, because the finish methods reached from
    // there read the response members.
    if (event == EVENT_SUCCESS && commit)
        commit();
    controller.processEvent(event);
}

// --- screen and messages --------------------------------------------------------------

void Module::showPage(int page)
{
    if (m_widget)
        m_widget->setCurrentPage(page);
}

void Module::showMessage(const QString &title, const QString &text)
{
    if (!m_widget)
        return;
    m_widget->setMessageTitle(title);
    m_widget->setMessage(text);
}

// The text is logged as an excerpt even when there is no screen to show it.
void Module::setMessage(const QString &text)
{
    log(LOG_INFO, tr("ErrorMessage:%1").arg(misc::logExcerpt(text)), "loyalty::Module::setMessage");
    showMessage(tr("ОШИБКА"), text);
}

void Module::setWaitMessage(const QString &text)
{
    if (m_widget)
        m_widget->setWaitMessage(text);
}

void Module::slotWidgetSubTotal() { controller.processEvent(EVENT_ENTER); }
void Module::slotWidgetCancel() { controller.processEvent(EVENT_CANCEL); }

// --- results ---------------------------------------------------------------------------

void Module::finishNewBarcodeForDiscount(bool ok)
{
    // An answer is stored only on success, so with ok false the barcode and the date are those of
    // the last successful call, or empty after a reset. Receivers must check ok first.
    emit signalFinishNewBarcodeForDiscount(ok, newBarcodeForDiscountResponse.barcode,
                                           newBarcodeForDiscountResponse.endDate, newBarcodeRequestId);
}

void Module::finishDiscountByBarcode(bool ok)
{
    emit signalFinishDiscountByBarcode(ok, discountByBarcodeResponse.value, discountByBarcodeResponse.valueType);
}

void Module::finishDiscountByBarcodeCommit(bool ok)
{
    // A deactivation the service took leaves the queue; one it refused
    // waits behind the others, and the next one is loaded.
    if (!discountByBarcodeQueue.isEmpty()) {
        // With A, B, C waiting, a taken A leaves B, C; a refused A gives B, C, A and loads B. A
        // single refused request is loaded again itself. After a success the next one is loaded by
        // takeNextDiscountByBarcodeRequest.
        const DiscountByBarcodeRequest head = discountByBarcodeQueue.takeFirst();
        if (!ok) {
            discountByBarcodeQueue.append(head);
            discountByBarcodeRequest = discountByBarcodeQueue.first();
        }
    }
    emit signalFinishDiscountByBarcodeCommit(ok, discountByBarcodeResponse.value,
                                             discountByBarcodeResponse.valueType);
}

void Module::finishRouletteSalePercent(bool ok)
{
    emit signalFinishRouletteSalePercent(ok, rouletteSalePercentResponse.value, rouletteSalePercentResponse.chequeText);
}

PerCent Module::rouletteSalePercent() const
{
    // The value counts hundredths of a percent: 1500 is 15.00 %, 10000 still passes as the full
    // 100 %, while 10001 and negative values both give 0.
    const qint32 value = rouletteSalePercentResponse.value;
    if (value > kFullPercent) {
        log(LOG_WARN, QStringLiteral("surprise discount %1 above 100 %, taken as none").arg(value),
            "loyalty::Module::rouletteSalePercent");
        return PerCent(0);
    }
    return PerCent(value < 0 ? 0 : value);
}

void Module::finishMaxQtyFixingSale(bool ok)
{
    emit signalFinishMaxQtyFixingSale(ok, maxQtyFixingSaleResponse.goods);
}

void Module::finishMaxQtyFixingSaleCommit(bool ok)
{
    emit signalFinishMaxQtyFixingSaleCommit(ok);
}

void Module::finishCanAddGiftCard(bool ok)
{
    // The call can succeed while the service still says no, so the title follows isSuccess. A
    // failed call shows no message here.
    if (ok)
        showMessage(canAddGiftCardResponse.result.isSuccess ? tr("ВНИМАНИЕ") : tr("ОШИБКА"),
                    canAddGiftCardResponse.result.message);
    // True needs both: the call went through and the service allows the card.
    emit signalFinishCanAddGiftCard(ok && canAddGiftCardResponse.result.isSuccess);
}

bool Module::finishAddGiftCards(bool ok)
{
    // If A and B were sold and B is refused, A leaves giftCards and the signal carries false with
    // B alone. If the whole call failed, no card is removed and all of them are reported.
    bool result = ok;
    if (ok) {
        // Examined with or without a screen: only the message needs one.
        QString list;
        bool refused = false;
        for (const GiftCardResult &r : qAsConst(addGiftCardsResponse.results)) {
            if (r.isSuccess) {
                giftCards.remove(r.giftCard);
            } else {
                // Both texts go into one arg() call, so a percent sign with a digit inside the
                // card number is not taken for a placeholder.
                list += tr("(%1) %2\n").arg(r.giftCard, r.message);
                refused = true;
            }
        }
        if (refused) {
            showMessage(tr("ОШИБКА"),
                        (tr("В процессе продажи следующих подарочных карт были выявлены проблемы и будет "
                            "сформирован чек возврата:\n") +
                         list)
                            .trimmed());
            result = false;
        }
    }
    emit signalFinishAddGiftCards(result, giftCards);
    return result;
}

// --- payment by points -------------------------------------------------------------------

void Module::finishAvaliablePoint(bool ok)
{
    // After a failed call the balance and the available amount stay as they were.
    if (!ok)
        return;
    dataSource.setBalance(avaliablePointResponse.activePoint);
    dataSource.setAvailableAmount(avaliablePointResponse.pointToPay);
    dataSource.setChequeText(avaliablePointResponse.chequeText);
    save();
}

void Module::slotSetBonusAmount(const Currency &amount)
{
    // A zero amount needs no question to the service and goes straight to acceptPayment.
    if (amount.value() == 0) {
        acceptPayment();
        return;
    }
    TryToPayByPointsRequest r;
    r.chequeAmount = dataSource.chequeAmount();
    r.chequeNum = dataSource.chequeNumber();
    r.date = QDateTime::currentDateTime();
    r.discountAmount = dataSource.discountAmount();
    r.discountCard = dataSource.cardNumber();
    r.pointForPay = amount;
    // Stored before request(), which may start the call at once.
    tryToPayByPointsRequest = r;
    request(EVENT_REQUEST_TRY_TO_PAY_BY_POINTS);
}

void Module::acceptTryToPayByPoints(bool ok)
{
    if (ok)
        acceptPayment();
}

void Module::acceptPayment()
{
    dataSource.setChequeText(tryToPayByPointsResponse.chequeText);
    // If 300.00 was entered and the service answers 250.00, the available amount and the entry's
    // maximum become 250.00 and nothing is applied. Only an equal amount goes on to lock the
    // entry.
    if (tryToPayByPointsResponse.pointToPay != dataSource.currentAmount()) {
        // The service offers another amount: the cashier confirms again.
        dataSource.setAvailableAmount(tryToPayByPointsResponse.pointToPay);
        return;
    }
    dataSource.setPaymentApplied(true);
    // Saved before the signals go out, so that a payment interrupted after this point is found as
    // applied by openStorage.
    save();
    applyPayment();
}

void Module::commitRestoredPayment()
{
    // Built before the events are queued, because the commit may start within processQueuedEvent.
    // EVENT_RESET stands behind the commit and waits until the dialogue is passive again.
    payByPointsCommitRequest = buildPayByPointsCommit();
    queueEvent(EVENT_REQUEST_PAY_BY_POINTS_COMMIT);
    queueEvent(EVENT_RESET);
    processQueuedEvent();
}

// Reads the data source and not the earlier request members, so it also works for a payment
// restored from storage. The date is the moment of building, so a restored commit carries the
// current time.
PayByPointsCommitRequest Module::buildPayByPointsCommit() const
{
    PayByPointsCommitRequest r;
    r.chequeAmount = dataSource.chequeAmount();
    r.chequeNum = dataSource.chequeNumber();
    r.discountAmount = dataSource.discountAmount();
    r.discountCard = dataSource.cardNumber();
    r.goods = dataSource.goods();
    r.date = QDateTime::currentDateTime();
    return r;
}

void Module::applyPayment()
{
    // Only prepares the commit; the call itself needs EVENT_REQUEST_PAY_BY_POINTS_COMMIT.
    payByPointsCommitRequest = buildPayByPointsCommit();
    QString text;
    // The service's own receipt text takes precedence; the card, balance and payment lines are
    // composed only when it is empty.
    if (dataSource.chequeText().isEmpty()) {
        text += tr("\nНомер карты: %1").arg(dataSource.maskedCardNumber());
        text += tr("\nБаланс карты до: %1 баллов").arg(dataSource.balance().toString());
        text += tr("\nОплачено баллами: %1 руб.").arg(dataSource.currentAmount().toString());
    } else {
        text += tr("\n%1").arg(dataSource.chequeText());
    }
    text += QStringLiteral("\n ");
    // The receipt text is emitted before the payment, so it is announced by the time the amount
    // arrives.
    emit signalSetChequeText(text);
    emit signalFinishPayment(dataSource.currentAmount());
}

} // namespace loyalty
