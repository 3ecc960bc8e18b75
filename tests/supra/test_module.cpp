/*
 * Runs the whole SUPRA module against a scripted peer and checks what reaches the cashier, the
 * sales engine, the log and the disk. Screen signals start the dialogue, the module talks to the
 * peer, and the results come back as signals with the amount and the receipt text. A payment is
 * also stored, so the restart tests open the same folder with a second module and see whether the
 * payment is applied again, dropped silently or reported as a notice. The ModuleStorage tests work
 * on the record alone: its format, the fallback to an older generation and the setting aside of
 * damaged files.
 */
#include "supra/amountwidget.h"
#include "supra/mainwidget.h"
#include "supra/modulestorage.h"
#include "supra/supramodule.h"

#include "core/basestoring.h"
#include "support/damagedstore.h"
#include "support/logcapture.h"
#include "support/recordfiles.h"
#include "support/suprapeer.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStackedWidget>

#include <gtest/gtest.h>

using testsupport::SupraPeer;

namespace {

const char *const kCard = "1234567890123456";

// The close record as a restart finds it: the receipts named as closed.
struct ClosedReceipts : ClosedReceiptCheck
{
    // Filled by the test; isClosed() answers from this list alone, so an empty list means that no
    // receipt was closed.
    QStringList closed;
    bool isClosed(const QString &uuid) const override { return closed.contains(uuid); }
};
const ClosedReceipts kNoneClosed;
const QString kOpenReceipt = QStringLiteral("open-receipt");

// The slip carries the masked card number, the code and the amount, followed by signature lines
// for the card holder and the cashier. The comparison is exact, so the blank lines count as well.
QString chequeText(const QString &code, const QString &amount)
{
    return QString::fromUtf8("\nКарта: 1234********3456\nКод авторизации: %1\nСумма: %2\n\n\n"
                             "\n--------------------\n  подпись держателя\n\n\n"
                             "\n--------------------\n  подпись кассира\n")
        .arg(code, amount);
}

// The log capture and the scratch folder are declared before the module, so they outlive it:
// messages from its destruction are still captured and its files still have their folder. The
// spies come last because they connect to the module when constructed.
class SupraModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module.setEnabled(true);
        module.setAddress(QHostAddress(QHostAddress::LocalHost));
        module.setPort(peer.port());
        module.setTimeout(3000);
        module.setPosCode(QStringLiteral("7"));
        // An empty receipt name means that no receipt with items is open. The folder is new, so
        // nothing is restored here.
        module.setStoragePath(dir.file(QStringLiteral("supra")), QString(), kNoneClosed);
        module.setWidget(&screen);
    }

    // Card, digits and balance: the amount page with sum 300.00 and a
    // balance of 500.00.
    void reachAmountPage()
    {
        // The sum has to be known before the balance arrives, since the maximum payable is the
        // smaller of the two: 30000 out of 30000 and 50000.
        module.setSumm(CashCurrency(30000));
        // Queued before the signals below, because the second of them sends the balance request.
        peer.pushReply(SupraPeer::reply(0, 0, 50000));
        emit screen.signalCard(QLatin1String(kCard));
        emit screen.signalAuth(QStringLiteral("3456"));
        ASSERT_TRUE(testsupport::waitFor([&] { return module.controller().currentStateId() == supra::STATE_INPUT_AMOUNT; }, 5000));
    }
    // Leaves the module with a payment taken and stored. The amount must not exceed 30000 or the
    // data source clamps it; authorized is what the service returns and may be less. A fatal
    // failure in this helper ends only the helper, not the test that called it.
    void pay(int amount, int authorized)
    {
        reachAmountPage();
        module.dataSource().setCurrentAmount(CashCurrency(amount));
        peer.pushReply(SupraPeer::reply(1, 0, authorized, QStringLiteral("AUTH12345678")));
        emit screen.signalPayment();
        // The flag turns true only when the payment has been accepted, so it marks the end of the
        // exchange.
        ASSERT_TRUE(testsupport::waitFor([&] { return module.dataSourceFlag(); }, 5000));
    }

    LogCapture log;
    testsupport::ScratchDir dir;
    SupraPeer peer;
    supra::MainWidget screen{nullptr, Qt::WindowFlags(), false};
    supra::Module module;
    QSignalSpy amounts{&module, &supra::Module::signalFinishPayment};
    QSignalSpy texts{&module, &supra::Module::signalSetChequeText};
    QSignalSpy finished{&module, &supra::Module::signalFinishProcess};
    QSignalSpy shown{&module, &supra::Module::signalShowMessage};
};

