#pragma once

#include "receipt/closedreceiptcheck.h"

#include <QByteArray>
#include <QString>

// The record of the last receipt whose close was queued, in a small file of
// its own beside the receipt state file. The engine advances its stage as
// the sale goes on, so after a crash it can tell what was done: a receipt
// handed to the printer is reconciled with the device's document counter,
// a booked one is not booked again, and a closed receipt is never offered
// as open. After the reset the record stays, marked done, until the next close.
class ClosedReceiptRecord : public ClosedReceiptCheck
{
public:
    enum Stage {
        NoStage = 0,
        HandedToPrinter = 1, // every command of the close is queued
        Booked = 2,          // the printer ended the receipt; shift and documents hold it
        Done = 3             // the receipt was reset
    };

    struct Entry
    {
        QString receiptUuid;
        QString documentId;
        qint32 documentNumber = 0;
        qint32 receiptType = 0;
        qint32 deviceDocumentCounter = 0; // the device's counter when the close was queued
        qint32 stage = NoStage;
        // Set just before the booked receipt's items go to the sales table:
        // the sequence the table's next save will carry. A table that has
        // saved since holds them already.
        bool salesNoted = false;
        quint32 salesSequence = 0;
        // The booking's steps, noted as it goes, so a stop before Booked
        // repeats none of them: the shift's receipt count before the receipt
        // was counted, and the operations-journal line about to be written.
        qint32 shiftReceiptCount = -1;
        quint32 bookingSteps = 0;

        friend bool operator==(const Entry &a, const Entry &b);
    };

    ClosedReceiptRecord() = default;

    // The file's name is fixed; only its folder changes. Loads what is there.
    void setFolder(const QString &folder);
    QString path() const { return m_path; }

    // Reads the file; false (and no entry) when it is missing or damaged.
    bool load();
    // Replaces the file with the entry (temporary, fsync, rename, fsync of
    // the folder). False leaves the previous file and entry as they were.
    bool write(const Entry &entry);
    enum BookingStep : quint32 {
        ShiftCountNoted = 0x1, // shiftReceiptCount holds the count before this receipt
        JournalLineStarted = 0x2, // the line may be in the journal: look before writing it again
        ModulesHandedOver = 0x4   // the modules were told the receipt ended: not told again
    };
    bool noteBookingStep(const QString &receiptUuid, BookingStep step, qint32 shiftReceiptCount = -1);
    bool hasBookingStep(BookingStep step) const { return (m_entry.bookingSteps & quint32(step)) != 0; }

    // Moves the stage forward; a stage that is not ahead changes nothing.
    bool advance(Stage stage);

    bool hasEntry() const { return !m_entry.receiptUuid.isEmpty(); }
    Entry entry() const { return m_entry; }

    bool isClosed(const QString &receiptUuid) const override;
    // The receipt's close was confirmed by the printer (booked or reset since).
    bool isBooked(const QString &receiptUuid) const;
    // Notes the sales table's next sequence for the booked receipt.
    bool noteSalesSequence(const QString &receiptUuid, quint32 sequence);
    // The booked receipt's items went to a sales table whose next sequence
    // is now the one given.
    bool salesCounted(const QString &receiptUuid, quint32 currentSequence) const;

    // Whether the device made a document since its counter read handedOver.
    // A four-digit counter follows 9999 with 0; a fresh emulated register
    // reports 9999 before its first document.
    static bool counterMovedOn(int now, int handedOver);

    static QByteArray encode(const Entry &entry);
    static bool decode(const QByteArray &bytes, Entry &entry);
    static QString fileName();

private:
    QString m_path;
    Entry m_entry;
};
