/*
 * Runs command lists through the exchange against a simulated device and checks what was called,
 * what was reported and what state is left. A typical test opens the driver with init(), sets the
 * device state or a fault, fills a list with add() and passes it to run(), which starts the queue
 * and gathers the queueFinished signals. The results are then read from the simulator's journal of
 * calls and from driver->atolState(). The simulator's state is global, so the fixture resets it
 * around the tests, and the journal grows across lists until it is cleared.
 */
#include "testatolexchange.h"

#include "fiscal/atol/atolframes.h"
#include "support/logcapture.h"
#include "fiscal/registercache.h"
#include "platform/fptr10/fptr10control.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <memory>
#include <thread>

using fptr10sim::journalMethods;
using Methods = std::vector<std::string>;

namespace {

// The two arguments of one queueFinished signal; kept in a list, so that an end reported twice is
// seen as two entries.
struct End {
    int code;
    QString text;
};


// The exchange on the stand-in, with a task log in a scratch folder.
struct AtolExchangeTest : ::testing::Test
{
    // The order matters: port and the driver's folders are built from dir, and the driver,
    // declared last, is destroyed first.
    testsupport::ScratchDir dir;
    QString port = dir.file(QStringLiteral("port"));
    std::unique_ptr<TestAtolExchange> driver;

    void SetUp() override
    {
        fptr10sim::reset();
        driver = make();
    }
    void TearDown() override
    {
        // The driver goes before the simulator is reset, so no running call or pending poll of
        // this test reaches the fresh state.
        driver.reset();
        fptr10sim::reset();
    }

    // Drivers made by one test get the same folders, so a second one finds the files the first has
    // left.
    std::unique_ptr<TestAtolExchange> make()
    {
        auto d = std::make_unique<TestAtolExchange>(false, dir.file(QStringLiteral("fiscal")),
                                                    dir.file(QStringLiteral("fp_atol")));
        // Polling every 2 ms keeps the mark validation tests short.
        d->setMarkPollInterval(2);
        return d;
    }

    void init()
    {
        ASSERT_TRUE(driver->init(port, 115200));
        // Calls made while opening are dropped, so the expected journals start with the test's own
        // commands.
        fptr10sim::clearJournal();
    }

    // Appends a command and returns it so that the caller can fill the other parameter lists
    // before the run; the list holds the command, and callers must not delete it. The default
    // frame is the status frame whatever the method is, because the method code decides which
    // library call is made. The frame still has to be non-empty.
    template <typename F = EmptyFunctor>
    static FP_AtolCmd<F> *add(FiscalCommandList &list, quint8 method, const FiscalCommand::IntParams &ints = {},
                              int failAction = CFA_CONTINUE, const F &check = F(),
                              const QByteArray &frame = atolFrameStatus(0))
    {
        auto *cmd = new FP_AtolCmd<F>(frame, failAction, check);
        cmd->methodCode = method;
        cmd->intParams = ints;
        list.appendCommand(cmd);
        return cmd;
    }

    // Runs a list to its end and a little past it; every end reported.
    QList<End> run(FiscalCommandList &list)
    {
        // The spy is connected before the start, so even an end reported at once is counted.
        QSignalSpy spy(driver.get(), &AbstractFiscal::queueFinished);
        EXPECT_TRUE(driver->startQueue(list));
        EXPECT_TRUE(testsupport::waitFor([&] { return !driver->isRunning(); }, 5000));
        // The extra 20 ms gives a second, unwanted end the time to arrive.
        QTest::qWait(20);
        QList<End> ends;
        for (const QList<QVariant> &args : spy)
            ends.append({args.at(0).toInt(), args.at(1).toString()});
        return ends;
    }

    // Folds the number of ends and the single end into one string for comparison. A list that
    // succeeds gives "0 0", code 0 and text "0"; no end or two ends give "ends: 0" or "ends: 2"
    // and so match no expected result.
    static std::string one(const QList<End> &ends)
    {
        if (ends.size() != 1)
            return "ends: " + std::to_string(ends.size());
        return std::to_string(ends.first().code) + " " + ends.first().text.toStdString();
    }

    // setErrMessage is overloaded, hence the explicit signature. The spy is allocated here and
    // belongs to the caller.
    static QSignalSpy *errorSpy(TestAtolExchange *d)
    {
        return new QSignalSpy(d, qOverload<const QString &, int>(&AbstractFiscal::setErrMessage));
    }

    // Finds the first journal entry for the method. A method that was not called gives an empty
    // Task, so the number of parameters has to be checked before they are indexed.
    static fptr10sim::Task task(const std::string &method)
    {
        for (const fptr10sim::Task &t : fptr10sim::journal()) {
            if (t.method == method)
                return t;
        }
        return fptr10sim::Task();
    }

