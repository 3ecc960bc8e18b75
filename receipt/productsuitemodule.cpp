/*
 * Turns a suite barcode into a process-wide list of goods lines and tracks which of them have been
 * registered. parseSuiteCode() replaces the list; nextUnregistered() then gives the same item
 * until markRegistered() ticks it off, and an empty code once all are done.
 */
#include "receipt/productsuitemodule.h"

#include "core/logwriter.h"

#include <QRegExp>

namespace {

const QString kCategory = QStringLiteral("ProductSuite");
const QString kFunction = QStringLiteral("ProductSuiteModule::parseSuiteCode");

QList<ProductSuiteItem> &suite()
{
    static QList<ProductSuiteItem> items;
    return items;
}

} // namespace

bool ProductSuiteModule::parseSuiteCode(const QString &code)
{
    logWarning(kCategory, QStringLiteral("checking %1 for productSuiteCode").arg(code), kFunction);
    QRegExp run(QStringLiteral("(\\d{2}\\d{10}\\d{5},\\d{5};)"));
    QStringList runs;
    int pos = 0;
    while ((pos = run.indexIn(code, pos)) >= 0) {
        runs.append(run.cap(1));
        pos += run.matchedLength();
    }
    // Gaps and stray characters are skipped by the search, so only the comparison with the joined
    // runs proves the whole code. An empty code passes and empties the list.
    if (runs.join(QString()) != code) {
        logWarning(kCategory, QStringLiteral("suiteBarcode is illegal"), kFunction);
        return false;
    }
    logWarning(kCategory, QStringLiteral("suiteBarcode is legal"), kFunction);
    QList<ProductSuiteItem> items;
    for (const QString &r : runs) {
        ProductSuiteItem item;
        item.code = r.mid(2, 10);
        while (item.code.startsWith(QLatin1Char('0')))
            item.code.remove(0, 1);
        const qint32 a = r.mid(12, 5).toInt();
        const qint32 b = r.mid(r.indexOf(QLatin1Char(',')) + 1, 5).toInt();
        // Equal halves are thousandths: 01500,01500 gives 1.5. Otherwise the first half counts
        // whole units: 00002,00000 gives 2000 thousandths.
        item.quantity = CashQuantity(a == b ? b : a * 1000);
        items.append(item);
    }
    suite() = items;
    return true;
}

int ProductSuiteModule::count()
{
    return suite().size();
}

void ProductSuiteModule::clear()
{
    suite().clear();
}

ProductSuiteItem ProductSuiteModule::nextUnregistered()
{
    for (const ProductSuiteItem &item : suite()) {
        if (!item.registered)
            return item;
    }
    return ProductSuiteItem();
}

void ProductSuiteModule::markRegistered(const ProductSuiteItem &item)
{
    for (ProductSuiteItem &entry : suite()) {
        // One entry per call, so two equal lines of a suite are ticked off one at a time.
        if (!entry.registered && entry.code == item.code && entry.quantity == item.quantity) {
            entry.registered = true;
            return;
        }
    }
}

QList<ProductSuiteItem> ProductSuiteModule::registeredItems()
{
    QList<ProductSuiteItem> out;
    for (const ProductSuiteItem &item : suite()) {
        if (item.registered)
            out.append(item);
    }
    return out;
}
