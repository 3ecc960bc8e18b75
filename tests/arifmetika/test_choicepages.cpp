// The category and provider pages over the catalogue: order, filter, colour
// and their keys.
#include "arifmetika/providercategorymodel.h"
#include "arifmetika/providercategorywidget.h"
#include "arifmetika/providermodel.h"

#include "arifmetika/storage.h"
#include "cachefiles.h"
#include "support/logcapture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace arifmetika;

namespace {

ProviderCategory category(const char *id, const char *description)
{
    ProviderCategory c;
    c.id = QString::fromUtf8(id);
    c.description = QString::fromUtf8(description);
    return c;
}

// Single-account is the default because the provider page hides the other kind, so a test has to
// ask for a hidden provider explicitly.
Provider provider(const char *id, const char *name, const char *categoryId, bool onePaymentProperty = true)
{
    Provider p;
    p.id = QString::fromUtf8(id);
    p.name = QString::fromUtf8(name);
    p.categoryId = QString::fromUtf8(categoryId);
    p.hasOnePaymentProperty = onePaymentProperty;
    p.zeroFee = true;
    return p;
}

// Rows are read through the model passed in, so a proxy gives its sorted and filtered order and a
// source model its own.
QStringList column(const QAbstractItemModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.data(model.index(row, 0)).toString();
    return out;
}

// Member order matters. The folders come before the storage, whose initialiser uses the logs path,
// and the storage comes before the models that hold a pointer to it, so the models are destroyed
// first.
class ChoicePages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The ids are out of order on purpose, and 12 and 3 sort differently as text and as
        // numbers. Both files are written before the storage is pointed at the folder.
        ASSERT_TRUE(cachefiles::put(folder.path(), Storage::categoryFileName(),
                                    cachefiles::header(cachefiles::kCategory) +
                                        cachefiles::list(QVector<ProviderCategory>{
                                            category("12", "Интернет"), category("3", "Сотовая связь"),
                                            category("x", "Прочее"), category("-1", "ВСЕ КАТЕГОРИИ")})));
        Provider mts = provider("mts", "МТС", "3");
        mts.isMnpProvider = true;
        Provider gas = provider("gas", "Газ", "12");
        // A minimum of 100 is what makes this provider unavailable once a test sets the change
        // limit to 50.
        gas.min = 100;
        ASSERT_TRUE(cachefiles::put(folder.path(), Storage::providerFileName(),
                                    cachefiles::header(cachefiles::kProvider) +
                                        cachefiles::list(QVector<Provider>{
                                            provider("b", "Билайн", "3"), mts, gas,
                                            provider("many", "Налоги", "12", false), provider("a", "Алло", "3")})));
        storage.setStoragePath(folder.path());
        categories.setSourceModel(&categoryModel);
        categories.sort(0, Qt::AscendingOrder);
        providers.setSourceModel(&providerModel);
        // The filter compares a row's category and not its displayed name.
        providers.setFilterRole(ProviderModel::ROLE_PROVIDER_CATEGORY);
        providers.setDynamicSortFilter(true);
        providers.sort(0, Qt::AscendingOrder);
    }

    LogCapture log;
    testsupport::ScratchDir logs;
    testsupport::ScratchDir folder;
    Storage storage{logs.path()};
    ProviderCategoryModel categoryModel{&storage};
    ProviderCategoryProxyModel categories;
    ProviderModel providerModel{&storage};
    ProviderProxyModel providers;
};

} // namespace

