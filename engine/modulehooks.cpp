// The integration modules' shared hooks and questions, one adapter per module.

#include "engine/modulehooks.h"

#include <QtGlobal>

// The order of these calls becomes the order in which runAll and anyAnswers walk the adapters.
// Growing the list can move its elements, so no adapter may be added while pointers handed out by
// inOrder are in use.
void ModuleHooks::add(Adapter adapter)
{
    adapters_.append(std::move(adapter));
}

template <typename Part, typename... Args>
void ModuleHooks::runAll(Part Adapter::*part, Args &&...args) const
{
    // The arguments are passed on as plain names, not forwarded, because several adapters get the
    // same ones and the first must not be able to move them away.
    for (const Adapter &adapter : adapters_) {
        // Calling an empty std::function throws, so a part that a module left unset is skipped
        // here.
        if (adapter.*part)
            (adapter.*part)(args...);
    }
}

template <typename Part, typename... Args>
bool ModuleHooks::anyAnswers(Part Adapter::*part, Args &&...args) const
{
    for (const Adapter &adapter : adapters_) {
        // The first yes ends the walk, so adapters added later are not asked. That matters for
        // parts that act as well as answer, such as takeScannedCode and removeOwnLine: one taker
        // is enough.
        if (adapter.*part && (adapter.*part)(args...))
            return true;
    }
    return false;
}

// Builds the list by module name, whatever the order of adding. A named module without an adapter
// is passed over, and an adapter whose module is not named is left out. The pointers lead into
// adapters_ and hold only until that list changes.
QVector<const ModuleHooks::Adapter *> ModuleHooks::inOrder(std::initializer_list<Module> order) const
{
    QVector<const Adapter *> found;
    for (Module module : order) {
        for (const Adapter &adapter : adapters_) {
            if (adapter.module == module)
                found.append(&adapter);
        }
    }
    return found;
}

// Each module's results are connected once, wherever that happens first.
void ModuleHooks::connectResults(Adapter &adapter)
{
    if (adapter.resultsConnected)
        return;
    // Set before the part runs, so a nested call for the same adapter returns at once instead of
    // connecting its signals twice.
    adapter.resultsConnected = true;
    if (adapter.connectResults)
        adapter.connectResults();
}

void ModuleHooks::connectResults(Module module)
{
    for (Adapter &adapter : adapters_) {
        if (adapter.module == module)
            connectResults(adapter);
    }
}

void ModuleHooks::connectResults()
{
    // Walked by reference, because the flag has to stay in the stored adapter and not in a copy.
    for (Adapter &adapter : adapters_)
        connectResults(adapter);
}

void ModuleHooks::connectWindow(CashWindow &window) { runAll(&Adapter::connectWindow, window); }

void ModuleHooks::startReceipt() { runAll(&Adapter::startReceipt); }

void ModuleHooks::endReceipt(bool ok)
{
    // Loymax settles before the loyalty-proxy commits are queued.
    for (const Adapter *adapter :
         inOrder({Module::ServicePayments, Module::Manzana, Module::Loymax, Module::Loyalty, Module::Supra, Module::Egais, Module::Velmora})) {
        if (adapter->endReceipt)
            adapter->endReceipt(ok);
    }
}

void ModuleHooks::dropReceipt() { runAll(&Adapter::dropReceipt); }

// --- the receipt's lines ---

ModuleHooks::LineRefusal ModuleHooks::lineRefusal(bool checkLoyalty) const
{
    for (const Adapter *adapter : inOrder({Module::Manzana, Module::Loyalty, Module::Loymax, Module::Supra, Module::Egais})) {
        if (!adapter->refuseLine)
            continue;
        // Asked once per module and kept, so the text tested is the text returned. The first
        // refusal wins: if Manzana and EGAIS would both refuse, the cashier's side gets Manzana's.
        const LineRefusal refusal = adapter->refuseLine(checkLoyalty);
        // The test is on the pointer, so even an empty text would count as a refusal.
        if (refusal.text)
            return refusal;
    }
    return {};
}

void ModuleHooks::lineRegistered() { runAll(&Adapter::lineRegistered); }

bool ModuleHooks::sellsGiftCards() const { return anyAnswers(&Adapter::sellsGiftCards); }

bool ModuleHooks::keepsExciseMarks() const { return anyAnswers(&Adapter::keepsExciseMarks); }

bool ModuleHooks::takeScannedCode(int screen, const QString &code)
{
    return anyAnswers(&Adapter::takeScannedCode, screen, code);
}

bool ModuleHooks::addsLinesOnScreen(int screen) const { return anyAnswers(&Adapter::addsLinesOnScreen, screen); }

bool ModuleHooks::removeOwnLine(const ReceiptItem &item) { return anyAnswers(&Adapter::removeOwnLine, item); }

void ModuleHooks::cardRead(int screen, const QString &card)
{
    // Both parts get the card, since nothing stops after the first. The screen number lets a part
    // tell whether the card is meant for it.
    for (const Adapter *adapter : inOrder({Module::ServicePayments, Module::Supra})) {
        if (adapter->cardRead)
            adapter->cardRead(screen, card);
    }
}

void ModuleHooks::discountCardOffered() { runAll(&Adapter::discountCardOffered); }

void ModuleHooks::discountCardTaken() { runAll(&Adapter::discountCardTaken); }

void ModuleHooks::discountCardSettled() { runAll(&Adapter::discountCardSettled); }

// --- the close ---

bool ModuleHooks::detourClose(const PaymentSet &payments)
{
    for (const Adapter *adapter : inOrder({Module::ServicePayments, Module::Loymax})) {
        // A part that returns true ends the search, so Loymax is not asked about a close that
        // service payments took.
        if (adapter->detourClose && adapter->detourClose(payments))
            return true;
    }
    return false;
}

void ModuleHooks::receiptEndedThisRun() { runAll(&Adapter::receiptEndedThisRun); }

void ModuleHooks::receiptKnownPrinted() { runAll(&Adapter::receiptKnownPrinted); }

void ModuleHooks::closeResolved(bool sold) { runAll(&Adapter::closeResolved, sold); }

void ModuleHooks::bookingReceipt() { runAll(&Adapter::bookingReceipt); }

// --- the receipt document ---

void ModuleHooks::fillDocument(ReceiptDocument &document) { runAll(&Adapter::fillDocument, document); }

bool ModuleHooks::addDocumentLine(const ReceiptItem &item, ReceiptDocument &document) const
{
    return anyAnswers(&Adapter::addDocumentLine, item, document);
}

void ModuleHooks::documentStored() { runAll(&Adapter::documentStored); }

// --- the shift and the refunds ---

void ModuleHooks::printerStatusReceived() { runAll(&Adapter::printerStatusReceived); }

void ModuleHooks::zReportDone() { runAll(&Adapter::zReportDone); }

// Each part gets the same query object in turn, so whatever one part changes in it is what the
// next one finds.
void ModuleHooks::refundSourceLoaded(DocQueryController &query) { runAll(&Adapter::refundSourceLoaded, query); }

void ModuleHooks::refundLinesLoaded(DocQueryController &query) { runAll(&Adapter::refundLinesLoaded, query); }
