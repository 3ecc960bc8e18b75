#pragma once

#include "fiscal/markcheckstatus.h"
#include "fiscal/pirit/fp_piritexchange.h"
#include "support/emptydriveroperations.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

// The exchange with the model driver's operations left empty: what the link
// and queue tests run.
class TestPiritExchange : public EmptyDriverOperations<FP_PiritExchange>
{
public:
    using EmptyDriverOperations::EmptyDriverOperations;
    using FP_PiritExchange::parseAnswer;
    using FP_PiritExchange::setModelYear;

    bool initModel(const QString &model) override { return true; }
    int printerType() const override { return FPT_PIRIT; }
    bool isShiftOpen() const override { return status.shiftOpen; }
    bool isDocumentOpen() const override { return status.documentOpen; }
};