TEST_F(ChoicePages, CategoriesGoByTheirNumericIdsAllFirst)
{
    ASSERT_GE(storage.categoryCount(), 4);
    // The sort keys are -1, 0 for "x", 3 and 12. Compared as text, 12 would come before 3.
    EXPECT_EQ(column(categories),
              (QStringList{"ВСЕ КАТЕГОРИИ", "Прочее", "Сотовая связь", "Интернет"}))
        << "-1 first, a non-number counts as 0";
    EXPECT_EQ(categoryModel.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Категория"));
    EXPECT_EQ(categories.data(categories.index(2, 0), ProviderCategoryModel::ROLE_CATEGORY_ID).toString(),
              QStringLiteral("3"));
    EXPECT_EQ(categoryModel.flags(QModelIndex()), Qt::NoItemFlags);
    // A model without a storage is allowed and simply has no rows.
    ProviderCategoryModel none(nullptr);
    EXPECT_EQ(none.rowCount(), 0);
}

TEST_F(ChoicePages, WithoutAFilterSingleAccountProvidersShowByName)
{
    // Five providers were written and four show. "Налоги" is the one created with the
    // single-account flag off.
    EXPECT_EQ(column(providers), (QStringList{"Алло", "Билайн", "Газ", "МТС"}))
        << "a provider with several payment properties never shows";
    EXPECT_EQ(providerModel.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Поставщик услуги"));
    EXPECT_EQ(providers.data(providers.index(0, 0), Qt::TextAlignmentRole).toInt(), 129);
}

TEST_F(ChoicePages, WithAFilterTheOperatorComesFirst)
{
    // Category 3 holds Билайн, МТС and Алло, so Газ and Налоги drop out. By name МТС would be
    // last, and the operator filter lifts it to the top.
    storage.setCategoryFilter(QStringLiteral("3"));
    storage.setOperatorFilter(QStringLiteral("mts"));
    storage.setProviderHeader(QStringLiteral("Лицевой счет : 9161234567"));
    // The filters live in the storage, so the model is reset after they change and before the rows
    // are read.
    providerModel.reset();
    EXPECT_EQ(column(providers), (QStringList{"МТС", "Алло", "Билайн"}));
    EXPECT_EQ(providerModel.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Лицевой счет : 9161234567"));
}

TEST_F(ChoicePages, AnUnavailableProviderIsGreyButStaysChoosable)
{
    storage.setChangeLimit(50);
    providerModel.reset();
    // The row is looked up by name in the proxy, because sorting decides where it lands: Алло,
    // Билайн, Газ, МТС puts it at 2.
    const int row = column(providers).indexOf(QStringLiteral("Газ"));
    ASSERT_GE(row, 0);
    const QVariant brush = providers.data(providers.index(row, 0), Qt::BackgroundRole);
    ASSERT_TRUE(brush.isValid());
    EXPECT_EQ(brush.value<QBrush>(), QApplication::palette().brush(QPalette::Active, QPalette::Mid));
    // Алло in row 0 has no minimum set above the limit, so it must have no brush of its own.
    EXPECT_FALSE(providers.data(providers.index(0, 0), Qt::BackgroundRole).isValid());

    ProviderWidget page;
    page.table()->setModel(&providers);
    page.show();
    // Simulated keys need an active window and a focused widget, so the test waits for activation
    // before it sets the focus.
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    QSignalSpy chosen(&page, &ProviderWidget::signalProviderChosen);
    page.table()->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The filter is called directly to see its return value: false lets the key go on to the
    // table.
    EXPECT_FALSE(page.eventFilter(page.table(), &enter)) << "no selection: the key passes";
    page.table()->selectRow(row);
    QTest::keyClick(page.table(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    // The signal carries the row in the table's model, and a greyed row is chosen like any other.
    EXPECT_EQ(chosen.at(0).at(0).toInt(), row);
    QSignalSpy reject(&page, &ProviderWidget::signalReject);
    QTest::keyClick(page.table(), Qt::Key_Escape);
    EXPECT_EQ(reject.size(), 1);
}

TEST_F(ChoicePages, TheAccountLineTypesWhileTheArrowsMoveTheCategory)
{
    ProviderCategoryWidget page;
    page.table()->setModel(&categories);
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.accountLine()->setFocus();
    QSignalSpy chosen(&page, &ProviderCategoryWidget::signalCategoryChosen);
    QSignalSpy reject(&page, &ProviderCategoryWidget::signalReject);

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // True means the key is swallowed, although an empty account line chooses nothing.
    EXPECT_TRUE(page.eventFilter(page.accountLine(), &enter)) << "consumed with an empty line";
    EXPECT_TRUE(chosen.isEmpty());

    QTest::keyClicks(page.accountLine(), QStringLiteral("916"));
    QTest::keyClick(page.accountLine(), Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("916"));
    // No arrow has been pressed yet, so the table has no current row and the signal says so with
    // -1.
    EXPECT_EQ(chosen.at(0).at(1).toInt(), -1) << "no current category row";

    // The first Down goes from no row to row 0 and the second to row 1, while the focus stays in
    // the account line.
    QTest::keyClick(page.accountLine(), Qt::Key_Down);
    QTest::keyClick(page.accountLine(), Qt::Key_Down);
    EXPECT_EQ(page.table()->currentIndex().row(), 1);
    // Left still belongs to the line: the cursor goes from 3 to 2, so the 5 lands between 1 and 6
    // and "916" becomes "9156".
    QTest::keyClick(page.accountLine(), Qt::Key_Left);
    EXPECT_EQ(page.accountLine()->cursorPosition(), 2);
    QTest::keyClick(page.accountLine(), Qt::Key_5);
    EXPECT_EQ(page.accountLine()->text(), QStringLiteral("9156"));
    // The keypad's Enter must choose just as Return does, now with the category row picked by the
    // arrows.
    QTest::keyClick(page.accountLine(), Qt::Key_Enter);
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toString(), QStringLiteral("9156"));
    EXPECT_EQ(chosen.at(1).at(1).toInt(), 1);

    QTest::keyClick(page.accountLine(), Qt::Key_Escape);
    EXPECT_EQ(reject.size(), 1);
}
