#pragma once

#include <QObject>
#include <QQueue>
#include <QString>

// The serial barcode scanner. Codes wait in arrival order until the engine
// takes them; each arrival is announced by signalNewScan().
//
// No serial decoder is built yet: a "STANDARD" or "MS9520" set-up fails and
// codes reach the engine only through feedCode (keyboard-wedge scanners type
// into the screens instead).
class Scanner : public QObject
{
    Q_OBJECT

public:
    explicit Scanner(QObject *parent = nullptr);

    // "STANDARD" and "MS9520" need a serial decoder on the device; any other
    // type needs none and succeeds.
    bool setupScanner(const QString &device, const QString &type);
    bool hasDecoder() const { return m_hasDecoder; }

    void setBaudRate(int baudRate);
    void setMode(const QString &mode);
    // A keyboard-wedge scanner is used beside the serial one.
    void setDecoderFlag(bool on);
    // Codes may be typed through the keyboard: no serial decoder, or a
    // keyboard-wedge scanner beside it.
    bool acceptsKeyboardCodes() const { return !m_hasDecoder || m_extraKeyboardScanner; }

    void enable();
    void disable();
    bool isEnabled() const { return m_enabled; }

    // One decoded code; ignored while the scanner is disabled.
    void feedCode(const QString &code);
    // Takes the oldest waiting code; false when none waits.
    bool getCode(QString &code);

signals:
    void signalNewScan();

private:
    QQueue<QString> m_codes;
    bool m_enabled = false;
    bool m_hasDecoder = false;
    bool m_extraKeyboardScanner = false;
};
