/*
 * Checks how shared libraries are loaded, searched for symbols and released. Failures come back as
 * null or false, and their text is fetched afterwards with lastLibraryError, which gives each
 * message once.
 */
#include "platform/dynamiclibrary.h"

#include <gtest/gtest.h>

namespace {

// The macro must expand to a string literal holding an absolute path, as the loader refuses other
// paths.
const QString kLibrary = QStringLiteral(VENDRA_TESTLIB);

TEST(DynamicLibrary, LoadsByAbsolutePath)
{
    platform::LibraryHandle h = platform::loadLibrary(kLibrary);
    ASSERT_NE(h, nullptr);
    // The symbol comes back untyped; the cast has to match the function's real signature, or
    // calling it is undefined.
    auto answer = reinterpret_cast<int (*)()>(platform::librarySymbol(h, "vendra_testlib_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    QString error;
    EXPECT_FALSE(platform::lastLibraryError(&error)) << "no failure, no message";

    EXPECT_EQ(platform::librarySymbol(h, "no_such_symbol"), nullptr);
    ASSERT_TRUE(platform::lastLibraryError(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("no_such_symbol"))) << error.toStdString();
    EXPECT_FALSE(platform::lastLibraryError(&error)) << "a message is given once";

    EXPECT_TRUE(platform::freeLibrary(h));
}

TEST(DynamicLibrary, RefusesPathsThatWouldBeSearched)
{
    // A bare name, a relative path with a slash and an empty name are all refused with the same
    // message.
    for (const QString &name : {QStringLiteral("libc.so.6"), QStringLiteral("./libc.so.6"), QString()}) {
        EXPECT_EQ(platform::loadLibrary(name), nullptr) << name.toStdString();
        QString error;
        ASSERT_TRUE(platform::lastLibraryError(&error));
        EXPECT_TRUE(error.contains(QStringLiteral("not an absolute path")));
    }
}

TEST(DynamicLibrary, MissingFileAndNullHandle)
{
    EXPECT_EQ(platform::loadLibrary(QStringLiteral("/nonexistent/libnone.so")), nullptr);
    QString error;
    ASSERT_TRUE(platform::lastLibraryError(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("libnone.so")));
    EXPECT_FALSE(platform::freeLibrary(nullptr));
    EXPECT_EQ(platform::librarySymbol(nullptr, "x"), nullptr);
}

} // namespace
