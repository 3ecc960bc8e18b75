/*
 * Drives the cheque header with synthetic key events and checks what comes out of it: quantity and
 * code signals, keys passed on to the window, and the text left in the line. The keyboard tests
 * share a fixture that resets the hot keys, and each calls build() itself, because a hot key
 * changed after that would not reach the header. The two ChequePanels tests use no keyboard: one
 * ties header and footer to models through QDataWidgetMapper and reads the labels back, the other
 * reads freshly built panels.
 */
#include "ui/widgets/chequefooter.h"
#include "ui/widgets/chequeheader.h"
#include "ui/widgets/dblhtextlabel.h"
#include "ui/widgets/dblvtextlabel.h"
#include "ui/widgets/flattextlabel.h"

#include "core/hotkeys.h"

#include <QDataWidgetMapper>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The header pointer stays null until build() has run, so line() and type() must not be used
// before it.
class ChequeHeaderTest : public ::testing::Test
{
protected:
    // The hot key settings outlive the header, so an entry changed by one test would leak into the
    // next. They are put back on both sides of each test.
    void SetUp() override { hotkeyDefaults(); }
    void TearDown() override { hotkeyDefaults(); }

    // Built after the hot keys are set: the header reads them once.
    void build()
    {
        header = std::make_unique<ChequeHeader>();
        header->show();
        // The spy needs a live header, so it is made second. As the later member it is also
        // destroyed first.
        quantities = std::make_unique<QSignalSpy>(header.get(), &ChequeHeader::signalQuantity);
        keyPresses.clear();
        // Only the key number is kept, because the event object need not outlive its delivery.
        // Other event types are left out, so a release does not add the same key a second time.
        QObject::connect(header.get(), &ChequeHeader::signalKeyboardEvent, [this](QEvent *event) {
            if (event->type() == QEvent::KeyPress)
                keyPresses << static_cast<QKeyEvent *>(event)->key();
        });
    }
    QLineEdit *line() const { return header->codeEdit(); }
    // Sends the characters as separate key clicks, so each one goes through the header's key
    // handling and the validator on its own, which a single setText() would not show.
    void type(const QString &text) { QTest::keyClicks(line(), text); }
    // The value counts thousandths, so 2,5 reads back as 2500. The index must exist, hence the
    // ASSERT on the spy's count before each use.
    qint32 quantity(int i) const { return quantities->at(i).at(0).value<Quantity>().value(); }

    std::unique_ptr<ChequeHeader> header;
    std::unique_ptr<QSignalSpy> quantities;
    // Keys of the presses passed on to the window.
    QList<int> keyPresses;
};

TEST_F(ChequeHeaderTest, TheQuantityKeyTakesWhatIsTyped)
{
    struct Case
    {
        const char *typed;
        qint32 quantity; // -1: not taken as a quantity
        const char *lineAfter;
    };
    // An empty line and a plain 0 both stand for one whole unit, 1000. Comma and point are both
    // decimal separators: 123.456 gives 123456. Seven digits are refused, and then the text stays
    // in the line and the key goes on to the window.
    const Case cases[] = {
        {"", 1000, ""},
        {"2,5", 2500, ""},
        {"0", 1000, ""},
        {"1234", 1234000, ""},
        {"123.456", 123456, ""},
        {"1234567", -1, "1234567"},
    };
    build();
    for (const Case &c : cases) {
        line()->setText(QString::fromLatin1(c.typed));
        // The spy collects across rows, so it is emptied to make the counts below belong to this
        // row alone.
        quantities->clear();
        QTest::keyClick(line(), Qt::Key_Asterisk, Qt::NoModifier);
        if (c.quantity < 0) {
            EXPECT_EQ(quantities->count(), 0) << c.typed;
            EXPECT_EQ(keyPresses.last(), int(Qt::Key_Asterisk)) << "passed on like any key";
        } else {
            // ASSERT and not EXPECT: without a recorded signal quantity(0) would index an empty
            // list.
            ASSERT_EQ(quantities->count(), 1) << c.typed;
            EXPECT_EQ(quantity(0), c.quantity) << c.typed;
        }
        // With validation on a "*" never lands in the line.
        EXPECT_EQ(line()->text(), QString::fromLatin1(c.lineAfter)) << c.typed;
    }
}

