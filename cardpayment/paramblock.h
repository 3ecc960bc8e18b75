#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// A block of key=value text lines, the request and response form of the
// TrSys terminal library. Keys are kept sorted (case-sensitive), so a
// serialised block always lists them in that order.
class ParamBlock
{
public:
    explicit ParamBlock(const QString &codecName);
    virtual ~ParamBlock() = default;

    // The key with its white space simplified; returns the number of keys.
    int setValue(const QString &key, const QString &value);
    // False when the key is absent; the value comes as stored.
    bool value(QString &text, const QString &key) const;
    // "key=value\r\n" per key in the named codec (the block's without a name).
    virtual QByteArray serialize(const QString &codecName = QString()) const;
    // Replaces the keys by those of the text's "key=value" lines; other
    // lines are ignored. Returns the number of keys.
    int parse(const QString &text);
    int parseBytes(const QByteArray &bytes);
    void clear() { values.clear(); }
    int count() const { return values.size(); }

private:
    QString codecName;
    QMap<QString, QString> values;
};
