// The list of found documents: column widths from the proxy's templates, the
// row the cashier picks, and the details panel that follows the current row.

#include "ui/escapecounter.h"

#include "reportsystem/documentheadermodel.h"
#include "reportsystem/documentheaderproxymodel.h"
#include "ui/dialogs/documentheaderwidget.h"
#include "ui/dialogs/receiptheaderinfowidget.h"
#include "ui/widgets/dblvtextlabel.h"

#include <QAction>
#include <QCoreApplication>
#include <QDataWidgetMapper>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

DocumentHeader header(int number, qint64 subTotal, qint64 discount)
{
    DocumentHeader h;
    h.timeStamp = QDateTime(QDate(2021, 12, 24), QTime(10, 0, number));
    h.type = 0;
    h.shiftId = QStringLiteral("211224");
    h.cashNumber = 3;
    h.documentNumber = number;
    h.subTotal = CashCurrency(subTotal);
    h.discount = CashCurrency(discount);
    return h;
}

// The search's models, wired the way it wires them.
struct SearchModels
{
    explicit SearchModels(int rows)
    {
        for (int i = 1; i <= rows; ++i)
            headers << header(i, 1000 * i, 100);
        const std::pair<const char *, const char *> columns[] = {
            {"DATETIME", "Дата и время"}, {"SHIFT", "Смена"}, {"CASH", "Касса"}, {"NUMBER", "Чек"},
            {"TYPE", "Тип"},               {"DISCOUNT", "Скидка"}, {"TOTAL", "Итог"}};
        for (const auto &c : columns)
            proxy.addColumn(QString::fromLatin1(c.first), QString::fromUtf8(c.second));
        proxy.setSourceModel(&model);
        mapper.setModel(&model);
        QObject::connect(&selection, &QItemSelectionModel::currentRowChanged,
                         [this](const QModelIndex &index) { mapper.setCurrentIndex(index.row()); });
    }
    void selectFirst()
    {
        selection.setCurrentIndex(proxy.index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Current | QItemSelectionModel::Rows);
        mapper.toFirst();
    }

    QVector<DocumentHeader> headers;
    DocumentHeaderModel model{&headers, nullptr};
    DocumentHeaderProxyModel proxy{nullptr};
    QItemSelectionModel selection{&proxy};
    QDataWidgetMapper mapper;
};

int currentRow(const DocumentHeaderWidget &screen)
{
    return screen.table()->selectionModel()->currentIndex().row();
}

TEST(DocumentHeaderWidgetTest, EachColumnGetsItsTemplateAndAnEqualShareOfTheRest)
{
    SearchModels m(2);
    DocumentHeaderWidget screen;
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    fixed.setPointSize(11);
    screen.setFont(fixed);
    screen.resize(900, 500);
    screen.show();
    screen.setModels(&m.proxy, &m.selection, &m.mapper);
    screen.resizeEvent(nullptr);

    const QFontMetrics metrics(screen.font());
    QVector<int> widths;
    int sum = 0;
    for (int i = 0; i < 7; ++i) {
        widths << metrics.horizontalAdvance(m.proxy.columnWidthTemplate(i) + QLatin1Char('X'));
        sum += widths.last();
    }
    const int spare = screen.table()->width() - screen.table()->verticalHeader()->width() - sum;
    ASSERT_GT(spare, 0);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(screen.table()->columnWidth(i), int(widths.at(i) + float(spare) / 7.0f)) << i;
}

TEST(DocumentHeaderWidgetTest, WithoutAColumnProxyNoColumnIsLaidOut)
{
    DocumentHeaderWidget screen;
    screen.resize(800, 400);
    screen.resizeEvent(nullptr); // before any model
    QStandardItemModel plain(2, 3);
    QItemSelectionModel selection(&plain);
    screen.setModels(&plain, &selection, nullptr);
    const int before = screen.table()->columnWidth(0);
    screen.resize(1000, 400);
    screen.resizeEvent(nullptr);
    EXPECT_EQ(screen.table()->columnWidth(0), before);
}

TEST(DocumentHeaderWidgetTest, TheChosenRowIsTheSelectedOne)
{
    SearchModels m(4);
    DocumentHeaderWidget screen;
    QSignalSpy chosen(&screen, &DocumentHeaderWidget::signalDocumentChosen);
    screen.resize(800, 600);
    screen.show();
    screen.setModels(&m.proxy, &m.selection, &m.mapper);
    EXPECT_EQ(screen.table()->model(), &m.proxy);
    EXPECT_EQ(screen.table()->selectionModel(), &m.selection);

    screen.slotActionSelect();
    EXPECT_EQ(chosen.count(), 0) << "nothing selected, nothing chosen";
    m.selectFirst();
    screen.slotUp();
    EXPECT_EQ(currentRow(screen), 0) << "no row above the first";
    screen.slotDown();
    screen.slotDown();
    EXPECT_EQ(currentRow(screen), 2);
    screen.selectAction()->trigger();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toInt(), 2);

    screen.slotEnd();
    screen.slotDown();
    EXPECT_EQ(currentRow(screen), 3) << "no row below the last";
    screen.slotBegin();
    EXPECT_EQ(currentRow(screen), 0);
    screen.slotPageDown();
    EXPECT_EQ(currentRow(screen), 3) << "a page holds all four";
    screen.slotPageUp();
    EXPECT_EQ(currentRow(screen), 0);
    screen.slotActionSelect();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toInt(), 0);
}

