// The booking of a receipt the printer ended: its journal line and its
// stored document, each once across a stop.

#include "engine/receiptbooking.h"

#include "cardpayment/cardpayment.h"
#include "core/configfile.h"
#include "core/journal.h"
#include "core/logwriter.h"
#include "core/shiftdocnumber.h"
#include "engine/modulehooks.h"
#include "engine/cardsession.h"
#include "engine/salestate.h"
#include "fiscal/fiscalprinter.h"
#include "receipt/closedreceiptrecord.h"
#include "receipt/discountengine.h"
#include "receipt/goodschequeheader.h"
#include "receipt/goodschequetotals.h"
#include "receipt/journalpayments.h"
#include "receipt/paymenttypes.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"
#include "reportsystem/documentstorage.h"
#include "reportsystem/receiptdocument.h"

#include <QFile>
#include <QTextCodec>

namespace {
const QString kCategory = QStringLiteral("Cash");
} // namespace

// The references are stored as they are, so every object passed here must outlive this one.
// stepDone_ is called without a test for an empty function, which would throw, so the caller has
// to supply a callable. Both settings flags stay false until readSettings runs.
ReceiptBooking::ReceiptBooking(const SaleState &sale, Receipt &receipt, FiscalPrinter &fiscalPrinter,
                               const ShiftDocNumber &docNumber, DocumentStorage &docStorage, CardPayment &cardPayment,
                               const CardSession &cardSession, ModuleHooks &moduleHooks, std::function<void(Step)> stepDone)
    : sale_(sale), receipt_(receipt), fiscalPrinter_(fiscalPrinter), docNumber_(docNumber), docStorage_(docStorage),
      cardPayment_(cardPayment), cardSession_(cardSession), moduleHooks_(moduleHooks), stepDone_(std::move(stepDone))
{
}

// Books in a fixed order: the journal line, its step, the stored document, its step. The caller
// marks the close record Booked only after this returns, so a stop at any earlier point leads back
// here, and each part checks for itself whether it was done. When the document is found stored,
// the method leaves without reporting a step or calling the module hooks.
void ReceiptBooking::reportDocument(int fiscalReceiptCounter, const PaymentSet &payments, int nextFiscalDocNumber, int receiptType)
{
    const QString source = QStringLiteral("Cash::reportDocument");
    // The counter moves on only after the booking, in bookClosedReceipt, so a repeated booking
    // sees the same number and can find its own journal line by it.
    const unsigned own = docNumber_.value();
    // A booking a stop interrupted stored its document (and wrote its
    // journal line before it) already: neither happens twice.
    if (hasStoredDocument(receipt_.receiptUuid())) {
        logMessage(kCategory, LOG_WARN, QStringLiteral("the document of receipt %1 is stored already").arg(receipt_.receiptUuid()),
                   source);
        return;
    }
    ClosedReceiptRecord &record = receipt_.closeRecord();
    // The step is noted before the line is written, so a noted step means only that the line may
    // exist. Not noted: write it without reading the journal, so an older line with the same
    // number cannot suppress it. Noted and found: skip it. Noted but not found: the stop came in
    // between, and it is written now.
    const bool started = record.hasBookingStep(ClosedReceiptRecord::JournalLineStarted);
    if (!started || !journalHasReceiptEnd(int(own))) {
        record.noteBookingStep(receipt_.receiptUuid(), ClosedReceiptRecord::JournalLineStarted);
        journalReceiptEnd(int(own), receiptType, fiscalReceiptCounter, receipt_.receiptTotal(0),
                          receipt_.receiptDiscount(), journalPaymentsText(payments), sale_.cashier().cashier().id,
                          sale_.cashier().cashier().name);
    }
    // Reported also when the line was found from an earlier attempt, since the step is done either
    // way.
    stepDone_(BookedJournalLine);

    // The call returns the fiscal document number and sets the flag when that number can be used.
    // Without the flag the number goes to the log only, and the document carries 0.
    char valid = 0;
    int fd = fiscalPrinter_.getModeFlags(valid);
    if (!valid) {
        logMessage(kCategory, LOG_ERRR,
                   QStringLiteral("Не получен валидный номер фискального документа (ФД). Последний известный номер ФД: '%1'.")
                       .arg(fd),
                   source);
        fd = 0;
    }
    const bool refund = isReturnReceipt(receiptType) || receiptType == RT_REFUND_CORRECTION;
    // Held by a raw pointer until addDocument hands it to the store. No path returns in between;
    // an early exit added there would have to delete it.
    auto *document = new ReceiptDocument(receipt_.shiftId(), sale_.cashNumber(), int(own), nextFiscalDocNumber, fd,
                                         receipt_.receiptUuid(), refund ? ReportSystem::DK_REFUND : ReportSystem::DK_SALE,
                                         fiscalPrinter_.factoryNumberText(), receipt_.startTime(), sale_.versionText());
    document->setFiscalDocNum(fiscalReceiptCounter);
    document->setMissedTotalDocNum(receipt_.docNumberMismatch());
    document->setReference(receipt_.sourceDocumentId());
    // The cashier kept in the receipt takes precedence over the one logged in now.
    // bookClosedReceipt clears it, so this must run before that.
    if (!receipt_.cashierName().isEmpty())
        document->addUser(receipt_.cashierName(), receipt_.cashierCode(), 0, false);
    else
        document->addUser(sale_.cashier().cashier().name, sale_.cashierEntry().name, 0, false);
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Processing Rec End"), source);

    addReceiptLines(document, true);
    document->addCards(receipt_.discountCodes());
    // The index is the payment type itself, used for the amount, the name and the code alike.
    // Types with a zero amount leave no entry in the document.
    for (int type = 0; type < paymentTypeCount(); ++type) {
        const CashCurrency amount = payments.amount(type);
        if (amount.value() == 0)
            continue;
        document->addPayment(paymentTypeName(type), amount, paymentTypeCode(type), QString(), QString(), QString(),
                             QString());
    }
    // Only a card operation approved for this very receipt belongs to it:
    // a return voids the operation named here.
    const bool cardOfThisReceipt = cardSession_.cardApprovedInReceipt() && payments.nonCashTotal().value() != 0;
    document->setGazpromTransactionId(QString::number(cardOfThisReceipt ? cardPayment_.transactionId() : 0));
    if (cardOfThisReceipt && saveCardHash_)
        document->setCardHash(cardPayment_.cardHash());
    document->setCorrection(isCorrectionReceipt(receiptType));
    if (!disableDiscountInfo_ && receipt_.discountEngine())
        receipt_.discountEngine()->reportDiscounts(document);
    // The modules' parts go in before the store owns the document.
    moduleHooks_.fillDocument(*document);
    docStorage_.addDocument(document);
    // Reported only after the store has the document, so the step never runs ahead of what a
    // restart would find there.
    stepDone_(BookedDocument);
    moduleHooks_.documentStored();
}

