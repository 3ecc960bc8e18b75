/*
 * Fills the shared data block behind a refund line and compares two lines field by field, so lines
 * with separate blocks but equal contents, mark included, count as equal.
 */
#include "receipt/receiptrecords.h"

RefundSourceLine::RefundSourceLine() : d(new Data) {}

RefundSourceLine::RefundSourceLine(int lineNumber, const QString &goodsCode, int price, int quantity,
                                   const QString &mark)
    : d(new Data)
{
    d->lineNumber = lineNumber;
    d->goodsCode = goodsCode;
    d->price = price;
    d->quantity = quantity;
    d->mark = mark;
}

bool RefundSourceLine::operator==(const RefundSourceLine &o) const
{
    return d->lineNumber == o.d->lineNumber && d->goodsCode == o.d->goodsCode && d->price == o.d->price
           && d->quantity == o.d->quantity && d->mark == o.d->mark;
}
