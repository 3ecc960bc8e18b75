/*
 * Checks what FP_Mercury puts into a command list and into its current document, without opening a
 * port or running a queue. A test calls driver methods, then compares the command letters of the
 * list, the bytes of single frames or the properties of document(). The driver keeps state between
 * calls: an opening starts the document, items and lines add to it, and the end turns it into one
 * frame. The order of calls within a test therefore matters, while the fixture gives every test a
 * new driver and folder.
 */
#include "fiscal/fiscalcommandlist.h"
#include "fiscal/mercury/fp_mercury.h"
#include "fiscal/mercury/fp_mercurycmd.h"
#include "fiscal/mercury/mercurycommands.h"
#include "fiscal/registercache.h"
#include "receipt/paymenttypes.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QTextCodec>

#include <functional>

namespace {

const QByteArray kPassword = "1234";

// The command letters of a list.
QByteArray letters(const FiscalCommandList &list)
{
    QByteArray out;
    for (int i = 0; i < list.size(); ++i) {
        char buffer[FP_MercuryExchange::kCommandBufferSize];
        const int n = list.at(i)->getCmdBuffer(buffer, sizeof buffer);
        // The letter is the second byte of a frame, after the start byte. A frame of fewer than
        // two bytes shows as '?', so the result still has one character per command.
        out.append(n > 1 ? buffer[1] : '?');
    }
    return out;
}

QByteArray frameAt(const FiscalCommandList &list, int i)
{
    char buffer[FP_MercuryExchange::kCommandBufferSize];
    return QByteArray(buffer, list.at(i)->getCmdBuffer(buffer, sizeof buffer));
}

QList<QPair<int, int>> kindsAndFlags(const MercuryDocument &doc)
{
    QList<QPair<int, int>> out;
    for (const MercuryDocProperty &p : doc.properties())
        out.append({p.kind, p.flags});
    return out;
}

class MercuryDriver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        driver.reset(new FP_Mercury(false, dir.path()));
        driver->setPassword(QString::fromLatin1(kPassword));
        // Nothing is read from a device here, so the header flags that a status request would fill
        // in are set by hand.
        for (bool &f : driver->mercuryStatus().headerFlags)
            f = true;
    }

    testsupport::ScratchDir dir;
    std::unique_ptr<FP_Mercury> driver;
};

} // namespace

