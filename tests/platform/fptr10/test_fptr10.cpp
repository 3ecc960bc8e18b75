/*
 * Drives the libfptr_* calls against a simulated register that is scripted and inspected through
 * fptr10sim. Each test gets a reset simulator and one opened handle whose port is a log file in a
 * scratch folder. A test places parameters on the handle, makes a call and reads the answer from
 * the same handle, so parameters must be set before the call they belong to. The fptr10sim
 * functions take no handle: state and scripted faults live outside the handle and are cleared by
 * the reset in SetUp.
 */
#include "platform/fptr10/fptr10.h"
#include "platform/fptr10/fptr10control.h"

#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>
#include <vector>

namespace {

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

// One handle on a fresh register whose task log is a file in a scratch folder.
struct StandInTest : ::testing::Test
{
    // Must stay above port, whose initializer calls dir.file(); members are initialized in the
    // order they are declared.
    testsupport::ScratchDir dir;
    fptr10_handle h = nullptr;
    QString port = dir.file(QStringLiteral("port.log"));

    // A failed ASSERT here keeps the test body from running, so a test may take h as open from its
    // first line.
    void SetUp() override
    {
        fptr10sim::reset();
        libfptr_create(&h);
        ASSERT_EQ(libfptr_set_settings(h, settings(port).c_str()), 0);
        ASSERT_EQ(libfptr_open(h), 0);
        ASSERT_TRUE(libfptr_is_opened(h));
    }
    // Runs after a failed ASSERT in the test body too, so the handle is given back on that path as
    // well.
    void TearDown() override
    {
        libfptr_close(h);
        libfptr_destroy(&h);
    }

    static std::wstring settings(const QString &comFile)
    {
        QString escaped = comFile;
        // Backslashes are doubled before quotes are escaped. In the other order a quote turned
        // into \" would have its new backslash doubled, and the quote would end the JSON string
        // early.
        escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        return wide(QStringLiteral("{ \"BaudRate\" : 115200, \"ComFile\" : \"%1\", \"Model\" : 69}").arg(escaped));
    }

    // Reads the last error's text in two calls: a null buffer of size 0 asks for the length,
    // terminator included, and the second call fills a buffer of just that size.
    std::wstring description()
    {
        std::vector<wchar_t> buffer(size_t(libfptr_error_description(h, nullptr, 0)));
        libfptr_error_description(h, buffer.data(), int(buffer.size()));
        return buffer.data();
    }

    // Runs one whole receipt with a single item and a single payment. A failed ASSERT leaves this
    // helper but not the calling test, which goes on and then fails on its totals.
    void sell(int receiptType, double price, double quantity, int paymentType, double paid)
    {
        libfptr_set_param_int(h, FP10_RECEIPT_TYPE, receiptType);
        ASSERT_EQ(libfptr_open_receipt(h), 0);
        libfptr_set_param_str(h, FP10_COMMODITY_NAME, L"Хлеб");
        libfptr_set_param_double(h, FP10_PRICE, price);
        libfptr_set_param_double(h, FP10_QUANTITY, quantity);
        ASSERT_EQ(libfptr_registration(h), 0);
        libfptr_set_param_int(h, FP10_PAYMENT_TYPE, paymentType);
        libfptr_set_param_double(h, FP10_PAYMENT_SUM, paid);
        ASSERT_EQ(libfptr_payment(h), 0);
        ASSERT_EQ(libfptr_close_receipt(h), 0);
    }
};

} // namespace