    // Reads the whole state, changes it and writes it back, so fields the callback does not touch
    // keep their values from earlier calls.
    static void setState(const std::function<void(fptr10sim::DeviceState &)> &change)
    {
        fptr10sim::DeviceState s = fptr10sim::deviceState();
        change(s);
        fptr10sim::setDeviceState(s);
    }
};

} // namespace

TEST_F(AtolExchangeTest, SettingsTextKeepsItsLayoutAndEscapesTheDevice)
{
    EXPECT_EQ(FP_AtolExchange::settingsText(QStringLiteral("COM1"), 115200),
              QStringLiteral("{ \"AccessPassword\" : \"\", \"BaudRate\" : 115200, \"Bits\" : 8, \"ComFile\" : \"COM1\", "
                             "\"Model\" : 69, \"OfdChannel\" : 2, \"Parity\" : 0, \"Port\" : 0, \"StopBits\" : 0, "
                             "\"UseDocumentsJournal\" : false, \"UserPassword\" : \"\", "
                             "\"ValidateMarksWithFnmOnly\" : false, \"GrpcServerPort\" : 4041}"));
    // The device name carries quotes, a backslash and a line feed. Escaped, they stay inside the
    // ComFile value, so the name cannot add a second Model or end the string early.
    const QString hostile = FP_AtolExchange::settingsText(QStringLiteral("a\", \"Model\" : 1, \"x\\\n"), 9600);
    EXPECT_TRUE(hostile.contains(QStringLiteral("\"ComFile\" : \"a\\\", \\\"Model\\\" : 1, \\\"x\\\\\\n\", ")));
    EXPECT_EQ(hostile.count(QStringLiteral("\"Model\" : 69")), 1);
}

TEST_F(AtolExchangeTest, InitOpensTheLibraryOnTheDeviceFile)
{
    QSignalSpy critical(driver.get(), &AbstractFiscal::signalCriticalError);
    ASSERT_TRUE(driver->init(port, 115200));
    EXPECT_EQ(critical.count(), 0);
    EXPECT_TRUE(libfptr_is_opened(driver->driverHandle));
    EXPECT_TRUE(QFile::exists(port));
    EXPECT_EQ(driver->commandTimeoutMs, FP_AtolExchange::kDefaultCommandTimeoutMs);
    driver->setNumericOption(2, 5);
    driver->setNumericOption(FP_AtolExchange::NO_COMMAND_TIMEOUT, 16000);
    EXPECT_EQ(driver->commandTimeoutMs, 16000);
    // No status query has been run by the test yet, so these are the values a caller sees before
    // the device has answered one.
    EXPECT_EQ(driver->getTaxpayerNumber(), -1);
    EXPECT_EQ(driver->getMaxLineWidth(), 32);
    EXPECT_EQ(driver->getMaxBoldLineWidth(), 18);
}

TEST_F(AtolExchangeTest, ParametersAreSetListByListBeforeTheCall)
{
    init();
    FiscalCommandList list;
    // The ids show the order of sending: ints 11 and 12, double 13, string 14, bytes 15, and the
    // bool 16 last although it is set before the string here. The date-time parameter 17 is not
    // passed on, which leaves six.
    auto *cmd = add(list, AMC_PRINT_TEXT, {{11, 1}, {12, 2}});
    cmd->doubleParams = {{13, 1.5}};
    cmd->boolParams = {{16, true}};
    cmd->stringParams = {{14, QStringLiteral("строка")}};
    cmd->byteArrayParams = {{15, QByteArray("\x00\x01", 2)}};
    cmd->dateTimeParams = {{17, QDateTime::currentDateTime()}};
    EXPECT_EQ(one(run(list)), "0 0");

    const fptr10sim::Task t = task("print_text");
    ASSERT_EQ(t.params.size(), 6u);
    const std::vector<int> ids = {t.params[0].id, t.params[1].id, t.params[2].id,
                                  t.params[3].id, t.params[4].id, t.params[5].id};
    EXPECT_EQ(ids, (std::vector<int>{11, 12, 13, 14, 15, 16}));
    // Cyrillic text must reach the library as wide characters, and the byte array must keep its
    // leading zero byte.
    EXPECT_EQ(t.params[3].text, L"строка");
    EXPECT_EQ(t.params[4].bytes, std::string("\x00\x01", 2));
    EXPECT_EQ(t.params[5].type, fptr10sim::ParamType::Bool);
}

