#pragma once

#include "arifmetika/customerauth.h"
#include "arifmetika/payment.h"
#include "arifmetika/paymenttemplate.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace arifmetika {

// One request of the service-payments system: method, path, query items
// in their order and the JSON body, before the transport sends it.
struct RestRequest
{
    enum Method { Get = 0, Post = 1, Delete = 2 };

    Method method = Get;
    QString path;
    QList<QPair<QString, QString>> query;
    QByteArray body;
    // The customer code the request carries, masked in the exchange log.
    QString customerCode;

    static QString methodText(Method method);

    static RestRequest getProviders(qint32 terminalId);
    static RestRequest getProvidersDigest(qint32 terminalId);
    static RestRequest getProviderCategories(qint32 terminalId);
    static RestRequest getProviderCategoriesDigest(qint32 terminalId);
    static RestRequest getTerminalInfo(qint32 terminalId);
    static RestRequest getPaymentTemplates(const CustomerAuth &customer);
    static RestRequest createPaymentTemplate(const CustomerAuth &customer, const PaymentTemplate &paymentTemplate);
    static RestRequest deletePaymentTemplate(const CustomerAuth &customer, qint64 templateId);
    // The payment to create: its template, amount and fee flag.
    static RestRequest createPayment(const CustomerAuth &customer, const Payment &payment);
    static RestRequest commitPayment(qint64 paymentId);
    static RestRequest getPaymentState(qint64 paymentId);
    static RestRequest getMobileOperator(qint32 terminalId, const QString &phoneNumber);
    static RestRequest getPaymentFee(qint32 terminalId, const FeeQuery &query);
    static RestRequest createCustomerSpace(const CustomerAuth &customer);

    // An amount in roubles exactly to the kopeck, without trailing zeros:
    // 12345.67, 1500, 99.9.
    static QString amountText(double roubles);
};

} // namespace arifmetika
