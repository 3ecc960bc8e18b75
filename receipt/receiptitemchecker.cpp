/*
 * Decides whether a sale line, a correction or a mark may enter a receipt, and leaves the verdict
 * in errorCode, confirmedCode, message and confirmable. Hard refusals end a check at once, while
 * questions for the cashier are kept as warnings that can be confirmed. To settle a question the
 * caller passes its code to confirm() and runs check() again with the same input. The checks share
 * one outcome, so it must be read and answered before another check overwrites it.
 */
#include "receipt/receiptitemchecker.h"

// Answers false so that a check can return the refusal in one statement. Clearing confirmedCode
// and confirmable keeps an earlier yes from carrying over to it.
bool ReceiptItemChecker::refuse(int code, const QString &text)
{
    errorCode = code;
    confirmedCode = 0;
    message = text;
    confirmable = false;
    return false;
}

void ReceiptItemChecker::appendWarning(int code, const QString &text)
{
    errorCode = code;
    confirmedCode = 0;
    if (!message.isEmpty())
        message += QStringLiteral("; ");
    message += text;
    confirmable = true;
}

// A mark conflict cannot be confirmed away by the cashier.
void ReceiptItemChecker::setMarkConflict(const QString &text)
{
    errorCode = MarkConflict;
    confirmedCode = MarkConflict;
    confirmable = false;
    message = text;
}

void ReceiptItemChecker::refuseSumTooLarge()
{
    refuse(SumTooLarge, tr("Превышена максимальная сумма для продажи"));
}

// Leaves errorCode and confirmedCode as they are on entry, because the questions below are skipped
// only when both still hold their code after confirm().
bool ReceiptItemChecker::check(const GoodsRecord &goods, const CashQuantity &quantity, bool manualQuantity,
                               int operationType)
{
    confirmable = false;
    message.clear();
    const qint32 price = goods.price.value();
    const qint32 q = quantity.value();

    if (nullPriceCheck && price == 0)
        return refuse(BadPrice, tr("Попытка продажи товара с нулевой ценой"));
    if (nullQtyCheck && q == 0)
        return refuse(BadQuantity, tr("Попытка продажи товара с нулевым количеством"));
    if (price < 0)
        return refuse(BadPrice, tr("Попытка продажи товара с невалидной ценой"));
    if (q < 0)
        return refuse(BadQuantity, tr("Попытка продажи товара с невалидным количеством"));
    bool fits = true;
    const qint32 amount = multiplyByQuantity(goods.price, quantity, &fits);
    // The product can be zero although the tests above passed: a zero price with nullPriceCheck
    // off still ends here while nullQtyCheck is on.
    if ((nullQtyCheck || nullPriceCheck) && fits && amount == 0)
        return refuse(ZeroSum, tr("Продажа с нулевой суммой"));
    if (!fits || amount < 0)
        return refuse(SumTooLarge, tr("Превышена максимальная сумма для продажи"));
    // A limit of 0 means no limit. The prohibited quantity itself is already refused, while
    // maxAllowedQty may be reached: at 5.000 this limit refuses 5.000, the next one asks only
    // above it.
    if (operationType == OT_SALE && prohibitedQty.value() != 0 && q >= prohibitedQty.value())
        return refuse(ProhibitedQuantity,
                      tr("Установлен запрет на продажу товара с количеством %1 и более").arg(prohibitedQty.toString()));

    bool ok = true;
    if (operationType == OT_SALE && maxAllowedQty.value() != 0 && q > maxAllowedQty.value()
        && !(confirmedCode == LargeQuantity && errorCode == LargeQuantity)) {
        appendWarning(LargeQuantity, tr("Попытка продать товар с количеством %1").arg(quantity.toString()));
        ok = false;
    }
    const bool weight = goods.flags & GoodsRecord::WeightGoods;
    // Quantities count thousandths, so 1500 is 1.500 pieces and leaves 500. fractalQtyCheck turns
    // the question into a refusal.
    if (!weight && q % 1000 != 0) {
        if (fractalQtyCheck)
            return refuse(FractionalPieces, tr("Попытка продажи штучного товара с дробным количеством"));
        if (!(confirmedCode == FractionalPieces && errorCode == FractionalPieces)) {
            appendWarning(FractionalPieces, tr("Попытка продажи штучного товара с дробным количеством"));
            ok = false;
        }
    }
    // A weight entered by hand as a whole number, such as 2000 for 2.000, is asked about; one not
    // entered by hand passes.
    if (operationType == OT_SALE && integralQtyCheck && manualQuantity && weight && q % 1000 == 0
        && !(confirmedCode == WholeWeight && errorCode == WholeWeight)) {
        appendWarning(WholeWeight, tr("%1\nПопытка продажи весового товара  с целым количеством: %2")
                                       .arg(goods.name, quantity.toString()));
        return false;
    }
    // resetOutcome() also drops the confirmation, so one yes covers one accepted line.
    if (ok) {
        resetOutcome();
        return true;
    }
    return false;
}