TEST_F(AtolExchangeTest, ReceiptTotalSendsTheReceiptSumLessTheRounding)
{
    init();
    setState([](fptr10sim::DeviceState &s) { s.documentType = 1; });
    // The sum is in kopecks and the library takes roubles: 12345 less the rounding of 45 is 12300,
    // sent as 123.00.
    driver->atolState().receiptSum = 12345;
    driver->setReceiptDiscount(CashCurrency(45));
    FiscalCommandList list;
    add(list, AMC_RECEIPT_TOTAL);
    EXPECT_EQ(one(run(list)), "0 0");
    const fptr10sim::Task t = task("receipt_total");
    ASSERT_EQ(t.params.size(), 1u);
    EXPECT_EQ(t.params[0].id, FP10_SUM);
    EXPECT_DOUBLE_EQ(t.params[0].real, 123.00);
}

TEST_F(AtolExchangeTest, ReceiptStateFeedsTheTotal)
{
    init();
    setState([](fptr10sim::DeviceState &s) {
        s.documentType = 1;
        s.receiptSum = 9999;
    });
    driver->setReceiptDiscount(CashCurrency(49));
    FiscalCommandList list;
    // The query must come before the total, as the total is computed from the receiptSum this
    // answer stores. Here 9999 less 49 is 9950 kopecks, sent as 99.50.
    add(list, AMC_QUERY_DATA, {{FP10_DATA_TYPE, FP10_DT_RECEIPT_STATE}});
    add(list, AMC_RECEIPT_TOTAL);
    EXPECT_EQ(one(run(list)), "0 0");
    EXPECT_EQ(driver->atolState().receiptSum, 9999);
    EXPECT_EQ(driver->atolState().registerSum, 9999);
    EXPECT_DOUBLE_EQ(task("receipt_total").params.at(0).real, 99.50);
}

TEST_F(AtolExchangeTest, StatusQueryFillsTheStateAndShowsTheMode)
{
    init();
    setState([](fptr10sim::DeviceState &s) {
        s.shiftState = 2;
        s.documentType = 1;
        s.documentNumber = 17;
        s.shiftNumber = 5;
        s.lineWidth = 42;
        // The serial number is text on the device and a number in the driver, so the leading zeros
        // are lost: 106700000042.
        s.serialNumber = L"00106700000042";
    });
    QSignalSpy mode(driver.get(), qOverload<const QString &, int>(&AbstractFiscal::setModeMessage));
    FiscalCommandList list;
    add(list, AMC_QUERY_DATA, {{FP10_DATA_TYPE, FP10_DT_STATUS}});
    EXPECT_EQ(one(run(list)), "0 0");
    const AtolDeviceState &s = driver->atolState();
    EXPECT_EQ(s.shiftState, 2);
    EXPECT_EQ(s.documentType, 1);
    EXPECT_EQ(driver->getDocumentCounter(), 17);
    EXPECT_EQ(driver->getShiftCounter(), 5);
    EXPECT_EQ(driver->getFactoryNumber(), 106700000042LL);
    EXPECT_EQ(driver->getMaxLineWidth(), 42);
    ASSERT_EQ(mode.count(), 1);
    EXPECT_EQ(mode.at(0).at(0).toString(), QStringLiteral("Смена истекла. Чек прихода"));
    EXPECT_EQ(mode.at(0).at(1).toInt(), -1);

    // Only the document type changes. The shift state stays 2, so the first half of the mode text
    // must stay too.
    setState([](fptr10sim::DeviceState &st) { st.documentType = 9; });
    FiscalCommandList again;
    add(again, AMC_QUERY_DATA, {{FP10_DATA_TYPE, FP10_DT_STATUS}});
    run(again);
    EXPECT_EQ(mode.last().at(0).toString(), QStringLiteral("Смена истекла. Чек закрыт"));
}

