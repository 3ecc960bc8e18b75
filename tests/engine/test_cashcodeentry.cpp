#include "enginefixture.h"

#include "core/cashcontroller.h"
#include "engine/cashitemqueue.h"
#include "receipt/productsuitemodule.h"

namespace {

class CodeEntryTest : public EngineFixture
{
};

TEST_F(CodeEntryTest, ScannedCodesGoWhereTheScreenTakesThem)
{
    const QString card = QStringLiteral("G123456A");
    const struct
    {
        int state;
        QString code;
        QString call;
    } cases[] = {
        {FSM_RESTRICT, milkBarcode(), QStringLiteral("restrictionInput:") + milkBarcode()},
        {FSM_RESTRICT, card, QStringLiteral("restrictionInput:") + card},
        {FSM_DOCUMENT_CHOOSER, QStringLiteral("0042"), QStringLiteral("documentInput:42")},
        {FSM_GIFT_CARD_INPUT, QStringLiteral(" 777 "), QStringLiteral("giftCard:777")},
        {FSM_TOBACCOMARK, QStringLiteral("0042 x"), QStringLiteral("tobaccoInput:0042 x")},
        {FSM_PRODUCTMARK, QStringLiteral("0042 x"), QStringLiteral("markInput:0042 x")},
        {FSM_AGERESTRICT, QStringLiteral("0042"), QStringLiteral("ageInput:0042")},
        {FSM_CHEQUE, card, QStringLiteral("scannerLogin")},
    };
    for (const auto &c : cases) {
        window->calls.clear();
        window->state = c.state;
        cash->scanner().feedCode(c.code);
        ASSERT_FALSE(window->calls.isEmpty()) << c.state;
        EXPECT_EQ(window->calls.first(), c.call) << c.state;
    }
    EXPECT_EQ(receipt().itemCount(), 0);
}

TEST_F(CodeEntryTest, AGoodsCodeScannedOnTheClosingScreenOnlyReachesTheFeed)
{
    window->state = FSM_CLOSECHEQUE;
    cash->scanner().feedCode(milkBarcode());
    EXPECT_EQ(feedKinds(), QStringList{QStringLiteral("scannedCode")});
    EXPECT_EQ(feed.first().values, QStringList{milkBarcode()});
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_TRUE(window->calls.isEmpty());
}

TEST_F(CodeEntryTest, ScannedBarcodeOnTheReceiptScreenIsRegistered)
{
    cash->scanner().feedCode(milkBarcode());
    EXPECT_EQ(itemCodes(), QStringList{QStringLiteral("1001")});
    EXPECT_TRUE(feedKinds().contains(QStringLiteral("openCheque")));
    // Codes reach the lookup as entered on the receipt line, so a valid
    // barcode is reported as typed.
    EXPECT_TRUE(feedKinds().contains(QStringLiteral("addGoodsByTypedBarcode")));
}

TEST_F(CodeEntryTest, QuantitiesFromFactorsAndWeightTemplates)
{
    cash->manualQuantity(CashQuantity(2000));
    EXPECT_TRUE(cash->dispatchCode(sixPackBarcode()));
    EXPECT_TRUE(cash->dispatchCode(weightBarcode(1234)));
    ASSERT_EQ(itemCodes(), (QStringList{QStringLiteral("3003"), QStringLiteral("2002")}));
    EXPECT_EQ(receipt().items().at(0).quantity.value(), 6000) << "the factor wins over the typed quantity";
    EXPECT_EQ(receipt().items().at(1).quantity.value(), 1234);
    EXPECT_EQ(receipt().items().at(1).amount.value(), 14808);
    EXPECT_EQ(cash->pendingQuantity().value(), 1000);
    // The lookup log tells a product found directly from one read off a template.
    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("Call for preRegisterChequeItem from line 2759 whith barcode %1 extitem "
                                            "Вода 6 шт extqty 6.000 chequeOperation 0 manualQty 1")
                                 .arg(sixPackBarcode())));
    EXPECT_TRUE(log.contains(QStringLiteral("Call for preRegisterChequeItem from line 2936 whith barcode %1 extitem "
                                            "Яблоки extqty 1.234 chequeOperation 0 manualQty 0")
                                 .arg(weightBarcode(1234))));
}

