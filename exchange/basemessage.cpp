/*
 * Builds the XML replies of the notify service and turns them into bytes. A constructor passes the
 * root name to BaseMessage and puts its texts into the shared key-sorted map, and toXml() later
 * writes both out. A message is complete once constructed, so toXml() can be called at once, more
 * than once, and through a BaseMessage reference.
 */
#include "exchange/basemessage.h"

#include <QXmlStreamWriter>

namespace exchange {

BaseMessage::~BaseMessage() = default;

QByteArray BaseMessage::toXml() const
{
    // The writer appends straight into this array through the pointer, so the array has to be
    // declared first and outlive the writer.
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    // Set before the document starts, because the XML declaration names the encoding.
    writer.setCodec("UTF-8");
    writer.writeStartDocument();
    // With an empty name the result is the declaration alone; the entries are skipped too, as they
    // have no root to stand in.
    if (!m_name.isEmpty()) {
        writer.writeStartElement(m_name);
        // Attributes must follow the start element directly, before the first child is written.
        writer.writeAttribute(QStringLiteral("version"), QString());
        // The map decides the order, not the setEntry() calls: PosStateMessage sets addInfoHash
        // last, yet it is written first. An entry with an empty value still gets its element.
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
            writer.writeTextElement(it.key(), it.value());
        writer.writeEndElement();
    }
    writer.writeEndDocument();
    return bytes;
}

PongMessage::PongMessage() : BaseMessage(QStringLiteral("pong")) {}

JoinSuccessMessage::JoinSuccessMessage() : BaseMessage(QStringLiteral("joinSuccess"))
{
    setEntry(QStringLiteral("note"), QStringLiteral("Join success."));
}

DisconnectSuccessMessage::DisconnectSuccessMessage() : BaseMessage(QStringLiteral("disconnectSuccess"))
{
    setEntry(QStringLiteral("note"), QStringLiteral("Disconnect success."));
}

// All eight parameters are strings, so swapped arguments compile unnoticed. Empty ones are written
// as empty elements, not left out.
PosStateMessage::PosStateMessage(const QString &connectionString, const QString &posNumber,
                                 const QString &posVersion, const QString &usersHash, const QString &dataHash,
                                 const QString &pictureHash, const QString &optionsHash,
                                 const QString &addInfoHash)
    : BaseMessage(QStringLiteral("posState"))
{
    setEntry(QStringLiteral("connectionString"), connectionString);
    setEntry(QStringLiteral("posNumber"), posNumber);
    setEntry(QStringLiteral("posVersion"), posVersion);
    setEntry(QStringLiteral("usersHash"), usersHash);
    setEntry(QStringLiteral("dataHash"), dataHash);
    setEntry(QStringLiteral("pictureHash"), pictureHash);
    setEntry(QStringLiteral("optionsHash"), optionsHash);
    setEntry(QStringLiteral("addInfoHash"), addInfoHash);
}

// This reply and the next three carry the same single hash entry; only the root name tells which
// data is confirmed.
NewDataReceiveSuccessMessage::NewDataReceiveSuccessMessage(const QString &hash)
    : BaseMessage(QStringLiteral("newDataReceiveSuccess"))
{
    setEntry(QStringLiteral("hash"), hash);
}

NewAuthDataReceiveSuccessMessage::NewAuthDataReceiveSuccessMessage(const QString &hash)
    : BaseMessage(QStringLiteral("newAuthDataReceiveSuccess"))
{
    setEntry(QStringLiteral("hash"), hash);
}

NewImgDataReceiveSuccessMessage::NewImgDataReceiveSuccessMessage(const QString &hash)
    : BaseMessage(QStringLiteral("newImgDataReceiveSuccess"))
{
    setEntry(QStringLiteral("hash"), hash);
}

NewPosOptionsReceiveSuccessMessage::NewPosOptionsReceiveSuccessMessage(const QString &hash)
    : BaseMessage(QStringLiteral("newPosOptionsReceiveSuccess"))
{
    setEntry(QStringLiteral("hash"), hash);
}

// No entries: the root element with its version attribute is the whole reply.
NewPosUpdateReceiveSuccessMessage::NewPosUpdateReceiveSuccessMessage()
    : BaseMessage(QStringLiteral("newPosUpdateReceiveSuccess"))
{
}

ReferenceOptionsMessage::ReferenceOptionsMessage(const QString &token)
    : BaseMessage(QStringLiteral("referenceOptions"))
{
    setEntry(QStringLiteral("token"), token);
}

PosOptionsMessage::PosOptionsMessage(const QString &token) : BaseMessage(QStringLiteral("posOptions"))
{
    setEntry(QStringLiteral("token"), token);
}

ShiftMessage::ShiftMessage(const QString &token) : BaseMessage(QStringLiteral("shift"))
{
    setEntry(QStringLiteral("token"), token);
}

FailureMessage::FailureMessage(const QString &message, const QString &note, qint64 code, const QString &type,
                               const QString &stack)
    : BaseMessage(QStringLiteral("generalFailure"))
{
    setEntry(QStringLiteral("exeptionMessage"), message);
    if (!note.isEmpty())
        setEntry(QStringLiteral("note"), note);
    // Zero stands for "no code", so a code of 0 is not written. With message "x" and code 5 the
    // reply holds code, then exeptionMessage, in key order.
    if (code != 0)
        setEntry(QStringLiteral("code"), QString::number(code));
    if (!type.isEmpty())
        setEntry(QStringLiteral("exeptionType"), type);
    if (!stack.isEmpty())
        setEntry(QStringLiteral("exeptionStack"), stack);
}

} // namespace exchange
