// The card session on a desk of its own: the payment entry, the close, the
// void and the registration ask it whether a terminal operation runs and
// refuse with one text while it does; the slips that come before a close
// lead back to that close, not to the end of the terminal's operation; and
// the approval the session holds for this receipt decides whose slips the
// close still prints.

#include "quietterminal.h"
#include "recordingdeskframe.h"

#include "cardpayment/cardpayment.h"
#include "cashcontrol/cashcontrol.h"
#include "core/authcodetable.h"
#include "core/cashierrecord.h"
#include "core/cashmodeguard.h"
#include "core/rightsentry.h"
#include "core/shiftdocnumber.h"
#include "core/spacechecker.h"
#include "devices/linedisplayholder.h"
#include "devices/scanner.h"
#include "devices/weightmachine.h"
#include "engine/cardsession.h"
#include "engine/dataactivation.h"
#include "engine/interprocesschannel.h"
#include "engine/login.h"
#include "engine/modulehooks.h"
#include "engine/paymententry.h"
#include "engine/printerstatus.h"
#include "engine/receiptbooking.h"
#include "engine/receiptclose.h"
#include "engine/registration.h"
#include "engine/returnedgoods.h"
#include "engine/salestate.h"
#include "engine/shiftreports.h"
#include "exchange/exchangemodule.h"
#include "exchange/fileparser.h"
#include "fiscal/fiscalprinter.h"
#include "receipt/favoritesstore.h"
#include "receipt/goodscatalogue.h"
#include "receipt/paymentset.h"
#include "receipt/paymenttypes.h"
#include "receipt/picturestore.h"
#include "receipt/receipt.h"
#include "receipt/receiptitem.h"
#include "receipt/salerestrictionstore.h"
#include "receipt/salesstorage.h"
#include "receipt/shift.h"
#include "reportsystem/docquerycontroller.h"
#include "reportsystem/documentstorage.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <functional>

