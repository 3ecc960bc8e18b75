/*
 * Carries out the calls to the PosService: plain request structs become gSOAP objects, and the
 * parts of the reply that matter are copied into plain response members. An operation runs as a
 * lambda inside call(), which holds the mutex, arms the deadline and frees the gSOAP memory
 * afterwards; send() makes the exchange in between. The result is 0 on success and nonzero on
 * failure, with the reason in lastError(). resetEndpoint() has to come before the first operation,
 * and a response getter is meaningful after its operation returned 0.
 */
#include "exchange/client.h"

#include "exchange/soapproxy.h"
#include "soap/soapsizelimit.h"

#include "platform/rootcertificates.h"

#include <QMutexLocker>

namespace exchange {

namespace {

// Every text is written as a present element, empty when the text is.
std::string *text(struct soap *soap, const QString &value)
{
    // Allocated in the soap context, so it is freed by the destroy() in call() and must not be
    // deleted by hand. The bytes are UTF-8, which matches the SOAP_C_UTFSTRING mode of the proxy.
    std::string *p = soap_new_std__string(soap);
    *p = value.toStdString();
    return p;
}

// An element absent from the reply arrives as a null pointer and becomes an empty text, so callers
// can't tell it from an empty element by isEmpty(). The result is a copy and outlives the gSOAP
// memory.
QString fromText(const std::string *value)
{
    return value ? QString::fromStdString(*value) : QString();
}

ps__VersionDto *versionDto(struct soap *soap, const VersionInfo &version)
{
    return soap_new_set_ps__VersionDto(soap, version.build, version.major, version.minor, version.revision);
}

// Works on the base type, so one function fills the common part of each operation's request.
void fillBase(struct soap *soap, ps__RequestBaseDto *dto, const RequestBase &request)
{
    // The list object is created only when there is something to put in it; the device info below
    // is sent in any case.
    if (!request.additionalInfos.isEmpty()) {
        dto->AdditionalInfos = soap_new_ps__ArrayOfAdditionalInfoDto(soap);
        for (auto it = request.additionalInfos.cbegin(); it != request.additionalInfos.cend(); ++it) {
            auto *info = soap_new_ps__AdditionalInfoDto(soap);
            info->Key = text(soap, it.key());
            info->Value = text(soap, it.value());
            dto->AdditionalInfos->AdditionalInfoDto.push_back(info);
        }
    }
    const PosInfo &pos = request.deviceInfo;
    auto *device = soap_new_ps__PosInfoDto(soap);
    device->Code = pos.code;
    device->FiscalDriveNumber = text(soap, pos.fiscalDriveNumber);
    device->Platform = text(soap, pos.platform);
    device->Version = versionDto(soap, pos.version);
    dto->DeviceInfo = device;
}

// An empty list gives an array object without items, not a null pointer. The strings are held by
// value here, unlike the pointers text() returns.
ns1__ArrayOfstring *stringArray(struct soap *soap, const QStringList &items)
{
    auto *array = soap_new_ns1__ArrayOfstring(soap);
    for (const QString &item : items)
        array->string.push_back(item.toStdString());
    return array;
}

// The DTO takes these numbers by pointer, where null would mean absent; through this helper a 0 is
// sent as a real 0.
int *intValue(struct soap *soap, int value)
{
    int *p = soap_new_int(soap);
    *p = value;
    return p;
}

// A managed request of the operation's type with the base filled in.
template<class Dto>
Dto *requestDto(struct soap *soap, const RequestBase &request)
{
    // The temporary Dto serves only to ask for its gSOAP type number. soap_instantiate() then
    // creates an object of just that type, owned by the soap context, which is what makes the cast
    // valid.
    auto *dto = static_cast<Dto *>(soap_instantiate(soap, Dto().soap_type(), nullptr, nullptr, nullptr));
    fillBase(soap, dto, request);
    return dto;
}

} // namespace

Client::Client() = default;

Client::~Client() = default;

QString Client::noResultText()
{
    return QStringLiteral("Ответ сервиса не содержит результата.");
}

// Takes the same lock as the operations, so it waits for a running call to end before it replaces
// the proxy. The last error and the stored responses are kept.
void Client::resetEndpoint(const QString &connectionString)
{
    QMutexLocker lock(&m_mutex);
    // The proxy keeps a pointer to the endpoint text: the old text lives
    // until its proxy is gone.
    QByteArray endpoint = connectionString.toLocal8Bit();
    // The new proxy is built in full before the old one is given up.
    auto proxy = std::make_unique<SoapProxy>(endpoint.constData(), SOAP_C_UTFSTRING | SOAP_XML_STRICT);
    m_proxy = std::move(proxy);
    m_endpoint = std::move(endpoint);
    // Set only after the move, so that the proxy points at the bytes the member owns and not at
    // the local variable.
    m_proxy->soap_endpoint = m_endpoint.constData();
    // The size limit, the deadline and the TLS setup belong to one soap context, so they have to
    // be applied again for each new proxy.
    soapservices::SoapSizeLimit::apply(m_proxy->soap, kMaxReplyBytes);
    m_deadline.attach(m_proxy->soap);
    // Over https as the other SOAP clients: TLS 1.2 or later, checked against
    // the process's roots, taken when the first call sets up TLS.
    if (connectionString.startsWith(QLatin1String("https:"), Qt::CaseInsensitive))
        m_tls.attach(m_proxy->soap, &platform::systemRootCertificates);
    // Brings over the timeout set earlier, including one set before there was a proxy.
    applyTimeouts();
}

bool Client::hasProxy() const
{
    QMutexLocker lock(&m_mutex);
    return m_proxy != nullptr;
}

// Waits while an operation runs, since call() holds this mutex throughout. A successful call does
// not clear the text, so it has a meaning only after a failed one.
QString Client::lastError() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastError;
}

