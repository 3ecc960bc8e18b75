#include "receipt/stringliststream.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

QByteArray written(const QStringList &list)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writeStringList(out, list);
    return bytes;
}

QStringList readBack(const QByteArray &bytes, QDataStream::Status *status = nullptr)
{
    QDataStream in(bytes);
    QStringList list{QStringLiteral("left over")};
    readStringList(in, list);
    if (status)
        *status = in.status();
    return list;
}

TEST(StringListStream, ListsGoThereAndBackInQtsOwnForm)
{
    const QStringList slips{QStringLiteral("Чек 1\nСУММА 10.00"), QString(), QStringLiteral("Чек 2")};
    EXPECT_EQ(readBack(written(slips)), slips);
    QByteArray qtForm;
    QDataStream out(&qtForm, QIODevice::WriteOnly);
    out << slips;
    EXPECT_EQ(written(slips), qtForm);
    EXPECT_TRUE(readBack(written({})).isEmpty());
}

TEST(StringListStream, AShortStreamKeepsTheTextsReadBeforeItEnded)
{
    const QByteArray whole = written({QStringLiteral("первый"), QStringLiteral("второй")});
    QDataStream::Status status;
    EXPECT_EQ(readBack(whole.left(whole.size() - 3), &status), QStringList{QStringLiteral("первый")});
    EXPECT_EQ(status, QDataStream::ReadPastEnd);
    EXPECT_TRUE(readBack(QByteArray()).isEmpty()) << "an empty stream clears the list";
}

TEST(StringListStream, ADamagedCountReadsOnlyWhatIsThere)
{
    QByteArray bytes = written({QStringLiteral("a"), QStringLiteral("b")});
    bytes[0] = char(0xff); // count 0xff000002
    EXPECT_EQ(readBack(bytes), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

} // namespace
