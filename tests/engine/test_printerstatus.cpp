// The printer's status as a desk service, with the areas that listen to it
// and no engine: a status answer tells its listeners in their order around
// the desk's reading of it, and a not-ready message goes to the one listener that
// takes it or abandons the printer's operations before the message shows.

#include "recordingdeskframe.h"

#include "cardpayment/cardpayment.h"
#include "cashcontrol/cashcontrol.h"
#include "core/cashmodeguard.h"
#include "core/shiftdocnumber.h"
#include "core/spacechecker.h"
#include "devices/linedisplayholder.h"
#include "devices/scanner.h"
#include "devices/weightmachine.h"
#include "engine/login.h"
#include "engine/modulehooks.h"
#include "engine/printerrun.h"
#include "engine/cardsession.h"
#include "engine/printerstatus.h"
#include "engine/registration.h"
#include "engine/returnedgoods.h"
#include "engine/salestate.h"
#include "engine/shiftreports.h"
#include "exchange/exchangemodule.h"
#include "fiscal/fiscalprinter.h"
#include "receipt/favoritesstore.h"
#include "receipt/goodscatalogue.h"
#include "receipt/receipt.h"
#include "receipt/salerestrictionstore.h"
#include "receipt/salesstorage.h"
#include "receipt/shift.h"
#include "reportsystem/documentstorage.h"
#include "support/testescpos.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

class PrinterStatusServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(openTestEscposPrinter(printer, dir.file(QStringLiteral("printer.prn")), dir.path()));
    }

    // A listener that notes when it hears of an abandon, with what was shown by then.
    PrinterStatus::Listener abandonNoter(const QString &name)
    {
        PrinterStatus::Listener listener;
        listener.notReady = [this, name] {
            heard << name + QStringLiteral(" not ready, shown: ") + frame.shown.join(QLatin1Char(';'));
        };
        return listener;
    }

    testsupport::ScratchWorkingDir dir;
    QObject engine;
    RecordingDeskFrame frame;
    GoodsCatalogue goods;
    Receipt receipt{nullptr, 1, &goods};
    SaleState sale{receipt};
    FiscalPrinter printer;
    Scanner scanner;
    LineDisplayHolder lineDisplay;
    WeightMachine scales;
    CardPayment cardPayment;
    CashControl cashControl;
    Shift shift;
    ShiftDocNumber docNumber;
    DocumentStorage docStorage;
    SalesStorage salesStorage;
    CashModeGuard modeGuard;
    exchange::Module exchange;
    SpaceChecker spaceChecker;
    FavoritesStore favorites;
    SaleRestrictionStore restrictions;
    ReturnedGoods returnedGoods;
    ModuleHooks moduleHooks;
    AuthCodeTable *users = nullptr;
    int codesPassedOn = 0;
    QStringList heard;

    Login login{frame, sale, receipt, shift, users, scanner, cashControl};
    PrinterStatus status{frame, sale, receipt, printer, {shift, docNumber, docStorage, salesStorage, modeGuard, exchange}};
    CardSession session{engine, frame, sale, receipt, printer, cardPayment};
    ShiftReports shiftReports{engine, frame, sale, receipt, login, printer, shift, docNumber, docStorage,
                              spaceChecker, modeGuard, salesStorage, exchange, moduleHooks, cashControl,
                              cardPayment, session, status, users};
    Registration registration{frame, sale, receipt, cashControl, exchange,
                              {goods, favorites, restrictions, docNumber, shift, returnedGoods},
                              {printer, scanner, lineDisplay, scales, session}, {login, status, moduleHooks},
                              {[this] { ++codesPassedOn; }}};
};

} // namespace

