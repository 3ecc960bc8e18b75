#pragma once

#include <QDataStream>

#include <type_traits>

// Shared arithmetic of the fixed-point counts (money, quantity): a value is
// its integer count; + and - wrap around like the machine integer without
// undefined behaviour, by working on the unsigned form.
template <typename Derived, typename T>
class CountValue
{
    static_assert(std::is_integral<T>::value && std::is_signed<T>::value, "signed integer count");

public:
    using CountType = T;

    constexpr CountValue() = default;
    constexpr explicit CountValue(T count) : m_count(count) {}

    constexpr T value() const { return m_count; }

    friend constexpr bool operator==(const Derived &a, const Derived &b) { return a.m_count == b.m_count; }
    friend constexpr bool operator!=(const Derived &a, const Derived &b) { return a.m_count != b.m_count; }
    friend constexpr bool operator<(const Derived &a, const Derived &b) { return a.m_count < b.m_count; }
    friend constexpr bool operator<=(const Derived &a, const Derived &b) { return a.m_count <= b.m_count; }
    friend constexpr bool operator>(const Derived &a, const Derived &b) { return a.m_count > b.m_count; }
    friend constexpr bool operator>=(const Derived &a, const Derived &b) { return a.m_count >= b.m_count; }

    friend constexpr Derived operator+(const Derived &a, const Derived &b) { return Derived(wrap(U(a.m_count) + U(b.m_count))); }
    friend constexpr Derived operator-(const Derived &a, const Derived &b) { return Derived(wrap(U(a.m_count) - U(b.m_count))); }
    friend constexpr Derived operator-(const Derived &a) { return Derived(wrap(U(0) - U(a.m_count))); }

    Derived &operator+=(const Derived &b)
    {
        m_count = wrap(U(m_count) + U(b.m_count));
        return static_cast<Derived &>(*this);
    }
    Derived &operator-=(const Derived &b)
    {
        m_count = wrap(U(m_count) - U(b.m_count));
        return static_cast<Derived &>(*this);
    }

    // Stored as the bare count.
    friend QDataStream &operator<<(QDataStream &out, const Derived &v) { return out << v.m_count; }
    friend QDataStream &operator>>(QDataStream &in, Derived &v)
    {
        T count = 0;
        in >> count;
        v = Derived(count);
        return in;
    }

private:
    using U = typename std::make_unsigned<T>::type;
    // Unsigned to signed: modular in C++20, and in GCC and Clang before it.
    static constexpr T wrap(U u) { return static_cast<T>(u); }

    T m_count = 0;
};

// Splits |count| into integer and fraction parts and fills "%1" and "%2" of
// the format with them ("%1" always the integer part, wherever it stands); a
// negative count gets a '-' in front of the whole text.
QString formatCount(qint64 count, qint64 scale, int fractionDigits, const QString &format);
