// The loyalty-proxy service (service interface ILoyalProxyService), a gSOAP
// service definition read by soapcpp2; it is not a C++ header of its own.
//
// Document/literal SOAP 1.2 with qualified elements. As in posservice.h,
// scalar members go through element-only typedefs (a leading underscore),
// so under soapcpp2 -t only complex elements carry xsi:type.
//
// Occurs map to members like this:
//   value     a plain member with minOccurs 1 (missing, nil or no number fails)
//   required  a nillable pointer with minOccurs 1 (null writes xsi:nil="true")
//   optional  a pointer with minOccurs 0 (null is left out)
// Every type derives from xsd__anyType, directly or through the base type it
// extends: that one DOM element holds the first child that no member takes;
// under strict reading a second one fails the answer.

#import "stlvector.h"
#import "dom.h"

// A std::string cannot tell nil from empty, so the members below hold it by pointer: a null Note
// goes out as nil, a pointer to "" as an empty element. Reading keeps the same difference, so test
// the pointer before the text.
typedef std::string _lx__string;
// LONG64 is gSOAP's 64-bit integer: 3000000000 fits here but not in _lx__int. Neither holds a
// fraction, so the amounts, prices and quantities below are whole numbers.
typedef LONG64 _lx__long;
typedef int _lx__int;
typedef bool _lx__boolean;

// --- common types ------------------------------------------------------

class lx__AdditionalInfoDto : public xsd__anyType
{ public:
    _lx__string *Key nullptr 1;
    _lx__string *Value nullptr 1;
};

// Four plain numbers, so no part can be marked unknown: an object that exists writes all four,
// zeros included. With no version to give, the pointer to the whole object stays null.
class lx__VersionDto : public xsd__anyType
{ public:
    _lx__int Build 1;
    _lx__int Major 1;
    _lx__int Minor 1;
    _lx__int Revision 1;
};

// A level of its own around the version. A null Client in a request hides the version altogether,
// while a ClientDto whose Version is null still writes its own element with a nil inside.
class lx__ClientDto : public xsd__anyType
{ public:
    lx__VersionDto *Version nullptr 1;
};

// An answer that was read in full gives SOAP_OK, which CallFailure takes as no failure whatever
// text stands in ExceptionMessage. What the service reports here has to be looked at by the
// caller.
class lx__ServiceDto : public xsd__anyType
{ public:
    _lx__string *ExceptionMessage nullptr 1;
    lx__VersionDto *Version nullptr 1;
};

class lx__ValidationDto : public xsd__anyType
{ public:
    _lx__int Code 1;
    // Code is a plain number and can be neither nil nor left out, so a 0 there does not by itself
    // say that a code is lacking; this flag travels beside it.
    _lx__boolean IsCodeExists 1;
    _lx__int Level 1;
    _lx__string *Note nullptr 1;
    _lx__string *Text nullptr 1;
};

class lx__CardDto : public xsd__anyType
{ public:
    _lx__string *CardTemplate nullptr 1;
};

// Goes both ways: out in NewBarcodeForDiscountQueryDto and back in DiscountByBarcodeResponseDto,
// so a changed member alters that request as well as that answer.
class lx__DiscountDto : public xsd__anyType
{ public:
    _lx__long Value 1;
    _lx__long ValueType 1;
};

class lx__GoodsInfoDto : public xsd__anyType
{ public:
    _lx__long Code 1;
    _lx__long Price 1;
    _lx__long Qty 1;
};

// Goes both ways, out in MaxQtyFixingSaleQueryDto and back in MaxQtyFixingSaleDto. It carries
// SaleIdd where GoodsInfoDto carries Price, so the two line types cannot stand in for each other.
class lx__SaleGoodsInfoDto : public xsd__anyType
{ public:
    _lx__long Code 1;
    _lx__long Qty 1;
    _lx__long SaleIdd 1;
};

class lx__GiftCardDto : public xsd__anyType
{ public:
    _lx__long Code 1;
    _lx__string *GiftCard nullptr 1;
};

