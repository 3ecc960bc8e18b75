// The engine's Manzana hooks: the soft cheque from the receipt, the granted
// values into the lines, the card number and the screen hand-over.
#include "carddiscount.h"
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
#include "reportsystem/docquerycontroller.h"
#include "reportsystem/documentcases.h"
#include "reportsystem/documentstorage.h"

#include <QDataWidgetMapper>

#include <gtest/gtest.h>

namespace {

// Runs the engine with the module on but without a service URL. The tests call the engine's hooks
// directly or put values into the module's data source, then look at the receipt, the prepared
// request or the state after another startEngine.
class CashManzanaTest : public EngineFixture
{
protected:
    QByteArray config() const override { return "[CASH]\nShiftCashierLogic=1\n[MANZANA]\nEnabled=1\n"; }
    void fillGoods(GoodsCatalogue &goods) override
    {
        // The base class adds the goods 1001 and 3003 that the refund tests sell, so it has to be
        // called. The kettle's price of 100000 kopecks makes percentages easy to read: 150.00 off
        // is 15.000 percent.
        EngineFixture::fillGoods(goods);
        goods.addProduct(product(QStringLiteral("7007"), QStringLiteral("Чайник"), 100000));
    }
    // A receipt of 1000.00.
    void sale() { ASSERT_TRUE(cash->productCode(QStringLiteral("7007"))); }
    // A receipt discount on its line.
    void giveDiscount(int kopecks)
    {
        DiscountShares shares;
        // Key 0 is the receipt's first line. The one share carries the whole sum, so the total
        // passed below and the sum of the shares agree; sale() must have put the line there
        // before.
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
    // One receipt serves all cases, so each discount has to replace the one before. 15000 of
    // 100000 gives 15.000; 150000 would be 150 percent and is cut to 100.000; the closing 0 shows
    // that nothing of the earlier discounts stays behind.
    sale();
    for (const Case &c : cases) {
        giveDiscount(c.discount);
        manzana::ChequeRequest<> request;
        cash->buildManzanaSoftCheque(request);
        // The sum stays at 1000.00 in each case, on the cheque and on its line: the discount is
        // sent only as a percentage, not also taken off the sum.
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
    // The document number is padded with zeros to six digits, 7 becoming 000007. The shift id is
    // used as it is, and the count of three parts above holds only while that id has no
    // underscore.
    EXPECT_EQ(parts.at(2), QStringLiteral("%1").arg(cash->shift().documentNumber(), 6, 10, QLatin1Char('0')));
}

// The module's committed result as the last run saved it.
void saveCommittedResult(Cash &cash, const QVector<manzana::ChequeItem<> > &items)
{
    // Puts the result straight into the data source in place of a dialogue with the service.
    // setFinal marks it as committed, and slotSaveState has to come last: a restart sees only what
    // had been set when the state was written.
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
    // The result is final but has no items, and no goods are on the receipt, so there is nothing
    // the committed values could return to.
    saveCommittedResult(*cash, {});
    startEngine();
    EXPECT_FALSE(cash->manzanaDialogueDone());
    // Goods have to be accepted again: a session still held as committed would keep the receipt
    // fixed.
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
    // The charged bonus is a credit for later and takes no part in the split of the price: 1000.00
    // less 950.00 is 50.00, of which 30.00 is written off, and the 12.00 changes neither figure.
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
    // A QDataWidgetMapper has no model until one is set, so a model here shows that handing over
    // the screen also connected it to the module's data.
    EXPECT_NE(screen.amountPage()->mapper()->model(), nullptr);
    EXPECT_TRUE(cash->manzanaCardNumber().isEmpty());
    // A stored number is enough for the engine to name the card, but it does not count as
    // confirmed, as the check below shows.
    cash->manzanaModule().dataSource()->setStoredCardNumber(QStringLiteral("7777"));
    EXPECT_EQ(cash->manzanaCardNumber(), QStringLiteral("7777"));
    EXPECT_FALSE(cash->manzanaCardConfirmed());
    cash->manzanaModule().setUserStatus(2);
    EXPECT_EQ(cash->manzanaModuleState(), 2);
}

TEST_F(CashManzanaTest, AnotherCardResetsTheCustomerStatusTheSameCardKeepsIt)
{
    // The card kind has to be installed before a card is entered, because the discount engine
    // recognises cards by these records.
    ASSERT_TRUE(installLoyaltyCardKind(receipt(), 15, discount::ManzanaType, QStringLiteral("2775!N!N!N")));
    sale();
    ASSERT_TRUE(cash->enterDiscountCard(QStringLiteral("2775123")));
    ASSERT_EQ(cash->manzanaCardNumber(), QStringLiteral("2775123"));
    cash->manzanaModule().setUserStatus(1);
    // Entering the same number again must succeed and still leave status 1. Only a different
    // number puts it back to 0, so one customer's status cannot pass to the next card.
    ASSERT_TRUE(cash->enterDiscountCard(QStringLiteral("2775123")));
    EXPECT_EQ(cash->manzanaModule().userStatus(), 1);
    ASSERT_TRUE(cash->enterDiscountCard(QStringLiteral("2775456")));
    EXPECT_EQ(cash->manzanaCardNumber(), QStringLiteral("2775456"));
    EXPECT_EQ(cash->manzanaModule().userStatus(), 0);
}

TEST_F(CashManzanaTest, SubtotalAsksTheBalanceOfTheCardAndMarksAnIdentificationCard)
{
    auto *engine = dynamic_cast<discount::Discount *>(receipt().discountEngine());
    // The builder installs into the concrete discount engine, while the receipt hands out a base
    // pointer. The cast gives null for another implementation, and the test stops before using it.
    ASSERT_NE(engine, nullptr);
    discountrecords::RecordBuilder builder;
    discountrecords::Common card = discountrecords::common(15, 1);
    card.goodsCodes = {{QStringLiteral("2775!N!N!N"), 0}};
    builder.loyalty(discount::ManzanaType, card);
    discountrecords::Common ident = discountrecords::common(27, 2);
    // Both records carry the same card code, so the single card 2775123 matches the plain kind and
    // the identification kind at once.
    ident.goodsCodes = card.goodsCodes;
    builder.loyalty(discount::ManzanaIdentType, ident);
    builder.install(*engine);
    sale();
    ASSERT_TRUE(cash->enterDiscountCard(QStringLiteral("2775123")));
    cash->startManzana();
    EXPECT_EQ(cash->manzanaModule().balanceRequest().card().text(), QStringLiteral("2775123"));
    // In the tests above the status is set by hand; here startManzana sets it because the
    // identification record matched the card.
    EXPECT_EQ(cash->manzanaModule().userStatus(), 1);
}

// A sale of the desk loaded for a refund through the scanned receipt id.
class CashManzanaRefundTest : public CashManzanaTest
{
protected:
    // Extends the parent's configuration and does not replace it, otherwise the MANZANA section
    // would be lost and the module would stay off.
    QByteArray config() const override { return CashManzanaTest::config() + "[REPORT_SYSTEM]\nUseMongoServer=0\n"; }

    // Sale 7 of the shift: two milk, one water, bought with the card.
    void storeSale(const QString &card)
    {
        auto *sale = new ReceiptDocument(kShift, cash->cashNumber(), 7, 7, 0, QStringLiteral("guid-7"),
                                         ReportSystem::DK_SALE, QString(), kSaleTime, QString());
        // The figures have to add up: 2000 thousandths at 89.90 make 179.80, one water adds 50.00,
        // and the 229.80 is both subtotal and payment.
        sale->addItem(documentcases::line(QStringLiteral("1001"), milkBarcode(), 8990, 2000, 17980, 0));
        sale->addItem(documentcases::line(QStringLiteral("3003"), QString(), 5000, 1000, 5000, 0));
        sale->setSubTotal(CashCurrency(22980));
        sale->addPayment(QStringLiteral("Наличными"), CashCurrency(22980), 0, QString(), QString(), QString(),
                         QString());
        // Set before the document goes into the storage, since the later refund learns of the card
        // from the stored sale. The test without a card passes a null string here.
        sale->setManzanaCard(card);
        cash->docStorage().addDocument(sale);
        settle();
    }
    void loadForRefund()
    {
        emit window->signalSetDocumentOperationMask(33, DocFacility::DO_FULL_REFUND);
        // State and source have to be set before the code is fed: they tell the engine that the
        // scan is a receipt id to look up and not goods to sell.
        window->state = FSM_DOCUMENT_CHOOSER;
        window->scannedDocumentSource = DocFacility::DS_REPORT_FILE;
        // The id is shift, desk in two digits and document in four, for desk 1 the string
        // 260101010007. It has to match the sale from storeSale digit by digit.
        cash->scanner().feedCode(kShift + QStringLiteral("%1").arg(cash->cashNumber(), 2, 10, QLatin1Char('0'))
                                 + QStringLiteral("0007"));
        settle();
    }

    const QString kShift = QStringLiteral("260101");
    const QDateTime kSaleTime = QDateTime(QDate(2026, 1, 1), QTime(10, 7));
};

TEST_F(CashManzanaRefundTest, ARefundOfACardSalePreparesTheReturnAndTheSubtotalSendsTheReturnedLines)
{
    storeSale(QStringLiteral("2775123"));
    loadForRefund();
    ASSERT_EQ(receipt().itemCount(), 2) << logText().toStdString();
    ASSERT_EQ(receipt().receiptType(), 2);
    manzana::Module &module = cash->manzanaModule();
    ASSERT_TRUE(module.hasReturnSource());
    const manzana::ChequeRequest<> prepared = module.chequeRequest();
    EXPECT_EQ(prepared.card().text(), QStringLiteral("2775123"));
    EXPECT_EQ(prepared.number(), Cash::manzanaChequeNumber(cash->cashNumber(), cash->shift().shiftId(),
                                                           cash->docNumber().value()));
    EXPECT_EQ(prepared.chequeType(), manzana::Fiscal);
    // The reference names the old sale by that sale's own shift, while the number checked above
    // uses the current shift and document. Here the 7 takes six digits, although the scanned id
    // has only four.
    EXPECT_EQ(prepared.chequeReference().number(), QStringLiteral("01_260101_000007"));
    // The sale time is local and the reference holds UTC, so it is converted first; the test then
    // works in any time zone.
    EXPECT_EQ(prepared.chequeReference().dateTime(), kSaleTime.toUTC());
    ASSERT_EQ(prepared.items().size(), 2);

    ASSERT_TRUE(cash->startManzanaReturn());
    // The items are read again after the start, because the request sent is built from the lines
    // of the refund receipt and not just taken from the prepared one.
    const QVector<manzana::ChequeItem<> > sent = module.chequeRequest().items();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].positionNumber(), 2u);
    EXPECT_EQ(sent[1].article(), QStringLiteral("3003"));
    EXPECT_EQ(sent[0].quantity(), CashQuantity(2000));
    EXPECT_EQ(module.chequeOperationType(), manzana::Return);
}

TEST_F(CashManzanaRefundTest, ASaleWithoutACardPreparesNoReturn)
{
    storeSale(QString());
    loadForRefund();
    ASSERT_EQ(receipt().itemCount(), 2);
    EXPECT_FALSE(cash->manzanaModule().hasReturnSource());
    // With no return source the call has to answer false, so the subtotal knows that there is no
    // dialogue to wait for.
    EXPECT_FALSE(cash->startManzanaReturn());
}

} // namespace
