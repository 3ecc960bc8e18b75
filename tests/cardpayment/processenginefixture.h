#pragma once

#include "cardpayment/cardpaymentengine.h"
#include "support/cardstandins.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

// An engine that runs an outside program, in a scratch working folder,
// with the host's view of its signals.
template <typename Engine>
class ProcessEngineFixture : public ::testing::Test
{
protected:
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
