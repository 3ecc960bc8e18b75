// The engine and its serial and keyboard devices: the SCANNER, MSREADER and
// WEIGHT_MACHINE sections through Cash::init, a code written on the
// scanner's terminal, a card swiped as keys, and a weight from the scales.

#include "carddiscount.h"
#include "enginefixture.h"

#include "devices/baudrateindex.h"
#include "devices/bs_ms9520.h"
#include "devices/bs_standardscanner.h"
#include "devices/cas_er_jr.h"
#include "devices/mercury_315.h"
#include "scalessim/scalessimulator.h"
#include "scannersim/scannersimulator.h"

#include <QKeyEvent>

namespace {

// The engine with a scanner and a scale on simulated lines; config() puts
// their terminals where a section says $SCANNER and $SCALES.
class DeviceDeskTest : public EngineFixture
{
protected:
    // The simulators start first, because config() needs their port names and the base fixture
    // sets up the engine from it.
    void SetUp() override
    {
        ASSERT_TRUE(scannerSim.start());
        ASSERT_TRUE(scalesSim.start());
        EngineFixture::SetUp();
    }
    // The placeholders are replaced after the sections are joined; a section that names no device
    // passes through unchanged.
    QByteArray config() const override
    {
        QByteArray text = "[CASH]\nShiftCashierLogic=1\n" + sections();
        text.replace("$SCANNER", scannerSim.portName().toUtf8());
        text.replace("$SCALES", scalesSim.portName().toUtf8());
        return text;
    }
    virtual QByteArray sections() const = 0;

    // Types the text as the reader does, a press and a release per
    // character; how many keys the engine took as a finished swipe.
    int swipe(const QString &text)
    {
        // Presses and releases are counted alike, so a result of 1 means that exactly one event of
        // the whole swipe was reported as finishing it. The key code is upper case, as Qt's letter
        // keys are, while the text keeps the character's own case.
        int handled = 0;
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            handled += cash->processCardReaderInput(&press) ? 1 : 0;
            handled += cash->processCardReaderInput(&release) ? 1 : 0;
        }
        return handled;
    }
    // A code the scanner delivers reaches the receipt only through the
    // engine's connection to it.
    bool scannedCodeRegisters()
    {
        // Feeds the code to the scanner object directly, past the serial line, so it works without
        // a decoder too. When the connection exists, the receipt is one item longer afterwards.
        const int before = receipt().itemCount();
        cash->scanner().feedCode(milkBarcode());
        settle();
        return receipt().itemCount() == before + 1;
    }
    int logLines(const QString &text) const { return logText().count(text); }

    ScannerSimulator scannerSim;
    // The simulator talks as Mercury scales. The CAS row checks only the driver's type and speed
    // and never asks it for a weight.
    ScalesSimulator scalesSim{ScalesSimulator::Mercury315};
};

// A config fragment and the state the engine must be in after init with it. The expected values
// describe the result, which can differ from what the fragment asks for.
struct SectionCase
{
    const char *name;
    const char *sections;
    // One enum serves both columns: Standard and Ms9520 are scanners, Mercury and Cas are scales,
    // and None means that no driver is created.
    enum Model { None, Standard, Ms9520, Mercury, Cas } scanner, scales;
    // The fixed scanner's row asks for 19200 and still expects 9600, since that model keeps its
    // own speed. The row with the missing port gives no rate and expects 9600 as well.
    int scannerSpeed; // the speed the scanner's port is set to
    // True with no scanner section or with ExtraKeyboardScanner=1; a serial scanner without that
    // setting turns it off.
    bool keyboardCodes;
    // True even where no scanner is configured; only a scanner that failed to open loses the
    // connection.
    bool scannerConnected;
    const char *readerPrefix; // nullptr: the reader is disabled
    const char *readerSuffix;
    bool convertLocale;
    bool scalesConnected;
    // The two rows that name scales without a BaudRate expect 4800.
    int scalesSpeed; // kept as the rate index; 0: no scales
    const char *failure; // the error line, or nullptr
};

