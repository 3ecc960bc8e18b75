/*
 * Checks the models behind the receipt screen: the receipt's lines, the configurable column proxy
 * over them, the one-row header with totals, and the one-row cashier display. ReceiptFixture
 * builds a three-line receipt and hands the line model a pointer to it, so tests change the
 * receipt directly and then call refresh() or reset() for the views to be told. The proxy takes
 * its columns from a settings text or from addColumn() and gets its values from the line model.
 * The header and cashier models likewise read through pointers set by setSources(), and show
 * nothing before that.
 */
#include "ui/models/chequeheadermodel.h"
#include "ui/models/chequeitemmodel.h"
#include "ui/models/chequeproxymodel.h"
#include "ui/models/chequeusermodel.h"

#include "core/cashierrecord.h"
#include "core/columnproxymodel.h"
#include "core/configfile.h"
#include "core/roundmethod.h"
#include "receipt/receipt.h"
#include "receipt/scannedcode.h"
#include "support/testsupport.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Prices are in kopecks and the VAT rate in hundredths of a percent, so 45000 reads as 450.00 and
// 2000 as 20.00. The texts go through fromUtf8 because the names are Cyrillic.
GoodsRecord goods(const char *code, const char *name, qint32 price, qint32 flags, qint32 vat)
{
    GoodsRecord g;
    g.code = QString::fromUtf8(code);
    g.name = QString::fromUtf8(name);
    g.price = CashCurrency(price);
    g.flags = flags;
    g.vatRate = PerCent(vat);
    return g;
}

// A weighed line, a line with a discount and VAT that a later correction line
// takes one piece back from.
class ReceiptFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Rounding is set before any amount is worked out, because the expected VAT depends on it:
        // 169.80 at 10% holds 15.436, shown as 15.44, and 89.90 holds 8.173, shown as 8.17.
        setRoundMethod(ROUND_45);
        // The fixture writes no such file beforehand, yet the restore has to succeed; the receipt
        // starts out empty and the lines below become rows 0 to 2.
        ASSERT_TRUE(receipt.restoreFromFile(dir.path() + QStringLiteral("/cheque")));
        const QDateTime now = QDateTime::currentDateTime();
        receipt.appendItem(ReceiptItem(goods("100", "Сыр весовой", 45000, GoodsRecord::WeightGoods, 2000),
                                       QStringLiteral("2100000012508"), QString(), CashQuantity(1250), 0, 1, now,
                                       QString()));
        ReceiptItem milk(goods("200", "Молоко 3,2%", 8990, 0, 1000), QStringLiteral("4600000000017"), QString(),
                         CashQuantity(2000), 0, 1, now, QStringLiteral("0104600000000017215abc"));
        // This flag is what makes the line read as corrected and take the alternate background; it
        // is set before appending, on the item that is passed to the receipt.
        milk.flags = ReceiptItem::TakenBack;
        receipt.appendItem(milk);
        // The quantity is given as a positive 1000, while the line model shows -1.000 for this
        // correction. Its amount still shows as a positive 89.90, and the receipt total subtracts
        // it.
        receipt.appendItem(ReceiptItem(milk.goods, QStringLiteral("4600000000017"), QString(), CashQuantity(1000), 1,
                                       1, now, QString()));
        DiscountShares shares;
        // Shares are keyed by row, so 1 is the milk line. Its 10.00 over two pieces lowers 179.80
        // to 169.80 and the price of one piece from 89.90 to 84.90.
        shares[1] = {DiscountShare{CashCurrency(1000), CashQuantity(2000), 7}};
        receipt.applyDiscountShares(CashCurrency(1000), shares);
        items.setReceipt(&receipt);
    }

    QVariant value(int row, int column, int role = Qt::DisplayRole) const
    {
        return items.data(items.index(row, column), role);
    }

    // Members are destroyed in reverse order: the model goes before the receipt it points to, and
    // the receipt before the directory its file path lies in.
    testsupport::ScratchDir dir;
    Receipt receipt{nullptr, 1, nullptr};
    ChequeItemModel items;
};

