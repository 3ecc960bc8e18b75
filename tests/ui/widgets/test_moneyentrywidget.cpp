// The money entry under every module's amount page: the same keys on each
// page in its usual and touch layouts, the field's text and the amount the
// page's data source holds afterwards, and what Enter sends.
#include "loyalty/amountwidget.h"
#include "loyalty/datasource.h"
#include "loyalty/mainwidget.h"
#include "loymax/amountwidget.h"
#include "loymax/datasource.h"
#include "loymax/mainwidget.h"
#include "manzana/amountwidget.h"
#include "manzana/datasource.h"
#include "manzana/mainwidget.h"
#include "supra/amountwidget.h"
#include "supra/datasource.h"
#include "supra/mainwidget.h"

#include "ui/widgets/moneyentrywidget.h"
#include "ui/widgets/numpad.h"
#include "ui/widgets/numpadwidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

enum class Module { Loyalty, Loymax, Manzana, Supra };
enum class Layout { Usual, Touch };
// Where the keys are typed: the keyboard, or the touch layout's keypad.
enum class Input { Keyboard, Keypad };

const char *moduleName(Module m)
{
    switch (m) {
    case Module::Loyalty: return "loyalty";
    case Module::Loymax: return "loymax";
    case Module::Manzana: return "manzana";
    case Module::Supra: return "supra";
    }
    return "?";
}

// A module's dialogue screen on its amount page, with its data source.
class AmountScreen
{
public:
    virtual ~AmountScreen() = default;
    virtual MoneyEntryWidget *page() const = 0;
    virtual CashCurrency amount() const = 0;
    // The payment is made: the model locks the entry.
    virtual void lock() = 0;
    // Counts what the page sends on Enter (or the keypad's done key).
    std::unique_ptr<QSignalSpy> sends;
};

class LoyaltyScreen : public AmountScreen
{
public:
    LoyaltyScreen(bool touch, qint64 available) : m_screen(nullptr, Qt::WindowFlags(), touch)
    {
        m_source.setAvailableAmount(CashCurrency(available));
        m_screen.setDataSource(&m_source);
        m_screen.setCurrentPage(loyalty::MainWidget::AmountPage);
        sends = std::make_unique<QSignalSpy>(m_screen.amountPage(), &loyalty::AmountWidget::signalSetBonusAmount);
    }
    MoneyEntryWidget *page() const override { return m_screen.amountPage(); }
    CashCurrency amount() const override { return m_source.currentAmount(); }
    void lock() override { m_source.setPaymentApplied(true); }

private:
    loyalty::DataSource m_source;
    loyalty::MainWidget m_screen;
};

class LoymaxScreen : public AmountScreen
{
public:
    LoymaxScreen(bool touch, qint64 available) : m_screen(nullptr, Qt::WindowFlags(), touch)
    {
        m_screen.setDataSource(&m_source);
        m_source.setAvailableAmount(CashCurrency(available));
        m_screen.setPage(loymax::MainWidget::AmountPage);
        sends = std::make_unique<QSignalSpy>(m_screen.amountPage(), &loymax::AmountWidget::signalSetBonusAmount);
    }
    MoneyEntryWidget *page() const override { return m_screen.amountPage(); }
    CashCurrency amount() const override { return m_source.bonusAmount(); }
    void lock() override { m_source.setPaymentDone(true); }

private:
    loymax::DataSource m_source;
    loymax::MainWidget m_screen;
};

class ManzanaScreen : public AmountScreen
{
public:
    ManzanaScreen(bool touch, qint64 available) : m_screen(nullptr, Qt::WindowFlags(), touch)
    {
        m_source.setAvailablePayment(CashCurrency(available));
        m_screen.setDataSource(&m_source);
        m_screen.setCouponsModel(m_source.couponsModel());
        m_screen.showPage(manzana::MainWidget::AmountPage);
        sends = std::make_unique<QSignalSpy>(m_screen.amountPage(), &manzana::AmountWidget::signalSetBonusAmount);
    }
    MoneyEntryWidget *page() const override { return m_screen.amountPage(); }
    CashCurrency amount() const override { return m_source.bonusAmount(); }
    void lock() override { m_source.setFinal(true); }

private:
    manzana::DataSource m_source;
    manzana::MainWidget m_screen;
};