TEST_F(ChequeHeaderTest, AFunctionKeyServesAsTheQuantityKey)
{
    // Entry 8 holds the quantity key and has to be changed before build(). With F5 there, typing 3
    // and pressing F5 gives 3 * 1000 = 3000.
    setHotkeyText(8, QStringLiteral("F5"));
    build();
    type(QStringLiteral("3"));
    QTest::keyClick(line(), Qt::Key_F5);
    ASSERT_EQ(quantities->count(), 1);
    EXPECT_EQ(quantity(0), 3000);
    // A shifted F5 is another key.
    QTest::keyClick(line(), Qt::Key_F5, Qt::ShiftModifier);
    // The spy is not cleared in between, so a count still at 1 means the shifted key added
    // nothing.
    EXPECT_EQ(quantities->count(), 1);
}

TEST_F(ChequeHeaderTest, WithoutAQuantityKeyKeysWithoutTextPassOn)
{
    setHotkeyText(8, QString());
    build();
    // The asterisk is in the list because it is the quantity key under the defaults; here it must
    // be an ordinary key again.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_F3, Qt::Key_Shift, Qt::Key_Asterisk}) {
        keyPresses.clear();
        // The event is built by hand to control its text: only the asterisk carries one, the other
        // three arrive with none.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Asterisk ? QStringLiteral("*") : QString());
        QCoreApplication::sendEvent(line(), &press);
        // Comparing the whole list also catches a key passed on twice.
        EXPECT_EQ(keyPresses, QList<int>{key});
    }
    EXPECT_EQ(quantities->count(), 0);
}

TEST_F(ChequeHeaderTest, EnterPassesTheCodeOnAndShowsItAsTheLastCode)
{
    build();
    QSignalSpy codes(header.get(), &ChequeHeader::signalCode);
    type(QStringLiteral("4600000000017"));
    QTest::keyClick(line(), Qt::Key_Return);
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes.at(0).at(0).toString(), QStringLiteral("4600000000017"));
    EXPECT_TRUE(line()->text().isEmpty());
    EXPECT_EQ(header->lastCodeLabel()->text(), QStringLiteral("4600000000017"));
    // The first press emptied the line, so this one sends an empty code. It also covers the second
    // key code, since Qt reports the main key as Key_Return and the keypad one as Key_Enter.
    QTest::keyClick(line(), Qt::Key_Enter);
    ASSERT_EQ(codes.count(), 2);
    EXPECT_EQ(codes.at(1).at(0).toString(), QString()) << "an empty line is an empty code";
}

TEST_F(ChequeHeaderTest, AHotKeyHandledDuringTheSignalNeverReachesTheLine)
{
    build();
    bool consume = true;
    // The mark works only because the slot runs inside the emit, before the line edit gets the
    // key; a queued connection would set it too late. The lambda holds consume by reference, so no
    // key may be sent to the header once the test body has ended.
    QObject::connect(header.get(), &ChequeHeader::signalKeyboardEvent, [this, &consume](QEvent *event) {
        if (consume && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_7)
            header->markInputConsumed();
    });
    // The 1 lands and the 7 is swallowed, which leaves "1". The later 7, no longer marked,
    // completes "17", so a mark does not stick to the following keys.
    type(QStringLiteral("17"));
    EXPECT_EQ(line()->text(), QStringLiteral("1"));
    consume = false;
    type(QStringLiteral("7"));
    EXPECT_EQ(line()->text(), QStringLiteral("17"));
}

