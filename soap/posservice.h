// The back office's PosService (service interface IPosService), a gSOAP
// service definition read by soapcpp2; it is not a C++ header of its own.
//
// Document/literal SOAP 1.2 with qualified elements. Members of simple type
// are declared through element-only typedefs (names with a leading
// underscore): under soapcpp2 -t those carry no xsi:type, while every
// complex type does, which is what the back office expects.
//
// Occurs in the schema map to members like this:
//   1      a plain member with minOccurs 1
//   1 nil  a nillable pointer with minOccurs 1 (null writes xsi:nil="true",
//          a nil element reads as null)
//   0..1   a pointer with minOccurs 0 (null is left out)
// A result element may be absent or nil: a nillable pointer with minOccurs 0.
// Every answer type ends in __any, so children the schema does not name are
// read past even though the input is read strictly.

#import "stlvector.h"
#import "dom.h"

typedef std::string _ps__string;
typedef LONG64 _ps__long;
typedef int _ps__int;
typedef bool _ps__boolean;

// --- shared types ----------------------------------------------------------

class ns1__ArrayOfstring
{ public:
    std::vector<_ps__string> string 0;
};

// The serialization namespace is declared on every envelope; nothing of the
// desk's messages uses it.
typedef std::string srl__guid;

class ps__VersionDto
{ public:
    _ps__long Build 1;
    _ps__long Major 1;
    _ps__long Minor 1;
    _ps__long Revision 1;
};

class ps__AdditionalInfoDto
{ public:
    _ps__string *Key nullptr 1;
    _ps__string *Value nullptr 1;
};

class ps__ArrayOfAdditionalInfoDto
{ public:
    std::vector<ps__AdditionalInfoDto *> AdditionalInfoDto 0;
};

class ps__PosInfoDto
{ public:
    _ps__long Code 1;
    _ps__string *FiscalDriveNumber 0;
    _ps__string *Platform nullptr 1;
    ps__VersionDto *Version nullptr 1;
};

class ps__RequestBaseDto
{ public:
    ps__ArrayOfAdditionalInfoDto *AdditionalInfos 0;
    ps__PosInfoDto *DeviceInfo nullptr 1;
};

class ps__ServiceDto
{ public:
    _ps__string *CurrentTime nullptr 1;
    _ps__string *ExceptionMessage nullptr 1;
    _ps__long ResultCode 1;
    ps__VersionDto *ServiceDllVersion 0;
    ps__VersionDto *Version nullptr 1;
};

class ps__ValidationDto
{ public:
    _ps__long Code 1;
    _ps__boolean IsCodeExists 1;
    _ps__long Level 1;
    _ps__string *Note nullptr 1;
    _ps__string *Text nullptr 1;
};

class ps__ArrayOfValidationDto
{ public:
    std::vector<ps__ValidationDto *> ValidationDto 0;
};

class ps__ResponseBaseDto
{ public:
    ps__ArrayOfAdditionalInfoDto *AdditionalInfos 0;
    ps__ServiceDto *Service nullptr 1;
    _ps__boolean *ValidationHasErrors 0;
    _ps__boolean *ValidationHasInfos 0;
    _ps__boolean *ValidationHasWarnings 0;
    ps__ArrayOfValidationDto *Validations nullptr 1;
};

class ps__ProductMarkDto
{ public:
    _ps__int GroupCode 1;
    _ps__string *Mark nullptr 1;
    _ps__int *Qty 0;
};

class ps__ArrayOfProductMarkDto
{ public:
    std::vector<ps__ProductMarkDto *> ProductMarkDto 0;
};

// --- requests --------------------------------------------------------------

class ps__PingRequestDto : public ps__RequestBaseDto
{ public:
    _ps__string *Message nullptr 1;
};

