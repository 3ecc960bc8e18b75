/*
 * Every operation runs through answer(): begin() records the call, copies the script and may end
 * the call with a fault or a silence; then the operation's own lambda fills in its values and
 * fillBase() adds the service version and the validations. What an operation needs from its
 * request is read out beforehand and captured by value. The script and the release counter are
 * shared with the threads that control the peer and are guarded by m_mutex. Objects in an answer
 * belong to the soap context, so nothing here deletes them.
 */
#include "iloyalproxyservice.h"

#include <algorithm>

namespace backoffice {

namespace {

// The string must outlive the operation, because the answer is serialized after it returns. The
// soap context owns it and frees it with its other managed data.
std::string *text(struct soap *soap, const std::string &value)
{
    std::string *p = soap_new_std__string(soap);
    *p = value;
    return p;
}

// An element absent from the request arrives as a null pointer and is treated like an empty one.
std::string plain(const std::string *value)
{
    return value ? *value : std::string();
}

// Ping's answer has no Validations.
template <class R>
auto setValidations(R *r, lx__ArrayOfValidationDto *v, int) -> decltype(r->Validations = v, void())
{
    // The literal 0 passed by fillBase() is an int, so this overload wins wherever the result has
    // a Validations member. Without that member its return type can't be formed and it drops out.
    r->Validations = v;
}
// Chosen through the int to long conversion when the overload above has dropped out; the list then
// stays unattached.
template <class R>
void setValidations(R *, lx__ArrayOfValidationDto *, long)
{
}

} // namespace

// With SOAP_C_UTFSTRING the std::string values are taken as UTF-8, which the Cyrillic texts of the
// script rely on.
ILoyalProxyService::ILoyalProxyService()
    : SoapServicePeer(SOAP_C_UTFSTRING | SOAP_XML_STRICT)
{
}

ILoyalProxyService::~ILoyalProxyService()
{
    // Ends the serving before m_script and the operation overrides are destroyed; a call still
    // running would use both.
    stop();
}

std::string ILoyalProxyService::endpoint() const
{
    return "http://127.0.0.1:" + std::to_string(port()) + "/LoyaltyProxy/Service.svc";
}

// Replaces the whole script, not single values. A call that has passed begin() goes on with the
// copy it took there.
void ILoyalProxyService::setScript(const Script &script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script = script;
}

// Calls that ended in a fault or in silence are listed too, since begin() records before it looks
// at the behaviour.
std::vector<std::string> ILoyalProxyService::operations() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> out;
    for (const Request &r : m_requests)
        out.push_back(r.operation);
    return out;
}

// Ends the silent calls that are waiting now. A release with no call waiting isn't saved up: a
// later silent call takes the new count as its start and needs another release. The count changes
// under the lock so that a waiter can't miss the wake-up between its check and its sleep.
void ILoyalProxyService::release()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_released;
    }
    m_wake.notify_all();
}

int ILoyalProxyService::begin(const char *operation, Script &script, Behaviour *behaviour)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    recordLocked(operation);
    // A copy, so the rest of the answer is built from one consistent script without the lock.
    script = m_script;
    // The name must match the script's key exactly; a misspelt key has no effect and the operation
    // answers normally.
    const auto it = script.behaviours.find(operation);
    *behaviour = it == script.behaviours.end() ? Behaviour::Answer : it->second;
    switch (*behaviour) {
    case Behaviour::Fault:
        lock.unlock();
        return soap_receiverfault("Scripted fault", nullptr);
    case Behaviour::Silence: {
        const int released = m_released;
        // The wait gives up the mutex, so release(), setScript() and operations() keep working
        // meanwhile. If m_released was 2 on entry, the call ends once it is 3 or the peer is
        // stopping. SOAP_EOF is non-zero, so answer() returns without building a result.
        m_wake.wait(lock, [this, released] { return m_stopping || m_released != released; });
        return SOAP_EOF;
    }
    // Refuse passes as well: it is a normal answer with a validation item, which answer() takes
    // care of.
    default:
        return SOAP_OK;
    }
}

