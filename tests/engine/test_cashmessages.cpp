// The engine's message box and error messages, the receipt-state helpers,
// the goods-data status line and the scheduler of received data.

#include "enginefixture.h"
#include "recordingdisplay.h"

#include "core/authcodetable.h"
#include "core/cashstateid.h"
#include "exchange/exchangemodule.h"
#include "receipt/goodscatalogue.h"
#include "receipt/receipt.h"

#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

namespace {

// Checks how the engine reports to the cashier and what each report does to a running printer
// operation, the receipt and the data queue. Most tests trigger a message through a call or a
// signal and then read what the fake window recorded, the log and the mode guard.
// startPrinterOperation() and operationAbandoned() work as a pair to show whether the engine cut
// the printer's completion signal. The final tests use an engine without a window and follow
// received files from the download signal to the tables in use.
class EngineMessagesTest : public EngineFixture
{
protected:
    // A receiver of the printer's completion, as a running operation has.
    void startPrinterOperation()
    {
        finished = 0;
        // The window is the context object, so this connection also ends when the window is
        // destroyed.
        QObject::connect(&cash->fiscalPrinter(), &FiscalPrinter::commandDone, window.get(), [this](int) { ++finished; });
        ASSERT_TRUE(cash->modeGuard().enterXReport());
    }
    // Emits commandDone itself and looks whether the counter moved: 0 means the receiver from
    // startPrinterOperation() has been disconnected. Call it only after that helper, as without a
    // receiver the answer is true in any case.
    bool operationAbandoned()
    {
        finished = 0;
        emit cash->fiscalPrinter().commandDone(0);
        return finished == 0;
    }
    // Runs the event loop until the application is asked to quit (true) or
    // two seconds passed (false).
    static bool quitsWhen(const std::function<void()> &action)
    {
        // The action runs from inside the event loop, since a quit requested before exec() has no
        // effect. A normal quit returns 0 and the timeout returns 1, which is how the two are told
        // apart.
        QTimer::singleShot(0, action);
        QTimer::singleShot(2000, [] { QCoreApplication::exit(1); });
        return QCoreApplication::exec() == 0;
    }

