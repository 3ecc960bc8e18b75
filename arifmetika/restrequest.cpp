/*
 * Turns each operation of the payment service into a RestRequest value without sending anything.
 * The factories start from get() or post(), which set method, path and body, and then add query
 * items; deletion fills the fields itself. Where a customer is identified, the code goes both into
 * the query or body and into customerCode, which the log needs for masking. A new request that
 * carries a customer code must fill both places.
 */
#include "arifmetika/restrequest.h"

#include "core/json.h"

#include <QVariantList>
#include <QVariantMap>

#include <cmath>

namespace arifmetika {

namespace {

// Terminal 12 with the tail "/fee" gives "/terminals/12/fee"; without a tail the path names the
// terminal itself.
QString terminalPath(qint32 terminalId, const char *tail = "")
{
    return QStringLiteral("/terminals/%1%2").arg(terminalId).arg(QLatin1String(tail));
}

RestRequest get(const QString &path)
{
    RestRequest r;
    r.path = path;
    return r;
}

// The body is serialized here, so later changes to the variant do not reach the request.
RestRequest post(const QString &path, const QVariant &body, const QString &customerCode = QString())
{
    RestRequest r;
    r.method = RestRequest::Post;
    r.path = path;
    r.body = jsonSerializeBytes(body);
    r.customerCode = customerCode;
    return r;
}

// The field name depends on how the customer was identified; callers add their own fields to this
// object.
QVariantMap customerObject(const CustomerAuth &customer)
{
    QVariantMap m;
    m.insert(authMethodName(customer), customer.code);
    return m;
}

} // namespace

QString RestRequest::methodText(Method method)
{
    switch (method) {
    case Post: return QStringLiteral("POST");
    case Delete: return QStringLiteral("DELETE");
    case Get: break;
    }
    // Get and a value outside the enum both end here.
    return QStringLiteral("GET");
}

RestRequest RestRequest::getProviders(qint32 terminalId)
{
    RestRequest r = get(terminalPath(terminalId, "/providers"));
    r.query = {{QStringLiteral("templateProperties"), QStringLiteral("false")},
               {QStringLiteral("discardMnpAccountRanges"), QStringLiteral("true")}};
    return r;
}

RestRequest RestRequest::getProvidersDigest(qint32 terminalId)
{
    return get(terminalPath(terminalId, "/providersDigest"));
}

RestRequest RestRequest::getProviderCategories(qint32 terminalId)
{
    return get(terminalPath(terminalId, "/providerCategories"));
}

RestRequest RestRequest::getProviderCategoriesDigest(qint32 terminalId)
{
    return get(terminalPath(terminalId, "/providerCategoriesDigest"));
}

RestRequest RestRequest::getTerminalInfo(qint32 terminalId)
{
    return get(terminalPath(terminalId));
}

RestRequest RestRequest::getPaymentTemplates(const CustomerAuth &customer)
{
    RestRequest r = get(QStringLiteral("/paymentTemplatesAndSets"));
    r.query = {{authMethodName(customer), customer.code}};
    r.customerCode = customer.code;
    return r;
}

// The service takes a list, so the one template is wrapped in one. Name, amount and properties are
// left out when empty or not positive instead of being sent as blanks.
RestRequest RestRequest::createPaymentTemplate(const CustomerAuth &customer, const PaymentTemplate &t)
{
    QVariantMap m = customerObject(customer);
    m.insert(QStringLiteral("providerId"), t.providerId);
    if (!t.name.isEmpty())
        m.insert(QStringLiteral("name"), t.name);
    m.insert(QStringLiteral("accountNumber"), t.accountNumber);
    if (t.amount > 0)
        m.insert(QStringLiteral("amount"), t.amount);
    m.insert(QStringLiteral("isFeeIncluded"), t.isFeeIncluded);
    if (!t.propertyValues.isEmpty()) {
        QVariantList properties;
        for (const PropertyValue &v : t.propertyValues)
            properties.append(QVariantMap{{QStringLiteral("id"), v.id}, {QStringLiteral("value"), v.value}});
        m.insert(QStringLiteral("properties"), properties);
    }
    // A schedule goes out only when name, day and expiry date are all filled; if one is missing,
    // the template is created without a schedule.
    if (!t.scheduleName.isEmpty() && !t.scheduleDay.isEmpty() && !t.scheduleExpiryDate.isEmpty())
        m.insert(QStringLiteral("schedule"), QVariantMap{{QStringLiteral("name"), t.scheduleName},
                                                         {QStringLiteral("day"), t.scheduleDay},
                                                         {QStringLiteral("expiryDate"), t.scheduleExpiryDate}});
    return post(QStringLiteral("/paymentTemplates"), QVariantList{m}, customer.code);
}

RestRequest RestRequest::deletePaymentTemplate(const CustomerAuth &customer, qint64 templateId)
{
    RestRequest r;
    r.method = Delete;
    r.path = QStringLiteral("/paymentTemplates");
    r.query = {{authMethodName(customer), customer.code}, {QStringLiteral("templateId"), QString::number(templateId)}};
    r.customerCode = customer.code;
    return r;
}

RestRequest RestRequest::createPayment(const CustomerAuth &customer, const Payment &payment)
{
    QVariantMap m = customerObject(customer);
    m.insert(QStringLiteral("templateId"), payment.paymentTemplate.templateId);
    // Dividing by 100.0 and not by 100 keeps the kopecks: 150050 becomes 1500.5, not 1500.
    m.insert(QStringLiteral("amount"), payment.amount.value() / 100.0);
    m.insert(QStringLiteral("isFeeIncluded"), payment.provider.isFeeIncluded);
    return post(QStringLiteral("/paymentsFromTemplates"), QVariantList{m}, customer.code);
}

RestRequest RestRequest::commitPayment(qint64 paymentId)
{
    return post(QStringLiteral("/committedPayments"),
                QVariantMap{{QStringLiteral("paymentIds"), QVariantList{paymentId}}});
}

RestRequest RestRequest::getPaymentState(qint64 paymentId)
{
    RestRequest r = get(QStringLiteral("/payments/state"));
    r.query = {{QStringLiteral("id"), QString::number(paymentId)}};
    return r;
}

RestRequest RestRequest::getMobileOperator(qint32 terminalId, const QString &phoneNumber)
{
    // The phone number is part of the path, so it is also set as customerCode to be masked in the
    // log.
    RestRequest r = get(terminalPath(terminalId, "/mobileOperatorByPhoneNumber/") + phoneNumber);
    r.customerCode = phoneNumber;
    return r;
}

RestRequest RestRequest::getPaymentFee(qint32 terminalId, const FeeQuery &query)
{
    RestRequest r = get(terminalPath(terminalId, "/fee"));
    // Query items are text, so the amount goes through amountText() and the flag is spelled out.
    r.query = {{QStringLiteral("providerId"), query.providerId},
               {QStringLiteral("amount"), amountText(query.amount)},
               {QStringLiteral("isFeeIncluded"), query.isFeeIncluded ? QStringLiteral("true") : QStringLiteral("false")}};
    return r;
}

RestRequest RestRequest::createCustomerSpace(const CustomerAuth &customer)
{
    return post(QStringLiteral("/clientSpaces"), customerObject(customer), customer.code);
}

QString RestRequest::amountText(double roubles)
{
    // Rounding, not truncation: a product such as 12345.67 * 100 may fall just below the whole
    // number and would lose a kopeck.
    const qint64 kopecks = std::llround(roubles * 100.0);
    const qint64 whole = (kopecks < 0 ? -kopecks : kopecks);
    // The sign is written apart, because whole / 100 is 0 for amounts under a rouble: -0.5 gives
    // -50, then "-" and "0", in the end "-0.5".
    QString text = (kopecks < 0 ? QStringLiteral("-") : QString()) + QString::number(whole / 100);
    const int fraction = int(whole % 100);
    if (fraction != 0) {
        // Two digits keep 1.05 from turning into "1.5". One chop is enough, since the fraction is
        // not 0: 99.9 gives 9990, "99.90", then "99.9".
        text += QLatin1Char('.') + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        if (text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    return text;
}

} // namespace arifmetika
