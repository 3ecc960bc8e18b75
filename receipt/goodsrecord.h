#pragma once

#include "core/cashcurrency.h"
#include "core/percent.h"

#include <QMap>
#include <QString>

// One sale price of a product.
struct PriceVariant
{
    CashCurrency price;
    CashCurrency minimumPrice = CashCurrency(-1);
    // First amount offered in the price choice; negative: not offered.
    CashCurrency shownPrice = CashCurrency(-1);
};

// A product of the goods base as a plain value; receipt lines keep a copy.
class GoodsRecord
{
public:
    // Goods flag bits the program interprets; other bits are kept as given.
    enum Flag : qint32 {
        WeightGoods = 0x1,
        NoBarcodeFactor = 0x4, // barcodes get neither pack factor nor mark entry
        AlcoholBits = 0x6,     // both set: alcohol goods
        // One bit, two meanings: the goods take no barcodes, and they are a
        // gift card (registered by its card number).
        NoBarcodes = 0x8,
        GiftCard = NoBarcodes,
        ItemKindOne = 0x10, // the item kind code handed to the printer is 1
        ItemKindTwo = 0x20, // ... is 2
        NoChangeRound = 0x40, // also gives item kind code 4
        NoVat = 0x200,
        AgeRestricted = 0x400,
    };

    // Product groups of marked goods: the values of productType.
    enum ProductType : qint32 {
        NoProductGroup = 0,
        Clothing = 1,
        Footwear = 2,
        Tobacco = 3,
        Perfume = 4,
        Tyres = 5,
        Cameras = 6,
        Medicines = 7,
        DairyProducts = 8,
        Bicycles = 9,
        Wheelchairs = 10,
        Water = 11,
        AlternativeTobacco = 12,
        PackedWater = 13,
        Furs = 14,
        Beer = 15,
        NicotineProducts = 16,
        FoodSupplements = 17,
        Antiseptics = 19,
        PetFood = 20,
        Seafood = 21,
        AlcoholFreeBeer = 22,
        SoftDrinks = 23,
        VeterinaryMedicines = 26,
        Toys = 27,
        Electronics = 28,
        TitaniumProducts = 31,
        CannedFood = 32,
        VegetableOils = 33,
        OpticalFibre = 34,
        Cosmetics = 35,
        PrintedMatter = 36,
        Groceries = 37,
        PharmaceuticalRawMaterials = 38,
        BuildingMaterials = 39,
        Pyrotechnics = 40,
        HeatingDevices = 41,
        Cables = 42,
        MotorOils = 43,
    };

    GoodsRecord() = default;
    GoodsRecord(const QString &code, const QString &name, const QMap<qint32, PriceVariant> &prices,
                const PerCent &vatRate, qint32 flags, qint32 restrictionMask, const QString &pictureName);
    // The spare map is private to each record: a copy starts without it and an
    // assignment leaves the target's own.
    GoodsRecord(const GoodsRecord &other);
    GoodsRecord &operator=(const GoodsRecord &other);
    ~GoodsRecord() = default;

    // Makes the variant of the key current; an absent key changes nothing.
    void selectVariant(qint32 key);
    // Keeps only the product group numbers of marked goods; others give 0.
    void setProductType(qint32 code);
    // Smallest stored minimum price among the variants (as stored, unclamped);
    // 0 when the record has no variants, so nothing is held below a minimum.
    CashCurrency lowestMinimumPrice() const;
    void clearPriceTable();

    static bool isProductGroup(qint32 value);

    QString code;
    QString name;
    CashCurrency price;
    qint32 flags = 0;
    qint32 restrictionMask = 0;
    QString pictureName;
    CashCurrency minimumPrice;
    CashCurrency shownPrice;
    QMap<qint32, PriceVariant> prices;
    PerCent vatRate;
    qint32 productType = 0;
    QMap<qint32, qint32> spareValues;
};