// Shares only GiftCard with the GiftCardDto that was sent; Code does not come back. That text is
// what lets a result be matched to its request without relying on the order of a list.
class lx__GiftCardResultDto : public xsd__anyType
{ public:
    _lx__string *GiftCard nullptr 1;
    // A number and not a _lx__boolean, like Deactivate and PointIsCanWriteOff: the type does not
    // limit it to 0 and 1, and the word "true" would fail to read.
    _lx__long IsSuccess 1;
    _lx__string *Message nullptr 1;
};

class lx__ChequeInfoDto : public xsd__anyType
{ public:
    _lx__string *ChequeGuid nullptr 1;
    _lx__string *ChequeIdd nullptr 1;
    // Text and not a date type, as are the other dates here: the generated code neither formats
    // nor checks it, so the service gets just what the caller wrote.
    _lx__string *Date nullptr 1;
    _lx__string *DeviceGuid nullptr 1;
};

// The list types share this shape: an outer element around repeated children named after the entry
// type. Three entries give three AdditionalInfoDto children, and an empty vector gives the outer
// element with none. That differs from a null pointer to the list itself, which is nil or left
// out, as the member that holds it declares.
class lx__ArrayOfAdditionalInfoDto : public xsd__anyType
{ public:
    std::vector<lx__AdditionalInfoDto *> AdditionalInfoDto 0;
};

class lx__ArrayOfCardDto : public xsd__anyType
{ public:
    std::vector<lx__CardDto *> CardDto 0;
};

class lx__ArrayOfValidationDto : public xsd__anyType
{ public:
    std::vector<lx__ValidationDto *> ValidationDto 0;
};

class lx__ArrayOfGoodsInfoDto : public xsd__anyType
{ public:
    std::vector<lx__GoodsInfoDto *> GoodsInfoDto 0;
};

class lx__ArrayOfSaleGoodsInfoDto : public xsd__anyType
{ public:
    std::vector<lx__SaleGoodsInfoDto *> SaleGoodsInfoDto 0;
};

class lx__ArrayOfGiftCardDto : public xsd__anyType
{ public:
    std::vector<lx__GiftCardDto *> GiftCardDto 0;
};

class lx__ArrayOfGiftCardResultDto : public xsd__anyType
{ public:
    std::vector<lx__GiftCardResultDto *> GiftCardResultDto 0;
};

// --- queries -------------------------------------------------------------

class lx__PersonBalanceQueryDto : public xsd__anyType
{ public:
    _lx__long ChequeAmount 1;
    // The element is ChequeDate here but Date in the roulette, point and sale queries. Element
    // names come from the member names, so making them alike would change the request.
    _lx__string *ChequeDate nullptr 1;
    _lx__string *ChequeNum nullptr 1;
    _lx__string *DeviceGuid nullptr 1;
};

class lx__NewBarcodeForDiscountQueryDto : public xsd__anyType
{ public:
    _lx__long AllowedPrefix 1;
    _lx__string *DeviceGuid nullptr 1;
    lx__DiscountDto *Discount nullptr 1;
    _lx__long Period 1;
};

class lx__DiscountByBarcodeQueryDto : public xsd__anyType
{ public:
    _lx__string *Barcode nullptr 1;
    // A plain number is written in each request, so a caller cannot leave the choice open:
    // whatever value stands here reaches the service with the barcode.
    _lx__long Deactivate 1;
    _lx__string *DeviceGuid nullptr 1;
};

class lx__RouletteSalePercentQueryDto : public xsd__anyType
{ public:
    _lx__long ChequeAmount 1;
    _lx__string *Date nullptr 1;
    _lx__string *DeviceGuid nullptr 1;
};

class lx__AvaliablePointQueryDto : public xsd__anyType
{ public:
    _lx__long ChequeAmount 1;
    _lx__string *ChequeNum nullptr 1;
    _lx__string *Date nullptr 1;
    _lx__string *DeviceGuid nullptr 1;
    _lx__long DiscountAmount 1;
    lx__CardDto *DiscountCard nullptr 1;
};

// The six members of AvaliablePointQueryDto with PointForPay added at the end. The types are not
// related in C++, so the shared values have to be copied member by member.
class lx__TryToPayByPointsQueryDto : public xsd__anyType
{ public:
    _lx__long ChequeAmount 1;
    _lx__string *ChequeNum nullptr 1;
    _lx__string *Date nullptr 1;
    _lx__string *DeviceGuid nullptr 1;
    _lx__long DiscountAmount 1;
    lx__CardDto *DiscountCard nullptr 1;
    _lx__long PointForPay 1;
};

