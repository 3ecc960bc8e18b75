// The traces of the loyalty records, one line each in the debug log.
#include "loyalty/giftcardresult.h"
#include "loyalty/records.h"
#include "loyalty/wireforms.h"

namespace loyalty {

namespace {


// Dates in the log take the same fixed form as wire::kDateForm, in the C locale whatever the
// till's language: 5 March 2024, 14:07:09 prints as 2024-03-05T14:07:09.000.
QString dateText(const QDateTime &value) { return wire::dateText(value); }
QString flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
// Takes 64 bits so that the 32-bit fields widen into it without loss.
QString number(qint64 value) { return QString::number(value); }

} // namespace

// The request and response traces share their helpers through this class.
struct Trace : BaseObject
{
    using BaseObject::print;

    // The part shared by the traces of AvaliablePointRequest, TryToPayByPointsRequest and
    // PayByPointsCommitRequest. Two parameters are sums and two are strings, so the compiler
    // accepts them swapped; the log would then show a value under the wrong label.
    static void fivePointFields(const CashCurrency &chequeAmount, const QString &chequeNum, const QDateTime &when,
                                const CashCurrency &discountAmount, const QString &discountCard)
    {
        print(QStringLiteral("ChequeAmount: ") + chequeAmount.toString());
        print(QStringLiteral("ChequeNum: ") + chequeNum);
        print(QStringLiteral("Date: ") + dateText(when));
        print(QStringLiteral("DiscountAmount: ") + discountAmount.toString());
        // The card number passes through maskedNumber() before it is printed; a new card field in
        // these traces needs the same step.
        print(QStringLiteral("DiscountCard: ") + maskedNumber(discountCard));
    }