bool ReceiptBooking::hasStoredDocument(const QString &receiptUuid) const
{
    return storedDocument(receiptUuid) != nullptr;
}

// Searches from the newest document back, so if two shared an identifier the later one would be
// returned. The result still belongs to the store and must not be deleted; null means not found.
const BaseDocument *ReceiptBooking::storedDocument(const QString &receiptUuid) const
{
    for (int i = docStorage_.documentCount() - 1; i >= 0; --i) {
        const BaseDocument *document = docStorage_.documentAt(i);
        if (document && document->guid.value() == receiptUuid)
            return document;
    }
    return nullptr;
}

bool ReceiptBooking::queueStoredCopy()
{
    // The cast turns both a missing document and one of another kind into null.
    const auto *document = dynamic_cast<const ReceiptDocument *>(storedDocument(receipt_.receiptUuid()));
    if (!document || receipt_.itemCount() == 0)
        return false;
    // Header and totals come from the stored document, but the goods lines come from the receipt,
    // so this has to run before the receipt is committed to sales. It only queues; the caller
    // starts the printing.
    GoodsChequeHeader header;
    header.shiftId = document->shift.value();
    header.cashNumber = document->cashNumber();
    header.documentNumber = document->documentNumber();
    header.cashierName = document->firstUserName();
    header.secondText = document->firstUserCategory();
    header.title = document->receiptTypeText();
    header.dateTime = document->timeStamp();
    header.deviceDocumentNumber = document->totalDocNum.value();
    QList<GoodsChequeTotals::PaymentLine> paid;
    const DocPaymentList payments = document->payments();
    for (int i = 0; i < payments.count(); ++i) {
        if (!payments.nameAt(i).isEmpty() && payments.amountAt(i).value() != 0)
            paid.append(qMakePair(qint32(payments.amountAt(i).value()), payments.nameAt(i).toUpper()));
    }
    const GoodsChequeTotals totals(document->subTotal(), document->discountTotal(), document->changeRound(), paid);
    if (receipt_.printChequeCopy(header, totals, &fiscalPrinter_))
        return true;
    // A refusal can come after some lines were queued. The whole queue is emptied so that no
    // partial copy prints, along with anything else waiting in it.
    fiscalPrinter_.clearTasks();
    return false;
}

