#pragma once

#include "discount/abstractdiscount.h"
#include "discountrecords/discountrecordbuilder.h"

#include <QRandomGenerator>

// One discount of every kind that can act on a generated receipt of codes
// C1 to C4 (and two cards), filled through either the record builder or the
// section writer: both take the same fields.
template <typename Target>
void fillAllKinds(Target &t, QRandomGenerator &random)
{
    using namespace discountrecords;
    const auto c = [](int id, int order) { return common(id, order); };
    t.productFixed(c(1, 1), {{QStringLiteral("C1"), 0, 2000, 0, 7777}, {QStringLiteral("C2"), 1000, 0, 1, 1500}});
    t.productFixedEx(c(2, 2), {{{QStringLiteral("C3")}, 333}});
    t.recTotal(c(3, 3), {{0, 3, 1, 250}, {50000, 3, 0, 1234}});
    if (random.bounded(2))
        t.recRound(c(4, 4), {{0, 3, 1 + random.bounded(4)}});
    t.productMulti(c(5, 5), {{QStringLiteral("C2"), 1000, 0, 0, 1, 1000 + random.bounded(2000), QString()},
                             {QStringLiteral("C4"), 2000, 0, 0, 2, 1000, QString()},
                             {QStringLiteral("C3"), 1000, 0, 3000, 2, 500, QStringLiteral("C1")}});
    t.productSet(c(6, 6), {{{{QStringLiteral("C1"), 1000}, {QStringLiteral("C3"), 1000}}, 1, 500 + random.bounded(1000)},
                           {{{QStringLiteral("C4"), 500 + random.bounded(1000)}}, 0, 100}});
    Common advert = c(7, 7);
    advert.texts = {{1, QStringLiteral("Реклама")}};
    t.advertisement(advert, {{{QStringLiteral("C1"), QStringLiteral("C2")}, 1, 2000000}});
    t.bonusProducer(c(8, 8), BarcodeData{QStringLiteral("57"), QString(), 24}, 2, {{10000, 3, 1, 300}});
    t.bonusConsumer(c(9, 9), BarcodeData{QStringLiteral("57"), QString(), 0}, 2, {});
    for (int type : {discount::ManzanaType, discount::RouletteType, discount::LoymaxType, discount::SupraType,
                     discount::LoymaxDirectType, discount::PayByPointsType, discount::ManzanaPayType,
                     discount::ManzanaIdentType})
        t.loyalty(type, c(100 + type, 10 + type));
    Common expiry = c(24, 40);
    expiry.goodsCodes = {{QStringLiteral("##SROK"), 0}};
    t.expiredGoods(expiry, {{{QStringLiteral("C2")}, 2000}});
    t.freePrice(c(23, 41), {{QStringLiteral("22CCCCCQQQQQAAAAAZ"), 0}}, {{QStringLiteral("C1"), 0, 0}});
    t.message(c(26, 0), {{20000, 3, QStringLiteral("Купон\nна кофе"), QStringLiteral("Выдать купон"), 1}});
}
