#pragma once

#include "core/cashquantity.h"
#include "receipt/goodsrecord.h"
#include "receipt/receiptitem.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

// The item checks of a receipt and the outcome of the last one. Switches come
// from the CHEQUE settings through Receipt::setCheckOption.
class ReceiptItemChecker
{
    Q_DECLARE_TR_FUNCTIONS(ReceiptItemChecker)

public:
    // Outcome codes.
    enum {
        NoError = 0,
        BadPrice = 1,
        BadQuantity = 2,
        ZeroSum = 3,
        ProhibitedQuantity = 4,
        LargeQuantity = 5,
        FractionalPieces = 6,
        WholeWeight = 7,
        CorrectedGoodsMissing = 8,
        CorrectedSaleMissing = 9,
        CorrectionTooLarge = 10,
        SumTooLarge = 11,
        MarkConflict = 12
    };

    bool check(const GoodsRecord &goods, const CashQuantity &quantity, bool manualQuantity, int operationType);
    bool checkCorrection(const QVector<ReceiptItem> &items, const GoodsRecord &goods, const CashQuantity &quantity);
    // True when it found a conflict of the item's mark with the lines.
    bool checkExciseMark(const QVector<ReceiptItem> &items, const ReceiptItem &item, const ItemMark &accessor);
    // Whether a line with the product mark may be registered by the operation.
    bool checkProductMark(const QVector<ReceiptItem> &items, const QString &mark, const GoodsRecord &goods,
                          int operationType);
    // Sets the refusal for an amount beyond the money range.
    void refuseSumTooLarge();

    void resetOutcome();
    int lastResult(QString &message, bool &confirmable) const;
    void confirm(int code);

    bool nullQtyCheck = true;
    bool nullPriceCheck = true;
    bool fractalQtyCheck = true;
    bool integralQtyCheck = true;
    CashQuantity maxAllowedQty{0};
    CashQuantity prohibitedQty{0};
    bool corrOnlyRegPortions = false;
    int errorCode = 0;
    int confirmedCode = 0;
    QString message;
    bool confirmable = false;

private:
    bool refuse(int code, const QString &text);
    void appendWarning(int code, const QString &text);
    void setMarkConflict(const QString &text);
};