TEST(DocumentHeaderWidgetTest, AnEmptyListSelectsNothing)
{
    SearchModels m(0);
    DocumentHeaderWidget screen;
    QSignalSpy chosen(&screen, &DocumentHeaderWidget::signalDocumentChosen);
    screen.setModels(&m.proxy, &m.selection, &m.mapper);
    screen.slotEnd();
    screen.slotBegin();
    screen.slotDown();
    screen.slotActionSelect();
    EXPECT_FALSE(m.selection.hasSelection());
    EXPECT_EQ(chosen.count(), 0);
}

TEST(DocumentHeaderWidgetTest, TheDetailsShowPlaceholdersThenFollowTheCurrentRow)
{
    SearchModels m(0);
    DocumentHeaderWidget screen;
    ReceiptHeaderInfoWidget *info = screen.infoPanel();
    const QStringList placeholders{"YYMMDD",   "NN",       "NNN",  "NNNNN", "NNNNNNN",
                                   "DD.MM.YY", "HH:MM:SS", "0.00", "0.00",  "0.00"};
    const QStringList captions{"СМЕНА", "КАССА", "ДОКУМЕНТ", "ТИП",     "СТАТУС",
                               "ДАТА",  "ВРЕМЯ", "ПОДИТОГ",  "СКИДКА", "ИТОГ"};
    for (int i = 0; i < ReceiptHeaderInfoWidget::LabelCount; ++i) {
        EXPECT_EQ(info->label(i)->text(), placeholders.at(i)) << i;
        EXPECT_EQ(info->label(i)->header(), captions.at(i)) << i;
        EXPECT_TRUE(info->label(i)->labelBold()) << i;
    }
    screen.setModels(&m.proxy, &m.selection, &m.mapper);
    EXPECT_EQ(info->label(ReceiptHeaderInfoWidget::Shift)->text(), QStringLiteral("YYMMDD")) << "the mapper has no row";
    EXPECT_EQ(m.mapper.submitPolicy(), QDataWidgetMapper::ManualSubmit);

    // The search fills its list and resets the models.
    m.headers << header(5, 25000, 1250) << header(6, 1000, 0);
    m.model.reset();
    m.selectFirst();
    const QStringList first{"211224", "3", "5", "ПРОДАЖА", "ЗАКРЫТ", "24.12.21", "10:00:05", "250.00", "12.50", "237.50"};
    for (int i = 0; i < ReceiptHeaderInfoWidget::LabelCount; ++i)
        EXPECT_EQ(info->label(i)->text(), first.at(i)) << i;
    screen.slotDown();
    EXPECT_EQ(info->label(ReceiptHeaderInfoWidget::Number)->text(), QStringLiteral("6"));
    EXPECT_EQ(info->label(ReceiptHeaderInfoWidget::Total)->text(), QStringLiteral("10.00"));
}

TEST(DocumentHeaderWidgetTest, TheTouchButtonsAndBack)
{
    SearchModels m(3);
    DocumentHeaderWidget screen(nullptr, Qt::WindowFlags(), true);
    screen.setModels(&m.proxy, &m.selection, &m.mapper);
    m.selectFirst();
    QSignalSpy chosen(&screen, &DocumentHeaderWidget::signalDocumentChosen);
    QMap<QString, QPushButton *> buttons;
    for (QPushButton *b : screen.findChildren<QPushButton *>())
        buttons.insert(b->text(), b);
    ASSERT_EQ(buttons.size(), 8);
    for (const char *t : {"Назад", "Предыдущая страница", "Начало", "Вверх", "Вниз", "Конец", "Следующая страница",
                          "Далее"}) {
        ASSERT_TRUE(buttons.contains(QString::fromUtf8(t))) << t;
        EXPECT_GE(buttons.value(QString::fromUtf8(t))->minimumHeight(), 60) << t;
    }
    buttons.value(QStringLiteral("Конец"))->click();
    buttons.value(QStringLiteral("Вверх"))->click();
    buttons.value(QStringLiteral("Далее"))->click();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toInt(), 1);

    EscapeCounter escapes;
    screen.installEventFilter(&escapes);
    buttons.value(QStringLiteral("Назад"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(escapes.count, 1);
    EXPECT_EQ(screen.font().pointSize(), 11);

    DocumentHeaderWidget keyboard;
    EXPECT_TRUE(keyboard.findChildren<QPushButton *>().isEmpty());
    EXPECT_FALSE(keyboard.table()->verticalHeader()->isHidden()) << "row numbers shown";
    EXPECT_EQ(keyboard.table()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(keyboard.table()->selectionBehavior(), QAbstractItemView::SelectRows);
}

} // namespace