TEST_F(StandInTest, SalesAndReturnsAnswerAtTheQueryIds)
{
    ASSERT_EQ(libfptr_open_shift(h), 0);
    sell(1, 10.50, 2.0, 0, 50.0); // 21.00, change 29.00
    sell(1, 3.00, 1.5, 1, 4.50);  // 4.50 by card
    sell(2, 5.00, 1.0, 0, 5.00);  // a cash return

    libfptr_set_param_int(h, FP10_DATA_TYPE, FP10_DT_STATUS);
    ASSERT_EQ(libfptr_query_data(h), 0);
    EXPECT_EQ(libfptr_get_param_int(h, FP10_SHIFT_STATE), 1);
    EXPECT_EQ(libfptr_get_param_int(h, FP10_DOCUMENT_TYPE), 0);
    EXPECT_EQ(libfptr_get_param_int(h, FP10_SHIFT_NUMBER), 1);
    // Opening the shift and the three receipts make four documents.
    EXPECT_EQ(libfptr_get_param_int(h, FP10_DOCUMENT_NUMBER), 4);
    EXPECT_EQ(libfptr_get_param_int(h, FP10_LINE_WIDTH), 48);

    libfptr_set_param_int(h, FP10_DATA_TYPE, FP10_DT_CASH_SUM);
    ASSERT_EQ(libfptr_query_data(h), 0);
    // Cash taken less change and cash returned: 50.00 - 29.00 - 5.00 = 16.00. The 4.50 paid by
    // card does not count.
    EXPECT_DOUBLE_EQ(libfptr_get_param_double(h, FP10_SUM), 16.00);

    struct Case { int dataType, receiptType, paymentType; double sum; };
    // Registration sums span both ways of paying, so sales give 21.00 + 4.50 = 25.50 although the
    // row names payment type 0. Payment sums are split by type into 21.00 and 4.50.
    for (const Case &c : {Case{FP10_DT_REGISTRATIONS_SUM, 1, 0, 25.50}, Case{FP10_DT_REGISTRATIONS_SUM, 2, 0, 5.00},
                          Case{FP10_DT_PAYMENT_SUM, 1, 0, 21.00}, Case{FP10_DT_PAYMENT_SUM, 1, 1, 4.50},
                          Case{FP10_DT_PAYMENT_SUM, 2, 0, 5.00}}) {
        libfptr_set_param_int(h, FP10_DATA_TYPE, c.dataType);
        libfptr_set_param_int(h, FP10_RECEIPT_TYPE, c.receiptType);
        libfptr_set_param_int(h, FP10_PAYMENT_TYPE, c.paymentType);
        ASSERT_EQ(libfptr_query_data(h), 0);
        EXPECT_DOUBLE_EQ(libfptr_get_param_double(h, FP10_SUM), c.sum) << c.dataType << " " << c.receiptType;
    }
    libfptr_set_param_int(h, FP10_DATA_TYPE, FP10_DT_REGISTRATIONS_COUNT);
    libfptr_set_param_int(h, FP10_RECEIPT_TYPE, 1);
    ASSERT_EQ(libfptr_query_data(h), 0);
    // The two sales; the return has receipt type 2 and is not counted here.
    EXPECT_EQ(libfptr_get_param_int(h, FP10_COUNT), 2);

    libfptr_set_param_int(h, FP10_FN_DATA_TYPE, FP10_FNDT_TOTALS);
    libfptr_set_param_int(h, FP10_RECEIPT_TYPE, 2);
    ASSERT_EQ(libfptr_fn_query_data(h), 0);
    EXPECT_DOUBLE_EQ(libfptr_get_param_double(h, FP10_FN_RECEIPTS_SUM), 5.00);
    EXPECT_EQ(libfptr_get_param_int(h, FP10_FN_DOCUMENTS_COUNT), 1);

    libfptr_set_param_int(h, FP10_FN_DATA_TYPE, FP10_FNDT_LAST_DOCUMENT);
    ASSERT_EQ(libfptr_fn_query_data(h), 0);
    EXPECT_EQ(libfptr_get_param_int(h, FP10_DOCUMENT_NUMBER), 4);
}