    int finished = 0;
};

TEST_F(EngineMessagesTest, TheReceiptKindFoldsTheThreeReturnTypesIntoOne)
{
    // The index is the receipt type: 1, 2 and 3 all give 1, while 0, 4 and 5 keep their own
    // number.
    const int kinds[] = {0, 1, 1, 1, 4, 5};
    for (int type = 0; type < 6; ++type) {
        receipt().setReceiptType(type);
        EXPECT_EQ(cash->chequeKind(), kinds[type]) << "receipt type " << type;
    }
}

TEST_F(EngineMessagesTest, BeforeStartUpThereIsNoReceiptAndMessagesOnlyResetThePrinterState)
{
    // This Cash is separate from the fixture's and init is not called on it, so the getters have
    // to answer 0 without a receipt behind them.
    Cash fresh;
    EXPECT_EQ(fresh.activePaymentSet().total().value(), 0);
    EXPECT_EQ(fresh.chequeItemCount(), 0);
    EXPECT_EQ(fresh.chequeKind(), 0);
    EXPECT_EQ(fresh.chequeOperation(), 0);
    ASSERT_TRUE(fresh.modeGuard().enterXReport());
    // The text holds the word that resets the view of an attached engine; here it only makes the
    // guard passive and writes the log line.
    fresh.showMessage(QStringLiteral("Накопление переполнено"));
    EXPECT_TRUE(fresh.modeGuard().isPassive());
    EXPECT_TRUE(logText().contains(QStringLiteral("; INFO; CashModeGuard:Cash::showMessage; Накопление переполнено")));
}

struct MessageCase
{
    const char *text;
    // Expected to be true only for a text that contains the accumulator word with its capital
    // letter.
    bool resetsTheReceiptView;
};

class StandardMessageTest : public EngineMessagesTest, public ::testing::WithParamInterface<MessageCase>
{
};

TEST_P(StandardMessageTest, AMessageEndsThePrinterOperationAndOnlyAnAccumulatorTextResetsTheView)
{
    const MessageCase &c = GetParam();
    QStringList display;
    cash->lineDisplay().setDisplay(std::make_unique<RecordingDisplay>(&display));
    // Return mode is switched on so that a reset can be seen: it must be off after an accumulator
    // text and still on after any other message in the table.
    cash->toggleSaleRet();
    ASSERT_TRUE(cash->saleReturnMode());
    startPrinterOperation();
    // Drops the calls recorded during preparation, so closeChequeFinished can only come from
    // showMessage.
    window->calls.clear();

    cash->showMessage(QString::fromUtf8(c.text));

    ASSERT_EQ(window->messages.size(), 1);
    const FakeWindow::Message &m = window->messages.first();
    EXPECT_EQ(m.title, QStringLiteral("Внимание"));
    EXPECT_EQ(m.text, QString::fromUtf8(c.text));
    EXPECT_EQ(m.mask, 2);
    EXPECT_FALSE(m.hasHandler);
    EXPECT_EQ(m.button1, QString());
    EXPECT_EQ(m.button2, QStringLiteral("Отмена/Продолжить"));
    EXPECT_TRUE(cash->modeGuard().isPassive());
    EXPECT_TRUE(operationAbandoned());

    // This and the next three checks hang on one flag. A reset ends return mode, empties the info
    // text, calls the window and sends two lines to the display; without a reset none of that may
    // happen.
    EXPECT_EQ(cash->saleReturnMode(), !c.resetsTheReceiptView);
    EXPECT_EQ(cash->infoText().isEmpty(), c.resetsTheReceiptView);
    EXPECT_EQ(window->calls.contains(QStringLiteral("closeChequeFinished")), c.resetsTheReceiptView);
    EXPECT_EQ(display, c.resetsTheReceiptView ? (QStringList{QStringLiteral("      КАССА 1"), QString()}) : QStringList());
}

INSTANTIATE_TEST_SUITE_P(Texts, StandardMessageTest,
                         ::testing::Values(MessageCase{"Переполнение буфера. Накопление по секции 1", true},
                                           MessageCase{"Нет бумаги", false},
                                           // The word is looked for as written.
                                           MessageCase{"накопление", false}));

TEST_F(EngineMessagesTest, OnceTheWindowIsGoneTheEngineActsAsBeforeItWasAttached)
{
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    receipt().setCashier(CashierRecord(QStringLiteral("Иванова"), 1, QString()), QStringLiteral("1"));
    // Only the window goes; the engine lives on and must not use it in the calls below.
    window.reset();

    ASSERT_TRUE(cash->modeGuard().enterXReport());
    cash->showMessage(QStringLiteral("Переполнение. Накопление по секции 1"));
    EXPECT_TRUE(cash->modeGuard().isPassive());
    // The cashier set before the window went serves as a marker: id 1 still in place shows that
    // the receipt was not reset.
    EXPECT_EQ(receipt().cashier().id, 1) << "no receipt view to reset";

    EXPECT_FALSE(cash->dispatchCode(milkBarcode())) << "no receipt screen to register on";
    EXPECT_TRUE(logText().contains(QStringLiteral("Attempt to add product outside cheque widget")));
    // The one code is from the scan made while the window existed; the refused scan must not add a
    // second.
    EXPECT_EQ(itemCodes(), QStringList{QStringLiteral("1001")});
    EXPECT_FALSE(cash->canTakeQueuedCode());
}

TEST_F(EngineMessagesTest, AReceiptMessageIsShownWithoutStoppingThePrinter)
{
    startPrinterOperation();
    // The message comes through the receipt's signal, not showMessage. Title and mask match a
    // standard message, but the completion receiver must stay connected.
    emit receipt().signalShowMessage(QStringLiteral("Чек не может быть изменён"));
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.first().title, QStringLiteral("Внимание"));
    EXPECT_EQ(window->messages.first().mask, 2);
    EXPECT_FALSE(operationAbandoned());
    EXPECT_TRUE(logText().contains(QStringLiteral("; WARN; Cash:Cash::slotShowMessage; Чек не может быть изменён")));
}

