// The integration modules' shared hooks, one adapter per module.

#include "engine/modulehooks.h"

#include <QtGlobal>

void ModuleHooks::add(Adapter adapter)
{
    adapters_.append(std::move(adapter));
}

// Each module's results are connected once, wherever that happens first.
void ModuleHooks::connectResults(Adapter &adapter)
{
    if (adapter.resultsConnected)
        return;
    adapter.resultsConnected = true;
    if (adapter.connectResults)
        adapter.connectResults();
}

void ModuleHooks::connectResults(const char *module)
{
    for (Adapter &adapter : adapters_) {
        if (qstrcmp(adapter.module, module) == 0)
            connectResults(adapter);
    }
}

void ModuleHooks::connectResults()
{
    for (Adapter &adapter : adapters_)
        connectResults(adapter);
}

void ModuleHooks::connectWindow(CashWindow &window)
{
    for (const Adapter &adapter : qAsConst(adapters_)) {
        if (adapter.connectWindow)
            adapter.connectWindow(window);
    }
}

void ModuleHooks::startReceipt()
{
    for (const Adapter &adapter : qAsConst(adapters_)) {
        if (adapter.startReceipt)
            adapter.startReceipt();
    }
}

void ModuleHooks::endReceipt(bool ok)
{
    // Loymax settles before the loyalty-proxy commits are queued.
    static const char *const order[] = {"arifmetika", "manzana", "loymax", "loyalty", "supra", "egais", "velmora"};
    for (const char *module : order) {
        for (const Adapter &adapter : qAsConst(adapters_)) {
            if (adapter.endReceipt && qstrcmp(adapter.module, module) == 0)
                adapter.endReceipt(ok);
        }
    }
}

void ModuleHooks::dropReceipt()
{
    for (const Adapter &adapter : qAsConst(adapters_)) {
        if (adapter.dropReceipt)
            adapter.dropReceipt();
    }
}

void ModuleHooks::settleInterruptedClose(bool sold)
{
    for (const Adapter &adapter : qAsConst(adapters_)) {
        if (adapter.settleInterruptedClose)
            adapter.settleInterruptedClose(sold);
    }
}
