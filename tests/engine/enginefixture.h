#pragma once

#include "cashfixture.h"
#include "fakewindow.h"

#include "cashcontrol/cashcontrolengine.h"
#include "core/authcodetable.h"
#include "core/journal.h"
#include "engine/cash.h"
#include "receipt/goodscatalogue.h"
#include "receipt/receipt.h"

#include <QCoreApplication>
#include <QRegExp>
#include <QTextCodec>
#include <QThreadPool>

#include <memory>

// A cash-control engine that keeps every event.
class RecordingFeed : public CashControlEngine
{
public:
    explicit RecordingFeed(QList<CashControlEvent> *events) : m_events(events) {}
    void setServer(const QString &, quint16) override {}
    void sendEvent(const CashControlEvent &event) override { m_events->append(event); }

private:
    QList<CashControlEvent> *m_events;
};

// An engine started with a small goods base and user table, a recording
// window and a recording cash-control feed, and a cashier logged in.
class EngineFixture : public CashFixture
{
protected:
    static constexpr int kAllRights = 0x3FFFF;

    // Adds the check digit to twelve digits.
    static QString ean13(const QString &twelve)
    {
        int sum = 0;
        for (int i = 0; i < 12; ++i)
            sum += (twelve.at(i).unicode() - '0') * (i % 2 ? 3 : 1);
        return twelve + QString::number((10 - sum % 10) % 10);
    }

    static ProductMatch product(const QString &code, const QString &name, int kopecks, int flags = 0, int mask = 0)
    {
        QMap<qint32, PriceVariant> prices;
        PriceVariant variant;
        variant.price = CashCurrency(kopecks);
        prices.insert(0, variant);
        ProductMatch match;
        match.goods = GoodsRecord(code, name, prices, PerCent(2000), flags, mask, QString());
        return match;
    }

    virtual void fillGoods(GoodsCatalogue &goods)
    {
        goods.addProduct(product(QStringLiteral("1001"), QStringLiteral("Молоко"), 8990));
        goods.addBarcode(QStringLiteral("1001"), milkBarcode(), 1, false);
        goods.addProduct(product(QStringLiteral("2002"), QStringLiteral("Яблоки"), 12000, GoodsRecord::WeightGoods));
        goods.addBarcode(QStringLiteral("2002"), QStringLiteral("2200123QQQQQ"), 1, false);
        goods.addProduct(product(QStringLiteral("3003"), QStringLiteral("Вода 6 шт"), 5000));
        goods.addBarcode(QStringLiteral("3003"), sixPackBarcode(), 6, false);
        goods.addProduct(product(QStringLiteral("4004"), QStringLiteral("Подарок"), 0));
        goods.addProduct(product(QStringLiteral("5005"), QStringLiteral("Вино"), 50000, GoodsRecord::AgeRestricted));
    }
    static QString milkBarcode() { return ean13(QStringLiteral("460123456789")); }
    static QString sixPackBarcode() { return ean13(QStringLiteral("460765432101")); }
    static QString weightBarcode(int grams) { return ean13(QStringLiteral("2200123%1").arg(grams, 5, 10, QLatin1Char('0'))); }

    void SetUp() override
    {
        CashFixture::SetUp();
        writeConfig(config());
        startEngine();
    }
    // A new engine on the same folders, as after a restart of the program.
    void startEngine()
    {
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        cash.reset();
        cash = std::make_unique<Cash>();
        auto goods = std::make_unique<GoodsCatalogue>();
        fillGoods(*goods);
        cash->fileParser().holdBaseData(std::move(goods));
        auto users = std::make_unique<AuthCodeTable>();
        users->addRights(1, QStringLiteral("Кассир"), kAllRights);
        users->addUser(QStringLiteral("Иванова"), QStringLiteral("123456"), QString(), 1, QString());
        users->addRights(2, QStringLiteral("Стажёр"), 0x1);
        users->addUser(QStringLiteral("Петров"), QStringLiteral("654321"), QString(), 2, QString());
        cash->fileParser().holdAuthData(std::move(users));
        beforeInit();
        ASSERT_TRUE(cash->init(QStringLiteral("config.ini"), QString(), QString()));
        cash->cashControl().setEngine(std::make_unique<RecordingFeed>(&feed));
        settle();
        window = std::make_unique<FakeWindow>(cash.get());
        cash->attachMainWidget(window.get());
        ASSERT_TRUE(cash->tryManualLogin(QStringLiteral("123456")));
        settle();
        window->messages.clear();
        feed.clear();
    }
    void TearDown() override
    {
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        cash.reset();
        CashFixture::TearDown();
    }
    virtual QByteArray config() const { return "[CASH]\nShiftCashierLogic=1\n"; }
    virtual void beforeInit() {}

    // Lets jobs finish and queued calls run.
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
    }
    Receipt &receipt() { return *cash->receipt(); }
    QStringList itemCodes()
    {
        QStringList codes;
        for (const ReceiptItem &item : receipt().items())
            codes << item.goods.code;
        return codes;
    }
    QStringList feedKinds() const
    {
        QStringList kinds;
        for (const CashControlEvent &e : feed)
            kinds << e.kind;
        return kinds;
    }

    // The journal lines of one kind, without their time stamp.
    QStringList journalLines(const QString &kind) const
    {
        QStringList out;
        const QString text = QTextCodec::codecForName("Windows-1251")->toUnicode(testsupport::readAll(journalFilePath()));
        for (QString line : text.split(QRegExp(QStringLiteral("[\r\n]+")), QString::SkipEmptyParts)) {
            QStringList fields = line.split(QLatin1Char(';'));
            if (fields.value(0) != kind)
                continue;
            fields.removeAt(1);
            out << fields.join(QLatin1Char(';'));
        }
        return out;
    }

    QList<CashControlEvent> feed;
    std::unique_ptr<Cash> cash;
    std::unique_ptr<FakeWindow> window;
};
