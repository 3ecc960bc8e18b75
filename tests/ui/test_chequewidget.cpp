#include "ui/chequewidget.h"
#include "ui/chequewidget_touchscreen.h"
#include "ui/chequewidget_touchscreen_1.h"
#include "ui/chequewidget_usualscreen.h"
#include "ui/chequewidget_zk2wscreen.h"
#include "ui/touchchequewidget.h"

#include "ui/models/chequeproxymodel.h"
#include "ui/widgets/chequefooter.h"
#include "ui/widgets/chequeheader.h"
#include "ui/widgets/dblhtextlabel.h"
#include "ui/widgets/dblvtextlabel.h"
#include "ui/widgets/edittableeventsdispatcher.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpad.h"
#include "ui/widgets/numpadwidget.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDataWidgetMapper>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

QStandardItemModel *rowModel(int columns, const QStringList &texts, QObject *parent)
{
    auto *model = new QStandardItemModel(1, columns, parent);
    for (int c = 0; c < texts.size() && c < columns; ++c)
        model->setItem(0, c, new QStandardItem(texts.at(c)));
    return model;
}

// The engine's side: a receipt of two lines, the header, line and user
// models, their mappers and the proxy with the default columns.
class ReceiptModels : public QObject
{
public:
    ReceiptModels()
    {
        lines = new QStandardItemModel(2, 13, this);
        const char *const rows[2][13] = {
            {"000123", "Хлеб Бородинский", "45.90", "", "шт", "1.000", "45.90", "", "", "", "", "4601234567890", ""},
            {"000456", "Молоко 3,2%", "89.00", "", "шт", "2.000", "178.00", "", "", "", "", "4607654321098", ""},
        };
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 13; ++c)
                lines->setItem(r, c, new QStandardItem(QString::fromUtf8(rows[r][c])));
        proxy = new ChequeProxyModel(this);
        proxy->setSourceModel(lines);
        for (const QString &keyword : proxy->defaultKeywords())
            proxy->addColumn(keyword, keyword);
        selection = new QItemSelectionModel(proxy, this);
        header = new QDataWidgetMapper(this);
        header->setModel(rowModel(7,
                                  {QStringLiteral("000456"), QStringLiteral("Молоко 3,2%"), QStringLiteral("2.000"),
                                   QStringLiteral("223.90"), QStringLiteral("10.00"), QStringLiteral("213.90"),
                                   QStringLiteral("Чек продажи")},
                                  this));
        footer = new QDataWidgetMapper(this);
        footer->setModel(lines);
        user = new QDataWidgetMapper(this);
        user->setModel(rowModel(2, {QStringLiteral("Кассир"), QStringLiteral("Анна Петрова")}, this));
    }

    QStandardItemModel *lines = nullptr;
    ChequeProxyModel *proxy = nullptr;
    QItemSelectionModel *selection = nullptr;
    QDataWidgetMapper *header = nullptr;
    QDataWidgetMapper *footer = nullptr;
    QDataWidgetMapper *user = nullptr;
};

class UsualScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        screen.reset(new ChequeWidget_UsualScreen);
        screen->resize(800, 600);
    }
    void attach() { screen->setModels(models.proxy, models.selection, models.header, models.footer, models.user); }

    ReceiptModels models;
    std::unique_ptr<ChequeWidget_UsualScreen> screen;
};

} // namespace

TEST_F(UsualScreenTest, MappersFillTheHeaderAndTheFooter)
{
    attach();
    ChequeHeader *header = screen->chequeHeader();
    EXPECT_EQ(header->totalLabel()->text(), QStringLiteral("213.90"));
    EXPECT_EQ(header->subtotalLabel()->text(), QStringLiteral("223.90"));
    EXPECT_EQ(header->discountLabel()->text(), QStringLiteral("10.00"));
    EXPECT_EQ(header->quantityLabel()->text(), QStringLiteral("2.000"));
    EXPECT_EQ(header->operationLabel()->text(), QStringLiteral("Чек продажи"));
    EXPECT_EQ(header->operatorLabel()->text(), QStringLiteral("Анна Петрова"));
    EXPECT_EQ(header->categoryLabel()->text(), QStringLiteral("Кассир"));
    // The footer mapper stands on the last line.
    ChequeFooter *footer = screen->chequeFooter();
    EXPECT_EQ(footer->nameLabel()->text(), QStringLiteral("Молоко 3,2%"));
    EXPECT_EQ(footer->barcodeLabel()->text(), QStringLiteral("4607654321098"));
    EXPECT_EQ(footer->sumLabel()->text(), QStringLiteral("178.00"));
    EXPECT_EQ(screen->chequeTable()->model(), models.proxy);
    EXPECT_EQ(screen->chequeTable()->selectionModel(), models.selection);

    screen->clearFooter();
    EXPECT_TRUE(footer->nameLabel()->text().isEmpty());
}

