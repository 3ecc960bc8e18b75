// The service's JSON objects read into records, and the records' bytes in
// the cache files.

#include "arifmetika/payment.h"
#include "arifmetika/recordstream.h"
#include "arifmetika/terminalinfo.h"
#include "recordbytes.h"
#include "streambytes.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace arifmetika;

namespace {

// One JSON text with its own checks. A function per row allows each case to look at different
// record types and fields while all share one test body.
struct JsonCase
{
    const char *description;
    const char *json;
    std::function<void(const char *)> check;
};

class RecordJson : public ::testing::TestWithParam<JsonCase>
{
};

TEST_P(RecordJson, Reads)
{
    GetParam().check(GetParam().json);
}

// The rows separate three situations: an empty or wrong-typed value leaves the record's defaults,
// a non-empty object without a key gives that key's zero or empty value, and a value of another
// kind is converted where that is possible.
const JsonCase kJsonCases[] = {
    {"empty object keeps terminal defaults", "{}",
     [](const char *j) {
         // Nothing is read from an empty object, so the ids keep their initial -1.
         const TerminalInfo t(json(j));
         EXPECT_EQ(t.id, -1);
         EXPECT_EQ(t.organizationId, -1);
     }},
    {"object without id reads zero", R"({"city": "Тула"})",
     [](const char *j) {
         // One unrelated key is enough for the object to be read, and the absent ids then become
         // 0. Code that looks for an unset id therefore has to expect both -1 and 0.
         const TerminalInfo t(json(j));
         EXPECT_EQ(t.id, 0);
         EXPECT_EQ(t.organizationId, 0);
         EXPECT_EQ(t.city, QStringLiteral("Тула"));
     }},
    {"array instead of object keeps defaults", R"([{"id": 5}])",
     [](const char *j) { EXPECT_EQ(TerminalInfo(json(j)).id, -1); }},
    {"terminal fields", R"({"id": 7, "organizationId": 12, "minSum": 1.5, "maxSum": 15000, "testMode": true,
        "balanceLow": false, "shopCode": "S1", "printInfo": "info", "interruptionCause": "x"})",
     [](const char *j) {
         const TerminalInfo t(json(j));
         EXPECT_EQ(t.id, 7);
         EXPECT_EQ(t.organizationId, 12);
         EXPECT_DOUBLE_EQ(t.minSum, 1.5);
         EXPECT_DOUBLE_EQ(t.maxSum, 15000);
         EXPECT_TRUE(t.testMode);
         EXPECT_EQ(t.shopCode, QStringLiteral("S1"));
         EXPECT_EQ(t.interruptionCause, QStringLiteral("x"));
     }},
    {"empty object keeps the epoch state date", "{}",
     [](const char *j) {
         // The default date is a real, valid moment in local time, so validity alone does not tell
         // whether the service sent a state.
         const PaymentState s(json(j));
         EXPECT_EQ(s.stateDate, QDateTime::fromMSecsSinceEpoch(0));
         EXPECT_EQ(s.stateDate.timeSpec(), Qt::LocalTime);
         EXPECT_EQ(s.paymentId, -1);
         EXPECT_EQ(s.state, -1);
     }},
    {"missing state date is invalid not the epoch", R"({"state": 1})",
     [](const char *j) {
         // Here the object is read, and the absent date replaces the epoch by an invalid value,
         // just as the absent payment id replaces -1 by 0.
         const PaymentState s(json(j));
         EXPECT_FALSE(s.stateDate.isValid());
         EXPECT_EQ(s.paymentId, 0);
         EXPECT_EQ(s.state, 1);
     }},
    {"iso state date", R"({"stateDate": "2024-05-01T10:20:30", "paymentId": 9000000000, "committed": true})",
     [](const char *j) {
         // The text names no zone and is taken as local time. The id 9000000000 is above the
         // 32-bit range, so reading it as an int would lose its upper part.
         const PaymentState s(json(j));
         EXPECT_EQ(s.stateDate, QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30)));
         EXPECT_EQ(s.paymentId, Q_INT64_C(9000000000));
         EXPECT_TRUE(s.committed);
     }},
    {"state date in another form", R"({"stateDate": "01.05.2024 10:20"})",
     [](const char *j) { EXPECT_FALSE(PaymentState(json(j)).stateDate.isValid()); }},
    {"state date without time", R"({"stateDate": "2024-05-01"})",
     [](const char *j) { EXPECT_FALSE(PaymentState(json(j)).stateDate.isValid()); }},
    {"state date as number", R"({"stateDate": 1714550430})",
     [](const char *j) { EXPECT_FALSE(PaymentState(json(j)).stateDate.isValid()); }},
    {"account ranges", R"({"accountRanges": [["100", "199"], [], ["100"], [5, 7]]})",
     [](const char *j) {
         // Every inner list gives a pair, even an empty one, so positions match those in the JSON.
         // A missing bound becomes an empty text and numbers become texts, which suits ranges that
         // are compared as texts.
         const Provider p(json(j));
         ASSERT_EQ(p.accountRanges.size(), 4);
         EXPECT_EQ(p.accountRanges[0], TextPair("100", "199"));
         EXPECT_TRUE(p.accountRanges[1].first.isEmpty() && p.accountRanges[1].second.isEmpty());
         EXPECT_EQ(p.accountRanges[2], TextPair("100", QString()));
         EXPECT_EQ(p.accountRanges[3], TextPair("5", "7"));
     }},
    {"input masks", R"({"userInputMask": [{"searchMask": "^8(\\d+)$", "transformMask": "7\\1"}, {}, 3]})",
     [](const char *j) {
         // The empty object and the number 3 each still give an empty pair instead of being
         // skipped, so the size is three.
         const Provider p(json(j));
         ASSERT_EQ(p.userInputMask.size(), 3);
         EXPECT_EQ(p.userInputMask[0], TextPair("^8(\\d+)$", "7\\1"));
         EXPECT_EQ(p.userInputMask[1], TextPair());
         EXPECT_EQ(p.userInputMask[2], TextPair());
     }},
    {"extra property that is a number", R"({"id": "p", "extraProperties": [12, {"name": "n", "forPrint": true}]})",
     [](const char *j) {
         // The number 12 is not an object, so the first property keeps the default order of -1 and
         // empty texts, but it still takes its place in the list.
         const Provider p(json(j));
         ASSERT_EQ(p.extraProperties.size(), 2);
         EXPECT_EQ(p.extraProperties[0].orderIdx, -1);
         EXPECT_TRUE(p.extraProperties[0].name.isEmpty() && p.extraProperties[0].id.isEmpty());
         EXPECT_EQ(p.extraProperties[1].orderIdx, 0) << "a missing key of a non-empty object reads as 0";
         EXPECT_TRUE(p.extraProperties[1].forPrint);
     }},
    {"list keys of the wrong kind", R"({"id": "p", "extraProperties": {"name": "n"}, "userInputMask": "abc",
        "accountRanges": 5, "templateProperties": [{"id": "t", "options": "x"}]})",
     [](const char *j) {
         // An object, a text or a number where a list is expected gives an empty list and not a
         // list of one. The other keys are still read, as the single template property shows; its
         // index is 0 because its object has an id but no index.
         const Provider p(json(j));
         EXPECT_TRUE(p.extraProperties.isEmpty());
         EXPECT_TRUE(p.userInputMask.isEmpty());
         EXPECT_TRUE(p.accountRanges.isEmpty());
         ASSERT_EQ(p.templateProperties.size(), 1);
         EXPECT_TRUE(p.templateProperties[0].options.isEmpty());
         EXPECT_EQ(p.templateProperties[0].index, 0);
     }},
    {"provider numbers and flags", R"({"id": 501, "min": 10, "max": 15000.5, "step": 0.01, "isFeeIncluded": "true",
        "hasOnePaymentProperty": true, "isMnpProvider": 1})",
     [](const char *j) {
         // Values are converted by their meaning and not by their JSON type: the text "true" and
         // the number 1 both set a flag, and the numeric id 501 becomes a text.
         const Provider p(json(j));
         EXPECT_EQ(p.id, QStringLiteral("501")) << "ids are texts whatever the service sends";
         EXPECT_DOUBLE_EQ(p.max, 15000.5);
         EXPECT_DOUBLE_EQ(p.step, 0.01);
         EXPECT_TRUE(p.isFeeIncluded);
         EXPECT_TRUE(p.hasOnePaymentProperty);
         EXPECT_TRUE(p.isMnpProvider);
     }},
    {"template with nested lists",
     R"({"templateId": 8000000001, "name": "Дом", "actions": [{"id": "a", "name": "n", "hint": "h"}],
        "services": [{"name": "s", "amount": 12.5, "serviceProperties": [{"shortName": "kw"}]}],
        "extraProperties": [{"data": "d", "forPrint": true}], "existed": true, "propertyValues": [{"id": 1}]})",
     [](const char *j) {
         // Lists are read through three levels, from template to service to service property. The
         // template id is above the 32-bit range and has to stay a 64-bit number.
         const PaymentTemplate t(json(j));
         EXPECT_EQ(t.templateId, Q_INT64_C(8000000001));
         EXPECT_EQ(t.name, QStringLiteral("Дом"));
         ASSERT_EQ(t.actions.size(), 1);
         EXPECT_EQ(t.actions[0].hint, QStringLiteral("h"));
         ASSERT_EQ(t.services.size(), 1);
         EXPECT_DOUBLE_EQ(t.services[0].amount, 12.5);
         ASSERT_EQ(t.services[0].serviceProperties.size(), 1);
         EXPECT_EQ(t.services[0].serviceProperties[0].shortName, QStringLiteral("kw"));
         EXPECT_TRUE(t.extraProperties[0].forPrint);
         EXPECT_TRUE(t.existed);
         EXPECT_TRUE(t.propertyValues.isEmpty()) << "property values are never read from the service";
     }},
    {"category", R"({"id": 3, "description": "Связь", "order": 2})",
     [](const char *j) {
         // The id arrives as a number but is kept as a text, the form in which a provider's
         // category id is held.
         const ProviderCategory c(json(j));
         EXPECT_EQ(c.id, QStringLiteral("3"));
         EXPECT_EQ(c.order, 2);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, RecordJson, ::testing::ValuesIn(kJsonCases),
                         [](const auto &info) { return testsupport::caseName(info.param.description, info.index); });

// A text is written as a 32-bit length in bytes followed by big-endian UTF-16. "7" is length 2 and
// 00 37, "Ж" is length 2 and 04 16, and the order ends the record as 32 bits. A null text is a
// length of ff ff ff ff with nothing after it, so the default category takes 12 bytes.
TEST(RecordStream, CategoryBytes)
{
    ProviderCategory c;
    c.id = QStringLiteral("7");
    c.description = QStringLiteral("Ж");
    c.order = 3;
    EXPECT_EQ(streamed(c).toHex(' '), QByteArray("00 00 00 02 00 37 00 00 00 02 04 16 00 00 00 03"));
    EXPECT_EQ(streamed(ProviderCategory()).toHex(' '), QByteArray("ff ff ff ff ff ff ff ff ff ff ff ff"))
        << "null texts and the order -1";
}

PaymentState sampleState()
{
    PaymentState s;
    // Five different bytes make a swapped byte order or a cut to 32 bits visible.
    s.paymentId = 0x0102030405;
    s.idx = 1;
    s.templateId = 77;
    // UTC keeps the expected bytes the same whatever time zone the tests run in; the local form
    // has a test of its own.
    s.stateDate = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
    s.state = 3;
    s.text = QStringLiteral("t");
    s.result = QStringLiteral("r");
    s.resultText = QStringLiteral("ok");
    s.committed = true;
    s.feeAmount = 12.5;
    s.retryAfter = QString();
    return s;
}

// The expected layout is spelled out by hand in stream order, so moving, adding or resizing a
// field in the record's operators breaks the comparison. Such a change would also make existing
// cache files unreadable. Ten o'clock is given as milliseconds since midnight, 36000000.
QByteArray sampleStateBytes()
{
    return StreamBytes()
        .i64(0x0102030405)
        .i32(1)
        .i64(77)
        .dateTime(QDate(2024, 5, 1).toJulianDay(), 10 * 3600 * 1000, 2)
        .i32(3)
        .text("t")
        .text("r")
        .text("ok")
        .boolean(true)
        .real(12.5)
        .text(QString());
}

// Writing and reading are each checked against the hand-made bytes. A plain round trip would not
// notice a mistake made the same way in both directions.
TEST(RecordStream, PaymentStateBytes)
{
    EXPECT_EQ(streamed(sampleState()).toHex(' '), sampleStateBytes().toHex(' '));
    const PaymentState back = unstreamed<PaymentState>(sampleStateBytes());
    EXPECT_EQ(back.stateDate, sampleState().stateDate);
    EXPECT_EQ(back.resultText, QStringLiteral("ok"));
    EXPECT_DOUBLE_EQ(back.feeAmount, 12.5);
}

// Three of the lists get one element each, and several fields keep their defaults, so the layout
// shows both filled and untouched values.
Provider sampleProvider()
{
    Provider p;
    p.id = QStringLiteral("P1");
    p.name = QStringLiteral("Свет");
    p.categoryId = QStringLiteral("2");
    p.accountFieldName = QStringLiteral("Лицевой счёт");
    p.accountMask = QStringLiteral("^\\d{6}$");
    p.userInputMask = {TextPair("^(\\d+)$", "\\1")};
    p.needAccountRangeCheck = true;
    p.accountRanges = {TextPair("100000", "199999")};
    p.hasOnePaymentProperty = true;
    ProviderExtraProperty e;
    e.id = QStringLiteral("e");
    e.forPrint = true;
    e.orderIdx = 4;
    p.extraProperties = {e};
    p.min = 1;
    p.max = 15000;
    p.step = 0.01;
    p.zeroFee = true;
    p.isMnpProvider = true;
    return p;
}

// Each list is a 32-bit count followed by its elements without any separator: one mask pair, one
// range pair and one extra property are written out, and an empty list is a bare count of 0. The
// texts set in the sample are taken from it, the rest is literal.
QByteArray sampleProviderBytes()
{
    const Provider p = sampleProvider();
    return StreamBytes()
        .text(p.id)
        .text(p.name)
        .text(p.categoryId)
        .text(p.accountFieldName)
        .text(QString())
        .text(p.accountMask)
        .i32(1)
        .text("^(\\d+)$")
        .text("\\1")
        .boolean(true)
        .i32(1)
        .text("100000")
        .text("199999")
        .boolean(true)
        .i32(1)
        .text("e")
        .text(QString())
        .text(QString())
        .boolean(true)
        .i32(4)
        .real(1)
        .real(15000)
        .real(0.01)
        .boolean(false)
        .boolean(true)
        .text(QString())
        .boolean(false)
        .i32(0)
        .boolean(true);
}

TEST(RecordStream, ProviderBytes)
{
    EXPECT_EQ(streamed(sampleProvider()).toHex(' '), sampleProviderBytes().toHex(' '));
    QDataStream::Status status;
    const Provider back = unstreamed<Provider>(sampleProviderBytes(), &status);
    // An Ok status means that the reader never ran past the end. The fields checked next lie
    // behind lists, so they only come out right if everything before them was read at its proper
    // width.
    EXPECT_EQ(status, QDataStream::Ok);
    EXPECT_EQ(back.accountRanges, sampleProvider().accountRanges);
    EXPECT_EQ(back.extraProperties[0].orderIdx, 4);
    EXPECT_TRUE(back.isMnpProvider);
}

// Flags, index and texts alternate in this record, so each default is listed too. The id, the
// index 2 and the reference "r" act as landmarks that reveal a shifted field, and the option list
// closes the record with its count and three texts.
TEST(RecordStream, TemplatePropertyBytes)
{
    TemplateProperty t;
    t.id = QStringLiteral("i");
    t.print = true;
    t.index = 2;
    t.refPropId = QStringLiteral("r");
    PropertyOption o;
    o.key = QStringLiteral("k");
    t.options = {o};
    const QByteArray expected = StreamBytes()
                                    .text("i")
                                    .text(QString())
                                    .text(QString())
                                    .boolean(true)
                                    .boolean(false)
                                    .boolean(false)
                                    .i32(2)
                                    .boolean(false)
                                    .text(QString())
                                    .text(QString())
                                    .text(QString())
                                    .text("r")
                                    .i32(1)
                                    .text("k")
                                    .text(QString())
                                    .text(QString());
    EXPECT_EQ(streamed(t).toHex(' '), expected.toHex(' '));
}

// Fills every nested list with one element and leaves most other fields at their defaults. The
// reserved flag is set on purpose, so that a false in the written bytes cannot be just its
// default.
PaymentTemplate sampleTemplate()
{
    PaymentTemplate t;
    t.templateId = 5;
    t.name = QStringLiteral("n");
    t.amount = 100;
    TemplateAction a;
    a.id = QStringLiteral("a");
    t.actions = {a};
    TemplateExtraProperty e;
    e.name = QStringLiteral("e");
    e.forPrint = true;
    t.extraProperties = {e};
    TemplateService s;
    s.name = QStringLiteral("s");
    s.amount = 2;
    ServiceProperty sp;
    sp.unitName = QStringLiteral("u");
    s.serviceProperties = {sp};
    t.services = {s};
    t.reserved = true;
    PropertyValue v;
    v.id = 9;
    v.value = QStringLiteral("v");
    t.propertyValues = {v};
    t.scheduleDay = QStringLiteral("5");
    t.existed = true;
    return t;
}

// The flag keeps its one-byte place between the services and the property values, but its value in
// memory is not written. Leaving the byte out altogether would shift all that follows. Property
// values are stored here, although they are not read from the service's JSON.
TEST(RecordStream, TemplateBytesWriteTheReservedFlagFalse)
{
    const QByteArray expected = StreamBytes()
                                    .i64(5)
                                    .text("n")
                                    .text(QString())
                                    .text(QString())
                                    .boolean(false)
                                    .boolean(false)
                                    .real(100)
                                    .boolean(false)
                                    .real(0)
                                    .boolean(false)
                                    .boolean(false)
                                    .text(QString())
                                    .boolean(false)
                                    .i32(1) // actions
                                    .text("a")
                                    .text(QString())
                                    .text(QString())
                                    .i32(1) // extra properties
                                    .text(QString())
                                    .text("e")
                                    .text(QString())
                                    .boolean(true)
                                    .i32(1) // services
                                    .text("s")
                                    .real(2)
                                    .i32(1)
                                    .text(QString())
                                    .text(QString())
                                    .text("u")
                                    .text(QString())
                                    .boolean(false) // reserved
                                    .i32(1)
                                    .i64(9)
                                    .text("v")
                                    .text(QString())
                                    .text("5")
                                    .text(QString())
                                    .boolean(true);
    EXPECT_EQ(streamed(sampleTemplate()).toHex(' '), expected.toHex(' '));
}

// The received mark lives only in memory: it is set before writing, absent from the bytes, and
// false after reading. The registered mark is kept and closes the record, after the amount.
TEST(RecordStream, PaymentBytesLeaveStateReceivedOut)
{
    Payment p;
    p.paymentId = 42;
    p.fee = CashCurrency(1250);
    p.stateReceived = true;
    p.registered = true;
    p.accountNumber = QStringLiteral("123456");
    p.provider = sampleProvider();
    p.category.id = QStringLiteral("2");
    p.paymentTemplate = sampleTemplate();
    // The query holds the sum in roubles as a real number, while the payment's own amount below
    // holds the same 500.00 as 50000 hundredths in 32 bits.
    p.feeQuery = FeeQuery{QStringLiteral("P1"), 500, true};
    p.state = sampleState();
    p.amount = CashCurrency(50000);

    // Nested records are put together from the bytes checked in their own tests, so if those pass,
    // a difference here lies in the payment's own fields or in the order of its parts.
    const QByteArray expected = StreamBytes()
                                    .i64(42)
                                    .i32(1250)
                                    .text("123456")
                                    .bytes(sampleProviderBytes())
                                    .bytes(streamed(p.category))
                                    .bytes(streamed(sampleTemplate()))
                                    .text("P1")
                                    .real(500)
                                    .boolean(true)
                                    .bytes(sampleStateBytes())
                                    .i32(50000)
                                    .boolean(true);
    EXPECT_EQ(streamed(p).toHex(' '), expected.toHex(' '));

    const Payment back = unstreamed<Payment>(expected);
    EXPECT_FALSE(back.stateReceived);
    EXPECT_TRUE(back.registered);
    EXPECT_EQ(back.fee, CashCurrency(1250));
    EXPECT_EQ(back.amount, CashCurrency(50000));
    EXPECT_EQ(back.paymentTemplate.propertyValues.size(), 1);
    // The state comes after the provider, category, template and fee query, so its id is right
    // only if each of those consumed exactly its own bytes.
    EXPECT_EQ(back.state.paymentId, 0x0102030405);
}

// The date-time carries a mark for its kind of time: -1 for the local date here, where the UTC
// sample has 2. Without it, a local time could come back as another moment.
TEST(RecordStream, ALocalDateTimeKeepsTheLocalSpec)
{
    PaymentState s;
    s.stateDate = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::LocalTime);
    const QByteArray bytes = streamed(s);
    // id, idx, template id come first: 20 bytes.
    EXPECT_EQ(bytes.mid(20, 9).toHex(' '),
              StreamBytes().dateTime(QDate(2024, 5, 1).toJulianDay(), 10 * 3600 * 1000, -1).data().toHex(' '));
    EXPECT_EQ(unstreamed<PaymentState>(bytes).stateDate, s.stateDate);
}

