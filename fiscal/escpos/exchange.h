#pragma once

#include "fiscal/abstractfiscal.h"
#include "fiscal/escpos/escposcounters.h"
#include "fiscal/serial/baudindexpair.h"

#include <QByteArray>
#include <QTimer>

#include <array>
#include <memory>

class FiscalSerialPort;
class QFile;

namespace escpos {

// The output side of the ESC/POS driver: writes a command list to the
// printer one command after the other (the next once the previous one was
// reported written in full), to a serial line or, for the test model, to a
// file. The printer answers nothing; a document is booked (and saved) in
// the emulated counters just before its cut is handed to the printer, a
// receipt already before its closing lines (from "ИТОГ" on), so that no
// receipt the register did not count leaves its numbers on paper. The desk
// hears of a booked document once its cut has been written.
//
// A list ends early, with a list-end code, when the device does not open,
// a write fails or the line hangs up, or a serial write is not reported
// complete within the command time-out; a document whose cut it did not
// reach is not booked then.
class Exchange : public AbstractFiscal
{
    Q_OBJECT

public:
    enum Model {
        ModelNone = -1,
        ModelTest = 0,
        ModelCustom = 1,
        ModelBixolonSrp150 = 2,
        ModelBixolonSrp350III = 3,
        ModelBixolonSrp352III = 4,
        ModelAxiohmA798 = 5
    };
    // What a document leaves to be booked once its cut has been printed.
    enum PendingOperation {
        PendingNone = -1,
        PendingSaleReceipt = 0,
        PendingRefundReceipt = 1,
        PendingVoid = 2,
        PendingAutoVoid = 3,
        PendingCashIn = 4,
        PendingCashOut = 5,
        PendingXReport = 6,
        PendingZReport = 7
    };
    enum NumericOption { OptionModelCode = 0, OptionCommandTimeout = 1 };

    static constexpr int kWriteBufferSize = 8192;
    static constexpr int kDefaultCommandTimeoutMs = 16000;
    static constexpr int kFileCompletionMs = 10;

    Exchange(bool debug, const QString &fiscalFolder, const QString &countersName, QObject *parent = nullptr);
    ~Exchange() override;

    bool init(const QString &device, int baudRate) override;
    bool startQueue(FiscalCommandList &list) override;
    bool restartQueue(FiscalCommandList &list) override;
    void setNumericOption(int kind, int value) override;

    int model() const { return m_model; }
    int commandTimeoutMs() const { return m_commandTimeoutMs; }
    bool isQueueRunning() const { return m_running; }
    EscposCounters &counters() { return m_counters; }
    const EscposCounters &counters() const { return m_counters; }
    int pendingOperationCode() const { return pendingOperation; }
    const std::array<CashCurrency, 4> &pendingSums() const { return m_pendingSums; }
    const BaudIndexPair &baudPair() const { return m_baud; }

public slots:
    void slotWritten(qint64 bytes);
    void slotTimer();
    void timeoutEvent();

protected:
    bool initSerial(const QString &device, int baudRate);
    bool initFile(const QString &device);
    void prepareCommand();
    bool processCommand();
    // Books what the document left in the counters (and saves them).
    void commitPendingOperation();
    // Tells the desk of the document booked last, once its cut is written.
    void announceCommitted();
    // Forgets what an earlier document left to book.
    void dropPendingOperation();
    void setPending(int operation, const CashCurrency &firstSum = CashCurrency(0));
    void setPendingSums(const std::array<CashCurrency, 4> &sums) { m_pendingSums = sums; }
    // A command of the running list was written to the device in full.
    virtual void commandWritten(const FiscalCommand &) {}

    EscposCounters m_counters;
    quint16 counterValue = 0;
    int pendingOperation = PendingNone;
    int m_model = ModelNone;

private:
    // Prepares commands from the cursor on until one has bytes; false at the list's end.
    bool prepareFromCursor();
    void finishList();
    // Ends the running list with a list-end code once startQueue has returned.
    void endList(int code, const QString &text);
    void onPortHungUp(const QString &errorText);
    bool deviceIsOpen() const;
    bool reopenDevice();
    QString deviceError() const;
    void clearWriteState();

    std::array<CashCurrency, 4> m_pendingSums{};
    // The booked document the desk has not heard of yet.
    int m_committed = PendingNone;
    // The command being written is a cut.
    bool m_writingCut = false;
    std::unique_ptr<FiscalSerialPort> m_port;
    std::unique_ptr<QFile> m_file;
    BaudIndexPair m_baud;
    Ref_handle<FiscalCommand> m_current;
    FiscalCommandList m_queue;
    char m_buffer[kWriteBufferSize] = {};
    int m_written = 0;
    int m_length = 0;
    int m_ready = 0;
    bool m_running = false;
    QTimer m_completionTimer;
    int m_commandTimeoutMs = kDefaultCommandTimeoutMs;
};

} // namespace escpos
