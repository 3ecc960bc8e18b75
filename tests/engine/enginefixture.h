/*
 * Runs a real Cash object in the scratch folder and records what it sends out, so that tests can
 * drive it and check the results. startEngine hands over goods and users, runs init, swaps in a
 * RecordingFeed unless recordsFeed says no, attaches a FakeWindow and logs in the first user.
 * After that, feed events gather in feed, screen requests in window, and journalLines reads the
 * journal file. Results that come through pool jobs or queued calls are there only after settle.
 * Shutdown goes window, pool jobs, Cash, because the window and the jobs may still use the engine.
 */
#pragma once

#include "cashfixture.h"
#include "fakewindow.h"

#include "cashcontrol/abstractcashcontrolengine.h"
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

// One event as the feed engine received it: the engine operation, the
// common arguments and the operation's own texts in their order (a flag as
// "0" or "1").
struct FeedEvent
{
    // Equals the name of the RecordingFeed method that was called, such as "addGoods"; feedKinds
    // lists these.
    QString kind;
    int cashNumber = 0;
    quint32 cashierNumber = 0;
    QString cashierName;
    quint32 documentNumber = 0;
    // Holds 0 for enterAdmin, which is given no item count.
    int itemCount = 0;
    // The place of the total depends on the kind: addGoods has it last of seven, receiptDiscount
    // first of two, and chequeEnd leaves the list empty.
    QStringList values;
};

