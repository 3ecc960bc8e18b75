// Steps around an item registration: the social-card refusal, the customer
// display, the journal line of the item, the age screen's answers, the
// promo-card question at the subtotal and the goods reference's product info.

#include "enginefixture.h"
#include "support/fastshtrih.h"
#include "recordingdisplay.h"

#include "core/cashcontroller.h"
#include "core/journal.h"
#include "engine/permitmodedata.h"
#include "exchange/exchangemodule.h"
#include "exchange/notifyserver.h"
#include "posservicepeer.h"
#include "receipt/nodiscountengine.h"
#include "shtrihsim/shtrihsimulator.h"

#include <functional>

#include <QSignalSpy>

namespace {

// A social card in force that allows no goods but the listed ones.
class SocialCardEngine : public NoDiscountEngine
{
public:
    SocialCardEngine(BaseCheque *receipt, QStringList allowed)
        : NoDiscountEngine(receipt), m_allowed(std::move(allowed))
    {
    }
    // The match is on the goods code, not on the barcode, so the list has to hold codes such as
    // 3003. An engine given an empty list refuses every item.
    bool checkSocialGoods(const ReceiptItem &item) const override { return m_allowed.contains(item.goods.code); }

private:
    QStringList m_allowed;
};

// Adds to the base catalogue one product for each path a registration can take: a tobacco mark, a
// product mark, a choice of price and a name too long for the display. The expected amounts in the
// tests are worked out from these prices, so a change here has to be carried over to them.
class RegistrationStepsTest : public EngineFixture
{
protected:
    void fillGoods(GoodsCatalogue &goods) override
    {
        // The base goods stay in the catalogue: tests below also sell 1001, 3003 and 5005, which
        // this override does not add.
        EngineFixture::fillGoods(goods);
        // Prices are in hundredths, so this one is 1234.56. Both the long name and the large price
        // matter to the display test, where two pieces leave too little room for the whole name.
        goods.addProduct(product(QStringLiteral("8008"), QStringLiteral("Сыр полутвёрдый весовой"), 123456));
        ProductMatch tobacco = product(QStringLiteral("6006"), QStringLiteral("Сигареты"), 17000);
        // The product type decides how the mark is asked for. Type 3 ends in the tobacco slot,
        // while types 2 and 11 end in the product mark slot, and only 11 gets the strict prompt
        // when entered by goods code.
        tobacco.goods.productType = 3;
        goods.addProduct(tobacco);
        goods.addBarcode(QStringLiteral("6006"), tobaccoBarcode(), 1, false);
        ProductMatch shoes = product(QStringLiteral("7007"), QStringLiteral("Кеды"), 250000);
        shoes.goods.productType = 2;
        goods.addProduct(shoes);
        goods.addBarcode(QStringLiteral("7007"), shoesBarcode(), 1, false);
        ProductMatch water = product(QStringLiteral("1111"), QStringLiteral("Вода"), 6000);
        water.goods.productType = 11;
        goods.addProduct(water);
        goods.addBarcode(QStringLiteral("1111"), waterBarcode(), 1, false);
        ProductMatch cake = product(QStringLiteral("1212"), QStringLiteral("Торт"), 40000);
        // A second price of 300.00 beside the main 400.00 is what makes a sale of 1212 stop and
        // ask. Answering the question with 1 registers the item at 30000.
        PriceVariant discounted;
        discounted.price = CashCurrency(30000);
        cake.goods.prices.insert(1, discounted);
        goods.addProduct(cake);
    }
    // Twelve digits are passed in, and the thirteenth digit of an EAN-13 code is its check digit.
    // Products and marks both take their barcode from these helpers, so the two cannot drift
    // apart.
    static QString tobaccoBarcode() { return ean13(QStringLiteral("460222333444")); }
    static QString waterBarcode() { return ean13(QStringLiteral("460888999000")); }
    static QString shoesBarcode() { return ean13(QStringLiteral("460555666777")); }
    // A pack mark: the product's GTIN, then its serial.
    static QString markOf(const QString &barcode) { return QLatin1Char('0') + barcode + QStringLiteral("ABCDEFGHIJKLMNO"); }
};

TEST_F(RegistrationStepsTest, ASocialCardRefusesGoodsItDoesNotAllow)
{
    // The receipt takes ownership of the engine, which stays in force for the rest of the test.
    // That is why the second half can show that 3003 still sells under the same card.
    receipt().setDiscountEngine(std::make_unique<SocialCardEngine>(&receipt(), QStringList{QStringLiteral("3003")}));
    // The spy is attached before the code is entered, because the signal may be emitted while
    // productCode is still running.
    QSignalSpy released(cash.get(), &Cash::codeAdded);
    // A true result means that the code was dealt with, not that something was sold: the receipt
    // is still empty on the next line.
    EXPECT_TRUE(cash->productCode(QStringLiteral("1001")));
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_TRUE(cash->delayedRegItem().isEmpty());
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.first().title, QStringLiteral("Внимание"));
    EXPECT_EQ(window->messages.first().text, QStringLiteral("Социальная карта не разрешает купить\nМолоко"));
    EXPECT_EQ(window->messages.first().button2, QStringLiteral("Отмена/Продолжить"));
    // Without a handler the message only informs. Nothing is called back when it closes, so the
    // refusal must already be complete, with no item left waiting.
    EXPECT_FALSE(window->messages.first().hasHandler);
    EXPECT_TRUE(logText().contains(QStringLiteral("Социальная карта не разрешает купить Молоко")));
    EXPECT_GE(released.count(), 1) << "the next waiting code may go on";

