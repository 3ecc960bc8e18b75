// The Manzana pages offscreen: keys, buttons, modes and the page routing.
#include "manzana/amountwidget.h"
#include "manzana/cardchangewidget.h"
#include "manzana/couponsmodel.h"
#include "manzana/couponswidget.h"
#include "manzana/datasource.h"
#include "manzana/inputmenuitem.h"
#include "manzana/mainwidget.h"
#include "manzana/manzanaidentwidget.h"

#include "core/typedamount.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpadwidget.h"
#include "ui/widgets/ppmessagewidget.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using manzana::MainWidget;

namespace {

void press(QWidget *target, int key, const QString &text = QString())
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &event);
}

void typeKeys(QWidget *target, const QString &keys)
{
    for (const QChar c : keys) {
        if (c == QLatin1Char('^'))
            press(target, Qt::Key_Up);
        else if (c == QLatin1Char('#'))
            press(target, Qt::Key_Enter);
        else
            press(target, c.unicode(), QString(c));
    }
}

// The amounts the typed texts stand for (".20" is 0.20).
QStringList sent(const QSignalSpy &spy)
{
    QStringList texts;
    for (const auto &args : spy)
        texts << currencyFromText(args.at(0).toString()).toString();
    return texts;
}

struct AmountScreen
{
    explicit AmountScreen(bool touch = false)
        : main(nullptr, Qt::WindowFlags(), touch)
    {
        source.setAvailablePayment(CashCurrency(100000));
        main.setDataSource(&source);
        main.setCouponsModel(source.couponsModel());
    }
    manzana::DataSource source;
    MainWidget main;
    manzana::AmountWidget *page() const { return main.amountPage(); }
};

} // namespace

TEST(ManzanaAmountWidget, KeySequencesSendTheTypedTexts)
{
    struct Case
    {
        const char *keys;
        QStringList texts;
        QString entry;
        int selectionFromEnd; // characters from the end where the highlight starts
    };
    const Case cases[] = {
        {"57", {"5.00", "57.00"}, "57.00", 3},
        {"0", {"0.00"}, "0.00", 2},
        {"8", {"8.00"}, "8.00", 3},
        {",", {"0.00"}, "0.00", 0},
        {",2", {"0.00", "0.20"}, "0.20", 1},
        {",25", {"0.00", "0.20", "0.25"}, "0.25", 3},
        {",253", {"0.00", "0.20", "0.25", "3.25"}, "3.25", 3},
        // The separator starts the amount again from 0.
        {"12.5", {"1.00", "12.00", "0.00", "0.50"}, "0.50", 1},
    };
    for (const Case &c : cases) {
        AmountScreen screen;
        QSignalSpy typed(screen.page(), &manzana::AmountWidget::signalUpdatePaymentAmount);
        typeKeys(screen.page(), QString::fromLatin1(c.keys));
        EXPECT_EQ(sent(typed), c.texts) << c.keys;
        QLineEdit *entry = screen.page()->entry();
        EXPECT_EQ(entry->text(), c.entry) << c.keys;
        if (c.selectionFromEnd > 0)
            EXPECT_EQ(entry->selectionStart(), entry->text().size() - c.selectionFromEnd) << c.keys;
        else
            EXPECT_FALSE(entry->hasSelectedText()) << c.keys;
    }
}

TEST(ManzanaAmountWidget, EnterSendsTheAmountAndUpTogglesTheWholeAvailable)
{
    AmountScreen screen;
    typeKeys(screen.page(), QStringLiteral("^"));
    EXPECT_EQ(screen.page()->entry()->text(), QStringLiteral("1000.00"));
    typeKeys(screen.page(), QStringLiteral("^"));
    EXPECT_EQ(screen.page()->entry()->text(), QStringLiteral("0.00"));

    QSignalSpy amount(&screen.main, &MainWidget::signalSetBonusAmount);
    typeKeys(screen.page(), QStringLiteral("57#"));
    ASSERT_EQ(amount.size(), 1);
    EXPECT_EQ(amount.at(0).at(0).value<CashCurrency>(), CashCurrency(5700));
    // Up toggles from a typed amount, and the typing starts again from scratch.
    typeKeys(screen.page(), QStringLiteral("^"));
    typeKeys(screen.page(), QStringLiteral("3"));
    EXPECT_EQ(screen.page()->entry()->text(), QStringLiteral("3.00"));

    // Typed amounts above the available one are clamped by the data source.
    typeKeys(screen.page(), QStringLiteral("^^"));
    typeKeys(screen.page(), QStringLiteral("9999"));
    EXPECT_EQ(screen.page()->entry()->text(), QStringLiteral("1000.00"));
}

