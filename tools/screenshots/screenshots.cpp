// Shows each sale screen in each of its layouts with sample receipt data and
// saves what it draws as "<name>.png" into the folder given as the first
// argument. Run it under a real X server (xvfb-run) to see the real fonts.

#include "core/cashcurrency.h"
#include "core/hotkeys.h"
#include "receipt/goodscatalogue.h"
#include "receipt/goodscategory.h"
#include "receipt/goodsrecord.h"
#include "receipt/picturestore.h"
#include "receipt/paymenttypes.h"
#include "cardpayment/extpaywidget.h"
#include "ui/cashinoutwidget.h"
#include "ui/cashmainwidget.h"
#include "ui/cashinoutwidget_touchscreen.h"
#include "ui/cashinoutwidget_zk2wscreen.h"
#include "ui/chequewidget_touchscreen.h"
#include "ui/chequewidget_touchscreen_1.h"
#include "ui/chequewidget_usualscreen.h"
#include "ui/chequewidget_zk2wscreen.h"
#include "ui/cataloguechequewidget.h"
#include "ui/closechequewidget.h"
#include "ui/closechequewidget_touchscreen.h"
#include "ui/closechequewidget_zk2wscreen.h"
#include "ui/dialogs/corchequeparamwidget.h"
#include "ui/loginwidget.h"
#include "ui/messagewidget.h"
#include "ui/messagewidget_touchscreen.h"
#include "ui/messagewidget_usualscreen.h"
#include "ui/messagewidget_zk2wscreen.h"
#include "ui/models/chequeproxymodel.h"
#include "ui/statusbar.h"
#include "arifmetika/mainwidget.h"
#include "arifmetika/payment.h"
#include "arifmetika/paymentamount.h"
#include "arifmetika/templatewidget.h"
#include "loymax/datasource.h"
#include "loymax/mainwidget.h"
#include "loyalty/datasource.h"
#include "loyalty/mainwidget.h"
#include "manzana/couponsmodel.h"
#include "manzana/datasource.h"
#include "manzana/cardchangewidget.h"
#include "manzana/mainwidget.h"
#include "supra/amountwidget.h"
#include "supra/datasource.h"
#include "supra/mainwidget.h"

#include "screencamera/samplecatalogue.h"
#include "screencamera/samplereceipt.h"
#include "screencamera/screencamera.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QDataWidgetMapper>
#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QLocale>
#include <QStandardItemModel>
#include <QTextStream>

#include <functional>
#include <memory>

namespace {

using screensample::SampleCatalogue;
using screensample::SampleReceipt;

// Size of a single screen's picture, 1024 by 728. With the 40 pixels of the status bar below it
// makes 768, the height used for the whole-window pictures.
const QSize kScreen = ScreenCamera::screenSize();
const QSize kStatusBar(1024, 40);

// Fills a message screen with a sale restriction that offers both answers. The button flags given
// with the message and the numbers given to setButton() go together: FirstButton with 1,
// SecondButton with 2.
void restriction(MessageWidget &screen)
{
    screen.setMessage(QStringLiteral("Внимание"),
                      QStringLiteral("Продажа алкогольной продукции с 23:00 до 8:00 запрещена.\nВодка «Пшеничная» 0,5 л"),
                      MessageWidget::FirstButton | MessageWidget::SecondButton);
    screen.setButton(1, true, QStringLiteral("Enter"), QStringLiteral("Продолжить продажу"));
    screen.setButton(2, true, QStringLiteral("Esc"), QStringLiteral("Отказаться от товара"));
}

// Brings a closing screen to the state after one cash payment. The sums are in hundredths and
// match the sample receipt: 427.98 less 12.98 leaves 415.00, so the 500 typed in covers it with
// 85.00 to spare. The amount has to be in the line before addPayment() is called.
void payByCash(CloseChequeWidget &screen)
{
    screen.setPaymentSums(CashCurrency(42798), CashCurrency(1298), CashCurrency(0), -1);
    screen.amountLine()->setText(QStringLiteral("500"));
    screen.addPayment();
}

} // namespace

// Runs shoot for a module's screen in a window of the usual and of the touch
// layout at each of the window sizes desks have.
template <typename Shoot>
bool shootModuleLayouts(SampleReceipt &receipt, Shoot shoot)
{
    // Results are gathered with &=, which does not short-circuit: one failed picture turns the
    // result false, but the remaining ones are still taken.
    bool ok = true;
    const std::pair<const char *, const char *> modes[] = {{"usual", "USUAL_SCREEN"}, {"touch", "TOUCH_SCREEN"}};
    for (const auto &m : modes) {
        // Two layouts at three sizes make six windows for a module, each built afresh so that
        // nothing set on one window carries over to the next. The receipt is the exception: its
        // models are shared by all six.
        for (const QSize size : {QSize(600, 440), QSize(800, 600), QSize(1024, 768)}) {
            CashMainWidget window(QString::fromLatin1(m.second));
            receipt.attach(*window.chequeScreen());
            ok &= shoot(window, QLatin1String(m.first), size);
            // The window goes back to the login screen, whose input is then released, before it is
            // destroyed at the end of this pass and the next one is built.
            window.setCurrentIndexNum(FSM_LOGIN);
            window.loginScreen()->releaseInput();
        }
    }
    return ok;
}