TEST_F(MercuryDriver, OperationsQueueTheirCommands)
{
    using Op = std::function<bool(FP_Mercury &, FiscalCommandList &)>;
    const CashCurrency price(10000);
    const CashQuantity one(1000);
    struct Case {
        const char *name;
        Op op;
        QByteArray letters;
    };
    // All rows run on the same driver, each with a new list, so a row meets the state left by the
    // rows above it and moving one can change its letters. Empty letters mean that the call
    // succeeds and queues nothing. The escaped backslashes count half: "D" is followed by six
    // parameter requests, not twelve.
    const Case cases[] = {
        {"status request", [](FP_Mercury &d, FiscalCommandList &l) { return d.requestStatus(l); }, "D\\\\\\\\\\\\"},
        {"reset", [](FP_Mercury &d, FiscalCommandList &l) { return d.resetPrinter(l); }, "DS"},
        {"open, cashier not registered", [](FP_Mercury &d, FiscalCommandList &l) { return d.openDocument(l, 0, {}); }, "J1"},
        {"X report", [](FP_Mercury &d, FiscalCommandList &l) { return d.printXReport(l, {}); }, "_"},
        {"Z report", [](FP_Mercury &d, FiscalCommandList &l) { return d.printZReport(l, {}); }, "_"},
        {"set date", [](FP_Mercury &d, FiscalCommandList &l) { return d.setDate(l, QDate(2026, 1, 2)); }, "GG"},
        {"set time", [](FP_Mercury &d, FiscalCommandList &l) { return d.setTime(l, QTime(10, 0)); }, "G"},
        {"cash in", [=](FP_Mercury &d, FiscalCommandList &l) { return d.printRecCashIn(l, price); }, "JS"},
        {"cash out", [=](FP_Mercury &d, FiscalCommandList &l) { return d.printRecCashOut(l, price); }, "JS"},
        {"item", [=](FP_Mercury &d, FiscalCommandList &l) { return d.printRecItem(l, "x", price, one, 0, 1, 0, {}, 0, 0, {}); },
         "D\\\\\\\\\\\\"},
        {"drawer", [](FP_Mercury &d, FiscalCommandList &l) { return d.openDrawer(l, 0); }, "88"},
        {"cash register", [](FP_Mercury &d, FiscalCommandList &l) { return d.requestCashRegister(l); }, "U"},
        {"receipt number", [](FP_Mercury &d, FiscalCommandList &l) { return d.getFiscalReceiptNumber(l, 0); }, "J"},
        {"line", [](FP_Mercury &d, FiscalCommandList &l) { return d.printLine_(l, "t"); }, "D"},
        {"void", [](FP_Mercury &d, FiscalCommandList &l) { return d.printRecVoid(l); }, "SS"},
        {"open shift", [](FP_Mercury &d, FiscalCommandList &l) { return d.openShift(l, {}); }, ""},
        {"graphics", [](FP_Mercury &d, FiscalCommandList &l) { return d.printGraphics(l, 0, 1); }, ""},
    };
    for (const Case &c : cases) {
        FiscalCommandList list;
        EXPECT_TRUE(c.op(*driver, list)) << c.name;
        EXPECT_EQ(letters(list), c.letters) << c.name;
    }
    FiscalCommandList a, b;
    driver->setDate(a, QDate(2026, 1, 2));
    // The fields of a frame start at offset 7, after the start byte, the letter, four password
    // bytes and a zero byte. 2 January 2026 is sent there as day, month and year: "02012026".
    EXPECT_EQ(frameAt(a, 0).mid(7, 8), QByteArray("02012026"));
    // Two new drivers give both operations the same starting state. Cash in and cash out of the
    // same amount then end in identical frames, because the direction is given by the document
    // type, 2 in both openings, and not by the method called.
    FP_Mercury in(false, dir.path()), out(false, dir.path());
    in.setPassword(QString::fromLatin1(kPassword));
    out.setPassword(QString::fromLatin1(kPassword));
    FiscalCommandList inList, outList;
    in.openDocument(inList, 2, {});
    out.openDocument(outList, 2, {});
    in.printRecCashIn(inList, price);
    out.printRecCashOut(outList, price);
    EXPECT_EQ(frameAt(inList, inList.size() - 1), frameAt(outList, outList.size() - 1));
    const QList<MercuryDocProperty> p = in.document().properties();
    EXPECT_EQ(p.at(p.size() - 2).text, MercuryDocument::amountLine(price.toString()));
    FiscalCommandList corrections;
    EXPECT_FALSE(driver->sendCorrectionType(corrections, 0));
    EXPECT_EQ(driver->maxReceiptItems(), 80);
    EXPECT_EQ(driver->printerType(), int(FPT_MERCURY));
    EXPECT_FALSE(driver->isDocumentOpen());
}

TEST_F(MercuryDriver, SaleCashAndCardBuildsTheDocumentInOrder)
{
    FiscalCommandList list;
    // With the cashier already registered, the opening queues "JD"; without this flag it queues
    // "J1", as the table in the test above shows.
    driver->mercuryStatus().cashierRegistered = true;
    ASSERT_TRUE(driver->openDocument(list, 0, {}));
    EXPECT_EQ(letters(list).left(2), QByteArray("JD"));
    ASSERT_TRUE(driver->printRecItem(list, "Milk", CashCurrency(10000), CashQuantity(1000), 0, 1, 0, {}, 0, 0, {}));
    // The two parts add up to the price, 6000 + 4000 = 10000, so the document gets an entry for
    // each way of paying.
    driver->setReceiptPayments(CashCurrency(6000), CashCurrency(4000), CashCurrency(), CashCurrency());
    ASSERT_TRUE(driver->endFiscalDocument(list, {}, {}));
    // Pairs of property kind and flags, in the order in which they go into the frame. A change in
    // the order of the driver's calls shows up here even when the set of entries stays the same.
    const QList<QPair<int, int>> expected = {{0, 0x8020}, {10, 0x8020}, {5, 0x20},  {7, 0x20},   {8, 0x20},
                                             {6, 0x20},   {99, 0x8020}, {11, 0x22}, {12, 0x20},  {13, 0x20},
                                             {14, 0x8020}, {13, 0x22}};
    EXPECT_EQ(kindsAndFlags(driver->document()), expected);
    // The whole document travels as one frame, and that frame is the last command of the list.
    EXPECT_EQ(frameAt(list, list.size() - 1), buildMercuryDocument(driver->document(), kPassword));
    EXPECT_EQ(driver->document().properties().at(6).line, 6);
}