class ps__RegisterRequestDto : public ps__RequestBaseDto
{ public:
    _ps__string *AddInfoHash 0;
    _ps__string *AuthDataHash 0;
    ps__VersionDto *AuthDataSerializerVersion nullptr 1;
    _ps__string *BaseDataHash 0;
    ps__VersionDto *BaseDataSerializerVersion nullptr 1;
    _ps__string *ConnectionString nullptr 1;
    _ps__string *ImageDataHash 0;
    ps__VersionDto *ImgDataSerializerVersion nullptr 1;
    _ps__string *PlatformServiceVersion nullptr 1;
    _ps__string *PlatformVersion nullptr 1;
    _ps__string *PosOptionsHash 0;
    _ps__string *PosOptionsToken nullptr 1;
    _ps__string *ReferenceOptionsToken nullptr 1;
};

class ps__ConfigureRequestDto : public ps__RequestBaseDto
{ public:
};

class ps__DateTimeRequestDto : public ps__RequestBaseDto
{ public:
};

class ps__FileRequestDto : public ps__RequestBaseDto
{ public:
    _ps__string *Token nullptr 1;
};

class ps__CommandResultRequestDto : public ps__RequestBaseDto
{ public:
    _ps__string *CommandToken nullptr 1;
    _ps__string *Token nullptr 1;
};

class ps__AlcoMarkCleanupRequestDto : public ps__RequestBaseDto
{ public:
};

class ps__AlcoMarkLockRequestDto : public ps__RequestBaseDto
{ public:
    _ps__long *AssortmentCode 0;
    _ps__string *Mark nullptr 1;
};

class ps__AlcoMarkFixRequestDto : public ps__RequestBaseDto
{ public:
    _ps__long FixType 1;
    ns1__ArrayOfstring *Marks 1;
};

class ps__AlcoMarkResetRequestDto : public ps__RequestBaseDto
{ public:
    ns1__ArrayOfstring *Marks 1;
};

class ps__ProductMarkLockRequestDto : public ps__RequestBaseDto
{ public:
    _ps__int ChequeType 1;
    _ps__int Code 1;
    _ps__int GroupCode 1;
    _ps__string *Mark nullptr 1;
    _ps__string *Num nullptr 1;
    _ps__string *NumThrough nullptr 1;
    _ps__int *Qty 0;
    _ps__string *Token 0;
};

class ps__ProductMarkUnlockRequestDto : public ps__RequestBaseDto
{ public:
    _ps__int ChequeType 1;
    _ps__int GroupCode 1;
    _ps__string *Mark nullptr 1;
    _ps__int *Qty 0;
};

class ps__ProductMarkReceiptEndRequestDto : public ps__RequestBaseDto
{ public:
    _ps__int ChequeType 1;
    _ps__int CloseType 1;
    ps__ArrayOfProductMarkDto *Marks nullptr 1;
    _ps__string *Num nullptr 1;
    _ps__string *NumThrough nullptr 1;
};

class ps__MAXAgeVerificationRequestDto : public ps__RequestBaseDto
{ public:
    _ps__string *SessionId nullptr 1;
};

// --- answers ---------------------------------------------------------------

class ps__PingResponseDto : public ps__ResponseBaseDto
{ public:
    _ps__string *Message nullptr 1;
    std::vector<xsd__anyType> __any;
};

class ps__RegisterResponseDto : public ps__ResponseBaseDto
{ public:
    std::vector<xsd__anyType> __any;
};

class ps__FileResponseDto : public ps__ResponseBaseDto
{ public:
    _ps__string *FileHash nullptr 1;
    _ps__long FileSize 1;
    _ps__string *FileToken nullptr 1;
    _ps__string *Ip nullptr 1;
    _ps__long Port 1;
};

class ps__ConfigureResponseDto : public ps__FileResponseDto
{ public:
    _ps__long HasConfigure 1;
    std::vector<xsd__anyType> __any;
};

class ps__DateTimeResponseDto : public ps__ResponseBaseDto
{ public:
    _ps__string *DateTime nullptr 1;
    _ps__long TimeZone 1;
    std::vector<xsd__anyType> __any;
};

class ps__AlcoMarkLockResponseDto : public ps__ResponseBaseDto
{ public:
    _ps__long BlockResult 1;
    std::vector<xsd__anyType> __any;
};

class ps__ProductMarkLockResponseDto : public ps__ResponseBaseDto
{ public:
    _ps__boolean Allow 1;
    _ps__string *Error nullptr 1;
    _ps__string *Inst 0;
    _ps__string *ReqId nullptr 1;
    _ps__string *ReqTimestamp nullptr 1;
    _ps__string *Version 0;
    std::vector<xsd__anyType> __any;
};