// May be called before resetEndpoint(): the value is stored, and applyTimeouts() does nothing
// until a proxy exists.
void Client::setTimeout(int milliseconds)
{
    QMutexLocker lock(&m_mutex);
    m_timeoutMs = milliseconds;
    applyTimeouts();
}

int Client::callDeadlineMs() const
{
    QMutexLocker lock(&m_mutex);
    return m_deadline.wholeMs();
}

// Expects the caller to hold the mutex; it takes no lock itself. The one timeout is used for all
// three limits of the deadline.
void Client::applyTimeouts()
{
    if (!m_proxy)
        return;
    const soapservices::CallDeadline::Limits each{m_timeoutMs, m_timeoutMs, m_timeoutMs};
    const soapservices::CallDeadline::Limits defaults{kDefaultTimeoutMs, kDefaultTimeoutMs, kDefaultTimeoutMs};
    m_deadline.setLimits(each, defaults);
}

// Has to run before call() destroys the gSOAP data, because the fault text is read from the
// proxy's context. Text beyond the buffer is cut. The code is handed back so that callers can
// write "return fail(rc)".
int Client::fail(int code)
{
    char buffer[1024] = {};
    m_proxy->soap_sprint_fault(buffer, sizeof buffer);
    m_lastError = QString::fromUtf8(buffer);
    return code;
}

// For an exchange that succeeded but whose result element is absent. The nonzero code keeps
// callers from reading a response member that was not filled.
int Client::noResult()
{
    m_lastError = noResultText();
    return SOAP_NO_DATA;
}

// The frame around each operation. The body gets the proxy and returns the operation's code; it
// runs under the lock, so it may write m_lastError and the response members directly.
template<class Call>
int Client::call(Call &&body)
{
    // Held for the whole network exchange: a proxy serves one call at a time, and other threads
    // wait here.
    QMutexLocker lock(&m_mutex);
    if (!m_proxy) {
        m_lastError = QStringLiteral("PosService endpoint is not set");
        return SOAP_ERR;
    }
    // Armed anew for each call, so time used by an earlier one does not count.
    m_deadline.arm();
    const int result = body(*m_proxy);
    // Frees the managed objects of both request and reply, after success and failure alike. The
    // body must therefore have copied what it needs, and no pointer from the reply may be kept
    // past this point.
    m_proxy->destroy();
    return result;
}

// The operation is given as a pointer to a proxy method, from which the compiler deduces the
// wrapper and response types. The wrapper lives on the stack and merely points to the managed DTO;
// the pointers inside the answer are valid until call() cleans up.
template<class Dto, class Element, class Response>
int Client::send(int (VendraMainServiceProxy::*operation)(Element *, Response &), Dto *dto, Response &answer)
{
    Element element;
    element.request = dto;
    if (const int rc = (m_proxy.get()->*operation)(&element, answer))
        return fail(rc);
    return SOAP_OK;
}

