/*
 * Appends the line end to a code and sends bytes one at a time, each from its own timer.
 */
#include "scannersim/scannersimulator.h"

#include <QTimer>

ScannerSimulator::ScannerSimulator(QObject *parent)
    : QObject(parent)
{
    m_line.setBaudRate(9600);
}

QByteArray ScannerSimulator::withEnd(const QByteArray &code, LineEnd end)
{
    switch (end) {
    case EndLf: return code + '\n';
    case EndCrLf: return code + "\r\n";
    case EndCr: break;
    }
    return code + '\r';
}

void ScannerSimulator::sendByteByByte(const QByteArray &bytes, int gapMs)
{
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        // Delays count from the call: with a gap of 20, byte 3 leaves at 60 ms.
        QTimer::singleShot(i * gapMs, this, [this, c] { m_line.send(QByteArray(1, c)); });
    }
}
