// The receipt line's cell as the table paints it: the line's background,
// the selection and the text, one line or wrapped within the column.

#include "ui/receiptlinedelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// One text measured in a column of the given width. A lines value of 0 means the exact count is
// left open and only two lines or more are required.
struct SizeCase
{
    const char *what;
    bool wrap;
    const char *text;
    int columnWidth;
    int lines; // text lines the cell needs
};

TEST(ReceiptLineDelegate, ACellNeedsItsTextWithinTheColumnWhenItWraps)
{
    QTableView table;
    QStandardItemModel model(1, 1);
    table.setModel(&model);
    ReceiptLineDelegate delegate;
    const QFontMetrics metrics(table.font());
    // The third column width fits the longest word and 12 pixels more, too little for a
    // neighbouring word, so the text breaks into three lines.
    const SizeCase cases[] = {
        {"a short name", false, "Хлеб", 200, 1},
        {"a long name on one line", false, "Молоко ультрапастеризованное 3,2% 1 л", 60, 1},
        {"a short name wrapped", true, "Хлеб", 200, 1},
        {"words onto lines", true, "Хлеб Бородинский 400 г", metrics.horizontalAdvance(QStringLiteral("Бородинский")) + 12, 3},
        {"a word longer than the column is broken", true, "ультрапастеризованное", 60, 0},
    };
    for (const SizeCase &c : cases) {
        model.setData(model.index(0, 0), QString::fromUtf8(c.text));
        QStyleOptionViewItem option;
        option.initFrom(&table);
        option.font = table.font();
        // Set after initFrom, which fills in the rectangle of the table itself instead of the
        // cell's.
        option.rect = QRect(0, 0, c.columnWidth, 30);
        if (c.wrap)
            option.features |= QStyleOptionViewItem::WrapText;
        const QSize need = delegate.sizeHint(option, model.index(0, 0));
        const int textWidth = metrics.horizontalAdvance(QString::fromUtf8(c.text));
        if (c.wrap) {
            EXPECT_LE(need.width(), c.columnWidth) << c.what;
            // Allows one pixel of difference per line: three lines may be off by three.
            if (c.lines > 0)
                EXPECT_NEAR(need.height(), c.lines * metrics.height(), c.lines) << c.what;
            else
                EXPECT_GE(need.height(), 2 * metrics.height()) << c.what << ": the word goes on over lines";
        } else {
            // Without wrapping the column does not limit the hint: the long name in a column of 60
            // still asks for its full width and one line.
            EXPECT_GT(need.width(), textWidth) << c.what << ": the whole text and its margins";
            EXPECT_EQ(need.height(), metrics.height()) << c.what;
        }
    }
}

// The table's own viewport, painted.
QImage painted(QTableView &table)
{
    QImage image(table.viewport()->size(), QImage::Format_ARGB32);
    table.viewport()->render(&image);
    return image;
}

TEST(ReceiptLineDelegate, TheLinesBackgroundAndTheSelectionArePainted)
{
    QTableView table;
    // The table does not take ownership of a delegate, so the parent is what deletes it.
    table.setItemDelegate(new ReceiptLineDelegate(&table));
    // Without grid lines, a pixel near a cell's edge shows the cell's own background.
    table.setShowGrid(false);
    table.setWordWrap(false);
    QStandardItemModel model(3, 1);
    const QColor marked(200, 30, 30);
    for (int row = 0; row < 3; ++row)
        model.setData(model.index(row, 0), QStringLiteral("Молоко ультрапастеризованное 3,2% 1 л"));
    // Row 0 carries its own background, row 1 is selected and row 2 is plain, one row for each
    // colour checked below.
    model.setData(model.index(0, 0), QBrush(marked), Qt::BackgroundRole);
    table.setModel(&model);
    table.resize(120, 200);
    table.setColumnWidth(0, 100);
    table.selectRow(1);
    table.show();
    QApplication::processEvents();
    const QImage image = painted(table);
    // Reads one pixel inside the top right corner, away from the middle of the row where the text
    // runs.
    const auto at = [&](int row) {
        const QRect r = table.visualRect(model.index(row, 0));
        return image.pixelColor(r.right() - 1, r.top() + 1);
    };
    // The highlight colour may differ between an active and an inactive window, and whether the
    // window becomes active depends on the platform.
    const QPalette::ColorGroup group = table.isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    EXPECT_EQ(at(0), marked);
    EXPECT_EQ(at(1), table.palette().color(group, QPalette::Highlight));
    EXPECT_EQ(at(2), table.palette().color(QPalette::Base));
    // The text stays within its cell: nothing right of the column.
    const QRect line = table.visualRect(model.index(2, 0));
    // The table is 120 wide and its column 100, which leaves a strip where text running out of the
    // cell would show.
    for (int x = line.right() + 2; x < image.width(); ++x) {
        for (int y = line.top(); y <= line.bottom(); ++y)
            ASSERT_EQ(image.pixelColor(x, y), table.palette().color(QPalette::Base)) << x << "," << y;
    }
    // And it is painted.
    bool ink = false;
    // Searches the middle row of pixels of the plain line; its background is Base, so any other
    // colour there is text.
    for (int x = line.left(); x < line.right() && !ink; ++x)
        ink = image.pixelColor(x, line.center().y()) != table.palette().color(QPalette::Base);
    EXPECT_TRUE(ink);
}

} // namespace