TEST_F(EngineMessagesTest, AFailedPrinterCommandEndsTheOperationWithoutAMessage)
{
    startPrinterOperation();
    // Without an opened printer only the window's status line is connected.
    emit cash->fiscalPrinter().setErrMessage(QStringLiteral("Ошибка ККТ"), 5000);
    cash->slotFiscalPrinterError(QStringLiteral("Ошибка ККТ"), 5000);
    EXPECT_TRUE(window->messages.isEmpty()) << "the status line shows the text";
    EXPECT_EQ(window->statusTop, QStringLiteral("Ошибка ККТ"));
    EXPECT_TRUE(cash->modeGuard().isPassive());
    EXPECT_TRUE(operationAbandoned());
}

TEST_F(EngineMessagesTest, ACriticalPrinterErrorIsShownUnlessItHasNoText)
{
    startPrinterOperation();
    // An empty text has to leave both the mode and the receiver untouched, which is why the second
    // call can use the same printer operation.
    cash->slotFiscalPrinterCriticalError(QString());
    EXPECT_TRUE(window->messages.isEmpty());
    EXPECT_FALSE(cash->modeGuard().isPassive());
    EXPECT_FALSE(operationAbandoned());

    cash->slotFiscalPrinterCriticalError(QStringLiteral("Фискальный накопитель переполнен"));
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.first().text, QStringLiteral("Фискальный накопитель переполнен"));
    EXPECT_TRUE(cash->modeGuard().isPassive());
    EXPECT_TRUE(operationAbandoned());
}

// Marked water, with the back office asked about marks.
class OnlineMarkCheckTest : public EngineMessagesTest
{
protected:
    QByteArray config() const override { return "[CASH]\nShiftCashierLogic=1\nOnlineMarkCheck=1\n"; }
    void fillGoods(GoodsCatalogue &goods) override
    {
        EngineFixture::fillGoods(goods);
        ProductMatch water = product(QStringLiteral("1111"), QStringLiteral("Вода"), 6000);
        // The test below relies on this product type: entering 1111 must leave a registration
        // pending instead of adding the item at once.
        water.goods.productType = 11;
        goods.addProduct(water);
    }
};

TEST_F(OnlineMarkCheckTest, ACriticalErrorDuringTheMarkCheckFreesTheMarkOnce)
{
    // Both passes take the same steps and differ in the window state when the error arrives.
    // FSM_MARKCHECK must give one answer and drop the pending registration; FSM_PRODUCTMARK must
    // give none and keep it.
    for (const bool onMarkCheck : {true, false}) {
        SCOPED_TRACE(onMarkCheck);
        window->state = FSM_CHEQUE;
        ASSERT_TRUE(cash->productCode(QStringLiteral("1111")));
        ASSERT_TRUE(cash->isRegistrationPending());
        window->state = onMarkCheck ? FSM_MARKCHECK : FSM_PRODUCTMARK;
        window->messages.clear();
        // A new spy in each pass, made just before the error, counts only the answers that this
        // error causes.
        QSignalSpy answers(&cash->exchangeModule(), &exchange::Module::signalProductMarkLockReceived);
        cash->slotFiscalPrinterCriticalError(QStringLiteral("Ошибка ФН"));
        EXPECT_EQ(answers.size(), onMarkCheck ? 1 : 0) << "one unlock request";
        EXPECT_EQ(cash->isRegistrationPending(), !onMarkCheck);
        ASSERT_FALSE(window->messages.isEmpty());
        // Only the last message is compared, so another one shown earlier in the same call does
        // not matter.
        EXPECT_EQ(window->messages.last().text, QStringLiteral("Ошибка ФН"));
        EXPECT_EQ(receipt().itemCount(), 0);
        cash->refreshChequeView();
    }
}