TEST_F(MercuryDriver, DocumentEdgeCases)
{
    FiscalCommandList list;
    // A refund paid by card becomes type 12 without a payment line.
    driver->openDocument(list, 1, {});
    driver->printRecRefund(list, "r", CashCurrency(500), CashQuantity(1000), 0, 1, 0, {}, 0);
    // The document was opened as type 1. The card amount of 500 with no cash is what turns it into
    // the non-cash refund type, so the type is not final until the payments are known.
    driver->setReceiptPayments(CashCurrency(), CashCurrency(500), CashCurrency(), CashCurrency());
    driver->endFiscalDocument(list, {}, {});
    EXPECT_EQ(driver->document().docType(), MercuryDocument::DT_REFUND_NON_CASH);
    EXPECT_EQ(driver->document().properties().last().kind, int(MercuryDocument::PK_TOTAL));

    // A rounding sum adds its discount line and a status request first.
    FiscalCommandList sale;
    driver->openDocument(sale, 0, {});
    driver->setReceiptDiscount(CashCurrency(37));
    driver->setReceiptPayments(CashCurrency(1000), CashCurrency(), CashCurrency(), CashCurrency());
    driver->endFiscalDocument(sale, {}, {});
    // 'D' is the status request and 'S' the document, so the device is asked for its state right
    // before the document is sent.
    EXPECT_EQ(letters(sale).right(2), QByteArray("DS"));
    // Six properties stand ahead of the discount, hence index 6. Anything added to the opening
    // shifts this index and those of the voided item below.
    const MercuryDocProperty discount = driver->document().properties().at(6);
    EXPECT_EQ(discount.kind, int(MercuryDocument::PK_DISCOUNT));
    EXPECT_EQ(discount.flags, 0xA1);
    EXPECT_EQ(discount.text, CashCurrency(37).toString().toLatin1());

    // A voided item: "СТОРНО", the name, flags 0x2A.
    FiscalCommandList voided;
    driver->openDocument(voided, 0, {});
    driver->printRecItemVoid(voided, "x", CashCurrency(100), CashQuantity(1000), 0, 1);
    const QList<MercuryDocProperty> p = driver->document().properties();
    // Property texts are held in code page 866, so the expected word is encoded before the
    // comparison.
    EXPECT_EQ(p.at(6).text, QTextCodec::codecForName("IBM 866")->fromUnicode(QString::fromUtf8("СТОРНО")));
    EXPECT_EQ(p.at(8).flags, 0x2A);

    // The opening clears a void left without its cancel answer.
    driver->mercuryStatus().voidingReceipt = true;
    driver->openDocument(voided, 0, {});
    // The call itself clears the flag; no command has run and no answer has come at this point.
    EXPECT_FALSE(driver->mercuryStatus().voidingReceipt);
}

TEST_F(MercuryDriver, NonFiscalCloseQueuesTheTextForTextMode)
{
    FiscalCommandList list;
    driver->openDocument(list, MercuryDocument::DT_NONE, {});
    driver->printLine_(list, "A");
    driver->printLine_(list, "B\x1b");
    FiscalCommandList close;
    ASSERT_TRUE(driver->closeDocument(close, true));
    // The close of a non-fiscal document queues four commands. The text for the slip hangs on the
    // second one, '6', which is why index 1 is cast below.
    EXPECT_EQ(letters(close), QByteArray("D6Ra"));
    const auto *text = dynamic_cast<const MercuryCommandText *>(close.at(1).get());
    ASSERT_TRUE(text);
    // The ESC in the second line has become a space, as two ESC bytes mark the end of the text.
    // The count is 3 for "A", 4 for "B ", 3 for the line with the zero byte and 2 for the end
    // mark, 12 in all. It must be given, or the array would stop at the zero byte.
    EXPECT_EQ(text->textModeBytes(), QByteArray("A\r\nB \r\n\0\r\n\x1b\x1b", 12));
    // The literal is split because "\001" in one piece would be a single octal escape instead of a
    // zero byte followed by "01".
    EXPECT_EQ(frameAt(close, 2).mid(7, 6), QByteArray("05\0" "01\0", 6));

    // A fiscal document gets just the status request on closing: its content goes out through
    // endFiscalDocument(), not through text mode.
    FiscalCommandList fiscal;
    driver->openDocument(fiscal, 0, {});
    FiscalCommandList closeFiscal;
    driver->closeDocument(closeFiscal, true);
    EXPECT_EQ(letters(closeFiscal), QByteArray("D"));
}

