/*
 * Lets the front be tested without a device: operations become text commands, and the answers come
 * from tables the test fills in. An operation passes through op(), which refuses it, accepts it
 * silently or appends a command. The list later returns through startQueue(), which records it.
 * From there the test ends it with finish(), or the runner steps through it and asks checkOf() for
 * each check. Status getters return constants or public fields and queue nothing.
 */
#pragma once

#include "fiscal/abstractfiscal.h"
#include "fiscal/commandqueuerunner.h"
#include "qtprint.h"

#include <QHash>
#include <QList>
#include <QQueue>
#include <QSet>
#include <QStringList>

// Declared ahead because a command keeps a pointer to the driver that built it.
class FakeFiscal;

// A recorded command: the operation and its arguments as one text.
class FakeCommand : public FiscalCommand
{
public:
    // The fail action goes to the base class, where the queue runner can find it; op() supplies
    // CFA_STOP when nothing is scripted for the label.
    FakeCommand(FakeFiscal *owner, const QString &label, int failAction);
    // Holds no result of its own: it asks the owner by label, so the answer can change between two
    // attempts at the same command.
    bool check() override;
    // The bytes of a command are its label in UTF-8, cut at maxLength.
    int getCmdBuffer(char *buffer, int maxLength) const override;
    QString label() const { return m_label; }

private:
    // Not owned. check() goes through it, so the driver must still be alive when a command is
    // checked; reading the label does not need it.
    FakeFiscal *m_owner;
    QString m_label;
};

// A driver for the front's tests. Every operation appends one FakeCommand
// whose label names the operation and its arguments ("beep()",
// "openDocument(0,Иванов)"). Lists given to startQueue are recorded; they
// end when the test calls finish(), or by themselves in autoRun mode, where
// the commands are stepped by the shared queue runner with scripted answers.
class FakeFiscal : public AbstractFiscal
{
    Q_OBJECT

public:
    // What a scripted device failure reports; both values go unchanged into queueFinished.
    struct DeviceError
    {
        int code;
        QString text;
    };

    // The type given here is only the starting value of the public field, which a test may change
    // later.
    FakeFiscal(const QString &storageFolder, int type = FPT_SHTRIH);

    // --- scripting
    int type;
    // Keyed by the bare name, "beep", whereas the tables that follow use the full label, "beep()".
    // An entry in the wrong form matches nothing.
    QSet<QString> refused;     // operations (by name) that return false
    QSet<QString> buildsNone;  // operations that return true and queue nothing
    // With false the list is still recorded in started, but it is not run and startQueue() returns
    // false.
    bool startResult = true;   // what startQueue answers for a non-empty list
    // Left off, a started list has no end until the test calls finish(), which leaves time to look
    // at the front while it is busy.
    bool autoRun = false;      // run started lists by themselves
    int sensors = 0;           // checkSensors
    bool acceptModel = true;
    // Each check removes one answer. Once the queue is empty the checks pass again, so a single
    // false makes a command fail once.
    QHash<QString, QQueue<bool>> checkResults;   // label -> answers of successive checks (default pass)
    // Looked up after the command is recorded as sent and before its check. The entry is not
    // removed, so the label fails again in a later run.
    QHash<QString, DeviceError> deviceErrors;    // label -> the device answers with this error
    // Considered after deviceErrors and before check(); a label listed here ends the run with
    // QEC_CHECK_NO_VALUE.
    QSet<QString> noValue;                       // label -> its check finds no value
    // Read while the command is being built. An entry added after the operation was called has no
    // effect on the command already in the list.
    QHash<QString, int> failActions;             // label -> fail action (default CFA_STOP)
    CashCurrency cashRegister;
    MarkCheckStatus markStatus;

    // --- records
    QList<QStringList> started;                  // labels of each list handed to startQueue
    // Includes a command that then met a device error, and holds one entry per attempt when a
    // command is repeated. It stays empty unless autoRun is on.
    QStringList sent;                            // labels as the auto run sent them
    QStringList calls;                           // non-queuing calls (init, initModel, setNumericOption)
    // The driver does not own the list and writes to it without a copy, so it must exist as long
    // as the driver does. It lets a test read the calls after the driver has been destroyed.
    QStringList *callSink = nullptr;             // also receives them, and outlives the driver