// A journal that cannot be opened counts as not holding the line, so reportDocument then writes
// it.
bool ReceiptBooking::journalHasReceiptEnd(int documentNumber)
{
    QFile file(journalFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QTextCodec::codecForName("Windows-1251")->toUnicode(file.readAll());
    // Numbers are compared as text, padded to four digits: 7 becomes 0007, while 12345 stays as it
    // is.
    const QString number = QStringLiteral("%1").arg(documentNumber, 4, 10, QLatin1Char('0'));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char(';'));
        // A line such as RECEND;x;0007 matches document 7 by its first and third fields. value()
        // gives an empty string for a missing field, so short or blank lines simply do not match.
        if (fields.value(0) == QLatin1String("RECEND") && fields.value(2) == number)
            return true;
    }
    return false;
}

void ReceiptBooking::addReceiptLines(ReceiptDocument *document, bool withMarkResults) const
{
    for (const ReceiptItem &item : receipt_.items()) {
        // Only section 1 items become goods lines here; the modules add the others, in the
        // receipt's own order.
        if (item.section == 1) {
            DocReceiptItem line(item.registrationTime, item.goods.code, item.barcode, item.goods.price, item.netPrice(),
                                item.quantity, item.amount, item.netSum(), item.printedVatRate(), item.printedVatOfNetSum(),
                                item.sum(itemsums::discount()), item.sum(itemsums::changeRound()), item.goods.name,
                                bool(item.flags & ReceiptItem::CorrectionLine), bool(item.flags & ReceiptItem::TakenBack),
                                item.correctionCashier.name, item.correctionCashier.text, item.exciseMark,
                                item.sum(itemsums::manzanaCharged()), item.sum(itemsums::manzanaWriteoff()),
                                item.sum(itemsums::manzanaDiscount()), item.productMark);
            if (withMarkResults) {
                line.setMarkGroup(item.goods.productType);
                // -1 marks an item without a product mark, keeping it apart from the check results
                // of marked items.
                line.setMarkCheckResult(item.productMark.isEmpty() ? -1 : item.itemAttribute());
            }
            document->addItem(line);
        } else {
            moduleHooks_.addDocumentLine(item, *document);
        }
    }
    // The totals are taken from the receipt, not summed from the lines added above.
    document->setSubTotal(receipt_.sectionTotal(0));
    document->setDiscountTotal(receipt_.receiptDiscount());
}

// Unlike reportDocument, this neither looks for a stored document nor reports steps, and it adds
// no payments. The caller writes the void's journal line first, and bookCountedVoid checks the
// store before coming here after a restart. It must run before the receipt is reset, because
// everything is read from it.
void ReceiptBooking::reportVoidDocument(int fiscalReceiptCounter, int nextFiscalDocNumber, bool cashVoid)
{
    const int type = receipt_.receiptType();
    const bool refund = isReturnReceipt(type) || type == RT_REFUND_CORRECTION;
    auto *document = new ReceiptDocument(receipt_.shiftId(), sale_.cashNumber(), int(docNumber_.value()),
                                         nextFiscalDocNumber, 0, receipt_.receiptUuid(),
                                         refund ? ReportSystem::DK_REFUND : ReportSystem::DK_SALE,
                                         fiscalPrinter_.factoryNumberText(), receipt_.startTime(), sale_.versionText());
    document->setFiscalDocNum(fiscalReceiptCounter);
    document->setMissedTotalDocNum(receipt_.docNumberMismatch());
    document->addUser(receipt_.cashierName(), receipt_.cashierCode(), 0, false);
    // Two users are entered: the receipt's cashier above, and here the one logged in at the void,
    // flagged as voiding.
    document->addUserWithVoid(sale_.cashier().cashier().name, sale_.cashierEntry().name, true, 0, false);
    document->setCancelled(true);
    // The document is cancelled in both cases; this flag is set only for a void made in software,
    // without the printer.
    document->setCashCancelled(cashVoid);
    document->setCorrection(isCorrectionReceipt(type));
    addReceiptLines(document, false);
    docStorage_.addDocument(document);
}

void ReceiptBooking::readSettings(ConfigFile &config)
{
    const QString reportSystem = QStringLiteral("REPORT_SYSTEM");
    // The two settings work in opposite directions: by default discounts are reported and the card
    // hash is left out.
    disableDiscountInfo_ = config.getBool(reportSystem, QStringLiteral("DisableDiscountInfo"), false);
    saveCardHash_ = config.getBool(reportSystem, QStringLiteral("SaveCardHash"), false);
}
