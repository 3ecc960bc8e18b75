/*
 * Collects what the engine's sale steps supply and what the loyalty dialogue needs, and ties the
 * two to the client that makes the calls. An event is a bare EventId, so a sale step first fills
 * the matching request record or queue and then asks for the event. The dialogue works through the
 * DialogueOperations overrides: start functions for the calls, take functions for the queues,
 * finish and accept functions for the outcomes. Signals carry the outcomes onward, and dataSource
 * holds the dialogue's own data, including whether a points payment was applied.
 */
#pragma once

#include "loyalty/client.h"
#include "loyalty/controller.h"
#include "loyalty/datasource.h"
#include "loyalty/dialogueoperations.h"
#include "loyalty/giftcarditem.h"
#include "loyalty/goodsinfo.h"
#include "loyalty/records.h"
#include "loyalty/salegoodsinfo.h"

#include "core/cashcurrency.h"
#include "core/integrationmodule.h"
#include "core/percent.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <QVector>

#include <functional>

namespace loyalty {

// Forward declarations are enough because this header holds these two classes by pointer. A source
// file that calls their members has to include their headers.
class MainWidget;
class ModuleStorage;

// The engine's single front to the loyalty-proxy service. It keeps one
// current request and the last good answer of each of the twelve calls,
// queues the dialogue's events, runs each call on a worker thread and hands
// its outcome to the dialogue, which asks for the results to go out.
class Module : public IntegrationModule, public DialogueOperations
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);
    ~Module() override;

    // Configuration, in the order the settings are read.
    void setUrl(const QString &url);
    void setPosId(const QString &pos);
    void setConnTimeout(int ms);
    void setSendTimeout(int ms);
    void setRecvTimeout(int ms);
    // Loads the stored dialogue; an applied payment goes out again.
    void openStorage(const QString &path);

    // The engine's sale points.
    void setChequeInfo(uint chequeNumber, const QString &chequeGuid, const QDateTime &date);
    // Replaces the whole record, so no field of an earlier request remains. It starts nothing by
    // itself; requestDiscountByBarcode raises the event.
    void setDiscountByBarcodeRequest(const DiscountByBarcodeRequest &request) { discountByBarcodeRequest = request; }
    void setRouletteSalePercentRequest(const RouletteSalePercentRequest &request)
    {
        rouletteSalePercentRequest = request;
    }
    void setAvaliablePointRequest(const AvaliablePointRequest &request) { avaliablePointRequest = request; }
    void setMaxQtyFixingSaleRequest(const MaxQtyFixingSaleRequest &request) { maxQtyFixingSaleRequest = request; }
    void setMaxQtyFixingSaleCommitRequest(const MaxQtyFixingSaleCommitRequest &request)
    {
        maxQtyFixingSaleCommitRequest = request;
    }
    void setCanAddGiftCardRequest(const CanAddGiftCardRequest &request) { canAddGiftCardRequest = request; }
    void setAddGiftCardsRequest(const AddGiftCardsRequest &request) { addGiftCardsRequest = request; }
    void setGoods(const QVector<GoodsInfo> &goods);
    // Forwards to setGoods, so a change to how goods are taken in belongs there and serves both
    // names.
    void setGoodsInfo(const QVector<GoodsInfo> &goods) { setGoods(goods); }
    void clearDialogue();
    // The points state of the receipt starts again: the dialogue's reset.
    void resetPoints() { clearDialogue(); }
    void enqueueNewBarcodeForDiscountRequest(const NewBarcodeForDiscountRequest &request, quint64 id);
    void enqueueDiscountByBarcodeRequest(const DiscountByBarcodeRequest &request);
    // Deactivations still to send, those a failed close left included.
    int queuedDeactivations() const { return discountByBarcodeQueue.size(); }
    // Appends at the tail and does nothing more: no call starts here, and an event queued twice
    // stays in the queue twice.
    void queueEvent(const EventId &event) { eventQueue.append(event); }
    // Set the request record before calling this. The event carries no data, so whatever the
    // record holds when the call starts is what counts.
    void requestDiscountByBarcode() { request(EVENT_REQUEST_DISCOUNT_BY_BARCODE); }
    void requestRouletteSalePercent() { request(EVENT_REQUEST_ROULETTE_SALE_PERCENT); }
    void requestMaxQtyFixingSale() { request(EVENT_REQUEST_MAX_QTY_FIXING_SALE); }
    void requestCanAddGiftCard() { request(EVENT_REQUEST_CAN_ADD_GIFT_CARD); }
    void requestAvaliablePoint();
    void addGiftCardItem(const QString &giftCardNumber, const QString &code, const QString &name,
                         const Currency &price);
    void addGiftCardEntry(const QString &giftCardNumber, const QString &code, const QString &name,
                          const Currency &price)
    {
        addGiftCardItem(giftCardNumber, code, name, price);
    }
    // A points payment was applied to this receipt.
    bool dataSourceFlag() const { return dataSource.isPaymentApplied(); }

    void setWidget(MainWidget *widget);
    MainWidget *widget() const;

    // For the dialogue (and the engine where it names them).
    void reset() override;
    void cancelRequest() override;
    bool startPing() override;
    bool startBalanceInfo() override;
    bool startNewBarcodeForDiscount() override;
    bool startDiscountByBarcode() override;
    bool startRouletteSalePercent() override;
    bool startAvaliablePoint() override;
    bool startTryToPayByPoints() override;
    bool startPayByPointsCommit() override;
    bool startMaxQtyFixingSale() override;
    bool startMaxQtyFixingSalePreCommit() override;
    bool startMaxQtyFixingSaleCommit() override;
    bool startCanAddGiftCard() override;
    bool startAddGiftCards() override;
    void showPage(int page) override;
    // Reads the client's text at the moment of asking; the module keeps no copy of its own.
    QString lastError() const override { return client.lastError(); }
    void setMessage(const QString &text) override;
    void setWaitMessage(const QString &text) override;
    // With a direct connection the receiver runs before emit returns, so it may call back into the
    // module while the dialogue is still inside this function.
    void finishProcess(bool subTotal) override { emit signalFinishProcess(subTotal); }
    void processQueuedEvent() override;
    // Looks at eventQueue alone. Requests waiting in newBarcodeQueue or discountByBarcodeQueue do
    // not count, so true here does not mean that nothing is left to send.
    bool isQueueEmpty() const override { return eventQueue.isEmpty(); }
    bool hasQueuedEvents() const { return !isQueueEmpty(); }
    void finishNewBarcodeForDiscount(bool ok) override;
    void finishDiscountByBarcode(bool ok) override;
    void finishDiscountByBarcodeCommit(bool ok) override;
    void finishRouletteSalePercent(bool ok) override;
    void finishMaxQtyFixingSale(bool ok) override;
    void finishMaxQtyFixingSaleCommit(bool ok) override;
    void finishAvaliablePoint(bool ok) override;
    void acceptTryToPayByPoints(bool ok) override;
    void finishCanAddGiftCard(bool ok) override;
    bool finishAddGiftCards(bool ok) override;
    bool takeNextNewBarcodeRequest() override;
    bool takeNextDiscountByBarcodeRequest() override;
    // The first queued barcode deactivation becomes the current request.
    bool takeNextDeactivation() { return takeNextDiscountByBarcodeRequest(); }
    PerCent rouletteSalePercent() const override;

    // A payment restored for a receipt that was closed before the stop: its
    // commit goes out, then the module is reset.
    void commitRestoredPayment();

    // The points commit of the applied payment, as the close sends it.
    PayByPointsCommitRequest buildPayByPointsCommit() const;
    // The reference follows the member, so a later setPayByPointsCommitRequest changes what its
    // holder sees. buildPayByPointsCommit returns a separate record and, being const, leaves this
    // one as it is.
    const PayByPointsCommitRequest &payByPointsCommit() const { return payByPointsCommitRequest; }
    void setPayByPointsCommitRequest(const PayByPointsCommitRequest &request) { payByPointsCommitRequest = request; }

    Controller &dialogue() { return controller; }
    const DataSource &dialogueData() const { return dataSource; }
    ModuleStorage *moduleStorage() const { return storage; }
    // False does not mean that the outcome has been handled: the watcher's finished signal arrives
    // through the event loop, a little after the work itself has ended.
    bool isCallRunning() const { return watcher.isRunning(); }
    // Returned by value, as are the gift cards below: the caller gets a snapshot that later
    // queueing or clearing does not change.
    QList<EventId> queuedEvents() const { return eventQueue; }
    QHash<QString, GiftCardItem> pendingGiftCards() const { return giftCards; }

