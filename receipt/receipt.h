/*
 * Holds a cash desk receipt as a list of items and carries it through registration, discounts,
 * payment, printing and the move to sales. The items live in m_items, and m_itemIndex beside it
 * has to describe the same list. A replaceable discount engine works on the receipt, while
 * requests for barcodes, the roulette and quantity limits wait as pending until a setter brings
 * the answer. stateRecord gathers what goes to the state file and applyRestoredState puts it back
 * after a restart. A later group of inline methods forwards to the main ones under other names.
 */
#pragma once

#include "receipt/basecheque.h"
#include "receipt/closedreceiptcheck.h"
#include "receipt/chequeformatter.h"
#include "receipt/closedreceiptrecord.h"
#include "receipt/goodschequeheader.h"
#include "receipt/goodschequetotals.h"
#include "receipt/receiptitemchecker.h"
#include "receipt/receiptitemindex.h"
#include "receipt/receiptrecords.h"
#include "receipt/receiptstatecodec.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class BaseStoring;
class GoodsCatalogue;
// No field holds a printer. Each method that prints is handed one for the length of the call, so
// the receipt does not depend on the printer's lifetime between calls.
class PrinterOperations;

// The one open receipt of the cash desk. Every change that must survive a
// power cut is followed at once by a rewrite of the receipt state file.
class Receipt : public BaseCheque
{
    Q_OBJECT

public:
    struct Logo
    {
        bool enabled = false;
        int firstLine = 1;
        int lastLine = 200;
    };

    // Item views: a position (or line number) to a copy of the item.
    using ItemMap = QMap<int, ReceiptItem>;
    using PriceSplit = QList<QPair<CashCurrency, CashQuantity>>;

    Receipt(QObject *parent, int packingPolicy, GoodsCatalogue *catalogue);
    // Declared rather than left to the compiler, so that the body can sit where BaseStoring is a
    // complete type. A destructor generated from this header alone would have to delete an
    // incomplete type through stateStorage.
    ~Receipt() override;
    // The packing policy (CHEQUE/ChequePackingPolicy) taken as the
    // constructor takes it; the lines held are indexed again under it.
    void setPackingPolicy(int packingPolicy);