    window->state = FSM_CHEQUE;
    window->messages.clear();
    EXPECT_TRUE(cash->productCode(QStringLiteral("3003")));
    EXPECT_EQ(itemCodes(), QStringList{QStringLiteral("3003")});
}

// Covers marks scanned before any product is known. A tobacco mark is enough to find its product,
// in a sale and in a return alike; a footwear mark is kept until the product's barcode arrives,
// and is then handed to its slot without a second question.
TEST_F(RegistrationStepsTest, AMarkScannedOnTheReceiptLineGoesStraightToItsCheck)
{
    struct Case
    {
        bool saleReturn;
        QString mark;
        QString barcode; // asked for when the mark's GTIN alone may not decide
        QString slot;
    };
    const Case cases[] = {
        {false, markOf(tobaccoBarcode()), QString(), QStringLiteral("Cash::slotTobaccoMarkEntered")},
        {true, markOf(tobaccoBarcode()), QString(), QStringLiteral("Cash::slotTobaccoMarkEntered")},
        {false, markOf(shoesBarcode()), shoesBarcode(), QStringLiteral("Cash::slotProductMarkEntered")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.slot.toStdString() + (c.saleReturn ? " return" : " sale"));
        // The mode carries over from one row to the next, so it is toggled only when it differs:
        // on before the second row and off again before the third.
        if (cash->saleReturnMode() != c.saleReturn)
            cash->toggleSaleRet();
        window->calls.clear();
        window->restrictions.clear();
        // The log keeps growing through the loop and the first two rows expect the same slot.
        // Searching only the text added after this point keeps the second row from passing on the
        // first row's entry.
        const int logBefore = logText().size();
        // The result is false when the mark alone did not settle the product, which is the case
        // only for the footwear row. The two tobacco rows leave it unchecked.
        const bool taken = cash->dispatchCode(c.mark);
        if (!c.barcode.isEmpty()) {
            EXPECT_FALSE(taken);
            ASSERT_EQ(window->restrictions.size(), 1);
            EXPECT_TRUE(window->restrictions.first().startsWith(QStringLiteral("1|<p>Введите штрих-код товара.</p>")));
            EXPECT_TRUE(window->restrictions.first().endsWith(QStringLiteral("|4")));
            window->state = FSM_CHEQUE;
            // The barcode names the product and the mark kept from the scan above completes the
            // registration, so no mark screen may show up among the recorded calls.
            cash->productCode(c.barcode);
        }
        for (const QString &call : window->calls)
            EXPECT_FALSE(call == QStringLiteral("tobaccoMark") || call.startsWith(QStringLiteral("productMark:")))
                << "the mark is not asked for twice";
        EXPECT_TRUE(logText().mid(logBefore).contains(QStringLiteral("Cash:%1;").arg(c.slot)));
        EXPECT_TRUE(window->messages.isEmpty());
        window->state = FSM_CHEQUE;
    }
}

