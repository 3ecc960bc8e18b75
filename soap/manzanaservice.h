// The subset of Manzana's POSProcessing service that the desk uses, a gSOAP
// service definition read by soapcpp2; it is not a C++ header of its own.
//
// Document/literal SOAP 1.2 with qualified elements and one operation,
// ProcessRequest. The service's own binding types no element, so every
// member here is declared through an element-only typedef (a name with a
// leading underscore), complex types included: under soapcpp2 -t those carry
// no xsi:type. Money, quantities, percentages, numbers and date-times travel
// as texts; the client's records give them their forms. Optional elements
// are pointers (null is left out); unknown elements of an answer are skipped.

#import "stlvector.h"

// The C++ type behind the alias stays std::string, so a value travels character for character
// apart from XML escaping: a price set to 89.90 is sent as 89.90, with no number formatting or
// rounding by gSOAP.
typedef std::string _mz__string;

// soapcpp2 turns a plain underscore inside a name into a hyphen, so _USCORE spells a real one:
// this is the schema type ExtendedAttribute_Type in the namespace bound to mz. Member names become
// element names as they stand, case included, so renaming one changes the message.
class mz__ExtendedAttribute_USCOREType
{ public:
    _mz__string *Key 0;
    _mz__string *Value 0;
};
typedef mz__ExtendedAttribute_USCOREType _mz__ExtendedAttribute_USCOREType;

// No member is required here, and a Card with all three null still goes out as an empty element.
// To send no card, leave the pointer to the Card null.
class mz__Card_USCOREType
{ public:
    _mz__string *CardNumber 0;
    _mz__string *Track2 0;
    _mz__string *Tracks 0;
};
typedef mz__Card_USCOREType _mz__Card_USCOREType;

class mz__ChequeReference_USCOREType
{ public:
    _mz__string *Organization 0;
    _mz__string *BusinessUnit 0;
    _mz__string *POS 0;
    _mz__string *Number 0;
    _mz__string *DateTime 0;
};
typedef mz__ChequeReference_USCOREType _mz__ChequeReference_USCOREType;

class mz__TransactionReference_USCOREType
{ public:
    _mz__string *TransactionID 0;
};
typedef mz__TransactionReference_USCOREType _mz__TransactionReference_USCOREType;

class mz__Coupon_USCOREType
{ public:
    _mz__string *Number 0;
    _mz__string *EmissionID 0;
    _mz__string *TypeID 0;
    _mz__string *ApplicabilityMessage 0;
    _mz__string *ApplicabilityCode 0;
};
typedef mz__Coupon_USCOREType _mz__Coupon_USCOREType;

// Coupons get an enclosing element: one Coupons holding a Coupon per entry. Payment, Item and
// ExtendedAttribute have none and repeat directly under their parent.
class mz__Coupons_USCOREType
{ public:
    std::vector<_mz__Coupon_USCOREType> Coupon 0;
};
typedef mz__Coupons_USCOREType _mz__Coupons_USCOREType;

class mz__Payment
{ public:
    _mz__string *ID 0;
    _mz__string *Value 0;
};
typedef mz__Payment _mz__Payment;

// Used in both directions, in the cheque request and in its response. PositionNumber and Quantity
// are held by value with minOccurs 1, so they are written even when left empty; a null pointer
// among the others drops its element.
class mz__ChequeItem_USCOREType
{ public:
    _mz__string PositionNumber 1;
    _mz__string *Article 0;
    _mz__string *ArticleName 0;
    _mz__string *Price 0;
    _mz__string Quantity 1;
    _mz__string *Summ 0;
    _mz__string *Discount 0;
    _mz__string *SummDiscounted 0;
    _mz__string *AvailablePayment 0;
    _mz__string *ChargedBonus 0;
    _mz__string *WriteoffBonus 0;
    _mz__string *ActiveChargedBonus 0;
    _mz__string *ChargedStatusBonus 0;
    _mz__string *WriteoffStatusBonus 0;
    _mz__string *ActiveChargedStatusBonus 0;
    std::vector<_mz__ExtendedAttribute_USCOREType> ExtendedAttribute 0;
};
typedef mz__ChequeItem_USCOREType _mz__ChequeItem_USCOREType;

