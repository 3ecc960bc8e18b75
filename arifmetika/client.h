#pragma once

#include "arifmetika/customerauth.h"
#include "arifmetika/payment.h"
#include "arifmetika/paymentstate.h"
#include "arifmetika/paymenttemplate.h"
#include "arifmetika/provider.h"
#include "arifmetika/providercategory.h"
#include "arifmetika/restrequest.h"
#include "arifmetika/terminalinfo.h"
#include "core/httpexchange.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>
#include <QUrl>

class QNetworkReply;

namespace arifmetika {

// The HTTPS client of the service-payments system: one request at a time,
// the client certificate from a PKCS#12 file, a reply time-out and the
// exchange log.
class Client : public QObject
{
    Q_OBJECT

public:
    enum ErrorType {
        CET_NO_ERROR = 0,
        CET_TIMEOUT = 1,
        CET_NETWORK = 2,
        CET_HTTP = 3,
        CET_SERVER = 4,
        CET_CUSTOMER_NOT_FOUND = 5,
    };
    Q_ENUM(ErrorType)

    // How the service answered the last commit or state request.
    enum PaymentAnswer {
        AnsweredWithState,    // the reply held the payment's state
        AnsweredWithoutState, // the service answered, but told no state
        NotAnswered,          // no answer of the service at all
    };
    Q_ENUM(PaymentAnswer)

    // The largest answer taken: the provider catalogue is the largest one
    // (thousands of providers of a few KiB each), with room. A larger one is
    // given up as a transport error.
    static constexpr qint64 kMaxReplyBytes = 16 * 1024 * 1024;

    explicit Client(const QString &logFolder = QStringLiteral("./log/"), QObject *parent = nullptr);
    ~Client() override;

    void setServer(const QString &host, int port);
    // The limit of a request as a whole, from its start to its last byte.
    void setTimeout(int milliseconds);
    void setTerminalId(qint32 id);
    void addCaCertificates(const QString &path);
    bool setClientCertificate(const QString &path, const QString &password);

    // The "host:port" entries of a server list ("a:1, b-2:443"), in order;
    // entries without a port are left out.
    static QList<QPair<QString, int>> parseServers(const QString &setting);

    bool isBusy() const;
    QString errorMessage() const { return m_errorText; }
    void cancel();

    QString logPath() const { return m_logPath; }
    QUrl baseUrl() const { return m_baseUrl; }
    QSslConfiguration tlsConfiguration() const { return m_http.tlsConfiguration(); }
    // The certificate of the authority that issued the service's server
    // certificate, compiled in as PEM text.
    static QString serviceCaResource();
    // The User-Agent: source commit (40 hexadecimal digits), "/", build date.
    static QByteArray userAgent();

    // Each starts one request and ends with its result signal; false (and
    // no signal) while another request is pending.
    bool getProviders();
    bool getProvidersDigest();
    bool getProviderCategories();
    bool getProviderCategoriesDigest();
    bool getTerminalInfo();
    bool getPaymentTemplates(const CustomerAuth &customer);
    bool createPaymentTemplate(const CustomerAuth &customer, const PaymentTemplate &paymentTemplate);
    bool deletePaymentTemplate(const CustomerAuth &customer, qint64 templateId);
    bool createPayment(const CustomerAuth &customer, const Payment &payment);
    bool commitPayment(qint64 paymentId);
    bool getPaymentState(qint64 paymentId);
    bool getMobileOperator(const QString &phoneNumber);
    bool getPaymentFee(const FeeQuery &query);
    bool createCustomerSpace(const CustomerAuth &customer);

    QList<Provider> providers() const { return m_providers; }
    QString providersDigest() const { return m_providersDigest; }
    QList<ProviderCategory> providerCategories() const { return m_providerCategories; }
    QString providerCategoriesDigest() const { return m_providerCategoriesDigest; }
    TerminalInfo terminalInfo() const { return m_terminalInfo; }
    QList<PaymentTemplate> paymentTemplates() const { return m_paymentTemplates; }
    PaymentState paymentState() const { return m_paymentState; }
    PaymentAnswer paymentAnswer() const { return m_paymentAnswer; }
    QString mobileOperatorProviderId() const { return m_mobileOperatorProviderId; }
    double fee() const { return m_fee; }

signals:
    void signalFinished(QNetworkReply *networkReply = nullptr);