TEST_F(UsualScreenTest, HeaderSignalsArePassedOn)
{
    QSignalSpy codes(screen.get(), &ChequeWidget::signalCode);
    QSignalSpy quantities(screen.get(), &ChequeWidget::signalQuantity);
    QSignalSpy weights(screen.get(), &ChequeWidget::getWeight);
    QSignalSpy supra(screen.get(), &ChequeWidget::signalSupra);
    QSignalSpy events(screen.get(), &ChequeWidget::signalKeyboardEvent);
    ChequeHeader *header = screen->chequeHeader();
    emit header->signalCode(QStringLiteral("4601234567890"));
    emit header->signalQuantity(CashQuantity(2500));
    emit header->getWeight();
    emit header->signalSupra();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    emit header->signalKeyboardEvent(&key);
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes.last().at(0).toString(), QStringLiteral("4601234567890"));
    ASSERT_EQ(quantities.count(), 1);
    EXPECT_EQ(quantities.last().at(0).value<Quantity>(), CashQuantity(2500));
    EXPECT_EQ(weights.count(), 1);
    EXPECT_EQ(supra.count(), 1);
    EXPECT_EQ(events.count(), 1);
}

TEST_F(UsualScreenTest, GrabAndReleaseGoToTheCodeLine)
{
    screen->show();
    QApplication::setActiveWindow(screen.get());
    screen->grabInput();
    EXPECT_EQ(QWidget::keyboardGrabber(), screen->chequeHeader()->codeEdit());
    EXPECT_TRUE(screen->chequeHeader()->codeEdit()->hasFocus());
    screen->releaseInput();
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);

    screen->chequeHeader()->codeEdit()->setText(QStringLiteral("12"));
    screen->clearInput();
    EXPECT_TRUE(screen->chequeHeader()->codeEdit()->text().isEmpty());
}

TEST_F(UsualScreenTest, HotKeyHandledByTheEngineNeverReachesTheLine)
{
    QLineEdit *line = screen->chequeHeader()->codeEdit();
    bool consume = true;
    QObject::connect(screen.get(), &ChequeWidget::signalKeyboardEvent, [&](QEvent *event) {
        if (consume && event->type() == QEvent::KeyPress) {
            screen->markInputConsumed();
            screen->clearInput();
        }
    });
    QTest::keyClick(line, Qt::Key_4);
    EXPECT_TRUE(line->text().isEmpty());
    consume = false;
    QTest::keyClick(line, Qt::Key_4);
    EXPECT_EQ(line->text(), QStringLiteral("4"));
}

TEST_F(UsualScreenTest, ValidatorPatternsReachTheCodeLine)
{
    screen->setEditValidatorPattern({QStringLiteral("[A-Z]{3}\\d{2}")});
    screen->addEditValidatorPattern(QStringLiteral("01\\d{14}21.{13}"));
    const QValidator *validator = screen->chequeHeader()->codeEdit()->validator();
    ASSERT_NE(validator, nullptr);
    for (const char *text : {"4601234567890", "ABC12", "0104601234567890215ABCDEFGHIJKL"}) {
        QString t = QString::fromLatin1(text);
        int pos = 0;
        EXPECT_EQ(validator->validate(t, pos), QValidator::Acceptable) << text;
    }
    screen->setEditValidateInput(false);
    EXPECT_EQ(screen->chequeHeader()->codeEdit()->validator(), nullptr);
}

TEST_F(UsualScreenTest, FooterMovesUpOnlyWhenShownAndAskedTo)
{
    QBoxLayout *layout = screen->screenLayout();
    ChequeFooter *footer = screen->chequeFooter();
    EXPECT_EQ(layout->indexOf(footer), 2);

    screen->setFooterVisible(false, true);
    EXPECT_TRUE(footer->isHidden());
    EXPECT_EQ(layout->indexOf(footer), 2) << "hidden, not moved";

    screen->setFooterVisible(true, true);
    EXPECT_FALSE(footer->isHidden());
    EXPECT_EQ(layout->indexOf(footer), 1);
    EXPECT_EQ(layout->stretch(1), 0);

    screen->setFooterVisible(true, false);
    EXPECT_EQ(layout->indexOf(footer), 1) << "nothing moves it back down";
}