TEST_F(ReceiptFixture, EveryColumnShowsItsValueAlignmentAndHeader)
{
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    struct Column
    {
        const char *header;
        int alignment; // 0: none
        const char *rows[3];
    };
    // The order here is the model's column order, as the loop uses the array position as the
    // column number. The VAT amount is the part contained in the discounted sum: 562.50 * 20 / 120
    // = 93.75.
    const Column columns[] = {
        {"Код", left, {"100", "200", "200"}},
        {"Наименование", left, {"Сыр весовой", "Молоко 3,2%", "Молоко 3,2%"}},
        {"Цена", right, {"450.00", "89.90", "89.90"}},
        {"Цена со скидкой", right, {"450.00", "84.90", "89.90"}},
        {"Тип", 0, {"весовой", "штучный", "штучный"}},
        {"Кол-во", right, {"1.250", "2.000", "-1.000"}},
        {"Сумма", right, {"562.50", "179.80", "89.90"}},
        {"Сумма со скидкой", right, {"562.50", "169.80", "89.90"}},
        {"Ставка НДС", right, {"20.00", "10.00", "10.00"}},
        {"Сумма НДС", right, {"93.75", "15.44", "8.17"}},
        {"Скидка", right, {"0.00", "10.00", "0.00"}},
        {"Штрих-код", left, {"2100000012508", "4600000000017", "4600000000017"}},
        {"Акцизная марка", left, {"", "0104600000000017215abc", ""}},
        {"Операция", left, {"Продажа", "Скорректирован", "Коррекция"}},
    };
    // These are assertions because the loops below index the expected table with fixed bounds of
    // 14 and 3.
    ASSERT_EQ(items.columnCount(), 14);
    ASSERT_EQ(items.rowCount(), 3);
    for (int column = 0; column < 14; ++column) {
        const Column &c = columns[column];
        EXPECT_EQ(items.headerData(column, Qt::Horizontal).toString(), QString::fromUtf8(c.header)) << column;
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(value(row, column).toString(), QString::fromUtf8(c.rows[row])) << row << "," << column;
            EXPECT_EQ(value(row, column, Qt::EditRole), value(row, column)) << row << "," << column;
            const QVariant alignment = value(row, column, Qt::TextAlignmentRole);
            EXPECT_EQ(alignment.isValid(), c.alignment != 0) << column;
            if (c.alignment)
                EXPECT_EQ(alignment.toInt(), c.alignment) << column;
        }
    }
    // Past the fourteen columns and rows nothing is shown.
    EXPECT_FALSE(value(0, 14).isValid());
    EXPECT_FALSE(value(3, 0).isValid());
    EXPECT_FALSE(value(0, 0, Qt::ToolTipRole).isValid());
    // Only a repeat of the last header is ruled out here; what the model answers past its last
    // section is left open.
    EXPECT_FALSE(items.headerData(14, Qt::Horizontal).toString() == QStringLiteral("Операция"));
}

TEST_F(ReceiptFixture, CorrectionLinesAndTheLinesTheyCorrectGetTheAlternateBackground)
{
    const QBrush alternate = QGuiApplication::palette().brush(QPalette::Active, QPalette::AlternateBase);
    for (int column = 0; column < 14; ++column) {
        // An invalid value, not a plain brush, leaves the background of ordinary lines to the
        // view.
        EXPECT_FALSE(value(0, column, Qt::BackgroundRole).isValid()) << column;
        EXPECT_EQ(value(1, column, Qt::BackgroundRole).value<QBrush>(), alternate) << column;
        EXPECT_EQ(value(2, column, Qt::BackgroundRole).value<QBrush>(), alternate) << column;
    }
}

