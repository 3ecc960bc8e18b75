// The found documents as the list's table shows them: the fifteen source
// columns of the header model and the columns its proxy picks by key.

#include "reportsystem/documentheadermodel.h"
#include "reportsystem/documentheaderproxymodel.h"

#include <gtest/gtest.h>

namespace {

// Checks how a list of document headers becomes table text, first in the header model itself and
// then through the proxy that shows chosen columns of it. header() builds entries that differ only
// in type, cancelled flag and two amounts, so the other cells are the same in each row. The model
// takes a pointer to the test's list and not the list itself, so the list is declared first and
// outlives the model. The proxy tests add columns by key, before or after the source model is set,
// and read values, titles and width templates back.
DocumentHeader header(int type, bool cancelled, qint64 subTotal, qint64 discount)
{
    DocumentHeader h;
    h.timeStamp = QDateTime(QDate(2021, 12, 25), QTime(18, 4, 59));
    h.type = type;
    h.shiftId = QStringLiteral("211225");
    h.cashNumber = 7;
    h.documentNumber = 42;
    h.cashRegister = QStringLiteral("0012345678");
    h.cancelled = cancelled;
    h.reference = QStringLiteral("211225070041");
    h.version = QStringLiteral("VND 01.02.03.0004");
    // Amounts are whole hundredths: 10000 is shown as "100.00".
    h.subTotal = CashCurrency(subTotal);
    h.discount = CashCurrency(discount);
    return h;
}

QString cell(const QAbstractItemModel &model, int row, int column, int role = Qt::DisplayRole)
{
    // An invalid value also turns into an empty string here, so the tests for "no value" call
    // data() themselves and ask isValid().
    return model.data(model.index(row, column), role).toString();
}

TEST(DocumentHeaderModelTest, EveryColumnOfAHeaderAsATable)
{
    // header() sets no total; the last column is derived from the two amounts. For the first row
    // 10000 - 1250 = 8750, shown as "87.50"; for the second 500 - 1000 = -500, shown as "-5.00".
    const QVector<DocumentHeader> headers{header(0, false, 10000, 1250), header(7, true, 500, 1000),
                                          header(5, false, 0, 0)};
    const DocumentHeaderModel model(&headers, nullptr);
    // ASSERT and not EXPECT, because the loops below index rows and columns by these counts.
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 15);
    const struct
    {
        int row;
        QStringList texts;
    } rows[] = {
        {0, {"25.12.21", "18:04:59", "25.12.21 18:04:59", "ПРОДАЖА", "211225", "7", "42", "0012345678", "ЗАКРЫТ",
             "ЗАКР", "211225070041", "VND 01.02.03.0004", "100.00", "12.50", "87.50"}},
        // An unknown type code; a discount above the subtotal goes negative.
        {1, {"25.12.21", "18:04:59", "25.12.21 18:04:59", "N/A", "211225", "7", "42", "0012345678", "АННУЛИРОВАН",
             "АНН", "211225070041", "VND 01.02.03.0004", "5.00", "10.00", "-5.00"}},
        {2, {"25.12.21", "18:04:59", "25.12.21 18:04:59", "Z-ОТЧЕТ", "211225", "7", "42", "0012345678", "ЗАКРЫТ",
             "ЗАКР", "211225070041", "VND 01.02.03.0004", "0.00", "0.00", "0.00"}},
    };
    for (const auto &r : rows) {
        for (int c = 0; c < 15; ++c) {
            EXPECT_EQ(cell(model, r.row, c), r.texts.at(c)) << "row " << r.row << " column " << c;
            // The edit role has to give the same text as the display role, not a raw number or
            // date.
            EXPECT_EQ(cell(model, r.row, c, Qt::EditRole), r.texts.at(c)) << "row " << r.row << " column " << c;
        }
    }
    // The "X" and "Z" of the report types are Latin letters.
    EXPECT_EQ(cell(model, 2, DocumentHeaderModel::TYPE).at(0), QLatin1Char('Z'));
}

TEST(DocumentHeaderModelTest, AlignmentsHeadersAndWhatGivesNoValue)
{
    const QVector<DocumentHeader> headers{header(1, false, 100, 0)};
    const DocumentHeaderModel model(&headers, nullptr);
    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    const int right = int(Qt::AlignRight | Qt::AlignVCenter);
    // The type and columns 7 to 11 are left-aligned, dates, numbers and amounts right-aligned.
    // Column 7 holds digits only but is treated as text.
    const int alignments[15] = {right, right, right, left,  right, right, right, left,
                                left,  left,  left,  left,  right, right, right};
    // Titles are not unique: columns 1 and 2 share one, and so do 8 and 9. A column can therefore
    // not be found by its title.
    const QStringList titles{"Дата",   "Время",  "Время",  "Чек",    "Смена",   "Касса",  "Номер", "Фискал",
                             "Статус", "Статус", "Ссылка", "Версия", "Подытог", "Скидка", "Итог"};
    for (int c = 0; c < 15; ++c) {
        EXPECT_EQ(model.index(0, c).data(Qt::TextAlignmentRole).toInt(), alignments[c]) << c;
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), titles.at(c)) << c;
        EXPECT_FALSE(model.index(0, c).data(Qt::ToolTipRole).isValid()) << c;
    }
    // Column 15 and beyond: no value, no alignment.
    const QModelIndex beyond = model.index(0, 15);
    // The table model's index() returns an invalid index for a column past the last, so data()
    // meets the same kind of index here as with the empty QModelIndex below.
    EXPECT_FALSE(model.data(beyond).isValid());
    EXPECT_FALSE(model.data(beyond, Qt::TextAlignmentRole).isValid());
    EXPECT_FALSE(model.data(QModelIndex()).isValid());
    // The default title is the section number plus one, so section 15 gives "16" and row 0 below
    // gives "1".
    EXPECT_EQ(model.headerData(15, Qt::Horizontal).toString(), QStringLiteral("16")) << "the table model's default";
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

