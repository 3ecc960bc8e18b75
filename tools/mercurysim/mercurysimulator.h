#pragma once

#include "simline/simline.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

// A Mercury fiscal register on a simulated line.
//
// It takes command frames, checks their byte sum and password, answers each
// with a frame (ACKs ahead of it while it works), takes a text in text mode
// one byte per ACK, keeps the shift, the cashier, the registers, the drawer
// cash and the document number, and books every document it is sent by type
// and mode. Faults can be injected.
class MercurySimulator : public QObject
{
    Q_OBJECT
public:
    struct Property {
        int kind = 0;
        int flags = 0;
        int column = 0;
        int line = 0;
        QByteArray text;
    };
    struct Document {
        int type = 0;
        int mode = 0;
        QList<Property> properties;
        qint64 total = 0; // kopecks
        bool cancelled = false;
    };

    explicit MercurySimulator(QObject *parent = nullptr);

    bool start() { return m_line.start(); }
    void stop() { m_line.stop(); }
    QString portName() const { return m_line.portName(); }
    QString errorString() const { return m_line.errorString(); }
    SimLine &line() { return m_line; }

    // --- configuration
    void setBaudRate(int baud) { m_line.setBaudRate(baud); }
    void setPassword(const QByteArray &password) { m_password = password; }
    void setAnswerDelayMs(int ms) { m_answerDelayMs = ms; }
    // ACKs sent while a command runs, before its answer.
    void setWorkingAcks(int count) { m_workingAcks = count; }
    void setFactoryNumber(qint32 number) { m_factoryNumber = number; }
    void setHeaderFlag(int index, bool on) { m_headerFlags[index & 3] = on; }

    // --- state
    bool shiftOpen() const { return m_shiftOpen; }
    void setShiftOpen(bool open) { m_shiftOpen = open; }
    void setShiftOver24h(bool over) { m_shiftOver24h = over; }
    int documentState() const { return m_documentState; }
    void setDocumentState(int state) { m_documentState = state & 3; }
    bool cashierRegistered() const { return m_cashier; }
    qint64 drawerCash() const { return m_drawer; }
    void setDrawerCash(qint64 kopecks) { m_drawer = kopecks; }
    int lastDocument() const { return m_lastDocument; }
    void setLastDocument(int number) { m_lastDocument = number; }
    // Kopecks by register number (0 sales, 36 refunds, 25 cash sales, 3 non-cash
    // sales, 6 cash refunds, 7 non-cash refunds, 4 and 11 drawer cash).
    qint64 registerValue(int number) const;
    const QList<Document> &documents() const { return m_documents; }
    // Lines printed in text mode, in order.
    const QStringList &printedLines() const { return m_printed; }
    int zReports() const { return m_zReports; }
    int xReports() const { return m_xReports; }

    // Every frame taken with a good check, by letter, in order.
    const QList<char> &receivedCommands() const { return m_received; }
    int countReceived(char command) const { return m_received.count(command); }
    // State-changing commands carried out.
    int executedChanges() const { return m_executedChanges; }
    int enqReplies() const { return m_enqReplies; }
    int textBytes() const { return m_textBytes; }

    // --- faults
    void setSilent(bool silent) { m_line.setSilent(silent); }
    // The next n answers go out with a wrong check.
    void corruptNextAnswers(int n) { m_corruptAnswers = n; }
    // The next `times` frames of the command are answered with the error, unexecuted.
    void failCommand(char command, int error, int times = 1);
    // At the next frame of the command the paper runs out: an ENQ, and after
    // the host's reply the command is answered with error 42, unexecuted.
    void paperOutAt(char command) { m_paperOutCommand = command; }
    // The next frame of the command is carried out; its answer is lost.
    void loseAnswerOf(char command) { m_loseCommand = command; }
    // The next answer to the command comes this much later (after execution).
    void delayAnswerOf(char command, int ms) { m_delayCommand = command; m_delayMs = ms; }
    // Before the next answer to the command, an answer to another command.
    void strayAnswerBefore(char command, char stray) { m_strayBefore = command; m_strayCommand = stray; }
    // The next answer to the command is cut to this many bytes (then ETX).
    void truncateAnswerOf(char command, int bytes) { m_truncateCommand = command; m_truncateBytes = bytes; }
    // The line goes away: the terminal is closed under the driver.
    void hangUp() { m_line.stop(); }

    // The answer frame to a command (public for golden tests).
    QByteArray answerFrame(char command, int error, const QByteArray &data = QByteArray()) const;

signals:
    void frameReceived(char command);

private:
    void onReceived(const QByteArray &bytes);
    void takeTextByte(char byte);
    void handleFrame(const QByteArray &frame);
    int execute(char command, const QByteArray &frame, QByteArray &data);
    int executeDocument(const QByteArray &frame);
    void answer(char command, int error, const QByteArray &data);
    int statusWord() const;

    SimLine m_line;
    QByteArray m_input;
    QByteArray m_password = "0000";
    int m_answerDelayMs = 0;
    int m_workingAcks = 0;

    qint32 m_factoryNumber = 12345678;
    bool m_headerFlags[4] = {true, true, true, true};
    bool m_shiftOpen = false;
    bool m_shiftOver24h = false;
    int m_documentState = 0;
    bool m_cashier = false;
    qint64 m_drawer = 0;
    int m_lastDocument = 0;
    QMap<int, qint64> m_registers;
    QList<Document> m_documents;
    QStringList m_printed;
    int m_zReports = 0;
    int m_xReports = 0;

    bool m_textMode = false;
    bool m_waitEnqReply = false;
    char m_enqCommand = 0;
    QByteArray m_text;

    QList<char> m_received;
    int m_executedChanges = 0;
    int m_enqReplies = 0;
    int m_textBytes = 0;

    int m_corruptAnswers = 0;
    struct Failure { int error; int times; };
    QMap<char, Failure> m_failures;
    char m_paperOutCommand = 0;
    char m_loseCommand = 0;
    char m_delayCommand = 0;
    int m_delayMs = 0;
    char m_strayBefore = 0;
    char m_strayCommand = 0;
    char m_truncateCommand = 0;
    int m_truncateBytes = 0;
};