class ps__ProductMarkUnlockResponseDto : public ps__ResponseBaseDto
{ public:
    _ps__boolean Allow 1;
    _ps__string *Error nullptr 1;
    std::vector<xsd__anyType> __any;
};

class ps__ProductMarkReceiptEndResponseDto : public ps__ResponseBaseDto
{ public:
    _ps__boolean Allow 1;
    _ps__string *Error nullptr 1;
    std::vector<xsd__anyType> __any;
};

class ps__MAXAgeVerificationResponseDto : public ps__ResponseBaseDto
{ public:
    _ps__boolean Result 1;
    std::vector<xsd__anyType> __any;
};

// --- operations: one request element with its ps:request, one answer element
// with its result (nil or absent allowed) or nothing ---------------------

class _ps__Ping
{ public:
    ps__PingRequestDto *request 0;
};

class _ps__PingResponse
{ public:
    ps__PingResponseDto *PingResult nullptr 0;
};

class _ps__Register
{ public:
    ps__RegisterRequestDto *request 0;
};

class _ps__RegisterResponse
{ public:
    ps__RegisterResponseDto *RegisterResult nullptr 0;
};

class _ps__Configure
{ public:
    ps__ConfigureRequestDto *request 0;
};

class _ps__ConfigureResponse
{ public:
    ps__ConfigureResponseDto *ConfigureResult nullptr 0;
};

class _ps__CurrentDateTime
{ public:
    ps__DateTimeRequestDto *request 0;
};

class _ps__CurrentDateTimeResponse
{ public:
    ps__DateTimeResponseDto *CurrentDateTimeResult nullptr 0;
};

class _ps__DeleteFile
{ public:
    ps__FileRequestDto *request 0;
};

class _ps__DeleteFileResponse
{ public:
};

class _ps__CommandResult
{ public:
    ps__CommandResultRequestDto *request 0;
};

class _ps__CommandResultResponse
{ public:
};

class _ps__AlcoMarkCleanup
{ public:
    ps__AlcoMarkCleanupRequestDto *request 0;
};

class _ps__AlcoMarkCleanupResponse
{ public:
};

class _ps__AlcoMarkLock
{ public:
    ps__AlcoMarkLockRequestDto *request 0;
};

class _ps__AlcoMarkLockResponse
{ public:
    ps__AlcoMarkLockResponseDto *AlcoMarkLockResult nullptr 0;
};

class _ps__AlcoMarkFix
{ public:
    ps__AlcoMarkFixRequestDto *request 0;
};

class _ps__AlcoMarkFixResponse
{ public:
};

class _ps__AlcoMarkReset
{ public:
    ps__AlcoMarkResetRequestDto *request 0;
};

class _ps__AlcoMarkResetResponse
{ public:
};

class _ps__ProductMarkLock
{ public:
    ps__ProductMarkLockRequestDto *request 0;
};

class _ps__ProductMarkLockResponse
{ public:
    ps__ProductMarkLockResponseDto *ProductMarkLockResult nullptr 0;
};

class _ps__ProductMarkUnlock
{ public:
    ps__ProductMarkUnlockRequestDto *request 0;
};

class _ps__ProductMarkUnlockResponse
{ public:
    ps__ProductMarkUnlockResponseDto *ProductMarkUnlockResult nullptr 0;
};

class _ps__ProductMarkReceiptEnd
{ public:
    ps__ProductMarkReceiptEndRequestDto *request 0;
};

class _ps__ProductMarkReceiptEndResponse
{ public:
    ps__ProductMarkReceiptEndResponseDto *ProductMarkReceiptEndResult nullptr 0;
};

class _ps__MAXAgeVerification
{ public:
    ps__MAXAgeVerificationRequestDto *request 0;
};

class _ps__MAXAgeVerificationResponse
{ public:
    ps__MAXAgeVerificationResponseDto *MAXAgeVerificationResult nullptr 0;
};

