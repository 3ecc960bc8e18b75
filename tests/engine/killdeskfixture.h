#pragma once

// The desk killed by the kill desk program in a scratch folder and started
// again in this process on the same folder: the demo configuration, its
// data files, the restart, and what the killed desk left behind.

#include "cashfixture.h"
#include "fakewindow.h"
#include "printerwaits.h"
#include "support/demodesk.h"

#include "engine/cash.h"
#include "receipt/counteddocumentrecord.h"
#include "receipt/receipt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextCodec>
#include <QThreadPool>

#include <functional>
#include <memory>

class KillDeskFixture : public CashFixture
{
protected:
    // The demo configuration, its printer section replaced when one is given.
    void SetUp() override { setUpDemo(QByteArray()); }
    void setUpDemo(const QByteArray &printerSection)
    {
        CashFixture::SetUp();
        QByteArray config = testsupport::readAll(QStringLiteral(VENDRA_SOURCE_DIR "/demo/config.ini"));
        if (!printerSection.isEmpty()) {
            const int start = config.indexOf("[FISCAL_PRINTER]");
            ASSERT_GE(start, 0);
            const int end = config.indexOf("\n[", start + 1);
            config.replace(start, end - start + 1, printerSection);
        }
        ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("config.ini")), config));
        ASSERT_TRUE(demodesk::writeDataFiles(QStringLiteral("exchange")));
    }
    void TearDown() override
    {
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        cash.reset();
        CashFixture::TearDown();
    }
    // A new desk on the folder; prepare runs on it before its start.
    void restart(const std::function<void(Cash &)> &prepare = nullptr)
    {
        window.reset();
        cash.reset();
        cash = std::make_unique<Cash>();
        if (prepare)
            prepare(*cash);
        ASSERT_TRUE(cash->init(QStringLiteral("config.ini"), QString(), QString()));
        settle();
        window = std::make_unique<FakeWindow>(cash.get());
        cash->attachMainWidget(window.get());
        ASSERT_TRUE(printerIdle(*cash));
        settle();
        ASSERT_TRUE(printerIdle(*cash));
    }
    // The killed desk's log, for a failure's message.
    std::string deskLog() const
    {
        QByteArray all;
        for (const QFileInfo &file : QDir(m_dir.file(QStringLiteral("log"))).entryInfoList(QDir::Files))
            all += testsupport::readAll(file.filePath());
        return QTextCodec::codecForName("Windows-1251")->toUnicode(all.right(3000)).toStdString();
    }
    // The record of a document handed to the printer, as a restart reads it.
    bool countedDocumentNoted() const
    {
        CountedDocumentRecord record;
        record.open(QFileInfo(cash->receipt()->closeRecord().path()).absolutePath());
        return record.hasEntry();
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
    }

    std::unique_ptr<Cash> cash;
    std::unique_ptr<FakeWindow> window;
};