// Repeats the cheque, device and card members of the TryToPayByPoints query but has no
// PointForPay; the goods list takes its place. The number of points is therefore not stated again
// at the commit.
class lx__PayByPointsCommitQueryDto : public xsd__anyType
{ public:
    _lx__long ChequeAmount 1;
    _lx__string *ChequeNum nullptr 1;
    _lx__string *Date nullptr 1;
    _lx__string *DeviceGuid nullptr 1;
    _lx__long DiscountAmount 1;
    lx__CardDto *DiscountCard nullptr 1;
    lx__ArrayOfGoodsInfoDto *GoodsInfoDtos nullptr 1;
};

// The cheque goes by ChequeIdd in this query and its commit, where the balance and point queries
// use ChequeNum.
class lx__MaxQtyFixingSaleQueryDto : public xsd__anyType
{ public:
    _lx__string *ChequeIdd nullptr 1;
    _lx__string *Date nullptr 1;
    _lx__string *DeviceGuid nullptr 1;
    lx__CardDto *DiscountCard nullptr 1;
    lx__ArrayOfSaleGoodsInfoDto *SaleGoodsInfos nullptr 1;
};

// Leaves out the date and the goods of MaxQtyFixingSaleQueryDto. ChequeIdd, DeviceGuid and
// DiscountCard are all the two queries have in common, so fill them with the same values in both.
class lx__MaxQtyFixingSaleCommitQueryDto : public xsd__anyType
{ public:
    _lx__string *ChequeIdd nullptr 1;
    _lx__string *DeviceGuid nullptr 1;
    lx__CardDto *DiscountCard nullptr 1;
};

// --- requests ------------------------------------------------------------

class lx__RequestBaseDto : public xsd__anyType
{ public:
    lx__ArrayOfAdditionalInfoDto *AdditionalInfos 0;
    lx__ClientDto *Client nullptr 1;
};

// Has the members of RequestBaseDto without deriving from it, and four more requests below repeat
// them in the same way. A member added to the base reaches the seven requests that derive from it,
// but has to be added to these five by hand.
class lx__PingRequestDto : public xsd__anyType
{ public:
    lx__ArrayOfAdditionalInfoDto *AdditionalInfos 0;
    lx__ClientDto *Client nullptr 1;
};

// Members are written in the order declared, and inherited ones come first. Cards stands between
// AdditionalInfos and Client, a place it could not have if those two came from RequestBaseDto: the
// order would become AdditionalInfos, Client, Cards.
class lx__PersonBalanceRequestDto : public xsd__anyType
{ public:
    lx__ArrayOfAdditionalInfoDto *AdditionalInfos 0;
    lx__ArrayOfCardDto *Cards nullptr 1;
    lx__ClientDto *Client nullptr 1;
    lx__CardDto *DiscountCard nullptr 1;
    lx__PersonBalanceQueryDto *PersonBalanceQuery nullptr 1;
};

class lx__NewBarcodeForDiscountRequestDto : public xsd__anyType
{ public:
    lx__ArrayOfAdditionalInfoDto *AdditionalInfos 0;
    lx__ClientDto *Client nullptr 1;
    lx__NewBarcodeForDiscountQueryDto *NewBarcodeForDiscountQuery nullptr 1;
};

class lx__DiscountByBarcodeRequestDto : public xsd__anyType
{ public:
    lx__ArrayOfAdditionalInfoDto *AdditionalInfos 0;
    lx__ClientDto *Client nullptr 1;
    lx__DiscountByBarcodeQueryDto *DiscountByBarcodeQuery nullptr 1;
};

class lx__RouletteSalePercentRequestDto : public xsd__anyType
{ public:
    lx__ArrayOfAdditionalInfoDto *AdditionalInfos 0;
    lx__ClientDto *Client nullptr 1;
    lx__RouletteSalePercentQueryDto *RouletteSalePercentQuery nullptr 1;
};

// The spelling "Avaliable" is part of the wire names, in the type and in its elements alike.
// Correcting it in C++ would send names other than the ones declared here.
class lx__AvaliablePointRequestDto : public lx__RequestBaseDto
{ public:
    lx__AvaliablePointQueryDto *AvaliablePointQuery nullptr 1;
};

