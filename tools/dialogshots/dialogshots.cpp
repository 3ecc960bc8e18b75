// Shows each cashier dialog in its usual and touch layouts with sample goods
// and saves what it draws as "<name>.png" into the folder given as the first
// argument. Run it under a real X server (xvfb-run) to see the real fonts.

#include "core/hotkeys.h"
#include "receipt/goodscatalogue.h"
#include "ui/dialogs/agerestrictionwidget.h"
#include "ui/dialogs/favoriteswidget.h"
#include "ui/dialogs/localdate.h"
#include "ui/dialogs/productmarkwidget.h"
#include "ui/dialogs/productmarkwidget_touchscreen.h"
#include "ui/dialogs/referencefooter.h"
#include "ui/dialogs/referenceheader.h"
#include "ui/dialogs/referencewidget.h"
#include "ui/dialogs/salepricewidget.h"
#include "ui/dialogs/saleretcloserecwidget.h"
#include "ui/dialogs/salereturnpricewidget.h"
#include "ui/models/referencemodel.h"
#include "ui/models/referenceproxymodel.h"
#include "ui/widgets/popupadd.h"

#include "screencamera/screencamera.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QTableView>
#include <QTextStream>

#include <memory>

namespace {

// Set during static initialisation, before main creates the QApplication, so screenSize() has to
// work without one.
const QSize kScreen = ScreenCamera::screenSize();


// The charged and the shown price are separate, so a sample can make them differ; the minimum
// price is always 0.
PriceVariant variant(qint32 price, qint32 shown)
{
    PriceVariant v;
    v.price = CashCurrency(price);
    v.minimumPrice = CashCurrency(0);
    v.shownPrice = CashCurrency(shown);
    return v;
}

// Makes a product with a single price variant, stored under key 0. The literals are decoded as
// UTF-8 explicitly because the names are Cyrillic.
GoodsRecord goods(const char *code, const char *name, qint32 price, qint32 flags = 0)
{
    return GoodsRecord(QString::fromUtf8(code), QString::fromUtf8(name), {{0, variant(price, price)}},
                       PerCent(2000), flags, 0, QString());
}

// Mixes plain, weighed and age-restricted goods, so that one list covers several kinds of row.
// Each call builds a new list; main uses one for the reference and another for the favourites.
QList<ProductMatch> sampleResult()
{
    const GoodsRecord list[] = {
        goods("000123", "Хлеб Бородинский нарезной", 4590),
        goods("004518", "Молоко ультрапастеризованное 3,2% 1 л", 8900),
        goods("010777", "Яблоки Гренни Смит", 15990, GoodsRecord::WeightGoods),
        goods("020301", "Сыр Российский весовой", 45000, GoodsRecord::WeightGoods),
        goods("031415", "Кофе зерновой «Арабика» 1 кг", 120000),
        goods("040404", "Вино красное сухое 0,75 л", 69900, GoodsRecord::AgeRestricted),
    };
    QList<ProductMatch> result;
    for (const GoodsRecord &g : list)
        result.append(ProductMatch(g, CashQuantity(0), CashCurrency(0), CashCurrency(0), CashQuantity(1000)));
    return result;
}

} // namespace

