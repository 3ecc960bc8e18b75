/*
 * Points a UDP channel lent by the caller at its peer and sends text through it.
 */
#include "cashcontrol/abstractcashcontrolengine.h"

#include "core/udpchannel.h"

#include <QHostAddress>
#include <QTextCodec>

bool AbstractCashControlEngine::pointChannel(UdpChannel &channel, const QString &address, quint16 port)
{
    // QHostAddress parses literal IP addresses and looks no names up.
    channel.setPeerAddress(QHostAddress(address));
    channel.setPeerPort(port);
    return true;
}

bool AbstractCashControlEngine::sendText(UdpChannel &channel, const QString &text)
{
    QTextCodec *codec = QTextCodec::codecForName("IBM866");
    // Without a codec of that name the result is false and nothing is sent.
    return codec && channel.send(codec->fromUnicode(text));
}