TEST(ManzanaAmountWidget, DisabledEntryIgnoresTypingButLetsTheKeyGoOn)
{
    AmountScreen screen;
    screen.source.setBusy(true);
    ASSERT_TRUE(screen.page()->isEntryDisabled());
    QSignalSpy typed(screen.page(), &manzana::AmountWidget::signalUpdatePaymentAmount);
    QSignalSpy toggled(screen.page(), &manzana::AmountWidget::signalNext);
    QSignalSpy amount(&screen.main, &MainWidget::signalSetBonusAmount);
    typeKeys(screen.page(), QStringLiteral("5,^#"));
    EXPECT_TRUE(typed.isEmpty());
    EXPECT_TRUE(toggled.isEmpty());
    EXPECT_TRUE(amount.isEmpty());
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    EXPECT_FALSE(screen.page()->eventFilter(screen.page(), &digit));
}

TEST(ManzanaAmountWidget, EmptyEntrySendsNothing)
{
    AmountScreen screen;
    screen.page()->entry()->clear();
    QSignalSpy amount(&screen.main, &MainWidget::signalSetBonusAmount);
    screen.page()->slotReturnPressed();
    EXPECT_TRUE(amount.isEmpty());
}

TEST(ManzanaAmountWidget, TouchKeypadClampsAndTheDoneButtonLocksAndPays)
{
    AmountScreen screen(true);
    screen.source.setAvailablePayment(CashCurrency(12050));
    manzana::AmountWidget *page = screen.page();
    ASSERT_NE(page->keypad(), nullptr);
    QSignalSpy typed(page, &manzana::AmountWidget::signalUpdatePaymentAmount);
    page->numpadKeyPressed(QStringLiteral("150.00"));
    EXPECT_EQ(page->entry()->text(), QStringLiteral("120.50"));
    EXPECT_EQ(page->keypad()->text(), QStringLiteral("120.50"));
    typed.clear();
    page->numpadKeyPressed(QStringLiteral("99.99"));
    ASSERT_FALSE(typed.isEmpty());
    // The keypad reports the text the page puts back on it; both are the typed one.
    EXPECT_EQ(sent(typed).toSet(), QSet<QString>{QStringLiteral("99.99")});
    EXPECT_EQ(page->entry()->text(), QStringLiteral("99.99"));

    QSignalSpy amount(&screen.main, &MainWidget::signalSetBonusAmount);
    page->slotTouchDoneButtonPressed();
    EXPECT_EQ(amount.size(), 1);
    EXPECT_EQ(page->keypad()->button(NumPadWidget::Done)->text(), QStringLiteral("Подытог"));

    // Pressed again while the request runs: the keys come back and F5 is posted.
    screen.source.setBusy(true);
    int f5 = 0;
    struct Counter : QObject
    {
        int *count;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F5)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &f5;
    page->installEventFilter(&counter);
    page->slotTouchDoneButtonPressed();
    EXPECT_EQ(page->keypad()->button(NumPadWidget::Done)->text(), QStringLiteral("Ок"));
    QApplication::processEvents();
    EXPECT_EQ(f5, 1);
}

TEST(ManzanaAmountWidget, UsualLayoutHasNoKeypad)
{
    AmountScreen screen(false);
    EXPECT_EQ(screen.page()->keypad(), nullptr);
    EXPECT_TRUE(screen.main.couponsPage()->backButton()->isHidden());
    EXPECT_TRUE(screen.main.couponsPage()->deleteButton()->isHidden());
}