class SupraScreen : public AmountScreen
{
public:
    SupraScreen(bool touch, qint64 available) : m_screen(nullptr, Qt::WindowFlags(), touch)
    {
        m_screen.setDataSource(&m_source);
        m_source.setMaxPayable(CashCurrency(available));
        m_screen.showPage(supra::PAGE_AMOUNT);
        sends = std::make_unique<QSignalSpy>(m_screen.amountPage(), &supra::AmountWidget::signalPayment);
    }
    MoneyEntryWidget *page() const override { return m_screen.amountPage(); }
    CashCurrency amount() const override { return m_source.currentAmount(); }
    void lock() override { m_source.setPaid(true); }

private:
    supra::DataSource m_source;
    supra::MainWidget m_screen;
};

std::unique_ptr<AmountScreen> makeScreen(Module module, Layout layout, qint64 available)
{
    const bool touch = layout == Layout::Touch;
    switch (module) {
    case Module::Loyalty: return std::make_unique<LoyaltyScreen>(touch, available);
    case Module::Loymax: return std::make_unique<LoymaxScreen>(touch, available);
    case Module::Manzana: return std::make_unique<ManzanaScreen>(touch, available);
    case Module::Supra: return std::make_unique<SupraScreen>(touch, available);
    }
    return nullptr;
}

// Digits, ',' and '.', '^' Up, 'v' Down, '#' Enter, as the window hands
// them to the page (with their texts, as a keyboard gives them).
void pressKeys(QWidget *page, const QString &keys)
{
    for (const QChar c : keys) {
        int key = c.unicode();
        QString text(c);
        if (c == QLatin1Char('^')) {
            key = Qt::Key_Up;
            text.clear();
        } else if (c == QLatin1Char('v')) {
            key = Qt::Key_Down;
            text.clear();
        } else if (c == QLatin1Char('#')) {
            key = Qt::Key_Enter;
            text.clear();
        }
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(page, &event);
    }
}

// Digits and '.' on the keypad's grid, '#' its done key.
void tapKeys(NumPadWidget *keypad, const QString &keys)
{
    for (const QChar c : keys) {
        if (c == QLatin1Char('.'))
            keypad->numPad()->slotDividerClicked();
        else if (c == QLatin1Char('#'))
            keypad->slotDone();
        else
            keypad->numPad()->slotNumClicked(c.digitValue());
    }
}

struct EntryCase
{
    Module module;
    Layout layout;
    Input input;
    const char *keys;
    qint64 available; // hundredths
    const char *text;  // the field afterwards
    qint64 value;     // the data source's amount afterwards, hundredths
    int sent;         // amounts Enter sent
    bool locked = false; // the payment is made before the keys
};

void PrintTo(const EntryCase &c, std::ostream *out)
{
    *out << moduleName(c.module) << (c.layout == Layout::Touch ? " touch" : " usual")
         << (c.input == Input::Keypad ? " keypad \"" : " keys \"") << c.keys << "\" of " << c.available
         << (c.locked ? " locked" : "");
}

class MoneyEntryTable : public ::testing::TestWithParam<EntryCase>
{
};

TEST_P(MoneyEntryTable, KeysGiveTheFieldTextAndTheSourcesAmount)
{
    const EntryCase &c = GetParam();
    std::unique_ptr<AmountScreen> screen = makeScreen(c.module, c.layout, c.available);
    MoneyEntryWidget *page = screen->page();
    ASSERT_EQ(page->keypad() != nullptr, c.layout == Layout::Touch);
    if (c.locked) {
        pressKeys(page, QStringLiteral("3"));
        screen->lock();
        ASSERT_TRUE(page->isEntryLocked());
    }
    if (c.input == Input::Keypad)
        tapKeys(page->keypad(), QLatin1String(c.keys));
    else
        pressKeys(page, QLatin1String(c.keys));
    EXPECT_EQ(page->entry()->text(), QLatin1String(c.text));
    EXPECT_EQ(screen->amount(), CashCurrency(c.value));
    EXPECT_EQ(screen->sends->count(), c.sent);
}

