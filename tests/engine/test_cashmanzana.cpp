// The engine's Manzana hooks: the soft cheque from the receipt, the granted
// values into the lines, the card number and the screen hand-over.
#include "enginefixture.h"

#include "discount/abstractdiscount.h"
#include "discount/discount.h"
#include "discountrecords/discountrecordbuilder.h"

#include "manzana/amountwidget.h"
#include "manzana/chequerequest.h"
#include "manzana/datasource.h"
#include "manzana/mainwidget.h"
#include "receipt/receipt.h"
#include "receipt/receiptitem.h"

#include <QDataWidgetMapper>

#include <gtest/gtest.h>

namespace {

class CashManzanaTest : public EngineFixture
{
protected:
    QByteArray config() const override { return "[CASH]\nShiftCashierLogic=1\n[MANZANA]\nEnabled=1\n"; }
    void fillGoods(GoodsCatalogue &goods) override
    {
        EngineFixture::fillGoods(goods);
        goods.addProduct(product(QStringLiteral("7007"), QStringLiteral("Чайник"), 100000));
    }
    // A receipt of 1000.00.
    void sale() { ASSERT_TRUE(cash->productCode(QStringLiteral("7007"))); }
    // A receipt discount on its line.
    void giveDiscount(int kopecks)
    {
        DiscountShares shares;
        shares[0].append(DiscountShare{CashCurrency(kopecks), CashQuantity(1000), 1});
        receipt().applyDiscountShares(CashCurrency(kopecks), shares);
    }
};

TEST_F(CashManzanaTest, SoftChequeCarriesTheDiscountAsAPercentOfTheGoods)
{
    struct Case
    {
        int discount;
        const char *percent;
    };
    // A discount above the goods total is the whole of them.
    const Case cases[] = {{15000, "15.000"}, {150000, "100.000"}, {0, "0.000"}};
    sale();
    for (const Case &c : cases) {
        giveDiscount(c.discount);
        manzana::ChequeRequest<> request;
        cash->buildManzanaSoftCheque(request);
        EXPECT_EQ(request.summ(), CashCurrency(100000)) << c.discount;
        EXPECT_EQ(manzana::ValueForm::percentText(request.discount()), QLatin1String(c.percent)) << c.discount;
        EXPECT_EQ(request.operationType(), manzana::Sale);
        EXPECT_EQ(request.chequeType(), manzana::Soft);
        const auto items = request.items();
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items.at(0).positionNumber(), 1u);
        EXPECT_EQ(items.at(0).article(), QStringLiteral("7007"));
        EXPECT_EQ(items.at(0).summ(), CashCurrency(100000));
        EXPECT_EQ(manzana::ValueForm::percentText(items.at(0).discount()), QLatin1String(c.percent));
    }
}

TEST_F(CashManzanaTest, SoftChequeNumberIsDeskShiftAndDocument)
{
    sale();
    manzana::ChequeRequest<> request;
    cash->buildManzanaSoftCheque(request);
    const QStringList parts = request.number().split(QLatin1Char('_'));
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts.at(0), QStringLiteral("01"));
    EXPECT_EQ(parts.at(1), cash->shift().shiftId());
    EXPECT_EQ(parts.at(2), QStringLiteral("%1").arg(cash->shift().documentNumber(), 6, 10, QLatin1Char('0')));
}

// The module's committed result as the last run saved it.
void saveCommittedResult(Cash &cash, const QVector<manzana::ChequeItem<> > &items)
{
    manzana::DataSource *source = cash.manzanaModule().dataSource();
    source->setCardNumber(QStringLiteral("2775123"));
    source->setItems(items);
    source->setFinal(true);
    cash.manzanaModule().slotSaveState();
}

TEST_F(CashManzanaTest, ARestartGivesTheOpenReceiptItsCommittedValuesAgain)
{
    sale();
    manzana::ChequeItem<> line;
    line.setPositionNumber(1);
    line.setSumm(CashCurrency(100000));
    line.setSummDiscounted(CashCurrency(95000));
    line.setWriteoffBonus(CashCurrency(3000));
    saveCommittedResult(*cash, {line});
    startEngine();
    ASSERT_EQ(receipt().itemCount(), 1);
    EXPECT_EQ(receipt().manzanaWriteoffByItem().value(0), CashCurrency(3000));
    EXPECT_EQ(receipt().manzanaDiscountByItem().value(0), CashCurrency(2000));
    EXPECT_TRUE(cash->manzanaDialogueDone()) << "the receipt is still fixed in the service";
}

