#pragma once

#include <QVector>

#include <functional>

class CashWindow;

// The hooks the integration modules share, run over one small adapter per
// module in the engine's module order: arifmetika, Manzana, loyalty-proxy,
// Loymax, Supra, EGAIS, Velmora. Each adapter keeps the condition its module
// has for the hook (most run only when the module is enabled).
class ModuleHooks
{
public:
    // One module's part in each hook; a part left empty does nothing.
    struct Adapter
    {
        const char *module;
        std::function<void()> connectResults;
        std::function<void(CashWindow &)> connectWindow;
        std::function<void()> startReceipt;
        std::function<void(bool ok)> endReceipt;
        std::function<void()> dropReceipt;
        std::function<void(bool sold)> settleInterruptedClose;
        bool resultsConnected = false;
    };
    // The engine adds the adapters in its module order.
    void add(Adapter adapter);

    // Start-up: the results of the enabled modules reach the engine. A module
    // whose section must have them connected at a point of its own calls the
    // first form there; the second then connects the others.
    void connectResults(const char *module);
    void connectResults();
    // Attachment: the modules' ends and answers reach the window.
    void connectWindow(CashWindow &window);
    // A new receipt starts without the module requests of the last one.
    void startReceipt();
    // The receipt ended (ok: the printer registered it) or its close failed.
    void endReceipt(bool ok);
    // A voided receipt: each module drops what it holds for it.
    void dropReceipt();
    // A close a stop interrupted is settled: the device sold the receipt
    // (sold) or holds no sale of it, and it stays open.
    void settleInterruptedClose(bool sold);

private:
    void connectResults(Adapter &adapter);

    QVector<Adapter> adapters_;
};