TEST_F(RegistrationStepsTest, MarkedGoodsAskForTheirMarkStrictlyWhenEnteredByGoodsCode)
{
    const QString plain = QStringLiteral("Считайте марку товара");
    const QString strict = QStringLiteral(
        "<p>Товар 1111 - Вода может быть продан только после сканирования кода маркировки.</p><p>При отказе от "
        "сканирования <span style=\"color: #ff0000;\">товар не будет добавлен в чек</span>.</p><p>Отсканируйте "
        "код маркировки.</p>");
    // The same water gets the strict text by goods code and the plain one by barcode, so the way
    // of entry matters as well as the product. Row three shows that the product type matters too,
    // since footwear entered by code stays with the plain text.
    const struct
    {
        QString code;
        QString prompt;
    } cases[] = {
        {QStringLiteral("1111"), strict},
        {waterBarcode(), plain},
        {QStringLiteral("7007"), plain}, // shoes never get the strict prompt
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        window->state = FSM_CHEQUE;
        window->calls.clear();
        EXPECT_TRUE(cash->productCode(c.code));
        // The whole list is compared, so the mark question must be the only call the window
        // received for this code.
        EXPECT_EQ(window->calls, QStringList{QStringLiteral("productMark:") + c.prompt});
        EXPECT_EQ(receipt().itemCount(), 0);
        EXPECT_FALSE(cash->delayedRegItem().isEmpty()) << "the item waits for its mark";
        cash->refreshChequeView(); // the cashier gives up
    }
}

TEST_F(RegistrationStepsTest, AMarkOfAnotherProductIsRefused)
{
    // The mark is accepted without a product and held; false tells that a barcode is still needed.
    // The milk barcode entered next then meets a mark that carries the footwear's GTIN.
    ASSERT_FALSE(cash->dispatchCode(markOf(shoesBarcode())));
    window->state = FSM_CHEQUE;
    QSignalSpy released(cash.get(), &Cash::codeAdded);
    cash->productCode(milkBarcode());
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_TRUE(cash->delayedRegItem().isEmpty());
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.first().title, QStringLiteral("Ошибка"));
    // The barcode shown is the one read out of the mark, with neither the padding 0 nor the
    // serial, and not the barcode that was just scanned.
    EXPECT_EQ(window->messages.first().text,
              QStringLiteral("Штрих-код из марки: %1\nне принадлежит этому товару").arg(shoesBarcode()));
    EXPECT_GE(released.count(), 1);

    // The mark is forgotten: the next product is an ordinary sale.
    window->state = FSM_CHEQUE;
    EXPECT_TRUE(cash->productCode(milkBarcode()));
    EXPECT_EQ(itemCodes(), QStringList{QStringLiteral("1001")});
}

TEST_F(RegistrationStepsTest, CorrectingAMarkedLineTakesOnePiece)
{
    const GoodsRecord shoes = cash->catalogue()->productByCode(QStringLiteral("7007")).goods;
    // Milk goes first so that the receipt has two lines. The empty code below must then pick the
    // footwear, which shows that the last line is taken and not the first.
    ASSERT_TRUE(cash->productCode(milkBarcode()));
    // The line is put straight on the receipt, past the mark question, and holds three pieces:
    // quantities are in thousandths, so 3000 is 3.
    receipt().appendItem(ReceiptItem(shoes, shoesBarcode(), QString(), CashQuantity(3000), 0, 1,
                                     QDateTime::currentDateTime(), markOf(shoesBarcode())));
    cash->refreshChequeView();
    cash->toggleCorrection();
    ASSERT_TRUE(cash->correctionMode());
    window->calls.clear();

    // In correction mode an empty code stands for the last line of the receipt. A marked line is
    // not corrected at once: its mark is asked for first and the correction waits in the delayed
    // item.
    EXPECT_TRUE(cash->dispatchCode(QString()));
    EXPECT_EQ(window->calls, QStringList{QStringLiteral("productMark:Считайте марку товара")});
    ASSERT_FALSE(cash->delayedRegItem().isEmpty());
    EXPECT_EQ(cash->delayedRegItem().code(), shoesBarcode());
    EXPECT_EQ(cash->delayedRegItem().chequeOperation(), 1);
    // One piece out of the line's three. A mark belongs to a single pack, so one scan can answer
    // for one piece only.
    EXPECT_EQ(cash->delayedRegItem().quantity().value(), 1000);
}

