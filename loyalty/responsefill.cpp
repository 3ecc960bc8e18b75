// The response records filled from the service's answers. A record changes
// only when the whole answer reads: nothing half-filled, no number cut to
// 32 bits.
#include "loyalty/giftcardresult.h"
#include "loyalty/records.h"
#include "loyalty/wireforms.h"

#include "soapStub.h"

#include <limits>

namespace loyalty {

namespace {

using wire::fromText;
using wire::missing;

// A long of the answer that goes into a 32-bit field.
bool fit(LONG64 value, const char *what, qint32 *out, QString *error)
{
    // Both limits themselves pass: 2147483647 is taken, 2147483648 is refused. The test must come
    // before the cast, which would otherwise turn the latter into a negative number. On failure
    // *out keeps its value and error gets the field's name and the number.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()) {
        *error = QStringLiteral("Число %1 в ответе сервиса вне допустимого диапазона: %2")
                     .arg(QLatin1String(what))
                     .arg(value);
        return false;
    }
    *out = qint32(value);
    return true;
}

// The type of the out pointer picks the overload. This one goes through the 32-bit overload, so
// sums obey the same range and give the same error text.
bool fit(LONG64 value, const char *what, CashCurrency *out, QString *error)
{
    qint32 v = 0;
    if (!fit(value, what, &v, error))
        return false;
    *out = CashCurrency(v);
    return true;
}

// The same path for quantities; *out is written only after the range check has passed.
bool fit(LONG64 value, const char *what, CashQuantity *out, QString *error)
{
    qint32 v = 0;
    if (!fit(value, what, &v, error))
        return false;
    *out = CashQuantity(v);
    return true;
}

// Collects into a local list and appends it at the end, so a bad third item does not leave the
// first two in *goods. An empty array succeeds and adds nothing.
bool readSaleGoods(const lx__ArrayOfSaleGoodsInfoDto &array, QVector<SaleGoodsInfo> *goods, QString *error)
{
    QVector<SaleGoodsInfo> read;
    for (const lx__SaleGoodsInfoDto *item : array.SaleGoodsInfoDto) {
        if (!item) {
            *error = missing("SaleGoodsInfoDto");
            return false;
        }
        SaleGoodsInfo g;
        // The code is kept as text, so it needs no 32-bit check, unlike the two numbers below.
        g.code = QString::number(item->Code);
        if (!fit(item->Qty, "Qty", &g.qty, error) || !fit(item->SaleIdd, "SaleIdd", &g.saleIdd, error))
            return false;
        read.append(g);
    }
    *goods += read;
    return true;
}

} // namespace

// Cannot fail, as it reads nothing but the additional infos; hence the unnamed error parameter.
bool PingResponse::fromDto(const lx__PingResponseDto &dto, QString *)
{
    setAdditionalInfos(dto.AdditionalInfos);
    return true;
}

bool BalanceInfoResponse::fromDto(const lx__PersonBalanceResponseDto &dto, QString *error)
{
    // Without Person or PersonBalance the service knows no holder or no
    // balance: their fields are cleared.
    BalanceInfoResponse r;
    // The new record starts with the infos already held, so that setAdditionalInfos() below works
    // from the same state as in the other fillers, which call it on the record itself.
    r.additionalInfo = additionalInfo;
    if (dto.Person)
        r.fio = fromText(dto.Person->Fio);
    if (const lx__PersonBalanceDto *b = dto.PersonBalance) {
        r.cashierInfo = fromText(b->CashierInfo);
        r.chequeInfo = fromText(b->ChequeInfo);
        r.personalInfo = fromText(b->PersonalInfo);
        // The chain stops at the first number out of range, and error names that field. Only the
        // local record has been touched by then.
        if (!fit(b->ChequeAmount, "ChequeAmount", &r.chequeAmount, error)
            || !fit(b->ChequeAmountPersonal, "ChequeAmountPersonal", &r.chequeAmountPersonal, error)
            || !fit(b->DiscountAmount, "DiscountAmount", &r.discountAmount, error)
            || !fit(b->DiscountAmountPersonal, "DiscountAmountPersonal", &r.discountAmountPersonal, error)
            || !fit(b->PointAmount, "PointAmount", &r.pointAmount, error)
            || !fit(b->PointAmountPersonal, "PointAmountPersonal", &r.pointAmountPersonal, error)
            || !fit(b->PointIsCanWriteOff, "PointIsCanWriteOff", &r.pointIsCanWriteOff, error))
            return false;
    }
    r.setAdditionalInfos(dto.AdditionalInfos);
    *this = r;
    return true;
}

bool NewBarcodeForDiscountResponse::fromDto(const lx__NewBarcodeForDiscountResponseDto &dto, QString *error)
{
    const lx__NewBarcodeForDiscountDto *p = dto.NewBarcodeForDiscount;
    // The one check that can fail comes before the first write, so a refused answer leaves the
    // barcode and date as they were.
    if (!p) {
        *error = missing("NewBarcodeForDiscount");
        return false;
    }
    setAdditionalInfos(dto.AdditionalInfos);
    barcode = fromText(p->Barcode);
    endDate = QDateTime::fromString(fromText(p->EndDate), wire::kDateForm);
    return true;
}