// What the views are told, in order: "changed 0-2", "added 3-3", "reset".
QStringList toldOf(ChequeItemModel &items, const std::function<void()> &change)
{
    QStringList told;
    // The connections are kept so that they can be undone at the end. They are live during the
    // change as well as the refresh, so a signal sent by either one ends up in the list.
    const QMetaObject::Connection connections[] = {
        QObject::connect(&items, &QAbstractItemModel::dataChanged,
                         [&told](const QModelIndex &from, const QModelIndex &to) {
                             told << QStringLiteral("changed %1-%2 columns %3-%4")
                                         .arg(from.row())
                                         .arg(to.row())
                                         .arg(from.column())
                                         .arg(to.column());
                         }),
        QObject::connect(&items, &QAbstractItemModel::rowsInserted,
                         [&told](const QModelIndex &, int first, int last) {
                             told << QStringLiteral("added %1-%2").arg(first).arg(last);
                         }),
        QObject::connect(&items, &QAbstractItemModel::modelReset, [&told] { told << QStringLiteral("reset"); }),
    };
    change();
    items.refresh();
    // The lambdas hold a reference to the local list. Left connected, they would write to a dead
    // object the next time the model sends a signal, and this helper runs several times on one
    // model.
    for (const auto &c : connections)
        QObject::disconnect(c);
    return told;
}

TEST_F(ReceiptFixture, ARefreshTellsTheViewsWhichLinesWereAddedOrChanged)
{
    const QDateTime now = QDateTime::currentDateTime();
    const auto bread = [&] {
        return ReceiptItem(goods("300", "Хлеб", 4500, 0, 1000), QString(), QString(), CashQuantity(1000), 0, 1, now,
                           QString());
    };
    // Gives each present line its own share and passes their sum as the receipt discount: with
    // four lines and 100 kopecks, four shares of 1.00 and a total of 4.00.
    const auto discountOnAll = [&](qint32 kopecks) {
        DiscountShares shares;
        for (int i = 0; i < receipt.itemCount(); ++i)
            shares[i] = {DiscountShare{CashCurrency(kopecks), CashQuantity(1000), 7}};
        receipt.applyDiscountShares(CashCurrency(kopecks * receipt.itemCount()), shares);
    };
    struct Step
    {
        const char *what;
        std::function<void()> change;
        QStringList told;
        int rows;
    };
    // The steps run in order on one receipt, so each row count builds on the step before and the
    // order must not change. A refresh with nothing changed is expected to send no signal at all.
    const Step steps[] = {
        {"nothing changed", [] {}, {}, 3},
        {"a line added", [&] { receipt.appendItem(bread()); }, {QStringLiteral("added 3-3")}, 4},
        {"every line repriced, then a line added",
         [&] {
             // The discount comes before the append and so covers rows 0 to 3 only. Row 4 is new
             // and must be told as added, not as changed too.
             discountOnAll(100);
             receipt.appendItem(bread());
         },
         {QStringLiteral("changed 0-3 columns 0-13"), QStringLiteral("added 4-4")},
         5},
        {"two lines added at once",
         [&] {
             // Two appends before one refresh are told as a single range, 5-6, not as two
             // insertions.
             receipt.appendItem(bread());
             receipt.appendItem(bread());
         },
         {QStringLiteral("added 5-6")},
         7},
        {"the receipt emptied", [&] { receipt.reset(); }, {QStringLiteral("reset")}, 0},
        {"a line on the empty receipt", [&] { receipt.appendItem(bread()); }, {QStringLiteral("added 0-0")}, 1},
    };
    for (const Step &step : steps) {
        EXPECT_EQ(toldOf(items, step.change), step.told) << step.what;
        EXPECT_EQ(items.rowCount(), step.rows) << step.what;
        // The model and the receipt must agree after each refresh; a wrong count would leave views
        // with rows that do not exist or miss some that do.
        EXPECT_EQ(items.rowCount(), receipt.itemCount()) << step.what;
    }
    // Every value told as changed reads as the receipt holds it now.
    ASSERT_EQ(items.rowCount(), 1);
    // Row 0 held the cheese when the test began, so this also shows that nothing of the emptied
    // receipt is kept.
    EXPECT_EQ(value(0, ChequeItemModel::Description).toString(), QStringLiteral("Хлеб"));
}

