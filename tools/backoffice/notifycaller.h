#pragma once

#include <QByteArray>
#include <QString>

namespace backoffice {

// The back office's side of the desk's notify service: one call of the
// generated notify proxy per message, and the messages it sends.
class NotifyCaller
{
public:
    struct Reply
    {
        // The SOAP runtime's code (0 when the call went through).
        int error = 0;
        int errCode = 0;
        QByteArray message;
    };

    explicit NotifyCaller(const QString &endpoint, int timeoutSeconds = 10);

    Reply call(const QByteArray &message) const;

    // "joinTheDarkSide" naming the PosService and the file server; a
    // negative needReferenceOptions leaves the element out.
    static QByteArray join(const QByteArray &connectionString, const QByteArray &ip, quint16 port,
                           int needReferenceOptions = -1);
    // "newData", "newAuthData", ...: a file waiting on the file server.
    static QByteArray newFile(const QByteArray &name, const QByteArray &ip, quint16 port, const QByteArray &token);
    // A message with the given children, written as they are.
    static QByteArray message(const QByteArray &name, const QByteArray &children = QByteArray());

private:
    QByteArray m_endpoint;
    int m_timeout;
};

} // namespace backoffice
