#include "soap/clienttls.h"

#include "soap/ownerplugin.h"

#include <QSslSocket>

#include <openssl/crypto.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace soapservices {

namespace {

const char kPluginId[] = "vendra-client-tls";

using Plugin = OwnerPlugin<kPluginId>;

constexpr unsigned short kFlags =
    SOAP_SSL_REQUIRE_SERVER_AUTHENTICATION | SOAP_TLSv1_2 | SOAP_TLSv1_3 | SOAP_SSL_NO_DEFAULT_CA_PATH;

// Qt and gSOAP share the process's one OpenSSL: a root Qt has parsed is
// added as it is. Were they two builds, its DER is read again here.
void addRoot(X509_STORE *store, const QSslCertificate &root)
{
    static const bool sameLibrary = QSslSocket::sslLibraryVersionNumber() == long(OpenSSL_version_num());
    if (sameLibrary && root.handle()) {
        X509_STORE_add_cert(store, static_cast<X509 *>(root.handle()));
        return;
    }
    const QByteArray der = root.toDer();
    const auto *bytes = reinterpret_cast<const unsigned char *>(der.constData());
    if (X509 *parsed = d2i_X509(nullptr, &bytes, der.size())) {
        X509_STORE_add_cert(store, parsed);
        X509_free(parsed);
    }
}

} // namespace

void ClientTls::attach(struct soap *soap, Roots roots)
{
    m_roots = std::move(roots);
    Plugin::attach(soap, this);
    m_fsslauth = soap->fsslauth;
    soap->fsslauth = &ClientTls::hookTlsSetUp;
    // Only the settings: the set-up this would run now waits for the call.
    m_attaching = true;
    soap_ssl_client_context(soap, kFlags, nullptr, nullptr, nullptr, nullptr, nullptr);
    m_attaching = false;
}

ClientTls *ClientTls::of(struct soap *soap)
{
    return Plugin::of<ClientTls>(soap);
}

int ClientTls::hookTlsSetUp(struct soap *soap)
{
    ClientTls *self = of(soap);
    if (self->m_attaching)
        return SOAP_OK;
    const int result = self->m_fsslauth(soap);
    if (result != SOAP_OK || !soap->ctx)
        return result;
    X509_STORE *store = SSL_CTX_get_cert_store(soap->ctx);
    if (self->m_roots) {
        for (const QSslCertificate &root : self->m_roots())
            addRoot(store, root);
    }
    return SOAP_OK;
}

} // namespace soapservices