class lx__TryToPayByPointsRequestDto : public lx__RequestBaseDto
{ public:
    lx__TryToPayByPointsQueryDto *TryToPayByPointsQuery nullptr 1;
};

class lx__PayByPointsCommitRequestDto : public lx__RequestBaseDto
{ public:
    lx__PayByPointsCommitQueryDto *PayByPointsCommitQuery nullptr 1;
};

class lx__MaxQtyFixingSaleRequestDto : public lx__RequestBaseDto
{ public:
    lx__MaxQtyFixingSaleQueryDto *MaxQtyFixingSaleQuery nullptr 1;
};

class lx__MaxQtyFixingSaleCommitRequestDto : public lx__RequestBaseDto
{ public:
    lx__MaxQtyFixingSaleCommitQueryDto *MaxQtyFixingSaleCommitQuery nullptr 1;
};

// The inherited members go first, so the children are AdditionalInfos, Client, ChequeInfo,
// GiftCard. One card is asked about at a time; AddGiftCards takes a list.
class lx__CanAddGiftCardRequestDto : public lx__RequestBaseDto
{ public:
    lx__ChequeInfoDto *ChequeInfo nullptr 1;
    lx__GiftCardDto *GiftCard nullptr 1;
};

// The cheque is given once for all the cards, so cards of two cheques need two requests.
class lx__AddGiftCardsRequestDto : public lx__RequestBaseDto
{ public:
    lx__ChequeInfoDto *ChequeInfo nullptr 1;
    lx__ArrayOfGiftCardDto *GiftCards nullptr 1;
};

// --- answer payloads -----------------------------------------------------

class lx__PersonDto : public xsd__anyType
{ public:
    _lx__string *Fio nullptr 1;
};

class lx__PersonBalanceDto : public xsd__anyType
{ public:
    _lx__string *CashierInfo nullptr 1;
    _lx__long ChequeAmount 1;
    _lx__long ChequeAmountPersonal 1;
    _lx__string *ChequeInfo nullptr 1;
    _lx__long DiscountAmount 1;
    _lx__long DiscountAmountPersonal 1;
    _lx__string *PersonalInfo nullptr 1;
    _lx__long PointAmount 1;
    _lx__long PointAmountPersonal 1;
    // A plain number like the amounts around it, so it is there whenever PersonBalance is; no
    // separate test for a missing value is possible or needed.
    _lx__long PointIsCanWriteOff 1;
};

class lx__NewBarcodeForDiscountDto : public xsd__anyType
{ public:
    _lx__string *Barcode nullptr 1;
    _lx__string *EndDate nullptr 1;
};

class lx__RouletteSalePercentDto : public xsd__anyType
{ public:
    _lx__string *ChequeText nullptr 1;
    _lx__long Value 1;
};

// ActivePoint and PointToPay are separate numbers, and the TryToPayByPoints payload returns only
// the second. Code that needs ActivePoint has to keep it from this answer.
class lx__AvaliablePointDto : public xsd__anyType
{ public:
    _lx__long ActivePoint 1;
    _lx__string *ChequeText nullptr 1;
    _lx__long PointToPay 1;
};

class lx__TryToPayByPointsDto : public xsd__anyType
{ public:
    _lx__string *ChequeText nullptr 1;
    _lx__long PointToPay 1;
};

class lx__MaxQtyFixingSaleDto : public xsd__anyType
{ public:
    lx__ArrayOfSaleGoodsInfoDto *SaleGoodsInfos nullptr 1;
};

// --- answers -------------------------------------------------------------

class lx__ResponseBaseDto : public xsd__anyType
{ public:
    lx__ArrayOfAdditionalInfoDto *AdditionalInfos 0;
    lx__ServiceDto *Service nullptr 1;
    // May be left out here, while the answers that declare their own Validations require the
    // element but accept nil. Both cases end in a null pointer, so one null check before walking
    // the list serves for both.
    lx__ArrayOfValidationDto *Validations 0;
};

// The one answer without Validations, so code that handles validations for all answers alike has
// to pass over it.
class lx__PingResponseDto : public xsd__anyType
{ public:
    lx__ArrayOfAdditionalInfoDto *AdditionalInfos 0;
    lx__ServiceDto *Service nullptr 1;
};