    // Serves both MaxQtyFixingSaleRequest and MaxQtyFixingSaleResponse, so the goods sent and the
    // goods answered can be compared line by line. An empty list prints nothing, not even the
    // heading.
    static void saleGoods(const QVector<SaleGoodsInfo> &goods)
    {
        if (goods.isEmpty())
            return;
        print(QStringLiteral("SaleGoodsInfo:"));
        // Each item gives three lines, set in by a tab under the heading: two goods print one
        // heading and six lines.
        for (const SaleGoodsInfo &g : goods) {
            print(QStringLiteral("\tCode ") + g.code);
            print(QStringLiteral("\tQty: ") + g.qty.toString());
            print(QStringLiteral("\tSaleIdd: ") + number(g.saleIdd));
        }
    }
};

// The >>> heading marks the request and the <<< heading in PingResponse::dump the answer, which
// tells the two apart in the log.
void PingRequest::dump() const
{
    print(QStringLiteral(">>> PingRequest >>>"));
    printAdditionalInfo();
}

void BalanceInfoRequest::dump() const
{
    print(QStringLiteral(">>> BalanceInfoRequest >>>"));
    printAdditionalInfo();
    print(QStringLiteral("ChequeNum: ") + chequeNum);
    print(QStringLiteral("ChequeDate: ") + dateText(chequeDate));
    print(QStringLiteral("ChequeAmount: ") + chequeAmount.toString());
    print(QStringLiteral("Discount.Card.CardTemplate: ") + maskedNumber(discountCard));
    // Two cards print as Cards[0] and Cards[1], an empty list as nothing. The index is put into
    // the label before the card text is joined on, so a percent sign in that text is never taken
    // for a placeholder.
    for (int i = 0; i < cards.size(); ++i)
        print(QStringLiteral("Cards[%1]: ").arg(i) + maskedNumber(cards[i]));
}

void NewBarcodeForDiscountRequest::dump() const
{
    print(QStringLiteral(">>> NewBarcodeForDiscountRequest >>>"));
    printAdditionalInfo();
    print(QStringLiteral("AllowedPrefix: ") + allowedPrefix);
    print(QStringLiteral("Period: ") + number(period));
    // Value and type are printed as the plain numbers the record holds, with no unit applied.
    print(QStringLiteral("Discount.Value: ") + number(value));
    print(QStringLiteral("Discount.ValueType: ") + number(valueType));
}

void DiscountByBarcodeRequest::dump() const
{
    print(QStringLiteral(">>> DiscountByBarcodeRequest >>>"));
    printAdditionalInfo();
    print(QStringLiteral("Barcode: ") + barcode);
    // Reads 1 when the barcode is to be deactivated by this call and 0 when it is only looked up.
    print(QStringLiteral("Deactivate: ") + flag(deactivate));
}

void RouletteSalePercentRequest::dump() const
{
    printAdditionalInfo();
    print(QStringLiteral("ChequeAmount: ") + chequeAmount.toString());
    print(QStringLiteral("Date: ") + dateText(date));
}

void AvaliablePointRequest::dump() const
{
    print(QStringLiteral(">>> AvaliablePointRequest >>>"));
    printAdditionalInfo();
    Trace::fivePointFields(chequeAmount, chequeNum, date, discountAmount, discountCard);
}

void TryToPayByPointsRequest::dump() const
{
    print(QStringLiteral(">>> TryToPayByPointsRequest >>>"));
    printAdditionalInfo();
    Trace::fivePointFields(chequeAmount, chequeNum, date, discountAmount, discountCard);
    // Comes after the five shared fields, as it is the one amount that AvaliablePointRequest does
    // not trace.
    print(QStringLiteral("PointForPay: ") + pointForPay.toString());
}

void PayByPointsCommitRequest::dump() const
{
    print(QStringLiteral(">>> PayByPointsCommitRequest >>>"));
    printAdditionalInfo();
    Trace::fivePointFields(chequeAmount, chequeNum, date, discountAmount, discountCard);
    // Without goods the trace ends here, so a field added to this request has to be printed above
    // this check or it would be missing for an empty list.
    if (goods.isEmpty())
        return;
    print(QStringLiteral("GoodsInfo:"));
    for (const GoodsInfo &g : goods) {
        print(QStringLiteral("\tCode ") + g.code);
        print(QStringLiteral("\tPrice: ") + g.price.toString());
        print(QStringLiteral("\tQty: ") + g.qty.toString());
    }
}

void MaxQtyFixingSaleRequest::dump() const
{
    print(QStringLiteral(">>> MaxQtyFixingSaleRequest >>>"));
    printAdditionalInfo();
    print(QStringLiteral("ChequeIdd: ") + chequeIdd);
    print(QStringLiteral("Date: ") + dateText(date));
    print(QStringLiteral("DiscountCard: ") + maskedNumber(discountCard));
    // Stays silent for an empty list, so no check is needed here.
    Trace::saleGoods(goods);
}

void MaxQtyFixingSaleCommitRequest::dump() const
{
    print(QStringLiteral(">>> MaxQtyFixingSaleCommitRequest >>>"));
    printAdditionalInfo();
    print(QStringLiteral("ChequeIdd: ") + chequeIdd);
    print(QStringLiteral("DiscountCard: ") + maskedNumber(discountCard));
}

void CanAddGiftCardRequest::dump() const
{
    print(QStringLiteral(">>> CanAddGiftCardRequest >>>"));
    printAdditionalInfo();
    print(QStringLiteral("Code: ") + code);
    print(QStringLiteral("GiftCard: ") + maskedNumber(giftCard));
}

void AddGiftCardsRequest::dump() const
{
    print(QStringLiteral(">>> AddGiftCardsRequest >>>"));
    printAdditionalInfo();
    // As with the goods of the points commit, an empty list ends the trace without a heading, and
    // later fields belong above this line.
    if (giftCards.isEmpty())
        return;
    print(QStringLiteral("GiftCard:"));
    for (const GiftCard &g : giftCards) {
        print(QStringLiteral("\tCode ") + g.code);
        // Only the card number is masked; the code line before it shows which entry the card
        // belongs to.
        print(QStringLiteral("\tGiftCard: ") + maskedNumber(g.giftCard));
    }
}

void PingResponse::dump() const
{
    print(QStringLiteral("<<< PingResponse <<<"));
    printAdditionalInfo();
}

void BalanceInfoResponse::dump() const
{
    // The holder's name stays out of the log.
    print(QStringLiteral("<<< BalanceInfoResponse <<<"));
    printAdditionalInfo();
    // The PersonBalance prefix names the part of the answer these values come from; the record
    // itself is flat. When the answer had no such part, fromDto() has left the fields at their
    // defaults and those are what is printed.
    print(QStringLiteral("PersonBalance.CashierInfo: ") + cashierInfo);
    print(QStringLiteral("PersonBalance.ChequeInfo: ") + chequeInfo);
    print(QStringLiteral("PersonBalance.PersonalInfo: ") + personalInfo);
    print(QStringLiteral("PersonBalance.ChequeAmount: ") + chequeAmount.toString());
    print(QStringLiteral("PersonBalance.ChequeAmountPersonal: ") + chequeAmountPersonal.toString());
    print(QStringLiteral("PersonBalance.DiscountAmount: ") + discountAmount.toString());
    print(QStringLiteral("PersonBalance.DiscountAmountPersonal: ") + discountAmountPersonal.toString());
    print(QStringLiteral("PersonBalance.PointAmount: ") + pointAmount.toString());
    print(QStringLiteral("PersonBalance.PointAmountPersonal: ") + pointAmountPersonal.toString());
    print(QStringLiteral("PersonBalance.PointIsCanWriteOff: ") + pointIsCanWriteOff.toString());
}

void NewBarcodeForDiscountResponse::dump() const
{
    print(QStringLiteral("<<< NewBarcodeForDiscountResponse <<<"));
    printAdditionalInfo();
    print(QStringLiteral("Barcode: ") + barcode);
    // Shows the date as parsed by fromDto(), not the text the service sent.
    print(QStringLiteral("EndDate: ") + dateText(endDate));
}

void DiscountByBarcodeResponse::dump() const
{
    print(QStringLiteral("<<< DiscountByBarcodeResponse <<<"));
    printAdditionalInfo();
    // These are the values after the 32-bit check in fromDto(); a rejected answer leaves the
    // earlier ones, and they would be printed here.
    print(QStringLiteral("Discount.Value: ") + number(value));
    print(QStringLiteral("Discount.ValueType: ") + number(valueType));
}

void RouletteSalePercentResponse::dump() const
{
    printAdditionalInfo();
}

void AvaliablePointResponse::dump() const
{
    print(QStringLiteral("<<< AvaliablePointResponse <<<"));
    printAdditionalInfo();
    print(QStringLiteral("ActivePoint: ") + activePoint.toString());
    print(QStringLiteral("ChequeText: ") + chequeText);
    print(QStringLiteral("PointToPay: ") + pointToPay.toString());
}

void TryToPayByPointsResponse::dump() const
{
    print(QStringLiteral("<<< TryToPayByPointsResponse <<<"));
    printAdditionalInfo();
    print(QStringLiteral("ChequeText: ") + chequeText);
    print(QStringLiteral("PointToPay: ") + pointToPay.toString());
}

void PayByPointsCommitResponse::dump() const
{
    print(QStringLiteral("<<< PayByPointsCommitResponse <<<"));
    printAdditionalInfo();
}

void MaxQtyFixingSaleResponse::dump() const
{
    print(QStringLiteral("<<< MaxQtyFixingSaleResponse <<<"));
    printAdditionalInfo();
    // MaxQtyFixingSaleResponse::fromDto adds to the goods already held, so a record filled twice
    // prints the goods of both answers.
    Trace::saleGoods(goods);
}

void MaxQtyFixingSaleCommitResponse::dump() const
{
    print(QStringLiteral("<<< MaxQtyFixingSaleCommitResponse <<<"));
    printAdditionalInfo();
}

void CanAddGiftCardResponse::dump() const
{
    print(QStringLiteral("<<< CanAddGiftCardResponse <<<"));
    printAdditionalInfo();
    // The result is a record of its own: it prints its own heading and additional infos below
    // those of this answer.
    result.dump();
}

void AddGiftCardsResponse::dump() const
{
    print(QStringLiteral("<<< AddGiftCardsResponse <<<"));
    printAdditionalInfo();
    // The heading below appears only when there are results; each result then adds its own block
    // through GiftCardResult::dump.
    if (results.isEmpty())
        return;
    print(QStringLiteral("GiftCardResult:"));
    for (const GiftCardResult &r : results)
        r.dump();
}

// Called for the single result of CanAddGiftCardResponse and for each entry of
// AddGiftCardsResponse. The tabs set its fields in under the enclosing answer.
void GiftCardResult::dump() const
{
    print(QStringLiteral("<<< GiftCardResult <<<"));
    printAdditionalInfo();
    print(QStringLiteral("\tGiftCard: ") + maskedNumber(giftCard));
    print(QStringLiteral("\tIsSuccess: ") + flag(isSuccess));
    print(QStringLiteral("\tMessage: ") + message);
}

} // namespace loyalty