    void signalGetProvidersFinished(arifmetika::Client::ErrorType result);
    void signalGetProvidersDigestFinished(arifmetika::Client::ErrorType result);
    void signalGetProviderCategoriesFinished(arifmetika::Client::ErrorType result);
    void signalGetProviderCategoriesDigestFinished(arifmetika::Client::ErrorType result);
    void signalGetTerminalInfoFinished(arifmetika::Client::ErrorType result);
    void signalGetPaymentTemplatesFinished(arifmetika::Client::ErrorType result);
    void signalCreatePaymentTemplateFinished(arifmetika::Client::ErrorType result);
    void signalDeletePaymentTemplateFinished(arifmetika::Client::ErrorType result);
    void signalCreatePaymentFinished(arifmetika::Client::ErrorType result);
    void signalCommitPaymentFinished(arifmetika::Client::ErrorType result);
    void signalGetPaymentStateFinished(arifmetika::Client::ErrorType result);
    void signalGetMobileOperatorFinished(arifmetika::Client::ErrorType result);
    void signalGetPaymentFeeFinished(arifmetika::Client::ErrorType result);
    void signalCreateCustomerSpaceFinished(arifmetika::Client::ErrorType result);

private slots:
    void slotReplyGetProviders();
    void slotReplyGetProvidersDigest();
    void slotReplyGetProviderCategories();
    void slotReplyGetProviderCategoriesDigest();
    void slotReplyGetTerminalInfo();
    void slotReplyGetPaymentTemplates();
    void slotReplyCreatePaymentTemplate();
    void slotReplyDeletePaymentTemplate();
    void slotReplyCreatePayment();
    void slotReplyCommitPayment();
    void slotReplyGetPaymentState();
    void slotReplyGetMobileOperator();
    void slotReplyGetPaymentFee();
    void slotReplyCreateCustomerSpace();
    void slotTimeout();
    void slotSslErrors(QNetworkReply *reply, const QList<QSslError> &errors);

private:
    using ReplySlot = void (Client::*)();
    using Reader = ErrorType (Client::*)(const QVariant &value);

    bool refusedAsBusy() const;
    bool start(const RestRequest &request, ReplySlot slot);
    void sendRequest(RestRequest::Method method, const QUrl &url, const QByteArray &body);
    ErrorType readReply(QByteArray &body);
    QVariant parseJson(const QByteArray &body);
    ErrorType parseErrorBody(const QString &errorCode, const QVariant &value);
    // The reply of an operation that reads data: body parsed, reader run.
    ErrorType readData(Reader reader);
    void readPaymentReply(ErrorType &outcome, ErrorType &reader);
    void detachRelay();
    void writeLog(const QString &record) const;
    QString masked(const QString &text) const;

    ErrorType readProviders(const QVariant &value);
    ErrorType readProviderCategories(const QVariant &value);
    ErrorType readProvidersDigest(const QVariant &value);
    ErrorType readProviderCategoriesDigest(const QVariant &value);
    ErrorType readTerminalInfo(const QVariant &value);
    ErrorType readPaymentTemplates(const QVariant &value);
    ErrorType readMobileOperator(const QVariant &value);
    ErrorType readFee(const QVariant &value);
    ErrorType readPaymentState(const QVariant &value);

    qint32 m_terminalId = 0;
    QString m_logPath;
    HttpExchange m_http;
    QPointer<QNetworkReply> m_reply;
    QUrl m_baseUrl;
    QList<Provider> m_providers;
    QString m_providersDigest;
    QList<ProviderCategory> m_providerCategories;
    QString m_providerCategoriesDigest;
    TerminalInfo m_terminalInfo;
    QList<PaymentTemplate> m_paymentTemplates;
    PaymentState m_paymentState;
    QString m_mobileOperatorProviderId;
    double m_fee = 0;
    QString m_errorText;
    qint64 m_requestedPaymentId = -1;
    PaymentAnswer m_paymentAnswer = NotAnswered;
    QString m_customerCode; // of the pending request; masked in the log
    QMetaObject::Connection m_relay;
};

} // namespace arifmetika