// The Manzana dialogue's six pages inside the window, in the usual and the
// touch layouts, at the window sizes desks have.
bool shootManzana(ScreenCamera &camera, SampleReceipt &receipt)
{
    // Each call gets a new window with the receipt already attached. The lambda adds the module's
    // screen, fills a data source and walks through the pages, and its result goes into the total
    // kept by shootModuleLayouts().
    return shootModuleLayouts(receipt, [&camera](CashMainWidget &window, const QString &mode, const QSize &size) {
        bool ok = true;
        // The module's screen has to be added before manzanaWidget() is asked for it and before
        // the window is switched to FSM_MANZANA.
        window.addManzanaScreen();
        manzana::DataSource source;
        source.setFirstName(QStringLiteral("Анна"));
        source.setMiddleName(QStringLiteral("Сергеевна"));
        source.setLastName(QStringLiteral("Петрова"));
        source.setAge(67);
        // The sums fit together: 4519.20 with 5 % off, that is 225.96, leaves 4293.24, and the
        // charged bonus of 42.93 is 1 % of that. The payment available, 1200.50, stays below the
        // balance of 1234.50.
        source.setChequeSumm(CashCurrency(451920));
        source.setSummDiscounted(CashCurrency(429324));
        source.setActiveBalance(CashCurrency(123450));
        source.setStatusActiveBalance(CashCurrency(1200));
        source.setChargedBonus(CashCurrency(4293));
        source.setAvailablePayment(CashCurrency(120050));
        manzana::MainWidget *screen = window.manzanaWidget();
        screen->setDataSource(&source);
        screen->setCouponsModel(source.couponsModel());
        // One coupon with the flag set and one without, so both kinds of row appear in the same
        // picture.
        source.couponsModel()->setItems({{QStringLiteral("2000123456789"), true},
                                         {QStringLiteral("2000987654321"), false}});
        // The layout and size go into the name, for example "manzana_touch_800x600_amount", since
        // the same pages are saved for each of the six windows and would otherwise overwrite one
        // another.
        const QString prefix =
            QStringLiteral("manzana_%1_%2x%3_").arg(mode).arg(size.width()).arg(size.height());
        window.setCurrentIndexNum(FSM_MANZANA);
        screen->showPage(manzana::MainWidget::AmountPage);
        ok &= camera.shoot(prefix + QStringLiteral("amount"), window, size);
        // The text is put in place before its page is shown; the message and the identification
        // below follow the same order.
        screen->setProgressMessage(QStringLiteral("Выполняется запрос мягкого чека..."));
        screen->showPage(manzana::MainWidget::ProgressPage);
        ok &= camera.shoot(prefix + QStringLiteral("progress"), window, size);
        screen->setMessage(QStringLiteral("Ошибка в процессе запроса фискального чека:\nнет связи с сервером "
                                          "лояльности. Чек будет отправлен позже."));
        screen->showPage(manzana::MainWidget::MessagePage);
        ok &= camera.shoot(prefix + QStringLiteral("message"), window, size);
        // The message is filled by hand with parsed set to true, so no answer from a server has to
        // be read to get a coloured, enlarged text on the page.
        manzana::InfoMessage info;
        info.parsed = true;
        info.text = QStringLiteral("Карта пенсионера");
        info.backgroundColor = QStringLiteral("orange");
        info.fontSize = 20;
        screen->setIdentification(QStringLiteral("Петрова Анна Сергеевна, 67 лет"), info);
        screen->showPage(manzana::MainWidget::IdentificationPage);
        ok &= camera.shoot(prefix + QStringLiteral("identification"), window, size);
        // The coupons page is pictured twice, first in its check mode and then in its entry mode.
        // The second picture needs no showPage(), because the page is already the current one.
        screen->showCouponsCheck();
        screen->showPage(manzana::MainWidget::CouponsPage);
        ok &= camera.shoot(prefix + QStringLiteral("coupons_check"), window, size);
        screen->showCouponsEntry();
        ok &= camera.shoot(prefix + QStringLiteral("coupons"), window, size);
        screen->showPage(manzana::MainWidget::CardChangePage);
        // Focus is moved by hand so that the card change page is drawn as it looks when ready for
        // input.
        screen->cardChangePage()->setFocus();
        ok &= camera.shoot(prefix + QStringLiteral("cardchange"), window, size);
        screen->showPage(manzana::MainWidget::AmountPage);
        return ok;
    });
}

// The Loymax dialogue's four pages inside the window, in the usual and the
// touch layouts, at the window sizes desks have; the amount page also once
// the payment is done.
bool shootLoymax(ScreenCamera &camera, SampleReceipt &receipt)
{
    // Same course as the Manzana pictures: add the screen, bind a data source, switch the window
    // to the module's state, then go from page to page. Five pictures come from each window, as
    // the amount page is taken twice.
    return shootModuleLayouts(receipt, [&camera](CashMainWidget &window, const QString &mode, const QSize &size) {
        bool ok = true;
        window.addLoymaxScreen();
        loymax::DataSource source;
        source.setCardNumber(QStringLiteral("277500******2345"));
        source.setCardHolder(QStringLiteral("Петрова Анна Сергеевна"));
        // 4519.20 less the discount of 225.96 gives the 4293.24 set on the next line. Keep the
        // three in step when changing one, or the page will show a sum that does not add up.
        source.setChequeSum(CashCurrency(451920));
        source.setDiscountSum(CashCurrency(22596));
        source.setSumWithDiscount(CashCurrency(429324));
        source.setBalance(CashCurrency(123450));
        source.setAvailableAmount(CashCurrency(120050));
        source.setSecondText(QStringLiteral("Баланс карты: 1234.50"));
        loymax::MainWidget *screen = window.loymaxWidget();
        screen->setDataSource(&source);
        const QString prefix =
            QStringLiteral("loymax_%1_%2x%3_").arg(mode).arg(size.width()).arg(size.height());
        window.setCurrentIndexNum(FSM_LOYMAX);
        screen->setPage(loymax::MainWidget::AmountPage);
        // The amount arrives through the slot as text, the way typed input would, after the page
        // is chosen. 150.00 lies within the 1200.50 available, so the page shows an acceptable
        // entry.
        source.slotUpdateAmount(QStringLiteral("150.00"));
        ok &= camera.shoot(prefix + QStringLiteral("amount"), window, size);
        screen->setPage(loymax::MainWidget::ConfirmationPage);
        ok &= camera.shoot(prefix + QStringLiteral("confirmation"), window, size);
        screen->setProgressText(QStringLiteral("Выполняется запрос максимальной суммы для оплаты баллами..."));
        screen->setPage(loymax::MainWidget::ProgressPage);
        ok &= camera.shoot(prefix + QStringLiteral("progress"), window, size);
        screen->setMessage(QStringLiteral("Ошибка в процессе запроса информации о скидке:\n"
                                          "Превышено время подключения."));
        screen->setPage(loymax::MainWidget::MessagePage);
        ok &= camera.shoot(prefix + QStringLiteral("message"), window, size);
        // The flag is set before the amount page is chosen again, so the page is entered with the
        // payment already done. This comes last because the pictures before it show the unpaid
        // state.
        source.setPaymentDone(true);
        screen->setPage(loymax::MainWidget::AmountPage);
        ok &= camera.shoot(prefix + QStringLiteral("amount_paid"), window, size);
        return ok;
    });
}