namespace {

// The fake is registered under this number and the card payment type carries it too; the two must
// match for a card payment to lead to the fake.
constexpr int kTerminal = 1;
// Index of the card type that SetUp adds, as used in a PaymentSet; inCash() pays with index 0.
constexpr int kCardType = 1;
// A bit position, not a mask: the tests shift it, so 1 << 4 gives a rights value of 16.
constexpr int kVoidRight = 4;
// Compared as a whole string with what the desk recorded, so it has to match the engine's text
// letter for letter.
const char kRunsText[] =
    "Невозможно именить чек во время проведения платежа. Дождитесь завершения работы банковского терминала.";

// A terminal whose operation runs while the test says so, with the slips of
// its last operation.
class RunningTerminal : public QuietTerminal
{
public:
    bool inProcess() override { return running; }
    bool getReceipts(QStringList &out) override
    {
        // The list is replaced even when there are no slips, and reading does not use them up: the
        // same slips come back on each call until the test clears them.
        out = slips;
        return !slips.isEmpty();
    }
    bool running = false;
    QStringList slips;
};

// Wires the receipt, payment, close and registration areas to a recording desk, with a printer
// that is not opened. A test steers them through the terminal's flag and slips and through
// stopCloseAtModules, and reads the outcome from frame.shown and the two counters. Many members
// take references or addresses of others, so the order of declaration is the order of construction
// and must keep each one below those it uses.
class CardSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        // The payment types are set through free functions and so outlive a fixture. Starting from
        // a reset table keeps the added card type at index kCardType whichever test ran before.
        resetPaymentTypes();
        addPaymentType(QStringLiteral("Банковская карта"), PayType::PB_EMPTY, kTerminal, false);
        terminal = new RunningTerminal;
        // The fixture keeps the pointer to steer the fake during a test and does not delete it
        // itself.
        cardPayment.addEngine(kTerminal, terminal);
        ASSERT_TRUE(cardPayment.selectTerminal(kTerminal));
        ModuleHooks::Adapter watch(ModuleHooks::Module::ServicePayments);
        // The close reached the modules: the test stops it there.
        watch.detourClose = [this](const PaymentSet &) {
            // The flag is read when the hook runs, not when it is installed, so a test can still
            // change it after SetUp. The counter goes up in both cases.
            ++closesAsked;
            return stopCloseAtModules;
        };
        watch.endReceipt = [this](bool ok) {
            if (!ok)
                ++closesFailed;
        };
        hooks.add(watch);
        const int rights = 1 << kVoidRight;
        sale.takeCashier(CashierRecord(QStringLiteral("Иванова"), 1, QString()),
                         RightsEntry(QStringLiteral("Кассир"), rights), rights);
    }
    void TearDown() override
    {
        resetPaymentTypes();
        // Runs before the members are destroyed, so the scratch folder is no longer the current
        // one when its object goes.
        QDir::setCurrent(saved);
    }

    // One line priced 8990 kopecks, the amount byCard() pays exactly; inCash() gives 10000 and so
    // leaves 10.10 of change.
    void openReceipt()
    {
        GoodsRecord milk;
        milk.code = QStringLiteral("1001");
        milk.name = QStringLiteral("Молоко");
        milk.price = CashCurrency(8990);
        receipt.appendItem(ReceiptItem(milk, QString(), QString(), CashQuantity(1000), 0, 1,
                                       QDateTime::currentDateTime(), QString()));
    }
    static PaymentSet byCard()
    {
        PaymentSet payments;
        payments.setAmount(kCardType, CashCurrency(8990));
        return payments;
    }
    static PaymentSet inCash()
    {
        PaymentSet payments;
        payments.setAmount(0, CashCurrency(10000));
        return payments;
    }
    static QString runsLine()
    {
        // The closing 2 is the button mask, which the recording desk writes as the last field of a
        // box.
        return QStringLiteral("box Внимание|%1|2").arg(QString::fromUtf8(kRunsText));
    }

    testsupport::ScratchDir dir;
    QString saved;
    QObject engine;
    RecordingDeskFrame frame;
    GoodsCatalogue catalogue;
    Receipt receipt{&engine, 1, &catalogue};
    SaleState sale{receipt};
    FiscalPrinter printer;
    CardPayment cardPayment;
    CashControl cashControl;
    Shift shift;
    ShiftDocNumber docNumber;
    AuthCodeTable *users = nullptr;
    Scanner scanner;
    WeightMachine scales;
    LineDisplayHolder display;
    SaleRestrictionStore restrictions;
    FavoritesStore favorites;
    PictureStore pictures;
    FileParser parser;
    exchange::Module exchange;
    CashModeGuard modeGuard;
    SalesStorage salesStorage;
    DocumentStorage docStorage;
    DocQueryController docQuery;
    ReturnedGoods returnedGoods;
    SpaceChecker spaceChecker;
    InterProcessChannel companion;
    const QString cashMode = QStringLiteral("USUAL_SCREEN");
    ModuleHooks hooks;

    // The services, then the areas bottom up, as the engine makes them.
    PrinterStatus status{frame, sale, receipt, printer, {shift, docNumber, docStorage, salesStorage, modeGuard, exchange}};
    // The one session is shared by the reports, registration, booking, close and payment areas,
    // which is why a single flag on the fake terminal is felt in all of them.
    CardSession session{engine, frame, sale, receipt, printer, cardPayment};
    Login login{frame, sale, receipt, shift, users, scanner, cashControl};
    DataActivation activation{engine, frame, parser, exchange,
                              {receipt, catalogue, pictures, favorites, restrictions, users}, cashMode, companion};
    ShiftReports reports{engine,       frame,        sale,     receipt,     login,   printer,      shift,
                         docNumber,    docStorage,   spaceChecker, modeGuard, salesStorage, exchange, hooks,
                         cashControl,  cardPayment,  session,  status,      users};
    Registration registration{frame,
                              sale,
                              receipt,
                              cashControl,
                              exchange,
                              {catalogue, favorites, restrictions, docNumber, shift, returnedGoods},
                              {printer, scanner, display, scales, session},
                              {login, status, hooks},
                              {nullptr}};
    ReceiptBooking booking{sale, receipt, printer, docNumber, docStorage, cardPayment, session, hooks, nullptr};
    ReceiptClose close{engine,
                       frame,
                       sale,
                       receipt,
                       login,
                       printer,
                       {cashControl, display, restrictions, exchange, modeGuard, salesStorage, cardPayment, shift,
                        docNumber, status},
                       {registration, session, booking, reports, activation, hooks}};
    PaymentEntry payment{engine,        frame, sale, receipt, login, printer, cardPayment, session, cashControl,
                         registration,  close, status,
                         {docQuery, docStorage, returnedGoods, catalogue, shift, docNumber}, hooks};

    RunningTerminal *terminal = nullptr;
    int closesAsked = 0;
    int closesFailed = 0;
    // While true, a close that gets as far as the modules ends there and only closesAsked tells of
    // it. Set to false, the close goes on to the printer.
    bool stopCloseAtModules = true;
};

