/*
 * Declares the abstract receipt: a wide interface of mostly pure virtual operations over a small
 * concrete part. That part holds the approved payments, the printing flag, the formatter and its
 * script texts. The printing flag decides whether a new script is loaded at once or parked, and
 * reset() brings the concrete part back to its idle state. A subclass supplies the items, totals,
 * discounts and loyalty data.
 */
#pragma once

#include "core/cashcurrency.h"
#include "core/cashierrecord.h"
#include "core/cashquantity.h"
#include "core/percent.h"
#include "core/rightsentry.h"
#include "receipt/discountengine.h"
#include "receipt/goodsrecord.h"
#include "receipt/loyaltygoodsentry.h"
#include "receipt/paymentset.h"
#include "receipt/receiptcodes.h"
#include "receipt/receiptitem.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// Only pointers to these two appear below, so their full definitions are not needed here.
class ChequeFormatter;
class SalesStorage;

using ReceiptMessageKey = QPair<int, int>;
using PromoDiscountUse = QList<int>;

// The receipt as everything outside it sees it. The order of the virtual
// operations is fixed: callers are built against it.
class BaseCheque : public QObject
{
    Q_OBJECT

public:
    // Creates the formatter as a child object. The formatter starts a script thread of its own, so
    // each receipt object costs one thread.
    explicit BaseCheque(QObject *parent = nullptr);
    // The formatter is deleted afterwards, as a child, in QObject's destructor. It waits there for
    // its script thread, so destroying a receipt can block for seconds when a script is stuck.
    ~BaseCheque() override;