// A failed shot does not stop the run: the other dialogs are still drawn, and the exit code is 1
// if any shot failed.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The default folder is relative to the working directory. It is created before the camera is
    // given its path.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots/dialogs");
    QDir().mkpath(folder);
    ScreenCamera camera(folder);
    hotkeyDefaults();
    bool ok = true;

    // The model gets a pointer to this list, so the list must outlive it. Being declared first, it
    // is destroyed last.
    QList<ProductMatch> results = sampleResult();
    ReferenceModel model;
    model.setResultList(&results);
    ReferenceProxyModel proxy;
    proxy.setSourceModel(&model);
    for (const QString &keyword : proxy.defaultKeywords())
        proxy.addColumn(keyword, QString());

    for (bool touch : {false, true}) {
        ReferenceWidget reference(nullptr, touch);
        reference.setModels(&model, &proxy);
        reference.initReference(15230, CashCurrency(31280));
        reference.header()->lineEdit()->setText(QStringLiteral("мол"));
        reference.footer()->setSearchText(QStringLiteral("мол"));
        // The proxy serves both passes of the loop, so it is reset again for each new widget.
        proxy.reset();
        reference.setReferenceSearchResult(0, CashQuantity(2000));
        reference.slotDown();
        QList<QWidget *> popups;
        if (touch) {
            reference.resize(kScreen);
            reference.show();
            // Lets Qt handle the pending show and layout events first, so that the popup is worked
            // out from a table that already has its final geometry.
            QApplication::processEvents();
            reference.currentChanged(reference.table()->currentIndex());
            popups << reference.popupAdd();
        }
        // The &= operator does not short-circuit as && would, so the shot is taken even when an
        // earlier one has failed.
        ok &= camera.shoot(touch ? QStringLiteral("reference_touch") : QStringLiteral("reference_usual"), reference,
                           popups);
        reference.deactivate();
    }

    // Built by hand because goods() gives only one price. Of the three variants here, the last is
    // charged at 100000 but shown as 90000.
    const GoodsRecord coffee(QStringLiteral("031415"), QStringLiteral("Кофе зерновой «Арабика» 1 кг"),
                             {{0, variant(120000, 120000)}, {1, variant(110000, 110000)}, {2, variant(100000, 90000)}},
                             PerCent(2000), 0, 0, QString());
    for (bool touch : {false, true}) {
        const QString layout = touch ? QStringLiteral("_touch") : QStringLiteral("_usual");
        SalePriceWidget price(nullptr, touch);
        price.setProduct(coffee);
        price.slotNext();
        ok &= camera.shoot(QStringLiteral("saleprice") + layout, price);

        SaleReturnPriceWidget returnPrice(nullptr, touch);
        returnPrice.setProduct(goods("020301", "Сыр Российский весовой", 45000, GoodsRecord::WeightGoods));
        returnPrice.priceLine()->setText(QStringLiteral("439,90"));
        ok &= camera.shoot(QStringLiteral("salereturnprice") + layout, returnPrice);

        SaleRetCloseRecWidget refund(nullptr, touch);
        refund.setRefund(CashCurrency(135980), QStringLiteral("Для печати чека возврата продажи нажмите ИТОГ"), touch);
        ok &= camera.shoot(QStringLiteral("saleretclose") + layout, refund);

        FavoritesWidget favourites(nullptr, touch);
        QList<QPair<QString, QString>> list;
        for (const ProductMatch &m : sampleResult())
            list.append({m.goods.code, m.goods.name});
        // Adds nine made-up products to the six samples, 15 in all. The number is padded to four
        // digits, so i = 7 gives the code "050007".
        for (int i = 1; i <= 9; ++i)
            list.append({QStringLiteral("05%1").arg(i, 4, 10, QLatin1Char('0')),
                         QStringLiteral("Пирожок с капустой, вид %1").arg(i)});
        favourites.setProducts(list);
        favourites.slotNext();
        ok &= camera.shoot(QStringLiteral("favorites") + layout, favourites);

        // Held through the base type, so the setup and the shot below are written once for both
        // layouts.
        std::unique_ptr<ProductMarkWidget> mark;
        if (touch)
            mark = std::make_unique<ProductMarkWidget_TouchScreen>();
        else
            mark = std::make_unique<ProductMarkWidget>();
        mark->setTitle(QStringLiteral("Продажа маркированного товара"));
        mark->setPrompt(QStringLiteral("Считайте марку товара"));
        // The pattern wants 01, fourteen digits, 21 and thirteen more characters. The text scanned
        // below stops after the fourteen digits, so it does not match the whole pattern.
        mark->setMarkPattern(QStringLiteral("01\\d{14}21.{13}"));
        mark->slotScanner(QStringLiteral("0104600000000017"));
        ok &= camera.shoot(QStringLiteral("productmark") + layout, *mark);
    }
    {
        AgeRestrictionWidget age;
        // Fixes the current date, so the picture does not change with the day of the run. The
        // source stays installed for the rest of the program.
        LocalDate::setSource([] { return QDate(2026, 12, 28); });
        age.setRequest(QStringLiteral("Вино красное сухое 0,75 л"));
        ok &= camera.shoot(QStringLiteral("agerestriction"), age);
        // The same widget is shot twice: the second picture shows the earlier request together
        // with this message.
        age.setQrText(QStringLiteral("Возраст не подтверждён.\nСчитайте QR код ещё раз или проверьте документы."));
        ok &= camera.shoot(QStringLiteral("agerestriction_refused"), age);
    }
    return ok ? 0 : 1;
}
