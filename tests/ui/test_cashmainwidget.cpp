#include "engine/cash.h"
#include "ui/cashmainwidget.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(CashMainWidget, OwnsDistinctModuleScreens)
{
    QPointer<QWidget> screens[5];
    {
        CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
        QWidget *all[] = {window.arifmetikaWidget(), window.manzanaWidget(), window.loyaltyWidget(), window.loymaxWidget(),
                          window.supraWidget()};
        for (int i = 0; i < 5; ++i) {
            ASSERT_NE(all[i], nullptr);
            EXPECT_TRUE(window.isAncestorOf(all[i]));
            for (int j = 0; j < i; ++j)
                EXPECT_NE(all[i], all[j]);
            screens[i] = all[i];
        }
        EXPECT_EQ(window.cashMode(), QStringLiteral("USUAL_SCREEN"));
    }
    for (const auto &s : screens)
        EXPECT_TRUE(s.isNull()) << "destroyed with the window";
}

TEST(CashMainWidget, EngineSignalsReachTheWindowAndBack)
{
    Cash cash;
    CashMainWidget window(cash.cashMode());
    window.setCash(&cash);
    EXPECT_EQ(window.cash(), &cash);
    QObject::connect(&cash, qOverload<const QString &, int>(&Cash::setLoginLabel), &window, &CashMainWidget::setDenialLabel, Qt::DirectConnection);
    emit cash.setLoginLabel(QStringLiteral("Недопустимый код"), 0);
    EXPECT_EQ(window.denialText(), QStringLiteral("Недопустимый код"));

    QSignalSpy search(&window, &CashMainWidget::referenceSearch);
    QSignalSpy restrict(&window, &CashMainWidget::signalRestrictChecked);
    emit window.referenceSearch(QStringLiteral("молоко"));
    emit window.signalRestrictChecked(true, QStringLiteral("18+"));
    ASSERT_EQ(search.count(), 1);
    EXPECT_EQ(search.at(0).at(0).toString(), QStringLiteral("молоко"));
    ASSERT_EQ(restrict.count(), 1);
    EXPECT_TRUE(restrict.at(0).at(0).toBool());
}

TEST(CashMainWidget, EnterScreenBringsItToTheTop)
{
    CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
    window.show();
    const int start = window.currentIndex();
    EXPECT_GE(start, 0);
    window.enterScreen(start + 1);
    EXPECT_EQ(window.currentIndex(), start + 1);
    window.enterScreen(999); // no such screen: nothing changes
    EXPECT_EQ(window.currentIndex(), start + 1);
}

} // namespace
