#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"
#include "core/cashierrecord.h"
#include "core/rightsentry.h"
#include "core/vat.h"
#include "receipt/goodsrecord.h"
#include "receipt/receiptcodes.h"

#include <QDateTime>
#include <QHash>
#include <QString>

// Money in kopecks from a real amount: (int)(x * 100 + 0.005), truncated
// toward zero. Amounts beyond the 32-bit range are clamped to it.
CashCurrency moneyFromDouble(double x);

// One receipt line: a copy of the goods record as it was at registration,
// with quantity, amount, scanned code, marks and the named sums that the
// discount engine and the loyalty modules fill.
class ReceiptItem
{
public:
    // Item flag bits.
    enum Flag { CorrectionLine = 0x1, TakenBack = 0x2 };

    ReceiptItem();
    ReceiptItem(const GoodsRecord &goods, const QString &barcode, const QString &exciseMark,
                const CashQuantity &quantity, int operationType, int section,
                const QDateTime &time, const QString &productMark);
    ReceiptItem(const ReceiptItem &other);
    ReceiptItem &operator=(const ReceiptItem &other);

    // The goods code of a service-payment line, which the receipt keeps in
    // section 2.
    static QString serviceGoodsCode() { return QStringLiteral("arifmetika"); }
    bool isServiceLine() const { return goods.code == serviceGoodsCode(); }

    // price x quantity under the process-wide rounding; also sets amount.
    void recomputeAmount();

    // A named sum, 0 when absent.
    CashCurrency sum(const QString &name) const;
    void setSum(const QString &name, const CashCurrency &value);

    CashCurrency netSum() const;
    CashCurrency vatOfNetSum() const;
    // The tax group the printer is given for this line, and the rate and
    // amount that group carries today: what the receipt shows on paper.
    VatType printedVatType() const;
    PerCent printedVatRate() const;
    CashCurrency printedVatOfNetSum() const;
    CashCurrency netPrice() const;
    int flagKindCode() const;
    bool isMultiCount() const;
    bool isCorrection() const { return flags & CorrectionLine; }
    bool isCorrectionOrTakenBack() const { return flags & (CorrectionLine | TakenBack); }
    bool isWeightGoods() const { return goods.flags & GoodsRecord::WeightGoods; }

    int itemAttribute() const { return m_itemAttribute; }
    void setItemAttribute(int value) { m_itemAttribute = value; }
    quint8 printAttribute() const { return m_printAttribute; }
    void setPrintAttribute(int value) { m_printAttribute = quint8(value & 0xFF); }
    QString printText() const { return m_printText; }
    void setPrintText(const QString &text) { m_printText = text; }
    void setFixedPrice(const CashCurrency &price);

    // registrationTime in the state file's stream form. Kept while the time
    // is unchanged: splitting a local time into date and time of day asks the
    // time-zone data every time, and the whole receipt is saved per change.
    QByteArray storedRegistrationTime() const;

    GoodsRecord goods;
    CashQuantity quantity;
    CashCurrency amount;
    QString barcode;
    int flags = 0;
    int section = 1;
    QDateTime registrationTime;
    QHash<QString, CashCurrency> sums;
    CashierRecord correctionCashier;
    RightsEntry correctionRights;
    QString exciseMark;
    QString productMark;
    CashCurrency fixedPrice;

private:
    int m_itemAttribute = 0;
    quint8 m_printAttribute = 0;
    QString m_printText;
    mutable QDateTime m_storedTimeOf;
    mutable QByteArray m_storedTimeBytes;
};

// Which mark of an item a mark check compares.
class ItemMark
{
public:
    virtual ~ItemMark() = default;
    virtual QString mark(const ReceiptItem &item) const = 0;
};

class ItemAlcoholMark : public ItemMark
{
public:
    QString mark(const ReceiptItem &item) const override { return item.exciseMark; }
};

namespace itemsums {
inline QString discount() { return QStringLiteral("discount"); }
inline QString changeRound() { return QStringLiteral("changeRound"); }
inline QString manzanaWriteoff() { return QStringLiteral("manzanaWriteoff"); }
inline QString manzanaDiscount() { return QStringLiteral("manzanaDiscount"); }
inline QString manzanaCharged() { return QStringLiteral("manzanaCharged"); }
inline QString manzanaStatusWriteoff() { return QStringLiteral("manzanaStatusWriteoff"); }
}