TEST_F(PrinterStatusServiceTest, AStatusAnswerTellsItsListenersInOrderAroundTheDesksReadingOfIt)
{
    struct Case
    {
        CountedDocumentRecord::Kind noted;
        // What the listener after the shift's reports finds noted still.
        bool leftForTheClose;
    };
    // The shift's reports drop a cash-in the device did not count, and leave
    // a void, whose list and booking are the close's, to the close.
    const Case cases[] = {{CountedDocumentRecord::CashIn, false}, {CountedDocumentRecord::ReceiptVoid, true}};
    // The first hears the answer before the desk reads the shift's number
    // from it, and again after.
    PrinterStatus::Listener first;
    first.answerReceived = [this] { heard << QStringLiteral("first received, shift %1").arg(shift.shiftNumber()); };
    first.answerRead = [this] { heard << QStringLiteral("first read, shift %1").arg(shift.shiftNumber()); };
    status.addListener(first);
    status.addListener(registration.printerStatusListener());
    status.addListener(shiftReports.printerStatusListener());
    PrinterStatus::Listener last;
    last.answerRead = [this] {
        heard << QStringLiteral("last read, noted %1").arg(shiftReports.countedDocument().hasEntry());
    };
    status.addListener(last);
    shiftReports.openCountedDocument();
    for (const Case &c : cases) {
        heard.clear();
        codesPassedOn = 0;
        shift.setShiftNumber(-1);
        ASSERT_TRUE(shiftReports.noteCountedDocument(c.noted, CashCurrency(1000)));
        status.queryPrinterStatus();
        EXPECT_EQ(codesPassedOn, 1) << "a code held back goes on at the query";
        ASSERT_TRUE(testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return heard.size() == 3;
        }, 10000)) << heard.join(QLatin1Char('|')).toStdString();
        const int shiftRead = printer.getShiftCounter() + 1;
        EXPECT_EQ(heard, QStringList({QStringLiteral("first received, shift -1"),
                                      QStringLiteral("first read, shift %1").arg(shiftRead),
                                      QStringLiteral("last read, noted %1").arg(c.leftForTheClose)}))
            << int(c.noted) << ": " << heard.join(QLatin1Char('|')).toStdString();
        shiftReports.countedDocument().clear();
    }
}

TEST_F(PrinterStatusServiceTest, ANotReadyGoesToTheListenerThatTakesItOrAbandonsThePrintersOperations)
{
    struct Case
    {
        bool closeTakes;
        QStringList heard;
        QStringList shown;
    };
    const QString message = QStringLiteral("standard Внимание|Принтер не готов\nНет бумаги");
    const Case cases[] = {
        {true, {QStringLiteral("close takes Нет бумаги")}, {}},
        // Declined, every listener hears of the abandon, in order, before
        // the message shows.
        {false,
         {QStringLiteral("close takes Нет бумаги"), QStringLiteral("close not ready"),
          QStringLiteral("after not ready, shown: ")},
         {message}},
    };
    bool closeTakes = false;
    // Stands for the close, whose void may take the message.
    PrinterStatus::Listener closeStandIn;
    closeStandIn.takesNotReady = [&](const QString &text) {
        heard << QStringLiteral("close takes ") + text;
        return closeTakes;
    };
    closeStandIn.notReady = [this] { heard << QStringLiteral("close not ready"); };
    status.addListener(closeStandIn);
    status.addListener(registration.printerStatusListener());
    status.addListener(abandonNoter(QStringLiteral("after")));
    for (const Case &c : cases) {
        heard.clear();
        frame.shown.clear();
        closeTakes = c.closeTakes;
        PrinterRun report{printer, [this](int) { heard << QStringLiteral("report finished"); }};
        report.join();
        sale.setPrinterBusy(true);
        ASSERT_TRUE(modeGuard.enterXReport());

        status.showPrinterNotReadyMessage(QStringLiteral("Нет бумаги"));
        EXPECT_EQ(heard, c.heard) << c.closeTakes << ": " << heard.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(frame.shown, c.shown) << c.closeTakes << ": " << frame.shown.join(QLatin1Char('|')).toStdString();
        // Taken, the operations are left to the listener that took it.
        EXPECT_EQ(report.isWaiting(), c.closeTakes);
        EXPECT_EQ(sale.isPrinterBusy(), c.closeTakes);
        EXPECT_EQ(modeGuard.isPassive(), !c.closeTakes);
        report.drop();
        modeGuard.setPassive();
    }
}
