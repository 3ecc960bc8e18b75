#pragma once

#include "engine/cashfixture.h"

#include "core/authcodetable.h"
#include "core/hotkeys.h"
#include "engine/cash.h"
#include "receipt/goodscatalogue.h"
#include "receipt/paymenttypes.h"
#include "receipt/receipt.h"
#include "ui/cashmainwidget.h"
#include "ui/dialogs/salereturnpricewidget.h"

#include <QApplication>
#include <QCoreApplication>
#include <QThreadPool>

#include <memory>

// The demo desk in small: an engine with two goods and two cashiers, the
// real main window attached to it through its own state machine.
class WindowFixture : public CashFixture
{
protected:
    static constexpr int kAllRights = 0x3FFFF;
    // Rights of the trainee: none of sale (2) or return (5).
    static constexpr int kTraineeRights = 0x1;

    static QString milkBarcode() { return QStringLiteral("4601234567893"); }

    static ProductMatch product(const QString &code, const QString &name, int kopecks)
    {
        QMap<qint32, PriceVariant> prices;
        PriceVariant variant;
        variant.price = CashCurrency(kopecks);
        prices.insert(0, variant);
        ProductMatch match;
        match.goods = GoodsRecord(code, name, prices, PerCent(2000), 0, 0, QString());
        return match;
    }

    void SetUp() override
    {
        CashFixture::SetUp();
        hotkeyDefaults();
    }

    // config.ini's text, and the screen mode the window is built in.
    void startDesk(const QByteArray &config = QByteArray(), const QString &mode = QStringLiteral("USUAL_SCREEN"))
    {
        // The plain-paper printer writing into a file stands for the register.
        writeConfig("[FISCAL_PRINTER]\nType=ESCPOS\nModel=TEST\nDevice=printer.prn\n[CASH]\nShiftCashierLogic=1\n"
                    + config);
        cash = std::make_unique<Cash>();
        auto goods = std::make_unique<GoodsCatalogue>();
        goods->addProduct(product(QStringLiteral("1001"), QStringLiteral("Молоко"), 8990));
        goods->addBarcode(QStringLiteral("1001"), milkBarcode(), 1, false);
        goods->addProduct(product(QStringLiteral("3003"), QStringLiteral("Хлеб"), 4590));
        addGoods(*goods);
        cash->fileParser().holdBaseData(std::move(goods));
        auto users = std::make_unique<AuthCodeTable>();
        users->addRights(1, QStringLiteral("Кассир"), kAllRights);
        users->addUser(QStringLiteral("Иванова"), QStringLiteral("123456"), QString(), 1, QString());
        users->addRights(2, QStringLiteral("Стажёр"), kTraineeRights);
        users->addUser(QStringLiteral("Петров"), QStringLiteral("654321"), QString(), 2, QString());
        addUsers(*users);
        cash->fileParser().holdAuthData(std::move(users));
        beforeInit();
        ASSERT_TRUE(cash->init(QStringLiteral("config.ini"), QString(), QString()));
        settle();
        window = std::make_unique<CashMainWidget>(mode);
        window->setCash(cash.get());
        settle();
    }
    // Further goods or categories a test needs.
    virtual void addGoods(GoodsCatalogue &) {}
    // Further cashiers a test needs, added before the engine starts.
    virtual void addUsers(AuthCodeTable &) {}
    // What a test sets on the engine before its start-up (a driver, say).
    virtual void beforeInit() {}
    // Logs the cashier in through the login screen's path.
    void login(const QString &password = QStringLiteral("123456"))
    {
        ASSERT_TRUE(window->tryLogin(password));
        settle();
        ASSERT_EQ(window->currentStateId(), FSM_CHEQUE);
    }
    void addMilk()
    {
        const int before = cash->receipt()->items().size();
        window->manualCode(milkBarcode());
        settle();
        ASSERT_EQ(cash->receipt()->items().size(), before + 1);
    }
    // A return line: the code, then the price the return screen asks for.
    void addReturnedMilk()
    {
        window->manualCode(milkBarcode());
        settle();
        ASSERT_EQ(state(), FSM_SALERETPRICE);
        emit window->saleReturnPriceScreen()->setProductPrice(Currency(8990));
        settle();
        ASSERT_EQ(cash->receipt()->items().size(), 1);
    }
    void TearDown() override
    {
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        cash.reset();
        hotkeyDefaults();
        CashFixture::TearDown();
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
    }
    int state() const { return window->controller()->getStateId(); }

    std::unique_ptr<Cash> cash;
    std::unique_ptr<CashMainWidget> window;
};
