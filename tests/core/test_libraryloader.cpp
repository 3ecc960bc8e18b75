#include "core/libraryloader.h"
#include "core/logwriter.h"

#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using testsupport::ScratchDir;

namespace {

const QString kLibrary = QStringLiteral(VENDRA_TESTLIB);

class LibraryLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogWriter::setDirectory(m_dir.file(QStringLiteral("log")));
        LogWriter::setProgramName(QStringLiteral("vendra"));
        LogWriter::setLevel(LOG_DEBG);
    }
    void TearDown() override { LogWriter::setProgramName(QString()); }
    QString log() const { return QString::fromLocal8Bit(testsupport::readAll(LogWriter::filePath())); }

    ScratchDir m_dir;
};

TEST_F(LibraryLoaderTest, OpensResolvesAndCloses)
{
    LibraryLoader loader;
    ASSERT_TRUE(loader.setLibraryName(kLibrary));
    ASSERT_TRUE(loader.openLibrary()) << loader.lastError().toStdString();
    int (*add)(int, int) = nullptr;
    ASSERT_TRUE(loader.resolve(QStringLiteral("vendra_testlib_add"), &add));
    EXPECT_EQ(add(40, 2), 42);

    int (*missing)() = nullptr;
    EXPECT_FALSE(loader.resolve(QStringLiteral("vendra_testlib_missing"), &missing));
    EXPECT_EQ(missing, nullptr);
    EXPECT_TRUE(loader.lastError().contains(QStringLiteral("vendra_testlib_missing"))) << loader.lastError().toStdString();

    EXPECT_TRUE(loader.closeLibrary());
    EXPECT_FALSE(loader.isOpen());
    EXPECT_TRUE(loader.closeLibrary()) << "nothing loaded is fine";
    EXPECT_FALSE(loader.resolve(QStringLiteral("vendra_testlib_add"), &add)) << "no lookup without a library";
    EXPECT_TRUE(log().isEmpty()) << "only a failed open logs";
}

TEST_F(LibraryLoaderTest, NameCannotChangeWhileLoaded)
{
    LibraryLoader loader;
    ASSERT_TRUE(loader.setLibraryName(kLibrary));
    ASSERT_TRUE(loader.openLibrary());
    const QString other = m_dir.file(QStringLiteral("other.so"));
    ASSERT_TRUE(testsupport::writeAll(other, "x"));
    EXPECT_FALSE(loader.setLibraryName(other));
    EXPECT_EQ(loader.lastError(), QStringLiteral("library %1 already opened").arg(kLibrary));
    int (*answer)() = nullptr;
    ASSERT_TRUE(loader.resolve(QStringLiteral("vendra_testlib_answer"), &answer));
    EXPECT_EQ(answer(), 42);
}

TEST_F(LibraryLoaderTest, MissingOrEmptyNameFailsQuietly)
{
    LibraryLoader loader;
    EXPECT_FALSE(loader.openLibrary());
    EXPECT_FALSE(loader.setLibraryName(m_dir.file(QStringLiteral("none.so"))));
    EXPECT_FALSE(loader.setLibraryName(QString()));
    EXPECT_FALSE(loader.openLibrary());
    EXPECT_TRUE(loader.lastError().isEmpty());
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(LibraryLoaderTest, NotALibraryIsLoggedWithTheLoadersMessage)
{
    const QString fake = m_dir.file(QStringLiteral("fake.so"));
    ASSERT_TRUE(testsupport::writeAll(fake, "this is no ELF file"));
    ASSERT_TRUE(QDir().mkpath(m_dir.file(QStringLiteral("sub"))));
    LibraryLoader loader;
    ASSERT_TRUE(loader.setLibraryName(m_dir.path() + QStringLiteral("//./sub/../fake.so")));
    EXPECT_FALSE(loader.openLibrary());
    EXPECT_FALSE(loader.lastError().isEmpty());
    EXPECT_TRUE(log().contains(QStringLiteral("; ERRR; LibraryLoader:LibraryLoader::openLibrary; Open %1 library : %2")
                                   .arg(fake, loader.lastError())))
        << log().toStdString();
}

TEST_F(LibraryLoaderTest, RelativeNameLoadsFromTheWorkingFolderOnly)
{
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QFile::copy(kLibrary, m_dir.file(QStringLiteral("libcopy.so"))));
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    {
        LibraryLoader loader;
        ASSERT_TRUE(loader.setLibraryName(QStringLiteral("libcopy.so")));
        EXPECT_TRUE(loader.openLibrary()) << loader.lastError().toStdString();
        // A bare name that exists only on the system's search path is not found.
        LibraryLoader system;
        EXPECT_FALSE(system.setLibraryName(QStringLiteral("libc.so.6")));
    }
    QDir::setCurrent(saved);
}

TEST_F(LibraryLoaderTest, DestructionUnloads)
{
    int (*answer)() = nullptr;
    {
        LibraryLoader loader;
        ASSERT_TRUE(loader.setLibraryName(kLibrary));
        ASSERT_TRUE(loader.openLibrary());
        ASSERT_TRUE(loader.resolve(QStringLiteral("vendra_testlib_answer"), &answer));
        EXPECT_TRUE(loader.openLibrary()) << "opening twice keeps the one handle";
    }
    // A fresh loader still works after the first one unloaded the library.
    LibraryLoader again;
    ASSERT_TRUE(again.setLibraryName(kLibrary));
    ASSERT_TRUE(again.openLibrary());
    ASSERT_TRUE(again.resolve(QStringLiteral("vendra_testlib_answer"), &answer));
    EXPECT_EQ(answer(), 42);
}

} // namespace