// The record's data files (not the index files) and their bytes.
QMap<QString, QByteArray> dataFiles(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files)) {
        // Index files carry _F in their names and are left out, so a comparison of two snapshots
        // points to the record data alone.
        if (!f.fileName().contains(QLatin1String("_F")))
            files.insert(f.filePath(), testsupport::readAll(f.filePath()));
    }
    return files;
}

} // namespace

TEST_F(SupraModule, APaymentReachesTheEngineAsAmountAndText)
{
    pay(25000, 25000);
    EXPECT_EQ(peer.requests.value(0), QByteArray("TransType=0\rCardNo=1234567890123456\rAmount=0\rLastFour=3456\rPosCode=7\r"));
    // Request 0 was the balance query with amount 0, so the payment is request 1.
    EXPECT_EQ(peer.requests.value(1), QByteArray("TransType=1\rCardNo=1234567890123456\rAmount=25000\rLastFour=3456\rPosCode=7\r"));
    EXPECT_EQ(module.dataSource().maxPayable(), CashCurrency(30000)) << "the smaller of balance and sum";
    ASSERT_EQ(amounts.count(), 1);
    EXPECT_EQ(amounts.first().first().value<CashCurrency>(), CashCurrency(25000));
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.first().first().toString(), chequeText("AUTH12345678", "250.00"));
    EXPECT_EQ(module.controller().currentStateId(), supra::STATE_INPUT_AMOUNT);
    EXPECT_EQ(screen.pages()->currentWidget(), static_cast<QWidget *>(screen.amountPage()));
    // After a payment the dialogue returns to the amount page, locked so that the paid amount
    // cannot be edited.
    EXPECT_TRUE(screen.amountPage()->isLocked());
    // Neither the typed digits nor the authorization code reach the log.
    EXPECT_FALSE(log.text().contains(QLatin1String("LastFour")));
    EXPECT_FALSE(log.text().contains(QLatin1String("AUTH12345678")));
    EXPECT_FALSE(log.text().contains(QLatin1String(kCard)));
}

TEST_F(SupraModule, ALesserAuthorizedAmountIsTakenAndLogged)
{
    pay(25000, 20000);
    // The engine gets the 20000 that the service granted and not the 25000 requested; the
    // difference is only logged.
    EXPECT_EQ(amounts.first().first().value<CashCurrency>(), CashCurrency(20000));
    EXPECT_EQ(log.matching({QString::fromUtf8("запрошено 250.00, возвращено 200.00")}).size(), 1);
}

TEST_F(SupraModule, AnAuthorizationAboveTheMaximumIsRefused)
{
    reachAmountPage();
    module.dataSource().setCurrentAmount(CashCurrency(30000));
    // One above the 30000 that is both the requested amount and the maximum payable.
    peer.pushReply(SupraPeer::reply(1, 0, 30001));
    emit screen.signalPayment();
    ASSERT_TRUE(testsupport::waitFor([&] { return module.controller().currentStateId() == supra::STATE_MESSAGE; }, 5000));
    // The first commit acknowledged the balance, the second refuses this payment. With the NAK
    // sent, neither the paid flag nor the amount signal may appear.
    ASSERT_TRUE(peer.waitForCommits(2));
    EXPECT_EQ(peer.commits.last(), QByteArray("Result=NAK"));
    EXPECT_FALSE(module.dataSourceFlag());
    EXPECT_EQ(amounts.count(), 0);
    EXPECT_EQ(screen.message(),
              QString::fromUtf8("Сервис СУПРА временно недоступен, попробуйте повторить операцию через минуту."));
}