TEST(ManzanaCouponsWidget, KeysEditTheRowsAndSaveTheState)
{
    manzana::CouponsModel model({QString()});
    manzana::CouponsWidget page(nullptr, Qt::WindowFlags(), true);
    page.setModel(&model);
    model.setData(model.index(0, 0), QStringLiteral("A1"), Qt::EditRole);
    model.setData(model.index(1, 0), QStringLiteral("B2"), Qt::EditRole);
    ASSERT_EQ(model.rowCount(), 3);
    QTableView *table = page.table();
    QSignalSpy saved(&page, &manzana::CouponsWidget::signalSaveState);
    QSignalSpy continued(&page, &manzana::CouponsWidget::signalContinue);

    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    page.eventFilter(&page, &down);
    EXPECT_EQ(table->currentIndex().row(), 0);
    page.eventFilter(&page, &up);
    EXPECT_EQ(table->currentIndex().row(), 2);

    // Delete on the empty row does nothing.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_TRUE(page.eventFilter(&page, &del));
    EXPECT_EQ(model.rowCount(), 3);
    saved.clear();
    table->selectRow(0);
    EXPECT_TRUE(page.eventFilter(&page, &del));
    EXPECT_EQ(model.applicableNumbers(), QStringList{QStringLiteral("B2")});
    EXPECT_EQ(saved.size(), 1);
    EXPECT_EQ(table->currentIndex().row(), model.rowCount() - 1);

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_TRUE(page.eventFilter(&page, &enter));
    EXPECT_TRUE(page.eventFilter(&page, &other));
    EXPECT_EQ(continued.size(), 1);
    QEvent mouse(QEvent::MouseButtonPress);
    EXPECT_FALSE(page.eventFilter(&page, &mouse));
}

TEST(ManzanaCouponsWidget, ModesShowTheirButtonsAndTheApplicabilityColumn)
{
    for (const bool touch : {false, true}) {
        manzana::CouponsModel model({QString()});
        manzana::CouponsWidget page(nullptr, Qt::WindowFlags(), touch);
        page.setModel(&model);
        EXPECT_TRUE(page.table()->isColumnHidden(1));
        EXPECT_TRUE(page.abortButton()->isHidden());
        EXPECT_EQ(page.backButton()->isHidden(), !touch);
        page.showCheckMode();
        EXPECT_FALSE(page.table()->isColumnHidden(1));
        EXPECT_FALSE(page.abortButton()->isHidden());
        EXPECT_FALSE(page.continueButton()->isHidden());
        EXPECT_TRUE(page.backButton()->isHidden());
        EXPECT_TRUE(page.deleteButton()->isHidden());
        page.showEntryMode();
        EXPECT_TRUE(page.table()->isColumnHidden(1));
        EXPECT_TRUE(page.continueButton()->isHidden());
        EXPECT_EQ(page.deleteButton()->isHidden(), !touch);
    }
}

TEST(ManzanaCouponsWidget, ButtonsPostTheirKeysToThePage)
{
    MainWidget main(nullptr, Qt::WindowFlags(), true);
    manzana::CouponsModel model({QString()});
    main.setCouponsModel(&model);
    main.showPage(MainWidget::CouponsPage);
    main.showCouponsCheck();
    QSignalSpy affirm(&main, &MainWidget::signalAffirm);
    main.couponsPage()->continueButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(affirm.size(), 1);
}

TEST(ManzanaIdentWidget, KeysAndButtonsConfirmOrRefuse)
{
    ManzanaIdentWidget page(nullptr, Qt::WindowFlags(), true);
    page.installEventFilter(&page);
    page.setAffirmButton(Qt::Key_Enter, QStringLiteral("ПОДТВЕРЖДАЮ"));
    QSignalSpy affirm(&page, &ManzanaIdentWidget::signalAffirm);
    QSignalSpy reject(&page, &ManzanaIdentWidget::signalReject);
    for (const int key : {Qt::Key_Enter, Qt::Key_Return})
        press(&page, key);
    page.affirmButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(affirm.size(), 3);
    for (const int key : {Qt::Key_Escape, Qt::Key_Close, Qt::Key_Cancel})
        press(&page, key);
    page.rejectButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(reject.size(), 4);
    EXPECT_EQ(affirm.size(), 3);

    page.setAffirmButton(Qt::Key_unknown, QString());
    EXPECT_TRUE(page.affirmButton()->isHidden());
    EXPECT_EQ(page.affirmButton()->text(), QStringLiteral("ПОДТВЕРЖДАЮ"));
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(page.eventFilter(&page, &other));
    EXPECT_FALSE(page.eventFilter(nullptr, &other));
}