    // --- the receipt interface, in its fixed order ---
    bool setApproved(const PaymentSet &payments) override;
    int itemCount() const override;
    int receiptType() const override;
    QString documentTypeName() const override;
    void appendItem(const ReceiptItem &item) override;
    // Mind the argument order. manualQuantity and skipChecks are neighbouring bools and exciseMark
    // and productMark neighbouring strings, so a swapped pair still compiles and registers the
    // item with the wrong meaning.
    bool registerItem(const QString &code, const GoodsRecord &goods, const CashQuantity &quantity,
                      const CashierRecord &cashier, const RightsEntry &rights, int operationType,
                      bool manualQuantity, bool skipChecks, const QString &exciseMark, const QString &productMark,
                      int itemAttribute, int printAttribute, const QString &printText) override;
    bool checkItem(const GoodsRecord &goods, const CashQuantity &quantity, bool manualQuantity,
                   int operationType) override;
    // Answers three things at once: the result code as the return value, its text in message, and
    // in confirmable whether the refusal is one that confirmCheck can be used on. Both references
    // are outputs.
    int lastCheckResult(QString &message, bool &confirmable) const override;
    void confirmCheck(int code) override;
    int positionCount() const override;
    // Hands out a copy. Editing the result leaves the receipt as it was; a change to a line has to
    // go through a method such as setItemQuantity.
    ReceiptItem itemAt(int position) const override;
    CashCurrency sectionTotal(int section) const override;
    CashCurrency receiptTotal(int section) const override;
    CashCurrency engineDiscountTotal() const override;
    CashCurrency receiptDiscount() const override;
    ReceiptItem itemAtOrEmpty(int position) const override;
    CashCurrency itemDiscount(int position) const override;
    QHash<int, CashCurrency> manzanaWriteoffByItem() const override;
    QHash<int, CashCurrency> manzanaDiscountByItem() const override;
    CashCurrency loymaxPayment() const override;
    CashCurrency loymaxDiscount() const override;
    CashCurrency supraPayment() const override;
    bool isSupraConfigured() const override;
    CashCurrency loyaltyPayment() const override;
    QStringList discountCodes() const override;
    // The four hashes have one and the same type, so the compiler cannot notice a swap. The order
    // is written off, charged, discount, status write-off, and setManzanaItemValues passes them on
    // in that order too.
    void setManzanaValues(const QHash<int, CashCurrency> &writeoff, const QHash<int, CashCurrency> &charged,
                          const QHash<int, CashCurrency> &discount,
                          const QHash<int, CashCurrency> &statusWriteoff) override;
    void setLoymaxDiscount(const CashCurrency &amount) override;
    void setLoymaxPayment(const CashCurrency &amount) override;
    void setSupraPayment(const CashCurrency &amount) override;
    void setLoyaltyPayment(const CashCurrency &amount) override;
    void processDiscount(bool afterPayment, bool applyChangeRound) override;
    void applyDiscountShares(const CashCurrency &receiptDiscount, const DiscountShares &sharesByItem) override;
    CashQuantity lastItemQuantity() const override;
    CashCurrency lastItemPrice() const override;
    CashCurrency lastItemMinimumPrice() const override;
    CashCurrency lastItemAmount() const override;
    CashQuantity itemQuantity(int position) const override;
    CashQuantity quantityOfCode(const QString &goodsCode) const override;
    void selectItemByCode(const QString &goodsCode, const CashQuantity &quantity) override;
    void setItemQuantity(int position, const CashQuantity &quantity) override;
    bool restoreFromFile(const QString &path) override;
    // A string literal binds to this overload and not to the QString one, because the literal
    // turns into a const char pointer without a user-defined conversion.
    bool restoreFromFile(const char *path) override;
    void setCheckOption(int option, int value) override;
    void setReceiptType(int type) override;
    bool hasCorrections() const override;
    PaymentSet activePaymentSet() const override;
    bool commitToSales(SalesStorage *sales) override;
    void reset() override;
    CashCurrency goodsPrice(const QString &goodsCode) const override;
    bool isWeightGoods(const QString &goodsCode) const override;
    bool isWeightItem(int position) const override;
    int printLineCount() const override;
    void setChequeMessage(const ReceiptMessageKey &key, const QStringList &lines) override;
    void setPromoDiscountUse(const ReceiptMessageKey &key, const PromoDiscountUse &use) override;
    QHash<ReceiptMessageKey, PromoDiscountUse> promoDiscountUses() const override;
    void declinePromoCards() override;
    bool addDiscountCode(const QString &code) override;
    void setCashier(const CashierRecord &cashier, const QString &code) override;
    bool isCashier(const CashierRecord &cashier) const override;
    QString cashierName() const override;
    CashierRecord cashier() const override;
    bool clearCashier() override;
    void setCashNumber(int number) override;
    void setDocumentNumber(int number) override;
    void setShiftId(const QString &shiftId) override;
    bool setRoundValue(const CashCurrency &value) override;
    // The order differs from that of Logo: here the lines come first and the switch third, while
    // the struct starts with the switch. Since int and bool convert silently, arguments copied
    // from one order to the other would compile with the wrong values.
    void setLogo(int firstLine, int lastLine, bool enabled, int which) override;
    QDateTime startTime() const override;
    QString cashierCode() const override;
    int cashNumber() const override;
    int documentNumber() const override;
    QString shiftId() const override;
    void setHeaderOptions(bool headerFlag, bool printDocIdBarcode) override;
    // Kept in the state file, so that a return or a correction restored
    // after a restart still names the document it came from.
    void setSourceDocumentId(const QString &id) override;
    QString sourceDocumentId() const override;
    // The items came back from the state file at start-up (until the next reset).
    bool isRestored() const { return m_restored; }
    QSet<QString> discountCodePatterns() const override;
    void setCardInfo(const QString &number, const PerCent &discount, const CashCurrency &balance) override;
    void setManzanaSlip(const QString &text) override;
    void setLoyaltySlipHeading(const QString &text) override;
    void setLoyaltyChequeText(const QString &text) override;
    void setLoymaxSlipHeading(const QString &text) override;
    void setLoymaxChequeText(const QString &text) override;
    QString loymaxText() const { return loymaxChequeText; }
    void setLoymaxPrintGoodsOnSlip(bool on) override;
    void setSupraSlipHeading(const QString &text) override;
    void setSupraChequeText(const QString &text) override;
    void setTerminalInfoText(const QString &text) override;
    void setEgaisSlip(const QString &text) override;
    bool removeServicePaymentItem(const QString &text) override;
    bool removeServicePaymentItems() override;
    bool removeItemByMark(const QString &mark, QString &message) override;
    bool allGoodsItems() const override;
    bool hasPlainGoodsItems() const override;
    bool hasServicePayments() const override;
    bool hasAlcoholMarkedItem() const override;
    // The key ties the request to its answer. setNewBarcodeResult is given a key as well, and
    // newBarcode and newBarcodeTime look the result up by it, so two requests waiting together
    // need different keys.
    void addNewBarcodeRequest(const QString &text, int period, int value, int valueType, qint64 key) override;
    bool isNewBarcodePending() const override;
    QString newBarcodeText() const override;
    int newBarcodePeriod() const override;
    int newBarcodeValue() const override;
    int newBarcodeValueType() const override;
    qint64 newBarcodeKey() const override;
    void setNewBarcodeResult(bool ok, const QString &barcode, const QDateTime &time, qint64 key) override;
    bool hasNextNewBarcodeRequest() const override;
    QString newBarcode(qint64 key) const override;
    QDateTime newBarcodeTime(qint64 key) const override;
    void setScannedDiscountBarcode(const QString &barcode) override;
    void addDiscountBarcode(qint64 key, const QString &barcode) override;
    QStringList appliedDiscountBarcodes() const override;
    bool isDiscountBarcodePending() const override;
    QString currentDiscountBarcode() const override;
    // Takes no key, unlike setNewBarcodeResult. The answer therefore has to be given while the
    // barcode it was asked for is still the current one, or it would be credited to another
    // barcode.
    void setDiscountBarcodeResult(bool ok, int first, int second) override;
    int discountBarcodeFirst(qint64 key) const override;
    int discountBarcodeSecond(qint64 key) const override;
    void setRoulettePending(bool pending) override;
    bool isRoulettePending() const override;
    void setRouletteBase(const CashCurrency &amount) override;
    CashCurrency rouletteBase() const override;
    void setRouletteResult(bool ok, int percent, const QString &text) override;
    int roulettePercent() const override;
    QStringList rouletteLines() const override;
    // The key says whose limits these are. setDiscountQuantityLimits passes a discount id for it,
    // and maxQtyFixedFor finds the entries by the same number.
    void setMaxQtyRequest(const QString &text, const LoyaltyGoodsEntries &entries, int key) override;
    bool isMaxQtyPending() const override;
    void clearMaxQtyPending() override;
    void setMaxQtyResult(bool ok, const QHash<int, LoyaltyGoodsEntries> &fixed) override;
    void setMaxQtyCommit(const LoyaltyGoodsEntries &entries, int key) override;
    LoyaltyGoodsEntries maxQtyFixedFor(int key) const override;
    QHash<int, LoyaltyGoodsEntries> maxQtyFixed() const override;
    QHash<int, LoyaltyGoodsEntries> maxQtyCommitted() const override;
    QString maxQtyRequestText() const override;
    void setAllowFullDiscount(bool allow) override;
    bool allowFullDiscount() const override;
    void setRefundSourceNumber(int number) override;
    int refundSourceNumber() const override;
    bool hasFlaggedGoods() const override;
    void setServicePaymentPosition(int position) override;
    int servicePaymentPosition() const override;
    void showMessage(const QString &message) override;
    void emitAddChequeItem(const QString &code, const CashQuantity &quantity) override;
    void setFixedChangeRound(bool on) override;
    int getIndexForRound(const CashCurrency &changeRound) override;
    void setUseSmartRound(bool on) override;
    void setLoymaxPrintSlip(bool on) override;
    // The receipt keeps ownership of the engine. setDiscountEngine replaces it and the old one is
    // destroyed, so a pointer fetched here must not be kept across that call.
    DiscountEngine *discountEngine() const override;
    void setDiscountScreenTexts(const ReceiptMessageKey &key, const QStringList &lines) override;
    bool hasGoodsItems() const override;
    // Assigns the field and nothing more: no state file rewrite happens here. The field starts at
    // -1, so 0 can be told apart from a state that was not set.
    void setSocialState(int state) override { m_socialState = state; }
    int socialState() const override { return m_socialState; }
    QMap<ReceiptMessageKey, QStringList> discountScreenTexts() const;
    QString cardNumber() const { return m_cardNumber; }