// Closing the dialogue after a payment keeps the payment. The later rollback sends a refund with
// the stored code, card and amount, and finishes a second time when the service agrees. Only then
// is the data cleared.
TEST_F(SupraModule, AVoidRefundsThePaymentAndEmptiesTheModule)
{
    pay(25000, 25000);
    emit screen.signalCancel();
    EXPECT_EQ(finished.count(), 1);
    peer.pushReply(SupraPeer::reply(2, 0, 25000));
    module.rollbackOperation();
    ASSERT_TRUE(testsupport::waitFor([&] { return finished.count() == 2; }, 5000));
    EXPECT_EQ(peer.requests.value(2),
              QByteArray("TransType=2\rAuthCode=AUTH12345678\rCardNo=1234567890123456\rAmount=25000\rLastFour=3456\rPosCode=7\r"));
    EXPECT_FALSE(module.dataSourceFlag());
    EXPECT_TRUE(module.dataSource().cardNumber().isEmpty());
    EXPECT_EQ(shown.count(), 0);
    EXPECT_TRUE(log.matching({"CRIT"}).isEmpty());
}

TEST_F(SupraModule, AFailedRefundIsShownOnceAndSurvivesAReset)
{
    struct Case
    {
        const char *name;
        SupraPeer::Answer answer;
        bool resetMeanwhile;
    };
    // The first answer is a readable refusal with result code 9. The second never comes, and the
    // module is reset while the refund is still running, so the message has to be built from data
    // that the reset does not wipe.
    const Case cases[] = {
        {"refused", {SupraPeer::replyFrame(SupraPeer::reply(2, 9, 0, "AUTH00000001", "no")), {}}, false},
        {"silence, reset meanwhile", {QByteArray(), {}, true}, true},
    };
    const QString message = QString::fromUtf8("Возврат баллов СУПРА не выполнен. Карта: 1234********3456, сумма: "
                                              "250.00, код авторизации: AUTH12345678. Обратитесь к администратору.");
    for (const Case &c : cases) {
        shown.clear();
        // Back to the long timeout for the balance and the payment; the 300 ms set below are meant
        // for the refund only.
        module.setTimeout(3000);
        pay(25000, 25000);
        module.setTimeout(300);
        peer.push(c.answer);
        module.rollbackOperation();
        if (c.resetMeanwhile)
            module.reset();
        ASSERT_TRUE(testsupport::waitFor([&] { return shown.count() == 1; }, 5000)) << c.name;
        // A silent service makes the client report twice, a timeout and then a transport error.
        // The wait leaves time for the second report, which must not bring a second message.
        testsupport::idleFor(400);
        EXPECT_EQ(shown.count(), 1) << c.name;
        EXPECT_EQ(shown.first().first().toString(), message) << c.name;
        EXPECT_FALSE(module.dataSourceFlag()) << c.name;
        EXPECT_EQ(module.controller().currentStateId(), supra::STATE_PASSIVE) << c.name;
    }
    // One critical entry for each row, with the masked card and the amount. The code appears in
    // the message to the cashier but is kept out of the log.
    EXPECT_EQ(log.matching({"CRIT", "1234********3456", "250.00"}).size(), 2);
    EXPECT_FALSE(log.text().contains(QStringLiteral("AUTH12345678"))) << "an authorization code in the log";
}

TEST_F(SupraModule, ACancelDuringTheBalanceRequestEndsTheDialogueWithoutAMessage)
{
    module.setSumm(CashCurrency(100));
    peer.pushSilence();
    emit screen.signalCard(QLatin1String(kCard));
    emit screen.signalAuth(QStringLiteral("3456"));
    // The request has to be out before the cancel, otherwise the test would not reach the waiting
    // state.
    ASSERT_TRUE(testsupport::waitFor([&] { return peer.requests.size() == 1; }, 5000));
    testsupport::idleFor(50);
    emit screen.signalCancel();
    testsupport::idleFor(100);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(module.controller().currentStateId(), supra::STATE_PASSIVE);
    // The exchange that was broken off still ends with an error of its own, which must not turn
    // into a message once the dialogue is closed.
    EXPECT_TRUE(log.matching({"ErrorMessage"}).isEmpty());
}

TEST_F(SupraModule, ACancelOnTheCardPageKeepsTheData)
{
    module.setSumm(CashCurrency(100));
    emit screen.signalCancel();
    EXPECT_EQ(finished.count(), 1);
    // No card was read yet, so there is nothing to undo: the sum stays for another try and the
    // service is not contacted.
    EXPECT_EQ(module.dataSource().sum(), CashCurrency(100));
    EXPECT_EQ(peer.connections, 0);
}