TEST(ManzanaIdentWidget, StatusBlockFollowsTheParsedInfo)
{
    MainWidget main;
    manzana::InfoMessage info;
    main.setIdentification(QStringLiteral("Иван Сидоров 67"), info);
    EXPECT_TRUE(main.identificationPage()->statusLabel()->isHidden());
    EXPECT_EQ(main.identificationPage()->headerLabel()->text(), QStringLiteral("Иван Сидоров 67"));
    info.parsed = true;
    info.text = QStringLiteral("Карта пенсионера");
    info.backgroundColor = QStringLiteral("red");
    info.textColor = QStringLiteral("white");
    info.fontSize = 24;
    main.setIdentification(QStringLiteral("Иван"), info);
    QLabel *status = main.identificationPage()->statusLabel();
    EXPECT_FALSE(status->isHidden());
    EXPECT_EQ(status->text(), QStringLiteral("Карта пенсионера"));
    EXPECT_EQ(status->styleSheet(),
              QStringLiteral("QLabel { background-color : red; color : white; font-size: 24pt; font-weight: bold;}"));
}

TEST(ManzanaCardChangeWidget, RowsMoveAndTheRequestNeedsBothNumbers)
{
    manzana::CardChangeWidget page;
    QSignalSpy change(&page, &manzana::CardChangeWidget::cardChangeSignal);
    EXPECT_EQ(page.highlightedRow(), 0);
    page.toPrev();
    EXPECT_EQ(page.currentIndex(), 2);
    EXPECT_EQ(page.highlightedRow(), 2);
    page.toNext();
    EXPECT_EQ(page.currentIndex(), 0);

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::NoModifier);
    page.oldCard()->lineEdit()->setText(QStringLiteral("111"));
    EXPECT_TRUE(page.eventFilter(page.oldCard()->lineEdit(), &enter));
    page.toNext();
    page.toNext();
    // One number missing: nothing asked, the key goes on.
    EXPECT_FALSE(page.eventFilter(page.requestRow(), &enter));
    page.newCard()->lineEdit()->setText(QStringLiteral("222"));
    EXPECT_TRUE(page.eventFilter(page.requestRow(), &enter));
    ASSERT_EQ(change.size(), 1);
    EXPECT_EQ(change.at(0).at(0).toString(), QStringLiteral("111"));
    EXPECT_EQ(change.at(0).at(1).toString(), QStringLiteral("222"));
    EXPECT_TRUE(page.eventFilter(nullptr, &enter));
}

TEST(ManzanaMainWidget, ShowPageMapsKindsAndLeavingTheCardPageClearsIt)
{
    MainWidget main;
    main.show();
    EXPECT_EQ(main.currentPage(), MainWidget::AmountPage);
    const std::pair<int, int> kinds[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 2}, {-1, 2}};
    for (const auto &k : kinds) {
        main.showPage(k.first);
        EXPECT_EQ(main.currentPage(), k.second) << k.first;
    }
    main.showPage(MainWidget::CardChangePage);
    main.cardChangePage()->oldCard()->lineEdit()->setText(QStringLiteral("1"));
    main.cardChangePage()->newCard()->lineEdit()->setText(QStringLiteral("2"));
    main.cardChangePage()->toNext();
    main.showPage(MainWidget::AmountPage);
    EXPECT_TRUE(main.cardChangePage()->oldCard()->text().isEmpty());
    EXPECT_TRUE(main.cardChangePage()->newCard()->text().isEmpty());
    EXPECT_EQ(main.cardChangePage()->currentIndex(), 0);
    EXPECT_EQ(main.cardChangePage()->highlightedRow(), 0);
}

TEST(ManzanaMainWidget, MessageAndIdentificationPagesHoldTheKeyboard)
{
    MainWidget main;
    main.show();
    main.showPage(MainWidget::IdentificationPage);
    EXPECT_EQ(QWidget::keyboardGrabber(), main.identificationPage());
    main.showPage(MainWidget::CouponsPage);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    main.showPage(MainWidget::MessagePage);
    EXPECT_EQ(QWidget::keyboardGrabber(), main.messagePage());
    main.showPage(MainWidget::AmountPage);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
}

