#pragma once

#include "simline/simline.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// A Pirit fiscal register on a simulated line.
//
// It takes request frames (with or without an ENQ before them), checks their
// XOR and password, answers ENQ with ACK (SYN while busy, NAK and a held
// answer when it keeps one), and keeps the shift, the open document with its
// items, payments and discount, the registers, the drawer cash and the
// document counter. Faults can be injected.
class PiritSimulator : public QObject
{
    Q_OBJECT
public:
    struct Item {
        QString name;
        qint64 quantityMilli = 0;
        qint64 price = 0; // kopecks
        int tax = 0;
        int section = 0;
    };

    explicit PiritSimulator(QObject *parent = nullptr);

    bool start() { return m_line.start(); }
    void stop() { m_line.stop(); }
    QString portName() const { return m_line.portName(); }
    QString errorString() const { return m_line.errorString(); }
    SimLine &line() { return m_line; }

    // --- configuration
    void setBaudRate(int baud) { m_line.setBaudRate(baud); }
    void setPassword(const QByteArray &password) { m_password = password; }
    void setAnswerDelayMs(int ms) { m_answerDelayMs = ms; }
    // Model code of information 21; codes below 8 are the older models.
    void setModelCode(int code) { m_modelCode = code; }
    int modelYear() const { return m_modelCode >= 8 ? 2016 : 2012; }
    void setClock(const QDateTime &clock) { m_clockOffset = QDateTime::currentDateTime().secsTo(clock); }

    // --- state
    bool shiftOpen() const { return m_shiftOpen; }
    void setShiftOpen(bool open) { m_shiftOpen = open; }
    void setShiftOver24h(bool over) { m_shiftOver24h = over; }
    bool needBeginWork() const { return m_needBeginWork; }
    void setNeedBeginWork(bool need) { m_needBeginWork = need; }
    int documentType() const { return m_documentType; }
    int documentState() const { return m_documentState; }
    void setDocumentState(int state) { m_documentState = state; }
    const QList<Item> &items() const { return m_items; }
    qint64 receiptTotal() const;
    qint64 receiptDiscount() const { return m_discount; }
    qint64 paid() const;
    qint64 drawerCash() const { return m_drawer; }
    void setDrawerCash(qint64 kopecks) { m_drawer = kopecks; }
    int documentCounter() const { return m_documentCounter; }
    int fiscalDocuments() const { return m_fiscalDocuments; }
    qint64 salesByPayment(int type) const { return m_sales[type & 3]; }
    qint64 refundsByPayment(int type) const { return m_refunds[type & 3]; }
    QStringList printedLines() const { return m_printed; }
    QString lastAddress() const { return m_lastAddress; }

    // Every request frame taken with a good check, by command code, in order.
    const QList<int> &receivedCommands() const { return m_received; }
    int countReceived(int command) const { return m_received.count(command); }
    // State-changing commands carried out.
    int executedChanges() const { return m_executedChanges; }
    int executedCount(int command) const { return m_executed.value(command); }
    int enqCount() const { return m_enqs; }
    int naksSent() const { return m_naksSent; }
    int naksReceived() const { return m_naksReceived; }
    int acksReceived() const { return m_acksReceived; }

    // --- faults
    void setSilent(bool silent) { m_line.setSilent(silent); }
    // The next n request frames are answered NAK, unexecuted.
    void nakNextFrames(int n) { m_nakFrames = n; }
    // The next n answers go out with a wrong check.
    void corruptNextAnswers(int n) { m_corruptAnswers = n; }
    // The next ENQ is answered NAK and this answer (of the command, error 0).
    void setStaleAnswer(int command);
    // The next `times` requests of the command are answered with the error, unexecuted.
    void failCommand(int command, int error, int times = 1);
    // The paper runs out at the next request of the command (answered 0x08, unexecuted).
    void paperOutAt(int command) { m_paperOutCommand = command; }
    void restorePaper() { m_paperOut = false; }
    // The next receipt close is registered but its printing stops: the
    // document stays open in state 8 and the close answers 0x08; the next
    // close finishes it without registering it again.
    void leaveNextCloseUnfinished() { m_unfinishedClose = true; }
    // The next request of the command is carried out; its answer is lost.
    void loseAnswerOf(int command) { m_loseCommand = command; }
    // The next answer to the command carries only this many fields.
    void truncateAnswerOf(int command, int fields) { m_truncateCommand = command; m_truncateFields = fields; }
    // The next answer to the command is replaced by these bytes (after execution).
    void replaceAnswerOf(int command, const QByteArray &bytes) { m_replaceCommand = command; m_replacement = bytes; }

signals:
    void frameReceived(int command);

private:
    void onReceived(const QByteArray &bytes);
    void handleFrame(const QByteArray &frame);
    void answer(int command, int error, const QList<QByteArray> &fields);
    QByteArray answerFrame(int command, int error, const QList<QByteArray> &fields) const;
    int execute(int command, const QList<QByteArray> &fields, QList<QByteArray> &out);
    QList<QByteArray> statusFields() const;
    QDateTime now() const { return QDateTime::currentDateTime().addSecs(m_clockOffset); }

    SimLine m_line;
    QByteArray m_input;
    QByteArray m_password = "QXEZ";
    int m_answerDelayMs = 0;
    bool m_busy = false;
    QByteArray m_stale;

    int m_modelCode = 8;
    qint64 m_clockOffset = 0;
    bool m_shiftOpen = false;
    bool m_shiftOver24h = false;
    bool m_needBeginWork = true;
    int m_documentType = 0;
    int m_documentState = 0;
    QList<Item> m_items;
    qint64 m_discount = 0;
    qint64 m_payments[4] = {0, 0, 0, 0};
    qint64 m_drawer = 0;
    qint64 m_sales[4] = {0, 0, 0, 0};
    qint64 m_refunds[4] = {0, 0, 0, 0};
    qint64 m_discountTotal = 0;
    int m_documentCounter = 1;
    int m_fiscalDocuments = 0;
    quint32 m_fpd = 1000000;
    QStringList m_printed;
    QString m_lastAddress;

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
    bool m_unfinishedClose = false;
    int m_loseCommand = -1;
    int m_truncateCommand = -1;
    int m_truncateFields = 0;
    int m_replaceCommand = -1;
    QByteArray m_replacement;
};