TEST_F(SupraModule, ARestartHandsARestoredPaymentOnlyToAReceiptWithItems)
{
    pay(25000, 25000);
    const QString path = dir.file(QStringLiteral("supra"));
    {
        supra::Module restarted;
        QSignalSpy again(&restarted, &supra::Module::signalFinishPayment);
        QSignalSpy againText(&restarted, &supra::Module::signalSetChequeText);
        // The stored payment names no receipt, so it goes to the open one. The signals are emitted
        // from within this call, which is why the spies are created before it.
        restarted.setStoragePath(path, kOpenReceipt, kNoneClosed);
        ASSERT_EQ(again.count(), 1);
        EXPECT_EQ(again.first().first().value<CashCurrency>(), CashCurrency(25000));
        EXPECT_EQ(againText.first().first().toString(), chequeText("AUTH12345678", "250.00"));
        EXPECT_TRUE(restarted.dataSourceFlag());
        EXPECT_EQ(restarted.dataSource().lastFour(), QStringLiteral("3456"));
        EXPECT_EQ(restarted.dataSource().maxPayable(), CashCurrency(30000));
    }
    {
        supra::Module restarted;
        QSignalSpy again(&restarted, &supra::Module::signalFinishPayment);
        // No receipt is open to take the payment, so it is dropped, logged as critical and kept as
        // a notice for the cashier.
        restarted.setStoragePath(path, QString(), kNoneClosed);
        EXPECT_EQ(again.count(), 0);
        EXPECT_FALSE(restarted.dataSourceFlag());
        EXPECT_EQ(log.matching({"CRIT", "1234********3456", "250.00"}).size(), 1);
        EXPECT_FALSE(log.text().contains(QStringLiteral("AUTH12345678"))) << "an authorization code in the log";
        EXPECT_TRUE(restarted.restartNotice().contains(QStringLiteral("AUTH12345678")));
    }
    // Not seen before the next stop: the record is still there, and so is
    // the message.
    {
        supra::Module restarted;
        restarted.setStoragePath(path, QString(), kNoneClosed);
        EXPECT_FALSE(restarted.dataSourceFlag());
        restarted.reset(); // a receipt begun meanwhile
        EXPECT_TRUE(restarted.restartNotice().contains(QStringLiteral("AUTH12345678")));
        // Only this confirmation removes the stored payment. A reset, or a stop before the notice
        // was seen, must not lose it.
        restarted.restartNoticeSeen();
        EXPECT_TRUE(restarted.restartNotice().isEmpty());
    }
    // Seen, the drop was saved: a further restart finds nothing.
    supra::Module third;
    // An open receipt would receive the payment if the record still held it.
    third.setStoragePath(path, kOpenReceipt, kNoneClosed);
    EXPECT_FALSE(third.dataSourceFlag());
    EXPECT_TRUE(third.restartNotice().isEmpty());
}