// --- requests: the RequestBase elements come first in each -----------------

class mz__BalanceRequestBase
{ public:
    _mz__string *RequestID 0;
    // Held by value, so there is no null to leave it out: a request whose DateTime was never set
    // sends an empty element.
    _mz__string DateTime 1;
    _mz__string *Organization 0;
    _mz__string *BusinessUnit 0;
    _mz__string *POS 0;
    _mz__Card_USCOREType *Card 0;
    _mz__ChequeReference_USCOREType *ChequeReference 0;
    _mz__TransactionReference_USCOREType *TransactionReference 0;
};
typedef mz__BalanceRequestBase _mz__BalanceRequestBase;

// The first eight members repeat those of the balance request by hand, in the same order, since no
// base class is used. Elements are written in declaration order, so a change to the common part
// has to be made at the same place in all three requests.
class mz__ChequeRequestBase
{ public:
    _mz__string *RequestID 0;
    _mz__string DateTime 1;
    _mz__string *Organization 0;
    _mz__string *BusinessUnit 0;
    _mz__string *POS 0;
    _mz__Card_USCOREType *Card 0;
    _mz__ChequeReference_USCOREType *ChequeReference 0;
    _mz__TransactionReference_USCOREType *TransactionReference 0;
    // The @ makes this an XML attribute on the request's start tag, so unlike its neighbours it
    // takes no place in the element order. Null leaves the attribute out.
    @_mz__string *ChequeType 0;
    _mz__string *Number 0;
    _mz__string OperationType 1;
    // One Payment element is written per entry, in vector order; an empty vector writes nothing.
    // The ExtendedAttribute and Item vectors work the same way.
    std::vector<_mz__Payment> Payment 0;
    _mz__string *Summ 0;
    _mz__string *Discount 0;
    _mz__string *SummDiscounted 0;
    _mz__string *PaidByBonus 0;
    _mz__Coupons_USCOREType *Coupons 0;
    std::vector<_mz__ExtendedAttribute_USCOREType> ExtendedAttribute 0;
    std::vector<_mz__ChequeItem_USCOREType> Item 0;
};
typedef mz__ChequeRequestBase _mz__ChequeRequestBase;

class mz__CardManagementRequestBase
{ public:
    _mz__string *RequestID 0;
    _mz__string DateTime 1;
    _mz__string *Organization 0;
    _mz__string *BusinessUnit 0;
    _mz__string *POS 0;
    _mz__Card_USCOREType *Card 0;
    _mz__ChequeReference_USCOREType *ChequeReference 0;
    _mz__TransactionReference_USCOREType *TransactionReference 0;
    _mz__string *Command 0;
    _mz__string *NewCardNumber 0;
    _mz__string *Confirm 0;
};
typedef mz__CardManagementRequestBase _mz__CardManagementRequestBase;

// --- responses: the ResponseBase elements come first in each ---------------

class mz__BalanceResponseBase
{ public:
    _mz__string *TransactionID 0;
    // Null means the answer had no such element, while an empty string means it came empty, so
    // test a pointer before reading through it.
    _mz__string *RequestID 0;
    _mz__string *Processed 0;
    _mz__string *ReturnCode 0;
    _mz__string *Message 0;
    _mz__string *CardBalance 0;
    _mz__string *CardNormalActiveBalance 0;
    _mz__string *CardStatusActiveBalance 0;
    _mz__string *CardSumm 0;
    _mz__string *CardSummDiscounted 0;
    _mz__string *CardDiscount 0;
    _mz__string *CardStatus 0;
    _mz__string *CashierMessage 0;
    _mz__string *ChequeMessage 0;
    _mz__string *PersonalMessage 0;
    _mz__string *CashierMessage2 0;
    _mz__string *ChequeMessage2 0;
    _mz__string *PersonalMessage2 0;
    _mz__string *FirstName 0;
    _mz__string *LastName 0;
    _mz__string *MiddleName 0;
    _mz__string *FullName 0;
    _mz__string *BirthDate 0;
    _mz__string *Age 0;
    _mz__string *Phone 0;
    _mz__string *Email 0;
    std::vector<_mz__ExtendedAttribute_USCOREType> ExtendedAttribute 0;
};
typedef mz__BalanceResponseBase _mz__BalanceResponseBase;

