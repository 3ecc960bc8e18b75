/*
 * Describes one goods line as a set of self-naming fields, filled by the long constructor or by
 * one of the two read methods and written out by appendToBson, appendToArray or writeXml. The
 * getters return copies of the stored values. Two of them need care: productMark() decodes what
 * the field holds, and barcode() can be empty after a read although the goods had a barcode.
 */
#pragma once

#include "reportsystem/fields/reportsystemelements.h"

// One goods line of a receipt document (XML element "item").
class DocReceiptItem
{
public:
    // Gives an item to read into; most of its fields have no setter to fill them later.
    DocReceiptItem();
    // productMark is the raw mark, group separators included.
    DocReceiptItem(const QDateTime &time, const QString &keyCode, const QString &barcode, const CashCurrency &price,
                   const CashCurrency &priceDiscounted, const CashQuantity &qty, const CashCurrency &sum,
                   const CashCurrency &sumDiscounted, const PerCent &vatRate, const CashCurrency &vatAmount,
                   const CashCurrency &discount, const CashCurrency &changeRound, const QString &name, bool adjust,
                   bool adjusted, const QString &adjustName, const QString &adjustCategory, const QString &alcoholMark,
                   const CashCurrency &manzanaCharged, const CashCurrency &manzanaWriteoff,
                   const CashCurrency &manzanaDiscount, const QString &productMark);

    // The constructor does not take the mark group or the check result, so for a new item both
    // setters have to be called before it is written, or the fields go out with their defaults.
    void setMarkGroup(int group) { m_markGroup.setValue(group); }
    void setMarkCheckResult(int result) { m_markCheckResult.setValue(result); }

    QDateTime timeStamp() const { return m_timeStamp.value(); }
    // Empty after a read when the written item's barcode equalled its key code; keyCode() then
    // holds that same text.
    QString barcode() const { return m_barcode.value(); }
    QString keyCode() const { return m_keyCode.value(); }
    CashCurrency price() const { return m_price.value(); }
    CashCurrency priceDiscounted() const { return m_priceDiscounted.value(); }
    CashQuantity qty() const { return m_qty.value(); }
    CashCurrency sum() const { return m_sum.value(); }
    CashCurrency sumDiscounted() const { return m_sumDiscounted.value(); }
    CashCurrency discount() const { return m_discount.value(); }
    CashCurrency changeRound() const { return m_changeRound.value(); }
    PerCent vatRate() const { return m_vatRate.value(); }
    CashCurrency vatAmount() const { return m_vatAmount.value(); }
    QString name() const { return m_name.value(); }
    bool isAdjust() const { return m_adjust.value(); }
    bool isAdjusted() const { return m_adjusted.value(); }
    QString alcoholMark() const { return m_alcoholMark.value(); }
    // With the group separators restored.
    QString productMark() const;
    int markGroup() const { return m_markGroup.value(); }
    int markCheckResult() const { return m_markCheckResult.value(); }

    void appendToBson(bson_t *builder) const;
    void appendToArray(bson_t *array, int position) const;
    // Returns true in every case and replaces all fields, including the mark group and check
    // result set earlier.
    bool readFromBson(const bson_t *object);
    void writeXml(QXmlStreamWriter &writer) const;
    // Reads the attributes of the current start element and then moves the reader past them, so it
    // can be called once per element.
    void readXml(QXmlStreamReader &reader);

private:
    // The barcode is written only where it tells more than the key code.
    bool barcodeWritten() const;

    ReportSystem::TimeStamp m_timeStamp;
    ReportSystem::Adjust m_adjust;
    ReportSystem::Adjusted m_adjusted;
    ReportSystem::KeyCode m_keyCode;
    ReportSystem::Barcode m_barcode;
    ReportSystem::Price m_price;
    ReportSystem::PriceDiscounted m_priceDiscounted;
    ReportSystem::Qty m_qty;
    ReportSystem::Sum m_sum;
    ReportSystem::SumDiscounted m_sumDiscounted;
    ReportSystem::VatRate m_vatRate;
    ReportSystem::VatAmount m_vatAmount;
    ReportSystem::Discount m_discount;
    ReportSystem::ChangeRound m_changeRound;
    ReportSystem::Name m_name;
    // This field, the adjust category and the three manzana amounts have no getter; they are only
    // carried from the constructor or a read into the written forms.
    ReportSystem::AdjustName m_adjustName;
    ReportSystem::AdjustCategory m_adjustCategory;
    ReportSystem::AlcoholMark m_alcoholMark;
    ReportSystem::ManzanaCharged m_manzanaCharged;
    ReportSystem::ManzanaWriteoff m_manzanaWriteoff;
    ReportSystem::ManzanaDiscount m_manzanaDiscount;
    // Holds the mark with its separators already replaced by text. Code that sets this field
    // directly has to encode the mark first, as the constructor does.
    ReportSystem::ProductMark m_productMark;
    ReportSystem::ProductMarkGroup m_markGroup;
    ReportSystem::MarkCheckResult m_markCheckResult;
};