    // --- receipt model ---
    // Replaces the discount engine (the receipt owns it); null restores the
    // engine that applies no discounts.
    void setDiscountEngine(std::unique_ptr<DiscountEngine> engine);
    // Asked before a receipt found only in an older state generation is
    // offered as open; not owned. Null: the receipt's own close record decides.
    void setClosedReceiptCheck(const ClosedReceiptCheck *check);

    QDateTime setTimestamp();
    QString documentId() const;
    QString receiptUuid() const { return m_receiptUuid; }
    // Takes text while printMode answers an int, so the text is translated on the way in and the
    // code that prints has only numbers to compare.
    void setPrintMode(const QString &mode);
    int printMode() const { return m_printMode; }
    int paperReceiptDecision() const;
    void setCashierPrintChoice(int choice);
    QString correctedDocumentSign() const { return m_correctedDocumentSign; }
    // A plain assignment, as in the other inline setters of this group. It does not call
    // writeStateFile, so a caller that needs a value on disk at once cannot rely on the setter
    // alone.
    void setCorrectedDocumentSign(const QString &sign) { m_correctedDocumentSign = sign; }
    QDate correctionReasonDate() const { return m_correctionReasonDate; }
    void setCorrectionReasonDate(const QDate &date) { m_correctionReasonDate = date; }
    void setPrintRecCopyBarcode(bool on) { printRecCopyBarcode = on; }
    void setPrintEgaisSlip(bool on) { printEgaisSlipEnabled = on; }
    QString egaisSlipText() const { return egaisSlip; }
    void setCustomerInn(const QString &inn) { m_customerInn = inn; }
    QString manzanaUserStatus() const { return m_manzanaUserStatus; }
    void setManzanaUserStatus(const QString &status);
    QString manzanaCardNumber() const { return m_manzanaCardNumber; }
    void setManzanaCardNumber(const QString &number) { m_manzanaCardNumber = number; }
    QPair<qint64, qint64> loymaxPurchaseIds() const { return m_loymaxPurchaseIds; }
    // The two ids are stored together as one pair, so a reader cannot see a new first id beside an
    // old second one. They start as 0 and 0.
    void setLoymaxPurchaseIds(qint64 first, qint64 second) { m_loymaxPurchaseIds = qMakePair(first, second); }
    bool docNumberMismatch() const { return m_docNumberMismatch; }
    void setDocNumberMismatch(bool on) { m_docNumberMismatch = on; }
    void nextNewBarcodeRequest();
    QVector<RefundSourceLine> refundLinesStillOpen(const QString &goodsCode) const;
    CashQuantity refundQuantityDifference(const QString &goodsCode) const;
    const ReceiptItemChecker &checker() const { return m_checker; }
    // A reference to the live index, not a snapshot. It shows later changes to the receipt, so
    // positions read from it should be used before the next change to the items.
    const ReceiptItemIndex &itemIndex() const { return m_itemIndex; }
    // Avoids copying the items, but the reference follows the receipt. A loop over it must not
    // call anything that adds or removes items, since that can invalidate its iterators. A caller
    // that needs a stable list should take a copy.
    const QVector<ReceiptItem> &items() const { return m_items; }
    QHash<int, QStringList> codesByItemCount() const { return m_codesByItemCount; }
    PaymentSet enteredPayments() const { return m_enteredPayments; }
    QString customerAddress() const { return m_customerAddress; }
    // Returned by value, unlike items(): messages set later do not appear in a map already taken.
    // Being a QMap, it is walked in the order of its keys and not in the order in which the
    // messages were set.
    QMap<ReceiptMessageKey, QStringList> chequeMessages() const { return m_chequeMessages; }
    Logo headerLogo() const { return m_headerLogo; }
    Logo footerLogo() const { return m_footerLogo; }

