#include "devices/bs_standardscanner.h"

void BS_StandardScanner::setBaudRate(int speed)
{
    m_baudRate = baudRateIndex(speed);
}

void BS_StandardScanner::setMode(const QString &mode)
{
    const QString text = mode.simplified();
    const QChar bits = text.isEmpty() ? QChar() : text.at(0).toUpper();
    m_dataBits = bits == QLatin1Char('5') ? 5 : bits == QLatin1Char('6') ? 6 : bits == QLatin1Char('7') ? 7 : 8;
    const QChar parity = text.size() > 1 ? text.at(1).toUpper() : QChar();
    m_parity = parity == QLatin1Char('E')   ? portsettings::EvenParity
               : parity == QLatin1Char('M') ? portsettings::MarkParity
               : parity == QLatin1Char('O') ? portsettings::OddParity
               : parity == QLatin1Char('S') ? portsettings::SpaceParity
                                            : portsettings::NoParity;
    const int stop = text.mid(2).toInt();
    m_stopBits = stop == 2 ? portsettings::TwoStop : stop == 15 ? portsettings::OneAndHalfStop : portsettings::OneStop;
}
