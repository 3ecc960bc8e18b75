#pragma once

#include <QString>
#include <QVector>

#include <functional>
#include <initializer_list>

class CashWindow;
class DocQueryController;
class PaymentSet;
class ReceiptDocument;
class ReceiptItem;

// The hooks and questions the integration modules share, one small adapter
// per module, added in the engine's module order: arifmetika, Manzana,
// loyalty-proxy, Loymax, Supra, EGAIS, Velmora. Each adapter keeps the
// condition its module has for the hook (most run only when the module is
// enabled). A question whose rules give the modules an order of their own
// asks them in that order, not in the order they were added; the areas ask
// these questions and name no module.
class ModuleHooks
{
public:
    // How a refused line reaches the cashier: in the log only, on the
    // message screen always, or there unless the check is silent.
    enum Shown { LogOnly, Always, UnlessSilent };
    // The modules, named where a question asks them in an order of its own.
    enum class Module { ServicePayments, Manzana, Loyalty, Loymax, Supra, Egais, Velmora };
    // Why a module keeps a new line out of the receipt (UTF-8); no text:
    // the module lets it in.
    struct LineRefusal
    {
        const char *text = nullptr;
        Shown shown = LogOnly;
    };

    // One module's part in each hook and question; a part left empty does
    // nothing, answers no (or lets a line in).
    struct Adapter
    {
        explicit Adapter(Module name) : module(name) {}
        Module module;

        // --- the life cycle ---
        std::function<void()> connectResults;
        std::function<void(CashWindow &)> connectWindow;
        std::function<void()> startReceipt;
        std::function<void(bool ok)> endReceipt;
        std::function<void()> dropReceipt;
        bool resultsConnected = false;

        // --- the receipt's lines ---
        // checkLoyalty: the module's own state of the receipt counts too.
        std::function<LineRefusal(bool checkLoyalty)> refuseLine;
        std::function<void()> lineRegistered;
        std::function<bool()> sellsGiftCards;
        std::function<bool()> keepsExciseMarks;
        // A code scanned while the module's screen is up; true: it took it.
        std::function<bool(int screen, const QString &code)> takeScannedCode;
        std::function<bool(int screen)> addsLinesOnScreen;
        // True: the line is the module's, which takes it out itself.
        std::function<bool(const ReceiptItem &item)> removeOwnLine;
        std::function<void(int screen, const QString &card)> cardRead;
        std::function<void()> discountCardOffered;
        std::function<void()> discountCardTaken;
        std::function<void()> discountCardSettled;

        // --- the close ---
        // True: the module took the close to its own dialogue.
        std::function<bool(const PaymentSet &payments)> detourClose;
        std::function<void()> receiptEndedThisRun;
        std::function<void()> receiptKnownPrinted;
        std::function<void(bool sold)> closeResolved;
        std::function<void()> bookingReceipt;

        // --- the receipt document ---
        std::function<void(ReceiptDocument &document)> fillDocument;
        // True: the line is the module's, written into the document.
        std::function<bool(const ReceiptItem &item, ReceiptDocument &document)> addDocumentLine;
        std::function<void()> documentStored;

        // --- the shift and the refunds ---
        std::function<void()> printerStatusReceived;
        std::function<void()> zReportDone;
        std::function<void(DocQueryController &query)> refundSourceLoaded;
        std::function<void(DocQueryController &query)> refundLinesLoaded;
    };
    // The engine adds the adapters in its module order, at one place.
    void add(Adapter adapter);

    // Start-up: the results of the enabled modules reach the engine. A module
    // whose section must have them connected at a point of its own calls the
    // first form there; the second then connects the others.
    void connectResults(Module module);
    void connectResults();
    // Attachment: the modules' ends and answers reach the window.
    void connectWindow(CashWindow &window);
    // A new receipt starts without the module requests of the last one.
    void startReceipt();
    // The receipt ended (ok: the printer registered it) or its close failed.
    void endReceipt(bool ok);
    // A voided receipt: each module drops what it holds for it.
    void dropReceipt();

    // --- the receipt's lines ---
    // The first module refusing a new line, in the order of the checks:
    // Manzana, loyalty-proxy, Loymax, Supra, EGAIS.
    LineRefusal lineRefusal(bool checkLoyalty) const;
    // A line was registered: what a module holds for the old lines ends.
    void lineRegistered();
    // Gift cards are sold only through a module that takes them.
    bool sellsGiftCards() const;
    // The back office keeps the excise marks of the sold alcohol.
    bool keepsExciseMarks() const;
    bool takeScannedCode(int screen, const QString &code);
    // A module's screen from which lines are registered.
    bool addsLinesOnScreen(int screen) const;
    bool removeOwnLine(const ReceiptItem &item);
    // A card read by the magnetic reader, for the module whose screen is up:
    // service payments first, then Supra.
    void cardRead(int screen, const QString &card);
    // A code offered as a discount card; taken: a discount took it; settled:
    // the receipt shows the card.
    void discountCardOffered();
    void discountCardTaken();
    void discountCardSettled();

    // --- the close ---
    // Whether a module takes the close to its dialogue first: the service
    // payments' commit, then the Loymax payments.
    bool detourClose(const PaymentSet &payments);
    // This run's printer ended the receipt's fiscal document.
    void receiptEndedThisRun();
    // The receipt is known printed: ended by this run's printer, or found
    // printed when a restart resolves an interrupted close. Before the
    // modules are handed the receipt.
    void receiptKnownPrinted();
    // A close interrupted by a stop is decided: the device sold it or not.
    void closeResolved(bool sold);
    // The closed receipt is booked for the first time.
    void bookingReceipt();

    // --- the receipt document ---
    void fillDocument(ReceiptDocument &document);
    bool addDocumentLine(const ReceiptItem &item, ReceiptDocument &document) const;
    void documentStored();

    // --- the shift and the refunds ---
    void printerStatusReceived();
    void zReportDone();
    // A sale loaded for a refund: before its lines, and after them.
    void refundSourceLoaded(DocQueryController &query);
    void refundLinesLoaded(DocQueryController &query);

private:
    void connectResults(Adapter &adapter);
    // Runs the part of every adapter that has it, in the module order.
    template <typename Part, typename... Args>
    void runAll(Part Adapter::*part, Args &&...args) const;
    // Whether any adapter's part answers yes, asked in the module order.
    template <typename Part, typename... Args>
    bool anyAnswers(Part Adapter::*part, Args &&...args) const;
    // The adapters of the modules named, in that order.
    QVector<const Adapter *> inOrder(std::initializer_list<Module> order) const;

    QVector<Adapter> adapters_;
};
