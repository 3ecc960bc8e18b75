#pragma once

#include "discount/discount.h"
#include "discountrecords/discountrecordbuilder.h"
#include "receipt/receipt.h"

// Gives the receipt's discount engine a 5 % discount for one card number;
// false when the receipt has no such engine.
inline bool installCardDiscount(Receipt &receipt, const QString &card)
{
    auto *engine = dynamic_cast<discount::Discount *>(receipt.discountEngine());
    if (!engine)
        return false;
    discountrecords::RecordBuilder builder;
    discountrecords::Common discount = discountrecords::common(11, 1);
    discount.goodsCodes = {{QStringLiteral("##") + card, 150}};
    builder.productFixed(discount, {{QString(), 0, 0, 1, 500}});
    builder.install(*engine);
    return true;
}

// Gives the receipt's discount engine one loyalty kind (Manzana, Loymax, …)
// taken by the codes of a template; false when the receipt has no such engine.
inline bool installLoyaltyCardKind(Receipt &receipt, int id, int kind, const QString &codeTemplate)
{
    auto *engine = dynamic_cast<discount::Discount *>(receipt.discountEngine());
    if (!engine)
        return false;
    discountrecords::RecordBuilder builder;
    discountrecords::Common card = discountrecords::common(id, 1);
    card.goodsCodes = {{codeTemplate, 0}};
    builder.loyalty(kind, card);
    builder.install(*engine);
    return true;
}
