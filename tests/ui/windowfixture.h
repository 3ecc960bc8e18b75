#pragma once

#include "engine/cashfixture.h"

#include "deskdata.h"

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
    static constexpr int kAllRights = deskdata::kAllRights;
    static constexpr int kTraineeRights = deskdata::kTraineeRights;

    static QString milkBarcode() { return deskdata::milkBarcode(); }

    static ProductMatch product(const QString &code, const QString &name, int kopecks)
    {
        return deskdata::product(code, name, kopecks);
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
        writeConfig(deskdata::printerConfig() + config);
        cash = std::make_unique<Cash>();
        auto goods = deskdata::goods();
        addGoods(*goods);
        cash->fileParser().holdBaseData(std::move(goods));
        auto users = deskdata::users();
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