TEST_F(AtolExchangeTest, ResultsByQueryType)
{
    init();
    // The 1500-character number must come back whole, so long text answers may not be cut. Drawer
    // cash is given in roubles, so 0.125 becomes 13 kopecks, while the fnSums are already kopecks
    // and pass unchanged.
    setState([](fptr10sim::DeviceState &s) {
        s.fnNumber = std::wstring(1500, L'9');
        s.drawerCash = 0.125;
        s.fnSums[2] = 4550;
        s.fnCounts[2] = 3;
        s.shiftCounts[1] = 8;
        s.documentNumber = 41;
    });
    FiscalCommandList list;
    add(list, AMC_FN_QUERY_DATA, {{FP10_FN_DATA_TYPE, FP10_FNDT_FN_INFO}});
    add(list, AMC_QUERY_DATA, {{FP10_DATA_TYPE, FP10_DT_CASH_SUM}});
    EXPECT_EQ(one(run(list)), "0 0");
    EXPECT_EQ(driver->fnNumberText(), QString(1500, QLatin1Char('9')));
    EXPECT_EQ(driver->atolState().cashRegister, 13);
    EXPECT_EQ(driver->atolState().registerSum, 13);
    EXPECT_EQ(driver->getCurrencyRegister().value(), 13);

    // This rounds to 0, a real sum that must replace kNoSum and not be taken for a missing one.
    setState([](fptr10sim::DeviceState &s) { s.drawerCash = -0.004; });
    struct Case { quint8 method; FiscalCommand::IntParams params; qint64 registerSum; int counter; };
    // Rows expecting -1 are queries that bring a number but no sum, so registerSum keeps the
    // kNoSum set before the run. The third row puts the data type second, so parameters have to be
    // found by id and not by position.
    const Case cases[] = {
        {AMC_QUERY_DATA, {{FP10_DATA_TYPE, FP10_DT_CASH_SUM}}, 0, 0},
        {AMC_FN_QUERY_DATA, {{FP10_FN_DATA_TYPE, FP10_FNDT_TOTALS}, {FP10_RECEIPT_TYPE, 2}}, 4550, 3},
        {AMC_QUERY_DATA, {{FP10_RECEIPT_TYPE, 1}, {FP10_DATA_TYPE, FP10_DT_REGISTRATIONS_COUNT}}, -1, 8},
        {AMC_FN_QUERY_DATA, {{FP10_FN_DATA_TYPE, FP10_FNDT_LAST_DOCUMENT}}, -1, 41},
    };
    for (const Case &c : cases) {
        // Both values are cleared before the query, so a result left by the previous row cannot
        // pass for a new one.
        driver->atolState().registerSum = AtolDeviceState::kNoSum;
        driver->atolState().counterValue = 0;
        // The underscore keeps the list from hiding the helper one(), which is called in the same
        // scope.
        FiscalCommandList one_;
        add(one_, c.method, c.params);
        EXPECT_EQ(one(run(one_)), "0 0");
        EXPECT_EQ(driver->atolState().registerSum, c.registerSum) << c.params.last().second;
        EXPECT_EQ(driver->getCounterValue(), c.counter) << c.params.last().second;
    }
}

TEST_F(AtolExchangeTest, ChecksMoveSumsAndCountsIntoTheCache)
{
    init();
    setState([](fptr10sim::DeviceState &s) {
        s.fnSums[1] = 250000;
        s.fnCounts[1] = 12;
        s.drawerCash = 700.00;
    });
    RegisterCache cache;
    FiscalCommandList list;
    // The same query serves two checks, since its answer brings both a sum and a count: the first
    // check stores 250000 and the last one 12. The sum is used up when taken, so the drawer query
    // between them has to bring its own, 700.00 roubles or 70000 kopecks.
    const FiscalCommand::IntParams sales = {{FP10_FN_DATA_TYPE, FP10_FNDT_TOTALS}, {FP10_RECEIPT_TYPE, 1}, {FP10_COUNTER_KIND, 0}};
    add(list, AMC_FN_QUERY_DATA, sales, CFA_REPEAT, FP_AtolExchange::GetTotalRegister{driver.get(), &cache, 2});
    add(list, AMC_QUERY_DATA, {{FP10_DATA_TYPE, FP10_DT_CASH_SUM}}, CFA_CONTINUE,
        FP_AtolExchange::GetTotalRegister{driver.get(), &cache, RegisterCache::KindCashInDrawer});
    add(list, AMC_FN_QUERY_DATA, sales, CFA_CONTINUE, FP_AtolExchange::GetOperationRegister{driver.get(), &cache, 13});
    EXPECT_EQ(one(run(list)), "0 0");
    EXPECT_EQ(cache.salesRegisters[0].value(), 250000);
    EXPECT_EQ(cache.cashInDrawer.value(), 70000);
    EXPECT_EQ(cache.salesCount, 12);
}