TEST_F(ReceiptFixture, TheRepricedLinesAreTheChangedOnes)
{
    // The discount moved from the second line to the third: those two are
    // told of, and read with their new amounts.
    DiscountShares shares;
    // Row 1 is missing from the new shares and so loses its old discount: applying shares replaces
    // the earlier ones, it does not add to them. Row 1 returns to 179.80 and row 2 drops from
    // 89.90 to 69.90.
    shares[2] = {DiscountShare{CashCurrency(2000), CashQuantity(1000), 7}};
    const QStringList told = toldOf(items, [&] { receipt.applyDiscountShares(CashCurrency(2000), shares); });
    EXPECT_EQ(told, QStringList{QStringLiteral("changed 1-2 columns 0-13")});
    EXPECT_EQ(value(1, ChequeItemModel::TotalDiscounted).toString(), QStringLiteral("179.80"));
    EXPECT_EQ(value(2, ChequeItemModel::TotalDiscounted).toString(), QStringLiteral("69.90"));
}

TEST(ChequeItemModel, WithoutAReceiptHasNoRows)
{
    ChequeItemModel items;
    EXPECT_EQ(items.rowCount(), 0);
    EXPECT_EQ(items.columnCount(), 14);
    // With no rows, index(0, 0) is itself invalid, so data() has to cope with an invalid index
    // while it has no receipt.
    EXPECT_FALSE(items.data(items.index(0, 0)).isValid());
}

// The receipt view's columns from a settings text.
QStringList shownHeaders(const QByteArray &settings, ChequeProxyModel &proxy, const testsupport::ScratchDir &dir)
{
    // The same file is overwritten for each settings text. The config object lives only in this
    // function, and the headers are read from the proxy after its columns have been added.
    const QString path = dir.file(QStringLiteral("config.ini"));
    testsupport::writeAll(path, settings);
    ConfigFile config(QStringLiteral("UTF-8"));
    config.init(path);
    addColumnsFromSettings(config, QStringLiteral("CHEQUEVIEWMODEL"), proxy);
    QStringList headers;
    for (int i = 0; i < proxy.columnCount(); ++i)
        headers << proxy.headerData(i, Qt::Horizontal).toString();
    return headers;
}

TEST_F(ReceiptFixture, TheProxyShowsTheColumnsTheSettingsName)
{
    struct Case
    {
        const char *settings;
        QStringList headers;
    };
    // A missing group and an empty one differ: without the group the five default columns appear,
    // while a group with no fields gives no columns. An entry is a keyword, then an optional
    // header; spaces around the header are trimmed and a third part is ignored. An entry with an
    // empty keyword, such as " , ", adds nothing.
    const Case cases[] = {
        {"[CASH]\nNumber=1\n", {"Код", "Наименование", "Цена", "Кол-во", "Сумма"}},
        {"[CHEQUEVIEWMODEL]\n", {}},
        {"[CHEQUEVIEWMODEL]\nField3=CHKQTY\n", {"Кол-во"}},
        // A lower-case keyword and an unknown word add nothing; the rest close up.
        {"[CHEQUEVIEWMODEL]\nField0=KEYCODE\nField1=description\nField2=PRICE\nField4=CHKOPER, Что\n",
         {"Код", "Что"}},
        {"[CHEQUEVIEWMODEL]\nField0=KEYCODE, Артикул товара , лишнее\n", {"Артикул товара"}},
        {"[CHEQUEVIEWMODEL]\nField0=DESCRIPTION\nField1= , \nField2=BARCODE,Штрих\n", {"Наименование", "Штрих"}},
    };
    for (const Case &c : cases) {
        // Each case gets its own proxy, so columns from one settings text cannot carry over into
        // the next.
        ChequeProxyModel proxy;
        proxy.setSourceModel(&items);
        EXPECT_EQ(shownHeaders(c.settings, proxy, dir), c.headers) << c.settings;
    }
}

