/*
 * Stores a percentage as a scaled integer, so comparing and streaming it involve no floating
 * point. Both the constructor from a count and the stream reader apply the Validation policy, so a
 * value outside its range is not stored. Places sets the scale used for the limit and for the
 * text.
 */
#pragma once

#include <QDataStream>
#include <QMetaType>
#include <QString>

// Keeps a percentage in 0..100 %: negatives become 0, values above 100 %
// fold modulo 100 %.
struct DefaultValidation
{
    template <typename T>
    static constexpr T validate(T value, T hundred)
    {
        // Exactly 100 % is kept: with hundred at 10000, 10000 stays, 10001 becomes 1 and 20000
        // becomes 0.
        return value < 0 ? T(0) : (value > hundred ? T(value % hundred) : value);
    }
};

// A percentage as a count of 1/10^Places of a percent (Places 2: 2000 is 20.00 %).
template <typename T, int Places, typename Validation>
class BasicPerCent
{
public:
    static constexpr T scale()
    {
        T s = 1;
        for (int i = 0; i < Places; ++i)
            s *= 10;
        return s;
    }
    // T must be able to hold this value; with Places 2 it is 100 * 100 = 10000.
    static constexpr T hundred() { return T(100) * scale(); }

    constexpr BasicPerCent() = default;
    constexpr explicit BasicPerCent(T count) : m_count(Validation::validate(count, hundred())) {}

    constexpr T value() const { return m_count; }

    // Always "%1.%2", whatever the money format.
    QString toString() const
    {
        // The fraction is zero-padded to Places digits, so 2005 reads "20.05" and not "20.5".
        return QStringLiteral("%1.%2")
            .arg(qlonglong(m_count / scale()))
            .arg(qlonglong(m_count % scale()), Places, 10, QLatin1Char('0'));
    }

    friend constexpr bool operator==(const BasicPerCent &a, const BasicPerCent &b) { return a.m_count == b.m_count; }
    friend constexpr bool operator!=(const BasicPerCent &a, const BasicPerCent &b) { return a.m_count != b.m_count; }
    friend constexpr bool operator<(const BasicPerCent &a, const BasicPerCent &b) { return a.m_count < b.m_count; }
    friend constexpr bool operator<=(const BasicPerCent &a, const BasicPerCent &b) { return a.m_count <= b.m_count; }
    friend constexpr bool operator>(const BasicPerCent &a, const BasicPerCent &b) { return a.m_count > b.m_count; }
    friend constexpr bool operator>=(const BasicPerCent &a, const BasicPerCent &b) { return a.m_count >= b.m_count; }

    friend QDataStream &operator<<(QDataStream &out, const BasicPerCent &v) { return out << v.m_count; }
    friend QDataStream &operator>>(QDataStream &in, BasicPerCent &v)
    {
        T count = 0;
        in >> count;
        // Assigned whatever the stream's status, so the caller must check that before using the
        // value.
        v = BasicPerCent(count);
        return in;
    }

private:
    T m_count = 0;
};

using PerCent = BasicPerCent<qint32, 2, DefaultValidation>;
// Lets a QVariant carry a PerCent.
Q_DECLARE_METATYPE(PerCent)