TEST_F(CashManzanaTest, ARestartWithAnEmptyReceiptEndsTheCommittedSession)
{
    saveCommittedResult(*cash, {});
    startEngine();
    EXPECT_FALSE(cash->manzanaDialogueDone());
    EXPECT_TRUE(cash->productCode(QStringLiteral("7007")));
    EXPECT_EQ(receipt().itemCount(), 1);
    startEngine();
    EXPECT_FALSE(cash->manzanaDialogueDone()) << "the ended session was saved";
}

TEST_F(CashManzanaTest, GrantedValuesReachTheLinesAndTheSlip)
{
    sale();
    manzana::ChequeItem<> first;
    first.setPositionNumber(1);
    first.setSumm(CashCurrency(100000));
    first.setSummDiscounted(CashCurrency(95000));
    first.setWriteoffBonus(CashCurrency(3000));
    first.setChargedBonus(CashCurrency(1200));
    manzana::ChequeItem<> stray; // no position: reaches no line
    stray.setWriteoffBonus(CashCurrency(999));
    cash->slotCommitBonusAmount({first, stray}, QStringLiteral("Начислено 12.00"));
    const QHash<int, CashCurrency> writeoff = receipt().manzanaWriteoffByItem();
    EXPECT_EQ(writeoff.value(0), CashCurrency(3000));
    // Summ less discounted less the write-off: 20.00 of the service's own discount.
    EXPECT_EQ(receipt().manzanaDiscountByItem().value(0), CashCurrency(2000));
}

TEST_F(CashManzanaTest, TheScreenGetsTheModulesDataAndTheCardComesFromTheModule)
{
    manzana::MainWidget screen;
    cash->setManzanaWidget(&screen);
    EXPECT_NE(screen.amountPage()->mapper()->model(), nullptr);
    EXPECT_TRUE(cash->manzanaCardNumber().isEmpty());
    cash->manzanaModule().dataSource()->setStoredCardNumber(QStringLiteral("7777"));
    EXPECT_EQ(cash->manzanaCardNumber(), QStringLiteral("7777"));
    EXPECT_FALSE(cash->manzanaCardConfirmed());
    cash->manzanaModule().setUserStatus(2);
    EXPECT_EQ(cash->manzanaModuleState(), 2);
}

TEST_F(CashManzanaTest, AnotherCardResetsTheCustomerStatusTheSameCardKeepsIt)
{
    auto *engine = dynamic_cast<discount::Discount *>(receipt().discountEngine());
    ASSERT_NE(engine, nullptr);
    discountrecords::RecordBuilder builder;
    discountrecords::Common card = discountrecords::common(15, 1);
    card.goodsCodes = {{QStringLiteral("2775!N!N!N"), 0}};
    builder.loyalty(discount::ManzanaType, card);
    builder.install(*engine);
    sale();
    ASSERT_TRUE(cash->enterDiscountCard(QStringLiteral("2775123")));
    ASSERT_EQ(cash->manzanaCardNumber(), QStringLiteral("2775123"));
    cash->manzanaModule().setUserStatus(1);
    ASSERT_TRUE(cash->enterDiscountCard(QStringLiteral("2775123")));
    EXPECT_EQ(cash->manzanaModule().userStatus(), 1);
    ASSERT_TRUE(cash->enterDiscountCard(QStringLiteral("2775456")));
    EXPECT_EQ(cash->manzanaCardNumber(), QStringLiteral("2775456"));
    EXPECT_EQ(cash->manzanaModule().userStatus(), 0);
}

TEST_F(CashManzanaTest, SubtotalAsksTheBalanceOfTheCardAndMarksAnIdentificationCard)
{
    auto *engine = dynamic_cast<discount::Discount *>(receipt().discountEngine());
    ASSERT_NE(engine, nullptr);
    discountrecords::RecordBuilder builder;
    discountrecords::Common card = discountrecords::common(15, 1);
    card.goodsCodes = {{QStringLiteral("2775!N!N!N"), 0}};
    builder.loyalty(discount::ManzanaType, card);
    discountrecords::Common ident = discountrecords::common(27, 2);
    ident.goodsCodes = card.goodsCodes;
    builder.loyalty(discount::ManzanaIdentType, ident);
    builder.install(*engine);
    sale();
    ASSERT_TRUE(cash->enterDiscountCard(QStringLiteral("2775123")));
    cash->startManzana();
    EXPECT_EQ(cash->manzanaModule().balanceRequest().card().text(), QStringLiteral("2775123"));
    EXPECT_EQ(cash->manzanaModule().userStatus(), 1);
}

} // namespace
