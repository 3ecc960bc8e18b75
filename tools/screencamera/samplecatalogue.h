/*
 * Builds a small goods catalogue in memory, with drawn tiles instead of picture files. The
 * SampleCatalogue constructor fills the catalogue and the picture store together, and the picture
 * name is the key that links a category and its goods to the tile made by tile().
 */
#pragma once

#include "receipt/goodscatalogue.h"
#include "receipt/goodscategory.h"
#include "receipt/goodsrecord.h"
#include "receipt/picturestore.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QStringList>

// The touch layouts' goods catalogue for pictures and layout checks of the
// screens without an engine.
namespace screensample {

// A picture of one colour with a letter, as the back office sends them.
inline QByteArray tile(const QColor &colour, const QString &letter)
{
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont f = painter.font();
    f.setPointSize(20);
    f.setBold(true);
    painter.setFont(f);
    painter.drawText(image.rect(), Qt::AlignCenter, letter);
    // The painter must let go of the image before the image is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded into memory as PNG, so the store receives file bytes rather than a decoded image.
    image.save(&buffer, "PNG");
    return bytes;
}

// The touch layouts' goods catalogue: three categories with pictures.
struct SampleCatalogue
{
    SampleCatalogue()
    {
        const struct { const char *category; const char *picture; QColor colour; QStringList goods; } menus[] = {
            {"Молочные продукты", "milk", QColor(70, 130, 180),
             {"Молоко 3,2% 1 л", "Кефир 1% 0,9 л", "Сметана 20% 300 г", "Творог 9% 200 г"}},
            {"Хлеб и выпечка", "bread", QColor(184, 134, 11), {"Хлеб Бородинский", "Батон нарезной", "Круассан"}},
            {"Фрукты", "fruit", QColor(34, 139, 34), {"Яблоки Гренни Смит", "Бананы"}},
        };
        // Codes run on across the categories: dairy takes 1001 to 1004, bread 1005 to 1007, fruit
        // 1008 and 1009.
        int code = 1001;
        for (const auto &m : menus) {
            GoodsCategory category(QString::fromUtf8(m.category), QString::fromLatin1(m.picture));
            // The tile carries the first letter of the category name, taken after decoding from
            // UTF-8 so that a Cyrillic letter stays whole.
            pictures.setPicture(QString::fromLatin1(m.picture), tile(m.colour, QString::fromUtf8(m.category).left(1)));
            for (const QString &name : m.goods) {
                const QString goodsCode = QString::number(code++);
                QMap<qint32, PriceVariant> prices;
                PriceVariant variant;
                variant.price = CashCurrency(9990);
                prices.insert(0, variant);
                ProductMatch match;
                match.goods = GoodsRecord(goodsCode, name, prices, PerCent(2000), 0, 0, QString::fromLatin1(m.picture));
                catalogue.addProduct(match);
                // The category holds just the code; the goods record itself sits in the catalogue
                // under the same code.
                category.addCode(goodsCode);
            }
            catalogue.addCategory(category);
        }
    }
    GoodsCatalogue catalogue;
    PictureStore pictures;
};

} // namespace screensample
