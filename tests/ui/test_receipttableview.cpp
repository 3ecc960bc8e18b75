// The receipt table and its column titles repaint after a reset of its lines
// only what changed, and the table draws the grid itself: what is on the
// screen must stay exactly what a plain table paints.

#include "ui/receiptlinedelegate.h"
#include "ui/receipttableview.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QScrollBar>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Lines read in place and told to the views by a reset only, as the
// receipt's lines are.
class ResetLines : public QAbstractTableModel
{
public:
    QStringList names;
    QSet<int> marked;

    void changed()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex & = QModelIndex()) const override { return names.size(); }
    int columnCount(const QModelIndex & = QModelIndex()) const override { return 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= names.size())
            return QVariant();
        if (role == Qt::DisplayRole) {
            if (index.column() == 0)
                return index.row() + 1;
            return index.column() == 1 ? names.at(index.row()) : QStringLiteral("%1.00").arg(index.row() * 7);
        }
        if (role == Qt::BackgroundRole && marked.contains(index.row()))
            return QBrush(QColor(230, 230, 180));
        if (role == Qt::TextAlignmentRole && index.column() == 2)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }
};

QImage rendered(QWidget *port, const QRegion &region)
{
    QImage image(port->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    port->render(&image, QPoint(), region);
    return image;
}

template <class View>
void setUp(View &view, QAbstractItemModel &model, bool columnTitles, bool lineNumbers)
{
    view.setItemDelegate(new ReceiptLineDelegate(&view));
    view.setWordWrap(false);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setModel(&model);
    view.horizontalHeader()->setVisible(columnTitles);
    view.verticalHeader()->setVisible(lineNumbers);
    view.resize(300, 200);
    view.setColumnWidth(0, 40);
    view.setColumnWidth(1, 150);
    view.setColumnWidth(2, 70);
}

struct GridCase
{
    const char *what;
    bool columnTitles;
    bool lineNumbers;
    int scrolledTo; // the line at the top
};

TEST(ReceiptTableView, ItsGridIsTheLinesAPlainTablePaints)
{
    const GridCase cases[] = {
        {"with both headers", true, true, 0},
        {"without headers", false, false, 0},
        {"column titles only, scrolled", true, false, 5},
        {"line numbers only, scrolled", false, true, 7},
    };
    QStandardItemModel model(20, 3);
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 3; ++column)
            model.setData(model.index(row, column), QStringLiteral("Строка %1, %2").arg(row).arg(column));
    }
    for (const GridCase &c : cases) {
        QTableView plain;
        ReceiptTableView table;
        setUp(plain, model, c.columnTitles, c.lineNumbers);
        setUp(table, model, c.columnTitles, c.lineNumbers);
        plain.selectRow(c.scrolledTo + 2);
        table.selectRow(c.scrolledTo + 2);
        plain.verticalScrollBar()->setValue(c.scrolledTo);
        table.verticalScrollBar()->setValue(c.scrolledTo);
        ASSERT_EQ(plain.viewport()->size(), table.viewport()->size()) << c.what;
        const int w = table.viewport()->width();
        // The whole viewport, and strips that split lines and columns.
        const QRegion regions[] = {QRegion(table.viewport()->rect()),
                                   QRegion(0, 10, w, 25) + QRegion(60, 70, 120, 41) + QRegion(0, 150, 30, 9)};
        for (const QRegion &region : regions) {
            const QImage expected = rendered(plain.viewport(), region);
            const QImage actual = rendered(table.viewport(), region);
            EXPECT_TRUE(actual == expected) << c.what << ", region of " << region.rectCount() << " rectangles";
        }
    }
}

// What the window shows against what painting the table now gives.
void expectScreenIsFresh(QTableView &table, const char *step)
{
    // The layout waits for a timer, and what it posts for the next pass.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    const QImage shown = table.screen()
                             ->grabWindow(table.winId(), 0, 0, table.width(), table.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = table.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), fresh.size()) << step;
    EXPECT_TRUE(shown == fresh) << step;
}

// The last line made current with the given selection, and scrolled to.
void showLastLine(QTableView &table, QItemSelectionModel::SelectionFlag selection)
{
    const int last = table.model()->rowCount() - 1;
    if (last >= 0)
        table.selectionModel()->setCurrentIndex(table.model()->index(last, 0), selection | QItemSelectionModel::Current
                                                                                   | QItemSelectionModel::Rows);
    table.scrollToBottom();
}

class ResetShownTest : public ::testing::TestWithParam<bool>
{
};

// With and without the line numbers, which repaint as the titles do.
TEST_P(ResetShownTest, AfterEachResetTheScreenShowsTheLinesAsTheyAre)
{
    ResetLines lines;
    ReceiptTableView table;
    setUp(table, lines, true, GetParam());
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.show();
    // As the engine shows a scan: reset, the last line selected, scrolled to.
    const auto shown = [&] {
        lines.changed();
        showLastLine(table, QItemSelectionModel::Select);
    };
    for (int i = 0; i < 12; ++i) {
        lines.names << QStringLiteral("Товар %1").arg(i);
        shown();
        expectScreenIsFresh(table, "a line added");
    }
    // A line added while the last page is shown, without a scroll to it.
    lines.names << QStringLiteral("Товар без прокрутки");
    lines.changed();
    expectScreenIsFresh(table, "a line added, not scrolled to");
    shown();
    expectScreenIsFresh(table, "then scrolled to");
    lines.names[10] = QStringLiteral("Товар 10, исправлен");
    lines.marked.insert(9);
    shown();
    expectScreenIsFresh(table, "lines changed in place");
    lines.names.removeLast();
    shown();
    expectScreenIsFresh(table, "the last line gone while scrolled");
    lines.names = QStringList{QStringLiteral("Один"), QStringLiteral("Два")};
    lines.marked.clear();
    shown();
    expectScreenIsFresh(table, "a short receipt in place of a long one");
    lines.names.removeLast();
    shown();
    expectScreenIsFresh(table, "the last line of a short receipt gone");
    lines.names.clear();
    shown();
    expectScreenIsFresh(table, "no lines");
}

