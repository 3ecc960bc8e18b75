#pragma once

#include <QString>

#include <functional>

class BaseDocument;
class CardPayment;
class CardSession;
class ConfigFile;
class DocumentStorage;
class FiscalPrinter;
class ModuleHooks;
class PaymentSet;
class Receipt;
class ReceiptDocument;
class SaleState;
class ShiftDocNumber;

// The booking of a receipt the printer ended or voided: the journal line
// and the receipt document in the store, each written once however often a
// stop interrupts it.
class ReceiptBooking
{
public:
    // The steps of a booking, as they are done: 1 counted in the shift, 2
    // journal line written, 3 document stored.
    enum Step { BookedShiftCount = 1, BookedJournalLine = 2, BookedDocument = 3 };
    ReceiptBooking(const SaleState &sale, Receipt &receipt, FiscalPrinter &fiscalPrinter,
                   const ShiftDocNumber &docNumber, DocumentStorage &docStorage, CardPayment &cardPayment,
                   const CardSession &cardSession, ModuleHooks &moduleHooks, std::function<void(Step)> stepDone);

    // A step of the booking done outside this class (the shift count).
    void noteStep(Step step) { stepDone_(step); }
    void reportDocument(int fiscalReceiptCounter, const PaymentSet &payments, int nextFiscalDocNumber, int receiptType);
    void reportVoidDocument(int fiscalReceiptCounter, int nextFiscalDocNumber, bool cashVoid);
    // A receipt's document is in the store (void or not).
    bool hasStoredDocument(const QString &receiptUuid) const;
    // The operations journal holds the RECEND line of that document number.
    static bool journalHasReceiptEnd(int documentNumber);
    // The document lines and totals of the current receipt.
    void addReceiptLines(ReceiptDocument *document, bool withMarkResults) const;
    // Queues the copy of the current receipt's stored document, as the
    // receipt operation "Копия чека" prints it; false (nothing queued) when
    // the document is not stored or the printer refused a line.
    bool queueStoredCopy();

    // REPORT_SYSTEM/DisableDiscountInfo and SaveCardHash, read at start-up.
    void readSettings(ConfigFile &config);

private:
    const BaseDocument *storedDocument(const QString &receiptUuid) const;

    const SaleState &sale_;
    Receipt &receipt_;
    FiscalPrinter &fiscalPrinter_;
    const ShiftDocNumber &docNumber_;
    DocumentStorage &docStorage_;
    CardPayment &cardPayment_;
    const CardSession &cardSession_;
    ModuleHooks &moduleHooks_;
    std::function<void(Step)> stepDone_;
    bool disableDiscountInfo_ = false;
    bool saveCardHash_ = false;
};