// A cash-control engine that keeps every event and reports it sent.
class RecordingFeed : public AbstractCashControlEngine
{
public:
    // The list is borrowed and must outlive this object, because each event is appended through
    // the pointer. The type is what engineType reports back and has no effect on the recording.
    explicit RecordingFeed(QList<FeedEvent> *events, int type = PrismEngine) : m_events(events), m_type(type) {}
    // Accepts any address without keeping or recording it, so no connection is opened.
    bool setServer(const QString &, quint16) override { return true; }
    int engineType() const override { return m_type; }
    bool enterCashier(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                      const QString &total) override
    {
        return record(QStringLiteral("enterCashier"), cashNumber, cashier, name, document, itemCount, {total});
    }
    // Neither an item count nor a total is passed in, so the event gets 0 and an empty values
    // list.
    bool enterAdmin(int cashNumber, quint32 cashier, const QString &name, quint32 document) override
    {
        return record(QStringLiteral("enterAdmin"), cashNumber, cashier, name, document, 0, {});
    }
    bool openCheque(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                    const QString &total) override
    {
        return record(QStringLiteral("openCheque"), cashNumber, cashier, name, document, itemCount, {total});
    }
    bool openReturnCheque(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                          const QString &total) override
    {
        return record(QStringLiteral("openReturnCheque"), cashNumber, cashier, name, document, itemCount, {total});
    }
    bool closeCheque(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                     const QString &total) override
    {
        return record(QStringLiteral("closeCheque"), cashNumber, cashier, name, document, itemCount, {total});
    }
    bool closeReturnCheque(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                           const QString &total) override
    {
        return record(QStringLiteral("closeReturnCheque"), cashNumber, cashier, name, document, itemCount, {total});
    }
    // The texts are stored in argument order, so values.at(3) is the price, values.at(4) the
    // quantity and values.at(6) the total.
    bool addGoods(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                  const QString &barcode, const QString &goodsCode, const QString &goodsName, const QString &price,
                  const QString &quantity, const QString &amount, const QString &total) override
    {
        return record(QStringLiteral("addGoods"), cashNumber, cashier, name, document, itemCount,
                      {barcode, goodsCode, goodsName, price, quantity, amount, total});
    }
    // Keeps the same seven texts in the same places as addGoods, so one check can serve both
    // kinds.
    bool correction(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                    const QString &barcode, const QString &goodsCode, const QString &goodsName, const QString &price,
                    const QString &quantity, const QString &amount, const QString &total) override
    {
        return record(QStringLiteral("correction"), cashNumber, cashier, name, document, itemCount,
                      {barcode, goodsCode, goodsName, price, quantity, amount, total});
    }
    bool annulation(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                    const QString &total) override
    {
        return record(QStringLiteral("annulation"), cashNumber, cashier, name, document, itemCount, {total});
    }
    bool subtotalCash(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                      const QString &total) override
    {
        return record(QStringLiteral("subtotalCash"), cashNumber, cashier, name, document, itemCount, {total});
    }
    bool receiptEvent27(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                        const QString &total) override
    {
        return record(QStringLiteral("receiptEvent27"), cashNumber, cashier, name, document, itemCount, {total});
    }
    bool paymentCash(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                     const QString &cash, const QString &total) override
    {
        return record(QStringLiteral("paymentCash"), cashNumber, cashier, name, document, itemCount, {cash, total});
    }
    // There is no separate paid sum: values.at(0) is the total here, while in paymentCash it is
    // the cash and the total follows.
    bool paymentCashless(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                         const QString &total) override
    {
        return record(QStringLiteral("paymentCashless"), cashNumber, cashier, name, document, itemCount, {total});
    }
    // The flag is turned into a number first, so true is kept as "1" and false as "0" in
    // values.at(1).
    bool openBox(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                 const QString &total, bool withDocument) override
    {
        return record(QStringLiteral("openBox"), cashNumber, cashier, name, document, itemCount,
                      {total, QString::number(int(withDocument))});
    }
    bool chequeChange(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                      const QString &change, const QString &total) override
    {
        return record(QStringLiteral("chequeChange"), cashNumber, cashier, name, document, itemCount, {change, total});
    }
    bool cashOut(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                 const QString &withdrawn, const QString &total) override
    {
        return record(QStringLiteral("cashOut"), cashNumber, cashier, name, document, itemCount, {withdrawn, total});
    }
    // The total comes before the discount, the reverse of cashOut and chequeChange, where the
    // total closes the list.
    bool receiptDiscount(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                         const QString &total, const QString &discount) override
    {
        return record(QStringLiteral("receiptDiscount"), cashNumber, cashier, name, document, itemCount,
                      {total, discount});
    }
    bool discountCard(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                      const QString &total, const QString &card) override
    {
        return record(QStringLiteral("discountCard"), cashNumber, cashier, name, document, itemCount, {total, card});
    }
    bool unknownCode(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                     const QString &barcode, const QString &code) override
    {
        return record(QStringLiteral("unknownCode"), cashNumber, cashier, name, document, itemCount, {barcode, code});
    }
    bool scannedCode(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                     const QString &code) override
    {
        return record(QStringLiteral("scannedCode"), cashNumber, cashier, name, document, itemCount, {code});
    }
    // The texts match addGoods one for one, so only the kind tells the two events apart.
    bool addGoodsByTypedBarcode(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                                const QString &barcode, const QString &goodsCode, const QString &goodsName,
                                const QString &price, const QString &quantity, const QString &amount,
                                const QString &total) override
    {
        return record(QStringLiteral("addGoodsByTypedBarcode"), cashNumber, cashier, name, document, itemCount,
                      {barcode, goodsCode, goodsName, price, quantity, amount, total});
    }
    // Five texts without a total; price and quantity are at 3 and 4, the same places as in
    // addGoods.
    bool scannedGoods(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount,
                      const QString &code, const QString &second, const QString &third, const QString &price,
                      const QString &quantity) override
    {
        return record(QStringLiteral("scannedGoods"), cashNumber, cashier, name, document, itemCount,
                      {code, second, third, price, quantity});
    }
    bool chequeEnd(int cashNumber, quint32 cashier, const QString &name, quint32 document, int itemCount) override
    {
        return record(QStringLiteral("chequeEnd"), cashNumber, cashier, name, document, itemCount, {});
    }

private:
    // Every event method ends here. The constant true means the engine under test sees a feed that
    // accepts each event, so failed sending can't be tested with this class.
    bool record(const QString &kind, int cashNumber, quint32 cashier, const QString &name, quint32 document,
                int itemCount, const QStringList &values)
    {
        // The braces fill FeedEvent by position, so adding or moving a field in the struct means
        // changing this line too.
        m_events->append(FeedEvent{kind, cashNumber, cashier, name, document, itemCount, values});
        return true;
    }

    // Not owned; startEngine passes the address of the fixture's feed member.
    QList<FeedEvent> *m_events;
    int m_type;
};