signals:
    void signalFinishNewBarcodeForDiscount(bool success, const QString &barcode, const QDateTime &endDate, quint64 key);
    void signalFinishDiscountByBarcode(bool success, int value, int valueType);
    void signalFinishDiscountByBarcodeCommit(bool success, int value, int valueType);
    void signalFinishRouletteSalePercent(bool success, int value, const QString &chequeText);
    void signalFinishPayment(const Currency &value);
    void signalSetChequeText(const QString &text);
    // The item type is written with its namespace because Qt's meta-object system compares type
    // names as text. A shortened name might not match the registered type in a queued or
    // string-based connection.
    void signalFinishMaxQtyFixingSale(bool success, const QVector<loyalty::SaleGoodsInfo> &infos);
    void signalFinishMaxQtyFixingSalePreCommit(bool success);
    void signalFinishMaxQtyFixingSaleCommit(bool success);
    void signalFinishCanAddGiftCard(bool success);
    void signalFinishAddGiftCards(bool success, const QHash<QString, loyalty::GiftCardItem> &failedCards);
    void signalWriteError(const QString &path);
    void signalFinishProcess(bool subTotal);

public slots:
    // The parameters of this slot and the next two match MainWidget's signalSubTotal, signalCancel
    // and signalSetBonusAmount, so they can be connected directly. Changing one side means
    // changing the other.
    void slotWidgetSubTotal();
    void slotWidgetCancel();
    void slotSetBonusAmount(const Currency &amount);
    void slotFunctionFinished();