    // --- state file ---
    bool writeStateFile();
    bool restoreCheque();
    void addRefundSourceLine(const RefundSourceLine &line);
    QVector<RefundSourceLine> refundSourceLines() const { return m_refundSourceLines; }
    int restrictionGroupState(int group) const;
    void setRestrictionGroupState(int group, int state);
    QString stateFilePath() const;

    // --- totals, payments and item views ---
    void setCustomerAddress(const QString &address);
    // QMap sorts by key, so walking the result gives the rates in ascending order, for example 10
    // percent before 20, whatever the order of the items.
    QMap<PerCent, CashCurrency> vatSumsByRate() const;
    CashCurrency goodsPriceForMark(const QString &goodsCode, const QString &productMark) const;
    // The price of the last line with the code; 0 when none (no catalogue price).
    CashCurrency lastPriceOf(const QString &goodsCode) const;
    ItemMap itemsByPosition(bool merged) const;
    ItemMap itemsForPrinting(const QVector<ReceiptItem> &items) const;
    void rebuildItemIndex();
    bool lastItemIsNotGoods() const;
    bool hasRestrictionGroup(int group) const;
    bool hasAgeRestrictedGoods() const;
    // Static, so it sees only the list it is given and nothing of the receipt. It can therefore be
    // run on a list other than the receipt's own items.
    static CashQuantity netQuantityOf(const QVector<ReceiptItem> &items, const ReceiptItem &item);
    QVector<ReceiptItem> giftCardItems() const;
    bool hasGiftCard(const QString &cardNumber) const;
    bool refundLinesMatched() const;
    static QString servicePaymentText(const ReceiptItem &item);
    static QStringList servicePaymentLines(const ReceiptItem &item);

    // --- discounts and change rounding ---
    void reapplyDiscounts();
    // The list passed in stays untouched and the items come back as a new map. Read
    // fixedChangeRoundAmount after this call and not before it, since that getter returns the
    // stored field without working anything out.
    ItemMap itemsWithFixedChangeRound(const QVector<ReceiptItem> &items);
    CashCurrency fixedChangeRoundAmount() const { return m_fixedChangeRoundAmount; }
    // Answers a list of price and quantity pairs because one unit price may not reproduce the
    // amount. 10.00 over 3 pieces has no exact two-decimal price: 3 at 3.33 make 9.99, whereas 2
    // at 3.33 and 1 at 3.34 make 10.00.
    static PriceSplit splitLinePrice(const CashCurrency &amount, const CashQuantity &quantity);
    // Only builds text: with no printer among its parameters it queues nothing, and the caller
    // supplies the line width and prints the result.
    static QStringList receiptDiscountLines(const CashCurrency &changeRound, const CashCurrency &discount, int width);

    // --- marks and corrections used by registration ---
    bool checkExciseMark(const ReceiptItem &item);
    bool markCorrectedItem(const ReceiptItem &correction);
    bool checkProductMark(const QString &mark, const GoodsRecord &goods, int operationType);
    // The checker's last refusal text.
    QString lastCheckMessage() const;
    // The price of the last line of that goods code and mark; 0 when none.
    CashCurrency priceOfMarkedItem(const QString &goodsCode, const QString &mark) const;
    // Removes the last line of that goods code with exactly that quantity.
    bool removeItemByCodeAndQuantity(const QString &goodsCode, const CashQuantity &quantity);

