#pragma once

#include <QString>
#include <QtGlobal>

class UdpChannel;

// One feed to a video-surveillance system: every event operation sends one
// datagram and returns whether it was handed to the network. The virtual
// operations keep their order: the engines are built against it.
//
// Every event receives the cash number, the cashier number, the cashier name
// and the document number first, then (but for enterAdmin) the item count.
// Amounts arrive as ready money texts and are written as they are.
class AbstractCashControlEngine
{
public:
    enum EngineType
    {
        PrismEngine = 1,
        IntellectEngine = 2,
    };

    // The record codes both engines give their events.
    enum RecordCode
    {
        RC_ENTER_CASHIER = 3,
        RC_OPEN_CHEQUE = 4,
        RC_CLOSE_CHEQUE = 5,
        RC_ADD_GOODS = 6,
        RC_CORRECTION = 9,
        RC_ANNULATION = 25,
        RC_SUBTOTAL_CASH = 26,
        RC_RECEIPT_EVENT_27 = 27,
        RC_DISCOUNT_CARD = 35,
        RC_PAYMENT_CASH = 37,
        RC_PAYMENT_CASHLESS = 38,
        RC_CHEQUE_END = 39,
        RC_OPEN_BOX = 40,
        RC_CASH_OUT = 41,
        RC_OPEN_RETURN_CHEQUE = 46,
        RC_CLOSE_RETURN_CHEQUE = 47,
        RC_CHEQUE_CHANGE = 50,
        RC_RECEIPT_DISCOUNT = 52,
        RC_SCANNED_CODE = 62,
        RC_TYPED_BARCODE = 66,
        RC_UNKNOWN_CODE = 111,
        RC_UNKNOWN_BARCODE = 112,
        RC_ENTER_ADMIN = 203,
    };

    virtual ~AbstractCashControlEngine() = default;
    // True also for an address that does not parse: every send then fails.
    virtual bool setServer(const QString &address, quint16 port) = 0;
    virtual int engineType() const = 0;

    virtual bool enterCashier(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                              const QString &total) = 0;
    virtual bool enterAdmin(int cashNumber, quint32 cashier, const QString &name, quint32 document) = 0;
    virtual bool openCheque(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                            const QString &total) = 0;
    virtual bool openReturnCheque(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                                  const QString &total) = 0;
    virtual bool closeCheque(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                             const QString &total) = 0;
    virtual bool closeReturnCheque(int cashNumber, quint32 cashier, const QString &name, quint32 document,
                                   int itemCount, const QString &total) = 0;
    virtual bool addGoods(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                          const QString &barcode, const QString &goodsCode, const QString &goodsName,
                          const QString &price, const QString &quantity, const QString &amount,
                          const QString &total) = 0;
    virtual bool correction(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                            const QString &barcode, const QString &goodsCode, const QString &goodsName,
                            const QString &price, const QString &quantity, const QString &amount,
                            const QString &total) = 0;
    virtual bool annulation(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                            const QString &total) = 0;
    virtual bool subtotalCash(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                              const QString &total) = 0;
    virtual bool receiptEvent27(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                                const QString &total) = 0;
    virtual bool paymentCash(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                             const QString &cash, const QString &total) = 0;
    virtual bool paymentCashless(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                                 const QString &total) = 0;
    virtual bool openBox(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                         const QString &total, bool withDocument) = 0;
    virtual bool chequeChange(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                              const QString &change, const QString &total) = 0;
    virtual bool cashOut(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                         const QString &withdrawn, const QString &total) = 0;
    virtual bool receiptDiscount(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                                 const QString &total, const QString &discount) = 0;
    virtual bool discountCard(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                              const QString &total, const QString &card) = 0;
    // One of the two texts holds the code, the other is empty.
    virtual bool unknownCode(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                             const QString &barcode, const QString &code) = 0;
    virtual bool scannedCode(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                             const QString &code) = 0;
    virtual bool addGoodsByTypedBarcode(int cashNumber, quint32 cashier, const QString &name, quint32 document,
                                        int itemCount, const QString &barcode, const QString &goodsCode,
                                        const QString &goodsName, const QString &price, const QString &quantity,
                                        const QString &amount, const QString &total) = 0;
    virtual bool scannedGoods(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                              const QString &code, const QString &second, const QString &third, const QString &price,
                              const QString &quantity) = 0;
    virtual bool chequeEnd(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount) = 0;

protected:
    // What both engines do with their channel: the destination from the
    // settings, and each event's text as one IBM 866 datagram.
    static bool pointChannel(UdpChannel &channel, const QString &address, quint16 port);
    static bool sendText(UdpChannel &channel, const QString &text);
};