// Sends the hashes, tokens and versions this side holds, then checks whether the service's version
// fits. An answer with the wrong version is a failure even though the exchange went through.
int Client::Register(const RegisterRequest &request)
{
    return call([&](SoapProxy &proxy) {
        struct soap *soap = proxy.soap;
        auto *dto = requestDto<ps__RegisterRequestDto>(soap, request);
        dto->AddInfoHash = text(soap, request.addInfoHash);
        dto->AuthDataHash = text(soap, request.authDataHash);
        dto->AuthDataSerializerVersion = versionDto(soap, request.authDataSerializerVersion);
        dto->BaseDataHash = text(soap, request.baseDataHash);
        dto->BaseDataSerializerVersion = versionDto(soap, request.baseDataSerializerVersion);
        dto->ConnectionString = text(soap, request.connectionString);
        dto->ImageDataHash = text(soap, request.imageDataHash);
        dto->ImgDataSerializerVersion = versionDto(soap, request.imgDataSerializerVersion);
        dto->PlatformServiceVersion = text(soap, request.platformServiceVersion);
        dto->PlatformVersion = text(soap, request.platformVersion);
        dto->PosOptionsHash = text(soap, request.posOptionsHash);
        dto->PosOptionsToken = text(soap, request.posOptionsToken);
        dto->ReferenceOptionsToken = text(soap, request.referenceOptionsToken);
        _ps__RegisterResponse out;
        if (const int rc = send(&VendraMainServiceProxy::Register, dto, out))
            return rc;
        if (!out.RegisterResult)
            return noResult();
        // A nil Service or Version counts as version 0.0.0.0.
        VersionInfo service;
        if (out.RegisterResult->Service && out.RegisterResult->Service->Version) {
            // VersionInfo is filled as major, minor, build, revision, which is not the order
            // versionDto() passes on.
            const ps__VersionDto &v = *out.RegisterResult->Service->Version;
            service = {v.Major, v.Minor, v.Build, v.Revision};
        }
        if (service.major != kExpectedMajor || service.minor != kExpectedMinor) {
            m_lastError = QStringLiteral("несовместимая версия сервиса %1.%2.%3.%4, ожидается версия %5.%6.x.x.")
                              .arg(service.major)
                              .arg(service.minor)
                              .arg(service.build)
                              .arg(service.revision)
                              .arg(kExpectedMajor)
                              .arg(kExpectedMinor);
            return -1;
        }
        return 0;
    });
}

int Client::Configure(const RequestBase &request)
{
    return call([&](SoapProxy &proxy) {
        auto *dto = requestDto<ps__ConfigureRequestDto>(proxy.soap, request);
        _ps__ConfigureResponse out;
        if (const int rc = send(&VendraMainServiceProxy::Configure, dto, out))
            return rc;
        if (!out.ConfigureResult)
            return noResult();
        const ps__ConfigureResponseDto &r = *out.ConfigureResult;
        // The response is replaced as a whole, and only here, so after a failed call the getter
        // still returns the previous answer. The values are listed in the field order of
        // ConfigureResponse.
        m_configureResponse = {r.HasConfigure != 0, fromText(r.FileToken), fromText(r.Ip), r.Port};
        return 0;
    });
}

int Client::CurrentDateTime(const RequestBase &request)
{
    return call([&](SoapProxy &proxy) {
        auto *dto = requestDto<ps__DateTimeRequestDto>(proxy.soap, request);
        _ps__CurrentDateTimeResponse out;
        if (const int rc = send(&VendraMainServiceProxy::CurrentDateTime, dto, out))
            return rc;
        if (!out.CurrentDateTimeResult)
            return noResult();
        // Local time, three-digit milliseconds, no zone; anything else is
        // an invalid date-time, which the caller rejects.
        m_dateTimeResponse.dateTime = QDateTime::fromString(fromText(out.CurrentDateTimeResult->DateTime),
                                                            QStringLiteral("yyyy-MM-dd'T'hh:mm:ss.zzz"));
        // 0 says that a reply came, not that its time could be read. A time part of 14:07:09.250
        // parses, while 14:07:09 or a trailing zone letter gives an invalid value.
        return 0;
    });
}