TEST_F(AtolExchangeTest, EachFailureEndsTheListOnce)
{
    // One way for a list to fail: build fills the list, fault prepares the device, and the rest is
    // the expected code, text and journal. Where a second command follows the failing one, it must
    // be missing from calls.
    struct Case {
        const char *name;
        std::function<void(FiscalCommandList &)> build;
        std::function<void()> fault;
        int code;
        QString text;
        Methods calls;
    };
    // A library error with code 0 is reported as QEC_ZERO_ERROR_CODE, because a plain 0 would read
    // as success; the text still shows 0. Method 18 has no library call, and its code appears in
    // hex as 0012.
    const Case cases[] = {
        {"library error", [](FiscalCommandList &l) { add(l, AMC_BEEP); add(l, AMC_PRINT_TEXT); },
         [] { fptr10sim::failMethod("beep", 99, L"Нет бумаги"); }, 99, QStringLiteral("Ошибка 99 : Нет бумаги"),
         {"beep"}},
        {"error code 0", [](FiscalCommandList &l) { add(l, AMC_BEEP); add(l, AMC_PRINT_TEXT); },
         [] { fptr10sim::failMethod("beep", 0, L"Сбой"); }, QEC_ZERO_ERROR_CODE, QStringLiteral("Ошибка 0 : Сбой"),
         {"beep"}},
        {"unknown method", [](FiscalCommandList &l) { add(l, 18); add(l, AMC_BEEP); }, [] {}, 2,
         QStringLiteral("Unknown command: 0012 "), {}},
        {"empty frame",
         [](FiscalCommandList &l) {
             // An empty frame ends the list before any call, although the method code itself is
             // valid, and the text then shows 0000.
             add(l, AMC_BEEP, {}, CFA_CONTINUE, EmptyFunctor(), QByteArray());
             add(l, AMC_BEEP);
         },
         [] {}, 2, QStringLiteral("Unknown command: 0000 "), {}},
        {"device gone", [](FiscalCommandList &l) { add(l, AMC_BEEP); }, [] { fptr10sim::setDeviceOn(false); }, 2,
         QStringLiteral("Ошибка 2 : Нет связи с ККТ"), {}},
    };
    // One driver serves all rows, so a row also shows that the failure before it left the driver
    // able to run a list.
    init();
    for (const Case &c : cases) {
        fptr10sim::clearJournal();
        // The device is switched on before the fault is applied, since one of the faults switches
        // it off.
        fptr10sim::setDeviceOn(true);
        c.fault();
        // A new spy per row, so errors of earlier rows are not counted.
        std::unique_ptr<QSignalSpy> errors(errorSpy(driver.get()));
        FiscalCommandList list;
        c.build(list);
        const QList<End> ends = run(list);
        ASSERT_EQ(ends.size(), 1) << c.name;
        EXPECT_EQ(ends[0].code, c.code) << c.name;
        EXPECT_EQ(ends[0].text, c.text) << c.name;
        ASSERT_EQ(errors->count(), 1) << c.name;
        EXPECT_EQ(errors->at(0).at(0).toString(), c.text) << c.name;
        EXPECT_EQ(errors->at(0).at(1).toInt(), 16000) << c.name;
        EXPECT_EQ(journalMethods(), c.calls) << c.name;
    }
}

TEST_F(AtolExchangeTest, StorageErrorAsksForItsDetailsBeforeTheEnd)
{
    LogCapture log;
    init();
    setState([](fptr10sim::DeviceState &s) { s.fnErrorDetails = std::string(200, 'D'); });
    // This error makes the driver ask for details by itself. The journal shows that one extra call
    // after the registration, the beep is dropped, and the end carries the error of the
    // registration, not the result of the details query.
    fptr10sim::failMethod("registration", FP10_E_FN_STATE, L"Неверное состояние ФН");
    FiscalCommandList list;
    add(list, AMC_REGISTRATION);
    add(list, AMC_BEEP);
    EXPECT_EQ(one(run(list)), "117 Ошибка 117 : Неверное состояние ФН");
    EXPECT_EQ(journalMethods(), (Methods{"registration", "fn_query_data"}));
    const fptr10sim::Task details = task("fn_query_data");
    ASSERT_EQ(details.params.size(), 1u);
    EXPECT_EQ(details.params[0].id, FP10_FN_DATA_TYPE);
    EXPECT_EQ(details.params[0].number, FP10_FNDT_ERROR_DETAILS);
    // The details go to the log, where all 200 characters must arrive uncut.
    EXPECT_EQ(log.matching({"FN error details: " + QString(200, QLatin1Char('D'))}).size(), 1);
}

TEST_F(AtolExchangeTest, FailedStopCheckEndsWithoutErrorOtherActionsGoOn)
{
    init();
    // No receipt is open, so this check fails in all the lists below.
    const FP_AtolExchange::IsOpenDocument open{driver.get()};
    const FiscalCommand::IntParams status = {{FP10_DATA_TYPE, FP10_DT_STATUS}};

    FiscalCommandList stop;
    // With CFA_STOP a failed check is a quiet end: the beep is not called, yet the list finishes
    // with code 0 and no error text.
    add(stop, AMC_QUERY_DATA, status, CFA_STOP, open);
    add(stop, AMC_BEEP);
    EXPECT_EQ(one(run(stop)), "0 0");
    EXPECT_EQ(journalMethods(), (Methods{"query_data"}));

    // The other actions do not change the run here: CFA_REPEAT does not send the query again, and
    // CFA_SKIP_NEXT does not leave out the beep.
    for (const int action : {CFA_CONTINUE, CFA_REPEAT, CFA_SKIP_NEXT}) {
        fptr10sim::clearJournal();
        FiscalCommandList goOn;
        add(goOn, AMC_QUERY_DATA, status, action, open);
        add(goOn, AMC_BEEP);
        add(goOn, AMC_OPEN_DRAWER);
        EXPECT_EQ(one(run(goOn)), "0 0");
        EXPECT_EQ(journalMethods(), (Methods{"query_data", "beep", "open_drawer"})) << action;
    }
}