TEST_F(StandInTest, OpenReceiptReportsItsSumAndTheDocumentCloses)
{
    // No shift is opened first; opening the receipt succeeds all the same.
    libfptr_set_param_int(h, FP10_RECEIPT_TYPE, 1);
    ASSERT_EQ(libfptr_open_receipt(h), 0);
    libfptr_set_param_double(h, FP10_PRICE, 99.99);
    libfptr_set_param_double(h, FP10_QUANTITY, 1.0);
    ASSERT_EQ(libfptr_registration(h), 0);
    libfptr_set_param_int(h, FP10_DATA_TYPE, FP10_DT_RECEIPT_STATE);
    ASSERT_EQ(libfptr_query_data(h), 0);
    EXPECT_DOUBLE_EQ(libfptr_get_param_double(h, FP10_RECEIPT_SUM), 99.99);
    // The call succeeds while the receipt is still open. Its return value says that the question
    // was answered, and the parameter holds the answer.
    ASSERT_EQ(libfptr_check_document_closed(h), 0);
    EXPECT_FALSE(libfptr_get_param_bool(h, FP10_DOCUMENT_CLOSED));

    // A declared total below the items' sum (a rounding discount) is what must be paid.
    libfptr_set_param_double(h, FP10_SUM, 99.50);
    ASSERT_EQ(libfptr_receipt_total(h), 0);
    libfptr_set_param_int(h, FP10_PAYMENT_TYPE, 0);
    libfptr_set_param_double(h, FP10_PAYMENT_SUM, 99.50);
    ASSERT_EQ(libfptr_payment(h), 0);
    ASSERT_EQ(libfptr_close_receipt(h), 0);
    ASSERT_EQ(libfptr_check_document_closed(h), 0);
    EXPECT_TRUE(libfptr_get_param_bool(h, FP10_DOCUMENT_CLOSED));
    // Kept in hundredths: 99.50 is 9950. The declared total is what gets booked, not the items'
    // 99.99.
    EXPECT_EQ(fptr10sim::deviceState().fnSums[1], 9950);
}

TEST_F(StandInTest, RefusesAsARegisterDoesEachWithItsOwnCodeAndText)
{
    ASSERT_EQ(libfptr_registration(h), -1);
    EXPECT_EQ(libfptr_error_code(h), FP10_E_RECEIPT_NOT_OPEN);
    // Read at once, because the next call on the handle replaces the error.
    const std::wstring notOpen = description();

    libfptr_set_param_int(h, FP10_RECEIPT_TYPE, 1);
    ASSERT_EQ(libfptr_open_receipt(h), 0);
    libfptr_set_param_double(h, FP10_PRICE, 10.0);
    libfptr_set_param_double(h, FP10_QUANTITY, 1.0);
    ASSERT_EQ(libfptr_registration(h), 0);
    // One hundredth short of 10.00. The payment itself is accepted; the shortfall is refused when
    // the receipt is closed.
    libfptr_set_param_double(h, FP10_PAYMENT_SUM, 9.99);
    ASSERT_EQ(libfptr_payment(h), 0);
    ASSERT_EQ(libfptr_close_receipt(h), -1);
    EXPECT_EQ(libfptr_error_code(h), FP10_E_UNDERPAID);
    const std::wstring underpaid = description();
    EXPECT_EQ(fptr10sim::deviceState().documentType, 1); // still open
    ASSERT_EQ(libfptr_cancel_receipt(h), 0);

    ASSERT_EQ(libfptr_open_shift(h), -1); // the receipt opened the shift
    EXPECT_EQ(libfptr_error_code(h), FP10_E_SHIFT_ALREADY_OPEN);
    const std::wstring secondShift = description();

    EXPECT_NE(notOpen, underpaid);
    EXPECT_NE(underpaid, secondShift);
    EXPECT_NE(notOpen, secondShift);
    EXPECT_FALSE(secondShift.empty());

    // Every mark check begins with a cancel, also when nothing runs.
    EXPECT_EQ(libfptr_cancel_marking_code_validation(h), 0);
    // The failed open_shift above had left its code on the handle, so this also shows that a
    // successful call sets the code back.
    EXPECT_EQ(libfptr_error_code(h), FP10_OK);
}

