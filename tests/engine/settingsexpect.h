#pragma once

// Reading what the start-up did with the settings: "current.ini" and the
// order of the keys in the log.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The "key = value" line of a section in current.ini, or a null text.
inline QString effective(const QByteArray &ini, const QString &section, const QString &key)
{
    const QString text = QString::fromUtf8(ini);
    const int start = text.indexOf(QStringLiteral("\n[%1]\n").arg(section));
    if (start < 0)
        return QString();
    const int end = text.indexOf(QStringLiteral("\n["), start + 1);
    const QString body = text.mid(start, end < 0 ? -1 : end - start);
    const QRegularExpression line(QStringLiteral("\n%1 = ([^\n]*)").arg(QRegularExpression::escape(key)));
    const QRegularExpressionMatch m = line.match(body);
    return m.hasMatch() ? m.captured(1) : QString();
}

struct Setting
{
    const char *section, *key, *value;
};

// Every (section, key) of the table has its value in current.ini.
template <size_t N>
void expectEffective(const QByteArray &ini, const Setting (&table)[N])
{
    for (const Setting &d : table)
        EXPECT_EQ(effective(ini, QLatin1String(d.section), QLatin1String(d.key)), QString::fromUtf8(d.value))
            << d.section << "/" << d.key;
}

// The INIT lines "section/key" of the log, in the order they were read.
inline QStringList readOrder(const QString &log)
{
    QStringList order;
    const QRegularExpression line(QStringLiteral("; WARN; INIT:([^;]+); ([^ ]+) = "));
    for (auto it = line.globalMatch(log); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1) + QLatin1Char('/') + m.captured(2);
        if (!order.contains(name))
            order << name;
    }
    return order;
}