    // --- printing (receiptprint.cpp) ---
    // Each only queues commands on the printer and answers whether all of
    // them could be queued.
    bool closeCheque(const PaymentSet &payments, PrinterOperations *printer, const QStringList &goodsChequeHeader,
                     bool printGoodsCheque);
    bool cancelCheque(PrinterOperations *printer);
    bool printCheque(PrinterOperations *printer, bool cancel);
    bool printRecItem(PrinterOperations *printer, const ReceiptItem &item);
    bool printSubtotals(PrinterOperations *printer);
    bool printTotalLine(PrinterOperations *printer, const QString &title);
    bool printReceiptDiscountLine(PrinterOperations *printer);
    bool printTotalsBlock(const GoodsChequeTotals &totals, PrinterOperations *printer, bool withPayments);
    QString itemDisplayText(const ReceiptItem &item) const;
    static PerCent relativeDiscount(const CashCurrency &amount, const CashCurrency &discount);
    // The slips of one operation: at most kMaxSlips of them and
    // kMaxSlipsChars characters in all (each slip bounded on its own too);
    // the rest is dropped with one log line.
    bool printSlips(PrinterOperations *printer, const QStringList &slips, bool separateOnly);
    static constexpr int kMaxSlips = 8;
    // Holds together with the slip count, and either limit can be reached first. 8 slips of 10,000
    // characters make 80,000 and fit into the 131,072 allowed in all, while 8 slips of 20,000 make
    // 160,000 and do not, although their number is within bounds.
    static constexpr int kMaxSlipsChars = 128 * 1024;
    // The two suppress flags are separate arguments with the device number and copyMode between
    // them. Count the positions when calling: bools and ints convert into each other, so a shifted
    // argument would compile.
    bool internalPrintChequeHeader(const QString &shiftId, int cashNumber, unsigned documentNumber,
                                   const QString &cashierName, PrinterOperations *printer, bool suppressDocumentId,
                                   int deviceDocumentNumber, bool copyMode, bool suppressDocumentId2);
    bool printCopyHeader(const GoodsChequeHeader &header, PrinterOperations *printer, bool suppressDocumentId,
                         bool copyMode);
    bool printServicePaymentsHeading(PrinterOperations *printer);
    bool printManzanaSlip(PrinterOperations *printer);
    bool printEgaisSlip(PrinterOperations *printer);
    bool printLoyaltySlip(PrinterOperations *printer, bool embedded);
    bool printLoymaxSlip(PrinterOperations *printer, bool embedded);
    bool printSupraSlip(PrinterOperations *printer, bool embedded);
    bool printGoodsCheque(const GoodsChequeHeader &header, const GoodsChequeTotals &totals, PrinterOperations *printer,
                          const QStringList &headerLines);
    bool printChequeCopy(const GoodsChequeHeader &header, const GoodsChequeTotals &totals, PrinterOperations *printer);
    bool printItemLines(PrinterOperations *printer, bool withPrices);
    bool printCorrectionReport(PrinterOperations *printer);

    // The record of the last queued close, beside the state file; the
    // engine advances its stage.
    ClosedReceiptRecord &closeRecord() { return m_closeRecord; }

