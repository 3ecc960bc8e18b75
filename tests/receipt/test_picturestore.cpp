/*
 * Fills PictureStore and FavoritesStore through their setters and reads them back, covering the
 * fallback for unknown names, the limits on a group, and assignFrom. In the assignFrom tests a
 * live store holding old data takes over the content of a second one, and the old data must be
 * gone afterwards.
 */
#include "receipt/favoritesstore.h"
#include "receipt/picturestore.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(PictureStore, UnknownNamesGetTheBuiltInPicture)
{
    PictureStore store;
    const QByteArray fallback = store.picture(QStringLiteral("never stored"));
    // Decoding the bytes shows that the fallback is a real PNG; equality alone would also hold for
    // two empty arrays.
    const QImage image = QImage::fromData(fallback, "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(48, 48));
    EXPECT_EQ(store.picture(QString()), fallback);
}

TEST(PictureStore, LaterPictureOfANameReplacesTheEarlier)
{
    PictureStore store;
    store.setPicture(QStringLiteral("milk"), QByteArray("first"));
    store.setPicture(QStringLiteral("milk"), QByteArray("second"));
    EXPECT_EQ(store.picture(QStringLiteral("milk")), QByteArray("second"));
}

TEST(PictureStore, AssignFromTakesPicturesButKeepsOwnDefault)
{
    PictureStore live;
    const QByteArray fallback = live.picture(QString());
    live.setPicture(QStringLiteral("old"), QByteArray("o"));

    PictureStore fresh;
    fresh.setPicture(QStringLiteral("new"), QByteArray("n"));
    live.assignFrom(fresh);
    EXPECT_EQ(live.picture(QStringLiteral("new")), QByteArray("n"));
    // The replaced store answers with the fallback read before assignFrom, not with its old
    // picture.
    EXPECT_EQ(live.picture(QStringLiteral("old")), fallback);
    EXPECT_EQ(live.picture(QStringLiteral("missing")), fallback);
}

TEST(FavoritesStore, GroupsHoldUpTo255Codes)
{
    FavoritesStore store;
    // Group 0 and an empty code are both ignored.
    store.addCode(0, QStringLiteral("1"));
    store.addCode(1, QString());
    EXPECT_TRUE(store.group(0).isEmpty());
    EXPECT_TRUE(store.group(1).isEmpty());

    // 256 codes are offered to one group; the last one is dropped and the first 255 stay.
    for (int i = 1; i <= 256; ++i)
        store.addCode(7, QString::number(i));
    const QStringList group = store.group(7);
    ASSERT_EQ(group.size(), 255);
    EXPECT_EQ(group.first(), QStringLiteral("1"));
    EXPECT_EQ(group.last(), QStringLiteral("255"));

    store.addCode(255, QStringLiteral("x"));
    store.addCode(255, QStringLiteral("x")); // duplicates are kept
    EXPECT_EQ(store.group(255), QStringList({"x", "x"}));
    EXPECT_TRUE(store.group(8).isEmpty());
}

TEST(FavoritesStore, AssignFromTakesTheFreshGroups)
{
    FavoritesStore live;
    live.addCode(1, QStringLiteral("old"));
    FavoritesStore fresh;
    fresh.addCode(2, QStringLiteral("new"));
    live.assignFrom(fresh);
    EXPECT_TRUE(live.group(1).isEmpty());
    EXPECT_EQ(live.group(2), QStringList({"new"}));
    live.assignFrom(live); // the same data: nothing to do
    EXPECT_EQ(live.group(2), QStringList({"new"}));
}
