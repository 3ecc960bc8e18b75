// Refunds of service payments against a stop at every step. The desk is
// brought to a refund (its return line ready, or a payment the service left
// unanswered, whose refund the restart then makes), then a child desk closes
// the return receipt and is killed (SIGKILL) right after the n-th durable
// change of its files; a second child restarting on what it left is killed
// after its own n-th change; a last restart here settles what remains. For
// every n each payment is refunded by exactly one return receipt and the
// list of payments ends empty.

#include "servicepaymentdesk.h"
#include "support/processnote.h"
#include "servicepaymentsettling.h"

#include "reportsystem/basedocument.h"

#include <QDirIterator>
#include <QProcess>

using namespace servicepeer;
using namespace servicescript;

namespace {

const QString kRefundNotice = QStringLiteral(
    "В процессе подтверждения платежей были выявлены ошибки. На некорректные платежи будет сформирован чек "
    "возврата продажи.");

struct KillCase
{
    const char *description;
    int payments;       // 900, then 901
    bool lineBeforeStop; // the refund's line was made before the stop; else the restart makes it
};

const KillCase kKillCases[] = {
    {"one payment", 1, true},
    {"two payments", 2, true},
    {"the restart's own refund", 1, false},
};

// A child's end: killed after the step it was given, or done after all its steps.
struct ChildRun
{
    bool killed = false;
    bool done = false;
    QString failure;
};

bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

class RefundKill : public ServicePaymentDesk, public ::testing::WithParamInterface<KillCase>
{
protected:
    QList<qint64> paymentIds() const { return GetParam().payments == 2 ? QList<qint64>{900, 901} : QList<qint64>{900}; }

    // The desk, brought to its refund, stopped as a desk closes.
    void prepare()
    {
        const KillCase &c = GetParam();
        service->on("/paymentsFromTemplates", jsonReply(stateBody(900, 0, false)));
        service->then("/paymentsFromTemplates", jsonReply(stateBody(901, 0, false)));
        if (c.lineBeforeStop) {
            service->on("/committedPayments", jsonReply(stateBody(900, 0, false)));
        } else {
            // Given up once in (the service shortens the deadline then); the
            // catalogue's requests keep the generous one.
            service->on("/committedPayments", silent());
            service->then("/payments/state", silent()); // the first is the check before the close
        }
        ASSERT_NO_FATAL_FAILURE(startServiceDesk());
        ASSERT_NO_FATAL_FAILURE(login());
        for (int i = 0; i < c.payments; ++i)
            ASSERT_NO_FATAL_FAILURE(payFromTemplate());
        ASSERT_NO_FATAL_FAILURE(payInCash(QStringLiteral("300.00")));
        const QString notice = confirmMessage();
        if (c.lineBeforeStop) {
            ASSERT_EQ(notice, kRefundNotice) << logText().right(4000).toStdString();
            ASSERT_TRUE(testsupport::waitFor([&] {
                QCoreApplication::processEvents();
                return serviceLines().size() == c.payments && state() == FSM_CHEQUE;
            }, testsupport::kStateMs));
        } else {
            ASSERT_TRUE(notice.startsWith(QStringLiteral("Не получен ответ о подтверждении платежей"))) << notice.toStdString();
            ASSERT_NO_FATAL_FAILURE(leaveCloseScreen());
            ASSERT_TRUE(serviceLines().isEmpty());
        }
        ASSERT_EQ(module().payments().size(), c.payments);
        ASSERT_TRUE(module().hasRegisteredPayments());
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        cash.reset();
        // From now on the service says what it holds, nothing committed, and
        // it answers: the children may wait for it as long as a desk does.
        service->on("/payments/state", jsonReply(stateBody(900, 0, false)));
        service->on("/committedPayments", jsonReply(stateBody(900, 0, false)));
        serviceTimeout = 10000;
        ASSERT_NO_FATAL_FAILURE(writeConfig(deskdata::printerConfig() + serviceConfig()));
    }