// Success is judged by the exchange alone: the result element is not looked at, so a reply without
// one also returns 0.
int Client::DeleteFile(const FileRequest &request)
{
    return call([&](SoapProxy &proxy) {
        auto *dto = requestDto<ps__FileRequestDto>(proxy.soap, request);
        dto->Token = text(proxy.soap, request.token);
        _ps__DeleteFileResponse out;
        return send(&VendraMainServiceProxy::DeleteFile, dto, out);
    });
}

int Client::AlcoMarkCleanup(const RequestBase &request)
{
    return call([&](SoapProxy &proxy) {
        auto *dto = requestDto<ps__AlcoMarkCleanupRequestDto>(proxy.soap, request);
        _ps__AlcoMarkCleanupResponse out;
        return send(&VendraMainServiceProxy::AlcoMarkCleanup, dto, out);
    });
}

int Client::AlcoMarkLock(const AlcoMarkLockRequest &request)
{
    return call([&](SoapProxy &proxy) {
        struct soap *soap = proxy.soap;
        auto *dto = requestDto<ps__AlcoMarkLockRequestDto>(soap, request);
        // A 64-bit number taken by pointer, so it is set even when the code is 0.
        dto->AssortmentCode = soap_new_LONG64(soap);
        *dto->AssortmentCode = request.assortmentCode;
        dto->Mark = text(soap, request.mark);
        _ps__AlcoMarkLockResponse out;
        if (const int rc = send(&VendraMainServiceProxy::AlcoMarkLock, dto, out))
            return rc;
        if (!out.AlcoMarkLockResult)
            return noResult();
        // Stored as received. The return value 0 means the service answered; whether the mark was
        // locked has to be read from blockResult.
        m_alcoMarkLockResponse.blockResult = out.AlcoMarkLockResult->BlockResult;
        return 0;
    });
}

int Client::AlcoMarkFix(const AlcoMarkFixRequest &request)
{
    return call([&](SoapProxy &proxy) {
        auto *dto = requestDto<ps__AlcoMarkFixRequestDto>(proxy.soap, request);
        // The flag is inverted on the wire: a closed receipt sends 0, one that was not closed
        // sends 1.
        dto->FixType = request.receiptClosed ? 0 : 1;
        dto->Marks = stringArray(proxy.soap, request.marks);
        _ps__AlcoMarkFixResponse out;
        return send(&VendraMainServiceProxy::AlcoMarkFix, dto, out);
    });
}

// The whole list of marks goes out in one request, and a reply without a result element still
// counts as success.
int Client::AlcoMarkReset(const AlcoMarkResetRequest &request)
{
    return call([&](SoapProxy &proxy) {
        auto *dto = requestDto<ps__AlcoMarkResetRequestDto>(proxy.soap, request);
        dto->Marks = stringArray(proxy.soap, request.marks);
        _ps__AlcoMarkResetResponse out;
        return send(&VendraMainServiceProxy::AlcoMarkReset, dto, out);
    });
}

int Client::ProductMarkLock(const ProductMarkLockRequest &request)
{
    return call([&](SoapProxy &proxy) {
        struct soap *soap = proxy.soap;
        auto *dto = requestDto<ps__ProductMarkLockRequestDto>(soap, request);
        dto->ChequeType = request.chequeType;
        dto->Code = request.code;
        dto->GroupCode = request.groupCode;
        dto->Mark = text(soap, request.mark);
        dto->Num = text(soap, request.num);
        dto->NumThrough = text(soap, request.numThrough);
        // Quantity goes by pointer, so it needs a managed int; the type and group codes above are
        // plain values.
        dto->Qty = intValue(soap, request.qty);
        dto->Token = text(soap, request.token);
        _ps__ProductMarkLockResponse out;
        if (const int rc = send(&VendraMainServiceProxy::ProductMarkLock, dto, out))
            return rc;
        if (!out.ProductMarkLockResult)
            return noResult();
        const ps__ProductMarkLockResponseDto &r = *out.ProductMarkLockResult;
        // Filled by position, so the order must follow the fields of ProductMarkLockResponse. Five
        // of the six values are texts, and swapping two of them would compile. fromText() copies
        // them before the reply is freed.
        m_productMarkLockResponse = {r.Allow,           fromText(r.Error),        fromText(r.Inst),
                                     fromText(r.ReqId), fromText(r.ReqTimestamp), fromText(r.Version)};
        // Returned for a refusal as well: the caller has to check the allow value and the error
        // text of the response.
        return 0;
    });
}