TEST_F(StandInTest, TextsAndBytesAreReadInTwoSteps)
{
    // The state is read, changed and written back whole, so the fields not touched here keep their
    // values.
    fptr10sim::DeviceState state = fptr10sim::deviceState();
    state.serialNumber = std::wstring(1500, L'7');
    state.fnErrorDetails = std::string(300, '\x05');
    fptr10sim::setDeviceState(state);

    libfptr_set_param_int(h, FP10_DATA_TYPE, FP10_DT_STATUS);
    ASSERT_EQ(libfptr_query_data(h), 0);
    // Filled with a visible character, so the terminator found below must have been written by the
    // call and not left from a zeroed buffer.
    std::vector<wchar_t> small(1024, L'x');
    // The answer is the size needed, 1500 characters and a terminator, even when the buffer is
    // smaller. A result above the size passed in tells the caller that the text was cut.
    EXPECT_EQ(libfptr_get_param_str(h, FP10_SERIAL_NUMBER, small.data(), 1024), 1501);
    EXPECT_EQ(std::wstring(small.data()), std::wstring(1023, L'7')); // cut, still terminated
    std::vector<wchar_t> whole(1501);
    libfptr_get_param_str(h, FP10_SERIAL_NUMBER, whole.data(), 1501);
    EXPECT_EQ(std::wstring(whole.data()), state.serialNumber);

    libfptr_set_param_int(h, FP10_FN_DATA_TYPE, FP10_FNDT_ERROR_DETAILS);
    ASSERT_EQ(libfptr_fn_query_data(h), 0);
    unsigned char bytes[128];
    // Bytes carry no terminator, so the answer is the plain length, 300, although 128 is all the
    // buffer can take.
    EXPECT_EQ(libfptr_get_param_bytearray(h, FP10_FN_ERROR_DETAILS, bytes, 128), 300);

    fptr10sim::failMethod("beep", 77, std::wstring(2000, L'е'));
    ASSERT_EQ(libfptr_beep(h), -1);
    // Error texts follow the same rule: 2000 characters and a terminator. Asking does not use the
    // error up, since description() reads it again in full.
    EXPECT_EQ(libfptr_error_description(h, small.data(), 1024), 2001);
    EXPECT_EQ(description(), std::wstring(2000, L'е'));
}

TEST_F(StandInTest, EveryMethodCallIsOneJsonLineInTheTaskLog)
{
    fptr10sim::Task task;
    task.method = "print_text";
    fptr10sim::Param text;
    text.id = FP10_TEXT;
    text.type = fptr10sim::ParamType::String;
    // Holds a quote, a backslash and a line break, the characters that JSON needs escaped. The
    // line break must not reach the log raw, or one call would span two lines.
    text.text = L"Итог \"1\"\\\n";
    fptr10sim::Param sum;
    sum.id = FP10_SUM;
    sum.type = fptr10sim::ParamType::Double;
    sum.real = 123.45;
    // No value is set, so the default is what appears as false in the expected line.
    fptr10sim::Param flag;
    flag.id = FP10_PRINT_FOOTER;
    flag.type = fptr10sim::ParamType::Bool;
    fptr10sim::Param bytes;
    bytes.id = FP10_MARKING_CODE;
    bytes.type = fptr10sim::ParamType::Bytes;
    // Two bytes that are not readable text; they are logged as upper-case hex digits, 01AB.
    bytes.bytes = "\x01\xAB";
    task.params = {text, sum, flag, bytes};
    task.returned = -1;
    task.error = 41;
    task.text = L"Чек не открыт";
    EXPECT_EQ(fptr10sim::taskJsonLine(task),
              "{\"method\":\"print_text\",\"params\":[{\"id\":65536,\"type\":\"string\",\"value\":"
              "\"Итог \\\"1\\\"\\\\\\n\"},{\"id\":65613,\"type\":\"double\",\"value\":123.45},"
              "{\"id\":65721,\"type\":\"bool\",\"value\":false},{\"id\":65760,\"type\":\"bytes\",\"value\":\"01AB\"}],"
              "\"returned\":-1,\"error\":41,\"text\":\"Чек не открыт\"}");

    libfptr_set_param_int(h, FP10_REPORT_TYPE, 1);
    ASSERT_EQ(libfptr_report(h), 0);
    ASSERT_EQ(libfptr_beep(h), 0);
    // The file is read while the handle is still open, so each line must have reached it by the
    // time its call returned. The open in SetUp leaves no line.
    const QList<QByteArray> lines = testsupport::readAll(port).split('\n');
    ASSERT_EQ(lines.size(), 3); // two lines and the empty rest
    EXPECT_EQ(lines[0].toStdString(), "{\"method\":\"report\",\"params\":[{\"id\":65546,\"type\":\"int\",\"value\":1}],"
                                      "\"returned\":0,\"error\":0,\"text\":\"Ошибок нет\"}");
    // The report's parameter is gone: parameters serve one call and do not carry over to the next.
    EXPECT_EQ(lines[1].toStdString(),
              "{\"method\":\"beep\",\"params\":[],\"returned\":0,\"error\":0,\"text\":\"Ошибок нет\"}");
}