// The payment names its receipt. After a restart the close record tells a
// closed receipt, whose payment stays, from one voided while its refund ran,
// which is named to the cashier once and never refunded again.
TEST_F(SupraModule, ARestartTellsAClosedReceiptsPaymentFromAVoidedOnes)
{
    module.setReceiptId(QStringLiteral("R1"));
    pay(25000, 25000);
    const QString path = dir.file(QStringLiteral("supra"));
    const QString failed = QString::fromUtf8("Возврат баллов СУПРА не выполнен. Карта: 1234********3456, сумма: "
                                             "250.00, код авторизации: AUTH12345678. Обратитесь к администратору.");
    // Counted after the balance and payment requests, so that one sent later by a restart would
    // show.
    const int requests = peer.requests.size();
    struct Case
    {
        const char *name;
        QString open;
        // The three outcomes: an open R1 gets its payment back; a closed R1 keeps it with no
        // signal and no notice; if R1 is neither open nor closed, the payment was left over from a
        // void and the notice names it. A closed R0 or an open R2 says nothing about R1.
        QStringList closed;
        bool applied;
        QString notice;
    } cases[] = {
        {"its receipt open", QStringLiteral("R1"), {}, true, QString()},
        {"its receipt closed", QString(), {QStringLiteral("R1")}, false, QString()},
        {"another receipt open, its own gone", QStringLiteral("R2"), {}, false, failed},
        {"voided", QString(), {QStringLiteral("R0")}, false, failed},
    };
    for (const Case &c : cases) {
        // Each row works on its own copy, because opening the record and confirming the notice can
        // change it.
        testsupport::ScratchDir copy;
        const QString folder = copy.file(QStringLiteral("supra"));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QFileInfo &f : QDir(path).entryInfoList(QDir::Files))
            ASSERT_TRUE(QFile::copy(f.filePath(), folder + QLatin1Char('/') + f.fileName())) << c.name;
        ClosedReceipts record;
        record.closed = c.closed;
        supra::Module restarted;
        QSignalSpy again(&restarted, &supra::Module::signalFinishPayment);
        restarted.setStoragePath(folder, c.open, record);
        EXPECT_EQ(again.count(), c.applied ? 1 : 0) << c.name;
        EXPECT_EQ(restarted.dataSourceFlag(), c.applied) << c.name;
        EXPECT_EQ(restarted.restartNotice(), c.notice) << c.name;
        // Harmless where there was no notice, so the call needs no condition.
        restarted.restartNoticeSeen();
        EXPECT_TRUE(restarted.restartNotice().isEmpty()) << c.name;
    }
    testsupport::idleFor(100);
    EXPECT_EQ(peer.requests.size(), requests) << "a refund went out again";
    EXPECT_FALSE(log.text().contains(QStringLiteral("AUTH12345678"))) << "an authorization code in the log";
}

// The record of the earlier form, eight fields without the receipt, still
// loads; bytes after the last field are damage.
TEST(SupraModuleStorage, TheEarlierFormLoadsAndTrailingBytesAreDamage)
{
    LogCapture log;
    for (const bool trailing : {false, true}) {
        testsupport::ScratchDir dir;
        const QString path = dir.file(QStringLiteral("supra"));
        {
            BaseStoring store;
            ASSERT_TRUE(store.setName(path));
            ASSERT_TRUE(store.beginWrite());
            // The stream writes values by their C++ type, so the qint32 casts and the order of the
            // fields are part of the format.
            store.writeStream() << QStringLiteral("1111222233334444") << QStringLiteral("4444") << qint32(9000)
                                << qint32(50000) << qint32(9000) << QStringLiteral("AUTH00000007") << true
                                << qint32(9000);
            if (trailing)
                store.writeStream() << QStringLiteral("R1") << qint32(7);
            ASSERT_TRUE(store.endWrite());
        }
        supra::DataSource d;
        supra::ModuleStorage storage(nullptr, &d);
        ASSERT_TRUE(storage.setPath(path));
        // A damaged record is not used in part: the paid flag and the amount stay at their empty
        // values although the first eight fields were readable.
        EXPECT_EQ(d.isPaid(), !trailing) << trailing;
        EXPECT_EQ(d.currentAmount(), CashCurrency(trailing ? 0 : 9000)) << trailing;
        EXPECT_TRUE(d.receiptId().isEmpty()) << trailing;
    }
    // The log spans both passes, so one entry means that the earlier form was read without
    // complaint.
    EXPECT_EQ(log.matching({"CRIT", "starting empty"}).size(), 1);
}

