#pragma once

#include "simline/simline.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QQueue>
#include <QSet>
#include <QString>


// A Shtrih-M fiscal register on the master side of a pseudo-terminal.
//
// It speaks the link protocol (ENQ/ACK/NAK and STX frames with an XOR check
// byte), keeps mode, submode, registers, tables, shift and receipt state and
// the fiscal-storage status, and answers the commands a cash desk sends. Its
// output and the bytes it receives are paced to the configured baud rate,
// so exchanges take as long as on a real line. Faults can be injected.
class ShtrihSimulator : public QObject
{
    Q_OBJECT
public:
    struct Item {
        int command = 0;
        qint64 quantityMilli = 0; // thousandths
        qint64 price = 0;         // kopecks
        QByteArray text;
        int department = 1;
    };
    struct Receipt {
        int type = 0; // 0 sale, 1 purchase, 2 sale return, 3 purchase return
        qint64 total = 0;
        QList<Item> items;
        qint64 paid[4] = {0, 0, 0, 0};
        int documentNumber = 0;
    };

    explicit ShtrihSimulator(QObject *parent = nullptr);
    ~ShtrihSimulator() override;

    // Opens the pseudo-terminal; false with errorString() on failure.
    bool start() { return m_line.start(); }
    void stop() { m_line.stop(); }
    QString portName() const { return m_line.portName(); }
    QString errorString() const { return m_line.errorString(); }
    SimLine &line() { return m_line; }

    // --- configuration
    void setBaudRate(int baud) { m_line.setBaudRate(baud); }
    int baudRate() const { return m_line.baudRate(); }
    void setPassword(quint32 password) { m_password = password; }
    // Time the device takes to execute a command before it answers.
    void setAnswerDelayMs(int ms) { m_answerDelayMs = ms; }
    void setCommandDelayMs(int command, int ms) { m_commandDelay[command] = ms; }
    // The 0xFC answer.
    void setModel(int modelNumber, const QString &name);
    void setFactoryNumber(qint32 n) { m_factoryNumber = n; }
    void setTaxpayerNumber(quint64 inn) { m_inn = inn; }
    void setFiscalised(int done, int left) { m_fiscalisationsDone = done; m_fiscalisationsLeft = left; }
    void setFnNumber(const QByteArray &number16) { m_fnNumber = number16.leftJustified(16, ' ', true); }
    void setFirmware(const QByteArray &version2, int build, int day, int month, int year2);
    void setTableField(int table, int row, int field, const QByteArray &value);
    QByteArray tableField(int table, int row, int field) const;
    // Status polls after a print command in which the submode reads 5
    // (printing an operation); 0 never reports printing.
    void setPrintingPolls(int polls) { m_printingPolls = polls; }
    // The 0xFF 0x61 answer (a marking-code check) carries the online check's
    // response code and result; by default (00 0F 00 00) it carries none.
    void setRemoteMarkCheckResult(quint8 result, quint8 code = 0);

    // --- state, readable and settable by tests
    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    int submode() const { return m_submode; }
    void setSubmode(int submode) { m_submode = submode; }
    quint16 statusFlags() const { return m_flags; }
    void setStatusFlags(quint16 flags) { m_flags = flags; }
    bool shiftOpen() const;
    void setShiftOpen(bool open);
    int lastShiftNumber() const { return m_lastShift; }
    // The number of the last document the register printed.
    void setDocumentNumber(int n) { m_documentNumber = n; }
    int documentNumber() const { return m_documentNumber; }
    bool receiptOpen() const { return m_receiptOpen; }
    const Receipt &openReceipt() const { return m_receipt; }
    // Fiscal receipts closed on the device, in order.
    const QList<Receipt> &fiscalReceipts() const { return m_closed; }
    int cancelledReceipts() const { return m_cancelled; }
    int zReports() const { return m_zReports; }
    int xReports() const { return m_xReports; }
    qint64 moneyRegister(int n) const { return m_money.value(n); }
    void setMoneyRegister(int n, qint64 v) { m_money[n] = v; }
    int operationRegister(int n) const { return m_operations.value(n); }
    int lastFiscalDocument() const { return m_lastFiscalDocument; }
    QList<QByteArray> printedLines() const { return m_printed; }
    // Every request body received with a good check byte, in order
    // (repeats of the same frame included).
    const QList<QByteArray> &receivedBodies() const { return m_bodies; }
    QList<int> receivedCommands() const;
    int countReceived(int command) const;
    int enqCount() const { return m_enqs; }
    int nakSent() const { return m_naksSent; }
    int acksReceived() const { return m_acksReceived; }
    int naksReceived() const { return m_naksReceived; }

    // --- accounting for the benchmark
    qint64 bytesIn() const { return m_line.bytesIn(); }
    qint64 bytesOut() const { return m_line.bytesOut(); }
    qint64 answerDelayTotalMs() const { return m_line.answerDelayTotalMs(); }
    // Time actually spent from taking a frame to having its answer, the
    // answer delays with their timers' lateness included.
    double answerTimeTotalMs() const { return m_line.answerTimeTotalMs(); }
    // Time the bytes so far take on the line at the baud rate.
    double wireTimeMs() const { return m_line.wireTimeMs(); }

