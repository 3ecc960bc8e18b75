#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "support/testsupport.h"

// The scriptable MongoDB peer (tools/mongopeer) on 127.0.0.1 with an
// ephemeral port, run by the system interpreter for one test.
class MongoPeer
{
public:
    explicit MongoPeer(const QStringList &arguments = {});
    ~MongoPeer();

    bool started() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

    // One control line (see the peer's description); true once applied.
    bool control(const QByteArray &json);
    bool stop() { return control(R"({"stop": true})"); }
    // Stops the peer's process (SIGSTOP) and lets it go on (SIGCONT): its
    // sockets stay open and nothing answers meanwhile.
    bool freeze();
    bool thaw();

    // Every command received so far, as canonical extended JSON without the
    // driver's envelope ("$db", "$readPreference", "lsid", "$clusterTime").
    QStringList commands() const;
    // Those whose command name is name.
    QStringList commands(const QString &name) const;

    // The commands file's lines as the peer wrote them, envelope included.
    QStringList rawCommands() const;

    // Canonical extended JSON of a relaxed JSON text, for comparing with
    // commands().
    static QString canonical(const char *json);

private:
    testsupport::ScratchDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_frozen = false;
};