TEST(ManzanaMainWidget, KeysReachTheShownPageUnderTheScreensSignals)
{
    AmountScreen screen;
    MainWidget &main = screen.main;
    QSignalSpy typed(screen.page(), &manzana::AmountWidget::signalUpdatePaymentAmount);
    press(screen.page(), Qt::Key_4, QStringLiteral("4"));
    EXPECT_EQ(typed.size(), 1);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(main.amountPage()->eventFilter(main.amountPage(), &click));

    QSignalSpy reject(&main, &MainWidget::signalReject);
    QSignalSpy affirm(&main, &MainWidget::signalAffirm);
    QSignalSpy verified(&main, &MainWidget::signalUserVerified);
    main.showPage(MainWidget::MessagePage);
    press(main.messagePage(), Qt::Key_Escape);
    press(main.messagePage(), Qt::Key_Return);
    EXPECT_EQ(reject.size(), 1);
    EXPECT_EQ(affirm.size(), 1);
    main.showPage(MainWidget::IdentificationPage);
    press(main.identificationPage(), Qt::Key_Enter);
    press(main.identificationPage(), Qt::Key_Escape);
    EXPECT_EQ(verified.size(), 1);
    EXPECT_EQ(reject.size(), 2);
    // The refusal button sends the same key to the page.
    main.identificationPage()->rejectButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(reject.size(), 3);

    // The window's commit sends the typed amount.
    QSignalSpy amount(&main, &MainWidget::signalSetBonusAmount);
    main.showPage(MainWidget::AmountPage);
    emit main.signalCommit();
    EXPECT_EQ(amount.size(), 1);
    main.setProgressMessage(QStringLiteral("Выполняется запрос баланса..."));
    EXPECT_EQ(main.progressMessage(), QStringLiteral("Выполняется запрос баланса..."));
}

namespace {

// Every child widget shown on the page lies inside it, none taller than its room.
bool allInside(QWidget *page)
{
    for (QWidget *child : page->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(page))
            continue;
        const QRect r(child->mapTo(page, QPoint(0, 0)), child->size());
        if (r.bottom() > page->height() || child->height() < child->minimumHeight())
            return false;
    }
    return true;
}

} // namespace

TEST(ManzanaAmountWidget, AShortPageTakesSmallerTextsSoNoRowIsCut)
{
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch);
        AmountScreen screen(touch);
        // Inside a window of fixed size, as in the main window.
        QWidget window;
        window.resize(1024, 700);
        screen.main.setParent(&window);
        screen.main.setGeometry(0, 0, 1024, 700);
        window.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(screen.page()->textPointSize(), 16);
        EXPECT_TRUE(allInside(screen.page()));

        // The room the 600 x 440 window leaves the dialogue.
        screen.main.setGeometry(0, 0, 600, 390);
        QCoreApplication::processEvents();
        EXPECT_LT(screen.page()->textPointSize(), 16);
        EXPECT_TRUE(allInside(screen.page()));

        screen.main.setGeometry(0, 0, 1024, 700);
        QCoreApplication::processEvents();
        EXPECT_EQ(screen.page()->textPointSize(), 16) << "the texts grow back with the room";
        screen.main.setParent(nullptr);
    }
}

TEST(ManzanaIdentWidget, TheWarningShrinksToShowAllItsLinesOnAShortPage)
{
    MainWidget main;
    main.showPage(MainWidget::IdentificationPage);
    ManzanaIdentWidget *page = main.identificationPage();
    main.resize(1024, 700);
    main.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(page->messagePointSize(), 20);

    main.resize(600, 390);
    QCoreApplication::processEvents();
    EXPECT_LT(page->messagePointSize(), 20);
    QLabel *message = page->messageLabel();
    QFont font = message->font();
    font.setBold(true);
    font.setPointSize(page->messagePointSize());
    const QRect room = message->contentsRect().adjusted(4, 4, -4, -4);
    const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, room.width(), 100000),
                                                         Qt::AlignCenter | Qt::TextWordWrap, message->text());
    EXPECT_LE(needed.height(), room.height());
}