    static QStringList labels(const FiscalCommandList &list);
    // Emits the end directly and does not touch the runner, so it belongs to tests with autoRun
    // off.
    void finish(int code, const QString &text = QString());
    // Sets the inherited error text, which a test can prepare before making an operation fail.
    void setLastError(const QString &text) { lastError = text; }
    // Public because FakeCommand::check() calls it; it uses up an answer, so calling it from a
    // test changes what the next check gets.
    bool checkOf(const QString &label);

    int printerType() const override { return type; }
    bool initModel(const QString &model) override;
    void setNumericOption(int kind, int value) override;
    bool init(const QString &device, int baudRate) override;
    bool startQueue(FiscalCommandList &list) override;
    // Not told apart from a start: the list gets another entry in started and meets the same
    // startResult.
    bool restartQueue(FiscalCommandList &list) override { return startQueue(list); }
    int checkSensors() override { return sensors; }
    CashCurrency getCurrencyRegister() const override { return cashRegister; }
    // The constants of the counters here differ from one another (41, 17 and 5), so a caller that
    // mixes two of them up gets a wrong number.
    int getCounterValue() const override { return 41; }
    bool isShiftOpen() const override { return true; }
    bool isShiftOver24h() const override { return false; }
    bool isDocumentOpen() const override { return false; }
    int getDocumentCounter() const override { return 17; }
    int getShiftCounter() const override { return 5; }
    qint64 getFactoryNumber() const override { return factoryNumber; }
    QString fnNumberText() const override { return QStringLiteral("9999078900001234"); }
    bool getDateRange(QDate &first, QDate &last) const override;
    bool getYearRange(int &first, int &last) const override;
    int getModeFlags(char &valid) const override;
    // A plain public field, so a test can make the driver report another device.
    qint64 factoryNumber = 123456;

