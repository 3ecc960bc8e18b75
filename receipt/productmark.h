#pragma once

#include <QString>

// A scanned mark taken apart into what the fiscal product code needs: its
// type, the GTIN and the serial.
class ProductMark
{
public:
    static constexpr quint16 kGs1Group = 0x444D;
    static constexpr quint16 kExcise68Group = 0xC514;
    static constexpr quint16 kExcise150Group = 0xC51E;

    explicit ProductMark(const QString &text = QString());

    quint16 groupCode() const { return m_groupCode; }
    // True for every non-empty text: the serial starts as its beginning.
    bool hasIdentification() const { return !gtin.isEmpty() || !serial.isEmpty(); }

    QString gtin;
    QString serial;

private:
    quint16 m_groupCode = 0;
};