TEST_F(EngineMessagesTest, AnItemThatMayBeConfirmedIsAddedOnlyWhenAccepted)
{
    // Refusal comes first, then acceptance. The reset and the clearing at the end of a pass are
    // needed because each pass expects an empty receipt and exactly one message.
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        // The quantity is in thousandths: 25000 means 25, which is over the limit of 20 and makes
        // the engine ask first.
        cash->manualQuantity(CashQuantity(25000)); // above MaxAllowedQty 20
        ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
        ASSERT_EQ(window->messages.size(), 1);
        // A question has mask 3 and both button texts, where the standard message has mask 2 and
        // an empty button1.
        EXPECT_EQ(window->messages.first().mask, 3);
        EXPECT_EQ(window->messages.first().button1, QStringLiteral("Да/Подтвердить"));
        EXPECT_EQ(window->messages.first().button2, QStringLiteral("Отмена/Продолжить"));
        window->answerMessage(accepted);
        EXPECT_EQ(receipt().itemCount(), accepted ? 1 : 0);
        EXPECT_FALSE(cash->isRegistrationPending()) << "nothing is left waiting";
        // The next message the cashier accepts does not bring a refused item back.
        cash->showMessage(QStringLiteral("Нет бумаги"));
        window->answerMessage(true);
        EXPECT_EQ(receipt().itemCount(), accepted ? 1 : 0);
        receipt().reset();
        window->messages.clear();
    }
}

struct ExitMessageCase
{
    // Becomes the suffix of the test name, so it must be unique and made of characters GoogleTest
    // allows there.
    const char *name;
    // A function, so that errors raised by a signal and the message shown by a direct call go
    // through the same test.
    std::function<void(Cash &)> trigger;
    const char *text;
    const char *logLine;
    // The table holds both answers, because closing the message either way must end the program.
    bool accepted;
};

class ExitMessageTest : public EngineMessagesTest, public ::testing::WithParamInterface<ExitMessageCase>
{
};

TEST_P(ExitMessageTest, TheProgramEndsHoweverTheMessageIsClosed)
{
    const ExitMessageCase &c = GetParam();
    c.trigger(*cash);
    ASSERT_EQ(window->messages.size(), 1);
    const FakeWindow::Message &m = window->messages.first();
    EXPECT_EQ(m.title, QStringLiteral("Внимание"));
    EXPECT_EQ(m.text, QString::fromUtf8(c.text));
    EXPECT_EQ(m.mask, 1);
    EXPECT_EQ(m.button1, QStringLiteral("Выход/"));
    EXPECT_TRUE(logText().contains(QString::fromUtf8(c.logLine))) << logText().toStdString();
    const bool accepted = c.accepted;
    // The answer is given inside the running event loop, and the result is true only if the
    // program quits with code 0 before the time limit.
    EXPECT_TRUE(quitsWhen([this, accepted] { window->answerMessage(accepted); }));
}

const char kWriteError[] = "Ошибка записи на жесткий диск. Обратитесь к обслуживающему персоналу.";
const char kNoSpace[] = "Недостаточно свободного места на жестком диске. Обратитесь к обслуживающему персоналу.";

INSTANTIATE_TEST_SUITE_P(
    Messages, ExitMessageTest,
    ::testing::Values(
        ExitMessageCase{"receiptWriteAccepted",
                        [](Cash &cash) { emit cash.receipt()->signalWriteError(QStringLiteral("cheque/state")); },
                        kWriteError, "; CRIT; Cash:Cash::slotWriteErrorMessage; Error: write to cheque/state failed.", true},
        ExitMessageCase{"shiftWriteRefused",
                        [](Cash &cash) { emit cash.shift().signalWriteError(QStringLiteral("shift/state")); }, kWriteError,
                        "; CRIT; Cash:Cash::slotWriteErrorMessage; Error: write to shift/state failed.", false},
        ExitMessageCase{"noSpace", [](Cash &cash) { cash.showNoSpaceMessage(); }, kNoSpace,
                        "; CRIT; Cash:Cash::showNoSpaceMessage; Недостаточно свободного места", false}),
    [](const ::testing::TestParamInfo<ExitMessageCase> &info) { return std::string(info.param.name); });