// The first row is the engine with no device sections, and its reader values return in the rows
// that leave the reader alone. The last three rows each break one device and expect the other to
// stay as it was.
const SectionCase kSections[] = {
    {"defaults", "", SectionCase::None, SectionCase::None, 0, true, true, ";", "\\?", true, true, 0, nullptr},
    {"serial devices",
     "[SCANNER]\nType=STANDARD\nDevice=$SCANNER\nBaudRate=19200\nMode=7E2\nExtraKeyboardScanner=1\n"
     "[MSREADER]\nConvertLocale=0\nCardPrefix=%\nCardSuffix=_\n"
     "[WEIGHT_MACHINE]\nType=Mercury_315\nDevice=$SCALES\nBaudRate=9600\n",
     SectionCase::Standard, SectionCase::Mercury, 19200, true, true, "%", "_", false, true, 9600, nullptr},
    {"fixed scanner without the keyboard; reader off",
     "[SCANNER]\nType=MS9520\nDevice=$SCANNER\nBaudRate=19200\n[MSREADER]\nDisableReader=1\nCardPrefix=%\n"
     "[WEIGHT_MACHINE]\nType=CAS_ER_jr\nDevice=$SCALES\n",
     SectionCase::Ms9520, SectionCase::Cas, 9600, false, true, nullptr, nullptr, false, true, 4800, nullptr},
    {"scanner port missing", "[SCANNER]\nType=STANDARD\nDevice=/dev/vendra-no-such-tty\n", SectionCase::Standard,
     SectionCase::None, 9600, false, false, ";", "\\?", true, true, 0, "Scanner init failed"},
    {"unknown scales", "[WEIGHT_MACHINE]\nType=SCALE_X\nDevice=$SCALES\n", SectionCase::None, SectionCase::None, 0,
     true, true, ";", "\\?", true, false, 0, "Weight machine init failed"},
    {"scales port missing", "[WEIGHT_MACHINE]\nType=Mercury_315\nDevice=/dev/vendra-no-such-tty\n",
     SectionCase::None, SectionCase::Mercury, 0, true, true, ";", "\\?", true, false, 4800,
     "Weight machine init failed"},
};

class DeviceSectionTest : public DeviceDeskTest, public ::testing::WithParamInterface<SectionCase>
{
protected:
    QByteArray sections() const override { return GetParam().sections; }
};

// Runs once per row, after init has finished, and compares every device with the row. The order
// matters little, except that scannedCodeRegisters() may add an item to the receipt.
TEST_P(DeviceSectionTest, TheSectionsDriveTheDevices)
{
    const SectionCase &c = GetParam();
    const AbstractScanner *decoder = cash->scanner().decoder();
    switch (c.scanner) {
    case SectionCase::None:
        EXPECT_EQ(decoder, nullptr);
        break;
    case SectionCase::Standard:
        EXPECT_NE(dynamic_cast<const BS_StandardScanner *>(decoder), nullptr);
        break;
    default:
        EXPECT_NE(dynamic_cast<const BS_MS9520 *>(decoder), nullptr);
        break;
    }
    // A decoder exists even when its port could not be opened, so its speed is checked in that row
    // too.
    if (decoder) {
        EXPECT_EQ(speedOfRateIndex(decoder->baudRate()), c.scannerSpeed);
        // Only the row with Mode=7E2 meets both conditions, and the checks read that setting back:
        // 7 data bits, even parity, two stop bits.
        if (c.scanner == SectionCase::Standard && c.scannerConnected) {
            EXPECT_EQ(decoder->dataBits(), 7);
            EXPECT_EQ(decoder->parity(), int(portsettings::EvenParity));
            EXPECT_EQ(decoder->stopBits(), int(portsettings::TwoStop));
        }
    }
    EXPECT_EQ(cash->scanner().isKeyboardScanningOn(), c.keyboardCodes);
    EXPECT_TRUE(cash->scanner().isEnabled()) << "switched on at the end of start-up";
    EXPECT_EQ(scannedCodeRegisters(), c.scannerConnected);

    const MsrTrackDecoder &reader = cash->cardReader();
    // The disabled row also sets a CardPrefix, so this shows that DisableReader wins over the
    // other reader settings.
    EXPECT_EQ(reader.isDisabled(), c.readerPrefix == nullptr);
    if (c.readerPrefix) {
        EXPECT_EQ(reader.prefix(), QString::fromLatin1(c.readerPrefix));
        // The default suffix is stored as a backslash and a question mark, while the swipes in
        // CardSwipeTest end with a plain question mark.
        EXPECT_EQ(reader.suffix(), QString::fromLatin1(c.readerSuffix));
        EXPECT_EQ(reader.separator(), QStringLiteral("="));
        EXPECT_EQ(reader.convertLocale(), c.convertLocale);
    }

    const AbstractWeightMachine *scales = cash->weightMachine().driver();
    switch (c.scales) {
    case SectionCase::None:
        EXPECT_EQ(scales, nullptr);
        break;
    case SectionCase::Mercury:
        EXPECT_NE(dynamic_cast<const Mercury_315 *>(scales), nullptr);
        break;
    default:
        EXPECT_NE(dynamic_cast<const CAS_ER_jr *>(scales), nullptr);
        break;
    }
    if (scales) {
        // The driver keeps an index and not the speed, so the expected speed is converted before
        // the comparison.
        EXPECT_EQ(scales->storedBaudRate(), baudRateIndex(c.scalesSpeed));
    }
    // The scales' answer reaches the entered quantity only when connected.
    emit cash->weightMachine().weightReceived(Quantity(1500));
    // With no scales configured the connection is still there; it is missing only in the two rows
    // where the scales' init failed.
    EXPECT_EQ(cash->pendingQuantity().value() == 1500, c.scalesConnected);

    // Both lines are looked for in every row, so a failing scanner must be logged once and must
    // not bring a scales error with it.
    for (const char *line : {"Scanner init failed", "Weight machine init failed"}) {
        const bool expected = c.failure && QByteArray(c.failure) == line;
        EXPECT_EQ(logLines(QString::fromLatin1(line)), expected ? 1 : 0) << line;
    }
    if (c.failure) {
        EXPECT_TRUE(logText().contains(QStringLiteral("ERRR")));
    }
}