TEST_F(CodeEntryTest, UnknownCodeIsReportedAndShown)
{
    const QString unknown = ean13(QStringLiteral("460999999999"));
    EXPECT_FALSE(cash->dispatchCode(unknown));
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.first().title, QStringLiteral("Ошибка"));
    EXPECT_EQ(window->messages.first().text, QStringLiteral("Товар с кодом %1 не найден").arg(unknown));
    EXPECT_EQ(cash->infoText(), QStringLiteral("Не найден"));
    ASSERT_EQ(feedKinds(), QStringList{QStringLiteral("unknownCode")});
    EXPECT_EQ(feed.first().values, (QStringList{unknown, QString()})) << "a typed code goes in the first text";
}

TEST_F(CodeEntryTest, TextThatIsNeitherProductNorCardIsRefusedWithItsMessage)
{
    // One digit is only the beginning of a goods code, no product to look up.
    for (const QString code : {QStringLiteral("abc"), QStringLiteral("7")}) {
        SCOPED_TRACE(code.toStdString());
        window->messages.clear();
        EXPECT_FALSE(cash->dispatchCode(code));
        ASSERT_EQ(window->messages.size(), 1);
        EXPECT_EQ(window->messages.first().text,
                  QStringLiteral("По коду %1 не найдены ни товар ни скидочная карта").arg(code));
    }
}

TEST_F(CodeEntryTest, ASuiteBarcodeRegistersItsPartsOrNoneOfThem)
{
    // Each part: two digits, the goods code in ten, the quantity "00001,00000;".
    auto part = [](const char *code) {
        return QStringLiteral("01%1").arg(QLatin1String(code), 10, QLatin1Char('0')) + QStringLiteral("00001,00000;");
    };
    struct Case
    {
        QString code;
        QStringList items;
        QString message;
        bool suiteCleared = false;
    };
    const QString brokenSuite = part("") + part("1001");
    const Case cases[] = {
        {part("1001") + part("3003"), {QStringLiteral("1001"), QStringLiteral("3003")}, QString()},
        // The missing second part takes the first one out again.
        {part("1001") + part("9999") + part("3003"), {}, QStringLiteral("Товар с кодом 9999 не найден"), true},
        {brokenSuite, {}, QStringLiteral("По коду %1 не найдены ни товар ни скидочная карта").arg(brokenSuite)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        window->messages.clear();
        window->state = FSM_CHEQUE;
        cash->dispatchCode(c.code);
        settle();
        EXPECT_EQ(itemCodes(), c.items);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(window->messages.isEmpty());
        } else {
            ASSERT_EQ(window->messages.size(), 1);
            EXPECT_EQ(window->messages.first().text, c.message);
        }
        if (c.suiteCleared)
            EXPECT_EQ(ProductSuiteModule::count(), 0);
        ProductSuiteModule::clear();
        receipt().reset();
    }
}

TEST_F(CodeEntryTest, LoginCardTypedIntoTheReceiptLineIsMaskedAndKeptFromTheFeed)
{
    const QString card = QStringLiteral("G123456A");
    EXPECT_FALSE(cash->dispatchCode(card));
    EXPECT_FALSE(logText().contains(card));
    EXPECT_TRUE(logText().contains(QStringLiteral("Code to dispatch: G*******\n")));
    EXPECT_TRUE(feed.isEmpty());
    EXPECT_EQ(receipt().itemCount(), 0);
}