// Not derived from ResponseBaseDto, as that would change the declared order: Person and
// PersonBalance stand between AdditionalInfos and Service here, but would follow Validations if
// the common members were inherited.
class lx__PersonBalanceResponseDto : public xsd__anyType
{ public:
    lx__ArrayOfAdditionalInfoDto *AdditionalInfos 0;
    lx__PersonDto *Person 0;
    // May be missing from an answer that is otherwise read well, and so may Person, each without
    // the other. Test each pointer by itself.
    lx__PersonBalanceDto *PersonBalance 0;
    lx__ServiceDto *Service nullptr 1;
    lx__ArrayOfValidationDto *Validations nullptr 1;
};

class lx__NewBarcodeForDiscountResponseDto : public xsd__anyType
{ public:
    lx__ArrayOfAdditionalInfoDto *AdditionalInfos 0;
    lx__NewBarcodeForDiscountDto *NewBarcodeForDiscount 0;
    lx__ServiceDto *Service nullptr 1;
    lx__ArrayOfValidationDto *Validations nullptr 1;
};

class lx__DiscountByBarcodeResponseDto : public xsd__anyType
{ public:
    lx__ArrayOfAdditionalInfoDto *AdditionalInfos 0;
    // The element has to be there but may be nil, whereas NewBarcodeForDiscount and
    // RouletteSalePercent in their answers may be missing. The caller sees a null pointer in
    // either case.
    lx__DiscountDto *Discount nullptr 1;
    lx__ServiceDto *Service nullptr 1;
    lx__ArrayOfValidationDto *Validations nullptr 1;
};

class lx__RouletteSalePercentResponseDto : public xsd__anyType
{ public:
    lx__ArrayOfAdditionalInfoDto *AdditionalInfos 0;
    lx__RouletteSalePercentDto *RouletteSalePercent 0;
    lx__ServiceDto *Service nullptr 1;
    lx__ArrayOfValidationDto *Validations nullptr 1;
};

// From here on the common members are inherited, so the payload comes last: AdditionalInfos,
// Service, Validations, AvaliablePoint.
class lx__AvaliablePointResponseDto : public lx__ResponseBaseDto
{ public:
    lx__AvaliablePointDto *AvaliablePoint nullptr 1;
};

class lx__TryToPayByPointsResponseDto : public lx__ResponseBaseDto
{ public:
    lx__TryToPayByPointsDto *TryToPayByPoints nullptr 1;
};

// Adds no payload, so what the service says of the commit is in the inherited members alone. A
// non-null result shows that an answer came, not that the points were taken.
class lx__PayByPointsCommitResponseDto : public lx__ResponseBaseDto
{ public:
};

class lx__MaxQtyFixingSaleResponseDto : public lx__ResponseBaseDto
{ public:
    lx__MaxQtyFixingSaleDto *MaxQtyFixingSale nullptr 1;
};

// Without a payload too: unlike the answer to MaxQtyFixingSale, it returns no goods lines, so
// those of the earlier answer have to be kept if they are still needed.
class lx__MaxQtyFixingSaleCommitResponseDto : public lx__ResponseBaseDto
{ public:
};

class lx__CanAddGiftCardResponseDto : public lx__ResponseBaseDto
{ public:
    lx__GiftCardResultDto *GiftCardResult nullptr 1;
};

// Each card has its own IsSuccess and Message inside the list, so one answer can report success
// for some cards and not for others.
class lx__AddGiftCardsResponseDto : public lx__ResponseBaseDto
{ public:
    lx__ArrayOfGiftCardResultDto *GiftCardResults nullptr 1;
};

// --- operations: the request element with its child, the response element
// with its result (absent or nil allowed) and nothing else ------------------

class _lx__Ping
{ public:
    lx__PingRequestDto *pingRequestDto nullptr 1;
};

// A call can return SOAP_OK and still leave PingResult null, so test it before use; the other
// operations' results need the same test. These outer classes have no xsd__anyType base and so no
// DOM member to hold an unexpected child.
class _lx__PingResponse
{ public:
    lx__PingResponseDto *PingResult nullptr 0;
};

// The request is only read while the call writes it out, so its pointers may lead to the caller's
// own objects. Those have to live until the call returns.
class _lx__GetBalanceInfo
{ public:
    lx__PersonBalanceRequestDto *personBalanceRequestDto nullptr 1;
};