    ChildRun runChild(const QString &folder, int killAfter, const char *arm) const
    {
        ChildRun run;
        QProcess desk;
        desk.setWorkingDirectory(folder);
        desk.start(QStringLiteral(VENDRA_REFUNDDESK),
                   {folder, pki().certificate(QStringLiteral("ca")), QString::number(killAfter), QLatin1String(arm)});
        testsupport::notePid(desk);
        // The service is this process's: it answers while the child runs.
        if (!testsupport::waitFor([&] { return desk.state() == QProcess::NotRunning; }, 90000)) {
            desk.kill();
            desk.waitForFinished();
            run.failure = QStringLiteral("the child desk did not end");
            return run;
        }
        const QByteArray out = desk.readAllStandardOutput();
        run.killed = desk.exitStatus() == QProcess::CrashExit && out.contains("killed " + QByteArray::number(killAfter));
        run.done = desk.exitStatus() == QProcess::NormalExit && desk.exitCode() == 0 && out.contains("done ");
        if (!run.killed && !run.done) {
            const QByteArray log = testsupport::readAll(folder + QStringLiteral("/log/vendra.log"));
            run.failure = QStringLiteral("exit %1 (%2): %3 %4\n%5")
                              .arg(desk.exitCode())
                              .arg(int(desk.exitStatus()))
                              .arg(QString::fromLocal8Bit(out), QString::fromLocal8Bit(desk.readAllStandardError()),
                                   QTextCodec::codecForName("Windows-1251")->toUnicode(log.right(6000)));
        }
        return run;
    }

    // Here, on the folder the children left: the desk settles what remains,
    // then every payment must have exactly one return receipt.
    void settleAndCount(const QString &folder, int step)
    {
        ASSERT_TRUE(QDir::setCurrent(folder));
        LogWriter::setDirectory(folder + QStringLiteral("/log"));
        cash = std::make_unique<Cash>();
        cash->fileParser().holdBaseData(deskdata::goods());
        cash->fileParser().holdAuthData(deskdata::users());
        beforeInit();
        ASSERT_TRUE(cash->init(QStringLiteral("config.ini"), QString(), QString()));
        settle();
        window = std::make_unique<CashMainWidget>(QStringLiteral("USUAL_SCREEN"));
        window->setCash(cash.get());
        cash->setArifmetikaWidget(window->arifmetikaWidget());
        QString why;
        EXPECT_TRUE(servicesettling::settle(*cash, *window, nullptr, &why))
            << "step " << step << ": " << why.toStdString() << logText().right(3000).toStdString();
        int sales = 0;
        QMap<qint64, int> refunds;
        for (int i = 0; i < cash->docStorage().documentCount(); ++i) {
            const BaseDocument *d = cash->docStorage().documentAt(i);
            if (d->type.value() == ReportSystem::DK_SALE)
                ++sales;
            if (d->type.value() != ReportSystem::DK_REFUND)
                continue;
            for (qint64 id : paymentIds())
                refunds[id] += d->toXmlString().count(QStringLiteral("operationid=\"%1\"").arg(id));
        }
        EXPECT_EQ(sales, 1) << "step " << step;
        for (qint64 id : paymentIds())
            EXPECT_EQ(refunds.value(id), 1) << "step " << step << ": refunds of payment " << id;
        EXPECT_TRUE(module().payments().isEmpty()) << "step " << step;
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        cash.reset();
        arifmetika::Storage stored;
        stored.setStoragePath(folder + QStringLiteral("/storage/arifmetika"));
        EXPECT_TRUE(stored.paymentList().isEmpty()) << "step " << step << ": paylist.dat";
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
        LogWriter::setDirectory(m_dir.file(QStringLiteral("log")));
    }

    testsupport::ScratchDir runs;
};

TEST_P(RefundKill, EveryPaymentIsRefundedOnceWhereverTheDeskStops)
{
    ASSERT_NO_FATAL_FAILURE(prepare());
    bool finished = false;
    for (int step = 1; !finished && step < 200; ++step) {
        const QString folder = runs.file(QString::number(step));
        ASSERT_TRUE(copyFolder(m_dir.path(), folder));
        const ChildRun close = runChild(folder, step, "close");
        ASSERT_TRUE(close.failure.isEmpty()) << "step " << step << ": " << close.failure.toStdString();
        finished = close.done;
        if (close.killed) {
            const ChildRun restart = runChild(folder, step, "start");
            ASSERT_TRUE(restart.failure.isEmpty()) << "step " << step << " (restart): " << restart.failure.toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(settleAndCount(folder, step));
        if (HasFailure())
            return;
    }
    EXPECT_TRUE(finished) << "the close never ended unkilled";
}

INSTANTIATE_TEST_SUITE_P(Cases, RefundKill, ::testing::ValuesIn(kKillCases),
                         [](const auto &info) { return testsupport::caseName(info.param.description, info.index); });

} // namespace