TEST(SupraModuleStorage, ACutShortRecordFallsBackToTheOlderOneElseStartsEmpty)
{
    LogCapture log;
    testsupport::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("supra"));
    QString newest;
    {
        supra::DataSource d;
        supra::ModuleStorage storage(nullptr, &d);
        ASSERT_TRUE(storage.setPath(path));
        d.setCardNumber(QStringLiteral("1111222233334444"));
        // The maximum goes first, or the 400 would be clamped to 0.
        d.setMaxPayable(CashCurrency(500));
        d.setCurrentAmount(CashCurrency(400));
        d.setPaid(true);
        ASSERT_TRUE(storage.save());
        const QMap<QString, QByteArray> before = dataFiles(path);
        // Another card number tells the two generations apart after reloading.
        d.setCardNumber(QStringLiteral("5555666677778888"));
        ASSERT_TRUE(storage.save());
        const QMap<QString, QByteArray> after = dataFiles(path);
        // The second save changes only the file it writes, so the file that is new or differs from
        // the first snapshot holds the newest generation.
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (before.value(it.key()) != it.value())
                newest = it.key();
        }
    }
    // Cut the newest data file short.
    ASSERT_FALSE(newest.isEmpty());
    {
        QFile f(newest);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Three bytes are missing at the end, as if a write had been cut off.
        ASSERT_TRUE(f.resize(f.size() - 3));
    }
    {
        supra::DataSource d;
        supra::ModuleStorage storage(nullptr, &d);
        ASSERT_TRUE(storage.setPath(path));
        // The older generation is taken as a whole: the card number of the first save together
        // with its amount and paid flag.
        EXPECT_EQ(d.cardNumber(), QStringLiteral("1111222233334444"));
        EXPECT_EQ(d.currentAmount(), CashCurrency(400));
        EXPECT_TRUE(d.isPaid());
    }
    EXPECT_EQ(log.matching({"CRIT", "older generation"}).size(), 1);
    for (const QFileInfo &f : QDir(path).entryInfoList(QDir::Files)) {
        if (f.fileName().contains(QLatin1String("_F")))
            continue;
        QFile file(f.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // This shortens the remaining generation too, so there is nothing left to fall back to.
        ASSERT_TRUE(file.resize(file.size() - 3));
    }
    supra::DataSource d;
    // Shows that a failed load empties the data source instead of leaving earlier values in it.
    d.setCardNumber(QStringLiteral("before"));
    supra::ModuleStorage storage(nullptr, &d);
    storage.setPath(path);
    EXPECT_TRUE(d.cardNumber().isEmpty());
    EXPECT_FALSE(d.isPaid());
    EXPECT_EQ(log.matching({"CRIT", "starting empty"}).size(), 1);
}

// With no generation whole the files are moved aside, and no later save
// writes over what was set aside.
TEST(SupraModuleStorage, DamagedGenerationsAreSetAsideAndNeverOverwritten)
{
    LogCapture log;
    testsupport::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("supra"));
    {
        supra::DataSource d;
        supra::ModuleStorage storage(nullptr, &d);
        ASSERT_TRUE(storage.setPath(path));
        d.setCardNumber(QStringLiteral("1111222233334444"));
        ASSERT_TRUE(storage.save());
        // Saved twice so that there is an older generation as well and both can be damaged.
        ASSERT_TRUE(storage.save());
    }
    supra::DataSource d;
    d.setCardNumber(QStringLiteral("before"));
    supra::ModuleStorage storage(nullptr, &d);
    // The helper gets one function that loads and one that saves. The macro is needed because a
    // fatal failure inside the helper or the lambdas would otherwise not stop this test.
    ASSERT_NO_FATAL_FAILURE(testsupport::expectDamageSetAsideAndKept(
        path,
        [&] {
            ASSERT_TRUE(storage.setPath(path));
            EXPECT_TRUE(d.cardNumber().isEmpty());
            // A new value, so that the reread below can tell the save made after the damage from
            // the old record.
            d.setCardNumber(QStringLiteral("5555666677778888"));
        },
        [&] { return storage.save(); }));
    supra::DataSource again;
    supra::ModuleStorage reread(nullptr, &again);
    ASSERT_TRUE(reread.setPath(path));
    EXPECT_EQ(again.cardNumber(), QStringLiteral("5555666677778888"));
}

TEST(SupraModuleStorage, AStoreThatCannotBeWrittenIsReported)
{
    testsupport::ScratchDir dir;
    // An ordinary file stands where the path needs a folder, so plain/supra cannot be created.
    ASSERT_TRUE(testsupport::writeAll(dir.file(QStringLiteral("plain")), "x"));
    supra::Module module;
    QSignalSpy errors(&module, &supra::Module::signalWriteError);
    module.setStoragePath(dir.file(QStringLiteral("plain/supra")), kOpenReceipt, kNoneClosed);
    // The signal carries the path of the store. At least one is required, not exactly one, since
    // both opening and resetting may report the failure.
    module.reset();
    ASSERT_GE(errors.count(), 1);
    EXPECT_EQ(errors.first().first().toString(), dir.file(QStringLiteral("plain/supra")));
}