bool DiscountByBarcodeResponse::fromDto(const lx__DiscountByBarcodeResponseDto &dto, QString *error)
{
    const lx__DiscountDto *p = dto.Discount;
    if (!p) {
        *error = missing("Discount");
        return false;
    }
    // Both numbers go through locals: with Value 500 and ValueType 3000000000 the second check
    // fails, and the record must not keep the 500 beside its old type.
    qint32 v = 0, t = 0;
    if (!fit(p->Value, "Value", &v, error) || !fit(p->ValueType, "ValueType", &t, error))
        return false;
    setAdditionalInfos(dto.AdditionalInfos);
    value = v;
    valueType = t;
    return true;
}

bool RouletteSalePercentResponse::fromDto(const lx__RouletteSalePercentResponseDto &dto, QString *error)
{
    const lx__RouletteSalePercentDto *p = dto.RouletteSalePercent;
    if (!p) {
        *error = missing("RouletteSalePercent");
        return false;
    }
    qint32 v = 0;
    if (!fit(p->Value, "Value", &v, error))
        return false;
    setAdditionalInfos(dto.AdditionalInfos);
    // Kept in hundredths of a per cent as received: 250 stands for 2.5 per cent.
    value = v;
    chequeText = fromText(p->ChequeText);
    return true;
}

bool AvaliablePointResponse::fromDto(const lx__AvaliablePointResponseDto &dto, QString *error)
{
    const lx__AvaliablePointDto *p = dto.AvaliablePoint;
    if (!p) {
        *error = missing("AvaliablePoint");
        return false;
    }
    // Neither sum reaches the record until both have passed the range check.
    CashCurrency active, toPay;
    if (!fit(p->ActivePoint, "ActivePoint", &active, error) || !fit(p->PointToPay, "PointToPay", &toPay, error))
        return false;
    setAdditionalInfos(dto.AdditionalInfos);
    activePoint = active;
    chequeText = fromText(p->ChequeText);
    pointToPay = toPay;
    return true;
}

bool TryToPayByPointsResponse::fromDto(const lx__TryToPayByPointsResponseDto &dto, QString *error)
{
    const lx__TryToPayByPointsDto *p = dto.TryToPayByPoints;
    if (!p) {
        *error = missing("TryToPayByPoints");
        return false;
    }
    // Checked in a local first, so the receipt text and the points always come from the same
    // answer.
    CashCurrency toPay;
    if (!fit(p->PointToPay, "PointToPay", &toPay, error))
        return false;
    setAdditionalInfos(dto.AdditionalInfos);
    chequeText = fromText(p->ChequeText);
    pointToPay = toPay;
    return true;
}

bool PayByPointsCommitResponse::fromDto(const lx__PayByPointsCommitResponseDto &dto, QString *)
{
    setAdditionalInfos(dto.AdditionalInfos);
    return true;
}

bool MaxQtyFixingSaleResponse::fromDto(const lx__MaxQtyFixingSaleResponseDto &dto, QString *error)
{
    const lx__MaxQtyFixingSaleDto *p = dto.MaxQtyFixingSale;
    // Either missing level is refused, and the text names the outer one if that is absent. An
    // array that is present but empty is a valid answer.
    if (!p || !p->SaleGoodsInfos) {
        *error = missing(p ? "SaleGoodsInfos" : "MaxQtyFixingSale");
        return false;
    }
    // Starts from the goods already held, so the answer is added to them: two held and three
    // received make five. A caller that wants only the new ones needs a fresh record.
    QVector<SaleGoodsInfo> read = goods;
    if (!readSaleGoods(*p->SaleGoodsInfos, &read, error))
        return false;
    setAdditionalInfos(dto.AdditionalInfos);
    goods = read;
    return true;
}

bool MaxQtyFixingSaleCommitResponse::fromDto(const lx__MaxQtyFixingSaleCommitResponseDto &dto, QString *)
{
    setAdditionalInfos(dto.AdditionalInfos);
    return true;
}

bool CanAddGiftCardResponse::fromDto(const lx__CanAddGiftCardResponseDto &dto, QString *error)
{
    if (!dto.GiftCardResult) {
        *error = missing("GiftCardResult");
        return false;
    }
    // Works on a copy and puts it back only on success; what the old result holds beyond the
    // fields read is carried along.
    GiftCardResult r = result;
    if (!r.fromDto(*dto.GiftCardResult, error))
        return false;
    setAdditionalInfos(dto.AdditionalInfos);
    result = r;
    return true;
}

bool AddGiftCardsResponse::fromDto(const lx__AddGiftCardsResponseDto &dto, QString *error)
{
    if (!dto.GiftCardResults) {
        *error = missing("GiftCardResults");
        return false;
    }
    // Gathered apart from the record, so a null entry in the middle of the array adds none of the
    // cards. On success they are appended to the earlier results.
    QList<GiftCardResult> read;
    for (const lx__GiftCardResultDto *item : dto.GiftCardResults->GiftCardResultDto) {
        if (!item) {
            *error = missing("GiftCardResultDto");
            return false;
        }
        GiftCardResult r;
        r.fromDto(*item, error);
        read.append(r);
    }
    setAdditionalInfos(dto.AdditionalInfos);
    results += read;
    return true;
}

// Writes straight into the record and has no failing path; a missing text reads as empty.
bool GiftCardResult::fromDto(const lx__GiftCardResultDto &dto, QString *)
{
    giftCard = fromText(dto.GiftCard);
    isSuccess = dto.IsSuccess != 0;
    message = fromText(dto.Message);
    return true;
}

} // namespace loyalty