// What the pointers of a read answer lead to is allocated by the soap context and goes with
// soap_destroy() and soap_end(). Copy what has to outlast that clean-up.
class _lx__GetBalanceInfoResponse
{ public:
    lx__PersonBalanceResponseDto *GetBalanceInfoResult nullptr 0;
};

class _lx__GetNewBarcodeForDiscount
{ public:
    lx__NewBarcodeForDiscountRequestDto *newBarcodeForDiscountRequestDto nullptr 1;
};

class _lx__GetNewBarcodeForDiscountResponse
{ public:
    lx__NewBarcodeForDiscountResponseDto *GetNewBarcodeForDiscountResult nullptr 0;
};

class _lx__GetDiscountByBarcode
{ public:
    lx__DiscountByBarcodeRequestDto *discountByBarcodeRequestDto nullptr 1;
};

class _lx__GetDiscountByBarcodeResponse
{ public:
    lx__DiscountByBarcodeResponseDto *GetDiscountByBarcodeResult nullptr 0;
};

class _lx__GetRouletteSalePercent
{ public:
    lx__RouletteSalePercentRequestDto *rouletteSalePercentRequestDto nullptr 1;
};

class _lx__GetRouletteSalePercentResponse
{ public:
    lx__RouletteSalePercentResponseDto *GetRouletteSalePercentResult nullptr 0;
};

class _lx__GetAvaliablePoint
{ public:
    lx__AvaliablePointRequestDto *avaliablePointRequestDto nullptr 1;
};

class _lx__GetAvaliablePointResponse
{ public:
    lx__AvaliablePointResponseDto *GetAvaliablePointResult nullptr 0;
};

// From this operation on the request child is optional and not nillable: a null pointer leaves the
// outer element empty, where the six operations above would write the child with xsi:nil. Neither
// carries a query, so set the pointer before the call.
class _lx__GetTryToPayByPoints
{ public:
    lx__TryToPayByPointsRequestDto *tryToPayByPointsRequestDto 0;
};

class _lx__GetTryToPayByPointsResponse
{ public:
    lx__TryToPayByPointsResponseDto *GetTryToPayByPointsResult nullptr 0;
};

class _lx__PayByPointsCommit
{ public:
    lx__PayByPointsCommitRequestDto *payByPointsCommitRequestDto 0;
};

class _lx__PayByPointsCommitResponse
{ public:
    lx__PayByPointsCommitResponseDto *PayByPointsCommitResult nullptr 0;
};

class _lx__MaxQtyFixingSale
{ public:
    lx__MaxQtyFixingSaleRequestDto *maxQtyFixingSaleRequestDto 0;
};

class _lx__MaxQtyFixingSaleResponse
{ public:
    lx__MaxQtyFixingSaleResponseDto *MaxQtyFixingSaleResult nullptr 0;
};

class _lx__MaxQtyFixingSaleCommit
{ public:
    lx__MaxQtyFixingSaleCommitRequestDto *maxQtyFixingSaleCommitRequestDto 0;
};

class _lx__MaxQtyFixingSaleCommitResponse
{ public:
    lx__MaxQtyFixingSaleCommitResponseDto *MaxQtyFixingSaleCommitResult nullptr 0;
};

class _lx__CanAddGiftCard
{ public:
    lx__CanAddGiftCardRequestDto *canAddGiftCardRequestDto 0;
};

class _lx__CanAddGiftCardResponse
{ public:
    lx__CanAddGiftCardResponseDto *CanAddGiftCardResult nullptr 0;
};

class _lx__AddGiftCards
{ public:
    lx__AddGiftCardsRequestDto *addGiftCardsRequestDto 0;
};

// Reaching one card's outcome passes several pointers that may be null: AddGiftCardsResult, then
// GiftCardResults, then the entry, then its Message. A null at the first two means that no outcome
// per card was given, which is not the same as success.
class _lx__AddGiftCardsResponse
{ public:
    lx__AddGiftCardsResponseDto *AddGiftCardsResult nullptr 0;
};

//gsoap lx service method-action: Ping @LOYALTY_PROXY_NAMESPACE@ILoyalProxyService/Ping
int __lx__Ping(_lx__Ping *lx__Ping, _lx__PingResponse &lx__PingResponse);

