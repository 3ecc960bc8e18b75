#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// A receipt printer behind a pseudo-terminal, reached through a symbolic
// link as a serial device name would be. It answers nothing (ESC/POS
// printers do not) and keeps every byte it reads. It can stop reading (the
// line stalls once the terminal's buffers are full), vanish (the device is
// unplugged) and come back on a new pseudo-terminal behind the same link.
class EscposSimulator : public QObject
{
    Q_OBJECT

public:
    explicit EscposSimulator(QObject *parent = nullptr);
    ~EscposSimulator() override;

    // Opens a new pseudo-terminal and points linkPath at it.
    bool start(const QString &linkPath);
    // Closes the terminal and removes the link.
    void vanish();
    void setStalled(bool stalled);

    QString linkPath() const { return m_link; }
    QString slaveName() const { return m_slaveName; }
    QString errorString() const { return m_error; }
    QByteArray received() const { return m_received; }
    void clearReceived() { m_received.clear(); }

signals:
    void bytesReceived();

private:
    void onReadable();

    int m_master = -1;
    int m_slave = -1;
    QSocketNotifier *m_notifier = nullptr;
    QString m_link;
    QString m_slaveName;
    QString m_error;
    QByteArray m_received;
};
