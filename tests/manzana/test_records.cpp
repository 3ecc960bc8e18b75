// The records' value forms and their data-stream form.
#include "manzana/chequerequest.h"
#include "manzana/chequeresponse.h"
#include "manzana/valueform.h"

#include <QBuffer>

#include <gtest/gtest.h>

using manzana::ValueForm;

namespace {

TEST(ManzanaValueForm, PercentTexts)
{
    // Percent texts become whole thousandths, bounded to 100000. The comma counts as a decimal
    // point: "12,5" gives 12500. A second point is skipped, so "1.2.3" is read as 1.23 and gives
    // 1230; a minus sign is dropped, and text without digits gives 0.
    const struct
    {
        const char *text;
        qint32 thousandths;
    } cases[] = {
        {"12,5", 12500}, {"12.500", 12500}, {"0.005", 5},   {"150", 100000}, {"abc", 0},     {"", 0},
        {" 7 ", 7000},   {"1.2.3", 1230},   {"-5", 5000},   {"100", 100000}, {"99999999999", 100000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ValueForm::percent(QString::fromUtf8(c.text)), c.thousandths) << c.text;
    // The way back always shows three decimals here, so 5 thousandths become "0.005".
    EXPECT_EQ(ValueForm::percentText(12500), QStringLiteral("12.500"));
    EXPECT_EQ(ValueForm::percentText(5), QStringLiteral("0.005"));
}

TEST(ManzanaValueForm, MoneyPositionsAndDateTimes)
{
    // Money is held in hundredths and written with two decimals: 123450 becomes "1234.50", and -5
    // keeps its sign as "-0.05". Positions are padded to three digits but not cut, so 1000 stays
    // whole.
    manzana::ChequeItem<> item;
    item.setPositionNumber(7);
    item.setPrice(CashCurrency(123450));
    item.setSumm(CashCurrency(-5));
    EXPECT_EQ(item.body().PositionNumber, "007");
    EXPECT_EQ(*item.body().Price, "1234.50");
    EXPECT_EQ(*item.body().Summ, "-0.05");
    item.setPositionNumber(1000);
    EXPECT_EQ(item.body().PositionNumber, "1000");

    mz__ChequeResponseBase answer;
    answer.SummDiscounted = new std::string("-12.30");
    const manzana::ChequeResponse<> response(answer);
    // The text is deleted before the response is read, so the response must hold its own copy.
    delete answer.SummDiscounted;
    answer.SummDiscounted = nullptr;
    // The sign is dropped on reading: "-12.30" gives 1230. The fields the answer lacks read as
    // zero or as empty text.
    EXPECT_EQ(response.summDiscounted(), CashCurrency(1230));
    EXPECT_EQ(response.cardBalance(), CashCurrency(0));
    EXPECT_TRUE(response.cashierMessage().isEmpty());

    manzana::ChequeRequest<> request;
    // The clock time is written unchanged with a "Z", without conversion from local time. It reads
    // back as 12:00:05 UTC, which is the same instant only where local time is UTC.
    request.setDateTime(QDateTime(QDate(2024, 3, 1), QTime(12, 0, 5), Qt::LocalTime));
    EXPECT_EQ(request.body().DateTime, "2024-03-01T12:00:05Z");
    EXPECT_EQ(request.dateTime(), QDateTime(QDate(2024, 3, 1), QTime(12, 0, 5), Qt::UTC));
    request.setNumber(QStringLiteral("Чек №1"));
    EXPECT_EQ(*request.body().Number, std::string("Чек №1"));
    EXPECT_EQ(request.number(), QStringLiteral("Чек №1"));
}

TEST(ManzanaRecords, CopiesAreDeep)
{
    // The body holds optional fields through pointers, so a shallow copy would let a change in one
    // request show in the other. Both construction and assignment are checked.
    manzana::ChequeRequest<> a;
    a.setNumber(QStringLiteral("1"));
    manzana::ChequeItem<> item;
    item.setArticle(QStringLiteral("A"));
    item.appendExtendedAttribute(manzana::ExtendedAttribute<>(QStringLiteral("k"), QStringLiteral("v")));
    a.appendItem(item);
    manzana::ChequeRequest<> b = a;
    b.setNumber(QStringLiteral("2"));
    // The list is changed apart from the request and has to be handed back with setItems.
    auto items = b.items();
    items[0].setArticle(QStringLiteral("B"));
    b.setItems(items);
    EXPECT_EQ(a.number(), QStringLiteral("1"));
    EXPECT_EQ(a.items()[0].article(), QStringLiteral("A"));
    EXPECT_EQ(b.items()[0].article(), QStringLiteral("B"));
    EXPECT_EQ(b.items()[0].extendedAttributes()[0].value(), QStringLiteral("v"));
    a = b;
    EXPECT_EQ(a.number(), QStringLiteral("2"));
}

manzana::ChequeRequest<> fullRequest()
{
    // The figures agree with each other: 100.00 less 12.5 percent is 87.50. Cheque type and both
    // references stay unset, so each test adds the one it is about.
    manzana::ChequeRequest<> r;
    r.setRequestId(QStringLiteral("P000001"));
    r.setCard(manzana::Card<>(manzana::Card<>::CardNumber, QStringLiteral("7000123456781234")));
    r.setDateTime(QDateTime(QDate(2024, 3, 1), QTime(12, 0, 5)));
    r.setNumber(QStringLiteral("01_5_000042"));
    r.setOperationType(manzana::Return);
    r.setSumm(CashCurrency(10000));
    r.setDiscount(12500);
    r.setSummDiscounted(CashCurrency(8750));
    r.setPaidByBonus(CashCurrency(500));
    manzana::Coupon<> coupon;
    coupon.setNumber(QStringLiteral("C1"));
    r.setCoupons({coupon});
    manzana::ChequeItem<> item;
    item.setPositionNumber(1);
    item.setArticle(QStringLiteral("100"));
    item.setQuantity(CashQuantity(2000));
    item.setSumm(CashCurrency(10000));
    item.appendExtendedAttribute(manzana::ExtendedAttribute<>(QStringLiteral("Discount"), QStringLiteral("12.500")));
    r.appendItem(item);
    return r;
}

QByteArray streamed(const manzana::ChequeRequest<> &r)
{
    // The version is fixed because Qt encodes dates differently between versions; readBack and the
    // expected bytes below must use the same one.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_8);
    r.write(out);
    return bytes;
}

manzana::ChequeRequest<> readBack(const QByteArray &bytes, QDataStream::Status *status = nullptr)
{
    // The request is returned even if reading failed, possibly filled in part. A caller that cares
    // has to pass a status and look at it.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(QDataStream::Qt_4_8);
    manzana::ChequeRequest<> r;
    r.read(in);
    if (status)
        *status = in.status();
    return r;
}

TEST(ManzanaRecords, ChequeRequestStreamRoundTrip)
{
    auto r = fullRequest();
    r.setChequeReference([] {
        manzana::ChequeReference<> ref;
        ref.setNumber(QStringLiteral("01_5_000041"));
        ref.setDateTime(QDateTime(QDate(2024, 2, 28), QTime(9, 1, 2), Qt::UTC));
        return ref;
    }());
    const auto back = readBack(streamed(r));
    EXPECT_EQ(back.number(), r.number());
    EXPECT_EQ(back.operationType(), manzana::Return);
    EXPECT_EQ(back.summ(), r.summ());
    EXPECT_EQ(back.discount(), 12500);
    EXPECT_EQ(back.summDiscounted(), r.summDiscounted());
    EXPECT_EQ(back.paidByBonus(), r.paidByBonus());
    EXPECT_EQ(back.dateTime(), r.dateTime());
    EXPECT_EQ(back.card().number(), QStringLiteral("7000123456781234"));
    ASSERT_EQ(back.items().size(), 1);
    EXPECT_EQ(back.items()[0].quantity(), CashQuantity(2000));
    EXPECT_EQ(back.items()[0].extendedAttributes()[0].key(), QStringLiteral("Discount"));
    ASSERT_EQ(back.coupons().size(), 1);
    EXPECT_EQ(back.coupons()[0].number(), QStringLiteral("C1"));
    EXPECT_TRUE(back.hasChequeReference());
    EXPECT_EQ(back.chequeReference().number(), QStringLiteral("01_5_000041"));
    EXPECT_EQ(back.chequeReference().dateTime(), QDateTime(QDate(2024, 2, 28), QTime(9, 1, 2), Qt::UTC));
    EXPECT_FALSE(back.hasTransactionReference());
    // The type was never set, yet after reading it is present as Fiscal.
    EXPECT_EQ(back.chequeType(), manzana::Fiscal);
    EXPECT_TRUE(back.hasChequeType());
}

// The stream form as the queue file holds it, written field by field here.
TEST(ManzanaRecords, ChequeRequestStreamBytes)
{
    // The byte form is compared with a hand-written one because a round trip cannot notice a
    // change made to both write and read.
    auto r = fullRequest();
    r.setTransactionReference(77);
    QByteArray expected;
    {
        QDataStream out(&expected, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_8);
        out << QStringLiteral("P000001") << qint8(1) << QStringLiteral("7000123456781234")
            << QDateTime(QDate(2024, 3, 1), QTime(12, 0, 5), Qt::UTC) << QString() << QString() << QString();
        // Absent parts are still written, as null strings and a null date, so the fields after
        // them keep their place.
        out << QString() << QString() << QString() << QString() << QDateTime();
        out << qint64(77) << QStringLiteral("01_5_000042") << qint8(1);
        out << qint32(0);
        // Sum, discount, discounted sum and bonus payment follow each other as plain qint32, money
        // in hundredths and the discount in thousandths.
        out << qint32(10000) << qint32(12500) << qint32(8750) << qint32(500);
        out << qint32(1) << QStringLiteral("C1") << QString() << QString() << QString() << QString();
        // Each list begins with its count. The position goes out as a qint64 number, not as the
        // padded text of the body.
        out << qint32(1) << qint64(1) << QStringLiteral("100") << QString() << qint32(0) << qint32(2000)
            << qint32(10000) << qint32(0) << qint32(0) << qint32(0) << qint32(0) << qint32(0) << qint32(0);
        out << qint32(1) << QStringLiteral("Discount") << QStringLiteral("12.500");
        out << qint8(0);
    }
    EXPECT_EQ(streamed(r).toHex().toStdString(), expected.toHex().toStdString());
}

TEST(ManzanaRecords, AbsentPartsComeBackAbsent)
{
    manzana::ChequeRequest<> r;
    // Set and then cleared, so the test covers a removed reference and not just one that never
    // existed.
    r.setTransactionReference(0);
    r.clearTransactionReference();
    const auto back = readBack(streamed(r));
    EXPECT_FALSE(back.hasChequeReference());
    EXPECT_FALSE(back.hasTransactionReference());
    EXPECT_EQ(back.chequeType(), manzana::Fiscal);
    EXPECT_FALSE(back.hasCoupons());
    EXPECT_TRUE(back.card().number().isEmpty());

    // This number does not fit into 32 bits, so a narrower field anywhere on the way would change
    // it.
    r.setTransactionReference(987654321012ull);
    r.setChequeType(manzana::Soft);
    const auto soft = readBack(streamed(r));
    EXPECT_EQ(soft.transactionReference().transactionId(), 987654321012ull);
    EXPECT_EQ(soft.chequeType(), manzana::Soft);
}

TEST(ManzanaRecords, AStreamEndingEarlyIsSeenAndACountPastTheEndReadsNothing)
{
    const QByteArray bytes = streamed(fullRequest());
    QDataStream::Status status = QDataStream::Ok;
    // The three bytes cut off are the closing qint8 and the last UTF-16 character of "12.500", so
    // the stream ends inside a string and the status must tell.
    readBack(bytes.left(bytes.size() - 3), &status);
    EXPECT_NE(status, QDataStream::Ok);

    // A huge item count with a few bytes behind it.
    QByteArray forged;
    {
        QDataStream out(&forged, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_8);
        // The count claims 2147483647 items while only four bytes follow. A reader that reserved
        // memory by the count would ask for far too much; this one must return an empty list,
        // without a half-read item, and leave the stream in an error state.
        out << qint32(0x7fffffff) << qint32(1);
    }
    QBuffer buffer(&forged);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    const auto list = manzana::readRecordList<manzana::ChequeItem<>>(in);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_NE(in.status(), QDataStream::Ok);
}

} // namespace
