#include "posprocessingpeer.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace backoffice {

namespace {

std::string *text(struct soap *soap, const std::string &value)
{
    std::string *p = soap_new_std__string(soap);
    *p = value;
    return p;
}

// The type-2 message of the NTLM protocol description's examples:
// challenge 0123456789abcdef, target "Domain".
std::string challengeHeader()
{
    QByteArray target;
    for (char c : QByteArray("Domain"))
        target.append(c).append('\0');
    QByteArray m("NTLMSSP\0\x02\0\0\0", 12);
    m.append(char(target.size())).append('\0').append(char(target.size())).append('\0');
    m.append(QByteArray("\x30\0\0\0\x01\x02\0\0", 8));
    m.append(QByteArray::fromHex("0123456789abcdef"));
    m.append(QByteArray(16, '\0'));
    m.append(target);
    return "WWW-Authenticate: NTLM " + m.toBase64().toStdString();
}

} // namespace

PosProcessingPeer::PosProcessingPeer()
    : POSProcessingSoapService(SOAP_C_UTFSTRING | SOAP_IO_KEEPALIVE)
{
    soap->user = this;
    soap->bind_flags = SO_REUSEADDR;
    soap->accept_timeout = -100000;
    soap->recv_timeout = 5;
    soap->fget = &PosProcessingPeer::ntlmStep;
}

PosProcessingPeer::~PosProcessingPeer()
{
    stop();
}

bool PosProcessingPeer::start()
{
    if (!soap_valid_socket(bind("127.0.0.1", 0, 10)))
        return false;
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(soap->master, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return false;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serveLoop(); });
    return true;
}

void PosProcessingPeer::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    if (m_thread.joinable())
        m_thread.join();
    if (soap_valid_socket(soap->master)) {
        soap_closesocket(soap->master);
        soap->master = SOAP_INVALID_SOCKET;
    }
}

std::string PosProcessingPeer::endpoint() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/posprocessing.asmx";
}

void PosProcessingPeer::setScript(const Script &script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script = script;
}

std::vector<PosProcessingPeer::Request> PosProcessingPeer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

int PosProcessingPeer::negotiations() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_negotiations;
}

void PosProcessingPeer::serveLoop()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping)
                break;
        }
        if (!soap_valid_socket(accept())) {
            soap->error = SOAP_OK;
            continue;
        }
        serve();
        destroy();
    }
}

// The negotiate comes as a GET: answered 401 with the challenge, the
// connection kept for the authenticated request.
int PosProcessingPeer::ntlmStep(struct soap *soap)
{
    auto *peer = static_cast<PosProcessingPeer *>(soap->user);
    {
        std::lock_guard<std::mutex> lock(peer->m_mutex);
        ++peer->m_negotiations;
    }
    static const std::string header = challengeHeader();
    soap->http_extra_header = header.c_str();
    soap->keep_alive = 1;
    return soap_send_empty_response(soap, 401);
}

int PosProcessingPeer::ProcessRequest(_mz__ProcessRequest *request, _mz__ProcessRequestResponse &response)
{
    Request seen;
    seen.authenticated = soap->ntlm_challenge && *soap->ntlm_challenge;
    seen.orgName = request && request->orgName ? *request->orgName : std::string();
    Script script;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        script = m_script;
    }
    mz__Request *choice = request ? request->request : nullptr;
    if (!seen.authenticated || !choice)
        return soap_send_empty_response(soap, 401);
    response.ProcessRequestResult = soap_new_mz__Response(soap);
    mz__Response *result = response.ProcessRequestResult;
    if (choice->BalanceRequest) {
        seen.kind = "Balance";
        seen.requestId = choice->BalanceRequest->RequestID ? *choice->BalanceRequest->RequestID : "";
        auto *b = soap_new_mz__BalanceResponseBase(soap);
        b->ReturnCode = text(soap, "0");
        b->CardBalance = text(soap, script.cardBalance);
        b->CardStatus = text(soap, script.cardStatus);
        result->BalanceResponse = b;
    } else if (choice->ChequeRequest) {
        const mz__ChequeRequestBase &in = *choice->ChequeRequest;
        seen.kind = "Cheque";
        seen.requestId = in.RequestID ? *in.RequestID : "";
        auto *c = soap_new_mz__ChequeResponseBase(soap);
        c->ReturnCode = text(soap, "0");
        const bool soft = in.ChequeType && *in.ChequeType == "Soft";
        c->Summ = in.Summ ? text(soap, *in.Summ) : nullptr;
        c->SummDiscounted = in.SummDiscounted ? text(soap, *in.SummDiscounted) : nullptr;
        c->AvailablePayment = text(soap, soft ? script.availablePayment : "0.00");
        c->WriteoffBonus = text(soap, soft ? "0.00" : (in.PaidByBonus ? *in.PaidByBonus : "0.00"));
        if (!soft) {
            c->TransactionID = text(soap, script.transactionId);
            if (!script.chequeMessage.empty())
                c->ChequeMessage = text(soap, script.chequeMessage);
        }
        for (size_t i = 0; i < in.Item.size(); ++i) {
            c->Item.emplace_back();
            mz__ChequeItem_USCOREType &item = c->Item.back();
            item.PositionNumber = in.Item[i].PositionNumber;
            item.Quantity = in.Item[i].Quantity;
            if (in.Item[i].Summ)
                item.Summ = text(soap, *in.Item[i].Summ);
            if (i == 0) {
                item.AvailablePayment = text(soap, soft ? script.availablePayment : "0.00");
                item.WriteoffBonus = text(soap, soft ? "0.00" : (in.PaidByBonus ? *in.PaidByBonus : "0.00"));
            }
        }
        result->ChequeResponse = c;
    } else if (choice->CardManagementRequest) {
        seen.kind = "CardManagement";
        auto *m = soap_new_mz__CardManagementResponseBase(soap);
        m->ReturnCode = text(soap, "0");
        result->CardManagementResponse = m;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back(seen);
    return SOAP_OK;
}

} // namespace backoffice
