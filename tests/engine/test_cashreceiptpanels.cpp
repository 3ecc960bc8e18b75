/*
 * Connects the header and footer panels of the receipt screen to the models a running engine
 * provides, then checks the label texts after each cashier action. The engine passes its models to
 * the fake window, SetUp hands them on to the panels, and from there a change must reach the
 * labels without any call to the panels. Money is held in kopecks and quantities in thousandths,
 * while the labels show decimals, so the expected strings cover the formatting as well.
 */
#include "enginefixture.h"

#include "ui/widgets/chequefooter.h"
#include "ui/widgets/chequeheader.h"
#include "ui/widgets/dblhtextlabel.h"
#include "ui/widgets/dblvtextlabel.h"
#include "ui/widgets/flattextlabel.h"

#include <QAbstractItemModel>

namespace {

// The keyboard receipt screen's panels over the engine's own models.
class ReceiptPanelsTest : public EngineFixture
{
protected:
    // The base class must go first: it starts the engine, which gives the window the models that
    // the panels need.
    void SetUp() override
    {
        EngineFixture::SetUp();
        ASSERT_NE(window->headerMapper, nullptr);
        header.setModels(window->headerMapper, window->userMapper);
        footer.setModels(window->footerMapper);
    }
    // Collects the header texts into one list, so a single comparison also catches a label that
    // changed when it should not have.
    QStringList figures() const
    {
        return {header.subtotalLabel()->text(), header.discountLabel()->text(), header.totalLabel()->text(),
                header.quantityLabel()->text(), header.lastCodeLabel()->text(), header.infoLabel()->text(),
                header.operationLabel()->text()};
    }
    QStringList line() const
    {
        return {footer.nameLabel()->text(),  footer.articleLabel()->text(),      footer.barcodeLabel()->text(),
                footer.typeLabel()->text(),  footer.priceLabel()->text(),        footer.lineQuantityLabel()->text(),
                footer.sumLabel()->text()};
    }

    ChequeHeader header;
    ChequeFooter footer;
};

TEST_F(ReceiptPanelsTest, LabelsFollowRegistrationQuantityModeAndLogin)
{
    EXPECT_EQ(header.categoryLabel()->text(), QStringLiteral("Кассир"));
    EXPECT_EQ(header.operatorLabel()->text(), QStringLiteral("Иванова"));
    EXPECT_EQ(figures(), (QStringList{"0.00", "0.00", "0.00", "1.000", "", "", ""}));

    // 3000 thousandths are three pieces. The header shows them before any product is scanned.
    cash->manualQuantity(Quantity(3000));
    EXPECT_EQ(header.quantityLabel()->text(), QStringLiteral("3.000"));

    cash->scanner().feedCode(milkBarcode());
    settle();
    ASSERT_EQ(receipt().itemCount(), 1);
    // The scan uses up the typed quantity: the header is back at 1.000, while the line took 3.000
    // at 89.90, which makes 269.70.
    EXPECT_EQ(figures(), (QStringList{"269.70", "0.00", "269.70", "1.000", milkBarcode(), "1001", "Чек продажи"}));
    EXPECT_EQ(line(), (QStringList{"Молоко", "1001", milkBarcode(), "штучный", "89.90", "3.000", "269.70"}));

    cash->toggleCorrection();
    EXPECT_EQ(header.infoLabel()->text(), QStringLiteral("Коррекция"));
    cash->toggleCorrection();
    EXPECT_EQ(header.infoLabel()->text(), QString());

    // The receipt view shows the default columns.
    ASSERT_NE(window->chequeProxy, nullptr);
    QStringList columns;
    for (int i = 0; i < window->chequeProxy->columnCount(); ++i)
        columns << window->chequeProxy->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(columns, (QStringList{"Код", "Наименование", "Цена", "Кол-во", "Сумма"}));
    // Column 4 is the sum, the last of the five columns checked above.
    EXPECT_EQ(window->chequeProxy->data(window->chequeProxy->index(0, 4)).toString(), QStringLiteral("269.70"));

    // The second login has another role, so both the category and the name must change.
    cash->logOut();
    settle();
    ASSERT_TRUE(cash->tryManualLogin(QStringLiteral("654321")));
    settle();
    EXPECT_EQ(header.categoryLabel()->text(), QStringLiteral("Стажёр"));
    EXPECT_EQ(header.operatorLabel()->text(), QStringLiteral("Петров"));
}

class SaleReturnPanelsTest : public ReceiptPanelsTest
{
};

// No product is registered, so the text has to come from the mode itself and disappear with it.
TEST_F(SaleReturnPanelsTest, TheSaleReturnModeShowsOnAnEmptyReceipt)
{
    cash->toggleSaleRet();
    EXPECT_EQ(header.infoLabel()->text(), QStringLiteral("Возврат продажи"));
    cash->toggleSaleRet();
    EXPECT_EQ(header.infoLabel()->text(), QString());
}

} // namespace
