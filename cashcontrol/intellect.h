#pragma once

#include "cashcontrol/abstractcashcontrolengine.h"
#include "core/udpchannel.h"

#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QString>

#include <functional>

// The tagged-text feed: every event is one transaction block of tag lines,
// sent in IBM 866 as one datagram. Values go in as they are, unescaped.
class Intellect : public AbstractCashControlEngine
{
public:
    using Clock = std::function<QDateTime()>;

    Intellect();
    ~Intellect() override;

    // UDP sets up no session, so an accepted address and port do not show that a receiver is
    // listening there.
    bool setServer(const QString &address, quint16 port) override;
    // Fixed per class, so code holding a base pointer can tell the feeds apart without a cast.
    int engineType() const override { return IntellectEngine; }

    // Totals, prices and quantities arrive as text in this interface, so their format and decimal
    // places are settled before the call.
    bool enterCashier(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                      const QString &total) override;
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
    // withDocument is part of the call because a drawer can be opened with no receipt behind it;
    // document and itemCount still have to be passed then.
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
    // Unlike the other goods events it takes no amount and no total, so the call itself gives the
    // feed no running sum for the receipt.
    bool scannedGoods(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                      const QString &code, const QString &second, const QString &third, const QString &price,
                      const QString &quantity) override;
    bool chequeEnd(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount) override;

    // Lines 1 to 3: the opening tag, the date and the time of the call.
    QString blockHeader() const;
    // Lines 4 and 5: the record code and its function name.
    QString functionLines(int code) const;
    // Closes the block and hands it to the channel as one IBM 866 datagram.
    bool send(const QString &block);

    // The local time the blocks carry; the system clock unless set.
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    // Held by value, so the channel object lives and ends with its engine.
    UdpChannel m_channel;

public:
    // Record code -> (function name, display text).
    QHash<int, QPair<QString, QString>> functionTable;

private:
    static QString line(const QString &tag, const QString &value);
    // begin has no document parameter, so the number cannot be among the seven lines begin returns
    // and has to enter a block after them.
    static QString checkNumber(quint32 document);
    // Lines 1 to 7 of an event's block.
    QString begin(RecordCode code, quint32 cashier, const QString &name) const;
    // Takes the values of one article. There is no parameter for the till number or the item
    // count, so the cashNumber and itemCount given to an event do not reach a block through here.
    bool sendItem(RecordCode code, quint32 cashier, const QString &name, quint32 document, const QString &barcode,
                  const QString &goodsCode, const QString &goodsName, const QString &price, const QString &quantity,
                  const QString &amount, const QString &total);

    // Being replaceable, it lets a caller pin the date and time: with a clock that returns one
    // fixed QDateTime, blockHeader gives the same lines on each call.
    Clock m_clock;
};
