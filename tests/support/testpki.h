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
    bool makeCa(const QString &name)
    {
        return run({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                    QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                    QStringLiteral("-keyout"), file(name + ".key"), QStringLiteral("-out"), file(name + ".pem"),
                    QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=%1").arg(name)});
    }
    // A server certificate for the subject alternative name ("IP:127.0.0.1",
    // "DNS:localhost"), signed by ca.
    bool makeServer(const QString &name, const QString &ca, const QString &altName)
    {
        return makeSigned(name, ca,
                          QStringLiteral("subjectAltName=%1\nextendedKeyUsage=serverAuth\n").arg(altName).toUtf8());
    }
    // A certificate a client shows to a server that asks for one.
    bool makeClient(const QString &name, const QString &ca)
    {
        return makeSigned(name, ca, QByteArrayLiteral("extendedKeyUsage=clientAuth\n"));
    }
    QString file(const QString &name) const { return m_dir.file(name); }
    QString certificate(const QString &name) const { return file(name + ".pem"); }
    QString key(const QString &name) const { return file(name + ".key"); }

private:
    bool makeSigned(const QString &name, const QString &ca, const QByteArray &extensions)
    {
        if (!writeAll(file(name + ".ext"), extensions))
            return false;
        return run({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                    QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                    file(name + ".key"), QStringLiteral("-out"), file(name + ".csr"), QStringLiteral("-subj"),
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