namespace {

// Makes a table model from texts, one list per row. An empty header list sets no header labels, as
// for the login methods below, and the column count then follows from the rows. The parent owns
// the model, and the model owns the items appended to it.
QStandardItemModel *listModel(const QStringList &header, const QList<QStringList> &rows, QObject *parent)
{
    auto *model = new QStandardItemModel(parent);
    model->setHorizontalHeaderLabels(header);
    for (const QStringList &row : rows) {
        QList<QStandardItem *> items;
        for (const QString &text : row)
            items << new QStandardItem(text);
        model->appendRow(items);
    }
    return model;
}

} // namespace

// The service-payment screen's nine pages inside the window at the window
// sizes desks have, the amount page in both of its modes.
bool shootArifmetika(ScreenCamera &camera, SampleReceipt &receipt)
{
    bool ok = true;
    // Owns the four list models. They are built once and shared by the three windows below, so the
    // owner stands outside the loop and frees them when the function returns.
    QObject owner;
    QStandardItemModel *methods =
        listModel({}, {{QStringLiteral("Введите номер телефона, карты или штрих-код")}}, &owner);
    // The first and last rows are commands to create and to delete a template; the saved templates
    // are rows 1 to 3. One of these has an empty sum, to show a template without an amount.
    QStandardItemModel *templates = listModel(
        {QStringLiteral("Название шаблона"), QStringLiteral("Сумма")},
        {{QStringLiteral("СОЗДАТЬ ШАБЛОН"), QString()},
         {QStringLiteral("Квартплата, ул. Лесная 5-12"), QStringLiteral("4520.00")},
         {QStringLiteral("Телефон мамы"), QStringLiteral("300.00")},
         {QStringLiteral("Интернет дома"), QString()},
         {QStringLiteral("УДАЛИТЬ ШАБЛОН"), QString()}},
        &owner);
    QStandardItemModel *categories = listModel(
        {QStringLiteral("Категория")},
        {{QStringLiteral("ВСЕ КАТЕГОРИИ")}, {QStringLiteral("Сотовая связь")}, {QStringLiteral("Интернет и ТВ")},
         {QStringLiteral("Коммунальные услуги")}, {QStringLiteral("Погашение кредитов")}},
        &owner);
    QStandardItemModel *providers = listModel(
        {QStringLiteral("Лицевой счет : 9161234567")},
        {{QStringLiteral("Связь Плюс")}, {QStringLiteral("Волна Мобайл")}, {QStringLiteral("Мегалинк")},
         {QStringLiteral("Городская сеть (домашний интернет)")}, {QStringLiteral("Энергосбыт города")}},
        &owner);
    // One payment serves both modes of the amount page and the confirmation page. It is filled
    // directly, without a provider being picked on the pages, so its account number repeats the
    // one shown in the login line and in the provider list header.
    arifmetika::Payment payment;
    payment.provider.name = QStringLiteral("Связь Плюс (Московский регион)");
    payment.provider.accountFieldName = QStringLiteral("Номер телефона");
    payment.provider.feeDescription = QStringLiteral("1%, не менее 10.00");
    payment.provider.min = 10;
    payment.provider.max = 15000;
    payment.category.description = QStringLiteral("Сотовая связь");
    payment.accountNumber = QStringLiteral("9161234567");
    payment.amount = CashCurrency(50000);
    // This module is pictured in the usual layout alone, so the loop over the sizes stands here
    // instead of in shootModuleLayouts().
    for (const QSize size : {QSize(600, 440), QSize(800, 600), QSize(1024, 768)}) {
        CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
        receipt.attach(*window.chequeScreen());
        window.addArifmetikaScreen();
        arifmetika::MainWidget *screen = window.arifmetikaWidget();
        // A new entry for each window, so the amounts and fee set during one pass do not reach the
        // next. The same object feeds both the amount page and the confirmation page, and what is
        // set on it below shows on either.
        arifmetika::PaymentAmount entry;
        screen->setAuthModel(methods);
        screen->setTemplateModel(templates);
        screen->setCategoryModel(categories);
        screen->setProviderModel(providers);
        screen->setPaymentAmount(&entry);
        screen->setConfirmationSource(&entry);
        const QString prefix = QStringLiteral("arifmetika_%1x%2_").arg(size.width()).arg(size.height());
        window.setCurrentIndexNum(FSM_ARIFMETIKA);
        // The number is typed before the login page is made current, so the picture shows a filled
        // line.
        screen->inputLine()->setText(QStringLiteral("9161234567"));
        screen->setCurrentPage(arifmetika::MainWidget::PAGE_LOGIN);
        ok &= camera.shoot(prefix + QStringLiteral("login"), window, size);
        screen->showPage(arifmetika::MainWidget::PAGE_TEMPLATES);
        // Row 1 is the first saved template, as row 0 is the command to create one. The row is
        // chosen once the page is showing.
        screen->selectTemplateRow(1);
        ok &= camera.shoot(prefix + QStringLiteral("templates"), window, size);
        screen->setWaitText(QStringLiteral("Выполняется проверка неподтвержденных платежей..."));
        screen->showPage(arifmetika::MainWidget::PAGE_WAIT);
        ok &= camera.shoot(prefix + QStringLiteral("wait"), window, size);
        screen->setMessage(QStringLiteral("Не получен ответ о подтверждении платежей:\nСвязь Плюс 9161234567 500.00\n"
                                          "Состояние будет запрошено при следующем входе."));
        screen->showPage(arifmetika::MainWidget::PAGE_MESSAGE);
        ok &= camera.shoot(prefix + QStringLiteral("message"), window, size);
        // The message page is still the current one, so replacing its text is enough for the
        // second picture.
        screen->setMessage(QStringLiteral("Невозможно создать шаблон для данной услуги:\nМаксимальная сумма платежа для "
                                          "данной услуги меньше минимальной"));
        ok &= camera.shoot(prefix + QStringLiteral("refused"), window, size);
        // Clears what the amount page may hold from earlier input before a payment is handed to
        // the entry.
        screen->resetAmountEntry();
        entry.setPayment(payment, CashCurrency());
        screen->showPage(arifmetika::MainWidget::PAGE_AMOUNT);
        ok &= camera.shoot(prefix + QStringLiteral("amount"), window, size);
        // The same payment again, now with 1237.00 as the second argument, which puts the amount
        // page into its change mode. In the picture before, this argument was an empty sum.
        entry.setPayment(payment, CashCurrency(123700));
        ok &= camera.shoot(prefix + QStringLiteral("amount_change"), window, size);
        // Goes back to the plain mode first, since the confirmation picture is of an ordinary
        // payment and the entry still holds the change from the previous picture.
        entry.setPayment(payment, CashCurrency());
        // The fee follows the provider's description, 1 % but at least 10.00: for a payment of
        // 500.00 one percent is just 5.00, so the minimum of 10.00 applies, written as 1000
        // hundredths.
        entry.setFee(CashCurrency(1000));
        screen->showPage(arifmetika::MainWidget::PAGE_PAYMENT_CONFIRM);
        ok &= camera.shoot(prefix + QStringLiteral("confirm"), window, size);
        screen->setDeleteQuestion(QStringLiteral("Удаление шаблона"),
                                  QStringLiteral("Удалить шаблон «Телефон мамы»?"), QStringLiteral("Удалить шаблон"),
                                  QStringLiteral("Отменить удаление"));
        screen->showPage(arifmetika::MainWidget::PAGE_DELETE_CONFIRM);
        ok &= camera.shoot(prefix + QStringLiteral("delete"), window, size);
        // The category page is reset before it is shown, so the picture starts from its initial
        // state.
        screen->resetCategoryPage();
        screen->showPage(arifmetika::MainWidget::PAGE_CATEGORIES);
        ok &= camera.shoot(prefix + QStringLiteral("categories"), window, size);
        screen->showPage(arifmetika::MainWidget::PAGE_PROVIDERS);
        screen->selectProviderRow(0);
        ok &= camera.shoot(prefix + QStringLiteral("providers"), window, size);
        // The module is put back on its login page before the window itself leaves the module's
        // state.
        screen->showPage(arifmetika::MainWidget::PAGE_LOGIN);
        window.setCurrentIndexNum(FSM_LOGIN);
        window.loginScreen()->releaseInput();
    }
    return ok;
}