bool ReceiptItemChecker::checkCorrection(const QVector<ReceiptItem> &items, const GoodsRecord &goods,
                                         const CashQuantity &quantity)
{
    confirmable = false;
    confirmedCode = 0;
    errorCode = 0;
    message.clear();
    // Corrections of the same code and price count against its sales, in 64 bits so that many
    // lines cannot overflow. With 3.000 sold and 1.000 corrected net is 2000: 2.000 may still be
    // corrected, 2.001 is too much.
    qint64 net = 0;
    for (const ReceiptItem &item : items) {
        if (item.goods.code != goods.code || item.goods.price != goods.price)
            continue;
        net += item.isCorrection() ? -qint64(item.quantity.value()) : qint64(item.quantity.value());
    }
    if (net == 0) {
        errorCode = CorrectedGoodsMissing;
        message = tr("Коррекция товара, которого нет в чеке");
        return false;
    }
    if (net < quantity.value()) {
        errorCode = CorrectionTooLarge;
        message = tr("Корректируемое количество превышает количество в чеке");
        return false;
    }
    const bool weight = goods.flags & GoodsRecord::WeightGoods;
    if (!weight && quantity.value() % 1000 != 0) {
        message = tr("Коррекция штучного товара дробным количеством");
        return false;
    }
    if (!weight && !corrOnlyRegPortions)
        return true;
    errorCode = CorrectedSaleMissing;
    message = tr("Коррекция продажи, которой нет в чеке");
    // Reached for weight goods, and for pieces when corrOnlyRegPortions is set: one sale line must
    // have exactly this quantity. Lines of 0.750 and 0.250 do not allow a correction of 1.000.
    for (const ReceiptItem &item : items)
        if (item.goods.code == goods.code && !item.isCorrection() && item.quantity == quantity)
            return true;
    return false;
}

bool ReceiptItemChecker::checkExciseMark(const QVector<ReceiptItem> &items, const ReceiptItem &item,
                                         const ItemMark &accessor)
{
    const QString mark = accessor.mark(item);
    // Answers true, unlike the lambda in checkProductMark(), because here true means that a
    // conflict was found.
    auto conflict = [this](const QString &text) {
        setMarkConflict(text);
        return true;
    };
    if (item.flags == 0) {
        for (const ReceiptItem &line : items)
            if (accessor.mark(line) == mark && line.quantity.value() >= 1)
                return conflict(tr("В чеке уже зарегистрирован товар с такой акцизной маркой"));
        return false;
    }
    if (item.flags == ReceiptItem::CorrectionLine) {
        // The first line with the mark decides: its barcode must be that of the corrected item.
        for (const ReceiptItem &line : items) {
            if (accessor.mark(line) != mark)
                continue;
            if (line.barcode == item.barcode)
                return false;
            return conflict(tr("Эта акцизная марка зарегистрирована у другого товара"));
        }
        return conflict(tr("Этой акцизной марки нет в чеке"));
    }
    return false;
}

bool ReceiptItemChecker::checkProductMark(const QVector<ReceiptItem> &items, const QString &mark,
                                          const GoodsRecord &goods, int operationType)
{
    QString found;
    for (int i = items.size() - 1; i >= 0; --i) {
        const ReceiptItem &line = items.at(i);
        if (line.productMark == mark && line.quantity.value() > 0) {
            found = line.goods.code;
            break;
        }
    }
    auto conflict = [this](const QString &text) {
        setMarkConflict(text);
        return false;
    };
    const bool correction = isCorrectionOperation(operationType);
    if (found.isEmpty())
        return correction ? conflict(tr("В чеке нет товара с этой маркой")) : true;
    // An empty mark also matches lines that have none, so unmarked goods are let through here.
    if (operationType == OT_SALE || operationType == OT_RETURN)
        return mark.isEmpty() ? true : conflict(tr("Товар с этой маркой уже зарегистрирован в чеке"));
    return goods.code == found ? true : conflict(tr("В чеке зарегистрирован другой товар с этой маркой"));
}

void ReceiptItemChecker::resetOutcome()
{
    message = tr("Ошибок нет");
    errorCode = 0;
    confirmedCode = 0;
}

int ReceiptItemChecker::lastResult(QString &message_, bool &confirmable_) const
{
    message_ = message;
    confirmable_ = confirmable;
    return errorCode;
}

// An answer to anything but the current question is ignored.
void ReceiptItemChecker::confirm(int code)
{
    if (confirmable && code == errorCode)
        confirmedCode = code;
}
