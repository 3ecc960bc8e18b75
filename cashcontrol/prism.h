/*
 * Declares the engine for the fixed-width feed: its field layout, the event methods callers use,
 * and the private helpers that build and send a record. Each event that is sent becomes a Fields
 * array, which head starts and layout joins into one string for send. Field is the index into that
 * array and into the width table, so its order ties the class to the record's offsets. The helpers
 * that make text are static and need no engine; sending goes through the one channel member, which
 * setServer has to point at a receiver first.
 */
#pragma once

#include "cashcontrol/abstractcashcontrolengine.h"
#include "core/udpchannel.h"

#include <QString>

#include <array>

// The fixed-width feed: every event is one record of 262 characters, the
// same 18 fields at the same offsets, sent in IBM 866 as one datagram.
class Prism : public AbstractCashControlEngine
{
public:
    // The record's fields in their order.
    enum Field
    {
        // The index starts at 0, while the field numbers in the comments start at 1: F_ITEM_COUNT
        // is index 6 and field 7.
        F_TAG,
        F_CASH_NUMBER,
        F_RECORD_CODE,
        F_CASHIER_NUMBER,
        F_CASHIER_NAME,
        F_DOCUMENT_NUMBER,
        F_ITEM_COUNT,
        // The first field that head leaves blank; it starts at offset 76. Both an article's
        // barcode and a raw scan go here.
        F_BARCODE,
        F_GOODS_CODE,
        F_GOODS_NAME,
        F_PRICE,
        F_QUANTITY,
        F_AMOUNT,
        F_TOTAL,
        // No event method fills this or the next field; they go out as 3 and 20 spaces and keep
        // F_CARD at offset 232.
        F_RESERVED_1,
        F_RESERVED_2,
        F_CARD,
        // Last in the record, at offset 247 with 15 characters, so it ends at 262.
        F_DISCOUNT,
        // Not a field but the count, 18, that sizes Fields and the width table. It has to stay
        // last; a new field goes before it and needs a width and a new record length.
        FIELD_COUNT
    };
    // Public, like Field, because the width check stands outside the class. It counts characters;
    // the datagram has as many bytes because IBM 866 uses one byte per character.
    static constexpr int kRecordLength = 262;

    Prism();
    ~Prism() override;

    bool setServer(const QString &address, quint16 port) override;
    int engineType() const override { return PrismEngine; }

    bool enterCashier(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                      const QString &total) override;
    // Takes no total, and the item count goes out blank.
    bool enterAdmin(int cashNumber, quint32 cashier, const QString &name, quint32 document) override;
    bool openCheque(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                    const QString &total) override;
    bool openReturnCheque(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                          const QString &total) override;
    bool closeCheque(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                     const QString &total) override;
    bool closeReturnCheque(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                           const QString &total) override;
    bool addGoods(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                  const QString &barcode, const QString &goodsCode, const QString &goodsName, const QString &price,
                  const QString &quantity, const QString &amount, const QString &total) override;
    bool correction(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                    const QString &barcode, const QString &goodsCode, const QString &goodsName, const QString &price,
                    const QString &quantity, const QString &amount, const QString &total) override;
    bool annulation(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                    const QString &total) override;
    bool subtotalCash(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                      const QString &total) override;
    bool receiptEvent27(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                        const QString &total) override;
    bool paymentCash(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                     const QString &cash, const QString &total) override;
    bool paymentCashless(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                         const QString &total) override;
    // Without a document the number goes out as 0 and the item count blank, whatever is passed for
    // them.
    bool openBox(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                 const QString &total, bool withDocument) override;
    bool chequeChange(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                      const QString &change, const QString &total) override;
    bool cashOut(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                 const QString &withdrawn, const QString &total) override;
    bool receiptDiscount(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                         const QString &total, const QString &discount) override;
    bool discountCard(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                      const QString &total, const QString &card) override;
    bool unknownCode(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                     const QString &barcode, const QString &code) override;
    bool scannedCode(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                     const QString &code) override;
    bool addGoodsByTypedBarcode(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                                const QString &barcode, const QString &goodsCode, const QString &goodsName,
                                const QString &price, const QString &quantity, const QString &amount,
                                const QString &total) override;
    // Overridden to return false without sending, so a caller must not count it as a delivered
    // event.
    bool scannedGoods(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                      const QString &code, const QString &second, const QString &third, const QString &price,
                      const QString &quantity) override;
    bool chequeEnd(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount) override;

    // Hands the record to the channel as one IBM 866 datagram.
    bool send(const QString &record);

private:
    using Fields = std::array<QString, FIELD_COUNT>;

    // Fields 1 to 7 of an event; the others blank.
    static Fields head(int cashNumber, RecordCode code, quint32 cashier, const QString &name, quint32 document,
                       int itemCount);
    // Takes quint32, so head casts its int arguments first. The result is plain decimal with no
    // leading zeros; the padding is left to layout.
    static QString number(quint32 value) { return QString::number(value); }
    // Each field padded with spaces or cut to its width, in order.
    static QString layout(const Fields &fields);
    // This and the next two helpers return what send returns, so an event can pass the result
    // straight on.
    bool sendTotal(RecordCode code, int cashNumber, quint32 cashier, const QString &name, quint32 document,
                   int itemCount, const QString &total);
    bool sendItem(RecordCode code, int cashNumber, quint32 cashier, const QString &name, quint32 document,
                  int itemCount, const QString &barcode, const QString &goodsCode, const QString &goodsName,
                  const QString &price, const QString &quantity, const QString &amount, const QString &total);
    bool sendAmount(RecordCode code, int cashNumber, quint32 cashier, const QString &name, quint32 document,
                    int itemCount, const QString &amount, const QString &total);

    // Used by setServer and send alone; no other member holds state between calls.
    UdpChannel m_channel;
};