    // --- the same questions and settings under the names the engine and
    // the discounts know them by ---
    bool hasAgeRestrictedItem() const { return hasAgeRestrictedGoods(); }
    bool hasItemOfGroup(int group) const { return hasRestrictionGroup(group); }
    bool hasServiceItems() const { return hasServicePayments(); }
    bool onlyGoodsItems() const { return allGoodsItems(); }
    bool removeServicePayments() { return removeServicePaymentItems(); }
    bool hasAllRefundSourceItems() const { return refundLinesMatched(); }
    QVector<RefundSourceLine> openRefundLines(const QString &goodsCode) const
    {
        return refundLinesStillOpen(goodsCode);
    }
    CashQuantity returnableQuantity(const QString &goodsCode) const { return refundQuantityDifference(goodsCode); }
    bool offerDiscountCode(const QString &code) { return addDiscountCode(code); }
    // Gives the same list as cardNumbers, namely the discount codes. The singular cardNumber is a
    // different value: it reads m_cardNumber.
    QStringList discountCards() const { return discountCodes(); }
    QStringList cardNumbers() const { return discountCodes(); }
    // Reads the cheque messages, which setDiscountTexts writes. The texts for the screen are kept
    // apart in m_discountScreenTexts and do not appear here.
    QMap<ReceiptMessageKey, QStringList> promoOfferTexts() const { return chequeMessages(); }
    void setDiscountTexts(const ReceiptMessageKey &key, const QStringList &lines) { setChequeMessage(key, lines); }
    int packedLineCount() const { return printLineCount(); }
    CashCurrency totalDue(int section) const { return receiptTotal(section); }
    // Fixes the section at 0, so it equals totalDue(0). Use totalDue when another section is
    // meant.
    CashCurrency payableTotal() const { return receiptTotal(0); }
    bool isPrinting() const { return isPrintingStarted(); }
    // Yields the cashier's code. The name comes from cashierName.
    QString cashierText() const { return cashierCode(); }
    bool docNumberMissed() const { return docNumberMismatch(); }
    void setDocNumberMissed(bool on) { setDocNumberMismatch(on); }
    QString sourceReference() const { return sourceDocumentId(); }
    void setBaseDocumentId(const QString &id) { setSourceDocumentId(id); }
    // Shares one value with refundSourceNumber. setCardTransactionId and setRefundSourceNumber
    // therefore overwrite each other, and the last call wins.
    int saleCardOperation() const { return refundSourceNumber(); }
    void setCardTransactionId(int id) { setRefundSourceNumber(id); }
    void setCorrectionDate(const QDate &date) { setCorrectionReasonDate(date); }
    void setPaperChequeAnswer(int answer) { setCashierPrintChoice(answer); }
    // The first argument goes into headerFlag with the sense of disable, so true switches off
    // there, while true in the second asks for the barcode. The fields behind them start as false
    // and true.
    void setReceiptIdPrinting(bool disable, bool asBarcode) { setHeaderOptions(disable, asBarcode); }
    void setCopyBarcode(bool on) { setPrintRecCopyBarcode(on); }
    void setLoyaltyName(const QString &name) { setLoyaltySlipHeading(name); }
    void setSupraName(const QString &name) { setSupraSlipHeading(name); }
    void setLoymaxGoodsOnSlip(bool on) { setLoymaxPrintGoodsOnSlip(on); }
    void setManzanaChequeText(const QString &text) { setManzanaSlip(text); }
    void setManzanaItemValues(const QHash<int, CashCurrency> &writeoff, const QHash<int, CashCurrency> &charged,
                              const QHash<int, CashCurrency> &discount, const QHash<int, CashCurrency> &statusWriteoff)
    {
        setManzanaValues(writeoff, charged, discount, statusWriteoff);
    }
    CashCurrency loymaxPaymentAmount() const { return loymaxPayment(); }
    // Despite the name no money is stored: the numbers go into the pair of purchase ids and are
    // read back with loymaxPurchaseIds. The sums have their own setters.
    void setLoymaxAmounts(qint64 first, qint64 second) { setLoymaxPurchaseIds(first, second); }
    // Returns the same value as loymaxDirectDiscount. Adding the two together would count the
    // discount twice.
    CashCurrency loymaxDiscountAmount() const { return loymaxDiscount(); }
    CashCurrency loymaxDirectDiscount() const { return loymaxDiscount(); }
    void setLoymaxDirectDiscount(const CashCurrency &amount) { setLoymaxDiscount(amount); }
    CashCurrency supraPaymentAmount() const { return supraPayment(); }
    CashCurrency loyaltyPointsPayment() const { return loyaltyPayment(); }
    void setLoyaltyPointsPayment(const CashCurrency &amount) { setLoyaltyPayment(amount); }
    bool newDiscountBarcodePending() const { return isNewBarcodePending(); }
    bool discountByBarcodePending() const { return isDiscountBarcodePending(); }
    QString pendingDiscountBarcode() const { return currentDiscountBarcode(); }
    QStringList usedDiscountBarcodes() const { return appliedDiscountBarcodes(); }
    void setRouletteAmount(const CashCurrency &amount) { setRouletteBase(amount); }
    CashCurrency rouletteRequestTotal() const { return rouletteBase(); }
    QStringList rouletteTexts() const { return rouletteLines(); }
    // Only the value 1 raises the pending flag. Any other number, such as 0 or 2, clears it, so a
    // call with another mark also withdraws a request that is still waiting.
    void requestRoulette(int mark) { setRoulettePending(mark == 1); }
    void setRouletteAnswer(bool ok, int percent, const QString &text) { setRouletteResult(ok, percent, text); }
    bool hasSpecialGoods() const { return hasFlaggedGoods(); }
    bool maxQtyFixingPending() const { return isMaxQtyPending(); }
    // The request's entries; a successful answer replaces them with the fixed ones.
    QHash<int, LoyaltyGoodsEntries> maxQtyFixingRequest() const { return maxQtyFixed(); }
    // Reads the request text, which is what setDiscountQuantityLimits hands over as its code
    // argument.
    QString loyaltyDiscountCard() const { return maxQtyRequestText(); }
    void setMaxQtyFixingResult(bool ok, const QHash<int, LoyaltyGoodsEntries> &fixed) { setMaxQtyResult(ok, fixed); }
    bool allowFullDiscountedCheque() const { return allowFullDiscount(); }
    // validHours is passed on as the period of the request, so the period counts hours for callers
    // that come this way.
    void queueBonusCouponRequest(const QString &prefix, int validHours, int value, int valueType, qint64 key)
    {
        addNewBarcodeRequest(prefix, validHours, value, valueType, key);
    }
    QString bonusCouponCode(qint64 key) const { return newBarcode(key); }
    QDateTime bonusCouponValidUntil(qint64 key) const { return newBarcodeTime(key); }
    void setCouponToCheck(const QString &code) { setScannedDiscountBarcode(code); }
    void addCouponToCheck(qint64 key, const QString &code) { addDiscountBarcode(key, code); }
    // Of the two numbers in a barcode's result the first is read as the value and the second,
    // through checkedCouponType, as the type. Whoever calls setDiscountBarcodeResult has to keep
    // that order.
    int checkedCouponValue(qint64 key) const { return discountBarcodeFirst(key); }
    int checkedCouponType(qint64 key) const { return discountBarcodeSecond(key); }
    void setDiscountQuantityLimits(const QString &code, const LoyaltyGoodsEntries &limits, int discountId)
    {
        setMaxQtyRequest(code, limits, discountId);
    }
    bool hasPendingQuantityLimits() const { return isMaxQtyPending(); }
    LoyaltyGoodsEntries discountQuantityLimits(int discountId) const { return maxQtyFixedFor(discountId); }
    void setDiscountUsedQuantities(const LoyaltyGoodsEntries &used, int discountId)
    {
        setMaxQtyCommit(used, discountId);
    }
    void applyDiscounts(const CashCurrency &discount, const DiscountShares &sharesByItem)
    {
        applyDiscountShares(discount, sharesByItem);
    }

private:
    // Names the part of the cheque that formatterLines is asked for. The values run from 0 to 3 in
    // the order in which the parts follow each other on paper, so a new one put in the middle
    // would renumber those after it.
    enum ScriptFunction { FormatBeforeGoods, FormatGoods, FormatAfterGoods, FormatFooter };
    struct LoyaltySlip
    {
        QString heading;
        QString text;
        // This flag and the next have no default value. A LoyaltySlip has to be created with both
        // given, since a plain local variable of this type would hold indeterminate bools.
        bool withItems;
        bool onlyWhenSet; // heading and text are printed only when not empty
    };

