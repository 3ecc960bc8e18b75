/*
 * Announces the desk on a UDP multicast group and turns the service's start announcement into
 * signalServiceStarted. bind() reads the group and the listen port, so they are set before it; it
 * opens the socket, sets the multicast options and connects readData() last. Incoming bytes pass
 * through readData(), parseData() and readMessage(). Outgoing XML goes from startMessage() or
 * stopMessage() through packet() to writeData(), which refuses to send while the socket is
 * unbound. The root names sent differ from those understood on reading, so the desk's own messages
 * would be logged as an unknown type.
 */
#include "exchange/multicastserver.h"

#include "core/logwriter.h"
#include "exchange/exchangetext.h"

#include <QDataStream>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

const QString kCategory = QStringLiteral("exchange::MultiCastServer");
const QByteArray kTag = QByteArrayLiteral("LXBM1.0");
// The seven bytes of kTag plus the zero byte that packet() writes after them. The four length
// bytes that follow are not counted here, hence the kHeaderSize + 4 in parseData().
constexpr int kHeaderSize = 8;
// Protocol version on the root of every message the desk sends.
const QString kProtocolVersion = QStringLiteral("1.0.0.0");

// Empty text, a host name or an IPv6 address falls back to INADDR_ANY, which leaves the choice of
// interface to the system. QHostAddress gives the address in host byte order, while in_addr needs
// network order.
in_addr interfaceOf(const QString &address)
{
    in_addr result{};
    result.s_addr = htonl(INADDR_ANY);
    const QHostAddress host(address);
    if (!address.isEmpty() && host.protocol() == QAbstractSocket::IPv4Protocol)
        result.s_addr = htonl(host.toIPv4Address());
    return result;
}

} // namespace

MulticastServer::MulticastServer(QObject *parent)
    : QObject(parent)
{
    setObjectName(kCategory);
}

bool MulticastServer::isValidGroupAddress(const QHostAddress &address)
{
    if (address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    const quint32 value = address.toIPv4Address();
    return value > 0xE0000000u && value < 0xEFFFFFFFu;
}

QByteArray MulticastServer::packet(const QByteArray &message)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, and parseData() reads the length as
    // little-endian. A 5-byte message gives 8 + 4 + 5 = 17 bytes, with the length stored as 05 00
    // 00 00.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData(kTag.constData(), kTag.size());
    out << quint8(0) << qint32(message.size());
    // Raw, because the stream operator for QByteArray would put a second length of its own in
    // front of the bytes.
    out.writeRawData(message.constData(), message.size());
    return bytes;
}

bool MulticastServer::bind(const QString &interfaceAddress)
{
    const QString source = QStringLiteral("MulticastServer::bind");
    if (!isValidGroupAddress(m_groupAddress)) {
        logWarning(kCategory, QStringLiteral("Указан некорректный мультикаст адрес: %1").arg(m_groupAddress.toString()),
                   source);
        return false;
    }
    // A second call while bound returns false and leaves the working socket and its group
    // membership as they are.
    if (m_socket.state() == QAbstractSocket::BoundState) {
        logWarning(kCategory, QStringLiteral("Мультикаст сокет уже связан с адресом и портом."), source);
        return false;
    }
    // The sharing flags let other sockets on this machine listen on the same port.
    if (!m_socket.bind(QHostAddress::AnyIPv4, m_listenPort,
                       QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        logError(kCategory,
                 QStringLiteral("Не удалось связать мультикаст сокет с адресом и портом: (%1) %2")
                     .arg(int(m_socket.error()))
                     .arg(m_socket.errorString()),
                 source);
        return false;
    }
    // The options need a native descriptor, which exists only once the socket is bound. The signal
    // is connected after them, so no datagram is handled unless the group was joined.
    if (!setSocketOptions(interfaceAddress))
        return false;
    return bool(connect(&m_socket, &QUdpSocket::readyRead, this, &MulticastServer::readData));
}

// The chain stops at the first option the system refuses. Joining the group comes last, so a
// refusal of an earlier option means the group is not joined. The same interface serves for
// sending (IP_MULTICAST_IF) and for membership.
bool MulticastServer::setSocketOptions(const QString &interfaceAddress)
{
    const int fd = int(m_socket.socketDescriptor());
    const int loop = 1;
    // One hop: the datagrams do not pass a router and stay in the local network.
    const int ttl = 1;
    const in_addr iface = interfaceOf(interfaceAddress);
    ip_mreq membership{};
    membership.imr_multiaddr.s_addr = htonl(m_groupAddress.toIPv4Address());
    membership.imr_interface = iface;
    return setsockopt(fd, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop) == 0
        && setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl) == 0
        && setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &iface, sizeof iface) == 0
        && setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) == 0;
}