// An engine started with a small goods base and user table, a recording
// window and a recording cash-control feed, and a cashier logged in.
class EngineFixture : public CashFixture
{
protected:
    // Has the low 18 bits set. The first user gets this mask, the second only bit 0.
    static constexpr int kAllRights = 0x3FFFF;

    // Adds the check digit to twelve digits.
    static QString ean13(const QString &twelve)
    {
        // Digits at even indexes count once and those at odd indexes three times. For 460123456789
        // that gives 117. The text must hold at least twelve digits, since each one is read
        // without a length check.
        int sum = 0;
        for (int i = 0; i < 12; ++i)
            sum += (twelve.at(i).unicode() - '0') * (i % 2 ? 3 : 1);
        // The check digit fills the sum up to the next ten: 117 gives 10 - 7 = 3. The outer
        // remainder matters when the sum already ends in 0: 220012301250 sums to 30, and 10 would
        // otherwise be added as two digits instead of 0.
        return twelve + QString::number((10 - sum % 10) % 10);
    }

    // Builds a base entry with a single price variant under key 0. The price is given in the
    // smallest unit as an int, which avoids rounding. Flags and mask default to 0, so a plain
    // product needs three arguments.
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

    // Called by startEngine for every start, with an empty catalogue. An override replaces the
    // whole list, so it has to call this version if the standard goods are still wanted.
    virtual void fillGoods(GoodsCatalogue &goods)
    {
        goods.addProduct(product(QStringLiteral("1001"), QStringLiteral("Молоко"), 8990));
        goods.addBarcode(QStringLiteral("1001"), milkBarcode(), 1, false);
        goods.addProduct(product(QStringLiteral("2002"), QStringLiteral("Яблоки"), 12000, GoodsRecord::WeightGoods));
        // The five Q characters stand where weightBarcode puts its five digits. The pattern is
        // twelve characters long and leaves out the check digit that ean13 adds.
        goods.addBarcode(QStringLiteral("2002"), QStringLiteral("2200123QQQQQ"), 1, false);
        goods.addProduct(product(QStringLiteral("3003"), QStringLiteral("Вода 6 шт"), 5000));
        // Carries 6 where the milk barcode carries 1, so tests can tell a pack barcode from a
        // single one.
        goods.addBarcode(QStringLiteral("3003"), sixPackBarcode(), 6, false);
        // Has a zero price and, like 5005 below, no barcode, so a test has to reach both by goods
        // code.
        goods.addProduct(product(QStringLiteral("4004"), QStringLiteral("Подарок"), 0));
        goods.addProduct(product(QStringLiteral("5005"), QStringLiteral("Вино"), 50000, GoodsRecord::AgeRestricted));
    }
    static QString milkBarcode() { return ean13(QStringLiteral("460123456789")); }
    static QString sixPackBarcode() { return ean13(QStringLiteral("460765432101")); }
    // Pads the weight to five digits: 1250 gives 220012301250 and then 2200123012500. Weights
    // above 99999 would make the text longer than the twelve digits ean13 expects.
    static QString weightBarcode(int grams) { return ean13(QStringLiteral("2200123%1").arg(grams, 5, 10, QLatin1Char('0'))); }

