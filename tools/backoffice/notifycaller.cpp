/*
 * Builds XML messages for the service and delivers them through the generated proxy. The builders
 * only return bytes; call() sends them over a fresh proxy each time, so calls share just the
 * endpoint and the timeout.
 */
#include "notifycaller.h"

#include "soapVendraLocalServiceBindingProxy.h"

namespace backoffice {

NotifyCaller::NotifyCaller(const QString &endpoint, int timeoutSeconds)
    : m_endpoint(endpoint.toUtf8())
    , m_timeout(timeoutSeconds)
{
}

NotifyCaller::Reply NotifyCaller::call(const QByteArray &message) const
{
    VendraLocalServiceBindingProxy proxy(m_endpoint.constData(), SOAP_C_UTFSTRING | SOAP_XML_STRICT);
    // Each limit covers its own phase, so a whole call can last longer than m_timeout seconds.
    proxy.soap->connect_timeout = m_timeout;
    proxy.soap->recv_timeout = m_timeout;
    proxy.soap->send_timeout = m_timeout;
    vls__notifyResponse response;
    Reply reply;
    reply.error = proxy.notify(message.toStdString(), response);
    // The service's code and text are filled in only after a successful exchange, so check error
    // before reading them.
    if (reply.error == SOAP_OK) {
        reply.errCode = response.errCode;
        reply.message = QByteArray::fromStdString(response.message);
    }
    proxy.destroy();
    return reply;
}

QByteArray NotifyCaller::join(const QByteArray &connectionString, const QByteArray &ip, quint16 port,
                              int needReferenceOptions)
{
    QByteArray children = "<connectionString>" + connectionString.toBase64() + "</connectionString>"
        + "<version>1.1.0.0</version><ip>" + ip + "</ip><port>" + QByteArray::number(port) + "</port>";
    // A negative value leaves the element out altogether, while 0 is sent as an explicit 0.
    if (needReferenceOptions >= 0)
        children += "<needReferenceOptions>" + QByteArray::number(needReferenceOptions) + "</needReferenceOptions>";
    return message("joinTheDarkSide", children);
}

QByteArray NotifyCaller::newFile(const QByteArray &name, const QByteArray &ip, quint16 port, const QByteArray &token)
{
    // The caller's name becomes the root element, so it must be a valid XML name.
    return message(name, "<ip>" + ip + "</ip><port>" + QByteArray::number(port) + "</port><token>" + token
                             + "</token>");
}

QByteArray NotifyCaller::message(const QByteArray &name, const QByteArray &children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + name + " version=\"1.0\">" + children + "</" + name + ">";
}

} // namespace backoffice