namespace {

// One message of the desk: the root with the protocol version, then one text
// element per child, in order.
QByteArray message(const QString &root, const QList<QPair<QString, QString>> &children)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument(QStringLiteral("1.0"), true);
    writer.writeStartElement(root);
    // The attribute has to follow the start tag at once; after the first child is written the
    // writer can no longer add it to the root.
    writer.writeAttribute(QStringLiteral("version"), kProtocolVersion);
    for (const auto &child : children)
        writer.writeTextElement(child.first, child.second);
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml;
}

} // namespace

// Only the connection string is Base64 text; the other values go as plain element text, which the
// XML writer escapes. The desk number and version are read at the time of the call, so later
// changes to them show up in the next announcement.
QByteArray MulticastServer::startMessage() const
{
    return message(QStringLiteral("vendraLocalServiceStarted"),
                   {{QStringLiteral("connectionString"), exchange::encodeBase64Text(m_connectionString)},
                    {QStringLiteral("posNumber"), QString::number(m_posNumber)},
                    {QStringLiteral("posVersion"), m_posVersion},
                    {QStringLiteral("platform"), QStringLiteral("Win")}});
}

QByteArray MulticastServer::stopMessage() const
{
    return message(QStringLiteral("vendraLocalServiceStoped"), {{QStringLiteral("posNumber"), QString::number(m_posNumber)}});
}

bool MulticastServer::sendStartMessage()
{
    const QByteArray message = startMessage();
    logDebug(kCategory, QStringLiteral("Сообщение о запуске кассы сформировано."),
             QStringLiteral("MulticastServer::sendStartMessage"));
    return writeData(packet(message));
}

bool MulticastServer::sendStopMessage()
{
    const QByteArray message = stopMessage();
    logDebug(kCategory, QStringLiteral("Сообщение об остановке кассы сформировано."),
             QStringLiteral("MulticastServer::sendStopMessage"));
    return writeData(packet(message));
}

// Takes bytes already framed by packet() and adds nothing to them. The group and the out port are
// read here, at each send.
bool MulticastServer::writeData(const QByteArray &packet)
{
    const QString source = QStringLiteral("MulticastServer::writeData");
    if (m_socket.state() != QAbstractSocket::BoundState) {
        logError(kCategory, QStringLiteral("Мультикаст сокет ещё не связан с адресом и портом."), source);
        return false;
    }
    // An error returns -1, which differs from the size as well, so one comparison covers both a
    // failure and a short write.
    if (m_socket.writeDatagram(packet, m_groupAddress, m_outPort) != packet.size()) {
        logError(kCategory,
                 QStringLiteral("Не удалось послать мультикаст сообщение: (%1) %2")
                     .arg(int(m_socket.error()))
                     .arg(m_socket.errorString()),
                 source);
        return false;
    }
    logDebug(kCategory, QStringLiteral("Мультикаст сообщение успешно отправлено."), source);
    return true;
}

// Handles one datagram per call. The buffer is sized from the pending datagram; a size of -1
// becomes 0 through qMax, so the array length cannot be negative.
void MulticastServer::readData()
{
    const QString source = QStringLiteral("MulticastServer::readData");
    if (!m_socket.hasPendingDatagrams())
        return;
    QByteArray datagram(int(qMax<qint64>(m_socket.pendingDatagramSize(), 0)), '\0');
    QHostAddress sender;
    const qint64 read = m_socket.readDatagram(datagram.data(), datagram.size(), &sender);
    if (read < 0) {
        logError(kCategory,
                 QStringLiteral("Не удалось получить данные из мультикаст сокета: (%1) %2")
                     .arg(int(m_socket.error()))
                     .arg(m_socket.errorString()),
                 source);
        return;
    }
    datagram.truncate(int(read));
    // The sender is compared before parsing, so a dropped packet neither reaches the XML reader
    // nor raises a signal. The comparison is by address alone; the sender's port plays no part.
    if (!m_allowedSenders.isEmpty() && !m_allowedSenders.contains(sender)) {
        logWarning(kCategory,
                   QStringLiteral("Мультикаст пакет от %1 отброшен: отправитель не входит в список разрешённых.")
                       .arg(sender.toString()),
                   source);
        return;
    }
    logDebug(kCategory, QStringLiteral("Получен мультикаст пакет размером %1 байт.").arg(read), source);
    parseData(datagram);
}