TEST_F(ReceiptFixture, AKeywordShownTwiceMapsBackToItsLaterColumn)
{
    ChequeProxyModel proxy;
    proxy.setSourceModel(&items);
    EXPECT_EQ(shownHeaders("[CHEQUEVIEWMODEL]\nField0=CHKQTY\nField1=DESCRIPTION, Товар\nField2=CHKQTY, Количество\n",
                           proxy, dir),
              (QStringList{"Кол-во", "Товар", "Количество"}));
    // Two proxy columns, 0 and 2, show the quantity, but a source index can map to only one of
    // them, and the later one wins. In the other direction both lead to the same source column.
    EXPECT_EQ(proxy.mapFromSource(items.index(2, ChequeItemModel::Quantity)), proxy.index(2, 2));
    EXPECT_EQ(proxy.mapToSource(proxy.index(2, 0)), items.index(2, ChequeItemModel::Quantity));
    // A source column that is not shown and a proxy column past the last one both map to an
    // invalid index.
    EXPECT_FALSE(proxy.mapFromSource(items.index(0, ChequeItemModel::KeyCode)).isValid());
    EXPECT_FALSE(proxy.mapToSource(proxy.index(0, 3)).isValid());
    // Values, alignment and background are those of the line model.
    EXPECT_EQ(proxy.data(proxy.index(2, 0)).toString(), QStringLiteral("-1.000"));
    EXPECT_EQ(proxy.data(proxy.index(1, 1)).toString(), QStringLiteral("Молоко 3,2%"));
    EXPECT_EQ(proxy.data(proxy.index(0, 2), Qt::TextAlignmentRole), value(0, ChequeItemModel::Quantity, Qt::TextAlignmentRole));
    EXPECT_EQ(proxy.data(proxy.index(2, 1), Qt::BackgroundRole), value(2, 1, Qt::BackgroundRole));
    EXPECT_EQ(proxy.rowCount(), 3);
    // The lines can be selected but not edited, although the line model answers the edit role.
    EXPECT_EQ(proxy.flags(proxy.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // The configured text is for display only; the rows are numbered from 1.
    EXPECT_NE(proxy.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Товар"));
    EXPECT_EQ(proxy.headerData(0, Qt::Vertical).toInt(), 1);
    // Width templates and stretch of the keyword table.
    EXPECT_EQ(proxy.columnWidthTemplate(0), QStringLiteral("00.000"));
    EXPECT_EQ(proxy.columnStretch(1), 8);
    EXPECT_EQ(proxy.columnStretch(2), 1);
    EXPECT_EQ(proxy.columnText(1), QStringLiteral("Товар"));
    // Column 0 has no text of its own in the settings, so this is empty, while its header "Кол-во"
    // comes from the line model.
    EXPECT_EQ(proxy.columnText(0), QString());
}

TEST_F(ReceiptFixture, TheProxyFollowsAResetOfTheLines)
{
    ChequeProxyModel proxy;
    proxy.setSourceModel(&items);
    proxy.addColumn(QStringLiteral("BARCODE"), QString());
    EXPECT_EQ(proxy.columnWidthTemplate(0), QString(14, QLatin1Char('0')));
    // addColumn returns the number of columns after the call. BARCODE made it 1, and the refused
    // keyword leaves it at 1.
    EXPECT_EQ(proxy.addColumn(QStringLiteral("MARK"), QString()), 1) << "the mark column has no keyword";
    receipt.appendItem(ReceiptItem(goods("300", "Хлеб", 4500, 0, 1000), QString(), QString(), CashQuantity(1000), 0,
                                   1, QDateTime::currentDateTime(), QString()));
    int resets = 0;
    QObject::connect(&proxy, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    // The proxy has to pass on the reset of its source exactly once; a view on the proxy would
    // otherwise keep the old three rows.
    items.reset();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(proxy.rowCount(), 4);
    EXPECT_EQ(proxy.data(proxy.index(3, 0)).toString(), QString());
}

TEST_F(ReceiptFixture, TheHeaderModelShowsTheEngineValues)
{
    ChequeHeaderModel header;
    CashQuantity pending(2500);
    ScannedCode code;
    code.setText(QStringLiteral("4600000000017"));
    QString info;
    // Captures the model by reference and queries it on each call, so the same helper serves after
    // every change of the sources below.
    const auto text = [&header](int column) { return header.data(header.index(0, column)); };
    // Nothing before the engine has set the receipt, the code and quantity included.
    header.setSources(nullptr, &pending, &code, &info);
    for (int column = 0; column < 7; ++column)
        EXPECT_FALSE(text(column).isValid()) << column;

    header.setSources(&receipt, &pending, &code, &info);
    EXPECT_EQ(header.rowCount(), 1);
    EXPECT_EQ(header.columnCount(), 7);
    // The total is 562.50 + 179.80 - 89.90 = 652.40, with the correction line subtracted. Less the
    // 10.00 discount, 642.40 is due. The quantity 2.500 is the pending one, not that of a line.
    const char *const expected[] = {"4600000000017", "", "2.500", "652.40", "10.00", "642.40", "Чек продажи"};
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(text(column).toString(), QString::fromUtf8(expected[column])) << column;
    EXPECT_EQ(header.data(header.index(0, 5), Qt::EditRole).toString(), QStringLiteral("642.40"));
    EXPECT_FALSE(header.data(header.index(0, 5), Qt::ToolTipRole).isValid());
    EXPECT_FALSE(text(7).isValid());

    // The info column is the engine's text as it stands, whatever it holds.
    for (const char *engineText : {"Коррекция", "Возврат продажи", "Не найден", "Карта", "200", ""}) {
        // The text is changed in place without another setSources(), so the model must read
        // through its pointer on each query.
        info = QString::fromUtf8(engineText);
        EXPECT_EQ(text(1).toString(), info);
    }
    // Columns 0 to 2 stay empty without their source.
    header.setSources(&receipt, nullptr, nullptr, nullptr);
    for (int column = 0; column < 3; ++column)
        EXPECT_FALSE(text(column).isValid()) << column;
    // The amounts need only the receipt and stay when the other three sources are null.
    EXPECT_EQ(text(3).toString(), QStringLiteral("652.40"));
}

TEST_F(ReceiptFixture, ADiscountAboveTheTotalLeavesNothingDue)
{
    // No line has a share here, only the receipt as a whole. The discount is shown in full as
    // 1000.00, but 652.40 - 1000.00 is held at zero, not shown as negative.
    receipt.applyDiscountShares(CashCurrency(100000), DiscountShares());
    ChequeHeaderModel header;
    header.setSources(&receipt, nullptr, nullptr, nullptr);
    EXPECT_EQ(header.data(header.index(0, 4)).toString(), QStringLiteral("1000.00"));
    EXPECT_EQ(header.data(header.index(0, 5)).toString(), QStringLiteral("0.00"));
}

TEST(ChequeUserModel, ShowsTheRightsTitleAndTheCashierNameWithoutHeaders)
{
    ChequeUserModel user;
    const auto text = [&user](int column) { return user.data(user.index(0, column)); };
    // Before setSources() both pointers are unset, and the columns must be invalid rather than
    // empty text.
    EXPECT_FALSE(text(0).isValid());
    EXPECT_FALSE(text(1).isValid());
    CashierRecord cashier(QStringLiteral("Иванова Мария"), 7, QString());
    QString title = QStringLiteral("Старший кассир");
    user.setSources(&cashier, &title);
    EXPECT_EQ(user.rowCount(), 1);
    EXPECT_EQ(user.columnCount(), 2);
    EXPECT_EQ(text(0).toString(), title);
    EXPECT_EQ(text(1).toString(), cashier.name);
    EXPECT_EQ(user.data(user.index(0, 1), Qt::EditRole).toString(), cashier.name);
    EXPECT_FALSE(user.data(user.index(0, 1), Qt::DecorationRole).isValid());
    // Read on every query: a new login shows without new sources.
    cashier.name = QStringLiteral("Петров Пётр");
    EXPECT_EQ(text(1).toString(), cashier.name);
    for (int section = 0; section < 2; ++section) {
        // Both orientations are invalid, so the section numbers that Qt's base model would supply
        // do not show up either.
        EXPECT_FALSE(user.headerData(section, Qt::Horizontal).isValid());
        EXPECT_FALSE(user.headerData(section, Qt::Vertical).isValid());
    }
}

} // namespace