    // The operations from here on hand their name and arguments to op(). True means queued or
    // listed in buildsNone, false means refused, and the label is the text by which scripts and
    // expectations find the command.
    bool resetPrinter(FiscalCommandList &list) override { return op(list, "resetPrinter"); }
    bool getPrinterReady(FiscalCommandList &list) override { return op(list, "getPrinterReady"); }
    bool openShift(FiscalCommandList &list, const QString &cashier) override { return op(list, "openShift", {cashier}); }
    bool openDocument(FiscalCommandList &list, int code, const QString &owner) override
    {
        return op(list, "openDocument", {QString::number(code), owner});
    }
    // Flags are spelled out: the label is "closeDocument(true)" or "closeDocument(false)".
    bool closeDocument(FiscalCommandList &list, bool cut) override { return op(list, "closeDocument", {b(cut)}); }
    bool cutReceipt(FiscalCommandList &list) override { return op(list, "cutReceipt"); }
    bool printXReport(FiscalCommandList &list, const QString &c) override { return op(list, "printXReport", {c}); }
    bool printZReport(FiscalCommandList &list, const QString &c) override { return op(list, "printZReport", {c}); }
    bool restartKKT(FiscalCommandList &list) override { return op(list, "restartKKT"); }
    // Two digits per part, so five past nine gives "setTime(09:05:00)".
    bool setTime(FiscalCommandList &list, const QTime &t) override { return op(list, "setTime", {t.toString("hh:mm:ss")}); }
    // The day comes first: 1 February 2026 gives "setDate(01.02.2026)".
    bool setDate(FiscalCommandList &list, const QDate &d) override { return op(list, "setDate", {d.toString("dd.MM.yyyy")}); }
    bool requestStatus(FiscalCommandList &list) override { return op(list, "requestStatus"); }
    // The amount appears as its toString() gives it, so an expected label is best built with the
    // same call.
    bool printRecCashIn(FiscalCommandList &list, const CashCurrency &a) override { return op(list, "printRecCashIn", {a.toString()}); }
    bool printRecCashOut(FiscalCommandList &list, const CashCurrency &a) override { return op(list, "printRecCashOut", {a.toString()}); }
    bool syncFnDocumentState(FiscalCommandList &list, const QString &c, const CashCurrency &a, const CashCurrency &e) override
    {
        return op(list, "syncFnDocumentState", {c, a.toString(), e.toString()});
    }
    bool printRecItem(FiscalCommandList &list, const QString &text, const CashCurrency &price, const CashQuantity &qty,
                      int vat, int section, int kind, const QString &value, int flag, int attr, const QString &extra) override
    {
        // Empty texts keep their place between the commas. With vat 1, section 2, kind 3, zero
        // flag and attr, and both value and extra empty, the label ends in "1,2,3,,0,0,)".
        return op(list, "printRecItem",
                  {text, price.toString(), qty.toString(), n(vat), n(section), n(kind), value, n(flag), n(attr), extra});
    }
    bool endFiscalDocument(FiscalCommandList &list, const QString &address, const QString &inn) override;
    bool printReceiptDiscount(FiscalCommandList &list, const QString &t) override { return op(list, "printReceiptDiscount", {t}); }
    bool printRecVoid(FiscalCommandList &list) override { return op(list, "printRecVoid"); }
    bool openDrawer(FiscalCommandList &list, int d) override { return op(list, "openDrawer", {n(d)}); }
    bool printRecRefund(FiscalCommandList &list, const QString &text, const CashCurrency &price, const CashQuantity &qty,
                        int vat, int section, int kind, const QString &value, int flag) override
    {
        // One argument list shorter than a sale item: it ends with the flag and has no attr or
        // extra, so the two labels differ in more than the name.
        return op(list, "printRecRefund", {text, price.toString(), qty.toString(), n(vat), n(section), n(kind), value, n(flag)});
    }
    bool printRecItemVoid(FiscalCommandList &list, const QString &text, const CashCurrency &price, const CashQuantity &qty,
                          int vat, int section) override
    {
        return op(list, "printRecItemVoid", {text, price.toString(), qty.toString(), n(vat), n(section)});
    }
    bool testReceiptTotal(FiscalCommandList &list, const CashCurrency &e, int k) override
    {
        return op(list, "testReceiptTotal", {e.toString(), n(k)});
    }
    bool cancelReceiptChecked(FiscalCommandList &list, const CashCurrency &e, bool r) override
    {
        // The expected amount precedes the flag, which is written as true or false.
        return op(list, "cancelReceiptChecked", {e.toString(), b(r)});
    }
    bool requestCashRegister(FiscalCommandList &list) override { return op(list, "requestCashRegister"); }
    bool beep(FiscalCommandList &list) override { return op(list, "beep"); }
    bool requestMoneyRegister(FiscalCommandList &list, int s, bool f) override { return op(list, "requestMoneyRegister", {n(s), b(f)}); }
    bool requestMoneyRegister2(FiscalCommandList &list, int r) override { return op(list, "requestMoneyRegister2", {n(r)}); }
    bool requestOperationRegister(FiscalCommandList &list, int r) override { return op(list, "requestOperationRegister", {n(r)}); }
    bool getFiscalReceiptNumber(FiscalCommandList &list, int t) override { return op(list, "getFiscalReceiptNumber", {n(t)}); }
    // The cache is neither filled nor named in the label, so after the run the caller finds it as
    // it was.
    bool getShiftTotalizers(FiscalCommandList &list, RegisterCache &) override { return op(list, "getShiftTotalizers"); }
    bool getCashDiscountTotals(FiscalCommandList &list, RegisterCache &, int k) override
    {
        // Here too the cache is left alone; just the kind number tells two requests apart.
        return op(list, "getCashDiscountTotals", {n(k)});
    }
    bool printBarcode(FiscalCommandList &list, const QString &d) override { return op(list, "printBarcode", {d}); }
    bool printQrCode(FiscalCommandList &list, const QString &t, int s, int l) override { return op(list, "printQrCode", {t, n(s), n(l)}); }
    bool printCode128(FiscalCommandList &list, const QString &t) override { return op(list, "printCode128", {t}); }
    bool printLine_(FiscalCommandList &list, const QString &t) override { return op(list, "printLine_", {t}); }
    bool printBoldLine_(FiscalCommandList &list, const QString &t) override { return op(list, "printBoldLine_", {t}); }
    bool printFontLine(FiscalCommandList &list, int f, const QString &t) override { return op(list, "printFontLine", {n(f), t}); }
    bool printHeaderLine(FiscalCommandList &list, const QString &t, int num) override { return op(list, "printHeaderLine", {t, n(num)}); }
    bool printCliche(FiscalCommandList &list) override { return op(list, "printCliche"); }
    qint64 getTaxpayerNumber() const override { return 7701234567LL; }
    bool feedPaper(FiscalCommandList &list, int l, int t) override { return op(list, "feedPaper", {n(l), n(t)}); }
    bool hasCapability95(quint32, quint32) const override { return true; }
    bool hasCapability96(quint32, quint32) const override { return true; }
    bool wait4finishPrinting(FiscalCommandList &list) override { return op(list, "wait4finishPrinting"); }
    // The picture bytes are left out of the label. Two loads with the same number but different
    // data look alike, and they share their scripted answers.
    bool loadGraphics(FiscalCommandList &list, int l, const QByteArray &) override { return op(list, "loadGraphics", {n(l)}); }
    bool printGraphics(FiscalCommandList &list, int a, int z) override { return op(list, "printGraphics", {n(a), n(z)}); }
    bool loadGraphicsExt(FiscalCommandList &list, int l, const QByteArray &) override { return op(list, "loadGraphicsExt", {n(l)}); }
    bool printGraphicsEx(FiscalCommandList &list, int a, int z) override { return op(list, "printGraphicsEx", {n(a), n(z)}); }
    bool printSubtotal(FiscalCommandList &list) override { return op(list, "printSubtotal"); }
    bool printShiftPeriodFiscalReport(FiscalCommandList &list, int p) override { return op(list, "printShiftPeriodFiscalReport", {n(p)}); }
    bool printDatePeriodFiscalReport(FiscalCommandList &list, int p, const QDate &f, const QDate &t, int flag) override
    {
        // The dates are written like those of setDate and stand between the two numbers, in the
        // order of the parameters.
        return op(list, "printDatePeriodFiscalReport", {n(p), f.toString("dd.MM.yyyy"), t.toString("dd.MM.yyyy"), n(flag)});
    }
    bool checkProductMark(FiscalCommandList &list, const QString &m, const QString &c, int s, int &q) override
    {
        // The last parameter is a reference, but it is only read here: its incoming value goes
        // into the label and the caller's variable keeps it.
        return op(list, "checkProductMark", {m, c, n(s), n(q)});
    }
    bool acceptProductMark(FiscalCommandList &list, int a) override { return op(list, "acceptProductMark", {n(a)}); }
    bool addIdentificationMark(FiscalCommandList &list, const QString &m, int k) override
    {
        return op(list, "addIdentificationMark", {m, n(k)});
    }
    // Returns whatever the test put into markStatus, whether or not a mark was checked or accepted
    // before.
    MarkCheckStatus markCheckResult() const override { return markStatus; }
    bool setSectoralData(FiscalCommandList &list, const QString &v) override { return op(list, "setSectoralData", {v}); }
    bool setDocumentPrintOn(FiscalCommandList &list) override { return op(list, "setDocumentPrintOn"); }
    bool setDocumentPrintOff(FiscalCommandList &list) override { return op(list, "setDocumentPrintOff"); }
    bool sendCorrectionType(FiscalCommandList &list, int t) override { return op(list, "sendCorrectionType", {n(t)}); }
    bool sendCorrectionReasonDate(FiscalCommandList &list, const QDate &d) override
    {
        return op(list, "sendCorrectionReasonDate", {d.toString("dd.MM.yyyy")});
    }
    bool sendCorrectedDocFP(FiscalCommandList &list, const QString &s) override { return op(list, "sendCorrectedDocFP", {s}); }
    bool fetchTaxPassword(FiscalCommandList &list) override { return op(list, "fetchTaxPassword"); }

    // What the ATOL driver offers for following its cash-void error state.
    Q_INVOKABLE bool connectCashVoidWatch()
    {
        // Invokable, so it can be called by name through the meta-object without being part of
        // AbstractFiscal. The call is recorded in calls alone and is not passed to callSink.
        calls << QStringLiteral("connectCashVoidWatch()");
        return true;
    }

private:
    // Without arguments the brackets stay, as in "beep()", and scripts keyed by label must include
    // them.
    bool op(FiscalCommandList &list, const char *name, const QStringList &args = {});
    // Posts itself again while the runner has a command to send or repeat, and stops after
    // reporting the end.
    void runStep();
    // Short helpers for label text: numbers in decimal, flags as words.
    static QString n(int v) { return QString::number(v); }
    static QString b(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

    // Holds the list of an automatic run between event-loop turns. It is cleared when a run ends
    // early, and it is not started while autoRun is off.
    CommandQueueRunner m_runner;
};
