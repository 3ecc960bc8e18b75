#pragma once

#include "simline/simline.h"

#include <QByteArray>
#include <QObject>

// A serial barcode scanner on a pseudo-terminal: it sends codes ended by
// CR, LF or CR LF, all at once or one byte at a time, and can go away.
class ScannerSimulator : public QObject
{
    Q_OBJECT
public:
    enum LineEnd { EndCr, EndLf, EndCrLf };

    explicit ScannerSimulator(QObject *parent = nullptr);

    bool start() { return m_line.start(); }
    // The terminal goes away: the driver's port hangs up.
    void hangUp() { m_line.stop(); }
    QString portName() const { return m_line.portName(); }
    SimLine &line() { return m_line; }

    static QByteArray withEnd(const QByteArray &code, LineEnd end);
    // The bytes reach the driver together.
    void sendBurst(const QByteArray &bytes) { m_line.send(bytes); }
    void sendCode(const QByteArray &code, LineEnd end = EndCr) { sendBurst(withEnd(code, end)); }
    // Each byte crosses on its own, gapMs apart.
    void sendByteByByte(const QByteArray &bytes, int gapMs);

private:
    SimLine m_line;
};