    // hasNonCashPayment() and approvedPayments() read what this stores, so an override has to call
    // the base version or store the set itself.
    virtual bool setApproved(const PaymentSet &payments);
    virtual int itemCount() const = 0;
    virtual int receiptType() const = 0; // a ReceiptType
    virtual QString documentTypeName() const = 0;
    virtual void appendItem(const ReceiptItem &item) = 0;
    // Several neighbouring parameters share a type, and int and bool convert into each other
    // silently, so arguments in the wrong order still compile.
    virtual bool registerItem(const QString &code, const GoodsRecord &goods, const CashQuantity &quantity,
                              const CashierRecord &cashier, const RightsEntry &rights, int operationType,
                              bool manualQuantity, bool skipChecks, const QString &exciseMark,
                              const QString &productMark, int itemAttribute, int printAttribute,
                              const QString &printText) = 0;
    // Here manualQuantity comes before operationType, the reverse of registerItem(). A call copied
    // from there with its order kept would compile and pass both values wrongly.
    virtual bool checkItem(const GoodsRecord &goods, const CashQuantity &quantity, bool manualQuantity,
                           int operationType) = 0;
    virtual int lastCheckResult(QString &message, bool &confirmable) const = 0;
    virtual void confirmCheck(int code) = 0;
    virtual int positionCount() const = 0;
    virtual ReceiptItem itemAt(int position) const = 0;
    // Section 1 is the goods section, the one hasGoodsItems() asks about.
    virtual CashCurrency sectionTotal(int section) const = 0;
    virtual CashCurrency receiptTotal(int section) const = 0;
    virtual CashCurrency engineDiscountTotal() const = 0;
    virtual CashCurrency receiptDiscount() const = 0;
    virtual ReceiptItem itemAtOrEmpty(int position) const = 0;
    virtual CashCurrency itemDiscount(int position) const = 0;
    // QHash::value() gives a default CashCurrency for a key that is not there; use contains()
    // where absent and zero must differ.
    virtual QHash<int, CashCurrency> manzanaWriteoffByItem() const = 0;
    virtual QHash<int, CashCurrency> manzanaDiscountByItem() const = 0;
    virtual CashCurrency loymaxPayment() const = 0;
    virtual CashCurrency loymaxDiscount() const = 0;
    virtual CashCurrency supraPayment() const = 0;
    // The base answers false, so a receipt class without this payment needs no override.
    virtual bool isSupraConfigured() const;
    virtual CashCurrency loyaltyPayment() const = 0;
    virtual QStringList discountCodes() const = 0;
    // Four hashes of one type follow each other, so the compiler cannot notice a swap. Keep the
    // order write-off, charged, discount, status write-off.
    virtual void setManzanaValues(const QHash<int, CashCurrency> &writeoff, const QHash<int, CashCurrency> &charged,
                                  const QHash<int, CashCurrency> &discount,
                                  const QHash<int, CashCurrency> &statusWriteoff) = 0;
    virtual void setLoymaxDiscount(const CashCurrency &amount) = 0;
    virtual void setLoymaxPayment(const CashCurrency &amount) = 0;
    virtual void setSupraPayment(const CashCurrency &amount) = 0;
    virtual void setLoyaltyPayment(const CashCurrency &amount) = 0;
    virtual void processDiscount(bool afterPayment, bool applyChangeRound) = 0;
    virtual void applyDiscountShares(const CashCurrency &receiptDiscount, const DiscountShares &sharesByItem) = 0;
    virtual CashQuantity lastItemQuantity() const = 0;
    virtual CashCurrency lastItemPrice() const = 0;
    virtual CashCurrency lastItemMinimumPrice() const = 0;
    virtual CashCurrency lastItemAmount() const = 0;
    virtual CashQuantity itemQuantity(int position) const = 0;
    virtual CashQuantity quantityOfCode(const QString &goodsCode) const = 0;
    virtual void selectItemByCode(const QString &goodsCode, const CashQuantity &quantity) = 0;
    virtual void setItemQuantity(int position, const CashQuantity &quantity) = 0;
    virtual bool restoreFromFile(const QString &path) = 0;
    // A string literal selects this overload, since the QString one needs a user-defined
    // conversion.
    virtual bool restoreFromFile(const char *path) = 0;
    virtual void setCheckOption(int option, int value) = 0;
    // Takes a plain int, as receiptType() returns one; the compiler does not check that the value
    // is a ReceiptType.
    virtual void setReceiptType(int type) = 0;
    virtual bool hasCorrections() const = 0;
    virtual PaymentSet activePaymentSet() const = 0;
    virtual bool commitToSales(SalesStorage *sales) = 0;
    // An override should call the base version. Without it the approved payments would stay, and a
    // printing flag left true would keep new layout scripts parked.
    virtual void reset();
    virtual CashCurrency goodsPrice(const QString &goodsCode) const = 0;
    virtual bool isWeightGoods(const QString &goodsCode) const = 0;
    virtual bool isWeightItem(int position) const = 0;
    virtual int printLineCount() const = 0;
    virtual void setChequeMessage(const ReceiptMessageKey &key, const QStringList &lines) = 0;
    virtual void setPromoDiscountUse(const ReceiptMessageKey &key, const PromoDiscountUse &use) = 0;
    virtual QHash<ReceiptMessageKey, PromoDiscountUse> promoDiscountUses() const = 0;
    virtual void declinePromoCards() = 0;
    virtual bool addDiscountCode(const QString &code) = 0;
    virtual void setCashier(const CashierRecord &cashier, const QString &code) = 0;
    virtual bool isCashier(const CashierRecord &cashier) const = 0;
    virtual QString cashierName() const = 0;
    virtual CashierRecord cashier() const = 0;
    virtual bool clearCashier() = 0;
    virtual void setCashNumber(int number) = 0;
    virtual void setDocumentNumber(int number) = 0;
    virtual void setShiftId(const QString &shiftId) = 0;
    virtual bool setRoundValue(const CashCurrency &value) = 0;
    virtual void setLogo(int firstLine, int lastLine, bool enabled, int which) = 0;
    // The base returns a null QDateTime, so callers should test isValid() before they use the
    // result.
    virtual QDateTime startTime() const;
    // Empty unless a subclass overrides it; setCashier() alone does not change the base answer.
    virtual QString cashierCode() const;
    virtual int cashNumber() const = 0;
    virtual int documentNumber() const = 0;
    // The base keeps no shift: it returns an empty string even after setShiftId(), so a subclass
    // that stores the id has to override both.
    virtual QString shiftId() const;
    virtual void setHeaderOptions(bool headerFlag, bool printDocIdBarcode) = 0;
    virtual void setSourceDocumentId(const QString &id) = 0;
    virtual QString sourceDocumentId() const = 0;
    virtual QSet<QString> discountCodePatterns() const = 0;
    virtual void setCardInfo(const QString &number, const PerCent &discount, const CashCurrency &balance) = 0;
    virtual void setManzanaSlip(const QString &text) = 0;
    virtual void setLoyaltySlipHeading(const QString &text) = 0;
    virtual void setLoyaltyChequeText(const QString &text) = 0;
    virtual void setLoymaxSlipHeading(const QString &text) = 0;
    virtual void setLoymaxChequeText(const QString &text) = 0;
    virtual void setLoymaxPrintGoodsOnSlip(bool on) = 0;
    virtual void setSupraSlipHeading(const QString &text) = 0;
    virtual void setSupraChequeText(const QString &text) = 0;
    virtual void setTerminalInfoText(const QString &text) = 0;
    virtual void setEgaisSlip(const QString &text) = 0;
    virtual bool removeServicePaymentItem(const QString &text) = 0;
    virtual bool removeServicePaymentItems() = 0;
    virtual bool removeItemByMark(const QString &mark, QString &message) = 0;
    virtual bool allGoodsItems() const = 0;
    virtual bool hasPlainGoodsItems() const = 0;
    virtual bool hasServicePayments() const = 0;
    virtual bool hasAlcoholMarkedItem() const = 0;
    virtual void addNewBarcodeRequest(const QString &text, int period, int value, int valueType, qint64 key) = 0;
    virtual bool isNewBarcodePending() const = 0;
    virtual QString newBarcodeText() const = 0;
    virtual int newBarcodePeriod() const = 0;
    virtual int newBarcodeValue() const = 0;
    virtual int newBarcodeValueType() const = 0;
    // The base returns 0, whatever key was passed to addNewBarcodeRequest().
    virtual qint64 newBarcodeKey() const;
    virtual void setNewBarcodeResult(bool ok, const QString &barcode, const QDateTime &time, qint64 key) = 0;
    virtual bool hasNextNewBarcodeRequest() const = 0;
    virtual QString newBarcode(qint64 key) const = 0;
    virtual QDateTime newBarcodeTime(qint64 key) const = 0;
    virtual void setScannedDiscountBarcode(const QString &barcode) = 0;
    virtual void addDiscountBarcode(qint64 key, const QString &barcode) = 0;
    virtual QStringList appliedDiscountBarcodes() const = 0;
    virtual bool isDiscountBarcodePending() const = 0;
    virtual QString currentDiscountBarcode() const = 0;
    virtual void setDiscountBarcodeResult(bool ok, int first, int second) = 0;
    virtual int discountBarcodeFirst(qint64 key) const = 0;
    virtual int discountBarcodeSecond(qint64 key) const = 0;
    virtual void setRoulettePending(bool pending) = 0;
    virtual bool isRoulettePending() const = 0;
    virtual void setRouletteBase(const CashCurrency &amount) = 0;
    virtual CashCurrency rouletteBase() const = 0;
    virtual void setRouletteResult(bool ok, int percent, const QString &text) = 0;
    virtual int roulettePercent() const = 0;
    virtual QStringList rouletteLines() const = 0;
    virtual void setMaxQtyRequest(const QString &text, const LoyaltyGoodsEntries &entries, int key) = 0;
    virtual bool isMaxQtyPending() const = 0;
    virtual void clearMaxQtyPending() = 0;
    virtual void setMaxQtyResult(bool ok, const QHash<int, LoyaltyGoodsEntries> &fixed) = 0;
    virtual void setMaxQtyCommit(const LoyaltyGoodsEntries &entries, int key) = 0;
    virtual LoyaltyGoodsEntries maxQtyFixedFor(int key) const = 0;
    virtual QHash<int, LoyaltyGoodsEntries> maxQtyFixed() const = 0;
    virtual QHash<int, LoyaltyGoodsEntries> maxQtyCommitted() const = 0;
    virtual QString maxQtyRequestText() const = 0;
    virtual void setAllowFullDiscount(bool allow) = 0;
    virtual bool allowFullDiscount() const = 0;
    virtual void setRefundSourceNumber(int number) = 0;
    virtual int refundSourceNumber() const = 0;
    virtual bool hasFlaggedGoods() const = 0;
    virtual void setServicePaymentPosition(int position) = 0;
    virtual int servicePaymentPosition() const = 0;
    virtual void showMessage(const QString &message) = 0;
    virtual void emitAddChequeItem(const QString &code, const CashQuantity &quantity) = 0;
    virtual void setFixedChangeRound(bool on) = 0;
    virtual int getIndexForRound(const CashCurrency &changeRound) = 0;
    virtual void setUseSmartRound(bool on) = 0;
    virtual void setLoymaxPrintSlip(bool on) = 0;
    // The method is const but hands out a mutable engine, so holding a const receipt does not keep
    // a caller from changing the engine.
    virtual DiscountEngine *discountEngine() const = 0;
    // The lines the discounts want shown on the cashier's screen, filed like
    // the receipt's discount texts; emptied when the receipt is reset.
    virtual void setDiscountScreenTexts(const ReceiptMessageKey &key, const QStringList &lines) = 0;
    // True when a goods item (section 1) is in the receipt.
    virtual bool hasGoodsItems() const = 0;
    // The social-goods state: -1 for a new receipt, 0 while a service payment
    // is in it, 2 once a social goods line was accepted.
    virtual void setSocialState(int state) = 0;
    // Further virtual methods belong after this one. One inserted higher up shifts the table slots
    // of those below it, and callers already built would reach the wrong method.
    virtual int socialState() const = 0;