private:
    // Keeps the id given to enqueueNewBarcodeForDiscountRequest beside its request, so that both
    // leave the queue together.
    struct NewBarcodeEntry
    {
        quint64 id = 0;
        NewBarcodeForDiscountRequest request;
    };

    QString logCategory = QStringLiteral("LoyaltyModule");
    Client client;
    Controller controller;
    // QPointer becomes null by itself when the widget is destroyed, for instance by its parent, so
    // code using it has to allow for null.
    QPointer<MainWidget> m_widget;
    DataSource dataSource;
    ModuleStorage *storage = nullptr;
    QList<EventId> eventQueue;
    // The destructor of QThreadPool waits for running tasks, and members are destroyed in reverse
    // order of declaration. Client stands above the pool and so still exists during that wait;
    // moving it below would end that.
    QThreadPool pool;
    // Follows one future at a time. Giving it a new one drops the signals of the old, so a call
    // started over a running one would lose the first outcome. The int is what the body of
    // startThreadedFunction returns.
    QFutureWatcher<int> watcher;
    // The running call's answer goes into its record only on success.
    std::function<void()> commitAnswer;
    bool cancelled = false;
    uint chequeNumber = 0;
    QString chequeGuid;
    QDateTime chequeDate;
    PingRequest pingRequest;
    BalanceInfoRequest balanceInfoRequest;
    NewBarcodeForDiscountRequest newBarcodeForDiscountRequest;
    // Belongs to newBarcodeForDiscountRequest and has to change together with it, or an outcome
    // would be matched to another barcode's id.
    quint64 newBarcodeRequestId = 0;
    QList<NewBarcodeEntry> newBarcodeQueue;
    QList<DiscountByBarcodeRequest> discountByBarcodeQueue;
    DiscountByBarcodeRequest discountByBarcodeRequest;
    RouletteSalePercentRequest rouletteSalePercentRequest;
    AvaliablePointRequest avaliablePointRequest;
    TryToPayByPointsRequest tryToPayByPointsRequest;
    PayByPointsCommitRequest payByPointsCommitRequest;
    MaxQtyFixingSaleRequest maxQtyFixingSaleRequest;
    MaxQtyFixingSaleCommitRequest maxQtyFixingSaleCommitRequest;
    CanAddGiftCardRequest canAddGiftCardRequest;
    AddGiftCardsRequest addGiftCardsRequest;
    // After a failed call a response record still shows an earlier good answer or its initial
    // state, so its content alone does not tell whether the latest call succeeded.
    PingResponse pingResponse;
    BalanceInfoResponse balanceInfoResponse;
    NewBarcodeForDiscountResponse newBarcodeForDiscountResponse;
    DiscountByBarcodeResponse discountByBarcodeResponse;
    RouletteSalePercentResponse rouletteSalePercentResponse;
    AvaliablePointResponse avaliablePointResponse;
    TryToPayByPointsResponse tryToPayByPointsResponse;
    PayByPointsCommitResponse payByPointsCommitResponse;
    MaxQtyFixingSaleResponse maxQtyFixingSaleResponse;
    MaxQtyFixingSaleCommitResponse maxQtyFixingSaleCommitResponse;
    CanAddGiftCardResponse canAddGiftCardResponse;
    AddGiftCardsResponse addGiftCardsResponse;
    // A hash holds one item per key, so inserting under a key already present replaces the item,
    // and iteration does not follow the order of adding.
    QHash<QString, GiftCardItem> giftCards;

    void request(EventId event);
    // The two functions serve different moments: body yields the int result, while onSuccess has
    // the type of commitAnswer and waits until that result is known.
    bool startThreadedFunction(std::function<int()> body, std::function<void()> onSuccess);
    // Request and Response are deduced from the records and from the member pointer alike, so a
    // mismatched set does not compile: &balanceInfoResponse cannot go with a call that fills a
    // PingResponse.
    template <typename Request, typename Response>
    bool startCall(const Request &request, Response *answer, int (Client::*call)(const Request &, Response &));
    void acceptPayment();
    void applyPayment();
    void showMessage(const QString &title, const QString &text);
    void save();
    void log(int level, const QString &text, const char *function) const;
};

} // namespace loyalty
