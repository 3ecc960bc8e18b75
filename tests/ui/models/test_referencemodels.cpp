/*
 * Checks the product reference list: ReferenceModel, which turns product matches into eight
 * columns, and ReferenceProxyModel, which picks, orders and renames those columns from settings.
 * The fixture owns the result list and the model only points to it, so a test can change the list
 * and see the next query follow. The proxy tests write a settings text to a scratch file, read it
 * through ConfigFile and compare the resulting headers. The last test sets this proxy beside the
 * receipt proxy, because their header rules differ on purpose in what each role answers.
 */
#include "ui/models/chequeitemmodel.h"
#include "ui/models/chequeproxymodel.h"
#include "ui/models/referencemodel.h"
#include "ui/models/referenceproxymodel.h"

#include "core/configfile.h"
#include "support/testsupport.h"
#include "ui/dialogs/cataloguefixture.h"

#include <gtest/gtest.h>

namespace {

// The combined flags are compared as int, the form in which the alignment role is read back below.
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;

// A weighed product with sold figures, and a piece product as the catalogue
// gives it (no sold figures).
class ReferenceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sold figures are quantity, total and discounts: 2.500 at 450.00 gives 1125.00, with
        // 12.50 in discounts. The last quantity, 1000, appears in none of the model's columns.
        results.append(ProductMatch(cataloguefixture::cheese(), CashQuantity(2500), CashCurrency(112500),
                                    CashCurrency(1250), CashQuantity(1000)));
        results.append(cataloguefixture::matches({cataloguefixture::bread()}).first());
        model.setResultList(&results);
    }

    QVariant value(int row, int column, int role = Qt::DisplayRole) const
    {
        return model.data(model.index(row, column), role);
    }

    // The reference view's header texts after reading a settings text.
    QStringList shownHeaders(const QByteArray &settings, ReferenceProxyModel &proxy)
    {
        // Each call overwrites the same file, then loads it into a new ConfigFile, so no setting
        // remains from an earlier text.
        const QString path = dir.file(QStringLiteral("config.ini"));
        testsupport::writeAll(path, settings);
        ConfigFile config(QStringLiteral("UTF-8"));
        config.init(path);
        addColumnsFromSettings(config, QStringLiteral("REFERENCEVIEWMODEL"), proxy);
        QStringList headers;
        for (int i = 0; i < proxy.columnCount(); ++i)
            headers << proxy.headerData(i, Qt::Horizontal).toString();
        return headers;
    }

    testsupport::ScratchDir dir;
    // Declared before the model, and so destroyed after it, because the model keeps a pointer to
    // this list.
    QList<ProductMatch> results;
    ReferenceModel model;
};

