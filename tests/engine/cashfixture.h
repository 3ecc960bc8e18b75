#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"
#include "core/logwriter.h"
#include "core/roundmethod.h"
#include "receipt/paymenttypes.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTextCodec>
#include <QThreadPool>

#include <gtest/gtest.h>

// Runs each test in a scratch working folder (the engine's storage root),
// with a fresh log, and puts the process-wide formats and payment types back
// afterwards.
class CashFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
        LogWriter::setDirectory(m_dir.file(QStringLiteral("log")));
        LogWriter::setProgramName(QStringLiteral("vendra"));
        LogWriter::setLevel(LOG_DEBG);
    }
    void TearDown() override
    {
        QThreadPool::globalInstance()->waitForDone();
        LogWriter::setProgramName(QString());
        LogWriter::setLevel(LOG_DEBG);
        setRoundMethod(ROUND_45);
        CashCurrency::setFormat(QStringLiteral("%1.%2"));
        CashQuantity::setFormat(QStringLiteral("%1.%2"));
        // A test's payment types would otherwise reach the tests after it.
        resetPaymentTypes();
        QDir::setCurrent(m_saved);
    }
    QByteArray log() const { return testsupport::readAll(LogWriter::filePath()); }
    // The log as text (it is written in Windows-1251).
    QString logText() const { return QTextCodec::codecForName("Windows-1251")->toUnicode(log()); }
    QByteArray currentIni() const { return testsupport::readAll(m_dir.file(QStringLiteral("current.ini"))); }
    // Settings files are Windows-1251; the text is given in UTF-8.
    void writeConfig(const QByteArray &text)
    {
        const QByteArray bytes = QTextCodec::codecForName("Windows-1251")->fromUnicode(QString::fromUtf8(text));
        ASSERT_TRUE(testsupport::writeAll(m_dir.file(QStringLiteral("config.ini")), bytes));
    }

    testsupport::ScratchDir m_dir;
    QString m_saved;
};
