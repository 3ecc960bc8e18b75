/*
 * Checks that Scanner hands out fed codes first in, first out, and that a taken code stays out of
 * the log. The fixture sends the log to a scratch folder, since both tests read it back. LogWriter
 * is set through static calls that outlast a test, so TearDown clears the program name.
 */
#include "core/logwriter.h"
#include "devices/scanner.h"

#include "support/testsupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class ScannerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogWriter::setDirectory(m_dir.file(QStringLiteral("log")));
        LogWriter::setProgramName(QStringLiteral("vendra"));
        LogWriter::setLevel(LOG_DEBG);
    }
    void TearDown() override { LogWriter::setProgramName(QString()); }
    QByteArray log() const { return testsupport::readAll(LogWriter::filePath()); }

    testsupport::ScratchDir m_dir;
    Scanner scanner;
};

TEST_F(ScannerTest, CodesAreTakenInArrivalOrderAndAnEmptyListAnswersFalse)
{
    QSignalSpy arrivals(&scanner, &Scanner::signalNewScan);
    scanner.enable();
    scanner.feedCode(QStringLiteral("4601234567893"));
    scanner.feedCode(QStringLiteral("2200123012340"));
    EXPECT_EQ(arrivals.count(), 2);

    QString code;
    ASSERT_TRUE(scanner.getCode(code));
    EXPECT_EQ(code, QStringLiteral("4601234567893"));
    ASSERT_TRUE(scanner.getCode(code));
    EXPECT_EQ(code, QStringLiteral("2200123012340"));
    EXPECT_FALSE(scanner.getCode(code));
    EXPECT_TRUE(log().contains("Scanner:Scanner::getCode; scans is empty"));
}

TEST_F(ScannerTest, ATakenCodeIsNeverWrittenToTheLog)
{
    scanner.enable();
    scanner.feedCode(QStringLiteral("LOGIN-CARD-778899"));
    QString code;
    ASSERT_TRUE(scanner.getCode(code));
    // The fixture logs at debug level, so the code is missing because it was not logged, not
    // because a higher level filtered it out.
    EXPECT_FALSE(log().contains("778899"));
}

} // namespace
