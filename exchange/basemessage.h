#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace exchange {

// A reply of the notify service: a root element name and its entries, one
// text element each, written in ascending order of their keys.
class BaseMessage
{
public:
    virtual ~BaseMessage();

    QString name() const { return m_name; }
    QMap<QString, QString> entries() const { return m_entries; }

    // UTF-8 XML: the declaration, the root element with an empty "version"
    // attribute, the entries indented by four spaces.
    QByteArray toXml() const;

protected:
    explicit BaseMessage(const QString &name) : m_name(name) {}
    void setEntry(const QString &key, const QString &value) { m_entries.insert(key, value); }

private:
    QString m_name;
    QMap<QString, QString> m_entries;
};

// Every reply below fills only its name and entries.

class PongMessage : public BaseMessage
{
public:
    PongMessage();
};

class JoinSuccessMessage : public BaseMessage
{
public:
    JoinSuccessMessage();
};

class DisconnectSuccessMessage : public BaseMessage
{
public:
    DisconnectSuccessMessage();
};

class PosStateMessage : public BaseMessage
{
public:
    PosStateMessage(const QString &connectionString, const QString &posNumber, const QString &posVersion,
                    const QString &usersHash, const QString &dataHash, const QString &pictureHash,
                    const QString &optionsHash, const QString &addInfoHash);
};

class NewDataReceiveSuccessMessage : public BaseMessage
{
public:
    explicit NewDataReceiveSuccessMessage(const QString &hash);
};

class NewAuthDataReceiveSuccessMessage : public BaseMessage
{
public:
    explicit NewAuthDataReceiveSuccessMessage(const QString &hash);
};

class NewImgDataReceiveSuccessMessage : public BaseMessage
{
public:
    explicit NewImgDataReceiveSuccessMessage(const QString &hash);
};

class NewPosOptionsReceiveSuccessMessage : public BaseMessage
{
public:
    explicit NewPosOptionsReceiveSuccessMessage(const QString &hash);
};

class NewPosUpdateReceiveSuccessMessage : public BaseMessage
{
public:
    NewPosUpdateReceiveSuccessMessage();
};

class ReferenceOptionsMessage : public BaseMessage
{
public:
    explicit ReferenceOptionsMessage(const QString &token);
};

class PosOptionsMessage : public BaseMessage
{
public:
    explicit PosOptionsMessage(const QString &token);
};

class ShiftMessage : public BaseMessage
{
public:
    explicit ShiftMessage(const QString &token);
};

// "exeptionMessage" always; the others only when set.
class FailureMessage : public BaseMessage
{
public:
    FailureMessage(const QString &message, const QString &note = QString(), qint64 code = 0,
                   const QString &type = QString(), const QString &stack = QString());
};

} // namespace exchange