TEST_F(AtolExchangeTest, EmptyListStartsNothing)
{
    init();
    QSignalSpy ends(driver.get(), &AbstractFiscal::queueFinished);
    FiscalCommandList empty;
    // A refused start sends no queueFinished, so the caller has to use the return value and not
    // wait for a signal.
    EXPECT_FALSE(driver->startQueue(empty));
    QTest::qWait(10);
    EXPECT_EQ(ends.count(), 0);
}

TEST_F(AtolExchangeTest, DocumentCheckFinishesOrCancelsTheReceipt)
{
    init();
    QSignalSpy closed(driver.get(), &AbstractFiscal::signalCloseReceiptDone);
    setState([](fptr10sim::DeviceState &s) { s.documentType = 1; });
    FiscalCommandList list;
    add(list, AMC_CLOSE_RECEIPT);
    // This command asks whether the document really closed. If so, the driver emits
    // signalCloseReceiptDone with false and goes on with the list.
    add(list, AMC_CHECK_DOCUMENT_CLOSED);
    add(list, AMC_BEEP);
    EXPECT_EQ(one(run(list)), "0 0");
    ASSERT_EQ(closed.count(), 1);
    EXPECT_FALSE(closed.at(0).at(0).toBool());

    fptr10sim::clearJournal();
    setState([](fptr10sim::DeviceState &s) { s.documentType = 1; });
    // The close call itself succeeds but the document stays open, so the fault is found only by
    // the check that follows. The driver then cancels the receipt on its own, ends the list with
    // code 2 and leaves no open document.
    fptr10sim::leaveNextDocumentOpen();
    std::unique_ptr<QSignalSpy> errors(errorSpy(driver.get()));
    FiscalCommandList failing;
    add(failing, AMC_CLOSE_RECEIPT);
    add(failing, AMC_CHECK_DOCUMENT_CLOSED);
    add(failing, AMC_BEEP);
    EXPECT_EQ(one(run(failing)), "2 Ошибка при закрытии документа, документ был аннулирован");
    EXPECT_EQ(journalMethods(), (Methods{"close_receipt", "check_document_closed", "cancel_receipt"}));
    EXPECT_EQ(fptr10sim::deviceState().documentType, 0);
    // The spy covers both lists, so a count still at 1 means that the cancelled receipt was not
    // reported as done.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(errors->count(), 1);
}

TEST_F(AtolExchangeTest, MarkValidationAcceptedWithoutErrorOrWithTheServiceAway)
{
    init();
    for (const int error : {0, int(FP10_E_MARKING_CHECK_UNAVAILABLE)}) {
        fptr10sim::clearJournal();
        // The first argument, 3, gives three status calls before the result is ready. Of the
        // result 0x10F the state keeps 0x0F.
        fptr10sim::setMarkingValidation(3, error, L"Нет связи с ОИСМ", 0x10F);
        QSignalSpy critical(driver.get(), &AbstractFiscal::signalCriticalError);
        FiscalCommandList list;
        add(list, AMC_CANCEL_MARKING_CODE_VALIDATION);
        // The list holds just the begin command; the status calls and the acceptance come from the
        // driver, and the beep has to wait until they are over.
        add(list, AMC_BEGIN_MARKING_CODE_VALIDATION)->stringParams = {{FP10_MARKING_CODE, QStringLiteral("0104601")}};
        add(list, AMC_BEEP);
        EXPECT_EQ(one(run(list)), "0 0") << error;
        EXPECT_EQ(journalMethods(),
                  (Methods{"cancel_marking_code_validation", "begin_marking_code_validation",
                           "get_marking_code_validation_status", "get_marking_code_validation_status",
                           "get_marking_code_validation_status", "accept_marking_code", "beep"}))
            << error;
        EXPECT_EQ(driver->atolState().markCheckResult, 0x0F);
        EXPECT_EQ(critical.count(), 0);
    }
}

