#pragma once

#include "devices/abstractscanner.h"
#include "platform/seriallinewatch.h"

#include <QByteArray>
#include <QObject>
#include <QQueue>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include <memory>

// The serial barcode scanner. Bytes from the port are cut into codes at each
// line end (CR, LF or CR LF); codes wait in arrival order until the engine
// takes them, each arrival announced by signalNewScan(). A keyboard-wedge
// scanner ("KEYBOARD") is not read here: its codes arrive as key presses.
class Scanner : public QObject
{
    Q_OBJECT

public:
    explicit Scanner(QObject *parent = nullptr);
    ~Scanner() override;

    // Builds the decoder for the type and opens the port read-only. True
    // also when the type names no serial model.
    bool setupScanner(const QString &device, const QString &type);
    const AbstractScanner *decoder() const { return m_decoder.get(); }

    void setBaudRate(int speed);
    void setMode(const QString &mode);
    void setPortMode(const QString &mode) { setMode(mode); }
    // A keyboard-wedge scanner is used beside the serial one.
    void setDecoderFlag(bool on);
    // Codes may be typed through the keyboard: no serial scanner, or a
    // keyboard-wedge scanner beside it.
    bool isKeyboardScanningOn() const { return !m_serialScannerSet || m_keyboardScanning; }
    bool acceptsKeyboardCodes() const { return isKeyboardScanningOn(); }

    void enable();
    void disable();
    bool isEnabled() const { return m_enabled; }

    // A code as if cut from the port: normalised, dropped while disabled.
    void feedCode(const QString &code);
    // Takes the oldest waiting code; false when none waits.
    bool getCode(QString &code);

    const QSerialPort &port() const { return m_port; }
    // How often a lost port is tried again while the scanner is on.
    void setReopenInterval(int ms) { m_reopenTimer.setInterval(ms); }

signals:
    void signalNewScan();

public slots:
    void read();

protected:
    // The port's RTS line; scanners that honour it hold their data while it is down.
    virtual void setRequestToSend(bool on);

private:
    bool openPort();
    void applySettings();
    void deliver(const QByteArray &raw);
    void portLost(const QString &errorText);
    void tryReopen();

    QSerialPort m_port;
    platform::SerialLineWatch m_lineWatch{m_port};
    std::unique_ptr<AbstractScanner> m_decoder;
    QString m_device;
    bool m_enabled = true;
    bool m_serialScannerSet = true;
    bool m_keyboardScanning = false;
    // Set up with a decoder on a port that opened: a lost port is worth reopening.
    bool m_portUsable = false;
    bool m_rtsRefusalLogged = false;
    QByteArray m_buffer;
    QQueue<QString> m_codes;
    QTimer m_reopenTimer;
};