// The loyalty dialogue's three pages inside the window, in the usual and
// the touch layouts, at the window sizes desks have.
bool shootLoyalty(ScreenCamera &camera, SampleReceipt &receipt)
{
    // Two of the four pictures are of the amount page, before and after the payment is applied.
    // The applied flag is held by the data source and not by the page, so it must be cleared again
    // for the pages that follow.
    return shootModuleLayouts(receipt, [&camera](CashMainWidget &window, const QString &mode, const QSize &size) {
        bool ok = true;
        window.addLoyaltyScreen();
        loyalty::DataSource source;
        // The cheque amount is the amount less the discount: 4519.20 - 225.96 = 4293.24.
        source.setAmount(CashCurrency(451920));
        source.setDiscountAmount(CashCurrency(22596));
        source.setChequeAmount(CashCurrency(429324));
        source.setBalance(CashCurrency(123450));
        source.setAvailableAmount(CashCurrency(120050));
        source.setChequeText(QStringLiteral("Баллы начислятся после оплаты"));
        loyalty::MainWidget *screen = window.loyaltyWidget();
        screen->setDataSource(&source);
        // Sent after the data source is bound to the screen, so that the screen is connected when
        // the amount changes. 500.00 is below the 1200.50 available.
        source.slotUpdateAmount(QStringLiteral("500.00"));
        const QString prefix = QStringLiteral("loyalty_%1_%2x%3_").arg(mode).arg(size.width()).arg(size.height());
        window.setCurrentIndexNum(FSM_LOYALTY);
        screen->setCurrentPage(loyalty::MainWidget::AmountPage);
        ok &= camera.shoot(prefix + QStringLiteral("amount"), window, size);
        source.setPaymentApplied(true);
        // The page is set again after the flag changes, although it is already the current one;
        // the picture is to show the page as it is entered with the payment applied.
        screen->setCurrentPage(loyalty::MainWidget::AmountPage);
        ok &= camera.shoot(prefix + QStringLiteral("applied"), window, size);
        source.setPaymentApplied(false);
        screen->setWaitMessage(QStringLiteral("Выполняется запрос максимального количества товара для скидки..."));
        screen->setCurrentPage(loyalty::MainWidget::WaitPage);
        ok &= camera.shoot(prefix + QStringLiteral("wait"), window, size);
        // The title and the text are separate settings on this screen, and both are set before the
        // message page is chosen.
        screen->setMessageTitle(QStringLiteral("ОШИБКА"));
        screen->setMessage(QStringLiteral("В процессе продажи следующих подарочных карт были выявлены проблемы и "
                                          "будет сформирован чек возврата:\n(2770000012345) Карта уже "
                                          "активирована"));
        screen->setCurrentPage(loyalty::MainWidget::MessagePage);
        ok &= camera.shoot(prefix + QStringLiteral("message"), window, size);
        screen->setCurrentPage(loyalty::MainWidget::AmountPage);
        return ok;
    });
}

