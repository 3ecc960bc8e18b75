#pragma once

#include "loyalty/chequeinfo.h"
#include "loyalty/records.h"

#include "soap/calldeadline.h"
#include "soap/clienttls.h"
#include "soap/connectionabort.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

struct soap;
class lx__ServiceDto;
class lx__ArrayOfValidationDto;

namespace loyalty {

class SoapProxy;

// The blocking client of the loyalty-proxy service: twelve calls, each on
// its own connection, one at a time. A call answers Success, TransportError
// (transport or SOAP failure) or CheckError (the service answered, but its
// version, exception message or validations refuse, or the answer lacks
// what the call reads); lastError() tells why. The response record is
// written only on Success. closeSocket() may come from another thread.
class Client
{
public:
    enum Result { Success = 0, TransportError = 2, CheckError = 3 };

    struct Version
    {
        qint32 major = 0;
        qint32 minor = 0;
        qint32 build = 0;
        qint32 revision = 0;
        QString toString() const;
    };

    // What the last checked answer said of the service.
    struct ServiceInfo
    {
        Version version;
        bool hasExceptionMessage = false;
        QString exceptionMessage;
    };

    struct Validation
    {
        qint32 code = 0;
        bool isCodeExists = false;
        qint32 level = 0;
        bool hasNote = false;
        QString note;
        bool hasText = false;
        QString text;
    };

    Client();
    virtual ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    void setVersion(qint32 major, qint32 minor, qint32 build, qint32 revision);
    Version version() const { return m_version; }

    void setUrl(const QString &url);
    void setDeviceGuid(const QString &guid);
    // Milliseconds, 0 without limit; they need setUrl first.
    void setConnTimeout(int ms);
    void setSendTimeout(int ms);
    void setRecvTimeout(int ms);
    void setChequeInfo(uint number, const QString &id, const QDateTime &date);
    const ChequeInfo &chequeInfo() const { return m_chequeInfo; }
    QString deviceGuid() const { return QString::fromUtf8(m_deviceGuid); }

    int ping(const PingRequest &request, PingResponse &response);
    int getBalanceInfo(const BalanceInfoRequest &request, BalanceInfoResponse &response);
    int getNewBarcodeForDiscount(const NewBarcodeForDiscountRequest &request, NewBarcodeForDiscountResponse &response);
    int getDiscountByBarcode(const DiscountByBarcodeRequest &request, DiscountByBarcodeResponse &response);
    int getRouletteSalePercent(const RouletteSalePercentRequest &request, RouletteSalePercentResponse &response);
    int getAvaliablePoint(const AvaliablePointRequest &request, AvaliablePointResponse &response);
    int getTryToPayByPoints(const TryToPayByPointsRequest &request, TryToPayByPointsResponse &response);
    int payByPointsCommit(const PayByPointsCommitRequest &request, PayByPointsCommitResponse &response);
    int maxQtyFixingSale(const MaxQtyFixingSaleRequest &request, MaxQtyFixingSaleResponse &response);
    int maxQtyFixingSaleCommit(const MaxQtyFixingSaleCommitRequest &request, MaxQtyFixingSaleCommitResponse &response);
    int canAddGiftCard(const CanAddGiftCardRequest &request, CanAddGiftCardResponse &response);
    int addGiftCards(const AddGiftCardsRequest &request, AddGiftCardsResponse &response);
    // The gift-card calls with cheque info the caller copied when it started
    // the call, so that no later setChequeInfo() meets a running call.
    int canAddGiftCard(const CanAddGiftCardRequest &request, const ChequeInfo &chequeInfo,
                       CanAddGiftCardResponse &response);
    int addGiftCards(const AddGiftCardsRequest &request, const ChequeInfo &chequeInfo, AddGiftCardsResponse &response);

    // Ends a running call on its connection: it fails as a connection error.
    void closeSocket();

    QString lastError() const { return m_lastError; }
    // The runtime's code as the client's result.
    int checkSoapResult(int code);
    // The check of an answer's service block; null parts are missing.
    int checkResponse(const lx__ServiceDto *service, const lx__ArrayOfValidationDto *validations);
    ServiceInfo service() const { return m_service; }
    QList<Validation> validations() const { return m_validations; }

    // The connection, for its settings; null before setUrl.
    SoapProxy *proxy() const { return m_proxy.get(); }
    // The longest a call may take, whatever the peer does.
    int callDeadlineMs() const { return m_deadline.wholeMs(); }

private:
    QByteArray m_endpoint;
    QByteArray m_deviceGuid;
    ChequeInfo m_chequeInfo;
    // Outlive the proxy, whose context they hook.
    soapservices::ConnectionAbort m_abort;
    soapservices::CallDeadline m_deadline;
    soapservices::ClientTls m_tls;
    soapservices::CallDeadline::Limits m_limits;
    std::unique_ptr<SoapProxy> m_proxy;
    QString m_lastError;
    Version m_version;
    ServiceInfo m_service;
    QList<Validation> m_validations;

    void applyLimits();
    template <typename Call>
    int run(Call &&call);
};

} // namespace loyalty
