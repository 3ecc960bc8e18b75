#pragma once

#include "support/testsupport.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// Certificate authorities and the server and client certificates they sign,
// made with openssl in one scratch folder. Every file is "<name>.pem" (the
// certificate) with "<name>.key" (its key, unencrypted).
class TestPki
{
public:
    enum class KeyKind { Ec, Rsa };

    bool makeCa(const QString &name) { return makeSelfSigning(name, QStringList()); }
    // A server certificate for the subject alternative name ("IP:127.0.0.1",
    // "DNS:localhost"), signed by ca.
    bool makeServer(const QString &name, const QString &ca, const QString &altName, KeyKind kind = KeyKind::Ec)
    {
        return makeSigned(name, ca,
                          QStringLiteral("subjectAltName=%1\nextendedKeyUsage=serverAuth\n").arg(altName).toUtf8(),
                          kind);
    }
    // A server certificate for the subject alternative name that signs
    // itself: no authority stands behind it.
    bool makeSelfSigned(const QString &name, const QString &altName)
    {
        return makeSelfSigning(name, {QStringLiteral("-addext"), QStringLiteral("subjectAltName=%1").arg(altName)});
    }

    // A certificate a client shows to a server that asks for one.
    bool makeClient(const QString &name, const QString &ca, KeyKind kind = KeyKind::Ec)
    {
        return makeSigned(name, ca, QByteArrayLiteral("extendedKeyUsage=clientAuth\n"), kind);
    }
    // "<out>.p12" holding name's certificate and key under the pass phrase,
    // with ca's certificate as its chain when given; options go to "openssl
    // pkcs12" as they are ("-legacy", "-nocerts", ...).
    bool makePkcs12(const QString &out, const QString &name, const QString &password, const QString &ca = QString(),
                    const QStringList &options = QStringList())
    {
        QStringList arguments{QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"),
                              file(name + ".pem"), QStringLiteral("-inkey"), file(name + ".key"),
                              QStringLiteral("-passout"), QStringLiteral("pass:") + password,
                              QStringLiteral("-out"), file(out + ".p12")};
        if (!ca.isEmpty())
            arguments << QStringLiteral("-certfile") << file(ca + ".pem");
        return run(arguments + options);
    }
    QString file(const QString &name) const { return m_dir.file(name); }
    QString certificate(const QString &name) const { return file(name + ".pem"); }
    QString key(const QString &name) const { return file(name + ".key"); }

private:
    bool makeSelfSigning(const QString &name, const QStringList &extensions)
    {
        return run(QStringList{QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                               QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                               QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                               QStringLiteral("-keyout"), file(name + ".key"), QStringLiteral("-out"),
                               file(name + ".pem"), QStringLiteral("-days"), QStringLiteral("2"),
                               QStringLiteral("-subj"), QStringLiteral("/CN=%1").arg(name)}
                   + extensions);
    }
    bool makeSigned(const QString &name, const QString &ca, const QByteArray &extensions,
                    KeyKind kind = KeyKind::Ec)
    {
        if (!writeAll(file(name + ".ext"), extensions))
            return false;
        const QStringList key = kind == KeyKind::Rsa
            ? QStringList{QStringLiteral("-newkey"), QStringLiteral("rsa:2048")}
            : QStringList{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                          QStringLiteral("ec_paramgen_curve:prime256v1")};
        return run(QStringList{QStringLiteral("req")} + key
                   + QStringList{QStringLiteral("-nodes"), QStringLiteral("-keyout"), file(name + ".key"),
                                 QStringLiteral("-out"), file(name + ".csr"), QStringLiteral("-subj"),
                                 QStringLiteral("/CN=%1").arg(name)})
            && run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), file(name + ".csr"),
                    QStringLiteral("-CA"), file(ca + ".pem"), QStringLiteral("-CAkey"), file(ca + ".key"),
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), file(name + ".pem"),
                    QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), file(name + ".ext")});
    }
    static bool run(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("openssl"), arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }

    ScratchDir m_dir;
};

} // namespace testsupport