TEST_F(CardSessionTest, WhileATerminalOperationRunsEveryAreaRefusesWithTheOneText)
{
    struct Case
    {
        const char *area;
        std::function<void()> act;
    };
    // Each action enters through a different area but must end in the same refusal. Those that
    // return a result are also checked to return false, since a caller goes by that and not by the
    // message.
    const Case cases[] = {
        {"the close", [this] { close.preProcessCloseCheque(inCash()); }},
        {"the void", [this] { EXPECT_FALSE(close.canChequeVoid()); }},
        {"the payment entry", [this] { payment.prepareReceiptProcessing(inCash()); }},
        {"the refund's payment", [this] { payment.chooseRefundPayment(0); }},
        {"the sale return's print", [this] { EXPECT_FALSE(payment.printSaleReturn(false)); }},
        {"a new line", [this] { EXPECT_FALSE(registration.canRegisterProduct(false, false)); }},
    };
    openReceipt();
    for (const Case &c : cases) {
        frame.shown.clear();
        closesAsked = 0;
        terminal->running = true;
        c.act();
        // The whole record is compared, not searched, so a second message or a refusal for another
        // reason fails the case as well.
        EXPECT_EQ(frame.shown.join(QLatin1Char('\n')).toStdString(), runsLine().toStdString()) << c.area;
        EXPECT_EQ(closesAsked, 0) << c.area;
        // The cases share one receipt: a count of 1 shows that the refused step neither emptied it
        // nor added a line, and lets the next case start from the same state.
        EXPECT_EQ(receipt.itemCount(), 1) << c.area;
        EXPECT_FALSE(receipt.hasNonCashPayment()) << c.area;
    }
    // Once the terminal is done the same close goes on.
    terminal->running = false;
    // The last case left its refusal in the list, and the final check would find it there.
    // closesAsked is still 0 from that case, so 1 below means exactly one close.
    frame.shown.clear();
    payment.prepareReceiptProcessing(inCash());
    EXPECT_EQ(closesAsked, 1);
    EXPECT_FALSE(frame.shown.contains(runsLine()));
}

TEST_F(CardSessionTest, TheVoidGoesOnToItsOwnChecksOnlyWhileNoOperationRuns)
{
    struct Case
    {
        bool running;
        bool voidRight;
        bool allowed;
        bool runsTextShown;
        bool rightRefused;
    };
    // The rows cover both flags in full and fix the order of the checks: in the last one the right
    // is missing too, yet only the terminal's text may appear, so the running operation is tested
    // before the right.
    const Case cases[] = {
        {false, true, true, false, false},
        {false, false, false, false, true},
        {true, true, false, true, false},
        {true, false, false, true, false},
    };
    openReceipt();
    for (const Case &c : cases) {
        // Taking the cashier anew in each round replaces the rights that SetUp or the previous row
        // gave: 16 with the void right, 0 without.
        const int rights = c.voidRight ? 1 << kVoidRight : 0;
        sale.takeCashier(CashierRecord(QStringLiteral("Иванова"), 1, QString()),
                         RightsEntry(QStringLiteral("Кассир"), rights), rights);
        terminal->running = c.running;
        frame.shown.clear();
        const bool allowed = close.canChequeVoid();
        const QString trace = QStringLiteral("running %1, right %2: %3")
                                  .arg(c.running)
                                  .arg(c.voidRight)
                                  .arg(frame.shown.join(QLatin1Char(';')));
        EXPECT_EQ(allowed, c.allowed) << trace.toStdString();
        EXPECT_EQ(frame.shown.contains(runsLine()), c.runsTextShown) << trace.toStdString();
        // Counted by the beginning of the text, so the rest of the refusal may change; a refusal
        // shown twice would still fail.
        EXPECT_EQ(frame.shown.filter(QStringLiteral("refusal Внимание|Вы не имеете полномочий")).size(),
                  c.rightRefused ? 1 : 0)
            << trace.toStdString();
    }
}

