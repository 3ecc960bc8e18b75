#include "ui/dialogs/favoriteswidget.h"

#include "core/hotkeys.h"
#include "ui/escapecounter.h"
#include "ui/widgets/dblhtextlabel.h"
#include "shownpage.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QList<QPair<QString, QString>> products(int count)
{
    QList<QPair<QString, QString>> list;
    for (int i = 1; i <= count; ++i)
        list.append({QStringLiteral("C%1").arg(i), QStringLiteral("Товар номер %1").arg(i)});
    return list;
}

class FavouritesPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hotkeyDefaults();
        ASSERT_TRUE(showActive(page, QSize(600, 500)));
    }

    // Shows a group and lets its new buttons appear.
    bool show(const QList<QPair<QString, QString>> &list)
    {
        const bool shown = page.setProducts(list);
        QCoreApplication::processEvents();
        return shown;
    }

    // Whether the button lies inside the visible part of the scroll area.
    bool inSight(int i) const
    {
        const DblHTextLabel *button = page.buttons().at(i);
        const QRect onView(button->mapTo(page.scrollArea()->viewport(), QPoint(0, 0)), button->size());
        return page.scrollArea()->viewport()->rect().contains(onView);
    }

    FavoritesWidget page;
};

TEST_F(FavouritesPage, FifteenProductsGetFifteenButtonsTenWithDigits)
{
    ASSERT_TRUE(show(products(15)));
    ASSERT_EQ(page.buttons().size(), 15);
    QStringList headers;
    for (DblHTextLabel *b : page.buttons())
        headers << b->header();
    EXPECT_EQ(headers, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "", "", "", "", ""}));
    EXPECT_EQ(page.buttons().at(14)->text(), QStringLiteral("Товар номер 15"));
    EXPECT_EQ(page.buttons().at(1)->minimumHeight(), page.buttons().at(1)->sizeHint().height())
        << "a button never gets squeezed below its text";

    QSignalSpy chosen(&page, &FavoritesWidget::signalProductSelected);
    QTest::keyClick(&page, Qt::Key_0);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("C10"));
    EXPECT_EQ(page.currentButton(), 9);
}

TEST_F(FavouritesPage, UpAndDownWrapAndTheListKeepsTheCurrentOneInSight)
{
    ASSERT_TRUE(show(products(15)));
    ASSERT_GT(page.scrollArea()->widget()->height(), page.scrollArea()->viewport()->height())
        << "fifteen buttons do not fit";
    QTest::keyClick(&page, Qt::Key_Up);
    EXPECT_EQ(page.currentButton(), 14) << "Up on the first wraps to the last";
    EXPECT_TRUE(page.buttons().at(14)->hasFrame());
    EXPECT_FALSE(page.buttons().at(0)->hasFrame());
    EXPECT_TRUE(inSight(14));
    EXPECT_FALSE(inSight(0));
    QTest::keyClick(&page, Qt::Key_Down);
    EXPECT_EQ(page.currentButton(), 0) << "Down on the last wraps to the first";
    EXPECT_TRUE(inSight(0));

    // PageUp and PageDown on the list step like Up and Down.
    QTest::keyClick(page.scrollArea(), Qt::Key_PageDown);
    EXPECT_EQ(page.currentButton(), 1);
    QTest::keyClick(page.scrollArea(), Qt::Key_PageUp);
    QTest::keyClick(page.scrollArea(), Qt::Key_PageUp);
    EXPECT_EQ(page.currentButton(), 14);

    QSignalSpy chosen(&page, &FavoritesWidget::signalProductSelected);
    QTest::keyClick(&page, Qt::Key_Return);
    QTest::mouseClick(page.buttons().at(12), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("C15"));
    EXPECT_EQ(chosen.at(1).at(0).toString(), QStringLiteral("C13"));
    EXPECT_EQ(page.currentButton(), 12);
}

TEST_F(FavouritesPage, APairWithAnEmptyNameGetsNoButtonAndUsesNoDigit)
{
    auto list = products(4);
    list[1].second.clear();
    list[2].first.clear();
    ASSERT_TRUE(show(list));
    ASSERT_EQ(page.buttons().size(), 2);
    EXPECT_EQ(page.buttons().at(1)->header(), QStringLiteral("2"));
    QSignalSpy chosen(&page, &FavoritesWidget::signalProductSelected);
    QTest::keyClick(&page, Qt::Key_2);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("C4"));

    // Only empty pairs: still shown, with nothing to choose.
    EXPECT_TRUE(show({{QString(), QStringLiteral("без кода")}}));
    EXPECT_TRUE(page.buttons().isEmpty());
    page.slotSelect();
    EXPECT_EQ(chosen.count(), 1);
}

TEST_F(FavouritesPage, AnEmptyGroupIsRefusedAndBackPostsEscape)
{
    ASSERT_TRUE(show(products(3)));
    EXPECT_FALSE(show({}));
    EXPECT_TRUE(page.buttons().isEmpty());
    EscapeCounter escapes;
    page.installEventFilter(&escapes);
    page.slotBack();
    QCoreApplication::processEvents();
    EXPECT_EQ(escapes.count, 1);
}

} // namespace