TEST_F(RegistrationStepsTest, AProductWithTwoPricesAsksWhichOneForASaleOnly)
{
    EXPECT_TRUE(cash->productCode(QStringLiteral("1212")));
    EXPECT_EQ(window->calls.last(), QStringLiteral("salePrice"));
    EXPECT_EQ(window->events.last(), int(CashController::CE_SALEPRICE));
    EXPECT_EQ(receipt().itemCount(), 0);
    // The answer to the price question. It registers the item that was waiting, at the chosen
    // price of 300.00 instead of the main 400.00, and closes the price screen.
    cash->slotSetSalePrice(1);
    EXPECT_EQ(window->events.last(), int(CashController::CE_EXIT));
    ASSERT_EQ(itemCodes(), QStringList{QStringLiteral("1212")});
    EXPECT_EQ(receipt().items().first().goods.price.value(), 30000);
    EXPECT_TRUE(cash->delayedRegItem().isEmpty());

    // A correction of the line keeps its price and asks nothing.
    window->state = FSM_CHEQUE;
    window->calls.clear();
    cash->toggleCorrection();
    ASSERT_TRUE(cash->correctionMode());
    EXPECT_TRUE(cash->productCode(QStringLiteral("1212")));
    EXPECT_FALSE(window->calls.contains(QStringLiteral("salePrice")));
    // The correction is appended as a line of its own and the sale line stays, so the count goes
    // from one to two.
    EXPECT_EQ(receipt().itemCount(), 2);
    EXPECT_EQ(receipt().items().last().goods.price.value(), 30000);
    EXPECT_FALSE(cash->correctionMode()) << "a correction applies to one item";

    // A price screen that cannot open is logged and leaves nothing waiting.
    window->salePriceScreenOpens = false;
    // The correction mode has already ended by itself, so the next entry of 1212 is a sale again
    // and reaches the price question, which now fails to open. The waiting code must still be
    // released, or the queue would stand still.
    QSignalSpy released(cash.get(), &Cash::codeAdded);
    EXPECT_TRUE(cash->productCode(QStringLiteral("1212")));
    EXPECT_EQ(receipt().itemCount(), 2);
    EXPECT_TRUE(cash->delayedRegItem().isEmpty());
    EXPECT_GE(released.count(), 1);
    EXPECT_TRUE(logText().contains(QStringLiteral("; WARN; Cash:Cash::registerChequeItem; Ошибка вывода запроса цены для "
                                                  "товара (1212) Торт.")));
}

TEST_F(RegistrationStepsTest, TheDisplayShowsTheItemAndTheAmountDue)
{
    QStringList lines;
    cash->lineDisplay().setDisplay(std::make_unique<RecordingDisplay>(&lines));
    ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
    ASSERT_EQ(lines.size(), 2);
    // Each display line fills 20 columns: 6 for the name, 9 spaces and 5 for the amount here.
    EXPECT_EQ(lines.at(0), QStringLiteral("Молоко         89.90"));
    EXPECT_EQ(lines.at(1), QStringLiteral("СУММА        = 89.90"));

    lines.clear();
    // The quantity is set before the code and applies to the next item. Two pieces at 1234.56 make
    // 2469.12, and with the milk's 89.90 the amount due is 2559.02.
    cash->manualQuantity(CashQuantity(2000));
    ASSERT_TRUE(cash->productCode(QStringLiteral("8008")));
    ASSERT_EQ(lines.size(), 2);
    // The name is cut so that the amount of the line ends at the last column.
    EXPECT_EQ(lines.at(0), QStringLiteral("Сыр полутвёр 2469.12"));
    EXPECT_EQ(lines.at(0).size(), 20);
    EXPECT_EQ(lines.at(1), QStringLiteral("СУММА      = 2559.02"));
}

