#pragma once

// The service's answers for whole dialogues: a terminal, two providers in
// two categories, one template, and a payment 900 that commits.

#include "servicepeer.h"

#include <QPointer>

#include <algorithm>
#include <map>

namespace servicescript {

using testsupport::HttpAnswer;
using testsupport::HttpRequest;
using servicepeer::jsonReply;

const QByteArray kTerminal = R"({"id": 17, "minSum": 10, "region": "Область", "city": "Город", "address": "ул. 1"})";
const QByteArray kProviders =
    R"([{"id": "501", "name": "Мобильная связь Плюс", "categoryId": "1", "hasOnePaymentProperty": true,
         "accountFieldName": "Телефон"},
        {"id": "502", "name": "Водоканал", "categoryId": "2", "hasOnePaymentProperty": true, "zeroFee": true,
         "accountFieldName": "Лицевой счёт"}])";
const QByteArray kCategories =
    R"([{"id": "1", "description": "Связь", "order": 1}, {"id": "2", "description": "ЖКХ", "order": 2}])";
const QByteArray kTemplates =
    R"({"paymentTemplates": [{"templateId": 71, "name": "Мой телефон", "providerId": "501",
                              "accountNumber": "9001234567", "amount": 100}]})";

inline QByteArray stateBody(qint64 id, int state, bool committed)
{
    return QByteArray(R"({"paymentStates": [{"paymentId": )") + QByteArray::number(id)
        + R"(, "state": )" + QByteArray::number(state) + R"(, "committed": )" + (committed ? "true" : "false")
        + R"(, "resultText": "Ответ сервиса"}]})";
}

inline HttpAnswer silent()
{
    HttpAnswer a;
    a.silent = true;
    return a;
}

inline HttpAnswer refusedWith(const QByteArray &code)
{
    return jsonReply(R"({"errorMessage": "Отказ"})", 409, {{"X-AMS-ErrorCode", code}});
}

// The service: answers by path, in turn where a path has several.
class Service
{
public:
    explicit Service(testsupport::HttpPeer &peer) : m_peer(peer)
    {
        peer.setResponder([this](const HttpRequest &r) { return answer(r); });
        peer.silenceBegins = [this] {
            ++m_silences;
            if (m_client)
                m_client->setTimeout(servicepeer::kSilentMs); // restarts the running request's timer
        };
        peer.silenceEnds = [this] {
            if (--m_silences == 0 && m_client)
                m_client->setTimeout(servicepeer::kAnsweredMs);
        };
        on("/terminals/17", jsonReply(kTerminal));
        on("/terminals/17/providersDigest", jsonReply(R"({"digest": "p1"})"));
        on("/terminals/17/providerCategoriesDigest", jsonReply(R"({"digest": "c1"})"));
        on("/terminals/17/providers", jsonReply(kProviders));
        on("/terminals/17/providerCategories", jsonReply(kCategories));
        on("/paymentTemplatesAndSets", jsonReply(kTemplates));
        on("/terminals/17/fee", jsonReply(R"({"fees": [2.5]})"));
        on("/paymentsFromTemplates", jsonReply(stateBody(900, 0, false)));
        on("/payments/state", jsonReply(stateBody(900, 0, false)));
        on("/committedPayments", jsonReply(stateBody(900, 1, true)));
    }
    ~Service()
    {
        m_peer.setResponder(nullptr);
        m_peer.silenceBegins = nullptr;
        m_peer.silenceEnds = nullptr;
    }
    // The client whose deadline follows the script: kAnsweredMs, so that no
    // answered request meets it however loaded the machine, and kSilentMs
    // from the moment a silent answer's request is in until the client
    // gave it up. The client sends one request at a time.
    void setDeadlinesOf(arifmetika::Client *client)
    {
        m_client = client;
        if (client)
            client->setTimeout(m_silences ? servicepeer::kSilentMs : servicepeer::kAnsweredMs);
    }
    // Answers to that path, the last one repeated.
    void on(const QByteArray &path, const HttpAnswer &a) { routes[path] = {a}; }
    void then(const QByteArray &path, const HttpAnswer &a) { routes[path].append(a); }
    QList<HttpRequest> seen;

    QList<QByteArray> paths(const QByteArray &prefix = QByteArray()) const
    {
        QList<QByteArray> out;
        for (const HttpRequest &r : seen)
            if (r.path().startsWith(prefix) && !r.path().contains("igest") && !r.path().endsWith("providers")
                && !r.path().endsWith("providerCategories"))
                out << r.method + ' ' + r.path();
        return out;
    }

private:
    testsupport::HttpPeer &m_peer;
    QPointer<arifmetika::Client> m_client;
    int m_silences = 0; // silent requests whose client has not given up yet
    std::map<QByteArray, QList<HttpAnswer>> routes;
    std::map<QByteArray, int> used;

    HttpAnswer answer(const HttpRequest &r)
    {
        seen << r;
        auto it = routes.find(r.path());
        if (it == routes.end())
            return jsonReply("{}", 404);
        const int n = used[r.path()]++;
        return it->second.at(std::min(n, int(it->second.size()) - 1));
    }
};

} // namespace servicescript
