#pragma once

#include "soapVendraMainServiceService.h"
#include "soapservicepeer.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace backoffice {

// The back office's PosService as a test peer: the generated service on
// 127.0.0.1 with a port of the system's choice, serving on its own thread.
// It records every request (operation, SOAP action, raw HTTP bytes) and
// answers as scripted.
class PosServicePeer : public SoapServicePeer<VendraMainServiceService>
{
public:
    enum class Behaviour
    {
        Answer,    // the scripted values
        NilResult, // the result element written xsi:nil
        Fault,     // a SOAP fault
        Silence,   // never answers (until the peer stops)
    };

    struct Script
    {
        Behaviour behaviour = Behaviour::Answer;
        // Service version of every answer's Service element.
        int64_t serviceMajor = 1;
        int64_t serviceMinor = 1;
        int64_t serviceBuild = 0;
        int64_t serviceRevision = 0;
        bool nilService = false;
        // Children the schema does not name, added to the result.
        int unknownChildren = 0;

        int64_t hasConfigure = 0;
        std::string fileHash;
        int64_t fileSize = 0;
        std::string fileToken;
        std::string ip;
        int64_t port = 0;

        std::string dateTime = "2024-03-01T10:15:00.000";
        int64_t timeZone = 180;

        int64_t blockResult = 0;

        bool allow = true;
        std::string error;
        std::string inst;
        std::string reqId;
        std::string reqTimestamp;
        std::string version;

        bool ageResult = true;
    };

    PosServicePeer();
    ~PosServicePeer() override;

    std::string endpoint() const;

    void setScript(const Script &script);

    int Ping(_ps__Ping *, _ps__PingResponse &) override;
    int Register(_ps__Register *, _ps__RegisterResponse &) override;
    int Configure(_ps__Configure *, _ps__ConfigureResponse &) override;
    int CurrentDateTime(_ps__CurrentDateTime *, _ps__CurrentDateTimeResponse &) override;
    int DeleteFile(_ps__DeleteFile *, _ps__DeleteFileResponse &) override;
    int CommandResult(_ps__CommandResult *, _ps__CommandResultResponse &) override;
    int AlcoMarkCleanup(_ps__AlcoMarkCleanup *, _ps__AlcoMarkCleanupResponse &) override;
    int AlcoMarkLock(_ps__AlcoMarkLock *, _ps__AlcoMarkLockResponse &) override;
    int AlcoMarkFix(_ps__AlcoMarkFix *, _ps__AlcoMarkFixResponse &) override;
    int AlcoMarkReset(_ps__AlcoMarkReset *, _ps__AlcoMarkResetResponse &) override;
    int ProductMarkLock(_ps__ProductMarkLock *, _ps__ProductMarkLockResponse &) override;
    int ProductMarkUnlock(_ps__ProductMarkUnlock *, _ps__ProductMarkUnlockResponse &) override;
    int ProductMarkReceiptEnd(_ps__ProductMarkReceiptEnd *, _ps__ProductMarkReceiptEndResponse &) override;
    int MAXAgeVerification(_ps__MAXAgeVerification *, _ps__MAXAgeVerificationResponse &) override;

private:
    Script m_script;

    // Records the call; a non-zero result ends it (fault or silence).
    int begin(const char *operation, Script &script);
    template<class Result>
    void fillBase(Result *result, const Script &script);
    template<class Response, class Result, class Fill>
    int answer(const char *operation, Response &response, Result *Response::*member, Fill &&fill);
};

} // namespace backoffice