TEST_F(UsualScreenTest, VerticalHeaderShowsAndDefaultsToHidden)
{
    QHeaderView *rows = screen->chequeTable()->verticalHeader();
    EXPECT_FALSE(rows->isHidden());
    EXPECT_TRUE(QMetaObject::invokeMethod(screen.get(), "setVerticalHeaderVisible"));
    EXPECT_TRUE(rows->isHidden());
    screen->setVerticalHeaderVisible(true);
    EXPECT_FALSE(rows->isHidden());
}

TEST_F(UsualScreenTest, ColumnsShareTheSpareWidthByTheirWeights)
{
    attach();
    screen->setVerticalHeaderVisible(false);
    screen->show();
    screen->setFontSize(14);
    QTableView *table = screen->chequeTable();
    const QFontMetrics metrics(screen->font());
    const int n = models.proxy->columnCount();
    ASSERT_EQ(n, 5);
    int sumText = 0;
    QVector<int> sample(n);
    for (int i = 0; i < n; ++i) {
        sample[i] = metrics.horizontalAdvance(models.proxy->columnWidthTemplate(i) + QLatin1Char('X'));
        sumText += sample[i];
    }
    // The spare width is what the frame leaves: no column runs under it.
    const float share = float(table->width() - 2 * table->frameWidth() - sumText) / 12.0f;
    ASSERT_GT(share, 0.0f);
    for (int i = 0; i < n; ++i) {
        const int weight = models.proxy->columnStretch(i);
        EXPECT_EQ(table->columnWidth(i), int(float(sample[i]) + float(weight) * share)) << i;
    }
    EXPECT_GT(table->columnWidth(1), table->columnWidth(0) + 6 * int(share));
    int all = 0;
    for (int i = 0; i < n; ++i)
        all += table->columnWidth(i);
    EXPECT_LE(all, table->viewport()->width());
}

TEST_F(UsualScreenTest, NavigationKeysInTheCodeLineMoveTheTable)
{
    attach();
    EditTableEventsDispatcher *dispatcher = screen->eventsDispatcher();
    EXPECT_EQ(dispatcher->input(), screen->chequeHeader());
    EXPECT_EQ(dispatcher->table(), screen->chequeTable());
    screen->chequeTable()->setCurrentIndex(models.proxy->index(0, 0));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(screen->chequeHeader(), &down);
    EXPECT_EQ(screen->chequeTable()->currentIndex().row(), 1);
}

TEST(ChequeLayouts, EveryLayoutHasTheInterfaceAndSizesItsTable)
{
    ReceiptModels models;
    std::unique_ptr<ChequeWidget> layouts[] = {
        std::unique_ptr<ChequeWidget>(new ChequeWidget_UsualScreen),
        std::unique_ptr<ChequeWidget>(new ChequeWidget_TouchScreen),
        std::unique_ptr<ChequeWidget>(new ChequeWidget_TouchScreen_1),
        std::unique_ptr<ChequeWidget>(new ChequeWidget_ZK2WScreen),
    };
    for (auto &layout : layouts) {
        EXPECT_EQ(layout->sizeHint(), QSize(600, 400));
        // Before the models arrive a resize does nothing.
        layout->resize(700, 500);
        layout->show();
        layout->refreshLayout();
        EXPECT_TRUE(QMetaObject::invokeMethod(layout.get(), "setModels", Q_ARG(ChequeProxyModel *, models.proxy),
                                              Q_ARG(QItemSelectionModel *, models.selection),
                                              Q_ARG(QDataWidgetMapper *, models.header),
                                              Q_ARG(QDataWidgetMapper *, models.footer),
                                              Q_ARG(QDataWidgetMapper *, models.user)))
            << layout->metaObject()->className();
        auto *table = layout->findChild<QTableView *>();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->model(), models.proxy);
        EXPECT_GT(table->columnWidth(1), 2 * table->columnWidth(0)) << layout->metaObject()->className();
    }
}

namespace {

bool accepts(const QLineEdit *line, const QString &text)
{
    const QValidator *validator = line->validator();
    if (!validator)
        return true;
    QString t = text;
    int pos = 0;
    return validator->validate(t, pos) == QValidator::Acceptable;
}

} // namespace