TEST_F(RegistrationStepsTest, EachOperationWritesItsJournalLine)
{
    ASSERT_TRUE(cash->productCode(milkBarcode()));
    const ProductMatch milk = cash->catalogue()->productByCode(QStringLiteral("1001"));
    // The fourth argument is the operation: 1 registers a correction, 0 a sale. Calling this step
    // directly makes a correction without switching the window into correction mode.
    cash->preRegisterChequeItem(milkBarcode(), milk, CashQuantity(1000), 1, true);
    ASSERT_EQ(receipt().itemCount(), 2) << "the correction was registered";
    // The name has two parts divided by a line break. The journal line below carries only the
    // second part, which also keeps the entry on one line.
    ProductMatch service = product(QStringLiteral("arifmetika"), QStringLiteral("Связь\nМТС"), 30000);
    cash->preRegisterChequeItem(QStringLiteral("arifmetika"), service, CashQuantity(1000), 0, true);
    ASSERT_EQ(receipt().itemCount(), 3);

    const QString doc = QStringLiteral("0001");
    const QString cashier = QStringLiteral("Иванова");
    const QStringList sale{QStringLiteral("SALE"), doc, milkBarcode(), QStringLiteral("1001"), QStringLiteral("89.90"),
                           QStringLiteral("1.000"), QStringLiteral("89.90"), QStringLiteral("1"), cashier};
    // Comparing the whole list proves that there is exactly one SALE line, so neither the
    // correction nor the service was written as a sale too.
    EXPECT_EQ(journalLines(QStringLiteral("SALE")), QStringList(sale.join(QLatin1Char(';'))));
    const QStringList adjust = journalLines(QStringLiteral("RECADJ"));
    ASSERT_EQ(adjust.size(), 1);
    EXPECT_TRUE(adjust.first().startsWith(QStringLiteral("RECADJ;0001;%1;1001;89.90;").arg(milkBarcode())))
        << adjust.first().toStdString();
    EXPECT_EQ(journalLines(QStringLiteral("SERVICE")),
              QStringList{QStringLiteral("SERVICE;0001;arifmetika;МТС;300.00;1;Иванова")});
}

TEST_F(RegistrationStepsTest, TheAgeScreenConfirmsOrAsksTheBackOffice)
{
    // The code counts as handled although nothing is registered yet: the item waits as the delayed
    // one while the age screen is open.
    EXPECT_TRUE(cash->productCode(QStringLiteral("5005")));
    ASSERT_EQ(window->state, int(FSM_AGERESTRICT));
    // Before any join nothing is asked and nothing answers: the age page
    // keeps its YES and cancel.
    window->MAXAgeVerifyRequest(QStringLiteral("qr-session-0"));
    EXPECT_FALSE(window->calls.contains(QStringLiteral("ageVerified:0")));
    EXPECT_EQ(window->state, int(FSM_AGERESTRICT));

    // The joined back office refuses the age: the answer has come when the
    // request returns, and the age screen stays.
    backoffice::PosServicePeer pos;
    ASSERT_TRUE(pos.start());
    backoffice::PosServicePeer::Script refused;
    refused.ageResult = false;
    pos.setScript(refused);
    // Pointing the client at the running peer is what joins the back office. Before this step the
    // same request went unanswered.
    cash->exchangeModule().notifyServer().client().resetEndpoint(QString::fromStdString(pos.endpoint()));
    window->MAXAgeVerifyRequest(QStringLiteral("qr-session-1"));
    EXPECT_TRUE(window->calls.contains(QStringLiteral("ageVerified:0")));
    ASSERT_EQ(pos.requests().size(), 1u);
    EXPECT_NE(pos.requests().front().body().find("<ps:SessionId>qr-session-1</ps:SessionId>"), std::string::npos);
    EXPECT_EQ(window->state, int(FSM_AGERESTRICT));
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_FALSE(cash->delayedRegItem().isEmpty()) << "the bottle still waits for the age";
    EXPECT_TRUE(logText().contains(QStringLiteral("Запрос на подтверждение возраста в МАХ")));

    // Approval on the screen itself registers the waiting bottle and returns to the receipt,
    // whatever the back office answered before.
    window->ageApprovedSlot();
    EXPECT_EQ(window->state, int(FSM_CHEQUE));
    EXPECT_EQ(itemCodes(), QStringList{QStringLiteral("5005")});
}

