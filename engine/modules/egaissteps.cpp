/*
 * Ties the EGAIS module to the course of a receipt. readSettings copies the settings into the
 * module, and hookAdapter builds the parts that the shared hooks run. The module holds the alcohol
 * marks: a sale's marks leave through the exchange module when the receipt ends or is voided, a
 * return's marks when it is booked. fixAlcoholMarks serves both the end and the void and clears
 * the module's state afterwards. The adapter keeps addresses of this object and of the module, so
 * both must outlive it.
 */
#include "engine/modules/egaissteps.h"

#include "core/configfile.h"
#include "engine/cashwindow.h"
#include "engine/settingsread.h"
#include "exchange/egaismodule.h"
#include "exchange/exchangemodule.h"
#include "fiscal/fiscalprinter.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"

#include <QCoreApplication>

namespace {
// The texts are looked up under the context "Cash"; without a translation the source text itself
// comes back.
QString tr(const char *text)
{
    return QCoreApplication::translate("Cash", text);
}
} // namespace

EgaisSteps::EgaisSteps(Receipt &receipt, egais::Module &egais, exchange::Module &exchange,
                       const FiscalPrinter &fiscalPrinter)
    : receipt_(receipt), egais_(egais), exchange_(exchange), fiscalPrinter_(fiscalPrinter)
{
}

void EgaisSteps::readSettings(ConfigFile &config)
{
    egais_.setReceipt(&receipt_);
    const QString egais = QStringLiteral("EGAIS");
    // The module is told only when the switch is on. A false value makes no call, so it leaves the
    // module as it was and does not turn the switch off.
    if (config.getBool(egais, QStringLiteral("UseFnNumber"), false))
        egais_.setUseFnNumber();
    if (config.getBool(egais, QStringLiteral("EnableLocalCheck"), false))
        egais_.setEnableLocalCheck();
    // Works the other way round: a missing key counts as true, and only an explicit false reaches
    // the module.
    if (!config.getBool(egais, QStringLiteral("VoidRollback"), true))
        egais_.clearVoidRollback();
    egais_.setStoragePath(QStringLiteral("./storage/egais"));
    egais_.setHost(config.getString(egais, QStringLiteral("Host"), QStringLiteral("localhost")));
    egais_.setPort(settingsread::toInt(config.getInt(egais, QStringLiteral("Port"), 8080)));
    egais_.setInn(config.getString(egais, QStringLiteral("INN"), QStringLiteral("0000000000")));
    egais_.setKpp(config.getString(egais, QStringLiteral("KPP"), QStringLiteral("000000000")));
    egais_.setShopAddress(config.getString(egais, QStringLiteral("ShopAddress"), tr("Адрес")));
    egais_.setShopName(config.getString(egais, QStringLiteral("ShopName"), tr("Магазин")));
    egais_.setOrganization(config.getString(egais, QStringLiteral("Organization"), tr("Организация")));
    egais_.setFsrarId(config.getString(egais, QStringLiteral("FSRAR_ID"), tr("FSRAR_ID")));
    receipt_.setPrintEgaisSlip(config.getBool(egais, QStringLiteral("PrintSlip"), true));
}

ModuleHooks::Adapter EgaisSteps::hookAdapter()
{
    // A local pointer that the lambdas copy; capturing it by reference would dangle once this
    // method returns.
    egais::Module *egais = &egais_;
    // The EGAIS answers reach the window whether or not the module is on.
    ModuleHooks::Adapter e(ModuleHooks::Module::Egais);
    e.connectWindow = [egais](CashWindow &w) {
        w.setEgaisModule(egais);
        // Running this part twice for one window would connect both signals twice, and each answer
        // would then arrive twice.
        QObject::connect(egais, &egais::Module::signalDocumentReplyParsed, &w,
                         &CashWindow::slotEgaisDocumentRequestFinished);
        QObject::connect(egais, &egais::Module::signalCancelReplyParsed, &w,
                         &CashWindow::slotEgaisCancelRequestFinished);
    };
    // Only the alcohol marks of a receipt that ended are fixed.
    e.endReceipt = [this](bool ok) {
        // After a failed close the marks and the registered state stay, so the next close or a
        // void can still settle them.
        if (ok)
            fixAlcoholMarks(true);
    };
    e.dropReceipt = [this] { fixAlcoholMarks(false); };
    e.refuseLine = [this, egais](bool) {
        ModuleHooks::LineRefusal refusal;
        // The flag passed in is ignored, so the refusal holds for every caller. A receipt without
        // lines still takes its first one.
        if (receipt_.itemCount() > 0 && egais->isDocumentRegistered())
            refusal = {"Нельзя изменять чек после регистрации в ЕГАИС. Закройте или аннулируйте чек.",
                       ModuleHooks::Always};
        return refusal;
    };
    // The back office keeps excise marks only with the local check on.
    e.keepsExciseMarks = [egais] { return egais->enableLocalCheck(); };
    // A return takes its alcohol marks back at the back office.
    e.bookingReceipt = [this, egais] {
        // Sales leave here because fixAlcoholMarks sends their marks.
        if (!isReturnReceipt(receipt_.receiptType()))
            return;
        const QStringList marks = egais->alcoholMarks();
        if (!marks.isEmpty())
            exchange_.requestAlcoholMarkReset(marks);
    };
    e.printerStatusReceived = [this, egais] {
        // Set again with each printer status, so the desk's number follows what the printer
        // currently reports.
        egais->setKassa(egais->useFnNumber() ? fiscalPrinter_.fnNumberText() : fiscalPrinter_.factoryNumberText());
    };
    e.zReportDone = [this, egais] {
        if (egais->enableLocalCheck())
            exchange_.requestAlcoholMarkCleanup();
    };
    return e;
}

void EgaisSteps::fixAlcoholMarks(bool receiptClosed)
{
    // A return sends nothing here, as its marks go out at booking.
    if (egais_.enableLocalCheck() && receipt_.receiptType() == RT_SALE) {
        const QStringList marks = egais_.alcoholMarks();
        if (!marks.isEmpty())
            exchange_.requestAlcoholMarkFix(marks, receiptClosed);
    }
    // Stands outside the condition, so the state is also cleared for returns and with the local
    // check off. It comes last because the marks are read from the module above.
    egais_.resetState();
}