template <class Result>
void ILoyalProxyService::fillBase(Result *result, bool refused, const Script &script)
{
    auto *service = soap_new_lx__ServiceDto(soap);
    service->Version = soap_new_set_lx__VersionDto(soap, script.serviceBuild, script.serviceMajor,
                                                   script.serviceMinor, script.serviceRevision);
    result->Service = service;
    // Handed over even without a refusal, so an accepted call carries an empty list and not a null
    // pointer.
    auto *validations = soap_new_lx__ArrayOfValidationDto(soap);
    if (refused) {
        auto *v = soap_new_lx__ValidationDto(soap);
        v->Code = 1;
        v->Level = 2;
        v->Text = text(soap, script.refusal);
        validations->ValidationDto.push_back(v);
    }
    setValidations(result, validations, 0);
}

// The member pointer names the field of the response to set, and the result type is deduced from
// it. fill sets the operation's values and returns true to refuse this particular request.
template <class Response, class Result, class Fill>
int ILoyalProxyService::answer(const char *operation, Response &response, Result *Response::*member, Fill &&fill)
{
    Script script;
    Behaviour behaviour = Behaviour::Answer;
    if (const int rc = begin(operation, script, &behaviour))
        return rc;
    // The type number comes from a temporary Result, so the context creates that class and the
    // cast from void pointer is the matching one.
    auto *result = static_cast<Result *>(soap_instantiate(soap, Result().soap_type(), nullptr, nullptr, nullptr));
    // fill() has to stand on the left: with the operands swapped, a scripted Refuse would skip it
    // and the operation's own values would stay unset.
    const bool refused = fill(*result, script) || behaviour == Behaviour::Refuse;
    fillBase(result, refused, script);
    response.*member = result;
    return SOAP_OK;
}

// Has no values besides the service version. As its result can't carry validations, a scripted
// Refuse gives the same answer as Answer.
int ILoyalProxyService::Ping(_lx__Ping *, _lx__PingResponse &response)
{
    return answer("Ping", response, &_lx__PingResponse::PingResult,
                  [](lx__PingResponseDto &, const Script &) { return false; });
}

int ILoyalProxyService::GetBalanceInfo(_lx__GetBalanceInfo *, _lx__GetBalanceInfoResponse &response)
{
    return answer("GetBalanceInfo", response, &_lx__GetBalanceInfoResponse::GetBalanceInfoResult,
                  [this](lx__PersonBalanceResponseDto &r, const Script &s) {
                      r.Person = soap_new_lx__PersonDto(soap);
                      r.Person->Fio = text(soap, s.balanceFio);
                      r.PersonBalance = soap_new_lx__PersonBalanceDto(soap);
                      r.PersonBalance->CashierInfo = text(soap, "");
                      r.PersonBalance->ChequeInfo = text(soap, "");
                      r.PersonBalance->PersonalInfo = text(soap, "");
                      r.PersonBalance->PointAmount = s.balancePoints;
                      return false;
                  });
}

int ILoyalProxyService::GetNewBarcodeForDiscount(_lx__GetNewBarcodeForDiscount *,
                                                 _lx__GetNewBarcodeForDiscountResponse &response)
{
    // Both values go out as text just as scripted; the form of the end date isn't checked here.
    return answer("GetNewBarcodeForDiscount", response,
                  &_lx__GetNewBarcodeForDiscountResponse::GetNewBarcodeForDiscountResult,
                  [this](lx__NewBarcodeForDiscountResponseDto &r, const Script &s) {
                      r.NewBarcodeForDiscount = soap_new_lx__NewBarcodeForDiscountDto(soap);
                      r.NewBarcodeForDiscount->Barcode = text(soap, s.newBarcode);
                      r.NewBarcodeForDiscount->EndDate = text(soap, s.newBarcodeEndDate);
                      return false;
                  });
}

// The one operation that can refuse by the content of its request: a barcode in refusedBarcodes
// adds the validation item. The scripted discount is filled in all the same.
int ILoyalProxyService::GetDiscountByBarcode(_lx__GetDiscountByBarcode *request,
                                             _lx__GetDiscountByBarcodeResponse &response)
{
    std::string barcode;
    // Each level is an optional element and may be null. If one is missing, the barcode stays
    // empty and is looked up like that.
    if (request && request->discountByBarcodeRequestDto && request->discountByBarcodeRequestDto->DiscountByBarcodeQuery)
        barcode = plain(request->discountByBarcodeRequestDto->DiscountByBarcodeQuery->Barcode);
    return answer("GetDiscountByBarcode", response, &_lx__GetDiscountByBarcodeResponse::GetDiscountByBarcodeResult,
                  [this, barcode](lx__DiscountByBarcodeResponseDto &r, const Script &s) {
                      r.Discount = soap_new_set_lx__DiscountDto(soap, s.discountValue, s.discountValueType);
                      return s.refusedBarcodes.count(barcode) > 0;
                  });
}

