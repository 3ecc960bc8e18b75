/*
 * Gives the link and queue tests an exchange they can create without a real model driver, and
 * opens some of the base class's members to them. Model detection calls initModel, which notes the
 * name and sets the identity that later decides which close commands apply.
 */
#pragma once

#include "fiscal/fp_shtrihexchange.h"
#include "fiscal/markcheckstatus.h"
#include "support/emptydriveroperations.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

// The exchange with the model driver's operations left empty: what the link,
// queue and device-state tests (and the link benchmark) run. initModel knows
// the detectable models.
class TestShtrihExchange : public EmptyDriverOperations<FP_ShtrihExchange>
{
public:
    using EmptyDriverOperations::EmptyDriverOperations;

    // Holds refused names too, as the name is noted before the lookup.
    QStringList initModelCalls;

    bool initModel(const QString &model) override
    {
        initModelCalls << model;
        static const QStringList level1014 = {QStringLiteral("SHTRIH_M_01F"), QStringLiteral("SHTRIH_M_02F"),
                                              QStringLiteral("RETAIL_01F")};
        const QStringList known = QStringList(level1014) << QStringLiteral("SHTRIH_FR_01F")
                                                         << QStringLiteral("SHTRIH_MINI_01F");
        const int index = known.indexOf(model);
        if (index < 0)
            return false;
        // SHTRIH_MINI_01F is at index 4, so it gets identity 5 and level 1012.
        setModelIdentity(index + 1, level1014.contains(model) ? 1014 : 1012, 0x36D);
        return true;
    }
    using FP_ShtrihExchange::setModelIdentity;
    using FP_ShtrihExchange::modelCode;
    using FP_ShtrihExchange::parseAnswer;

    int printerType() const override { return FPT_SHTRIH; }
    bool isShiftOpen() const override { return true; }
    bool isDocumentOpen() const override { return true; }
    qint64 getTaxpayerNumber() const override { return 0; }
};