TEST(DocumentHeaderModelTest, WithoutAListThereAreNoRowsAndNoValues)
{
    const DocumentHeaderModel model(nullptr, nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    // Columns and titles do not depend on the list, so an empty table still has its full header.
    EXPECT_EQ(model.columnCount(), 15);
    EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Чек"));
}

TEST(DocumentHeaderModelTest, AResetShowsTheNewHeadersInPlace)
{
    QVector<DocumentHeader> headers;
    DocumentHeaderModel model(&headers, nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    // The list changes without the model being told; reset() has to follow before the model is
    // asked again.
    headers << header(0, false, 100, 0) << header(1, false, 200, 0);
    model.reset();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(cell(model, 1, DocumentHeaderModel::TYPE), QStringLiteral("ВОЗВРАТ"));
}

TEST(DocumentHeaderProxyModelTest, KeysPickColumnsAndTemplatesAndUnknownKeysAddNothing)
{
    const QVector<DocumentHeader> headers{header(0, true, 20000, 50)};
    DocumentHeaderModel model(&headers, nullptr);
    DocumentHeaderProxyModel proxy(nullptr);
    proxy.setSourceModel(&model);
    const struct
    {
        const char *key;
        // What addColumn() returns: the number of columns shown after the call. An unknown key
        // leaves it as it was, and keys are case-sensitive, so "Date" stays at 3.
        int shownAfter;
        const char *value;
        const char *widthTemplate;
    } keys[] = {
        {"DATE", 1, "25.12.21", "00.00.00"},
        {"TIME", 2, "18:04:59", "00:00:00"},
        {"DATETIME", 3, "25.12.21 18:04:59", "00.00.00 00:00:00"},
        {"Date", 3, nullptr, nullptr},
        {"TYPE", 4, "ПРОДАЖА", "XXXXXXX"},
        {"SHIFT", 5, "211225", "000000"},
        {"CASH", 6, "7", "00"},
        {"NUMBER", 7, "42", "0000"},
        {"ECR", 8, "0012345678", "0000000000"},
        {"DOCSTATUS", 9, "АННУЛИРОВАН", "XXXXXXXXXXX"},
        {"SHORTSTATUS", 10, "АНН", "XXXX"},
        {"REFERENCE", 11, "211225070041", "000000000000"},
        {"VERSION", 12, "VND 01.02.03.0004", "XXX 00.00.00.0000"},
        {"ITOG", 12, nullptr, nullptr},
        {"SUBTOTAL", 13, "200.00", "00000.00"},
        {"DISCOUNT", 14, "0.50", "0000.00"},
        {"TOTAL", 15, "199.50", "00000.00"},
        {"", 15, nullptr, nullptr},
    };
    for (const auto &k : keys) {
        // The reads below use the column just added, so a wrong count ends the test here.
        ASSERT_EQ(proxy.addColumn(QString::fromUtf8(k.key), QString()), k.shownAfter) << k.key;
        // A null value marks a key that is expected to add nothing.
        if (!k.value)
            continue;
        // A new column goes to the end: "TOTAL" returns 15 and is read at column 14.
        const int shown = k.shownAfter - 1;
        EXPECT_EQ(proxy.index(0, shown).data().toString(), QString::fromUtf8(k.value)) << k.key;
        EXPECT_EQ(proxy.columnWidthTemplate(shown), QString::fromUtf8(k.widthTemplate)) << k.key;
        EXPECT_EQ(proxy.columnStretch(shown), 1) << k.key;
    }
    EXPECT_EQ(proxy.columnCount(), 15);
    EXPECT_EQ(proxy.rowCount(), 1);
    // Column 3 is the type, since the unknown "Date" took no place, and its left alignment comes
    // through from the source model.
    EXPECT_EQ(proxy.index(0, 3).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
}

TEST(DocumentHeaderProxyModelTest, TheSearchsColumnsWithTheirTitles)
{
    const QVector<DocumentHeader> headers{header(1, false, 1000, 0)};
    DocumentHeaderModel model(&headers, nullptr);
    DocumentHeaderProxyModel proxy(nullptr);
    const struct
    {
        const char *key;
        // A title given here replaces the model's own: the document number is headed "Чек", which
        // in the model is the title of the type column.
        const char *title;
    } columns[] = {{"DATETIME", "Дата и время"}, {"SHIFT", "Смена"}, {"CASH", "Касса"}, {"NUMBER", "Чек"},
                   {"TYPE", "Тип"},               {"DISCOUNT", "Скидка"}, {"TOTAL", "Итог"}};
    for (const auto &c : columns)
        proxy.addColumn(QString::fromLatin1(c.key), QString::fromUtf8(c.title));
    // Set after the columns were added, the reverse of the test above; both orders have to work.
    proxy.setSourceModel(&model);
    ASSERT_EQ(proxy.columnCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(proxy.headerData(i, Qt::Horizontal).toString(), QString::fromUtf8(columns[i].title)) << i;
    // Proxy columns follow the order of addColumn() and not that of the source: the number was
    // added fourth, the type fifth.
    EXPECT_EQ(proxy.index(0, 3).data().toString(), QStringLiteral("42"));
    EXPECT_EQ(proxy.index(0, 4).data().toString(), QStringLiteral("ВОЗВРАТ"));
}

} // namespace