TEST_F(AtolExchangeTest, MarkValidationErrorEndsTheListOnce)
{
    init();
    // An error other than the unavailable service refuses the mark after the first status call.
    // The list ends with code 2, not 402, and the mark is neither accepted nor followed by the
    // beep.
    fptr10sim::setMarkingValidation(1, 402, L"Код маркировки не распознан", 0);
    QSignalSpy critical(driver.get(), &AbstractFiscal::signalCriticalError);
    std::unique_ptr<QSignalSpy> errors(errorSpy(driver.get()));
    FiscalCommandList list;
    add(list, AMC_BEGIN_MARKING_CODE_VALIDATION)->stringParams = {{FP10_MARKING_CODE, QStringLiteral("0104601")}};
    add(list, AMC_BEEP);
    EXPECT_EQ(one(run(list)), "2 Код маркировки не распознан");
    ASSERT_EQ(critical.count(), 1);
    EXPECT_EQ(critical.at(0).at(0).toString(), QStringLiteral("Код маркировки не распознан"));
    EXPECT_EQ(errors->count(), 1);
    EXPECT_EQ(journalMethods(), (Methods{"begin_marking_code_validation", "get_marking_code_validation_status"}));
}

TEST_F(AtolExchangeTest, MarkValidationNeverReadyIsGivenUpAfterTheCommandTimeout)
{
    init();
    // The command timeout also limits the polling, so 20 ms at one poll in 5 ms lets the test end
    // quickly.
    driver->setNumericOption(FP_AtolExchange::NO_COMMAND_TIMEOUT, 20);
    driver->setMarkPollInterval(5);
    // A result left from an earlier mark; it must be back at 0 after the failure, or it could pass
    // for the result of this one.
    driver->atolState().markCheckResult = 7;
    fptr10sim::setMarkingNeverReady();
    QSignalSpy critical(driver.get(), &AbstractFiscal::signalCriticalError);
    FiscalCommandList list;
    add(list, AMC_BEGIN_MARKING_CODE_VALIDATION)->stringParams = {{FP10_MARKING_CODE, QStringLiteral("0104601")}};
    add(list, AMC_BEEP);
    EXPECT_EQ(one(run(list)), "2 Проверка КП КМ не выполнена, статус товара ОИСМ не проверен");
    EXPECT_EQ(critical.count(), 1);
    EXPECT_EQ(driver->atolState().markCheckResult, 0);
    const Methods calls = journalMethods();
    // Polled at 0, 5, 10, 15 and 20 ms, then cancelled.
    EXPECT_EQ(calls, (Methods{"begin_marking_code_validation", "get_marking_code_validation_status",
                              "get_marking_code_validation_status", "get_marking_code_validation_status",
                              "get_marking_code_validation_status", "get_marking_code_validation_status",
                              "cancel_marking_code_validation"}));
}

TEST_F(AtolExchangeTest, DeviceOffAtStartReportsOnceAndPrintsWhenBackOn)
{
    fptr10sim::setDeviceOn(false);
    QSignalSpy critical(driver.get(), &AbstractFiscal::signalCriticalError);
    // init returns true even with the device off; the failure is told by the critical signal
    // alone, and the driver stays usable.
    EXPECT_TRUE(driver->init(port, 115200));
    ASSERT_EQ(critical.count(), 1);
    EXPECT_EQ(critical.at(0).at(0).toString(),
              QStringLiteral("FP_AtolExchange::init; errorCode: 2 errorDescription: Нет связи с ККТ"));

    std::unique_ptr<QSignalSpy> errors(errorSpy(driver.get()));
    FiscalCommandList list;
    add(list, AMC_BEEP);
    EXPECT_EQ(one(run(list)), "2 Ошибка 2 : Нет связи с ККТ");
    EXPECT_EQ(errors->count(), 1);

    // No second init follows: starting a list is enough to connect again. The journal was not
    // cleared in this test, so the single beep also shows that the failed attempt made no call.
    fptr10sim::setDeviceOn(true);
    FiscalCommandList again;
    add(again, AMC_BEEP);
    EXPECT_EQ(one(run(again)), "0 0");
    EXPECT_EQ(journalMethods(), (Methods{"beep"}));
}

TEST_F(AtolExchangeTest, LinkLostMidListEndsThatListAndTheNextRuns)
{
    init();
    // The fifth call is journalled and then fails, so five of the seven beeps are seen. The driver
    // closes the handle after the loss.
    fptr10sim::loseConnectionAtCall(5);
    FiscalCommandList list;
    for (int i = 0; i < 7; ++i)
        add(list, AMC_BEEP);
    EXPECT_EQ(one(run(list)), "2 Ошибка 2 : Связь с ККТ потеряна");
    EXPECT_EQ(journalMethods().size(), 5u);
    EXPECT_FALSE(libfptr_is_opened(driver->driverHandle));

    FiscalCommandList next;
    add(next, AMC_BEEP);
    add(next, AMC_OPEN_DRAWER);
    EXPECT_EQ(one(run(next)), "0 0");
    // The journal runs on from the first list: five calls and the two new ones. The lost list is
    // not resumed.
    EXPECT_EQ(journalMethods().size(), 7u);
}