int ILoyalProxyService::GetRouletteSalePercent(_lx__GetRouletteSalePercent *,
                                               _lx__GetRouletteSalePercentResponse &response)
{
    return answer("GetRouletteSalePercent", response,
                  &_lx__GetRouletteSalePercentResponse::GetRouletteSalePercentResult,
                  [this](lx__RouletteSalePercentResponseDto &r, const Script &s) {
                      r.RouletteSalePercent = soap_new_lx__RouletteSalePercentDto(soap);
                      r.RouletteSalePercent->ChequeText = text(soap, s.rouletteChequeText);
                      r.RouletteSalePercent->Value = s.rouletteValue;
                      return false;
                  });
}

int ILoyalProxyService::GetAvaliablePoint(_lx__GetAvaliablePoint *, _lx__GetAvaliablePointResponse &response)
{
    return answer("GetAvaliablePoint", response, &_lx__GetAvaliablePointResponse::GetAvaliablePointResult,
                  [this](lx__AvaliablePointResponseDto &r, const Script &s) {
                      r.AvaliablePoint = soap_new_lx__AvaliablePointDto(soap);
                      r.AvaliablePoint->ActivePoint = s.activePoint;
                      r.AvaliablePoint->ChequeText = text(soap, s.availableChequeText);
                      // The same script value limits GetTryToPayByPoints, so the two answers agree
                      // under one script.
                      r.AvaliablePoint->PointToPay = s.pointToPay;
                      return false;
                  });
}

int ILoyalProxyService::GetTryToPayByPoints(_lx__GetTryToPayByPoints *request,
                                            _lx__GetTryToPayByPointsResponse &response)
{
    int64_t asked = 0;
    if (request && request->tryToPayByPointsRequestDto && request->tryToPayByPointsRequestDto->TryToPayByPointsQuery)
        asked = request->tryToPayByPointsRequestDto->TryToPayByPointsQuery->PointForPay;
    return answer("GetTryToPayByPoints", response, &_lx__GetTryToPayByPointsResponse::GetTryToPayByPointsResult,
                  [this, asked](lx__TryToPayByPointsResponseDto &r, const Script &s) {
                      r.TryToPayByPoints = soap_new_lx__TryToPayByPointsDto(soap);
                      r.TryToPayByPoints->ChequeText = text(soap, s.payChequeText);
                      // With 50 points to pay, a request for 80 gets 50 and a request for 30 gets
                      // 30. A request without a query counts as 0.
                      r.TryToPayByPoints->PointToPay = std::min(asked, s.pointToPay);
                      return false;
                  });
}

// Acknowledges without booking anything: the script's points are the same afterwards, and a test
// that expects a lower balance has to set a new script.
int ILoyalProxyService::PayByPointsCommit(_lx__PayByPointsCommit *, _lx__PayByPointsCommitResponse &response)
{
    return answer("PayByPointsCommit", response, &_lx__PayByPointsCommitResponse::PayByPointsCommitResult,
                  [](lx__PayByPointsCommitResponseDto &, const Script &) { return false; });
}