    // --- fault injection
    // Ignore everything received (a switched-off or unplugged device).
    void setSilent(bool silent) { m_line.setSilent(silent); }
    // Answer the next n request frames with NAK instead of executing them.
    void nakNextFrames(int n) { m_nakFrames = n; }
    // Send the next n answers with a wrong check byte.
    void corruptNextAnswers(int n) { m_corruptAnswers = n; }
    // Hold an answer from before: the next ENQ gets ACK and this frame.
    void setOldAnswer(const QByteArray &answerFrame) { m_pending = answerFrame; }
    void setOldAnswer(int command, int error);
    // The next `times` requests of the command are answered with the error
    // and not executed.
    void failCommand(int command, int error, int times = 1);
    // The paper runs out at the next request of the command: with
    // afterExecute the command is carried out first, then answered 0x6B;
    // otherwise it is refused with 0x6B. The submode becomes 2.
    void paperOutAt(int command, bool afterExecute);
    // The paper is back after this many status requests made without paper
    // (0: only restorePaper() brings it back). Default 2.
    void setPaperBackAfterPolls(int polls) { m_paperBackPolls = polls; }
    // Paper inserted again; submode 3 (waiting for continue) when asked.
    void restorePaper(bool waitForContinue = false);
    // The next request of the command is executed, but its answer is never
    // sent; it waits until the next ENQ (as a lost answer on the line).
    void loseAnswerOf(int command);
    // The next answer to the command carries only this many data bytes.
    void truncateAnswerOf(int command, int dataBytes) { m_truncateCommand = command; m_truncateTo = dataBytes; }
    // Line noise sent ahead of the next replies (control bytes and answers).
    void setNoiseBeforeReplies(const QByteArray &noise, int replies) { m_noise = noise; m_noiseReplies = replies; }

signals:
    void frameReceived(int command);

private:
    void handleByte(char byte);
    void handleFrame(const QByteArray &body);
    void executeAndAnswer(QByteArray body);
    QByteArray execute(const QByteArray &body, bool *lost);
    QByteArray answerFrame(int command, int error, const QByteArray &data) const;
    void send(const QByteArray &bytes);
    bool passwordOk(const QByteArray &body, int offset) const;
    QByteArray statusData();
    QByteArray shortStatusData();
    void advancePrinting();
    void closeReceipt(const qint64 paid[4], qint64 *change);
    bool needsPaper(int command) const;
    void beginReceipt(int type);
    // Books an item line into the open receipt and its registers.
    void addItem(const Item &item);
    void clearReceiptRegisters();
    void ensureShift();

    SimLine m_line;
    quint32 m_password = 30;
    int m_answerDelayMs = 0;
    QMap<int, int> m_commandDelay;
    bool m_busy = false; // executing a command (answer not yet sent)

    // Link receive state.
    QByteArray m_frame;
    int m_frameWanted = -1;
    QByteArray m_pending; // an answer not yet acknowledged
    bool m_pendingSent = false;

    // Device.
    int m_modelNumber = 250;
    QString m_modelName;
    qint32 m_factoryNumber = 12345678;
    quint64 m_inn = 7700000000ULL;
    int m_fiscalisationsDone = 1;
    int m_fiscalisationsLeft = 29;
    QByteArray m_fnNumber = "9999078900012345";
    QByteArray m_fwVersion = "C.";
    int m_fwBuild = 19018;
    int m_fwDay = 10, m_fwMonth = 3, m_fwYear = 20;
    QMap<QString, QByteArray> m_tables;
    int m_mode = 4;
    int m_modeBeforeDate = 4;
    bool m_shiftOpen = false;
    int m_submode = 0;
    quint16 m_flags = 0x03C3; // both tapes present, levers down, not near end
    int m_operator = 30;
    int m_documentNumber = 0;
    int m_lastShift = 0;
    int m_printingPolls = 0;
    int m_printingLeft = 0;
    bool m_receiptOpen = false;
    Receipt m_receipt;
    QList<Receipt> m_closed;
    int m_cancelled = 0;
    int m_zReports = 0;
    int m_xReports = 0;
    QMap<int, qint64> m_money;
    QMap<int, int> m_operations;
    int m_lastFiscalDocument = 0;
    QList<QByteArray> m_printed;
    QList<QByteArray> m_bodies;
    QByteArray m_markCheckAnswer = QByteArray("\x00\x0F\x00\x00", 4);

    // Faults.
    int m_nakFrames = 0;
    int m_corruptAnswers = 0;
    struct Failure { int error; int times; };
    QMap<int, Failure> m_failures;
    int m_paperOutCommand = -1;
    bool m_paperOutAfter = false;
    int m_paperBackPolls = 2;
    int m_pollsWithoutPaper = 0;
    int m_loseAnswerCommand = -1;
    int m_truncateCommand = -1;
    int m_truncateTo = 0;
    QByteArray m_noise;
    int m_noiseReplies = 0;

    int m_enqs = 0;
    int m_naksSent = 0;
    int m_acksReceived = 0;
    int m_naksReceived = 0;
};
