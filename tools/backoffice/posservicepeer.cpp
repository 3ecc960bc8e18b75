#include "posservicepeer.h"

namespace backoffice {

namespace {

std::string *text(struct soap *soap, const std::string &value)
{
    std::string *p = soap_new_std__string(soap);
    *p = value;
    return p;
}

const char kPosNamespace[] = "ps";

} // namespace

PosServicePeer::PosServicePeer()
    : SoapServicePeer(SOAP_C_UTFSTRING | SOAP_XML_STRICT)
{
}

PosServicePeer::~PosServicePeer()
{
    stop();
}

std::string PosServicePeer::endpoint() const
{
    return "http://127.0.0.1:" + std::to_string(port()) + "/PosService";
}

void PosServicePeer::setScript(const Script &script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script = script;
}

int PosServicePeer::begin(const char *operation, Script &script)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    recordLocked(operation);
    script = m_script;
    switch (script.behaviour) {
    case Behaviour::Fault:
        lock.unlock();
        return soap_receiverfault("Scripted fault", nullptr);
    case Behaviour::Silence:
        m_wake.wait(lock, [this] { return m_stopping; });
        return SOAP_EOF;
    default:
        return SOAP_OK;
    }
}

template<class Result>
void PosServicePeer::fillBase(Result *result, const Script &script)
{
    if (!script.nilService) {
        auto *service = soap_new_ps__ServiceDto(soap);
        service->CurrentTime = text(soap, script.dateTime);
        service->ExceptionMessage = text(soap, "");
        service->ResultCode = 0;
        service->Version = soap_new_set_ps__VersionDto(soap, script.serviceBuild, script.serviceMajor,
                                                       script.serviceMinor, script.serviceRevision);
        result->Service = service;
    }
    result->Validations = soap_new_ps__ArrayOfValidationDto(soap);
    for (int i = 0; i < script.unknownChildren; ++i) {
        const std::string tag = std::string(kPosNamespace) + ":Extra" + std::to_string(i + 1);
        xsd__anyType extra(soap, nullptr, tag.c_str());
        xsd__anyType nested(soap, nullptr, "ps:Nested", "value");
        extra.add(nested);
        result->__any.push_back(extra);
    }
}

template<class Response, class Result, class Fill>
int PosServicePeer::answer(const char *operation, Response &response, Result *Response::*member, Fill &&fill)
{
    Script script;
    if (const int rc = begin(operation, script))
        return rc;
    // A null result is written with xsi:nil.
    if (script.behaviour == Behaviour::NilResult)
        return SOAP_OK;
    auto *result = static_cast<Result *>(soap_instantiate(soap, Result().soap_type(), nullptr, nullptr, nullptr));
    fillBase(result, script);
    fill(*result, script);
    response.*member = result;
    return SOAP_OK;
}

int PosServicePeer::Ping(_ps__Ping *, _ps__PingResponse &response)
{
    return answer("Ping", response, &_ps__PingResponse::PingResult,
                  [this](ps__PingResponseDto &r, const Script &) { r.Message = text(soap, "pong"); });
}

int PosServicePeer::Register(_ps__Register *, _ps__RegisterResponse &response)
{
    return answer("Register", response, &_ps__RegisterResponse::RegisterResult,
                  [](ps__RegisterResponseDto &, const Script &) {});
}

int PosServicePeer::Configure(_ps__Configure *, _ps__ConfigureResponse &response)
{
    return answer("Configure", response, &_ps__ConfigureResponse::ConfigureResult,
                  [this](ps__ConfigureResponseDto &r, const Script &s) {
                      r.FileHash = text(soap, s.fileHash);
                      r.FileSize = s.fileSize;
                      r.FileToken = text(soap, s.fileToken);
                      r.Ip = text(soap, s.ip);
                      r.Port = s.port;
                      r.HasConfigure = s.hasConfigure;
                  });
}

int PosServicePeer::CurrentDateTime(_ps__CurrentDateTime *, _ps__CurrentDateTimeResponse &response)
{
    return answer("CurrentDateTime", response, &_ps__CurrentDateTimeResponse::CurrentDateTimeResult,
                  [this](ps__DateTimeResponseDto &r, const Script &s) {
                      r.DateTime = text(soap, s.dateTime);
                      r.TimeZone = s.timeZone;
                  });
}

int PosServicePeer::DeleteFile(_ps__DeleteFile *, _ps__DeleteFileResponse &)
{
    Script script;
    return begin("DeleteFile", script);
}

int PosServicePeer::CommandResult(_ps__CommandResult *, _ps__CommandResultResponse &)
{
    Script script;
    return begin("CommandResult", script);
}

int PosServicePeer::AlcoMarkCleanup(_ps__AlcoMarkCleanup *, _ps__AlcoMarkCleanupResponse &)
{
    Script script;
    return begin("AlcoMarkCleanup", script);
}

int PosServicePeer::AlcoMarkLock(_ps__AlcoMarkLock *, _ps__AlcoMarkLockResponse &response)
{
    return answer("AlcoMarkLock", response, &_ps__AlcoMarkLockResponse::AlcoMarkLockResult,
                  [](ps__AlcoMarkLockResponseDto &r, const Script &s) { r.BlockResult = s.blockResult; });
}

int PosServicePeer::AlcoMarkFix(_ps__AlcoMarkFix *, _ps__AlcoMarkFixResponse &)
{
    Script script;
    return begin("AlcoMarkFix", script);
}

int PosServicePeer::AlcoMarkReset(_ps__AlcoMarkReset *, _ps__AlcoMarkResetResponse &)
{
    Script script;
    return begin("AlcoMarkReset", script);
}

int PosServicePeer::ProductMarkLock(_ps__ProductMarkLock *, _ps__ProductMarkLockResponse &response)
{
    return answer("ProductMarkLock", response, &_ps__ProductMarkLockResponse::ProductMarkLockResult,
                  [this](ps__ProductMarkLockResponseDto &r, const Script &s) {
                      r.Allow = s.allow;
                      r.Error = text(soap, s.error);
                      r.Inst = text(soap, s.inst);
                      r.ReqId = text(soap, s.reqId);
                      r.ReqTimestamp = text(soap, s.reqTimestamp);
                      r.Version = text(soap, s.version);
                  });
}

int PosServicePeer::ProductMarkUnlock(_ps__ProductMarkUnlock *, _ps__ProductMarkUnlockResponse &response)
{
    return answer("ProductMarkUnlock", response, &_ps__ProductMarkUnlockResponse::ProductMarkUnlockResult,
                  [this](ps__ProductMarkUnlockResponseDto &r, const Script &s) {
                      r.Allow = s.allow;
                      r.Error = text(soap, s.error);
                  });
}

int PosServicePeer::ProductMarkReceiptEnd(_ps__ProductMarkReceiptEnd *, _ps__ProductMarkReceiptEndResponse &response)
{
    return answer("ProductMarkReceiptEnd", response,
                  &_ps__ProductMarkReceiptEndResponse::ProductMarkReceiptEndResult,
                  [this](ps__ProductMarkReceiptEndResponseDto &r, const Script &s) {
                      r.Allow = s.allow;
                      r.Error = text(soap, s.error);
                  });
}

int PosServicePeer::MAXAgeVerification(_ps__MAXAgeVerification *, _ps__MAXAgeVerificationResponse &response)
{
    return answer("MAXAgeVerification", response, &_ps__MAXAgeVerificationResponse::MAXAgeVerificationResult,
                  [](ps__MAXAgeVerificationResponseDto &r, const Script &s) { r.Result = s.ageResult; });
}

} // namespace backoffice