INSTANTIATE_TEST_SUITE_P(ReceiptTableView, ResetShownTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "WithLineNumbers" : "WithoutLineNumbers");
                         });

// Lines told to the views as added at the end or changed in place, as the
// receipt's lines are on a scan, a reprice or a correction.
class TellingLines : public QAbstractTableModel
{
public:
    QStringList names;
    QVector<int> prices;
    QSet<int> marked;

    void add(const QString &name, int price)
    {
        beginInsertRows(QModelIndex(), names.size(), names.size());
        names << name;
        prices << price;
        endInsertRows();
    }
    void changed(int first, int last) { emit dataChanged(index(first, 0), index(last, 2)); }
    int rowCount(const QModelIndex & = QModelIndex()) const override { return names.size(); }
    int columnCount(const QModelIndex & = QModelIndex()) const override { return 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= names.size())
            return QVariant();
        if (role == Qt::DisplayRole) {
            if (index.column() == 0)
                return index.row() + 1;
            return index.column() == 1 ? names.at(index.row()) : QStringLiteral("%1.00").arg(prices.at(index.row()));
        }
        if (role == Qt::BackgroundRole && marked.contains(index.row()))
            return QBrush(QColor(230, 230, 180));
        if (role == Qt::TextAlignmentRole && index.column() == 2)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    }
};

class ChangeShownTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(ChangeShownTest, AfterLinesAreAddedOrChangedTheScreenShowsTheLinesAsTheyAre)
{
    TellingLines lines;
    ReceiptTableView table;
    setUp(table, lines, true, GetParam());
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.show();
    // As the engine shows a scan: the last line selected alone, scrolled to.
    const auto shown = [&] { showLastLine(table, QItemSelectionModel::ClearAndSelect); };
    for (int i = 0; i < 12; ++i) {
        lines.add(QStringLiteral("Товар %1").arg(i), 10 + i);
        shown();
        expectScreenIsFresh(table, "a line added");
    }
    // A discount on the whole receipt reprices every line, then the next
    // scan adds one: both the repriced lines and the new one are shown.
    for (int &price : lines.prices)
        price -= 1;
    lines.changed(0, lines.rowCount() - 1);
    lines.add(QStringLiteral("Товар после скидки"), 99);
    shown();
    expectScreenIsFresh(table, "every line repriced, then a line added");
    lines.add(QStringLiteral("Товар без прокрутки"), 5);
    expectScreenIsFresh(table, "a line added, not scrolled to");
    shown();
    expectScreenIsFresh(table, "then scrolled to");
    // A correction: the corrected line and the line that corrects it marked.
    lines.marked.insert(lines.rowCount() - 2);
    lines.changed(lines.rowCount() - 2, lines.rowCount() - 2);
    lines.marked.insert(lines.rowCount());
    lines.add(QStringLiteral("Коррекция"), -5);
    shown();
    expectScreenIsFresh(table, "a line corrected");
    // The quantity of the last line changed in place, with no line added.
    lines.prices.last() = 42;
    lines.changed(lines.rowCount() - 1, lines.rowCount() - 1);
    shown();
    expectScreenIsFresh(table, "the last line changed");
    // Another shown line selected alone, the current line kept: the line
    // numbers show which one is.
    table.selectionModel()->select(lines.index(lines.rowCount() - 3, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    expectScreenIsFresh(table, "another line selected");
    // A line scrolled out of sight changed, then shown.
    lines.names[1] = QStringLiteral("Товар 1, исправлен");
    lines.changed(1, 1);
    table.scrollToTop();
    expectScreenIsFresh(table, "a hidden line changed, then scrolled to");
}

INSTANTIATE_TEST_SUITE_P(ReceiptTableView, ChangeShownTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "WithLineNumbers" : "WithoutLineNumbers");
                         });

// The headers keep their size hint between resets, but never one of other
// titles: the line numbers grow a digit, the titles change, the font changes.
TEST(ReceiptTableView, TheHeadersMeasureTheirTitlesAnewWhenTheyChange)
{
    QStandardItemModel model(9, 2);
    ReceiptTableView table;
    table.setModel(&model);
    QHeaderView *numbers = table.verticalHeader();
    QHeaderView *titles = table.horizontalHeader();
    auto plainHint = [](QHeaderView *shown, const QAbstractItemModel &m) {
        QHeaderView plain(shown->orientation());
        plain.setFont(shown->font());
        plain.setModel(const_cast<QAbstractItemModel *>(&m));
        return plain.sizeHint();
    };
    const QSize nine = numbers->sizeHint();
    EXPECT_EQ(nine, plainHint(numbers, model));
    model.insertRows(9, 91);
    EXPECT_GT(numbers->sizeHint().width(), nine.width());
    EXPECT_EQ(numbers->sizeHint(), plainHint(numbers, model));
    model.setHeaderData(0, Qt::Horizontal, QStringLiteral("Наименование товара"));
    EXPECT_EQ(titles->sizeHint(), plainHint(titles, model));
    QFont large = titles->font();
    large.setPointSize(large.pointSize() * 2);
    titles->setFont(large);
    EXPECT_EQ(titles->sizeHint(), plainHint(titles, model));
    model.setHeaderData(0, Qt::Horizontal, QStringLiteral("Тов."));
    EXPECT_EQ(titles->sizeHint(), plainHint(titles, model));
}

} // namespace