int ILoyalProxyService::MaxQtyFixingSale(_lx__MaxQtyFixingSale *request, _lx__MaxQtyFixingSaleResponse &response)
{
    std::vector<GoodsLine> asked;
    if (request && request->maxQtyFixingSaleRequestDto && request->maxQtyFixingSaleRequestDto->MaxQtyFixingSaleQuery
        && request->maxQtyFixingSaleRequestDto->MaxQtyFixingSaleQuery->SaleGoodsInfos) {
        // Copied into plain lines, leaving out null entries, so the lambda doesn't depend on the
        // request's objects.
        for (const lx__SaleGoodsInfoDto *g :
             request->maxQtyFixingSaleRequestDto->MaxQtyFixingSaleQuery->SaleGoodsInfos->SaleGoodsInfoDto)
            if (g)
                asked.push_back({g->Code, g->Qty, g->SaleIdd});
    }
    return answer("MaxQtyFixingSale", response, &_lx__MaxQtyFixingSaleResponse::MaxQtyFixingSaleResult,
                  [this, asked](lx__MaxQtyFixingSaleResponseDto &r, const Script &s) {
                      r.MaxQtyFixingSale = soap_new_lx__MaxQtyFixingSaleDto(soap);
                      r.MaxQtyFixingSale->SaleGoodsInfos = soap_new_lx__ArrayOfSaleGoodsInfoDto(soap);
                      // Scripted lines win over the request's. With none scripted, echoFixedGoods
                      // decides between the request's lines and an empty list, which is the way to
                      // script an answer without goods.
                      const std::vector<GoodsLine> &lines = s.fixedGoods.empty() && s.echoFixedGoods ? asked
                                                                                                     : s.fixedGoods;
                      for (const GoodsLine &g : lines)
                          r.MaxQtyFixingSale->SaleGoodsInfos->SaleGoodsInfoDto.push_back(
                              soap_new_set_lx__SaleGoodsInfoDto(soap, g.code, g.qty, g.saleIdd));
                      return false;
                  });
}

int ILoyalProxyService::MaxQtyFixingSaleCommit(_lx__MaxQtyFixingSaleCommit *,
                                               _lx__MaxQtyFixingSaleCommitResponse &response)
{
    return answer("MaxQtyFixingSaleCommit", response,
                  &_lx__MaxQtyFixingSaleCommitResponse::MaxQtyFixingSaleCommitResult,
                  [](lx__MaxQtyFixingSaleCommitResponseDto &, const Script &) { return false; });
}

int ILoyalProxyService::CanAddGiftCard(_lx__CanAddGiftCard *request, _lx__CanAddGiftCardResponse &response)
{
    std::string card;
    if (request && request->canAddGiftCardRequestDto && request->canAddGiftCardRequestDto->GiftCard)
        card = plain(request->canAddGiftCardRequestDto->GiftCard->GiftCard);
    return answer("CanAddGiftCard", response, &_lx__CanAddGiftCardResponse::CanAddGiftCardResult,
                  [this, card](lx__CanAddGiftCardResponseDto &r, const Script &s) {
                      // The refusal of a card is told in its own result, with IsSuccess 0 and the
                      // refusal text, and not as a validation item. The lambda therefore returns
                      // false, and only a scripted Refuse adds the item.
                      const bool refused = s.refusedGiftCards.count(card) > 0;
                      r.GiftCardResult = soap_new_lx__GiftCardResultDto(soap);
                      r.GiftCardResult->GiftCard = text(soap, card);
                      r.GiftCardResult->IsSuccess = refused ? 0 : 1;
                      r.GiftCardResult->Message = text(soap, refused ? s.refusal : "");
                      return false;
                  });
}

int ILoyalProxyService::AddGiftCards(_lx__AddGiftCards *request, _lx__AddGiftCardsResponse &response)
{
    std::vector<std::string> cards;
    if (request && request->addGiftCardsRequestDto && request->addGiftCardsRequestDto->GiftCards)
        for (const lx__GiftCardDto *g : request->addGiftCardsRequestDto->GiftCards->GiftCardDto)
            if (g)
                cards.push_back(plain(g->GiftCard));
    return answer("AddGiftCards", response, &_lx__AddGiftCardsResponse::AddGiftCardsResult,
                  [this, cards](lx__AddGiftCardsResponseDto &r, const Script &s) {
                      r.GiftCardResults = soap_new_lx__ArrayOfGiftCardResultDto(soap);
                      // One result per card in the order of the request, repeated cards included,
                      // so accepted and refused cards can stand side by side in one answer.
                      // Without cards the list is present but empty.
                      for (const std::string &card : cards) {
                          const bool refused = s.refusedGiftCards.count(card) > 0;
                          auto *item = soap_new_lx__GiftCardResultDto(soap);
                          item->GiftCard = text(soap, card);
                          item->IsSuccess = refused ? 0 : 1;
                          item->Message = text(soap, refused ? s.refusal : "");
                          r.GiftCardResults->GiftCardResultDto.push_back(item);
                      }
                      return false;
                  });
}

} // namespace backoffice