    QString logSource() const { return m_logSource; }
    // The goods price of the last plain line the test picks; none when no line does.
    std::optional<CashCurrency> lastLinePrice(const std::function<bool(const ReceiptItem &)> &picks) const;
    bool printPlainLine(PrinterOperations *printer, const QString &line);
    bool printCashShiftNumberLines(PrinterOperations *printer, int width, const QString &shiftId, int cashNumber,
                                   unsigned documentNumber);
    QString operatorText() const;
    QStringList formatterLines(ScriptFunction function, const ChequeFields &fields);
    // The width enters here, as formatterLines has no parameter for it. Begin the job before
    // asking for lines, and begin it again when the width changes.
    void beginFormatterJob(int width);
    ChequeFields itemFields(const ReceiptItem &item, const QString &description) const;
    bool endNonFiscalDocument(PrinterOperations *printer);
    // Pairs with endNonFiscalDocument: what is queued between the two belongs to one document. A
    // false answer means the opening could not be queued, so there is no document to put lines
    // into.
    bool beginNonFiscalDocument(PrinterOperations *printer);
    QVector<ReceiptItem> printableItems();
    bool printLoyaltyFamilySlip(PrinterOperations *printer, bool embedded, const LoyaltySlip &slip);
    bool writeCloseRecord(int deviceDocumentCounter);
    bool flagCorrectedLines(const ReceiptItem &correction);
    void removeItemAndSave();
    void offerCodesOf(int itemCount, const QDateTime &time, const QString &source);
    // The answer arrives in two ways: the return value tells whether this payload was taken, and
    // unknownVersion lets the caller tell a payload of an unfamiliar format from other failures.
    bool restoreGeneration(const QByteArray &payload, bool older, int generation, bool *unknownVersion);
    void applyRestoredState(const ReceiptStateRecord &rec);
    // The counterpart of applyRestoredState. A field that must outlive a restart has to be handled
    // in both: left out here it never reaches the file, left out there it is read and then lost.
    ReceiptStateRecord stateRecord() const;
    void resetContent();
    // Drops the kept item records from position on (the items there changed).
    void itemsChangedFrom(int position) const;

