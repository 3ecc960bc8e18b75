/*
 * Runs FP_AtolExchange with fixed answers in place of a printer: shift and document read as open,
 * the sensors give 0, any model name is accepted and restartQueue declines.
 */
#pragma once

#include "fiscal/atol/fp_atolexchange.h"
#include "fiscal/markcheckstatus.h"
#include "support/emptydriveroperations.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

// The exchange with the model driver's operations left empty: what the
// command, execution and device-state tests run.
class TestAtolExchange : public EmptyDriverOperations<FP_AtolExchange>
{
public:
    using EmptyDriverOperations::EmptyDriverOperations;
    using FP_AtolExchange::commandTimeoutMs;
    using FP_AtolExchange::driverHandle;

    // Goes up on every call whatever the flag, so two reports of the same state count as two.
    int cashVoidReports = 0;

    void changeCashVoidState(bool) override { ++cashVoidReports; }
    int printerType() const override { return 6; }
    bool initModel(const QString &) override { return true; }
    bool restartQueue(FiscalCommandList &) override { return false; }
    int checkSensors() override { return 0; }
    bool isShiftOpen() const override { return true; }
    bool isDocumentOpen() const override { return true; }
};
