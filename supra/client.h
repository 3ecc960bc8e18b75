#pragma once

#include "supra/request.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace supra {

// One exchange at a time with the Supra points service over TCP: the
// request frame, the reply frame and the commit that accepts or rejects
// the reply. Each exchange ends with one signalFinished (a time-out adds a
// second, which the dialogue ignores).
class Client : public QObject
{
    Q_OBJECT

public:
    explicit Client(QObject *parent = nullptr);
    ~Client() override;

    void setAddress(const QHostAddress &address) { m_address = address; }
    void setPort(quint16 port) { m_port = port; }
    void setTimeout(int milliseconds) { m_timer.setInterval(milliseconds); }
    // The most a payment reply may authorize; a reply outside 0 .. limit is
    // rejected. Balance and refund replies are not bounded.
    void setAuthLimit(const CashCurrency &limit) { m_authLimit = limit; }

    void setRequest(const Request &request);
    void startExchange();
    void cancel();

    QString errorText() const { return m_errorText; }
    Reply reply() const { return m_reply; }
    // What the socket holds unread: a reply frame at most, nothing once the
    // commit is out.
    qint64 unreadBytes() const;
    Request request() const { return m_request; }
    int timeout() const { return m_timer.interval(); }

signals:
    void signalFinished(supra::ErrorType result);
    void signalSendCommit(bool result);

private slots:
    void slotSendRequest();
    void slotReadData();
    void slotSendCommit(bool result);
    void slotTimeout();
    void slotSocketError(QAbstractSocket::SocketError error);

private:
    void disconnectExchange();
    // After the commit the connection stays open; what the service sends
    // on it then is dropped as it comes.
    void dropLateData();
    void finish(ErrorType result);
    void failFrame();

    QTcpSocket *m_socket;
    QHostAddress m_address;
    quint16 m_port = 0;
    QTimer m_timer;
    qint32 m_expectedLength = 0;
    Request m_request;
    Reply m_reply;
    QString m_errorText;
    CashCurrency m_authLimit;
    QList<QMetaObject::Connection> m_exchange;
    QMetaObject::Connection m_afterCommit;
    bool m_deferReports = false;
};

} // namespace supra

Q_DECLARE_METATYPE(supra::ErrorType)