// Returns whether the frame and its XML could be read, not whether the message was known: an
// unknown root is logged and skipped without a reader error, so it still gives true. The signal,
// if there is one, has been emitted before this returns.
bool MulticastServer::parseData(const QByteArray &datagram)
{
    const QString source = QStringLiteral("MulticastServer::parseData");
    if (datagram.size() < kHeaderSize) {
        logError(kCategory, QStringLiteral("Ошибка чтения заголовка пакета."), source);
        return false;
    }
    QDataStream in(datagram);
    in.setByteOrder(QDataStream::LittleEndian);
    in.skipRawData(kHeaderSize);
    qint32 length = -1;
    in >> length;
    // The length is believed only as far as the datagram goes.
    const qint64 left = datagram.size() - kHeaderSize - 4;
    // For a 20-byte datagram left is 20 - 8 - 4 = 8, so lengths 0 to 8 are accepted and 9 is
    // refused. With 8 to 11 bytes the length itself is cut short and the stream status reports it.
    // Bytes beyond the stated length are ignored.
    if (in.status() != QDataStream::Ok || length < 0 || length > left) {
        logError(kCategory, QStringLiteral("Ошибка чтения xml-данных."), source);
        return false;
    }
    QXmlStreamReader reader(datagram.mid(kHeaderSize + 4, length));
    readMessage(reader);
    if (reader.hasError()) {
        logError(kCategory,
                 QStringLiteral("Ошибка разбора xml-сообщения: %1, имя %2.").arg(reader.errorString(), reader.name().toString()),
                 source);
        return false;
    }
    return true;
}

// Collects the values first and acts on them after the root has been read to its end. Missing
// elements keep their defaults: "Unknown" versions, empty texts and port 0.
void MulticastServer::readMessage(QXmlStreamReader &reader)
{
    const QString source = QStringLiteral("MulticastServer::readMessage");
    QString protocolVersion = QStringLiteral("Unknown");
    QString serviceVersion = QStringLiteral("Unknown");
    QString connectionString;
    QString address;
    quint16 port = 0;
    if (!reader.readNextStartElement())
        return;
    const QString root = reader.name().toString();
    const bool started = root == QLatin1String("vendraServiceStarted");
    if (!started && root != QLatin1String("vendraServiceStoped")) {
        logWarning(kCategory, QStringLiteral("Получен неизвестный тип оповещения: %1.").arg(root), source);
        reader.skipCurrentElement();
        return;
    }
    logDebug(kCategory,
             started ? QStringLiteral("Получено оповещение о начале работы сервиса.")
                     : QStringLiteral("Получено оповещение о завершении работы сервиса."),
             source);
    if (reader.attributes().hasAttribute(QStringLiteral("version")))
        protocolVersion = reader.attributes().value(QStringLiteral("version")).toString();
    while (reader.readNextStartElement()) {
        const QStringRef name = reader.name();
        if (name == QLatin1String("connectionString")) {
            // Decoded with the system's local 8-bit encoding after the Base64 step.
            connectionString = QString::fromLocal8Bit(QByteArray::fromBase64(reader.readElementText().toUtf8()));
        } else if (name == QLatin1String("version")) {
            serviceVersion = reader.readElementText();
        } else if (started && name == QLatin1String("ip")) {
            address = reader.readElementText();
        } else if (started && name == QLatin1String("port")) {
            bool ok = false;
            // toUShort fails above 65535, so "70000" gives port 0, the same as text that is no
            // number. The address and port are read for a start only; in a stop message they fall
            // to the skipping branch.
            const ushort value = reader.readElementText().toUShort(&ok, 10);
            port = ok ? value : 0;
        } else {
            reader.skipCurrentElement();
        }
    }
    // XML that breaks off halfway must not announce a service with half its values. parseData()
    // sees the same reader error and logs it.
    if (reader.hasError())
        return;
    if (started) {
        logDebug(kCategory,
                 QStringLiteral("версия протокола: %1; версия сервиса: %2; строка подключения: %3; адрес: %4; порт: %5")
                     .arg(protocolVersion, serviceVersion, connectionString, address)
                     .arg(port),
                 source);
        emit signalServiceStarted(connectionString, address, port);
    } else {
        logDebug(kCategory,
                 QStringLiteral("версия протокола: %1; версия сервиса: %2; строка подключения: %3")
                     .arg(protocolVersion, serviceVersion, connectionString),
                 source);
    }
}
