#pragma once

#include "core/cashquantity.h"
#include "devices/abstractweightmachine.h"
#include "platform/seriallinewatch.h"

#include <QObject>
#include <QSerialPort>
#include <QString>

#include <memory>

// The checkout scales. Each weight request is one open-write-read-close
// cycle of the port; the weight comes back by weightReceived.
class WeightMachine : public QObject
{
    Q_OBJECT

public:
    explicit WeightMachine(QObject *parent = nullptr);
    ~WeightMachine() override;

    // "NONE" needs no driver and succeeds; an unknown type fails.
    bool init(const QString &device, const QString &type, int baudRate);
    bool isOpen() const { return m_port.isOpen(); }
    void sendGetWeightPriceCMD();

    const AbstractWeightMachine *driver() const { return m_driver.get(); }
    const QSerialPort &port() const { return m_port; }
    Quantity lastWeight() const { return m_weight; }
    bool isWaitingForReply() const { return m_timerId != 0; }

signals:
    void weightReceived(const Quantity &weight);

public slots:
    void read();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    bool openPort();
    void stopReplyTimer();
    void portLost(const QString &errorText);

    std::unique_ptr<AbstractWeightMachine> m_driver;
    QSerialPort m_port;
    platform::SerialLineWatch m_lineWatch{m_port};
    QString m_device;
    Quantity m_weight;
    int m_timerId = 0;
};
