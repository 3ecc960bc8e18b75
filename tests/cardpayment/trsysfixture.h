#pragma once

#include "cardpayment/trsyspayment.h"
#include "support/logcapture.h"
#include "support/testsupport.h"
#include "support/trposxstandin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QList>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

// A TrSys engine on the library's stand-in, in a scratch working folder.
// Screens are collected on the test's thread, as the host would get them.
class TrSysFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }
    void TearDown() override
    {
        release();
        engine.reset();
        QDir::setCurrent(m_saved);
    }
    // The sequence state file as a previous run left it.
    static void storeSequence(int stan, bool autoVoid)
    {
        QDir().mkpath(QStringLiteral("trsys"));
        TrSysPayment::SequenceState state(1);
        state.setStoragePath(QStringLiteral("trsys/stan"));
        state.setValue(unsigned(stan));
        state.setDateText(autoVoid);
    }
    static std::pair<int, bool> storedSequence()
    {
        TrSysPayment::SequenceState state(1);
        state.setStoragePath(QStringLiteral("trsys/stan"));
        return {int(state.value()), state.data()};
    }
    bool start(const QByteArray &script, int cashNumber = 1)
    {
        if (!testsupport::installTrposx(script))
            return false;
        engine = std::make_unique<TrSysPayment>();
        if (!engine->init(QStringLiteral("trsys/setup.txt"), QStringLiteral("trsys/trposx.dll")))
            return false;
        engine->setCashNumber(cashNumber);
        engine->setStringParameter(1, QStringLiteral("trsys/stan"));
        slipPrints = std::make_unique<QSignalSpy>(engine.get(), &CardPaymentEngine::startSlipPrint);
        approvals = std::make_unique<QSignalSpy>(engine.get(), &CardPaymentEngine::signalApprovedOperation);
        hides = 0;
        screens.clear();
        QObject::connect(engine.get(), &CardPaymentEngine::signalShowScreen, &m_sink,
                         [this](const ScrnParams &s) { screens.append(s); });
        QObject::connect(engine.get(), &CardPaymentEngine::signalHideScreen, &m_sink, [this] { ++hides; });
        return true;
    }
    // Spins until the operation's end reached the host (n ends in all).
    bool ended(int n = 1, int ms = 5000)
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return slipPrints->count() >= n;
        }, ms);
    }
    bool screenShown(int n = 1)
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return screens.size() >= n;
        }, 5000);
    }
    static bool journalHas(const QString &prefix, int n = 1)
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return testsupport::trposxJournal(prefix).size() >= n;
        }, 5000);
    }
    // Lets a call held by the script go on.
    static void release() { testsupport::writeAll(QStringLiteral("trsys/release"), "go"); }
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

    LogCapture log;
    testsupport::ScratchDir m_dir;
    QString m_saved;
    QObject m_sink;
    std::unique_ptr<TrSysPayment> engine;
    std::unique_ptr<QSignalSpy> slipPrints;
    std::unique_ptr<QSignalSpy> approvals;
    QList<ScrnParams> screens;
    int hides = 0;
};
