#pragma once

#include "cardpayment/cardpaymentengine.h"
#include "support/cardstandins.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// An engine that runs an outside program, in a scratch working folder,
// with the host's view of its signals. Program names the stand-in: the
// built program, the folder it is placed in and its name there.
template <typename Engine, typename Program>
class ProcessEngineFixture : public ::testing::Test
{
protected:
    // One operation and the arguments its run must get.
    struct OperationRun
    {
        const char *what;
        std::function<bool(Engine &)> start;
        const char *args;
    };

    static bool install(const QByteArray &scenario)
    {
        return testsupport::installCardStandIn(QLatin1String(Program::built), QLatin1String(Program::dir),
                                               QLatin1String(Program::file), scenario);
    }
    // What the stand-in journalled under the prefix ("ARGS", "CWD").
    static QStringList journal(const char *prefix)
    {
        return testsupport::cardStandInJournal(QLatin1String(Program::dir), QLatin1String(prefix));
    }
    static QStringList runs() { return journal("ARGS"); }
    // Each operation runs the program once, in that folder, with its
    // arguments, behind the waiting page.
    void expectOperationRuns(const std::vector<OperationRun> &cases, const QByteArray &scenario, const QString &folder)
    {
        int n = 0;
        for (const OperationRun &c : cases) {
            ASSERT_TRUE(install(scenario)) << c.what;
            ASSERT_TRUE(c.start(*engine)) << c.what;
            EXPECT_TRUE(engine->inProcess()) << c.what;
            ASSERT_TRUE(ended(++n)) << c.what;
            EXPECT_EQ(runs(), QStringList{QLatin1String(c.args)}) << c.what;
            EXPECT_EQ(journal("CWD"), QStringList{folder}) << c.what << ": the folder it runs in";
            engine->slipPrintFinished();
        }
        ASSERT_EQ(screens->count(), int(cases.size()));
        const auto screen = screens->first().first().template value<ScrnParams>();
        EXPECT_EQ(screen.title, QStringLiteral("Пожалуйста подождите"));
        EXPECT_EQ(screen.textLines, (QStringList{QString(), QStringLiteral("Операция выполняется")}));
    }

    void SetUp() override
    {
        m_saved = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
        engine = std::make_unique<Engine>();
        ASSERT_TRUE(engine->init(QString(), QString()));
        slipPrints = std::make_unique<QSignalSpy>(engine.get(), &CardPaymentEngine::startSlipPrint);
        approvals = std::make_unique<QSignalSpy>(engine.get(), &CardPaymentEngine::signalApprovedOperation);
        screens = std::make_unique<QSignalSpy>(engine.get(), &CardPaymentEngine::signalShowScreen);
    }
    void TearDown() override
    {
        engine.reset();
        QDir::setCurrent(m_saved);
    }
    bool ended(int n = 1, int ms = 10000)
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return slipPrints->count() >= n;
        }, ms);
    }
    int resultCode()
    {
        QString text;
        int code = -99;
        engine->getResult(text, &code);
        return code;
    }
    QString resultText()
    {
        QString text;
        engine->getResult(text, nullptr);
        return text;
    }
    QStringList slips()
    {
        QStringList list;
        engine->getReceipts(list);
        return list;
    }

    LogCapture log;
    testsupport::ScratchDir m_dir;
    QString m_saved;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<QSignalSpy> slipPrints;
    std::unique_ptr<QSignalSpy> approvals;
    std::unique_ptr<QSignalSpy> screens;
};
