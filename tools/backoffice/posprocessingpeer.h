#pragma once

#include "soapPOSProcessingSoapService.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace backoffice {

// The loyalty service's POSProcessing as a test peer: the generated service
// on 127.0.0.1 behind an NTLM step (a negotiate is answered 401 with a
// fixed challenge; a request without an authenticate message is refused
// with 401). It answers balances and calculates cheques from its script.
class PosProcessingPeer : public POSProcessingSoapService
{
public:
    struct Script
    {
        std::string cardBalance = "120.50";
        std::string cardStatus = "1";
        // What a soft cheque may be paid with, spread on its first item.
        std::string availablePayment = "30.00";
        std::string transactionId = "4711";
        std::string chequeMessage;
    };

    struct Request
    {
        std::string kind; // "Balance", "Cheque", "CardManagement"
        std::string requestId;
        std::string orgName;
        bool authenticated = false;
    };

    PosProcessingPeer();
    ~PosProcessingPeer() override;

    bool start();
    void stop();
    std::string endpoint() const;

    void setScript(const Script &script);
    std::vector<Request> requests() const;
    int negotiations() const;

    int ProcessRequest(_mz__ProcessRequest *request, _mz__ProcessRequestResponse &response) override;

private:
    mutable std::mutex m_mutex;
    Script m_script;
    std::vector<Request> m_requests;
    int m_negotiations = 0;
    bool m_stopping = false;
    uint16_t m_port = 0;
    std::thread m_thread;

    void serveLoop();
    static int ntlmStep(struct soap *soap);
};

} // namespace backoffice
