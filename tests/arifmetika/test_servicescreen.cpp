// The service-payment screen: its nine pages, the login page, the template
// page with its models, and how keys reach the shown page.
#include "arifmetika/mainwidget.h"

#include "arifmetika/confirmwidget.h"
#include "arifmetika/enterwidget.h"
#include "arifmetika/paymentamountwidget.h"
#include "arifmetika/paymentconfirmwidget.h"
#include "arifmetika/providercategorywidget.h"
#include "arifmetika/templatemodel.h"
#include "arifmetika/templatewidget.h"
#include "ui/widgets/ppextmenublock.h"
#include "ui/widgets/ppmessagewidget.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace arifmetika;

namespace {

// An in-memory source for the models. The two lists run in parallel by row, so entries must be
// added to both, as add() does.
struct Templates : TemplateSource
{
    QList<PaymentTemplate> list;
    QList<bool> unusable;

    int templateCount() const override { return list.size(); }
    // QList::value() returns a default-constructed template for a row outside the list, so a wrong
    // row gives an empty name instead of an assertion.
    PaymentTemplate templateAt(int row) const override { return list.value(row); }
    bool isTemplateUnusable(int row) const override { return unusable.value(row); }

    // Tells no model about the new row. Add templates before the model is created, or call the
    // model's reset() afterwards.
    void add(const char *name, double amount, bool cannotPay = false)
    {
        PaymentTemplate t;
        t.name = QString::fromUtf8(name);
        t.amount = amount;
        list << t;
        unusable << cannotPay;
    }
};

// Turns each row into "name|amount", so that one comparison covers the number of rows, their order
// and both columns. An empty amount leaves the bar at the end.
QStringList rows(const QAbstractItemModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.data(model.index(row, 0)).toString() + "|" + model.data(model.index(row, 1)).toString();
    return out;
}

// Activation is asynchronous, so the function waits for it before the test goes on to send keys or
// check the keyboard grabber.
void showActive(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

} // namespace

// Covers the proxy in three situations: no templates, two templates and delete mode. Outside
// delete mode the first template sits at proxy row 1, because the create row comes before it.
TEST(TemplateModels, ActionRowsFrameTheTemplatesOutsideDeleteMode)
{
    Templates source;
    TemplateModel model(&source);
    TemplateProxyModel proxy;
    proxy.setSourceModel(&model);
    // With no templates there is nothing to delete, so only the create row is shown; the delete
    // row appears once the list has entries.
    EXPECT_EQ(rows(proxy), (QStringList{"СОЗДАТЬ ШАБЛОН|"}));
    proxy.setDeleteMode(true);
    EXPECT_EQ(proxy.rowCount(), 0);
    proxy.setDeleteMode(false);

    source.add("Квартира", 1520.5);
    // 0.004 is less than half a kopeck and rounds to 0.00. The last argument marks the template as
    // one that cannot be paid, which is checked through its background below.
    source.add("Телефон мамы", 0.004, true);
    // Needed because add() changes the source behind the model's back.
    model.reset();
    EXPECT_EQ(rows(proxy), (QStringList{"СОЗДАТЬ ШАБЛОН|", "Квартира|1520.50", "Телефон мамы|", "УДАЛИТЬ ШАБЛОН|"}))
        << "an amount of 0 kopecks leaves the cell empty";
    EXPECT_EQ(proxy.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Название шаблона"));
    EXPECT_EQ(proxy.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Сумма"));
    EXPECT_FALSE(proxy.mapToSource(proxy.index(0, 0)).isValid()) << "an action row is no template";
    EXPECT_FALSE(proxy.mapToSource(proxy.index(3, 0)).isValid());
    // Proxy row 2 is source row 1, as the create row shifts templates down by one; the next line
    // checks the shift in the other direction.
    EXPECT_EQ(proxy.mapToSource(proxy.index(2, 1)).row(), 1);
    EXPECT_EQ(proxy.mapFromSource(model.index(0, 0)).row(), 1);

    const QModelIndex action = proxy.index(0, 1);
    // Action rows swap the usual colours: the text colour becomes the background and the base
    // colour the text.
    EXPECT_EQ(proxy.data(action, Qt::BackgroundRole).value<QBrush>(), QApplication::palette().brush(QPalette::WindowText));
    EXPECT_EQ(proxy.data(action, Qt::ForegroundRole).value<QBrush>(), QApplication::palette().brush(QPalette::Base));
    EXPECT_TRUE(proxy.data(proxy.index(0, 0), Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(proxy.flags(action), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // Qt's alignment flags added up: 130 is right (2) plus vertical centre (128) for the amount,
    // 129 is left (1) plus vertical centre for the name.
    EXPECT_EQ(proxy.data(proxy.index(1, 1), Qt::TextAlignmentRole).toInt(), 130);
    EXPECT_EQ(proxy.data(proxy.index(1, 0), Qt::TextAlignmentRole).toInt(), 129);
    // No background of its own for an ordinary template, so the view's default applies.
    EXPECT_FALSE(proxy.data(proxy.index(1, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(proxy.data(proxy.index(2, 0), Qt::BackgroundRole).value<QBrush>(),
              QApplication::palette().brush(QPalette::Mid)) << "a template that cannot be paid now";

    proxy.setDeleteMode(true);
    EXPECT_EQ(rows(proxy), (QStringList{"Квартира|1520.50", "Телефон мамы|"}));
    // Without the create row the shift is gone: proxy row 1 is now source row 1.
    EXPECT_EQ(proxy.mapToSource(proxy.index(1, 0)).row(), 1);
}

// The table has four rows here: create at 0, the two templates at 1 and 2, delete at 3. The source
// and the models are declared before the screen so that they outlive the view using them.
TEST(TemplatePage, EnterChoosesEscapeRejectsAndTheEdgesWrap)
{
    Templates source;
    source.add("Квартира", 100);
    source.add("Дача", 200);
    TemplateModel model(&source);
    TemplateProxyModel proxy;
    proxy.setSourceModel(&model);
    MainWidget screen;
    screen.setTemplateModel(&proxy);
    showActive(screen);
    // Comes before showPage(), because a page takes the keyboard only while the login is enabled.
    screen.setLoginEnabled(true);
    screen.showPage(MainWidget::PAGE_TEMPLATES);
    QSignalSpy chosen(&screen, &MainWidget::signalTemplateChosenIndex);
    QSignalSpy reject(&screen, &MainWidget::signalReject);
    QTableView *table = screen.templatePage()->table();

    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_TRUE(chosen.isEmpty()) << "no selection yet";
    screen.selectTemplateRow(0);
    QTest::keyClick(table, Qt::Key_Up);
    EXPECT_EQ(table->currentIndex().row(), 3) << "Up at the first row goes to the last";
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->currentIndex().row(), 0);
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Enter);
    ASSERT_EQ(chosen.size(), 1);
    // The signal carries the proxy row. Row 1 is the first template, which is row 0 in the source,
    // so a receiver has to map it and allow for the action rows.
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    QTest::keyClick(table, Qt::Key_Escape);
    EXPECT_EQ(reject.size(), 1);

    // Switching through the page changes the title and the proxy together. The row count drops
    // from 4 to 2, so the selection moves back from row 1 to row 0.
    screen.templatePage()->setDeleteMode(true);
    EXPECT_EQ(screen.templatePage()->titleText(), QStringLiteral("Выберите шаблон для удаления"));
    EXPECT_EQ(table->currentIndex().row(), 0);
    EXPECT_EQ(proxy.rowCount(), 2);
    screen.templatePage()->setDeleteMode(false);
    EXPECT_EQ(screen.templatePage()->titleText(), QStringLiteral("Выберите шаблон"));
    // The keyboard grab belongs to the whole application; left in place, it would affect the tests
    // that run after this one.
    screen.releaseInput();
    table->releaseKeyboard();
}

// Works through one screen from start to end, so the method row, the typed text and the spy counts
// carry over from step to step.
TEST(LoginPage, ReturnLogsInUpDownChangeTheMethodOtherKeysGoToTheWindow)
{
    QStandardItemModel methods;
    for (const char *name : {"Введите номер телефона, карты или штрих-код", "Номер телефона", "Номер карты"})
        methods.appendRow(new QStandardItem(QString::fromUtf8(name)));
    MainWidget screen;
    screen.setAuthModel(&methods);
    EnterWidget *page = screen.loginPage();
    QSignalSpy login(&screen, &MainWidget::signalLogin);
    QSignalSpy reject(&screen, &MainWidget::signalReject);
    // Counts presses only, since keyClick() sends a release as well and each key would otherwise
    // count twice.
    int offered = 0; // key presses offered to the window
    QObject::connect(&screen, &MainWidget::signalKeyboardEvent, &screen, [&offered](QEvent *e) {
        offered += e->type() == QEvent::KeyPress;
    });
    screen.setLoginEnabled(true); // as while the window shows the screen

    QTest::keyClick(screen.inputLine(), Qt::Key_Return);
    EXPECT_TRUE(login.isEmpty()) << "an empty input logs nobody in";
    EXPECT_EQ(page->methodText(), QStringLiteral("Введите номер телефона, карты или штрих-код"));
    QTest::keyClick(screen.inputLine(), Qt::Key_Up);
    EXPECT_EQ(page->methodRow(), 2) << "Up on the first method wraps to the last";
    EXPECT_EQ(page->methodText(), QStringLiteral("Номер карты"));
    QTest::keyClick(screen.inputLine(), Qt::Key_Down);
    EXPECT_EQ(page->methodRow(), 0);
    // Moves from row 0 to row 1, the method that the login signal must report below.
    QTest::keyClick(screen.inputLine(), Qt::Key_Down);
    EXPECT_EQ(offered, 0) << "the page's own keys are not offered to the window";

    QTest::keyClicks(screen.inputLine(), QStringLiteral("79161234567"));
    // Eleven digits give eleven presses; offering a key to the window does not keep it from
    // reaching the input line.
    EXPECT_EQ(offered, 11);
    EXPECT_EQ(screen.inputLine()->text(), QStringLiteral("79161234567"));
    QTest::keyClick(screen.inputLine(), Qt::Key_Enter);
    ASSERT_EQ(login.size(), 1);
    EXPECT_EQ(login.at(0).at(0).toString(), QStringLiteral("79161234567"));
    // The second argument is the row of the chosen method, not its text.
    EXPECT_EQ(login.at(0).at(1).toInt(), 1);

    // Left, the screen logs nobody in; shown again, a code logs in once.
    screen.setLoginEnabled(false);
    QTest::keyClick(screen.inputLine(), Qt::Key_Enter);
    EXPECT_EQ(login.size(), 1);
    screen.setLoginEnabled(true);
    // Enabling twice must not double the reaction to Return: the count goes from 1 to 2, not to 3.
    // The code typed earlier is still in the line, which is why Return logs in without new input.
    screen.setLoginEnabled(true);
    QTest::keyClick(screen.inputLine(), Qt::Key_Return);
    EXPECT_EQ(login.size(), 2);

    // The window took a card from the keys: the key is swallowed.
    QObject::connect(&screen, &MainWidget::signalKeyboardEvent, &screen, [&screen](QEvent *e) {
        if (e->type() == QEvent::KeyPress) {
            // Has to be set while the signal is being handled, as the screen looks at it right
            // after. Without it the question mark would be typed into the line that was just
            // cleared.
            screen.setKeyConsumed(true);
            screen.clearInput();
        }
    });
    QTest::keyClick(screen.inputLine(), Qt::Key_Question);
    EXPECT_TRUE(screen.inputLine()->text().isEmpty());

    // Escape still rejects, although the handler above consumes the key presses offered to it.
    QTest::keyClick(screen.inputLine(), Qt::Key_Escape);
    EXPECT_EQ(reject.size(), 1);
}

TEST(ServiceScreen, PagesByIdAndKeysToTheShownPage)
{
    MainWidget screen;
    ASSERT_EQ(screen.pages()->count(), 9);
    EXPECT_EQ(screen.captionText(), QStringLiteral("Daduvudire"));
    // The PAGE_ values double as indexes into the stack, so a page inserted in the wrong place
    // would show up here.
    EXPECT_EQ(screen.pages()->widget(MainWidget::PAGE_AMOUNT), screen.amountPage());
    EXPECT_EQ(screen.pages()->widget(MainWidget::PAGE_PROVIDERS), screen.providerPage());
    showActive(screen);

    screen.inputLine()->setText(QStringLiteral("123"));
    // Ids outside the known pages, including 0, lead to the login page with an empty input. The
    // message page is shown first in each pass so that the change of page is visible.
    for (int id : {-1, 0, 9, 42}) {
        screen.showPage(MainWidget::PAGE_MESSAGE);
        screen.showPage(id);
        EXPECT_EQ(screen.currentPage(), MainWidget::PAGE_LOGIN) << id;
        EXPECT_TRUE(screen.inputLine()->text().isEmpty()) << id;
    }
    screen.setCurrentPage(12);
    EXPECT_EQ(screen.currentPage(), MainWidget::PAGE_LOGIN) << "an index past the pages is ignored";

    // Without the login enabled no page takes the keyboard.
    screen.showPage(MainWidget::PAGE_CATEGORIES);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    screen.setLoginEnabled(true);
    // The page has to be shown again: it takes the keyboard when shown with the login enabled, and
    // the account line, not the page itself, becomes the grabber.
    screen.showPage(MainWidget::PAGE_CATEGORIES);
    EXPECT_EQ(QWidget::keyboardGrabber(), screen.categoryPage()->accountLine());
    screen.showPage(MainWidget::PAGE_WAIT);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr) << "leaving the page releases it";

    QSignalSpy affirm(&screen, &MainWidget::signalAffirm);
    QSignalSpy reject(&screen, &MainWidget::signalReject);
    screen.setMessage(QStringLiteral("Платеж не принят"));
    screen.showPage(MainWidget::PAGE_MESSAGE);
    QTest::keyClick(screen.messagePage(), Qt::Key_Return);
    EXPECT_EQ(affirm.size(), 1);
    QTest::keyClick(screen.messagePage(), Qt::Key_Escape);
    EXPECT_EQ(reject.size(), 1);

    screen.showPage(MainWidget::PAGE_WAIT);
    QTest::keyClick(screen.waitPage(), Qt::Key_Escape);
    EXPECT_EQ(reject.size(), 1) << "the wait page rejects nothing";

    // Items count from 1. The second one is chosen before the page is shown, to prove that showing
    // it resets the choice and an earlier selection cannot carry over to a new payment.
    screen.paymentConfirmPage()->menu()->setCurrentItem(2);
    screen.showPage(MainWidget::PAGE_PAYMENT_CONFIRM);
    EXPECT_EQ(screen.paymentConfirmPage()->menu()->currentItem(), 1) << "back to the first item";
    // Digits choose an item directly: 1 affirms here, and 2 rejects on the delete page below. Both
    // spies keep counting from the message page, hence the expected totals of 2.
    QTest::keyClick(screen.paymentConfirmPage(), Qt::Key_1);
    EXPECT_EQ(affirm.size(), 2);

    screen.setDeleteQuestion(QStringLiteral("Удаление"), QStringLiteral("Удалить шаблон?"),
                             QStringLiteral("Удалить шаблон"), QStringLiteral("Отменить удаление"));
    screen.showPage(MainWidget::PAGE_DELETE_CONFIRM);
    QTest::keyClick(screen.deleteConfirmPage(), Qt::Key_2);
    EXPECT_EQ(reject.size(), 2);
    screen.showPage(MainWidget::PAGE_LOGIN);
    // Gives back the keyboard before the screen is destroyed and the next test starts.
    screen.releaseInput();
}