TEST_F(ReferenceFixture, EveryColumnHasItsValueAlignmentAndHeader)
{
    struct Case
    {
        int column;
        const char *header;
        const char *weighed;
        const char *piece;
        int alignment;
    };
    // The columns are named by the model's enum, so the order of these entries does not matter. An
    // alignment of 0 means that the model must give none.
    const Case cases[] = {
        {ReferenceModel::KeyCode, "Код", "2002", "1001", kLeft},
        {ReferenceModel::Description, "Наименование", "Сыр Российский весовой", "Хлеб Бородинский", kLeft},
        {ReferenceModel::UnitPrice, "Цена", "450.00", "45.90", kRight},
        {ReferenceModel::Flags, "Тип", "весовой", "штучный", 0},
        {ReferenceModel::VatRate, "НДС", "20.00", "10.00", kRight},
        {ReferenceModel::SoldQty, "Продано", "2.500", "0.000", kRight},
        {ReferenceModel::SoldTotal, "Сумма", "1125.00", "0.00", kRight},
        {ReferenceModel::DscntTotal, "Сумма скидок", "12.50", "0.00", kRight},
    };
    // Checked first because value() on a missing row or column would only give empty texts and a
    // long run of unclear failures.
    ASSERT_EQ(model.columnCount(), 8);
    ASSERT_EQ(model.rowCount(), 2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(model.headerData(c.column, Qt::Horizontal).toString(), QString::fromUtf8(c.header));
        EXPECT_EQ(value(0, c.column).toString(), QString::fromUtf8(c.weighed));
        EXPECT_EQ(value(1, c.column).toString(), QString::fromUtf8(c.piece));
        EXPECT_EQ(value(1, c.column, Qt::EditRole).toString(), QString::fromUtf8(c.piece));
        const QVariant alignment = value(0, c.column, Qt::TextAlignmentRole);
        if (c.alignment)
            EXPECT_EQ(alignment.toInt(), c.alignment);
        else
            EXPECT_FALSE(alignment.isValid()) << "the type column leaves the alignment to the view";
        EXPECT_FALSE(value(0, c.column, Qt::BackgroundRole).isValid()) << "no row colouring";
        EXPECT_FALSE(value(0, c.column, Qt::ToolTipRole).isValid());
        EXPECT_EQ(model.flags(model.index(0, c.column)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toInt(), 1) << "rows are numbered from 1";
}

TEST_F(ReferenceFixture, WithoutAListOrARowThereIsNothingToShow)
{
    ReferenceModel empty;
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_EQ(empty.columnCount(), 8);
    EXPECT_FALSE(empty.data(empty.index(0, 0)).isValid());

    // A list with no entries behaves like no list at all: no rows, and no special case for the
    // caller.
    QList<ProductMatch> none;
    empty.setResultList(&none);
    EXPECT_EQ(empty.rowCount(), 0);

    EXPECT_FALSE(value(2, 0).isValid()) << "a row past the list";
    EXPECT_FALSE(model.data(QModelIndex()).isValid());
    // The list is read on every query: the engine replaces it in place.
    results.removeFirst();
    // The model was not told of the removal, yet it already has one row, and row 0 is now the
    // bread. A cached row count or a copied list would fail here.
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(value(0, ReferenceModel::KeyCode).toString(), QStringLiteral("1001"));
}

TEST_F(ReferenceFixture, TheProxyShowsTheColumnsTheSettingsName)
{
    struct Case
    {
        const char *settings;
        QStringList headers;
    };
    // As with the receipt view, a missing group gives default columns, four of them here, and an
    // empty group gives none. The keyword for the price is UNITPRICE, so PRICE is skipped as
    // unknown. A product column may be named twice, each time with its own header.
    const Case cases[] = {
        {"[CASH]\nNumber=1\n", {"Код", "Наименование", "Цена", "Тип"}},
        {"[REFERENCEVIEWMODEL]\n", {}},
        // A lower-case keyword and an unknown word add nothing; the rest close up.
        {"[REFERENCEVIEWMODEL]\nField0=keycode\nField1=DESCRIPTION\nField2=PRICE\nField4=SOLDQTY, Продано шт\n",
         {"Наименование", "Продано шт"}},
        // Only the first two parts count.
        {"[REFERENCEVIEWMODEL]\nField0=VATRATE, Ставка , лишнее\nField1=DSCNTTOTAL\n", {"Ставка", "Сумма скидок"}},
        {"[REFERENCEVIEWMODEL]\nField0=UNITPRICE\nField1=SOLDTOTAL\nField2=UNITPRICE,Ещё цена\n",
         {"Цена", "Сумма", "Ещё цена"}},
    };
    for (const Case &c : cases) {
        // A new proxy per case keeps the columns of the previous settings out of the result.
        ReferenceProxyModel proxy;
        proxy.setSourceModel(&model);
        EXPECT_EQ(shownHeaders(c.settings, proxy), c.headers) << c.settings;
    }
}

TEST_F(ReferenceFixture, TheProxyMapsColumnsAndKeepsTheirWidthTemplates)
{
    ReferenceProxyModel proxy;
    proxy.setSourceModel(&model);
    // Asserted, because the checks below rely on these four positions: the name at 0 and 2, the
    // type at 1 and the sold quantity at 3.
    ASSERT_EQ(shownHeaders("[REFERENCEVIEWMODEL]\nField0=DESCRIPTION\nField1=FLAGS\nField2=DESCRIPTION, Товар\n"
                           "Field3=SOLDQTY\n",
                           proxy),
              QStringList({"Наименование", "Тип", "Товар", "Продано"}));
    EXPECT_EQ(proxy.rowCount(), 2);
    EXPECT_EQ(proxy.data(proxy.index(1, 0)).toString(), QStringLiteral("Хлеб Бородинский"));
    EXPECT_EQ(proxy.data(proxy.index(0, 1)).toString(), QStringLiteral("весовой"));
    EXPECT_EQ(proxy.data(proxy.index(0, 3), Qt::TextAlignmentRole).toInt(), kRight);
    // The name shown twice maps back to its later place.
    EXPECT_EQ(proxy.mapFromSource(model.index(1, ReferenceModel::Description)), proxy.index(1, 2));
    // Column 0 still leads to the name in the source, even though the name maps back to column 2.
    EXPECT_EQ(proxy.mapToSource(proxy.index(1, 0)), model.index(1, ReferenceModel::Description));
    EXPECT_FALSE(proxy.mapFromSource(model.index(0, ReferenceModel::KeyCode)).isValid());
    // The proxy has columns 0 to 3, so index 4 is already invalid and stays so when mapped.
    EXPECT_FALSE(proxy.mapToSource(proxy.index(0, 4)).isValid());

    struct Template
    {
        const char *keyword;
        QString widthTemplate;
        int stretch;
    };
    const Template templates[] = {
        {"KEYCODE", QStringLiteral("000000"), 1},      {"DESCRIPTION", QString(17, QLatin1Char('X')), 8},
        {"UNITPRICE", QStringLiteral("0000.00"), 1},   {"FLAGS", QStringLiteral("XXXXXXX"), 1},
        {"VATRATE", QStringLiteral("00.00"), 1},       {"SOLDQTY", QStringLiteral("0000.000"), 1},
        {"SOLDTOTAL", QStringLiteral("00000.00"), 1},  {"DSCNTTOTAL", QStringLiteral("0000.00"), 1},
    };
    // No source model is set: width templates and stretch belong to the keyword itself and must be
    // available without any data.
    ReferenceProxyModel all;
    for (const Template &t : templates) {
        // addColumn returns the new column count, so one less is the position of the column just
        // added: the first call returns 1 for column 0.
        const int shown = all.addColumn(QString::fromLatin1(t.keyword), QString()) - 1;
        EXPECT_EQ(all.columnWidthTemplate(shown), t.widthTemplate) << t.keyword;
        EXPECT_EQ(all.columnStretch(shown), t.stretch) << t.keyword;
    }
    // All eight reference keywords are in by now, and a refused one leaves the count unchanged at
    // 8.
    EXPECT_EQ(all.addColumn(QStringLiteral("CHKQTY"), QString()), 8) << "a receipt keyword is not a reference one";
}

// The reference proxy answers every role of a section with its configured
// text and asks the source for the same role otherwise; the receipt proxy
// answers only the display role and leaves the rest to the platform.
TEST_F(ReferenceFixture, TheHeaderRuleDiffersFromTheReceiptProxys)
{
    ReferenceProxyModel reference;
    reference.setSourceModel(&model);
    reference.addColumn(QStringLiteral("DESCRIPTION"), QStringLiteral("Товар"));
    reference.addColumn(QStringLiteral("KEYCODE"), QString());

    ChequeItemModel items;
    ChequeProxyModel cheque;
    cheque.setSourceModel(&items);
    cheque.addColumn(QStringLiteral("DESCRIPTION"), QStringLiteral("Товар"));
    cheque.addColumn(QStringLiteral("KEYCODE"), QString());

    // The casts give both pointers the common base type, which the braced list needs to deduce its
    // element type.
    for (ColumnProxyModel *proxy : {static_cast<ColumnProxyModel *>(&reference), static_cast<ColumnProxyModel *>(&cheque)}) {
        EXPECT_EQ(proxy->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Товар"));
        EXPECT_EQ(proxy->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Код"));
    }
    for (int role : {int(Qt::ToolTipRole), int(Qt::EditRole), int(Qt::TextAlignmentRole)}) {
        EXPECT_EQ(reference.headerData(0, Qt::Horizontal, role).toString(), QStringLiteral("Товар")) << role;
        // Only the configured text is ruled out for the receipt proxy, since what it does answer
        // for these roles is left to Qt.
        EXPECT_NE(cheque.headerData(0, Qt::Horizontal, role).toString(), QStringLiteral("Товар")) << role;
        // Without a configured text the source answers the same role.
        EXPECT_EQ(reference.headerData(1, Qt::Horizontal, role), model.headerData(0, Qt::Horizontal, role)) << role;
    }
    EXPECT_FALSE(reference.headerData(2, Qt::Horizontal).isValid()) << "neither a text nor a source column";
    EXPECT_FALSE(reference.headerData(-1, Qt::Horizontal).isValid());
    // Row numbers come from the section alone: section 1 reads as 2, whatever columns are
    // configured.
    EXPECT_EQ(reference.headerData(1, Qt::Vertical).toInt(), 2) << "rows are numbered from 1";
}

} // namespace