// The Supra dialogue's five pages inside the window, in both layouts; the
// amount page once more after a payment (locked).
bool shootSupra(ScreenCamera &camera, SampleReceipt &receipt)
{
    // Walks the same two layouts and three sizes as shootModuleLayouts(), with its own loop. A
    // change to the list of sizes has to be made here, in shootArifmetika() and in main() as well
    // as in that helper.
    bool ok = true;
    const std::pair<const char *, const char *> modes[] = {{"usual", "USUAL_SCREEN"}, {"touch", "TOUCH_SCREEN"}};
    for (const auto &m : modes) {
        for (const QSize size : {QSize(600, 440), QSize(800, 600), QSize(1024, 768)}) {
            CashMainWidget window(QString::fromLatin1(m.second));
            receipt.attach(*window.chequeScreen());
            window.addSupraScreen();
            supra::DataSource source;
            source.setCardNumber(QStringLiteral("7005123456789012"));
            source.setSum(CashCurrency(451920));
            source.setBalance(CashCurrency(123450));
            // The whole balance of 1234.50 may be spent, as it is less than the sum of 4519.20.
            // The 500.00 entered on the next line stays within that limit.
            source.setMaxPayable(CashCurrency(123450));
            source.setCurrentAmount(CashCurrency(50000));
            supra::MainWidget *screen = window.supraWidget();
            screen->setDataSource(&source);
            const QString prefix =
                QStringLiteral("supra_%1_%2x%3_").arg(QLatin1String(m.first)).arg(size.width()).arg(size.height());
            window.setCurrentIndexNum(FSM_SUPRA);
            screen->showPage(supra::PAGE_CARD);
            // The card number is typed after its page is shown, and the digits on the next page
            // likewise. The number is the one given to the data source above.
            screen->cardLine()->setText(QStringLiteral("7005123456789012"));
            ok &= camera.shoot(prefix + QStringLiteral("card"), window, size);
            screen->showPage(supra::PAGE_AUTH);
            screen->authLine()->setText(QStringLiteral("90"));
            ok &= camera.shoot(prefix + QStringLiteral("digits"), window, size);
            screen->showPage(supra::PAGE_AMOUNT);
            ok &= camera.shoot(prefix + QStringLiteral("amount"), window, size);
            // Marking the source as paid and showing the page once more gives the locked form of
            // the amount page. The wait and message pages after it are taken with the source still
            // paid.
            source.setPaid(true);
            screen->showPage(supra::PAGE_AMOUNT);
            ok &= camera.shoot(prefix + QStringLiteral("paid"), window, size);
            screen->setWaitText(QStringLiteral("Выполняется запрос информации о балансе..."));
            screen->showPage(supra::PAGE_WAIT);
            ok &= camera.shoot(prefix + QStringLiteral("wait"), window, size);
            screen->setMessage(QStringLiteral("Сервис СУПРА временно недоступен, попробуйте повторить операцию "
                                              "через минуту."));
            screen->showPage(supra::PAGE_MESSAGE);
            ok &= camera.shoot(prefix + QStringLiteral("message"), window, size);
            window.setCurrentIndexNum(FSM_LOGIN);
            window.loginScreen()->releaseInput();
        }
    }
    return ok;
}

