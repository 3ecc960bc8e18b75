#pragma once

// The demo desk's data in small, for a desk in a test or in a child process
// a test starts: two goods, two cashiers and the plain-paper printer.

#include "core/authcodetable.h"
#include "core/percent.h"
#include "receipt/goodscatalogue.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <memory>

namespace deskdata {

constexpr int kAllRights = 0x3FFFF;
// Rights of the trainee: none of sale (2) or return (5).
constexpr int kTraineeRights = 0x1;

inline QString milkBarcode()
{
    return QStringLiteral("4601234567893");
}

inline ProductMatch product(const QString &code, const QString &name, int kopecks)
{
    QMap<qint32, PriceVariant> prices;
    PriceVariant variant;
    variant.price = CashCurrency(kopecks);
    prices.insert(0, variant);
    ProductMatch match;
    match.goods = GoodsRecord(code, name, prices, PerCent(2000), 0, 0, QString());
    return match;
}

inline std::unique_ptr<GoodsCatalogue> goods()
{
    auto goods = std::make_unique<GoodsCatalogue>();
    goods->addProduct(product(QStringLiteral("1001"), QStringLiteral("Молоко"), 8990));
    goods->addBarcode(QStringLiteral("1001"), milkBarcode(), 1, false);
    goods->addProduct(product(QStringLiteral("3003"), QStringLiteral("Хлеб"), 4590));
    return goods;
}

// Иванова (123456) may do everything, Петров (654321) nearly nothing.
inline std::unique_ptr<AuthCodeTable> users()
{
    auto users = std::make_unique<AuthCodeTable>();
    users->addRights(1, QStringLiteral("Кассир"), kAllRights);
    users->addUser(QStringLiteral("Иванова"), QStringLiteral("123456"), QString(), 1, QString());
    users->addRights(2, QStringLiteral("Стажёр"), kTraineeRights);
    users->addUser(QStringLiteral("Петров"), QStringLiteral("654321"), QString(), 2, QString());
    return users;
}

// The plain-paper printer writing into a file stands for the register.
inline QByteArray printerConfig()
{
    return "[FISCAL_PRINTER]\nType=ESCPOS\nModel=TEST\nDevice=printer.prn\n[CASH]\nShiftCashierLogic=1\n";
}

} // namespace deskdata