TEST_F(CardSessionTest, TheSlipsBeforeACloseLeadBackToThatClose)
{
    int operationEnds = 0;
    // Counts the session's ordinary end of an operation. It has to stay at 0: slips fetched for a
    // close must continue that close and not run this callback.
    session.setOperationEnd([&operationEnds] { ++operationEnds; });
    stopCloseAtModules = false;
    // CHEQUE/EmbeddedPaymentSlip: the slip goes into the receipt.
    receipt.setCheckOption(11, 1);
    openReceipt();
    // Both marks are needed for a card approved in this run: the receipt holds the approved
    // payment, and the session notes that the approval was given while it was running.
    ASSERT_TRUE(receipt.setApproved(byCard()));
    session.noteCardApproval();
    terminal->slips = QStringList{QStringLiteral("ОПЛАТА 89.90")};

    close.preProcessCloseCheque(byCard());
    EXPECT_EQ(closesFailed, 0) << "the close waits for its slips";
    // The slip goes into the receipt: the close follows once the engine is
    // back in its loop.
    terminal->slips.clear();
    // The slips are emptied first because the fake would hand the same one out again when the
    // close resumes. Running the loop then delivers the queued continuation, and closesFailed goes
    // from 0 to 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(closesFailed, 1) << "the close was handed to a printer without a device";
    EXPECT_EQ(operationEnds, 0);
    // A close that failed at the printer must also release the busy mark, or the desk would stay
    // blocked.
    EXPECT_FALSE(sale.isPrinterBusy());
}

TEST_F(CardSessionTest, TheApprovalOfThisReceiptDecidesWhoseSlipsAreLeft)
{
    struct Case
    {
        const char *what;
        bool approvedHere; // the session noted the approval in this run
        bool cleared;      // and cleared it when the receipt was booked
        bool terminalSlips;
        CardSession::SlipsLeft left;
    };
    // Held slips are to be printed whatever the session remembers. With none held the session's
    // mark decides: noted in this run means there is nothing left to print, not noted means the
    // slips were lost at a stop.
    const Case cases[] = {
        {"approved in this run, slips held", true, false, true, CardSession::SlipsLeft::ToPrint},
        {"approved in this run, none held", true, false, false, CardSession::SlipsLeft::None},
        {"restored after a stop, slips held", false, false, true, CardSession::SlipsLeft::ToPrint},
        {"restored after a stop, none held", false, false, false, CardSession::SlipsLeft::LostAtStop},
        {"approval cleared, none held", true, true, false, CardSession::SlipsLeft::LostAtStop},
    };
    openReceipt();
    // The receipt keeps its approval through all the rows; only the session's mark and the
    // terminal's slips change between them.
    ASSERT_TRUE(receipt.setApproved(byCard()));
    for (const Case &c : cases) {
        if (c.approvedHere)
            session.noteCardApproval();
        // The session is shared by the rows, so the mark noted in the second row would carry over
        // into the third. Rows without an approval of their own therefore clear it as well.
        if (c.cleared || !c.approvedHere)
            session.clearCardApproval();
        terminal->slips = c.terminalSlips ? QStringList{QStringLiteral("ОПЛАТА 89.90")} : QStringList();
        QStringList slips;
        EXPECT_EQ(session.slipsToPrint(slips), c.left) << c.what;
        // True for the first two rows only: the question is about the session's own mark, so the
        // approval still held in the receipt does not make it true for the others.
        EXPECT_EQ(session.cardApprovedInReceipt(), c.approvedHere && !c.cleared) << c.what;
    }
}

} // namespace
