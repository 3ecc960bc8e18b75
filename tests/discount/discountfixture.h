#pragma once

#include "core/roundmethod.h"
#include "discount/discount.h"
#include "discountrecords/discountrecordbuilder.h"
#include "receipt/goodscatalogue.h"
#include "receipt/receipt.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

// A receipt running discount::Discount, with lines registered as a sale.
class DiscountReceipt
{
public:
    DiscountReceipt()
    {
        setRoundMethod(ROUND_45);
        engine = new discount::Discount(&receipt);
        receipt.setDiscountEngine(std::unique_ptr<DiscountEngine>(engine));
    }

    static GoodsRecord goods(const QString &code, qint32 price, qint32 minimum = 0, qint32 flags = 0)
    {
        GoodsRecord g;
        g.code = code;
        g.name = QStringLiteral("Товар ") + code;
        g.price = CashCurrency(price);
        g.minimumPrice = CashCurrency(minimum);
        g.flags = flags;
        g.vatRate = PerCent(2000);
        return g;
    }

    bool add(const QString &code, qint32 price, qint32 quantity, qint32 minimum = 0, int operation = 0)
    {
        const GoodsRecord g = goods(code, price, minimum, quantity % 1000 ? GoodsRecord::WeightGoods : 0);
        return receipt.registerItem(code, g, CashQuantity(quantity), CashierRecord(), RightsEntry(), operation, false,
                                    true, QString(), QString(), -1, 0, QString());
    }

    // Per position, the shares as the receipt keeps them: (discount, changeRound).
    QList<QPair<int, int>> lineSums() const
    {
        QList<QPair<int, int>> out;
        for (const ReceiptItem &item : receipt.items())
            out << qMakePair(item.sum(itemsums::discount()).value(), item.sum(itemsums::changeRound()).value());
        return out;
    }

    // Prices of goods not yet in the receipt (free-price labels look them up).
    GoodsCatalogue catalogue;
    Receipt receipt{nullptr, 0, &catalogue};
    discount::Discount *engine = nullptr;
};