TEST_F(CodeEntryTest, WaitingCodesAreRegisteredOneAfterAnotherEachAfterARefresh)
{
    emit window->signalAddChequeItem(QStringLiteral("1001"), CashQuantity(1000), true);
    emit window->signalAddChequeItem(QStringLiteral("3003"), CashQuantity(1000), true);
    emit window->signalAddChequeItem(QStringLiteral("1001"), CashQuantity(2000), true);
    EXPECT_EQ(receipt().itemCount(), 0) << "codes in progress wait for the next refresh";
    cash->refreshChequeView();
    EXPECT_EQ(receipt().itemCount(), 0) << "the release is queued, never inside the refresh";
    QCoreApplication::processEvents();
    EXPECT_EQ(itemCodes(), QStringList{QStringLiteral("1001")});
    settle();
    EXPECT_EQ(itemCodes(), (QStringList{QStringLiteral("1001"), QStringLiteral("3003"), QStringLiteral("1001")}));
    EXPECT_FALSE(cash->itemQueue()->isBusy());
}

TEST_F(CodeEntryTest, ACodeArrivingWhileIdleIsRegisteredAtOnce)
{
    emit window->signalAddChequeItem(QStringLiteral("1001"), CashQuantity(3000), false);
    ASSERT_EQ(receipt().itemCount(), 1);
    EXPECT_EQ(receipt().items().first().quantity.value(), 3000);
}

TEST_F(CodeEntryTest, RefusedCodesInTheQueueLetTheNextOneThrough)
{
    // Not found, refused by the receipt's checks (no price), then two goods.
    for (const char *code : {"9999", "4004", "1001", "3003"})
        emit window->signalAddChequeItem(QLatin1String(code), CashQuantity(1000), true);
    cash->refreshChequeView();
    settle();
    for (int i = 0; i < 4 && window->state == FSM_MESSAGE; ++i) {
        window->answerMessage(false);
        settle();
    }
    EXPECT_EQ(itemCodes(), (QStringList{QStringLiteral("1001"), QStringLiteral("3003")}));
    EXPECT_FALSE(cash->itemQueue()->isBusy());
}

TEST_F(CodeEntryTest, ACodeWaitsWhileAnotherRegistrationIsOnItsScreen)
{
    EXPECT_TRUE(cash->productCode(QStringLiteral("5005")));
    ASSERT_EQ(window->state, FSM_AGERESTRICT);
    emit window->signalAddChequeItem(QStringLiteral("1001"), CashQuantity(1000), false);
    // A refusal elsewhere (here: a code with the age screen up) lets the
    // queue try, but the waiting code stays queued and the age check stays.
    EXPECT_FALSE(cash->productCode(QStringLiteral("3003")));
    settle();
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_FALSE(cash->delayedRegItem().isEmpty());
    EXPECT_EQ(cash->itemQueue()->size(), 1);

    window->state = FSM_CHEQUE;
    cash->slotAgeApproved();
    settle();
    EXPECT_EQ(itemCodes(), (QStringList{QStringLiteral("5005"), QStringLiteral("1001")}));
}

TEST_F(CodeEntryTest, ReferenceSearchFindsByBarcodeAndByName)
{
    cash->referenceSearch(sixPackBarcode());
    ASSERT_EQ(cash->referenceResult().size(), 1);
    EXPECT_EQ(cash->referenceResult().first().goods.code, QStringLiteral("3003"));
    EXPECT_EQ(cash->pendingQuantity().value(), 6000);
    EXPECT_EQ(window->calls.last(), QStringLiteral("referenceRow:0"));
    cash->referenceSearch(QStringLiteral("Яблоки"));
    ASSERT_EQ(cash->referenceResult().size(), 1);
    EXPECT_EQ(cash->referenceResult().first().goods.code, QStringLiteral("2002"));
    cash->referenceSearch(QStringLiteral("нет такого"));
    EXPECT_EQ(window->calls.last(), QStringLiteral("referenceRow:-1"));
}

} // namespace
