#include "cashfixture.h"
#include "fakewindow.h"

#include "support/demodesk.h"
#include "engine/cash.h"
#include "receipt/goodscatalogue.h"
#include "receipt/receipt.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <memory>

namespace {

// Start-up on the road the program takes: the demo's files written into the
// desk's exchange folder and recorded there, then parsed by Cash::init.
class StoredDataTest : public CashFixture
{
protected:
    void SetUp() override
    {
        CashFixture::SetUp();
        writeConfig(testsupport::readAll(QStringLiteral(VENDRA_SOURCE_DIR "/demo/config.ini")));
        ASSERT_TRUE(demodesk::writeDataFiles(QStringLiteral("exchange")));
    }
    void TearDown() override
    {
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        cash.reset();
        CashFixture::TearDown();
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
    }

    std::unique_ptr<Cash> cash;
    std::unique_ptr<FakeWindow> window;
};

TEST_F(StoredDataTest, TheDemoCashierLogsInRightAfterInitAndTheFilesGoodsSell)
{
    // Every pool thread busy for a moment: start-up's users activation waits
    // in the pool's queue while the login comes.
    QThreadPool *pool = QThreadPool::globalInstance();
    for (int i = 0; i < pool->maxThreadCount(); ++i)
        pool->start([] { QThread::msleep(300); });
    cash = std::make_unique<Cash>();
    ASSERT_TRUE(cash->init(QStringLiteral("config.ini"), QString(), QString()));
    // At once, as the entry does with an auth= token.
    cash->externalAuth(QStringLiteral("auth=123456"));
    EXPECT_TRUE(cash->isLoggedIn());
    EXPECT_FALSE(logText().contains(QStringLiteral("External auth failed.")));

    settle();
    window = std::make_unique<FakeWindow>(cash.get());
    cash->attachMainWidget(window.get());
    ASSERT_TRUE(cash->dispatchCode(QStringLiteral("4601234567893")));
    ASSERT_EQ(cash->receipt()->itemCount(), 1);
    EXPECT_EQ(cash->receipt()->itemAt(0).goods.code, QStringLiteral("1001"));
    EXPECT_EQ(cash->receipt()->itemAt(0).goods.name, QStringLiteral("Молоко 3,2% 1 л"));
    EXPECT_EQ(cash->receipt()->itemAt(0).goods.price.value(), 8990);

    // The demo's weight barcode: goods 2001, 1.234 kg.
    ASSERT_TRUE(cash->dispatchCode(QStringLiteral("2202001012343")));
    ASSERT_EQ(cash->receipt()->itemCount(), 2);
    EXPECT_EQ(cash->receipt()->itemAt(1).goods.code, QStringLiteral("2001"));
    EXPECT_EQ(cash->receipt()->itemAt(1).quantity.value(), 1234);

    EXPECT_TRUE(logText().contains(QStringLiteral("Информация о пользователях успешно обновлена.")));
    EXPECT_TRUE(logText().contains(QStringLiteral("Информация о товарах успешно обновлена.")));
}

} // namespace
