#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPair>
#include <QQueue>
#include <QString>

#include <memory>

class QTemporaryDir;

class QCoreApplication;
class QSocketNotifier;
class QTimer;

// The device side of a simulated serial line: the master of a
// pseudo-terminal whose slave a driver opens as its port. Bytes cross it at
// the configured baud rate both ways (ten bit times a byte), so exchanges
// take as long as on a real line; the line counts its bytes and the time the
// device spent before answering.
class SimLine : public QObject
{
    Q_OBJECT
public:
    explicit SimLine(QObject *parent = nullptr);
    ~SimLine() override;

    // Opens the pseudo-terminal; false with errorString() on failure.
    bool start();
    void stop();
    bool isStarted() const { return m_master >= 0; }
    QString portName() const { return m_slaveName; }
    QString errorString() const { return m_error; }

    void setBaudRate(int baud) { m_baud = baud > 0 ? baud : 115200; }
    int baudRate() const { return m_baud; }

    // Sends bytes to the driver; they arrive once they have crossed the line.
    void send(const QByteArray &bytes);
    // A silent device: what arrives is dropped unseen.
    void setSilent(bool silent) { m_silent = silent; }
    bool isSilent() const { return m_silent; }

    // Accounting for benchmarks.
    qint64 bytesIn() const { return m_bytesIn; }
    qint64 bytesOut() const { return m_bytesOut; }
    // The device's set pause before an answer, summed.
    void addAnswerDelay(qint64 ms) { m_answerDelayTotal += ms; }
    qint64 answerDelayTotalMs() const { return m_answerDelayTotal; }
    // The device's measured time from taking a request to its answer, summed.
    void beginAnswer() { m_answerStartNs = m_clock.nsecsElapsed(); }
    void endAnswer() { m_answerTimeTotalNs += m_clock.nsecsElapsed() - m_answerStartNs; }
    double answerTimeTotalMs() const { return double(m_answerTimeTotalNs) / 1e6; }
    // Time the bytes so far take on the line at the baud rate.
    double wireTimeMs() const;

signals:
    // Bytes that reached the device together, once the last of them crossed the line.
    void received(const QByteArray &bytes);

private:
    void onReadable();
    void scheduleProcess();
    void processInput();
    void pump();
    qint64 byteTimeNs() const { return 10LL * 1000000000LL / m_baud; }

    int m_master = -1;
    int m_slave = -1;
    QString m_slaveName; // a link of our own to the terminal, see start()
    std::unique_ptr<QTemporaryDir> m_linkDir;
    QString m_error;
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_outTimer = nullptr;
    QTimer *m_inTimer = nullptr;
    QElapsedTimer m_clock;
    int m_baud = 115200;
    bool m_silent = false;

    // Bytes with the time each has fully crossed the line.
    QQueue<QPair<qint64, char>> m_outQ;
    qint64 m_outFreeAt = 0;
    QQueue<QPair<qint64, char>> m_in;
    qint64 m_inFreeAt = 0;

    qint64 m_bytesIn = 0;
    qint64 m_bytesOut = 0;
    qint64 m_answerDelayTotal = 0;
    qint64 m_answerStartNs = 0;
    qint64 m_answerTimeTotalNs = 0;
};

// The body of a simulator program: starts the line, prints the terminal's
// path on standard output and serves until SIGINT or SIGTERM. 1 when the
// line does not open.
int serveSimLine(QCoreApplication &app, const QString &programName, SimLine &line);