    // The order matters: the base class first moves into the scratch folder, then the settings are
    // written there, and only then can startEngine find them. The virtual calls work because this
    // runs after construction.
    void SetUp() override
    {
        CashFixture::SetUp();
        writeConfig(config());
        startEngine();
    }
    // A new engine on the same folders, as after a restart of the program;
    // the messages of its start stay in window->messages when asked.
    void startEngine(bool keepMessages = false)
    {
        // The window goes first because it holds a plain pointer to Cash; pool jobs are then
        // waited for before the engine they may use is destroyed.
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        // Without this reset the new Cash would be built while the old one still exists, since
        // make_unique runs before the assignment frees the old object.
        cash.reset();
        cash = std::make_unique<Cash>();
        auto goods = std::make_unique<GoodsCatalogue>();
        fillGoods(*goods);
        // The catalogue is filled completely first, because ownership moves to the file parser
        // here and goods is null afterwards.
        cash->fileParser().holdBaseData(std::move(goods));
        auto users = std::make_unique<AuthCodeTable>();
        users->addRights(1, QStringLiteral("Кассир"), kAllRights);
        users->addUser(QStringLiteral("Иванова"), QStringLiteral("123456"), QString(), 1, QString());
        // A second role with only bit 0 set, for tests of what a user with few rights is refused.
        users->addRights(2, QStringLiteral("Стажёр"), 0x1);
        users->addUser(QStringLiteral("Петров"), QStringLiteral("654321"), QString(), 2, QString());
        cash->fileParser().holdAuthData(std::move(users));
        // Last chance for a subclass to prepare Cash or the folder: goods and users are already
        // handed over, init has not run.
        beforeInit();
        ASSERT_TRUE(cash->init(QStringLiteral("config.ini"), QString(), QString()));
        // Done after init so that it takes the place of the engine chosen by the configuration.
        // Cash owns the recorder, which writes into the feed member of this fixture.
        if (recordsFeed())
            cash->cashControl().setEngine(std::make_unique<RecordingFeed>(&feed));
        // Lets what init queued run while no window exists, so none of it shows up in the window's
        // records.
        settle();
        window = std::make_unique<FakeWindow>(cash.get());
        cash->attachMainWidget(window.get());
        // Logs in the user with all rights, so tests start past the login. A test for the other
        // user has to log in again.
        ASSERT_TRUE(cash->tryManualLogin(QStringLiteral("123456")));
        settle();
        // Only messages are dropped. Events, calls and attachCalls still hold what attaching and
        // logging in caused, so tests that compare whole lists must allow for these.
        if (!keepMessages)
            window->messages.clear();
        // Removes the login's own events, and after a restart those of the earlier run too, even
        // when messages are kept.
        feed.clear();
    }
    // Takes the engine down before the base class restores formats, payment types and the working
    // folder, so that nothing of the engine still runs while these change.
    void TearDown() override
    {
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        cash.reset();
        CashFixture::TearDown();
    }
    // Gives the whole settings text in UTF-8, which writeConfig converts. An override replaces it,
    // so it must repeat ShiftCashierLogic if it needs that setting.
    virtual QByteArray config() const { return "[CASH]\nShiftCashierLogic=1\n"; }
    virtual void beforeInit() {}
    // False keeps the feed engine the configuration chose.
    virtual bool recordsFeed() const { return true; }

    // Lets jobs finish and queued calls run.
    static void settle()
    {
        // A job can queue a call and that call can start another job, so a single pass could stop
        // halfway. Five rounds cover such chains up to that length. Timers that are not yet due
        // are not waited for.
        for (int i = 0; i < 5; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
    }
    // Needs a running engine with a receipt, because the pointer is dereferenced unchecked.
    Receipt &receipt() { return *cash->receipt(); }
    QStringList itemCodes()
    {
        // One code for each receipt line in receipt order, so goods entered on two lines appear
        // twice.
        QStringList codes;
        for (const ReceiptItem &item : receipt().items())
            codes << item.goods.code;
        return codes;
    }
    QStringList feedKinds() const
    {
        QStringList kinds;
        for (const FeedEvent &e : feed)
            kinds << e.kind;
        return kinds;
    }

    // The journal lines of one kind, without their time stamp.
    QStringList journalLines(const QString &kind) const
    {
        // The kind must equal the whole first field. A line "K;time;a;b" is returned as "K;a;b",
        // which lets tests compare lines without knowing the time.
        QStringList out;
        const QString text = QTextCodec::codecForName("Windows-1251")->toUnicode(testsupport::readAll(journalFilePath()));
        // Splitting on runs of line ends handles both line-ending styles and drops blank lines.
        for (QString line : text.split(QRegExp(QStringLiteral("[\r\n]+")), QString::SkipEmptyParts)) {
            QStringList fields = line.split(QLatin1Char(';'));
            if (fields.value(0) != kind)
                continue;
            // Field 1 is the time stamp. Matching lines need at least two fields for this removal.
            fields.removeAt(1);
            out << fields.join(QLatin1Char(';'));
        }
        return out;
    }

    // Declared before cash, so it is destroyed after it and the recorder's pointer stays valid
    // until the engine is gone.
    QList<FeedEvent> feed;
    std::unique_ptr<Cash> cash;
    // Declared last, so it is destroyed before the Cash it points to.
    std::unique_ptr<FakeWindow> window;
};