TEST_F(RegistrationStepsTest, PromoCardsAreOfferedWithTheReceiptsTexts)
{
    cash->offerPromoCards();
    EXPECT_TRUE(window->messages.isEmpty()) << "no texts, no question";

    struct Case
    {
        bool accepted;
        QMap<ReceiptMessageKey, QStringList> after;
    };
    // The map is ordered by key, so the texts of (2, 0) come before those of (3, 1) in the
    // question. Each text is followed by a line break, the last one included.
    const QMap<ReceiptMessageKey, QStringList> offered{
        {ReceiptMessageKey(2, 0), {QStringLiteral("Карта «Плюс»"), QStringLiteral("скидка 5%")}},
        {ReceiptMessageKey(3, 1), {QStringLiteral("Купон на кофе")}},
    };
    // Accepting leaves the receipt's texts as they were. Refusing removes all of them and leaves a
    // single line under (1, 0) that records the refusal.
    const Case cases[] = {
        {true, offered},
        {false, {{ReceiptMessageKey(1, 0), {QStringLiteral("От выдачи промо карточек покупатель отказался")}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.accepted);
        // The texts are set anew for each row because the reset at the end of the loop clears the
        // receipt.
        for (auto it = offered.constBegin(); it != offered.constEnd(); ++it)
            receipt().setChequeMessage(it.key(), it.value());
        window->messages.clear();
        cash->offerPromoCards();
        ASSERT_EQ(window->messages.size(), 1);
        const FakeWindow::Message &m = window->messages.first();
        EXPECT_EQ(m.title, QStringLiteral("Внимание"));
        EXPECT_EQ(m.text, QStringLiteral("Карта «Плюс»\nскидка 5%\nКупон на кофе\n"));
        EXPECT_EQ(m.mask, 3);
        EXPECT_EQ(m.button1, QStringLiteral("Да/Принять"));
        EXPECT_EQ(m.button2, QStringLiteral("Отмена/Отказаться"));
        EXPECT_TRUE(m.hasHandler);
        window->answerMessage(c.accepted);
        EXPECT_EQ(receipt().chequeMessages(), c.after);
        receipt().reset();
    }
}

TEST_F(RegistrationStepsTest, AReferenceHitShowsTheProductOnTheDisplay)
{
    QStringList lines;
    cash->lineDisplay().setDisplay(std::make_unique<RecordingDisplay>(&lines));
    cash->referenceSearch(sixPackBarcode());
    ASSERT_EQ(lines.size(), 2);
    // The heading is 16 characters long, so two leading spaces centre it in the 20 columns.
    EXPECT_EQ(lines.at(0), QStringLiteral("  СПРАВКА О ТОВАРЕ"));
    // Six bottles by the pack's barcode.
    EXPECT_EQ(lines.at(1), QStringLiteral("Вода 6 шт     300.00"));
}

// A Shtrih-M printer, which takes at most 80 lines in a receipt.
class ReceiptLimitTest : public RegistrationStepsTest
{
protected:
    QByteArray config() const override
    {
        // The port is known only once the simulator runs, so this must not be read before
        // sim.start() has succeeded.
        return QByteArray("[FISCAL_PRINTER]\nType=SHTRIHM\nModel=SHTRIH_M_01F\nDevice=") + sim.portName().toUtf8() + "\n";
    }
    // The order matters: the model is chosen, the simulator started, and only then does the base
    // set up the cash desk, whose configuration names the simulator's port.
    void SetUp() override
    {
        sim.setModel(250, QString::fromUtf8("ШТРИХ-М-01Ф"));
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        RegistrationStepsTest::SetUp();
    }
    void beforeInit() override { useFastShtrihDriver(cash->fiscalPrinter()); }
    bool printerIdle()
    {
        // Events are processed on every poll, since results delivered to this thread through its
        // event loop would otherwise not arrive while the test waits. Both conditions must hold,
        // as a readiness check may run while the printer is not busy.
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return !cash->fiscalPrinter().isBusy() && !cash->fiscalPrinter().isReadinessRunning();
        }, 20000);
    }

    ShtrihSimulator sim;
};