// The count alone cannot be trusted as the size of the result: it says five in every case, while
// the data ends earlier in three of them. A record that is only partly there must not be added.
TEST(RecordStream, AListCutShortKeepsTheWholeRecordsRead)
{
    StreamBytes b;
    b.i32(5);
    for (int i = 0; i < 5; ++i)
        b.text(QStringLiteral("a%1").arg(i)).text("n").text("h");
    const QByteArray whole = b;
    // Each character takes two bytes after a four-byte length, so "a0" is 8 bytes and "n" and "h"
    // are 6 each, 20 for an action and 104 for the whole list.
    const int oneAction = (4 + 4) + (4 + 2) + (4 + 2);

    struct Cut
    {
        int keep;
        int expected;
    } cuts[] = {{4 + 2 * oneAction, 2}, {4 + 2 * oneAction + 5, 2}, {4, 0}, {whole.size(), 5}};
    // 44 bytes end exactly after the second action, and 49 leave five bytes of a third, which is
    // dropped. Four bytes hold the count alone and give an empty list, and the full length gives
    // all five.
    for (const Cut &cut : cuts) {
        QDataStream in(whole.left(cut.keep));
        // The encoding of some types depends on the stream version, so a reader has to set the one
        // the cache files are written with before its first read.
        in.setVersion(11);
        // The list starts with one element to show that readList() replaces the contents; if it
        // appended, each size would be one too high.
        QList<TemplateAction> actions{TemplateAction()};
        recordstream::readList(in, actions);
        EXPECT_EQ(actions.size(), cut.expected) << cut.keep;
        // The case with no records has to skip this check, as element 1 does not exist there.
        if (cut.expected >= 2) {
            EXPECT_EQ(actions[1].id, QStringLiteral("a1"));
        }
    }
}

// The count is the largest 32-bit signed number, but the data holds a single category. Reserving
// room for the announced count would ask for about two billion records and could exhaust memory on
// a damaged file, so the list may only grow with the records really read.
TEST(RecordStream, ACountFarBeyondTheDataAllocatesNothingForIt)
{
    const QByteArray bytes = StreamBytes().i32(0x7FFFFFFF).text("7").text("d").i32(1);
    QDataStream in(bytes);
    in.setVersion(11);
    QVector<ProviderCategory> list;
    recordstream::readList(in, list);
    ASSERT_EQ(list.size(), 1);
    // The size alone would not show an oversized reservation; the capacity does. The bound is
    // loose on purpose, leaving room for a small reserve or for the vector's own growth.
    EXPECT_LT(list.capacity(), 1000);
}

} // namespace