struct DataStatusCase
{
    const char *name;
    bool fileExists;
    int daysOld;
    const char *format; // of the file's time; empty: the fixed text
};

class DataStatusTest : public EngineMessagesTest, public ::testing::WithParamInterface<DataStatusCase>
{
};

TEST_P(DataStatusTest, TheGoodsDataAgeIsShownByTheRecordedFile)
{
    const DataStatusCase &c = GetParam();
    const QString path = m_dir.file(QStringLiteral("goods.dat"));
    // Also the source of the expected label, so every change made for the file's time below must
    // go into this variable.
    QDateTime modified = QDateTime::currentDateTime();
    // For a missing file nothing is written, and the engine is given a path that leads nowhere.
    if (c.fileExists) {
        ASSERT_TRUE(testsupport::writeAll(path, "data"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        modified = modified.addDays(-c.daysOld);
        if (c.daysOld == 0)
            modified.setTime(QTime(0, 0, 1)); // today whatever the clock says
        // The time is set after the content is written, as writing would renew it, and QFile needs
        // the file open to change it.
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    cash->exchangeModule().setDataFilename(path, 0);
    cash->showDataStatus();
    // An empty format selects the fixed text; otherwise the label is built with the default
    // locale, which also decides the month name. A file from today shows the time alone, and one
    // 40 days old shows the date as well.
    const QString expected = *c.format ? QStringLiteral("Данные: %1").arg(QLocale().toString(modified, QString::fromLatin1(c.format)))
                                       : QStringLiteral("Данные не прогружены");
    EXPECT_EQ(window->versionLabel, expected);
}

INSTANTIATE_TEST_SUITE_P(Files, DataStatusTest,
                         ::testing::Values(DataStatusCase{"missing", false, 0, ""},
                                           DataStatusCase{"writtenToday", true, 0, "hh:mm:ss"},
                                           DataStatusCase{"older", true, 40, "dd MMM yy hh:mm:ss"}),
                         [](const ::testing::TestParamInfo<DataStatusCase> &info) { return std::string(info.param.name); });

TEST_F(EngineMessagesTest, TheWindowIsToldThatNoServerMessageCameYet)
{
    // Nothing in the test triggers this first text: it must already be there once the fixture has
    // attached the window.
    EXPECT_EQ(window->statusToolTip, QStringLiteral("Сообщений от кассового сервера не было."));
    emit cash->exchangeModule().signalNotifyReceived();
    EXPECT_TRUE(window->statusToolTip.startsWith(QStringLiteral("Последнее сообщение от кассового сервера получено ")));
}

// An engine whose user table is empty after start-up.
class NoUsersTest : public CashFixture
{
protected:
    void SetUp() override
    {
        CashFixture::SetUp();
        writeConfig("[CASH]\nShiftCashierLogic=1\n");
        cash = std::make_unique<Cash>();
        ASSERT_TRUE(cash->init(QStringLiteral("config.ini"), QString(), QString()));
        settle();
    }
    // Pool jobs may still use the engine, so they have to finish before it is destroyed, and the
    // base fixture is torn down last.
    void TearDown() override
    {
        QThreadPool::globalInstance()->waitForDone();
        cash.reset();
        CashFixture::TearDown();
    }
    // Waiting once is not enough: a finished job can post an event whose handler starts the next
    // job. Pool and events therefore take turns for 20 rounds, which follows such a chain and
    // still ends if work keeps coming.
    void settle()
    {
        for (int i = 0; i < 20; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
    }
    int logCount(const QString &text) const { return logText().count(text); }

    std::unique_ptr<Cash> cash;
};

TEST_F(NoUsersTest, BeforeTheWindowIsAttachedAnAccumulatorMessageLeavesTheReceiptAlone)
{
    cash->receipt()->setCashier(CashierRecord(QStringLiteral("Иванова"), 1, QString()), QStringLiteral("1"));
    ASSERT_TRUE(cash->modeGuard().enterXReport());
    cash->showMessage(QStringLiteral("Переполнение. Накопление по секции 1"));
    EXPECT_TRUE(cash->modeGuard().isPassive());
    EXPECT_EQ(cash->receipt()->cashier().id, 1) << "the restored receipt keeps its cashier";
}

TEST_F(NoUsersTest, AUsersFileThatGivesNoUsersIsTriedOutOfTurnOnce)
{
    // Nothing was handed to the parser: the file does not parse.
    emit cash->exchangeModule().signalDataDownloaded(QStringLiteral("received/users.dat"), 1);
    settle();
    // The count stays at 1 although settle() gives the scheduler many chances, so a failed file is
    // not tried out of turn again and again.
    EXPECT_EQ(logCount(QStringLiteral("found authData in dataFilesQueue_: received/users.dat")), 1);
    EXPECT_EQ(cash->dataFilesQueue().size(), 1) << "the file waits for its turn";
    EXPECT_FALSE(cash->userTable()->isValid());
    // A file that did not parse is neither activated nor reported as applied.
    EXPECT_EQ(logCount(QStringLiteral("Проверка полученной информации завершилась ошибкой.")), 1);
    EXPECT_EQ(logCount(QStringLiteral("Будет выполнено внеочередное применение полученных данных")), 0);
    EXPECT_EQ(logCount(QStringLiteral("Информация о пользователях успешно обновлена.")), 0);
}

TEST_F(NoUsersTest, UsersComeFirstAndTheGoodsFileWaitsForThem)
{
    auto goods = std::make_unique<GoodsCatalogue>();
    ProductMatch match;
    QMap<qint32, PriceVariant> prices;
    prices.insert(0, PriceVariant());
    match.goods = GoodsRecord(QStringLiteral("7007"), QStringLiteral("Сыр"), prices, PerCent(2000), 0, 0, QString());
    goods->addProduct(match);
    // The parser gets a finished catalogue before the signal names the file. As the test above
    // shows, a signal with nothing handed over counts as a file that does not parse.
    cash->fileParser().holdBaseData(std::move(goods));

    emit cash->exchangeModule().signalDataDownloaded(QStringLiteral("received/goods.dat"), 0);
    settle();
    // The goods file came first and is ready, yet it must stay queued while the user table is
    // empty.
    EXPECT_EQ(cash->dataFilesQueue().size(), 1) << "without users nothing is parsed";
    EXPECT_TRUE(logText().contains(QStringLiteral("Cant found authData in dataFilesQueue_ userStorage was not updated")));

    auto users = std::make_unique<AuthCodeTable>();
    users->addRights(1, QStringLiteral("Кассир"), 1);
    users->addUser(QStringLiteral("Иванова"), QStringLiteral("123456"), QString(), 1, QString());
    cash->fileParser().holdAuthData(std::move(users));
    emit cash->exchangeModule().signalDataDownloaded(QStringLiteral("received/users.dat"), 1);
    // Both conditions are needed: an empty queue alone would not show that product 7007 can be
    // found in the catalogue in use.
    EXPECT_TRUE(testsupport::waitFor([&] {
        settle();
        return cash->dataFilesQueue().isEmpty()
               && cash->catalogue()->productByCode(QStringLiteral("7007")).goods.code == QStringLiteral("7007");
    }, 5000));
    EXPECT_TRUE(cash->userTable()->isValid());
    // One attempt out of turn is enough here, because it fills the user table and the queue can
    // then go on in order.
    EXPECT_EQ(logCount(QStringLiteral("found authData in dataFilesQueue_: ")), 1);
    // In turn, the users file is parsed once more, after the goods.
    const QString text = logText();
    // indexOf finds the first occurrence, so no parsing line for the users file may stand before
    // the goods line. The attempt out of turn is recognised by its own text, counted above.
    EXPECT_LT(text.indexOf(QStringLiteral("parsing file received/goods.dat")),
              text.indexOf(QStringLiteral("parsing file received/users.dat")));
}

} // namespace