    // A plain pointer, which does not keep the catalogue alive. The catalogue has to exist for as
    // long as the receipt may ask it for goods.
    GoodsCatalogue *goodsCatalogue;
    QString m_receiptUuid;
    int m_receiptType = 0;
    qint32 m_reservedInt = 0;
    CashCurrency m_receiptDiscount;
    CashCurrency m_loymaxPayment;
    CashCurrency m_loymaxDiscount;
    bool loymaxPrintSlip = true;
    bool loymaxPrintGoodsOnSlip = true;
    QPair<qint64, qint64> m_loymaxPurchaseIds{0, 0};
    CashCurrency m_supraPayment;
    CashCurrency m_loyaltyPayment;
    // Items changed in place are followed by a rebuild of m_itemIndex;
    // appended ones go through its add().
    QVector<ReceiptItem> m_items;
    // The stored form of the first items, kept between saves: a save per
    // change rewrites the whole receipt, and most items never change again.
    // Whatever changes an item's stored fields calls itemsChangedFrom; as a
    // second guard a record is only reused while its item still shows the
    // code, price, quantity, flags, section and marks it was made from. The
    // records lie back to back in m_itemRecordBytes; end is where one stops.
    struct ItemRecord
    {
        // The offset just past this record in m_itemRecordBytes. A record starts where the
        // previous one ends, the first at 0: with records of 40 and 55 bytes the ends are 40 and
        // 95, and the second occupies bytes 40 to 94.
        int end = 0;
        QString code;
        // Price and quantity are kept as 32-bit integers and not as the money and quantity
        // classes. A comparison has to bring the item's values into the same integer form first.
        qint32 price = 0;
        qint32 quantity = 0;
        int flags = 0;
        int section = 0;
        QString exciseMark;
        QString productMark;
        // Compares what the record was made from. end stays out of it, because it tells where the
        // record lies and not which item it describes.
        bool matches(const ReceiptItem &item) const;
    };
    // This list and m_itemRecordBytes have to be cut and extended together, otherwise the end
    // offsets point into the wrong bytes. Both are mutable because they are only a cache, which
    // const methods such as itemsChangedFrom have to be able to shorten.
    mutable QVector<ItemRecord> m_itemRecords;
    // Since the records are contiguous, dropping them from a position means cutting the tail. With
    // five items and a change at position 2, records 0 and 1 stay, the bytes are cut at the end of
    // record 1, and items 2 to 4 are encoded again at the next save.
    mutable QByteArray m_itemRecordBytes;
    // Room for the state record, kept from save to save.
    QByteArray m_statePayload;
    // Has to match m_items as it stands now. After an item is removed or changed in place, an
    // index that was not rebuilt could lead a lookup to the wrong line.
    ReceiptItemIndex m_itemIndex;
    std::unique_ptr<BaseStoring> stateStorage;
    ReceiptItemChecker m_checker;
    // Declared after the items, the index and the checker, so by the order of members it is
    // destroyed before them. Fields declared below it are gone earlier, so an engine must not read
    // those from its destructor.
    std::unique_ptr<DiscountEngine> m_discountEngine;
    // The key is a number of items, not a position, and one count can carry several codes.
    QHash<int, QStringList> m_codesByItemCount;
    QStringList m_discountCodes;
    QDateTime m_startTime;
    PaymentSet m_enteredPayments;
    bool printCodeWithName = true;
    bool hideCorrectedItemsInCopy = true;
    QString storedDocumentId;
    QMap<ReceiptMessageKey, QStringList> m_chequeMessages;
    QMap<ReceiptMessageKey, QStringList> m_discountScreenTexts;
    QHash<ReceiptMessageKey, PromoDiscountUse> m_promoDiscountUses;
    CashierRecord m_cashier;
    QString m_cashierCode;
    int m_cashNumber = 1;
    int m_documentNumber = 1;
    QString m_shiftId;
    Logo m_headerLogo{false, 1, 200};
    // Differs from the header logo and from the struct's own default in its first line, which is 0
    // here and 1 there.
    Logo m_footerLogo{false, 0, 200};
    bool m_headerFlag = false;
    bool m_printDocIdBarcode = true;
    bool disableCorrectionReport = false;
    bool skipCashierInHeader = false;
    bool embeddedPaymentSlip = false;
    bool embeddedManzanaSlip = false;
    bool addCodeToDescription = false;
    bool openDrawerOnCardPayment = false;
    QString m_sourceDocumentId;
    bool m_restored = false;
    QString m_logSource = QStringLiteral("Receipt");
    QString discountLogSource = QStringLiteral("Receipt");
    QString m_cardNumber;
    PerCent cardDiscount;
    CashCurrency cardBalance;
    bool manzanaValuesSet = false;
    QString manzanaSlip;
    QString m_manzanaUserStatus;
    QString m_manzanaCardNumber;
    QString loyaltySlipHeading;
    QString loyaltyChequeText;
    QString loymaxSlipHeading;
    QString loymaxChequeText;
    QString supraSlipHeading;
    QString supraChequeText;
    QString terminalInfoText;
    QString egaisSlip;
    QString m_customerAddress;
    QString m_customerInn;
    bool newBarcodePending = false;
    // A QHash has no dependable order, so it serves only to find a request by its key. The
    // sequence in which requests are worked through has to come from newBarcodeKeys.
    QHash<qint64, NewBarcodeRequestRecord> newBarcodeRequests;
    QList<qint64> newBarcodeKeys;
    // An index into newBarcodeKeys, not a key. It is only usable while it is below the length of
    // that list, and it has to go back to 0 when the list is emptied.
    int newBarcodeCursor = 0;
    bool discountBarcodePending = false;
    QString scannedDiscountBarcode;
    QPair<int, int> discountBarcodeResult{0, 0};
    QHash<qint64, DiscountBarcodeRecord> discountBarcodes;
    qint64 currentDiscountBarcodeKey = 0;
    bool roulettePending = false;
    CashCurrency m_rouletteBase;
    int m_roulettePercent = 0;
    QStringList m_rouletteLines;
    bool maxQtyPending = false;
    // Keyed by the discount the limits belong to. m_maxQtyCommitted uses the same keys but holds
    // the quantities the discounts have used, so the limits and their use can be compared without
    // one overwriting the other.
    QHash<int, LoyaltyGoodsEntries> m_maxQtyFixed;
    QHash<int, LoyaltyGoodsEntries> m_maxQtyCommitted;
    QString m_maxQtyRequestText;
    bool m_allowFullDiscount = false;
    // -1 stands for not set, which keeps 0 free as a real state.
    int m_socialState = -1;
    // While the discounts run again over lines already registered, what they
    // ask of the cash desk (register goods, show a message) was done the first time.
    bool m_replayingDiscounts = false;
    int m_refundSourceNumber = 0;
    // -1 means that there is no such position. Test for it before using the value to reach an
    // item.
    int m_servicePaymentPosition = -1;
    bool m_docNumberMismatch = false;
    bool fixedChangeRound = false;
    CashCurrency m_fixedChangeRoundAmount;
    int m_printMode = 0;
    int cashierPrintChoice = 0;
    bool printRecCopyBarcode = false;
    QString m_correctedDocumentSign;
    // A default QDate is null and invalid, so isValid tells whether a date was given.
    QDate m_correctionReasonDate;
    bool printEgaisSlipEnabled = true; // EGAIS/PrintSlip
    QVector<RefundSourceLine> m_refundSourceLines;
    QMap<int, int> m_restrictionGroupStates;

    // Not owned and allowed to be null, so it has to be tested before use. The object behind it
    // must stay alive until it is replaced through setClosedReceiptCheck or the receipt is gone.
    const ClosedReceiptCheck *m_closedCheck = nullptr;
    // Held by value, so the reference from closeRecord stays good for as long as the receipt
    // exists, and a stage advanced through it is advanced in this very record.
    ClosedReceiptRecord m_closeRecord;
};
