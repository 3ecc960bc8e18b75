#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QUdpSocket>

class QXmlStreamReader;

// Discovery of the back office by UDP multicast: joins the group, announces
// the desk's notify service when it starts and stops, and hears the
// service's announcements. Packets: "LXBM1.0", a zero byte, an int32 length
// (little-endian), that many bytes of UTF-8 XML.
class MulticastServer : public QObject
{
    Q_OBJECT

public:
    explicit MulticastServer(QObject *parent = nullptr);

    void setPosNumber(int number) { m_posNumber = number; }
    void setPosVersion(const QString &version) { m_posVersion = version; }
    void setConnectionString(const QString &connectionString) { m_connectionString = connectionString; }
    void setGroupAddress(const QHostAddress &address) { m_groupAddress = address; }
    void setListenPort(quint16 port) { m_listenPort = port; }
    void setOutPort(quint16 port) { m_outPort = port; }
    // The protocol carries no credential: only these senders are heard.
    // Empty hears anyone.
    void setAllowedSenders(const QList<QHostAddress> &senders) { m_allowedSenders = senders; }

    int posNumber() const { return m_posNumber; }
    QString posVersion() const { return m_posVersion; }
    QString connectionString() const { return m_connectionString; }
    QHostAddress groupAddress() const { return m_groupAddress; }
    quint16 listenPort() const { return m_listenPort; }
    quint16 outPort() const { return m_outPort; }

    // Strictly between 224.0.0.0 and 239.255.255.255.
    static bool isValidGroupAddress(const QHostAddress &address);
    // Frames one message.
    static QByteArray packet(const QByteArray &message);

    // Joins the group on the interface of that address ("" or "0.0.0.0":
    // any interface).
    bool bind(const QString &interfaceAddress);
    bool sendStartMessage();
    bool sendStopMessage();
    bool writeData(const QByteArray &packet);
    bool parseData(const QByteArray &datagram);

    QByteArray startMessage() const;
    QByteArray stopMessage() const;

public slots:
    void readData();

signals:
    void signalServiceStarted(const QString &serverConnectionString, const QString &host, quint16 port);

private:
    QUdpSocket m_socket;
    int m_posNumber = 1;
    QString m_posVersion;
    QString m_connectionString;
    QHostAddress m_groupAddress{QStringLiteral("239.0.0.222")};
    quint16 m_listenPort = 1941;
    quint16 m_outPort = 1945;
    QList<QHostAddress> m_allowedSenders;

    void readMessage(QXmlStreamReader &reader);
    bool setSocketOptions(const QString &interfaceAddress);
};