constexpr qint64 kPlenty = 100000; // 1000.00

const EntryCase kEntries[] = {
    // The register's typing: the whole part grows, a separator or a first 0
    // goes to the decimals, after both decimals a digit starts a new whole part.
    {Module::Loyalty, Layout::Usual, Input::Keyboard, "53,752", kPlenty, "2.75", 275, 0},
    {Module::Loymax, Layout::Usual, Input::Keyboard, "5.257", kPlenty, "7.25", 725, 0},
    {Module::Manzana, Layout::Usual, Input::Keyboard, ",253", kPlenty, "3.25", 325, 0},
    {Module::Supra, Layout::Usual, Input::Keyboard, "12,507", kPlenty, "7.50", 750, 0},
    {Module::Loyalty, Layout::Usual, Input::Keyboard, "05", kPlenty, "0.50", 50, 0},
    {Module::Loymax, Layout::Usual, Input::Keyboard, "05", kPlenty, "0.50", 50, 0},
    {Module::Manzana, Layout::Usual, Input::Keyboard, "05", kPlenty, "0.50", 50, 0},
    {Module::Supra, Layout::Usual, Input::Keyboard, "05", kPlenty, "0.50", 50, 0},
    // A second separator only moves the highlight; on Manzana's page each
    // separator starts the amount again.
    {Module::Loyalty, Layout::Usual, Input::Keyboard, "12.5", kPlenty, "12.50", 1250, 0},
    {Module::Loymax, Layout::Usual, Input::Keyboard, "1,,5", kPlenty, "1.50", 150, 0},
    {Module::Manzana, Layout::Usual, Input::Keyboard, "12.5", kPlenty, "0.50", 50, 0},
    {Module::Supra, Layout::Usual, Input::Keyboard, "12,5", kPlenty, "12.50", 1250, 0},
    // The source caps the amount at what may be paid.
    {Module::Loyalty, Layout::Usual, Input::Keyboard, "53", 1500, "15.00", 1500, 0},
    {Module::Loymax, Layout::Usual, Input::Keyboard, "999", 50000, "500.00", 50000, 0},
    {Module::Manzana, Layout::Usual, Input::Keyboard, "99999", kPlenty, "1000.00", kPlenty, 0},
    {Module::Supra, Layout::Usual, Input::Keyboard, "99999", kPlenty, "1000.00", kPlenty, 0},
    {Module::Loymax, Layout::Usual, Input::Keyboard, "7", 0, "0.00", 0, 0},
    // Up and Down: the whole available amount, then nothing; a digit after
    // them starts a fresh amount.
    {Module::Loyalty, Layout::Usual, Input::Keyboard, "^", 15000, "150.00", 15000, 0},
    {Module::Loymax, Layout::Usual, Input::Keyboard, "^", 15000, "150.00", 15000, 0},
    {Module::Manzana, Layout::Usual, Input::Keyboard, "^", 15000, "150.00", 15000, 0},
    {Module::Supra, Layout::Usual, Input::Keyboard, "^", 15000, "150.00", 15000, 0},
    {Module::Loyalty, Layout::Usual, Input::Keyboard, "^v7", 15000, "7.00", 700, 0},
    {Module::Loymax, Layout::Usual, Input::Keyboard, "4^v7", 15000, "7.00", 700, 0},
    {Module::Manzana, Layout::Usual, Input::Keyboard, "4^v7", 15000, "7.00", 700, 0},
    {Module::Supra, Layout::Usual, Input::Keyboard, "^v7", 15000, "7.00", 700, 0},
    // Enter sends the amount shown.
    {Module::Loyalty, Layout::Usual, Input::Keyboard, "12#", kPlenty, "12.00", 1200, 1},
    {Module::Loymax, Layout::Usual, Input::Keyboard, "12#", kPlenty, "12.00", 1200, 1},
    {Module::Manzana, Layout::Usual, Input::Keyboard, "12#", kPlenty, "12.00", 1200, 1},
    {Module::Supra, Layout::Usual, Input::Keyboard, "12#", kPlenty, "12.00", 1200, 1},
    // The touch layouts: the keypad types, capped at what may be paid, and
    // its done key sends.
    {Module::Loyalty, Layout::Touch, Input::Keypad, "12.5", kPlenty, "12.50", 1250, 0},
    {Module::Loymax, Layout::Touch, Input::Keypad, "12.5", kPlenty, "12.50", 1250, 0},
    {Module::Manzana, Layout::Touch, Input::Keypad, "12.5", kPlenty, "12.50", 1250, 0},
    {Module::Supra, Layout::Touch, Input::Keypad, "12.5", kPlenty, "12.50", 1250, 0},
    {Module::Loyalty, Layout::Touch, Input::Keypad, "300", 15000, "150.00", 15000, 0},
    {Module::Loymax, Layout::Touch, Input::Keypad, "300", 15000, "150.00", 15000, 0},
    {Module::Manzana, Layout::Touch, Input::Keypad, "300", 15000, "150.00", 15000, 0},
    {Module::Supra, Layout::Touch, Input::Keypad, "300", 15000, "150.00", 15000, 0},
    {Module::Loyalty, Layout::Touch, Input::Keypad, "7#", kPlenty, "7.00", 700, 1},
    {Module::Loymax, Layout::Touch, Input::Keypad, "7#", kPlenty, "7.00", 700, 1},
    {Module::Manzana, Layout::Touch, Input::Keypad, "7#", kPlenty, "7.00", 700, 1},
    {Module::Supra, Layout::Touch, Input::Keypad, "7#", kPlenty, "7.00", 700, 1},
    // In the touch layouts loyalty's and Manzana's pages take the keyboard's
    // keys too; Loymax's and Supra's leave them to the keypad.
    {Module::Loyalty, Layout::Touch, Input::Keyboard, "5.25", kPlenty, "5.25", 525, 0},
    {Module::Loymax, Layout::Touch, Input::Keyboard, "5.25", kPlenty, "0.00", 0, 0},
    {Module::Manzana, Layout::Touch, Input::Keyboard, "5,25", kPlenty, "0.25", 25, 0},
    {Module::Supra, Layout::Touch, Input::Keyboard, "5,25", kPlenty, "0.00", 0, 0},
    // Once the payment is made the keys change nothing and Enter sends nothing.
    {Module::Loyalty, Layout::Usual, Input::Keyboard, "5,^#", kPlenty, "3.00", 300, 0, true},
    {Module::Loymax, Layout::Usual, Input::Keyboard, "5,^#", kPlenty, "3.00", 300, 0, true},
    {Module::Manzana, Layout::Usual, Input::Keyboard, "5,^#", kPlenty, "3.00", 300, 0, true},
    {Module::Supra, Layout::Usual, Input::Keyboard, "5,^#", kPlenty, "3.00", 300, 0, true},
};

std::string entryName(const ::testing::TestParamInfo<EntryCase> &info)
{
    const EntryCase &c = info.param;
    std::string keys;
    for (const char *k = c.keys; *k; ++k) {
        switch (*k) {
        case ',': keys += "comma"; break;
        case '.': keys += "point"; break;
        case '^': keys += "up"; break;
        case 'v': keys += "down"; break;
        case '#': keys += "enter"; break;
        default: keys += *k;
        }
    }
    return std::string(moduleName(c.module)) + (c.layout == Layout::Touch ? "_touch_" : "_usual_")
           + (c.input == Input::Keypad ? "keypad_" : "keys_") + keys + "_of" + std::to_string(c.available) + (c.locked ? "_locked_" : "_")
           + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(EveryAmountPage, MoneyEntryTable, ::testing::ValuesIn(kEntries), entryName);

} // namespace