TEST_F(ReceiptLimitTest, AFullReceiptRefusesSalesAndReturnsButNotACorrection)
{
    // The limit of 80 is read after the printer has come to rest, so that the test does not look
    // at it while the connection is still being made.
    ASSERT_TRUE(printerIdle());
    ASSERT_EQ(cash->fiscalPrinter().maxReceiptItems(), 80);
    ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
    // Starts at 1 because productCode has already put one line on the receipt; the 79 added here,
    // L1 to L79, fill it to exactly 80. Giving each its own code keeps the lines distinct.
    for (int i = 1; i < 80; ++i) {
        GoodsRecord goods = cash->catalogue()->productByCode(QStringLiteral("1001")).goods;
        goods.code = QStringLiteral("L%1").arg(i);
        receipt().appendItem(ReceiptItem(goods, goods.code, QString(), CashQuantity(1000), 0, 1,
                                         QDateTime::currentDateTime(), QString()));
    }
    ASSERT_EQ(receipt().printLineCount(), 80);
    cash->refreshChequeView();
    const QString overflow = QStringLiteral("Возможно переполнение чека.\nРекомендуется закрыть или аннулировать чек");

    struct Case
    {
        const char *what;
        std::function<void()> setUp;
        bool refused;
    };
    // The rows share one full receipt and run in this order. The correction comes before the
    // return, which changes the type of the receipt for good.
    const Case cases[] = {
        {"sale", [] {}, true},
        {"correction", [&] { cash->toggleCorrection(); }, false},
        {"return", [&] { receipt().setReceiptType(1); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        window->state = FSM_CHEQUE;
        window->messages.clear();
        c.setUp();
        // Counted after the row's own setup, so that only the effect of the code entered next is
        // measured.
        const int items = receipt().itemCount();
        cash->productCode(QStringLiteral("1001"));
        // The text is compared because another message would not mean that the receipt is full.
        // For a correction the test asks only that this warning stays away.
        const bool warned = !window->messages.isEmpty() && window->messages.first().text == overflow;
        EXPECT_EQ(warned, c.refused);
        if (c.refused) {
            EXPECT_EQ(window->messages.first().title, QStringLiteral("Внимание"));
            EXPECT_EQ(receipt().itemCount(), items);
            EXPECT_TRUE(cash->delayedRegItem().isEmpty());
        }
    }
}

// The identifier and the time are both required, and without either the text is empty. Instance
// and version are added only as a pair: with i-2 but no version, the result stops at
// Time=1700000000.
TEST(PermitModeAttribute, CarriesWhatTheAnswerGave)
{
    struct Case
    {
        PermitModeData data;
        QString text;
    };
    const Case cases[] = {
        {{1, QStringLiteral("u-1"), QStringLiteral("1700000000"), QStringLiteral("i-2"), QStringLiteral("3")},
         QStringLiteral("UUID=u-1&Time=1700000000&Inst=i-2&Ver=3")},
        {{1, QStringLiteral("u-1"), QStringLiteral("1700000000"), QStringLiteral("i-2"), QString()},
         QStringLiteral("UUID=u-1&Time=1700000000")},
        {{1, QStringLiteral("u-1"), QStringLiteral("1700000000"), QString(), QStringLiteral("3")},
         QStringLiteral("UUID=u-1&Time=1700000000")},
        {{1, QStringLiteral("u-1"), QString(), QStringLiteral("i-2"), QStringLiteral("3")}, QString()},
        {{1, QString(), QStringLiteral("1700000000"), QStringLiteral("i-2"), QStringLiteral("3")}, QString()},
        {PermitModeData(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(permitModeAttribute(c.data), c.text) << c.text.toStdString();
}

} // namespace

// Hands marks directly to the slots, as the mark screen would. In each row the item must stop
// waiting, whether it was registered, refused or dropped, and the next code must sell.
TEST_F(RegistrationStepsTest, AMarkHandedToItsSlotRegistersOrRefusesTheItem)
{
    struct Case
    {
        const char *name;
        QString code;
        bool tobacco;
        QString mark;
        QStringList registered;
        QString refusal; // the message title, empty for none
    };
    // An empty mark means different things: footwear and tobacco are dropped without a message,
    // while water entered by barcode is sold without its mark. A mark of another product is the
    // one case that shows an error.
    const Case cases[] = {
        {"empty mark of footwear", shoesBarcode(), false, QString(), {}, QString()},
        {"empty mark of water by barcode", waterBarcode(), false, QString(), {QStringLiteral("1111")}, QString()},
        {"own mark of footwear", shoesBarcode(), false, markOf(shoesBarcode()), {QStringLiteral("7007")}, QString()},
        {"water's mark on footwear", shoesBarcode(), false, markOf(waterBarcode()), {}, QStringLiteral("Ошибка")},
        {"empty tobacco mark", tobaccoBarcode(), true, QString(), {}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        receipt().reset();
        window->messages.clear();
        window->state = FSM_CHEQUE;
        cash->productCode(c.code);
        // The item must be waiting at this point, otherwise the slot called below would have
        // nothing to register or refuse.
        ASSERT_TRUE(cash->isRegistrationPending());
        window->state = FSM_CHEQUE; // the mark screen closes before the mark is handed over
        if (c.tobacco)
            cash->slotTobaccoMarkEntered(c.mark);
        else
            cash->slotProductMarkEntered(c.mark);
        EXPECT_FALSE(cash->isRegistrationPending());
        EXPECT_EQ(itemCodes(), c.registered);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(window->messages.isEmpty());
        } else {
            ASSERT_EQ(window->messages.size(), 1);
            EXPECT_EQ(window->messages.first().title, c.refusal);
        }
        // The queue goes on.
        window->state = FSM_CHEQUE;
        EXPECT_TRUE(cash->productCode(milkBarcode()));
        // The milk is appended after whatever the row registered, so a dropped item leaves the
        // milk alone on the receipt.
        EXPECT_EQ(itemCodes(), c.registered + QStringList{QStringLiteral("1001")});
    }
}

class OnlineMarkTest : public RegistrationStepsTest
{
protected:
    // With the online check on, a mark that fits its product is no longer enough: the back office
    // has to answer before the item is registered.
    QByteArray config() const override { return "[CASH]\nShiftCashierLogic=1\nOnlineMarkCheck=1\n"; }
};

TEST_F(OnlineMarkTest, ABackOfficeThatCannotBeReachedRefusesTheMarkAndTheQueueGoesOn)
{
    cash->productCode(shoesBarcode());
    ASSERT_TRUE(cash->isRegistrationPending());
    window->state = FSM_CHEQUE;
    cash->slotProductMarkEntered(markOf(shoesBarcode()));
    // The check may end after the slot has returned, so the outcome is read only once the pending
    // work has been given time to finish.
    settle();
    EXPECT_FALSE(cash->isRegistrationPending());
    EXPECT_EQ(itemCodes(), QStringList());
    ASSERT_FALSE(window->messages.isEmpty());
    // Only the beginning is compared, because the text after the line break gives the cause of the
    // failed request and may differ.
    EXPECT_TRUE(window->messages.last().text.startsWith(
        QStringLiteral("Ошибка в процессе запроса на блокировку марки:\n")));
    window->state = FSM_CHEQUE;
    EXPECT_TRUE(cash->productCode(milkBarcode()));
    EXPECT_EQ(itemCodes(), QStringList{QStringLiteral("1001")});
}
