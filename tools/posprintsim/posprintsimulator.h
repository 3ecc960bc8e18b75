#pragma once

#include "simline/simline.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// A Posprint fiscal printer on a simulated line.
//
// It offers every frame with ENQ: ACK when it holds no answer, NAK (or SYN
// on cue) followed by the held answer when the host refused its last one.
// It checks the CRC of each frame (NAK, unexecuted, when wrong), runs the
// command and answers. It keeps the shift, the open document with its
// items, discount and payments, the money registers and the operation
// counters, the factory number and a clock. Faults can be injected.
class PosprintSimulator : public QObject
{
    Q_OBJECT
public:
    struct Item {
        QString name;
        int department = 0;
        qint64 price = 0; // kopecks
        qint64 quantityMilli = 0;
    };

    explicit PosprintSimulator(QObject *parent = nullptr);

    bool start() { return m_line.start(); }
    void stop() { m_line.stop(); }
    QString portName() const { return m_line.portName(); }
    QString errorString() const { return m_line.errorString(); }
    SimLine &line() { return m_line; }

    // --- configuration
    void setBaudRate(int baud) { m_line.setBaudRate(baud); }
    void setAnswerDelayMs(int ms) { m_answerDelayMs = ms; }
    void setFactoryNumber(qint32 number) { m_factoryNumber = number; }
    void setClock(const QDateTime &clock) { m_clockOffset = QDateTime::currentDateTime().secsTo(clock); }
    QDateTime clock() const { return QDateTime::currentDateTime().addSecs(m_clockOffset); }

    // --- state
    bool shiftOpen() const { return m_shiftOpen; }
    void setShiftOpen(bool open) { m_shiftOpen = open; }
    void setShiftOver24h(bool over) { m_shiftOver24h = over; }
    void setCoverOpen(bool open) { m_coverOpen = open; }
    bool documentOpen() const { return m_documentType >= 0; }
    int documentType() const { return m_documentType; }
    const QList<Item> &items() const { return m_items; }
    qint64 receiptTotal() const;
    // Money register (111) and operation register (112).
    qint64 moneyRegister(int number) const { return m_registers.value(number); }
    void setMoneyRegister(int number, qint64 value) { m_registers[number] = value; }
    qint64 operationRegister(int number) const { return m_operations.value(number); }
    int closedReceipts() const { return m_closedReceipts; }
    int zReports() const { return m_zReports; }
    int xReports() const { return m_xReports; }
    QStringList printedLines() const { return m_printed; }

    // Every frame taken with a good CRC, by command number, in order.
    const QList<int> &receivedCommands() const { return m_received; }
    int countReceived(int command) const { return m_received.count(command); }
    // State-changing commands carried out, all and by command.
    int executedChanges() const { return m_executedChanges; }
    int executedCount(int command) const { return m_executed.value(command); }
    int enqCount() const { return m_enqs; }
    int naksSent() const { return m_naksSent; }
    int naksReceived() const { return m_naksReceived; }
    int acksReceived() const { return m_acksReceived; }

    // --- faults
    void setSilent(bool silent) { m_line.setSilent(silent); }
    // The next n frames are answered NAK, unexecuted.
    void nakNextFrames(int n) { m_nakFrames = n; }
    // The next n answers go out with a wrong CRC.
    void corruptNextAnswers(int n) { m_corruptAnswers = n; }
    // The next held answer is offered after SYN instead of NAK.
    void synNextHeld() { m_synHeld = true; }
    // Holds an answer as if the host had refused it (error 0, no data).
    void holdAnswer(int command);
    // The next `times` frames of the command are answered with the error, unexecuted.
    void failCommand(int command, int error, int times = 1);
    // The paper runs out at the next frame of the command (error 8, unexecuted).
    void paperOutAt(int command) { m_paperOutCommand = command; }
    void restorePaper() { m_paperOut = false; }
    // The next frame of the command is carried out; its answer is never sent.
    void loseAnswerOf(int command) { m_loseCommand = command; }
    // The next answer to the command goes out in two pieces, the second after ms.
    void splitAnswerOf(int command, int ms) { m_splitCommand = command; m_splitMs = ms; }
    // The next answer to the command is replaced by these bytes (after execution).
    void replaceAnswerOf(int command, const QByteArray &bytes) { m_replaceCommand = command; m_replacement = bytes; }

    static QByteArray answerFrame(int command, int error, const QByteArray &data);

signals:
    void frameReceived(int command);

private:
    void onReceived(const QByteArray &bytes);
    void handleFrame(const QByteArray &frame);
    void sendAnswer(int command, QByteArray frame);
    int execute(int command, const QByteArray &data, QByteArray &out);
    void book(const QByteArray &data);
    QByteArray statusData() const;

    SimLine m_line;
    QByteArray m_input;
    int m_answerDelayMs = 0;
    QByteArray m_lastAnswer;
    QByteArray m_held;
    bool m_synHeld = false;

    qint32 m_factoryNumber = 123456789;
    qint64 m_clockOffset = 0;
    bool m_shiftOpen = false;
    bool m_shiftOver24h = false;
    bool m_coverOpen = false;
    int m_documentType = -1;
    QList<Item> m_items;
    qint64 m_discount = 0;
    qint64 m_payments[4] = {0, 0, 0, 0};
    QMap<int, qint64> m_registers;
    QMap<int, qint64> m_operations;
    int m_closedReceipts = 0;
    int m_zReports = 0;
    int m_xReports = 0;
    QStringList m_printed;

    QList<int> m_received;
    QMap<int, int> m_executed;
    int m_executedChanges = 0;
    int m_enqs = 0;
    int m_naksSent = 0;
    int m_naksReceived = 0;
    int m_acksReceived = 0;

    int m_nakFrames = 0;
    int m_corruptAnswers = 0;
    struct Failure { int error; int times; };
    QMap<int, Failure> m_failures;
    int m_paperOutCommand = -1;
    bool m_paperOut = false;
    int m_loseCommand = -1;
    int m_splitCommand = -1;
    int m_splitMs = 0;
    int m_replaceCommand = -1;
    QByteArray m_replacement;
};