// Tests are named by the row's index, because the row names contain spaces, which a test name may
// not have.
INSTANTIATE_TEST_SUITE_P(Sections, DeviceSectionTest, ::testing::ValuesIn(kSections),
                         [](const ::testing::TestParamInfo<SectionCase> &info) { return std::to_string(info.index); });

// The desk end to end with a serial scanner and Mercury scales.
class SerialDeviceDeskTest : public DeviceDeskTest
{
protected:
    QByteArray sections() const override
    {
        return "[SCANNER]\nType=STANDARD\nDevice=$SCANNER\n[WEIGHT_MACHINE]\nType=Mercury_315\nDevice=$SCALES\n";
    }
};

TEST_F(SerialDeviceDeskTest, ACodeWrittenOnTheScannerTerminalRegistersTheItem)
{
    // The code takes the whole way here, through the terminal and the decoder, with the line end
    // CR LF marking where it stops.
    scannerSim.sendCode(milkBarcode().toLatin1(), ScannerSimulator::EndCrLf);
    // The bytes arrive through the event loop, so it has to run while the test waits.
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return receipt().itemCount() == 1;
    }, 5000)) << logText().toStdString();
    // The barcode was sent, but the receipt holds the item's own code.
    EXPECT_EQ(itemCodes(), QStringList{QStringLiteral("1001")});
}

TEST_F(SerialDeviceDeskTest, AWeightFromTheScalesIsTheQuantityOfTheNextItem)
{
    scalesSim.setWeight(1234);
    cash->getWeightFromWeightMachine();
    // The status is checked before any event is processed, so it is set by the request itself and
    // not by the scales' answer.
    EXPECT_EQ(window->statusTop, QStringLiteral("Получение веса"));
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash->pendingQuantity().value() == 1234;
    }, 5000)) << logText().toStdString();
    // The item is entered by its code with no quantity; it takes the pending one that the scales
    // left.
    ASSERT_TRUE(cash->productCode(QStringLiteral("2002")));
    ASSERT_EQ(receipt().itemCount(), 1);
    EXPECT_EQ(receipt().items().first().quantity.value(), 1234);
    // 12000 kopecks times 1.234 kg is 14808.
    EXPECT_EQ(receipt().items().first().amount.value(), 14808) << "120.00 a kilo";
}

// A card swiped through the keyboard reader, with a discount for one card.
class CardSwipeTest : public DeviceDeskTest
{
protected:
    // No sections at all, so the reader works with its defaults: a semicolon starts the track and
    // an equals sign ends the card number.
    QByteArray sections() const override { return QByteArray(); }
    void SetUp() override
    {
        DeviceDeskTest::SetUp();
        // The discount is installed before the item is entered, and the item gives it an amount to
        // work on.
        ASSERT_TRUE(installCardDiscount(receipt(), QStringLiteral("4000123456789")));
        ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    }
};

TEST_F(CardSwipeTest, ASwipeIsHandledOnItsLastKeyAndGivesTheReceiptItsCard)
{
    // The number is what stands between the semicolon and the equals sign; the digits after it do
    // not reach the receipt.
    EXPECT_EQ(swipe(QStringLiteral(";4000123456789=2512101?")), 1);
    EXPECT_EQ(receipt().cardNumber(), QStringLiteral("4000123456789"));
    EXPECT_EQ(cash->infoText(), QStringLiteral("Карта"));
    EXPECT_GT(receipt().receiptDiscount().value(), 0);
    EXPECT_FALSE(logText().contains(QStringLiteral("4000123456789"))) << "a card number is never logged";
}

TEST_F(CardSwipeTest, ACardNoDiscountTakesIsStillASwipeAndOtherKeysAreNot)
{
    EXPECT_EQ(swipe(QStringLiteral(";5555666677778888=1?")), 1) << "the keys were a card: the window drops them";
    // The card was read but no discount accepts it, so the receipt stays without a card number.
    EXPECT_TRUE(receipt().cardNumber().isEmpty());
    // Without the prefix no track begins, so digits typed by hand are left to the window.
    EXPECT_EQ(swipe(QStringLiteral("12345")), 0);
    QEvent other(QEvent::FocusIn);
    // The window may pass on any event; one that is not a key, or a null pointer, is answered with
    // false.
    EXPECT_FALSE(cash->processCardReaderInput(&other));
    EXPECT_FALSE(cash->processCardReaderInput(nullptr));
}

} // namespace
