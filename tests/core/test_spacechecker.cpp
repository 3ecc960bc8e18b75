/*
 * Checks that SpaceChecker passes when every added folder has at least the minimum free space, and
 * fails when one has less or cannot be measured. A subclass replaces the volume query with a
 * table, which makes exact byte limits testable; the last test measures real folders instead.
 */
#include "core/logwriter.h"
#include "core/spacechecker.h"

#include "support/testsupport.h"

#include <QDir>
#include <QHash>
#include <gtest/gtest.h>

#include <limits>

namespace {

// Volumes with chosen free space, by folder.
class FixedSpaceChecker : public SpaceChecker
{
public:
    QHash<QString, quint64> space;

protected:
    // A folder missing from the table gives nullopt, which stands for a failed query and differs
    // from a volume with 0 bytes free.
    std::optional<quint64> availableSpace(const QString &folder) const override
    {
        const auto it = space.constFind(folder);
        if (it == space.constEnd())
            return std::nullopt;
        return it.value();
    }
};

TEST(SpaceCheckerTest, EveryFolderMustHaveAtLeastTheMinimum)
{
    struct Case { quint64 minimum; quint64 a; quint64 b; bool ok; };
    // The default is 100 * 1048576 bytes. Rows two and three put the short volume last and then
    // first, so checking just one folder would not do. The ULL suffix keeps 5 * 1024 * 1048576 =
    // 5368709120 from overflowing int.
    const Case cases[] = {
        {SpaceChecker::DEFAULT_MINIMUM, 104857600, 200000000, true},  // exactly the minimum passes
        {SpaceChecker::DEFAULT_MINIMUM, 200000000, 104857599, false}, // one byte less fails
        {SpaceChecker::DEFAULT_MINIMUM, 104857599, 200000000, false},
        {5ULL * 1024 * 1048576, 5ULL * 1024 * 1048576, 6ULL * 1024 * 1048576, true}, // beyond 32 bits
        {5ULL * 1024 * 1048576, 6ULL * 1024 * 1048576, 5ULL * 1024 * 1048576 - 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.b);
        FixedSpaceChecker checker;
        checker.setMinimum(c.minimum);
        checker.space.insert(QStringLiteral("/a"), c.a);
        checker.space.insert(QStringLiteral("/b"), c.b);
        checker.addPath(QStringLiteral("/a"));
        checker.addPath(QStringLiteral("/b"));
        EXPECT_EQ(checker.check(), c.ok);
    }
}

TEST(SpaceCheckerTest, NoFoldersPasses)
{
    SpaceChecker checker;
    EXPECT_EQ(checker.minimum(), 104857600u);
    EXPECT_TRUE(checker.check());
}

TEST(SpaceCheckerTest, UnreadableSpaceFailsAndNamesTheFolder)
{
    testsupport::ScratchDir scratch;
    // Set before check, so that its error line lands in the scratch folder.
    LogWriter::setDirectory(scratch.path());
    LogWriter::setProgramName(QStringLiteral("space"));
    FixedSpaceChecker checker;
    checker.setMinimum(1);
    checker.space.insert(QStringLiteral("/ok"), 1000);
    checker.addPath(QStringLiteral("/ok"));
    // Never put in the table, so its query fails while /ok passes with 1000 against 1.
    checker.addPath(QStringLiteral("/mnt/gone"));
    EXPECT_FALSE(checker.check());
    const QString log = QString::fromLatin1(testsupport::readAll(LogWriter::filePath()));
    LogWriter::setProgramName(QString());
    EXPECT_TRUE(log.contains(QStringLiteral("; ERRR; SpaceChecker:SpaceChecker::check; ")));
    EXPECT_TRUE(log.contains(QStringLiteral("/mnt/gone"))) << log.toStdString();
}

TEST(SpaceCheckerTest, RealFoldersAreMeasuredOnTheirVolume)
{
    testsupport::ScratchDir scratch;
    SpaceChecker checker;
    checker.addPath(scratch.path());
    // Not made yet: measured at the scratch folder.
    checker.addPath(scratch.file(QStringLiteral("unsent/bad")));
    // Minimums of 1 and 2^64 - 1 give a known answer without knowing how full the disk is.
    checker.setMinimum(1);
    EXPECT_TRUE(checker.check());
    checker.setMinimum(std::numeric_limits<quint64>::max());
    EXPECT_FALSE(checker.check());
}

} // namespace
