#pragma once

#include "core/cashcurrency.h"
#include "loyalty/baseobject.h"

#include <QString>

class lx__PersonBalanceResponseDto;

namespace loyalty {

// A card's holder and balance.
class BalanceInfoResponse : public BaseObject
{
public:
    void dump() const override;
    // Fills the record from the service's answer; on false the record is as
    // it was and error names what the answer lacks.
    bool fromDto(const lx__PersonBalanceResponseDto &dto, QString *error);

    QString fio;
    QString cashierInfo;
    QString chequeInfo;
    QString personalInfo;
    CashCurrency chequeAmount;
    CashCurrency chequeAmountPersonal;
    CashCurrency discountAmount;
    CashCurrency discountAmountPersonal;
    CashCurrency pointAmount;
    CashCurrency pointAmountPersonal;
    CashCurrency pointIsCanWriteOff;
};

} // namespace loyalty
