/*
 * Keeps a sorted map of text pairs and turns it into lines of text and back. Keys get the same
 * white space clean-up when stored, looked up and parsed, so padding does not hide a key, while
 * values are stored untouched. Bytes go through the block's codec in both directions unless
 * serialize is given another name.
 */
#include "cardpayment/paramblock.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>

ParamBlock::ParamBlock(const QString &codecName)
    : codecName(codecName)
{
}

int ParamBlock::setValue(const QString &key, const QString &value)
{
    values.insert(key.simplified(), value);
    return values.size();
}

bool ParamBlock::value(QString &text, const QString &key) const
{
    const auto it = values.constFind(key.simplified());
    if (it == values.constEnd())
        return false;
    text = it.value();
    return true;
}

QByteArray ParamBlock::serialize(const QString &name) const
{
    QString text;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        text += QStringLiteral("%1=%2%3").arg(it.key(), it.value(), QStringLiteral("\r\n"));
    // An unknown codec name falls back to Latin-1 here and in parseBytes.
    QTextCodec *codec = QTextCodec::codecForName((name.isEmpty() ? codecName : name).toLatin1());
    return codec ? codec->fromUnicode(text) : text.toLatin1();
}

int ParamBlock::parse(const QString &text)
{
    values.clear();
    static const QRegularExpression lineBreak(QStringLiteral("(\\r\\n|\\n|\\r)"));
    for (const QString &line : text.split(lineBreak, Qt::SkipEmptyParts)) {
        // Only exactly two non-empty pieces count: "A=1" is stored, "A=" and "A=1=2" are skipped.
        const QStringList parts = line.split(QLatin1Char('='), Qt::SkipEmptyParts);
        if (parts.size() == 2)
            values.insert(parts.at(0).simplified(), parts.at(1));
    }
    return values.size();
}

int ParamBlock::parseBytes(const QByteArray &bytes)
{
    QTextCodec *codec = QTextCodec::codecForName(codecName.toLatin1());
    return parse(codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes));
}