int Client::ProductMarkUnlock(const ProductMarkUnlockRequest &request)
{
    return call([&](SoapProxy &proxy) {
        struct soap *soap = proxy.soap;
        auto *dto = requestDto<ps__ProductMarkUnlockRequestDto>(soap, request);
        dto->ChequeType = request.chequeType;
        dto->GroupCode = request.groupCode;
        dto->Mark = text(soap, request.mark);
        dto->Qty = intValue(soap, request.qty);
        _ps__ProductMarkUnlockResponse out;
        if (const int rc = send(&VendraMainServiceProxy::ProductMarkUnlock, dto, out))
            return rc;
        if (!out.ProductMarkUnlockResult)
            return noResult();
        // Kept apart from the lock's response, so unlocking one mark does not overwrite the answer
        // to an earlier lock.
        m_productMarkUnlockResponse = {out.ProductMarkUnlockResult->Allow,
                                       fromText(out.ProductMarkUnlockResult->Error)};
        return 0;
    });
}

// Reports the marks of a receipt together, each with its own group code and quantity. No response
// is stored; the return code is all the caller gets.
int Client::ProductMarkReceiptEnd(const ProductMarkReceiptEndRequest &request)
{
    return call([&](SoapProxy &proxy) {
        struct soap *soap = proxy.soap;
        auto *dto = requestDto<ps__ProductMarkReceiptEndRequestDto>(soap, request);
        dto->ChequeType = request.chequeType;
        dto->CloseType = request.closeType;
        // Created before the loop, so a receipt without marks sends an empty list instead of
        // leaving it out.
        dto->Marks = soap_new_ps__ArrayOfProductMarkDto(soap);
        for (const ProductMarkReceiptEndRequest::Item &item : request.marks) {
            auto *mark = soap_new_ps__ProductMarkDto(soap);
            mark->GroupCode = item.groupCode;
            mark->Mark = text(soap, item.mark);
            mark->Qty = intValue(soap, item.qty);
            dto->Marks->ProductMarkDto.push_back(mark);
        }
        dto->Num = text(soap, request.num);
        dto->NumThrough = text(soap, request.numThrough);
        _ps__ProductMarkReceiptEndResponse out;
        return send(&VendraMainServiceProxy::ProductMarkReceiptEnd, dto, out);
    });
}

int Client::MAXAgeVerification(const AgeVerificationRequest &request)
{
    return call([&](SoapProxy &proxy) {
        auto *dto = requestDto<ps__MAXAgeVerificationRequestDto>(proxy.soap, request);
        dto->SessionId = text(proxy.soap, request.sessionId);
        _ps__MAXAgeVerificationResponse out;
        if (const int rc = send(&VendraMainServiceProxy::MAXAgeVerification, dto, out))
            return rc;
        if (!out.MAXAgeVerificationResult)
            return noResult();
        // The service's verdict is passed on unread: a return of 0 does not mean the age was
        // confirmed.
        m_ageVerificationResponse.result = out.MAXAgeVerificationResult->Result;
        return 0;
    });
}

// The getters return copies made under the lock, so a copy is never half written. Operation and
// getter lock separately, however: if threads share a Client, the getter returns the answer of the
// latest successful call, whichever thread made it.
ConfigureResponse Client::configureResponse() const
{
    QMutexLocker lock(&m_mutex);
    return m_configureResponse;
}

DateTimeResponse Client::dateTimeResponse() const
{
    QMutexLocker lock(&m_mutex);
    return m_dateTimeResponse;
}

AlcoMarkLockResponse Client::alcoMarkLockResponse() const
{
    QMutexLocker lock(&m_mutex);
    return m_alcoMarkLockResponse;
}

ProductMarkLockResponse Client::productMarkLockResponse() const
{
    QMutexLocker lock(&m_mutex);
    return m_productMarkLockResponse;
}

ProductMarkResponse Client::productMarkUnlockResponse() const
{
    QMutexLocker lock(&m_mutex);
    return m_productMarkUnlockResponse;
}

AgeVerificationResponse Client::ageVerificationResponse() const
{
    QMutexLocker lock(&m_mutex);
    return m_ageVerificationResponse;
}

} // namespace exchange