TEST_F(ChequeHeaderTest, TheScannersGroupSeparatorLandsInTheLine)
{
    build();
    type(QStringLiteral("0104600000000017"));
    // The separator has no key of its own, so the event carries key 0 and the character as text. A
    // plain QLineEdit ignores control characters, so the header has to see to it that this one is
    // inserted. The result is 16 + 1 + 2 = 19 characters, although plain digits stop at sixteen.
    QKeyEvent gs(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x1D)));
    QCoreApplication::sendEvent(line(), &gs);
    type(QStringLiteral("21"));
    EXPECT_EQ(line()->text(), QStringLiteral("0104600000000017") + QChar(0x1D) + QStringLiteral("21"));
}

TEST_F(ChequeHeaderTest, TheValidatorTakesTheEnginesPatterns)
{
    build();
    // Without a separator the base pattern allows 13 digits and then 3 more, so the seventeenth is
    // refused.
    type(QStringLiteral("12345678901234567"));
    EXPECT_EQ(line()->text(), QStringLiteral("1234567890123456")) << "sixteen digits at most";
    line()->clear();
    type(QStringLiteral("ab"));
    EXPECT_TRUE(line()->text().isEmpty());

    // The set call leaves the base pattern in front and the add call appends, with all three
    // joined by "|". The order matters to the comparison below, which is made on the raw pattern
    // string.
    header->setEditValidatorPattern({QStringLiteral("ab\\d{2}")});
    header->addEditValidatorPattern(QStringLiteral("[0-9a-z]{5}x"));
    EXPECT_EQ(header->validator()->regExp().pattern(),
              QStringLiteral("\\d{0,13}[\\,\\.]?\\d{0,3}|ab\\d{2}|[0-9a-z]{5}x"));
    EXPECT_EQ(header->validator()->regExp().caseSensitivity(), Qt::CaseInsensitive);
    // Letters refused a moment ago now pass, since "A" is a possible start of ab\d{2} when case is
    // ignored. The line keeps the capitals as typed.
    type(QStringLiteral("AB12"));
    EXPECT_EQ(line()->text(), QStringLiteral("AB12"));
    line()->clear();
    type(QStringLiteral("abcdex"));
    EXPECT_EQ(line()->text(), QStringLiteral("abcdex"));

    // Off: no validator; the expression stays as it was.
    header->setEditValidateInput(false);
    EXPECT_EQ(line()->validator(), nullptr);
    header->addEditValidatorPattern(QStringLiteral("zzz"));
    header->setEditValidatorPattern({});
    EXPECT_EQ(header->validator()->regExp().pattern(),
              QStringLiteral("\\d{0,13}[\\,\\.]?\\d{0,3}|ab\\d{2}|[0-9a-z]{5}x"));
    line()->clear();
    // QTest::keyClicks() converts its text to Latin-1, which has no Cyrillic, so these letters are
    // sent as events of their own.
    for (const QChar c : QStringLiteral("любой")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(line(), &press);
    }
    EXPECT_EQ(line()->text(), QStringLiteral("любой"));
}