TEST_F(AtolExchangeTest, DestroyWaitsForTheRunningCallThenFreesTheHandle)
{
    init();
    bool ended = false;
    // The receiver is a separate object that outlives the driver, so an end sent while the driver
    // is being destroyed would still be noticed.
    QObject watcher;
    QObject::connect(driver.get(), &AbstractFiscal::queueFinished, &watcher, [&] { ended = true; });
    fptr10sim::blockMethod("beep");
    FiscalCommandList list;
    add(list, AMC_BEEP);
    add(list, AMC_BEEP);
    ASSERT_TRUE(driver->startQueue(list));
    // The driver may be destroyed only once the call is really in progress; otherwise the test
    // could pass without any call to wait for.
    ASSERT_TRUE(fptr10sim::waitUntilBlocked(5000));
    // driver.reset() holds this thread until the blocked call returns, so the release has to come
    // from another thread. The 50 ms let the destruction begin first.
    std::thread releaser([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        fptr10sim::releaseBlockedCall();
    });
    driver.reset();
    releaser.join();
    QTest::qWait(20);
    EXPECT_FALSE(ended);
    EXPECT_EQ(fptr10sim::liveHandles(), 0);
    // The second beep was still queued and must not be called once destruction has begun.
    EXPECT_EQ(journalMethods(), (Methods{"beep"}));
}

TEST_F(AtolExchangeTest, DestroyStopsAPendingMarkPoll)
{
    init();
    fptr10sim::setMarkingNeverReady();
    FiscalCommandList list;
    add(list, AMC_BEGIN_MARKING_CODE_VALIDATION)->stringParams = {{FP10_MARKING_CODE, QStringLiteral("0104601")}};
    ASSERT_TRUE(driver->startQueue(list));
    // Three calls are the begin and two status polls, so the polling is under way when the driver
    // is destroyed.
    ASSERT_TRUE(testsupport::waitFor([] { return journalMethods().size() >= 3; }, 5000));
    driver.reset();
    const size_t calls = journalMethods().size();
    // At a 2 ms interval, 30 ms would hold about 15 more polls if the timer had survived.
    QTest::qWait(30);
    EXPECT_EQ(journalMethods().size(), calls);
    EXPECT_EQ(fptr10sim::liveHandles(), 0);
}

TEST_F(AtolExchangeTest, ShiftStatisticsSurviveARestart)
{
    EXPECT_EQ(driver->atolState().shiftStatistics, (std::array<qint32, 4>{0, 0, 0, 0}));
    // The negative value checks that the sign is kept, and 300000 that the values are stored wider
    // than 16 bits.
    driver->atolState().shiftStatistics = {1, -2, 300000, 4};
    driver->storeShiftStatistics();
    // The old driver is gone before the new one is made, so the numbers can only come from the
    // file.
    driver.reset();
    driver = make();
    EXPECT_EQ(driver->atolState().shiftStatistics, (std::array<qint32, 4>{1, -2, 300000, 4}));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("fp_atol/fp_atol_0"))));
}

TEST_F(AtolExchangeTest, AListStartedFromTheEndOfTheLastRunsOnAFreeHandle)
{
    init();
    fptr10sim::failMethod("registration", FP10_E_FN_STATE, L"Неверное состояние ФН");
    FiscalCommandList next;
    add(next, AMC_BEEP);
    add(next, AMC_OPEN_DRAWER);
    QList<int> codes;
    QObject::connect(driver.get(), &AbstractFiscal::queueFinished, driver.get(), [&](int code, const QString &) {
        codes << code;
        // Just the first end starts the next list, or the queue would restart itself without
        // stopping. startQueue has to succeed inside the slot, so the driver must already count as
        // idle when it reports the end.
        if (codes.size() == 1) {
            EXPECT_TRUE(driver->startQueue(next));
        }
    });
    FiscalCommandList first;
    add(first, AMC_REGISTRATION);
    ASSERT_TRUE(driver->startQueue(first));
    // Waits for both ends: 117 from the failed registration, then 0 from the list started in the
    // slot.
    ASSERT_TRUE(testsupport::waitFor([&] { return codes.size() == 2; }, 5000));
    EXPECT_EQ(codes, (QList<int>{117, 0}));
    // The details query came before the next list's calls.
    EXPECT_EQ(journalMethods(), (Methods{"registration", "fn_query_data", "beep", "open_drawer"}));
}
