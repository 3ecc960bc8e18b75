// The header rule of the three column-picking proxies side by side: the
// receipt's and the found documents' give a configured title only for the
// display role, any other role coming from the source's header; the goods
// reference's gives it for every role.

#include "reportsystem/documentheaderproxymodel.h"
#include "ui/models/chequeproxymodel.h"
#include "ui/models/referenceproxymodel.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A source whose headers say which column and role they come from.
std::unique_ptr<QStandardItemModel> labelledSource()
{
    auto source = std::make_unique<QStandardItemModel>(2, 15);
    for (int c = 0; c < 15; ++c) {
        auto *item = new QStandardItem(QStringLiteral("D%1").arg(c));
        item->setToolTip(QStringLiteral("T%1").arg(c));
        source->setHorizontalHeaderItem(c, item);
    }
    return source;
}

struct Rule
{
    const char *proxy;
    std::function<ColumnProxyModel *()> make;
    const char *keyTitled; // added with the title "Заголовок"
    int sourceTitled;
    const char *keyPlain; // added without a title
    int sourcePlain;
    bool titleForEveryRole;
};

TEST(ProxyHeaderRulesTest, ConfiguredTitlesAndOtherRolesSideBySide)
{
    const Rule rules[] = {
        {"receipt", [] { return new ChequeProxyModel; }, "CHKQTY", 5, "DESCRIPTION", 1, false},
        {"documents", [] { return new DocumentHeaderProxyModel(nullptr); }, "TOTAL", 14, "SHIFT", 4, false},
        {"reference", [] { return new ReferenceProxyModel; }, "UNITPRICE", 2, "DESCRIPTION", 1, true},
    };
    for (const Rule &r : rules) {
        const auto source = labelledSource();
        std::unique_ptr<ColumnProxyModel> proxy(r.make());
        proxy->addColumn(QString::fromLatin1(r.keyTitled), QStringLiteral("Заголовок"));
        proxy->addColumn(QString::fromLatin1(r.keyPlain), QString());
        proxy->setSourceModel(source.get());
        ASSERT_EQ(proxy->columnCount(), 2) << r.proxy;

        EXPECT_EQ(proxy->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Заголовок")) << r.proxy;
        EXPECT_EQ(proxy->headerData(1, Qt::Horizontal).toString(), QStringLiteral("D%1").arg(r.sourcePlain))
            << r.proxy;
        EXPECT_EQ(proxy->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
                  r.titleForEveryRole ? QStringLiteral("Заголовок") : QStringLiteral("T%1").arg(r.sourceTitled))
            << r.proxy;
        EXPECT_EQ(proxy->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
                  QStringLiteral("T%1").arg(r.sourcePlain))
            << r.proxy;
        EXPECT_EQ(proxy->headerData(0, Qt::Vertical).toString(), QStringLiteral("1")) << r.proxy;
        EXPECT_EQ(proxy->headerData(1, Qt::Vertical).toString(), QStringLiteral("2")) << r.proxy;
    }
}

} // namespace