TEST(ChequePanels, MappersWriteTheModelColumnsIntoTheLabels)
{
    QStandardItemModel headerModel(1, 7), userModel(1, 2), lineModel(2, 14);
    // Each cell holds its own position as text, so a label mapped to the wrong column names that
    // column in the failure message.
    for (int column = 0; column < 7; ++column)
        headerModel.setData(headerModel.index(0, column), QStringLiteral("h%1").arg(column));
    for (int column = 0; column < 2; ++column)
        userModel.setData(userModel.index(0, column), QStringLiteral("u%1").arg(column));
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 14; ++column)
            lineModel.setData(lineModel.index(row, column), QStringLiteral("r%1c%2").arg(row).arg(column));
    QDataWidgetMapper headerMapper, userMapper, lineMapper;
    // Models come before setModels() on the panels, because QDataWidgetMapper::setModel() drops
    // the mappings made so far.
    headerMapper.setModel(&headerModel);
    userMapper.setModel(&userModel);
    lineMapper.setModel(&lineModel);

    ChequeHeader header;
    header.setModels(&headerMapper, &userMapper);
    EXPECT_EQ(header.totalLabel()->text(), QStringLiteral("h5"));
    EXPECT_EQ(header.subtotalLabel()->text(), QStringLiteral("h3"));
    EXPECT_EQ(header.discountLabel()->text(), QStringLiteral("h4"));
    EXPECT_EQ(header.quantityLabel()->text(), QStringLiteral("h2"));
    EXPECT_EQ(header.lastCodeLabel()->text(), QStringLiteral("h0"));
    EXPECT_EQ(header.infoLabel()->text(), QStringLiteral("h1"));
    EXPECT_EQ(header.operationLabel()->text(), QStringLiteral("h6"));
    EXPECT_EQ(header.categoryLabel()->text(), QStringLiteral("u0"));
    EXPECT_EQ(header.operatorLabel()->text(), QStringLiteral("u1"));
    EXPECT_EQ(headerMapper.submitPolicy(), QDataWidgetMapper::ManualSubmit);

    ChequeFooter footer;
    footer.setModels(&lineMapper);
    // The model has rows 0 and 1, so the footer must have moved the mapper to 1. That is why the
    // texts expected below start with r1.
    EXPECT_EQ(lineMapper.currentIndex(), 1) << "the last line";
    const QPair<DblHTextLabel *, const char *> expected[] = {
        {footer.nameLabel(), "r1c1"},  {footer.articleLabel(), "r1c0"},      {footer.barcodeLabel(), "r1c11"},
        {footer.typeLabel(), "r1c4"},  {footer.priceLabel(), "r1c2"},        {footer.lineQuantityLabel(), "r1c5"},
        {footer.sumLabel(), "r1c6"},
    };
    for (const auto &e : expected)
        EXPECT_EQ(e.first->text(), QLatin1String(e.second)) << e.first->header().toStdString();
    // The screens never write back.
    EXPECT_EQ(userMapper.submitPolicy(), QDataWidgetMapper::ManualSubmit);
    EXPECT_EQ(lineMapper.submitPolicy(), QDataWidgetMapper::ManualSubmit);
    // Clearing empties the figures but leaves the captions, which the model does not supply.
    footer.clear();
    EXPECT_TRUE(footer.sumLabel()->text().isEmpty());
    EXPECT_EQ(footer.sumLabel()->header(), QStringLiteral("сумма"));
}

TEST(ChequePanels, StartWithTheirCaptionsAndZeroFigures)
{
    // No model is attached, so what is read here was set when the panels were built.
    ChequeHeader header;
    EXPECT_EQ(header.totalLabel()->header(), QStringLiteral("ИТОГ"));
    EXPECT_EQ(header.totalLabel()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(header.totalLabel()->labelPointSize(), 48);
    EXPECT_FALSE(header.totalLabel()->order());
    EXPECT_EQ(header.quantityLabel()->text(), QStringLiteral("0.000"));
    EXPECT_EQ(header.operationLabel()->text(), QStringLiteral("Продажа"));
    EXPECT_TRUE(header.operationLabel()->inverse());
    EXPECT_EQ(header.sizeHint(), QSize(600, 32));
    ChequeFooter footer;
    EXPECT_EQ(footer.lineQuantityLabel()->text(), QStringLiteral("0.000"));
    EXPECT_EQ(footer.nameLabel()->header(), QStringLiteral("Наименование"));
    EXPECT_EQ(footer.nameLabel()->labelStretch(), 1);
    EXPECT_EQ(footer.nameLabel()->headerStretch(), 0);
    EXPECT_FALSE(footer.nameLabel()->headerBold());
    EXPECT_TRUE(footer.articleLabel()->headerBold());
}

} // namespace