    // A layout script delivered while a receipt prints waits for the end of
    // the print job (or the reset); otherwise it is loaded at once.
    void setFormatterScript(const QString &script);
    // Clears the printing flag even when no script waits. reset() calls it too, so it must work
    // without a print job before it.
    void reloadFormatterScript();
    // The text last handed to the formatter, which does not prove that it runs: when a script
    // fails to load, the formatter falls back to its default and this text stays.
    QString formatterScript() const { return m_formatterScript; }
    QString pendingScriptText() const { return m_pendingScriptText; }
    // Asks the set stored by setApproved(), not activePaymentSet(), so payments not yet approved
    // do not count.
    bool hasNonCashPayment() const;
    // Returned by value, so changes to the result do not reach the receipt.
    PaymentSet approvedPayments() const { return m_approvedPayments; }
    bool isPrintingStarted() const { return printingStarted; }
    // The receipt stays the owner; callers must not delete it or keep it longer than the receipt.
    ChequeFormatter *chequeFormatter() const { return formatter; }

signals:
    void signalWriteError(const QString &path);
    void signalShowMessage(const QString &message);
    // A queued connection needs Quantity to be known to Qt's meta-type system.
    void signalAddChequeItem(const QString &code, const Quantity &quantity, bool inProgress);

protected:
    PaymentSet m_approvedPayments;
    // This class itself only clears the flag and leaves setting it to subclasses. One that sets it
    // must see to it that reloadFormatterScript() or reset() follows, or a parked script is not
    // loaded.
    bool printingStarted = false;
    ChequeFormatter *formatter; // owned, a child of the receipt
    // Empty while no script was given; the formatter then works with its built-in default.
    QString m_formatterScript;
    // An empty text means that nothing waits.
    QString m_pendingScriptText;
};