// The members up to and including ExtendedAttribute match the balance response one for one; the
// cheque's own totals, items and coupons follow. Keep both lists in step.
class mz__ChequeResponseBase
{ public:
    _mz__string *TransactionID 0;
    _mz__string *RequestID 0;
    _mz__string *Processed 0;
    _mz__string *ReturnCode 0;
    _mz__string *Message 0;
    _mz__string *CardBalance 0;
    _mz__string *CardNormalActiveBalance 0;
    _mz__string *CardStatusActiveBalance 0;
    _mz__string *CardSumm 0;
    _mz__string *CardSummDiscounted 0;
    _mz__string *CardDiscount 0;
    _mz__string *CardStatus 0;
    _mz__string *CashierMessage 0;
    _mz__string *ChequeMessage 0;
    _mz__string *PersonalMessage 0;
    _mz__string *CashierMessage2 0;
    _mz__string *ChequeMessage2 0;
    _mz__string *PersonalMessage2 0;
    _mz__string *FirstName 0;
    _mz__string *LastName 0;
    _mz__string *MiddleName 0;
    _mz__string *FullName 0;
    _mz__string *BirthDate 0;
    _mz__string *Age 0;
    _mz__string *Phone 0;
    _mz__string *Email 0;
    std::vector<_mz__ExtendedAttribute_USCOREType> ExtendedAttribute 0;
    _mz__string *Summ 0;
    _mz__string *Discount 0;
    _mz__string *SummDiscounted 0;
    _mz__string *ChargedBonus 0;
    _mz__string *ActiveChargedBonus 0;
    _mz__string *ChargedStatusBonus 0;
    _mz__string *AvailablePayment 0;
    _mz__string *WriteoffBonus 0;
    _mz__string *WriteoffStatusBonus 0;
    std::vector<_mz__ChequeItem_USCOREType> Item 0;
    _mz__Coupons_USCOREType *Coupons 0;
};
typedef mz__ChequeResponseBase _mz__ChequeResponseBase;

// Shares just its first five members, TransactionID to Message, with the other two responses, and
// then goes straight to CardStatus.
class mz__CardManagementResponseBase
{ public:
    _mz__string *TransactionID 0;
    _mz__string *RequestID 0;
    _mz__string *Processed 0;
    _mz__string *ReturnCode 0;
    _mz__string *Message 0;
    _mz__string *CardStatus 0;
};
typedef mz__CardManagementResponseBase _mz__CardManagementResponseBase;

// --- the operation ----------------------------------------------------------

// Exactly one of the requests is set.
class mz__Request
{ public:
    _mz__BalanceRequestBase *BalanceRequest 0;
    // The three members are separate pointers, not a union: each one that is set is written, so
    // the caller has to leave the other two null.
    _mz__CardManagementRequestBase *CardManagementRequest 0;
    _mz__ChequeRequestBase *ChequeRequest 0;
};
typedef mz__Request _mz__Request;

// The answer carries the response of the request's kind.
class mz__Response
{ public:
    _mz__BalanceResponseBase *BalanceResponse 0;
    _mz__CardManagementResponseBase *CardManagementResponse 0;
    // Objects read from an answer are managed by the soap context, so copy out what must outlive
    // soap_destroy and soap_end on it.
    _mz__ChequeResponseBase *ChequeResponse 0;
};
typedef mz__Response _mz__Response;

// The leading underscore on the class itself makes it a message element with no schema type of its
// own, so it needs no alias like the classes above.
class _mz__ProcessRequest
{ public:
    _mz__Request *request 0;
    // Written after the whole request element, as its sibling; it is separate from the
    // Organization inside the request.
    _mz__string *orgName 0;
};

// Two levels can be null here: the result itself, and within it the response of the expected kind.
// Check both before reading any field.
class _mz__ProcessRequestResponse
{ public:
    _mz__Response *ProcessRequestResult 0;
};

//gsoap mz service method-action: ProcessRequest @MANZANA_NAMESPACE@/ProcessRequest
int __mz__ProcessRequest(_mz__ProcessRequest *mz__ProcessRequest, _mz__ProcessRequestResponse &mz__ProcessRequestResponse);