TEST_F(MercuryDriver, ADocumentThatWouldNotFitOneFrameIsRefused)
{
    LogCapture log;
    FiscalCommandList list;
    driver->openDocument(list, 0, {});
    // One line more than the 999 that a document can hold, so the number of lines alone is enough
    // for the refusal.
    for (int i = 0; i < 1000; ++i)
        driver->printLine_(list, "x");
    // A list of its own shows that the refusal leaves nothing half queued; the lines above have
    // already put commands into the other one.
    FiscalCommandList end;
    EXPECT_FALSE(driver->endFiscalDocument(end, {}, {}));
    EXPECT_TRUE(end.isEmpty());
    EXPECT_EQ(log.matching({QStringLiteral("FP_Mercury::appendDocument"), QStringLiteral("does not fit")}).size(), 1);

    FiscalCommandList big;
    driver->openDocument(big, 0, {});
    // 300 lines of 61 bytes make 18300 bytes, so here the size of the frame is the limit that is
    // hit.
    for (int i = 0; i < 300; ++i) // 300 lines of 61 bytes: above the buffer, below 999 lines
        driver->printLine_(big, "x");
    FiscalCommandList bigEnd;
    EXPECT_FALSE(driver->endFiscalDocument(bigEnd, {}, {}));
}

TEST_F(MercuryDriver, ShiftTotalsReadTenRegistersAndCountEachPaymentCodeOnce)
{
    // Two payment types share code 1: their receipts still count once.
    addPaymentType(QString::fromUtf8("Наличные"), 0, 0, false);
    addPaymentType(QStringLiteral("Card"), 1, 1, false);
    addPaymentType(QStringLiteral("Card2"), 1, 1, false);
    FiscalRegisterStore &store = driver->registers();
    // Two sales and one refund are booked. The second sale is on Card2; a count taken per payment
    // type instead of per code would find it under Card as well and give three sales.
    store.addSale(0, CashCurrency(100));
    store.bookReceipt(CashCurrency(100), CashCurrency(), CashCurrency(), CashCurrency(), CashCurrency());
    store.addSale(2, CashCurrency(100));
    store.bookReceipt(CashCurrency(), CashCurrency(100), CashCurrency(), CashCurrency(), CashCurrency());
    store.addRefund(0, CashCurrency(100));
    store.bookReceipt(CashCurrency(), CashCurrency(), CashCurrency(), CashCurrency(100), CashCurrency());
    RegisterCache cache;
    FiscalCommandList list;
    ASSERT_TRUE(driver->getShiftTotalizers(list, cache));
    EXPECT_EQ(letters(list), QByteArray(10, 'U'));
    // Registers 3 and 7 are each asked for three times. The order counts, since every answer is
    // handled by the check queued with its own command.
    const int registers[] = {0, 36, 25, 3, 3, 3, 6, 7, 7, 7};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(frameAt(list, i).mid(7, 5), mercuryDecField(registers[i], 4)) << i;
    // The list has not been run, so both counts come from the driver's register store and not from
    // the device.
    EXPECT_EQ(cache.salesCount, 2);
    EXPECT_EQ(cache.refundsCount, 1);
}

TEST(MercuryModel, OnlyTheOneModelIsAccepted)
{
    testsupport::ScratchDir dir;
    FP_Mercury driver(false, dir.path());
    EXPECT_TRUE(driver.initModel(QStringLiteral("MERCURY_MSK")));
    for (const char *model : {"", "MERCURY"}) {
        // A new capture for each model, so that the expected single messages belong to that model
        // alone.
        LogCapture log;
        EXPECT_FALSE(driver.initModel(QString::fromLatin1(model))) << model;
        const QStringList warn = log.matching({QStringLiteral("MERCURY_MSK")});
        EXPECT_EQ(warn.size(), 1) << model;
        EXPECT_EQ(log.matching({QString::fromUtf8(*model ? "Указана неизвестная модель: \"MERCURY\"" : "Не указана модель ККТ.")}).size(), 1);
    }
}