// Takes the pictures in order: single widgets, whole windows in four layouts, windows at three
// sizes, then the module dialogues. It returns 2 when no folder is given, 1 when at least one
// picture could not be written and 0 otherwise, so a script can tell a partial run from a complete
// one.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral("3.1.0"));
    // The desk runs in the Russian locale (weekday names of the status bar).
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (argc < 2) {
        QTextStream(stderr) << "usage: vendra_screenshots <folder>\n";
        return 2;
    }
    // The result is not looked at here. If the folder cannot be made, saving into it fails, each
    // picture is reported as FAILED and the program ends with 1.
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    ScreenCamera camera(QString::fromLocal8Bit(argv[1]));
    // The payment types are registered before the first widget is built, so the closing screens
    // created later find the list filled.
    addPaymentType(QStringLiteral("Наличными"), PayType::PB_EMPTY, 0, true);
    addPaymentType(QStringLiteral("Банковская карта"), PayType::PB_REMAINDER, 1, false);
    addPaymentType(QStringLiteral("Подарочный сертификат"), PayType::PB_REMAIN_RO, 2, false);
    // Declared before the receipt, so it is destroyed after it. The receipt holds plain pointers
    // to models that this object owns and frees.
    QObject owner;
    SampleReceipt receipt(&owner);
    SampleCatalogue goods;
    bool ok = true;

    {
        LoginWidget login;
        // A fixed time instead of the real clock, so that the picture is the same on each run and
        // can be compared with an earlier one.
        login.setTimeSource([] { return QDateTime(QDate(2026, 12, 28), QTime(9, 41)); });
        login.setDenialLabel(QStringLiteral("Неверный пароль"), 3000);
        ok &= camera.shoot(QStringLiteral("login"), login, QSize(1024, 768));
    }
    {
        StatusBar bar;
        bar.setTimeSource([] { return QDateTime(QDate(2026, 12, 28), QTime(9, 41, 7)); });
        bar.setVersionLabel(QStringLiteral("3.1.0"));
        bar.setStatus0(QStringLiteral("Печать чека"));
        bar.setStatus1(QStringLiteral("Смена открыта. Кассир: Петрова А. С."));
        bar.setPrintGoods(true);
        // Ticks the bar by hand, so the fixed time is shown without waiting for the bar's own
        // clock to run.
        bar.tick();
        ok &= camera.shoot(QStringLiteral("statusbar"), bar, kStatusBar);
        // Turns on the progress display at 4 of 10 steps. It is done after the first picture,
        // which shows the bar without progress.
        bar.setRange(10);
        bar.setValue(4);
        ok &= camera.shoot(QStringLiteral("statusbar_progress"), bar, kStatusBar);
    }
    // Each entry pairs a picture name with a function that builds the screen. The screens are thus
    // created one at a time inside the loop, and the unique_ptr there destroys each before the
    // next is made.
    const std::pair<const char *, std::function<ChequeWidget *()>> cheques[] = {
        {"cheque_usual", [] { return new ChequeWidget_UsualScreen; }},
        {"cheque_touch", [] { return new ChequeWidget_TouchScreen; }},
        {"cheque_touch_1", [] { return new ChequeWidget_TouchScreen_1; }},
        {"cheque_zk2w", [] { return new ChequeWidget_ZK2WScreen; }},
    };
    for (const auto &c : cheques) {
        std::unique_ptr<ChequeWidget> screen(c.second());
        receipt.attach(*screen);
        // The screen gets its final size and is shown, with pending events handled, before the
        // catalogue is loaded, because the lists take their widths from the visible layout.
        screen->resize(kScreen);
        screen->show();
        QApplication::processEvents();
        screen->loadCatalog(&goods.pictures, &goods.catalogue);
        // The cashier has touched the first category.
        if (auto *touch = qobject_cast<CatalogueChequeWidget *>(screen.get()))
            emit touch->categories()->itemClicked(touch->categories()->item(0));
        // For the touch screens the goods of the first category are open by now. The cast above
        // gives null for layouts without a catalogue, which skips the click.
        ok &= camera.shoot(QString::fromLatin1(c.first), *screen);
        // shoot() hides the screen when it is done, so the tabbed layout has to be shown again
        // before its second tab is opened. The two pictures get different names, "cheque_touch_1"
        // and "cheque_touch_1_catalogue".
        if (auto *tabbed = qobject_cast<ChequeWidget_TouchScreen_1 *>(screen.get())) {
            // The lists take their widths when the catalogue tab is shown.
            tabbed->show();
            tabbed->tabs()->setCurrentIndex(1);
            QApplication::processEvents();
            // Loaded a second time because the first load happened while the catalogue tab was
            // still hidden behind the other one. The click is repeated for the same reason: the
            // lists are filled anew.
            tabbed->loadCatalog(&goods.pictures, &goods.catalogue);
            emit tabbed->categories()->itemClicked(tabbed->categories()->item(0));
            ok &= camera.shoot(QString::fromLatin1(c.first) + QStringLiteral("_catalogue"), *screen);
        }
    }
    const std::pair<const char *, std::function<MessageWidget *()>> messages[] = {
        {"message_usual", [] { return new MessageWidget_UsualScreen; }},
        {"message_touch", [] { return new MessageWidget_TouchScreen; }},
        {"message_zk2w", [] { return new MessageWidget_ZK2WScreen; }},
    };
    for (const auto &m : messages) {
        std::unique_ptr<MessageWidget> screen(m.second());
        restriction(*screen);
        ok &= camera.shoot(QString::fromLatin1(m.first), *screen);
    }
    {
        MessageWidget_UsualScreen mark;
        mark.setMessage(QStringLiteral("Внимание"), QStringLiteral("Товар подлежит учёту в ЕГАИС"),
                        MessageWidget::SecondButton);
        mark.setButton(2, true, QStringLiteral("Esc"), QStringLiteral("Отказаться от товара"));
        // The excise mark input is turned on before the scan, so the barcode arrives at a screen
        // that is waiting for a mark. A 13-digit goods barcode is scanned here.
        mark.setAdditionalInput(MessageWidget::AI_EXCISE_MARK);
        mark.slotScanner(QStringLiteral("4601234567890"));
        ok &= camera.shoot(QStringLiteral("message_mark"), mark);

        MessageWidget_UsualScreen auth;
        // Authorisation input is enabled first, then the message is set, and the code field is
        // chosen last. A separate widget is used, so nothing of the mark input above remains.
        auth.setAuthInputEnabled(true);
        auth.setMessage(QStringLiteral("Внимание"), QStringLiteral("Товар запрещён к продаже.\nНужна карта авторизации."),
                        MessageWidget::SecondButton);
        auth.setButton(2, true, QStringLiteral("Esc"), QStringLiteral("Отказаться от товара"));
        auth.setAdditionalInput(MessageWidget::AI_AUTH_CODE);
        ok &= camera.shoot(QStringLiteral("message_auth"), auth);
    }
    const std::pair<const char *, std::function<CloseChequeWidget *()>> closes[] = {
        {"close_usual", [] { return new CloseChequeWidget; }},
        {"close_touch", [] { return new CloseChequeWidget_TouchScreen; }},
        {"close_zk2w", [] { return new CloseChequeWidget_ZK2WScreen; }},
    };
    for (const auto &c : closes) {
        std::unique_ptr<CloseChequeWidget> screen(c.second());
        // The widgets are new on each pass, so exactly one payment is added to each of the three
        // layouts.
        payByCash(*screen);
        ok &= camera.shoot(QString::fromLatin1(c.first), *screen);
    }
    const std::pair<const char *, std::function<CashInOutWidget *()>> cashes[] = {
        {"cashinout_usual", [] { return new CashInOutWidget; }},
        {"cashinout_touch", [] { return new CashInOutWidget_TouchScreen; }},
        {"cashinout_zk2w", [] { return new CashInOutWidget_ZK2WScreen; }},
    };
    for (const auto &c : cashes) {
        std::unique_ptr<CashInOutWidget> screen(c.second());
        screen->setType(CashInOutWidget::DLG_CASH_OUT);
        // 1254050 hundredths, that is 12540.50, is the cash that can be taken out. The type is set
        // to DLG_CASH_OUT beforehand, as the same widget also serves paying in.
        screen->prepareCashOut(CashCurrency(1254050), false);
        ok &= camera.shoot(QString::fromLatin1(c.first), *screen);
    }
    // The main window around its screens, as the state machine shows them.
    const std::pair<const char *, const char *> modes[] = {
        {"usual", "USUAL_SCREEN"}, {"touch", "TOUCH_SCREEN"}, {"touch_1", "TOUCH_SCREEN_1"}, {"zk2w", "ZK2W_SCREEN"}};
    // One window per layout is taken through the states in turn, and what one state sets stays for
    // the following ones. When adding a picture, mind its place in this order.
    for (const auto &m : modes) {
        CashMainWidget window(QString::fromLatin1(m.second));
        receipt.attach(*window.chequeScreen());
        window.setVersionLabel(QStringLiteral("3.1.0"));
        window.statusBarWidget()->setTimeSource([] { return QDateTime(QDate(2026, 12, 28), QTime(9, 41, 7)); });
        // The tick comes after the time source is replaced, so the status bar takes up the fixed
        // time at once.
        window.statusBarWidget()->tick();
        window.setStatusTopText(QStringLiteral("Смена открыта"));
        window.setStatusBottomText(QStringLiteral("Кассир: Петрова А. С."));
        // These two entries fill the choice pictured later under "window_refund"; they are added
        // before any state is shown.
        window.addRefundPayment(0, QStringLiteral("Наличными"));
        window.addRefundPayment(1, QStringLiteral("Банковская карта"));
        window.addTerminalFunctionsItem(true);
        const QString suffix = QLatin1Char('_') + QString::fromLatin1(m.first);
        const QSize whole(1024, 768);
        // The catalogue is loaded before the receipt state is entered. The call is made for
        // layouts without a catalogue as well.
        window.loadChequeCatalog(&goods.pictures, &goods.catalogue);
        window.setCurrentIndexNum(FSM_CHEQUE);
        ok &= camera.shoot(QStringLiteral("window_cheque") + suffix, window, whole);
        // The same sums and cash amount as in payByCash(), here sent through the window: the sums
        // first, then the state, then the payment on the closing screen.
        window.setPaymentSums(CashCurrency(42798), CashCurrency(1298), CashCurrency(0), -1);
        window.setCurrentIndexNum(FSM_CLOSECHEQUE);
        window.closeChequeScreen()->amountLine()->setText(QStringLiteral("500"));
        window.closeChequeScreen()->addPayment();
        ok &= camera.shoot(QStringLiteral("window_close") + suffix, window, whole);
        window.setMsgMessage(QStringLiteral("Внимание"), QStringLiteral("Группа товаров с номером 7 не задана."),
                             MessageWidget::SecondButton, nullptr);
        window.setMsgButton(2, true, QStringLiteral("Отмена"), QStringLiteral("Продолжить"));
        window.setCurrentIndexNum(FSM_MESSAGE);
        ok &= camera.shoot(QStringLiteral("window_message") + suffix, window, whole);
        // The type must match the state entered next: DLG_CASH_IN goes with FSM_CASH_IN.
        window.cashInOutScreen()->setType(CashInOutWidget::DLG_CASH_IN);
        window.setCurrentIndexNum(FSM_CASH_IN);
        window.cashInOutScreen()->amountLine()->setText(QStringLiteral("5000"));
        ok &= camera.shoot(QStringLiteral("window_cashin") + suffix, window, whole);
        window.setCurrentIndexNum(FSM_REPORTMENU);
        ok &= camera.shoot(QStringLiteral("window_reports") + suffix, window, whole);
        window.setCurrentIndexNum(FSM_EXITMENU);
        ok &= camera.shoot(QStringLiteral("window_exit") + suffix, window, whole);
        window.setCurrentIndexNum(FSM_REFUND_PAYCHOOSE);
        ok &= camera.shoot(QStringLiteral("window_refund") + suffix, window, whole);
        window.setCurrentIndexNum(FSM_CHOOSE_RECEIPT_ACT_1);
        ok &= camera.shoot(QStringLiteral("window_receiptact") + suffix, window, whole);
        window.setCurrentIndexNum(FSM_EGAIS);
        ok &= camera.shoot(QStringLiteral("window_egais") + suffix, window, whole);
        // The terminal's screens as the TrSys engine builds them: a menu,
        // an amount input and a question with two answers.
        ScrnParams menu;
        menu.title = QStringLiteral("Функции терминала");
        menu.menuItems = QStringList{QStringLiteral("Сверка итогов"), QStringLiteral("Контрольная лента"),
                                     QStringLiteral("Журнал операций"), QStringLiteral("Проверка связи с банком")};
        menu.visibleBlocks = 9;
        ScrnParams input;
        input.title = QStringLiteral("Оплата банковской картой");
        input.textLines = QStringList{QStringLiteral("Введите сумму операции"), QStringLiteral("Сумма чека: 415.00")};
        input.inputLabel = QStringLiteral("RUB");
        input.inputText = QStringLiteral("415.00");
        input.visibleBlocks = 7;
        ScrnParams question;
        question.title = QStringLiteral("Оплата банковской картой");
        question.textLines = QStringList{QStringLiteral("Сумма: 415.00"),
                                         QStringLiteral("Подтвердите списание суммы с карты покупателя и дождитесь ответа банка")};
        question.menuItems = QStringList{QStringLiteral("Да"), QStringLiteral("Нет")};
        question.visibleBlocks = 11;
        // The three descriptions are copied into the list together with their picture names, so
        // the loop below can put them on the one terminal screen in turn.
        const QList<QPair<QString, ScrnParams>> terminalScreens = {
            {QStringLiteral("window_cardpayment_menu"), menu},
            {QStringLiteral("window_cardpayment_input"), input},
            {QStringLiteral("window_cardpayment_question"), question}};
        // The page at the smallest and middle window sizes as well.
        for (const auto &screen : terminalScreens) {
            // The content is handed over before the switch to FSM_CARDPAYMENT. From the second
            // description on the window is already in that state, and it is the new content that
            // changes the picture.
            window.extPayScreen()->setScreen(screen.second);
            window.setCurrentIndexNum(FSM_CARDPAYMENT);
            ok &= camera.shoot(screen.first + suffix, window, whole);
            // The size becomes part of the name, for example
            // "window_cardpayment_menu_usual_600x440", so the smaller pictures do not replace the
            // full one. The two names go in with a single arg() call, and the numbers then fill %3
            // and %4.
            for (const QSize &size : {QSize(600, 440), QSize(800, 600)})
                ok &= camera.shoot(QStringLiteral("%1%2_%3x%4").arg(screen.first, suffix).arg(size.width()).arg(size.height()),
                                   window, size);
        }
        // The terminal pictures left the window at 800 by 600; shoot() resizes it back to the
        // whole size for this one.
        window.busyScreen()->setMessage(QStringLiteral("Пожалуйста, подождите..."),
                                        QStringLiteral("Идёт обновление данных кассы"), 0);
        window.setCurrentIndexNum(FSM_CASHBUSY);
        ok &= camera.shoot(QStringLiteral("window_busy") + suffix, window, whole);
        window.setCurrentIndexNum(FSM_LOGIN);
        window.loginScreen()->releaseInput();
    }
    // The cashier's screens at the window sizes desks have, with the largest payment.
    for (const auto &m : modes) {
        // A second round with new windows, twelve in number: four layouts at three sizes. It
        // leaves the clock as it is, so these windows' status bars are not tied to the fixed time.
        for (const QSize size : {QSize(600, 440), QSize(800, 600), QSize(1024, 768)}) {
            CashMainWidget window(QString::fromLatin1(m.second));
            receipt.attach(*window.chequeScreen());
            window.setStatusTopText(QStringLiteral("Смена открыта"));
            window.setStatusBottomText(QStringLiteral("Кассир: Петрова А. С."));
            const QString prefix = QStringLiteral("size_%1_%2x%3_").arg(QLatin1String(m.first)).arg(size.width()).arg(size.height());
            window.setCurrentIndexNum(FSM_CHEQUE);
            ok &= camera.shoot(prefix + QStringLiteral("cheque"), window, size);
            // The due sum is 451.92 with no discount. The picture named "close" shows it unpaid,
            // and the payment of 999999.99 is then added to try the widest figures on the same
            // screen.
            window.setPaymentSums(CashCurrency(45192), CashCurrency(0), CashCurrency(0), -1);
            window.setCurrentIndexNum(FSM_CLOSECHEQUE);
            ok &= camera.shoot(prefix + QStringLiteral("close"), window, size);
            window.closeChequeScreen()->amountLine()->setText(QStringLiteral("999999.99"));
            window.closeChequeScreen()->addPayment();
            ok &= camera.shoot(prefix + QStringLiteral("paid"), window, size);
            // The change to a service account refused: too little above the sum.
            window.setServiceMinimumSum(CashCurrency(1000));
            // The sums are set again to start a new payment after the large one. 455 typed against
            // 451.92 leaves 3.08 of change, which is below the service minimum of 10.00 set just
            // before, so closeArifmetika() has to turn it down.
            window.setPaymentSums(CashCurrency(45192), CashCurrency(0), CashCurrency(0), -1);
            window.closeChequeScreen()->amountLine()->setText(QStringLiteral("455"));
            window.closeChequeScreen()->closeArifmetika();
            ok &= camera.shoot(prefix + QStringLiteral("change_short"), window, size);
            window.cashInOutScreen()->setType(CashInOutWidget::DLG_CASH_OUT);
            // Offers 12540.50 for taking out, before the state is entered. The refusal pictured
            // next depends on this limit.
            window.prepareCashOut(CashCurrency(1254050), false);
            window.setCurrentIndexNum(FSM_CASH_OUT);
            ok &= camera.shoot(prefix + QStringLiteral("cashout"), window, size);
            // 5000000 is far above the 12540.50 at hand. Text set from code does not fire the
            // line's editing-finished signal, so the slot is called directly to have the amount
            // checked.
            window.cashInOutScreen()->amountLine()->setText(QStringLiteral("5000000"));
            window.cashInOutScreen()->slotEditingFinished();
            ok &= camera.shoot(prefix + QStringLiteral("cashout_refused"), window, size);
            window.setCurrentIndexNum(FSM_CORRECTION_CHEQUE);
            window.corChequeParamScreen()->inputLine()->setText(QStringLiteral("1234567890"));
            ok &= camera.shoot(prefix + QStringLiteral("correction"), window, size);
            // Clears the number typed for the picture, so the correction screen is left empty.
            window.corChequeParamScreen()->reset();
            // The largest total the receipt takes, and status texts longer than the window.
            auto *header = static_cast<QStandardItemModel *>(receipt.header->model());
            // The header model belongs to the shared receipt, so its old texts are kept and put
            // back after the picture. Without that, the large figures would show in each window
            // that follows. Column 3 holds the sum before the discount and column 5 the total.
            const QString total = header->item(0, 5)->text();
            const QString subtotal = header->item(0, 3)->text();
            header->item(0, 5)->setText(QStringLiteral("99999999.99"));
            header->item(0, 3)->setText(QStringLiteral("99999999.99"));
            window.setStatusTopText(QStringLiteral("Дождитесь завершения работы фискального регистратора: "
                                                   "идёт печать отчёта о закрытии смены"));
            window.setCurrentIndexNum(FSM_CHEQUE);
            ok &= camera.shoot(prefix + QStringLiteral("cheque_large"), window, size);
            header->item(0, 5)->setText(total);
            header->item(0, 3)->setText(subtotal);
            // The long status text is replaced before the next picture, so it does not crowd the
            // status bar there as well.
            window.setStatusTopText(QStringLiteral("Смена открыта"));
            window.setMsgMessage(QStringLiteral("Внимание"),
                                 QStringLiteral("Дождитесь завершения работы фискального регистратора"),
                                 MessageWidget::SecondButton, nullptr);
            window.setMsgButton(2, true, QStringLiteral("Отмена"), QStringLiteral("Продолжить"));
            window.setCurrentIndexNum(FSM_MESSAGE);
            ok &= camera.shoot(prefix + QStringLiteral("message"), window, size);
            // The report by dates refused for want of the tax password.
            window.setMsgMessage(QStringLiteral("Внимание"),
                                 QStringLiteral("Не задан пароль налогового инспектора (FISCAL_PRINTER/TaxPassword). "
                                                "Снятие фискального отчета невозможно"),
                                 0, nullptr);
            // No button flags are given this time, so the message stands without answers. The
            // window is still in FSM_MESSAGE, and the new text needs no change of state.
            ok &= camera.shoot(prefix + QStringLiteral("fiscal_refused"), window, size);
            // A goods name longer than the keyboard layout's footer, and the
            // tabbed touch layout's catalogue strip.
            window.loadChequeCatalog(&goods.pictures, &goods.catalogue);
            // Row 3 is the selected line, and column 1 holds its name. This model too is shared
            // with later windows, so the short name is restored once the picture is taken.
            receipt.lines->item(3, 1)->setText(QStringLiteral(
                "Сыр полутвёрдый Российский весовой, жирность 50 %, производство Алтайского края, нарезка 150 г"));
            // Puts the footer mapper on the renamed row; the footer shows the row its mapper
            // stands on, not the row selected in the table.
            receipt.footer->setCurrentIndex(3);
            window.chequeScreen()->setFooterVisible(true);
            window.setCurrentIndexNum(FSM_CHEQUE);
            if (auto *tabbed = qobject_cast<ChequeWidget_TouchScreen_1 *>(window.chequeScreen()))
                tabbed->tabs()->setCurrentIndex(1);
            // On the tabbed layout the second tab is open by now, so its picture shows the
            // catalogue rather than the long name in the table. The other layouts skip that step.
            ok &= camera.shoot(prefix + QStringLiteral("cheque_longname"), window, size);
            receipt.lines->item(3, 1)->setText(QStringLiteral("Пакет-майка"));
            window.setCurrentIndexNum(FSM_LOGIN);
            window.loginScreen()->releaseInput();
        }
    }
    // The module dialogues come last and reuse the receipt, whose changed texts have been restored
    // by this point. Each call runs whether or not the ones before it succeeded.
    ok &= shootManzana(camera, receipt);
    ok &= shootArifmetika(camera, receipt);
    ok &= shootLoymax(camera, receipt);
    ok &= shootLoyalty(camera, receipt);
    ok &= shootSupra(camera, receipt);
    return ok ? 0 : 1;
}