TEST_F(StandInTest, APortThatIsNoWritableFileFailsTheOpen)
{
    const QString missingFolder = dir.file(QStringLiteral("no/such/folder/port"));
    // Three different obstacles: a device that accepts writes but is no regular file, a folder,
    // and a file in a folder that does not exist.
    for (const QString &path : {QStringLiteral("/dev/null"), dir.path(), missingFolder}) {
        fptr10_handle other = nullptr;
        libfptr_create(&other);
        libfptr_set_settings(other, settings(path).c_str());
        EXPECT_EQ(libfptr_open(other), -1) << path.toStdString();
        EXPECT_FALSE(libfptr_is_opened(other));
        EXPECT_EQ(libfptr_error_code(other), FP10_E_PORT_UNAVAILABLE);
        libfptr_destroy(&other);
    }
    EXPECT_FALSE(QFile::exists(missingFolder));
    // The one left is the fixture's own handle; the three made in the loop were destroyed.
    EXPECT_EQ(fptr10sim::liveHandles(), 1);
}

TEST_F(StandInTest, LinkFaultsOnCue)
{
    // Counting starts here and not at the open in SetUp: the first beep passes and the second
    // loses the link.
    fptr10sim::loseConnectionAtCall(2);
    EXPECT_EQ(libfptr_beep(h), 0);
    EXPECT_EQ(libfptr_beep(h), -1);
    EXPECT_EQ(libfptr_error_code(h), FP10_E_NO_CONNECTION);
    EXPECT_FALSE(libfptr_is_opened(h));
    // The loss lasts. Calls go on failing until the handle is opened again, which needs no new
    // settings.
    EXPECT_EQ(libfptr_beep(h), -1);
    ASSERT_EQ(libfptr_open(h), 0);
    EXPECT_EQ(libfptr_beep(h), 0);

    fptr10sim::setDeviceOn(false);
    // Switching the device off shows at once, without a failed method call in between.
    EXPECT_FALSE(libfptr_is_opened(h));
    EXPECT_EQ(libfptr_open(h), -1);
    fptr10sim::setDeviceOn(true);
    EXPECT_EQ(libfptr_open(h), 0);

    // A failure may carry error code 0.
    fptr10sim::failMethod("open_drawer", 0, L"Неизвестная ошибка");
    EXPECT_EQ(libfptr_open_drawer(h), -1);
    EXPECT_EQ(libfptr_error_code(h), 0);
    // The scripted failure is spent by one call. As its code was 0, the return value was the one
    // sign that the call had failed.
    EXPECT_EQ(libfptr_open_drawer(h), 0);
}

TEST_F(StandInTest, MarkValidationIsReadyAfterTheScriptedPolls)
{
    fptr10sim::setMarkingValidation(3, 0, L"", 15);
    libfptr_set_param_str(h, FP10_MARKING_CODE, L"0104600439931256215Ht=jv");
    ASSERT_EQ(libfptr_begin_marking_code_validation(h), 0);
    for (int poll = 1; poll <= 3; ++poll) {
        ASSERT_EQ(libfptr_get_marking_code_validation_status(h), 0);
        // Each poll succeeds; whether the result is there is told by the parameter, which reads
        // false, false, true for the three polls.
        EXPECT_EQ(bool(libfptr_get_param_bool(h, FP10_MARKING_VALIDATION_READY)), poll == 3);
    }
    EXPECT_EQ(libfptr_get_param_int(h, FP10_MARKING_VALIDATION_RESULT), 15);
    EXPECT_EQ(libfptr_accept_marking_code(h), 0);
    EXPECT_EQ(libfptr_accept_marking_code(h), -1); // accepted once
}

TEST_F(StandInTest, DeviceTimeIsSpentPerCallAndSummed)
{
    fptr10sim::setMethodTimeMs(3);
    for (int i = 0; i < 4; ++i)
        libfptr_beep(h);
    // Four calls at 3 ms each. This is the scripted time, so it is exact.
    EXPECT_EQ(fptr10sim::deviceTimeTotalMs(), 12);
    // This is measured time in microseconds; it may exceed 12 ms, so it has a lower bound alone.
    EXPECT_GE(fptr10sim::deviceTimeSpentUs(), 12000) << "a sleep never wakes early";
    EXPECT_EQ(fptr10sim::journalMethods(), std::vector<std::string>(4, "beep"));
    fptr10sim::reset();
    EXPECT_EQ(fptr10sim::deviceTimeTotalMs(), 0);
    EXPECT_EQ(fptr10sim::deviceTimeSpentUs(), 0);
}