//gsoap lx service method-action: GetBalanceInfo @LOYALTY_PROXY_NAMESPACE@ILoyalProxyService/GetBalanceInfo
int __lx__GetBalanceInfo(_lx__GetBalanceInfo *lx__GetBalanceInfo, _lx__GetBalanceInfoResponse &lx__GetBalanceInfoResponse);

//gsoap lx service method-action: GetNewBarcodeForDiscount @LOYALTY_PROXY_NAMESPACE@ILoyalProxyService/GetNewBarcodeForDiscount
int __lx__GetNewBarcodeForDiscount(_lx__GetNewBarcodeForDiscount *lx__GetNewBarcodeForDiscount, _lx__GetNewBarcodeForDiscountResponse &lx__GetNewBarcodeForDiscountResponse);

//gsoap lx service method-action: GetDiscountByBarcode @LOYALTY_PROXY_NAMESPACE@ILoyalProxyService/GetDiscountByBarcode
int __lx__GetDiscountByBarcode(_lx__GetDiscountByBarcode *lx__GetDiscountByBarcode, _lx__GetDiscountByBarcodeResponse &lx__GetDiscountByBarcodeResponse);

//gsoap lx service method-action: GetRouletteSalePercent @LOYALTY_PROXY_NAMESPACE@ILoyalProxyService/GetRouletteSalePercent
int __lx__GetRouletteSalePercent(_lx__GetRouletteSalePercent *lx__GetRouletteSalePercent, _lx__GetRouletteSalePercentResponse &lx__GetRouletteSalePercentResponse);

//gsoap lx service method-action: GetAvaliablePoint @LOYALTY_PROXY_NAMESPACE@ILoyalProxyService/GetAvaliablePoint
int __lx__GetAvaliablePoint(_lx__GetAvaliablePoint *lx__GetAvaliablePoint, _lx__GetAvaliablePointResponse &lx__GetAvaliablePointResponse);

//gsoap lx service method-action: GetTryToPayByPoints @LOYALTY_PROXY_NAMESPACE@ILoyalProxyService/GetTryToPayByPoints
int __lx__GetTryToPayByPoints(_lx__GetTryToPayByPoints *lx__GetTryToPayByPoints, _lx__GetTryToPayByPointsResponse &lx__GetTryToPayByPointsResponse);

//gsoap lx service method-action: PayByPointsCommit @LOYALTY_PROXY_NAMESPACE@ILoyalProxyService/PayByPointsCommit
int __lx__PayByPointsCommit(_lx__PayByPointsCommit *lx__PayByPointsCommit, _lx__PayByPointsCommitResponse &lx__PayByPointsCommitResponse);

//gsoap lx service method-action: MaxQtyFixingSale @LOYALTY_PROXY_NAMESPACE@ILoyalProxyService/MaxQtyFixingSale
int __lx__MaxQtyFixingSale(_lx__MaxQtyFixingSale *lx__MaxQtyFixingSale, _lx__MaxQtyFixingSaleResponse &lx__MaxQtyFixingSaleResponse);

//gsoap lx service method-action: MaxQtyFixingSaleCommit @LOYALTY_PROXY_NAMESPACE@ILoyalProxyService/MaxQtyFixingSaleCommit
int __lx__MaxQtyFixingSaleCommit(_lx__MaxQtyFixingSaleCommit *lx__MaxQtyFixingSaleCommit, _lx__MaxQtyFixingSaleCommitResponse &lx__MaxQtyFixingSaleCommitResponse);

//gsoap lx service method-action: CanAddGiftCard @LOYALTY_PROXY_NAMESPACE@ILoyalProxyService/CanAddGiftCard
int __lx__CanAddGiftCard(_lx__CanAddGiftCard *lx__CanAddGiftCard, _lx__CanAddGiftCardResponse &lx__CanAddGiftCardResponse);

//gsoap lx service method-action: AddGiftCards @LOYALTY_PROXY_NAMESPACE@ILoyalProxyService/AddGiftCards
int __lx__AddGiftCards(_lx__AddGiftCards *lx__AddGiftCards, _lx__AddGiftCardsResponse &lx__AddGiftCardsResponse);