//gsoap ps service method-action: Ping @POS_SERVICE_NAMESPACE@/IPosService/Ping
int __ps__Ping(_ps__Ping *ps__Ping, _ps__PingResponse &ps__PingResponse);
//gsoap ps service method-action: Register @POS_SERVICE_NAMESPACE@/IPosService/Register
int __ps__Register(_ps__Register *ps__Register, _ps__RegisterResponse &ps__RegisterResponse);
//gsoap ps service method-action: Configure @POS_SERVICE_NAMESPACE@/IPosService/Configure
int __ps__Configure(_ps__Configure *ps__Configure, _ps__ConfigureResponse &ps__ConfigureResponse);
//gsoap ps service method-action: CurrentDateTime @POS_SERVICE_NAMESPACE@/IPosService/CurrentDateTime
int __ps__CurrentDateTime(_ps__CurrentDateTime *ps__CurrentDateTime, _ps__CurrentDateTimeResponse &ps__CurrentDateTimeResponse);
//gsoap ps service method-action: DeleteFile @POS_SERVICE_NAMESPACE@/IPosService/DeleteFile
int __ps__DeleteFile(_ps__DeleteFile *ps__DeleteFile, _ps__DeleteFileResponse &ps__DeleteFileResponse);
//gsoap ps service method-action: CommandResult @POS_SERVICE_NAMESPACE@/IPosService/CommandResult
int __ps__CommandResult(_ps__CommandResult *ps__CommandResult, _ps__CommandResultResponse &ps__CommandResultResponse);
//gsoap ps service method-action: AlcoMarkCleanup @POS_SERVICE_NAMESPACE@/IPosService/AlcoMarkCleanup
int __ps__AlcoMarkCleanup(_ps__AlcoMarkCleanup *ps__AlcoMarkCleanup, _ps__AlcoMarkCleanupResponse &ps__AlcoMarkCleanupResponse);
//gsoap ps service method-action: AlcoMarkLock @POS_SERVICE_NAMESPACE@/IPosService/AlcoMarkLock
int __ps__AlcoMarkLock(_ps__AlcoMarkLock *ps__AlcoMarkLock, _ps__AlcoMarkLockResponse &ps__AlcoMarkLockResponse);
//gsoap ps service method-action: AlcoMarkFix @POS_SERVICE_NAMESPACE@/IPosService/AlcoMarkFix
int __ps__AlcoMarkFix(_ps__AlcoMarkFix *ps__AlcoMarkFix, _ps__AlcoMarkFixResponse &ps__AlcoMarkFixResponse);
//gsoap ps service method-action: AlcoMarkReset @POS_SERVICE_NAMESPACE@/IPosService/AlcoMarkReset
int __ps__AlcoMarkReset(_ps__AlcoMarkReset *ps__AlcoMarkReset, _ps__AlcoMarkResetResponse &ps__AlcoMarkResetResponse);
//gsoap ps service method-action: ProductMarkLock @POS_SERVICE_NAMESPACE@/IPosService/ProductMarkLock
int __ps__ProductMarkLock(_ps__ProductMarkLock *ps__ProductMarkLock, _ps__ProductMarkLockResponse &ps__ProductMarkLockResponse);
//gsoap ps service method-action: ProductMarkUnlock @POS_SERVICE_NAMESPACE@/IPosService/ProductMarkUnlock
int __ps__ProductMarkUnlock(_ps__ProductMarkUnlock *ps__ProductMarkUnlock, _ps__ProductMarkUnlockResponse &ps__ProductMarkUnlockResponse);
//gsoap ps service method-action: ProductMarkReceiptEnd @POS_SERVICE_NAMESPACE@/IPosService/ProductMarkReceiptEnd
int __ps__ProductMarkReceiptEnd(_ps__ProductMarkReceiptEnd *ps__ProductMarkReceiptEnd, _ps__ProductMarkReceiptEndResponse &ps__ProductMarkReceiptEndResponse);
//gsoap ps service method-action: MAXAgeVerification @POS_SERVICE_NAMESPACE@/IPosService/MAXAgeVerification
int __ps__MAXAgeVerification(_ps__MAXAgeVerification *ps__MAXAgeVerification, _ps__MAXAgeVerificationResponse &ps__MAXAgeVerificationResponse);