TEST(TouchLayouts, MappersFillTotalsModeAndCashier)
{
    ReceiptModels models;
    for (TouchChequeWidget *layout : {static_cast<TouchChequeWidget *>(new ChequeWidget_TouchScreen),
                                      static_cast<TouchChequeWidget *>(new ChequeWidget_TouchScreen_1)}) {
        std::unique_ptr<TouchChequeWidget> screen(layout);
        screen->setModels(models.proxy, models.selection, models.header, models.footer, models.user);
        models.header->toLast();
        EXPECT_EQ(screen->totalTextLabel()->text(), QStringLiteral("213.90"));
        EXPECT_EQ(screen->discountTextLabel()->text(), QStringLiteral("10.00"));
        EXPECT_EQ(screen->quantityTextLabel()->text(), QStringLiteral("2.000"));
        EXPECT_EQ(screen->modeTextLabel()->text(), QStringLiteral("Молоко 3,2%"));
        EXPECT_EQ(screen->operatorTextLabel()->text(), QStringLiteral("Анна Петрова"));
        EXPECT_EQ(screen->categoryTextLabel()->text(), QStringLiteral("Кассир"));
        screen->clearFooter();
        EXPECT_EQ(screen->modeTextLabel()->text(), QStringLiteral("Код товара"));
        models.header->clearMapping();
        models.user->clearMapping();
    }
}

TEST(TouchLayouts, CodeLineTakesSixteenDigitsAndAddedPatternsInAnyCase)
{
    ChequeWidget_TouchScreen screen;
    QLineEdit *line = screen.codeLine();
    EXPECT_TRUE(accepts(line, QStringLiteral("4601234567890")));
    EXPECT_TRUE(accepts(line, QStringLiteral("4601234567890,125")));
    EXPECT_FALSE(accepts(line, QStringLiteral("46012345678901234")));
    screen.setEditValidatorPattern({QStringLiteral("[A-Z]{2}\\d{4}")});
    screen.addEditValidatorPattern(QStringLiteral("01\\d{14}21[A-Z0-9]{6}"));
    EXPECT_TRUE(accepts(line, QStringLiteral("ab1234")));
    EXPECT_TRUE(accepts(line, QStringLiteral("010460123456789021abc123")));
    EXPECT_TRUE(accepts(line, QStringLiteral("12.5")));
    EXPECT_FALSE(accepts(line, QStringLiteral("abc")));
    screen.setEditValidateInput(false);
    EXPECT_NE(line->validator(), nullptr) << "always in force";
}

TEST(TouchLayouts, HotKeyHandledByTheEngineNeverReachesTheLine)
{
    ChequeWidget_TouchScreen screen;
    bool consume = true;
    QObject::connect(&screen, &ChequeWidget::signalKeyboardEvent, [&](QEvent *event) {
        if (consume && event->type() == QEvent::KeyPress)
            screen.markInputConsumed();
    });
    QTest::keyClick(screen.codeLine(), Qt::Key_7);
    EXPECT_TRUE(screen.codeLine()->text().isEmpty());
    consume = false;
    QTest::keyClick(screen.codeLine(), Qt::Key_7);
    EXPECT_EQ(screen.codeLine()->text(), QStringLiteral("7"));
}

TEST(TouchLayouts, KeypadFillsTheLineAndRestartsTheIdleTimer)
{
    ChequeWidget_TouchScreen_1 screen;
    QSignalSpy idle(&screen, &ChequeWidget::signalRestartIddleTimer);
    screen.numPad()->numPad()->slotNumClicked(4);
    screen.numPad()->numPad()->slotNumClicked(2);
    EXPECT_EQ(screen.codeLine()->text(), QStringLiteral("42"));
    EXPECT_EQ(idle.count(), 2);
    screen.clearInput();
    EXPECT_TRUE(screen.codeLine()->text().isEmpty());
}

TEST(TouchLayouts, GrabAndReleaseOnTouchButNotOnZk2w)
{
    ChequeWidget_TouchScreen touch;
    touch.show();
    QApplication::setActiveWindow(&touch);
    touch.grabInput();
    EXPECT_EQ(QWidget::keyboardGrabber(), touch.codeLine());
    touch.releaseInput();
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);

    ChequeWidget_ZK2WScreen zk2w;
    zk2w.show();
    zk2w.grabInput();
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    zk2w.setEditValidatorPattern({QStringLiteral("X")});
    EXPECT_EQ(zk2w.codeLine()->validator(), nullptr) << "any text can be sent";
    zk2w.codeLine()->setText(QStringLiteral("код"));
    zk2w.clearInput();
    EXPECT_EQ(zk2w.codeLine()->text(), QStringLiteral("код"));
}
