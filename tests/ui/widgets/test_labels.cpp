/*
 * Checks the text labels through their properties, size hints, rendered pixels and repaint
 * behaviour. Expected sizes are worked out again from QFontMetrics, so they follow the font in
 * use, and colours are probed at single pixels away from text. FlatTextLabel holds one text; the
 * two Dbl labels add a caption and share a base class, so their common rules run in a loop over
 * base pointers. The later tests cover what a label owes its window: repainting, layout requests,
 * height for width and opaque painting.
 */
#include "ui/widgets/dblhtextlabel.h"
#include "ui/widgets/dblvtextlabel.h"
#include "ui/widgets/flattextlabel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Renders the widget into an image, so the label need not be visible on a screen.
QImage grab(QWidget &widget)
{
    return widget.grab().toImage();
}

TEST(FlatTextLabel, PropertiesReadAndWriteAsAMapperUsesThem)
{
    FlatTextLabel label(QStringLiteral("Продажа"));
    EXPECT_EQ(label.property("text").toString(), QStringLiteral("Продажа"));
    EXPECT_TRUE(label.setProperty("text", QStringLiteral("Возврат")));
    EXPECT_EQ(label.text(), QStringLiteral("Возврат"));
    // The margin is on or off through the property, any width directly.
    label.setMargin(4);
    // A margin of 4 reads as true through the property, but writing true gives a width of 1 and
    // not the earlier 4. The frame property below is a plain number for this class.
    EXPECT_TRUE(label.property("margin").toBool());
    label.setProperty("margin", false);
    EXPECT_EQ(label.marginWidth(), 0);
    label.setProperty("margin", true);
    EXPECT_EQ(label.marginWidth(), 1);
    label.setProperty("frame", 3);
    EXPECT_EQ(label.frame(), 3);
    label.setProperty("bold", true);
    // 75 and 50 are QFont::Bold and QFont::Normal on the weight scale from 0 to 99.
    EXPECT_EQ(label.labelFont().weight(), 75);
    label.setProperty("bold", false);
    EXPECT_EQ(label.labelFont().weight(), 50);
    label.setProperty("pointSize", 20);
    EXPECT_EQ(label.property("pointSize").toInt(), 20);
    label.setProperty("alignment", QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)));
    EXPECT_EQ(label.alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(label.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    // The flat label starts from the application font.
    EXPECT_EQ(FlatTextLabel(QString()).labelFont().family(), QApplication::font().family());
}

TEST(FlatTextLabel, SizeHintIsTheTextWithAnXAndTheEdges)
{
    FlatTextLabel label(QStringLiteral("ИТОГ 123"));
    label.setMargin(4);
    label.setFrame(2);
    const QFontMetrics metrics(label.labelFont());
    const QSize text = metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, label.text());
    // The 12 is the margin of 4 and the frame of 2, each on both sides: 2 * 4 + 2 * 2. The width
    // gets the breadth of an "x" on top. The flags have to match the label's own, or an ampersand
    // would be measured differently.
    const QSize expected(text.width() + metrics.horizontalAdvance(QLatin1Char('x')) + 12, text.height() + 12);
    EXPECT_EQ(label.minimumSizeHint(), expected);
    EXPECT_EQ(label.sizeHint(), expected);
}

TEST(FlatTextLabel, PaintsFrameAndInverseIntoTheFrameRectangle)
{
    // Braces are needed: with parentheses this line would declare a function.
    FlatTextLabel label{QString()};
    label.resize(40, 20);
    label.setBackBrush(Qt::white);
    label.setForeBrush(Qt::black);
    label.setFrame(0);
    QImage image = grab(label);
    // No outline; the fill ends one pixel inside the right and bottom edges.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    // At 40 by 20 the last pixel is (39, 19), so the filled area ends at (38, 18).
    EXPECT_EQ(image.pixelColor(38, 18), QColor(Qt::white));
    EXPECT_NE(image.pixelColor(39, 19), QColor(Qt::white));

    label.setFrame(1);
    image = grab(label);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    // With a frame the outline does reach the last column, x = 39.
    EXPECT_EQ(image.pixelColor(39, 10), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(20, 10), QColor(Qt::white));

    label.setInverse(true);
    image = grab(label);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white)) << "the frame takes the background brush";
    EXPECT_EQ(image.pixelColor(20, 10), QColor(Qt::black)) << "the fill takes the foreground brush";
}

TEST(FlatTextLabel, AnAmpersandMarksAMnemonicAndIsNotDrawn)
{
    FlatTextLabel plain(QStringLiteral("AB"));
    FlatTextLabel marked(QStringLiteral("A&B"));
    for (FlatTextLabel *label : {&plain, &marked}) {
        label->setFrame(0);
        label->resize(80, 30);
        label->setBackBrush(Qt::white);
        label->setForeBrush(Qt::black);
    }
    // The ampersand takes no room, so "A&B" measures the same as "AB" and the two images differ
    // only by the underline.
    EXPECT_EQ(plain.minimumSizeHint(), marked.minimumSizeHint());
    const QImage a = grab(plain);
    const QImage b = grab(marked);
    EXPECT_NE(a, b) << "B is underlined";
}

TEST(DblTextLabels, FrameIsOnOrOffThroughThePropertyAndMarginAnyWidth)
{
    DblVTextLabel v(QStringLiteral("0.00"), QStringLiteral("ИТОГ"));
    DblHTextLabel h(QStringLiteral("0.00"), QStringLiteral("цена"));
    // The casts give the list one element type; the calls then go through the shared base class.
    for (DblTextLabel *label : {static_cast<DblTextLabel *>(&v), static_cast<DblTextLabel *>(&h)}) {
        label->setFrame(2);
        EXPECT_TRUE(label->property("frame").toBool());
        label->setFrame(0);
        EXPECT_FALSE(label->property("frame").toBool());
        // Frame and margin swap roles compared with FlatTextLabel: here the frame property is a
        // switch, where true means a width of 1, and the margin keeps its number.
        label->setProperty("frame", true);
        EXPECT_EQ(label->frameWidth(), 1);
        label->setProperty("margin", 4);
        EXPECT_EQ(label->margin(), 4);
        label->setProperty("text", QStringLiteral("12.50"));
        label->setProperty("header", QStringLiteral("СУММА"));
        EXPECT_EQ(label->text(), QStringLiteral("12.50"));
        EXPECT_EQ(label->header(), QStringLiteral("СУММА"));
        label->setProperty("labelBold", true);
        label->setProperty("headerPointSize", 8);
        EXPECT_TRUE(label->labelBold());
        // Label and caption have separate fonts, so making one bold leaves the other as it was.
        EXPECT_FALSE(label->headerBold());
        EXPECT_EQ(label->headerFont().pointSize(), 8);
        label->setProperty("order", false);
        EXPECT_FALSE(label->order());
    }
}

TEST(DblTextLabels, SizeHintsAddThePartsAndTheEdges)
{
    DblVTextLabel v(QStringLiteral("123.45"), QStringLiteral("ПОДЫТОГ"));
    DblHTextLabel h(QStringLiteral("123.45"), QStringLiteral("ПОДЫТОГ"));
    for (DblTextLabel *label : {static_cast<DblTextLabel *>(&v), static_cast<DblTextLabel *>(&h)}) {
        label->setMargin(2);
        label->setFrame(3);
        label->setMargins(1, 2, 3, 4);
        label->setLabelPointSize(20);
    }
    const QFontMetrics lm(v.labelFont()), hm(v.headerFont());
    const int flags = Qt::TextSingleLine | Qt::TextShowMnemonic;
    const QSize lt = lm.size(flags, v.text()), ht = hm.size(flags, v.header());
    // Each part adds to its text the breadth of an "X", twice the margin (2 * 2 = 4) and the inner
    // margins: 1 + 3 = 4 across, 2 + 4 = 6 down.
    const QSize label(lt.width() + lm.horizontalAdvance(QLatin1Char('X')) + 4 + 4, lt.height() + 6 + 4);
    const QSize head(ht.width() + hm.horizontalAdvance(QLatin1Char('X')) + 4 + 4, ht.height() + 6 + 4);
    // Stacked parts take the larger width and add their heights; side by side it is the other way
    // round. Both labels then add the inner margins once more and the frame of 3, and the vertical
    // one a further 8 in each direction.
    EXPECT_EQ(v.minimumSizeHint(),
              QSize(qMax(label.width(), head.width()) + 4 + 3 + 8, label.height() + head.height() + 6 + 3 + 8));
    EXPECT_EQ(h.minimumSizeHint(), QSize(label.width() + head.width() + 4 + 3, qMax(label.height(), head.height()) + 6 + 3));
    EXPECT_EQ(v.sizeHint(), v.minimumSizeHint());
}

TEST(DblHTextLabel, ProportionalWeightsShareTheWholeWidth)
{
    DblHTextLabel label(QStringLiteral("Молоко"), QStringLiteral("1"));
    label.setFrame(0);
    // Weights 4 and 1 split 500 pixels into 500 * 4 / 5 = 400 for the label and 100 for the
    // caption.
    label.setAlignments(4, 1);
    label.setProportional(true);
    label.resize(500, 40);
    // Qt holds back the resize event of a hidden widget until it is shown, so the split is up to
    // date only after this call.
    label.show();
    EXPECT_EQ(label.labelExtent(), 400);
    label.setHeaderPaletteRoles(QPalette::Window, QPalette::Text);
    label.setPaletteRoles(QPalette::Base, QPalette::Text);
    // Header first: it fills the 100 left pixels, the label the rest.
    const QImage image = grab(label);
    const QColor header = label.palette().color(QPalette::Active, QPalette::Window);
    const QColor base = label.palette().color(QPalette::Active, QPalette::Base);
    // If the palette gave both roles one colour, the pixel checks below would prove nothing.
    ASSERT_NE(header, base);
    EXPECT_EQ(image.pixelColor(2, 38), header);
    // Columns 98 and 101 lie on either side of the border at 100 without touching it. Row 38 is
    // near the bottom edge, clear of the text.
    EXPECT_EQ(image.pixelColor(98, 38), header);
    EXPECT_EQ(image.pixelColor(101, 38), base);
}

TEST(DblHTextLabel, AHiddenHeaderLeavesTheWholeWidthToTheLabel)
{
    DblHTextLabel label{QString(), QStringLiteral("caption")};
    label.setFrame(0);
    label.setHeaderPaletteRoles(QPalette::Window, QPalette::Text);
    label.setPaletteRoles(QPalette::Base, QPalette::Text);
    label.resize(200, 30);
    label.show();
    const QColor base = label.palette().color(QPalette::Active, QPalette::Base);
    // With the caption shown it owns the left edge, so the label's colour must not appear there
    // yet.
    EXPECT_NE(grab(label).pixelColor(1, 1), base);
    label.setLayoutFlag(false);
    EXPECT_TRUE(label.isHeaderHidden());
    const QImage image = grab(label);
    EXPECT_EQ(image.pixelColor(1, 1), base);
    EXPECT_EQ(image.pixelColor(197, 27), base);
    label.setLayoutFlag(true);
    EXPECT_FALSE(label.isHeaderHidden());
}

TEST(DblHTextLabel, OnlyALeftClickEmitsClicked)
{
    DblHTextLabel label(QStringLiteral("Отчёт"), QStringLiteral("1"));
    label.resize(100, 30);
    QSignalSpy clicked(&label, &DblHTextLabel::clicked);
    QTest::mouseClick(&label, Qt::RightButton);
    QTest::mouseClick(&label, Qt::MiddleButton);
    EXPECT_EQ(clicked.count(), 0);
    // The same spy is used throughout, so exactly one signal comes from three clicks.
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(DblVTextLabel, ResizingSharesTheFreeHeightByTheWeights)
{
    struct Case
    {
        int labelWeight, headerWeight, height;
    };
    // The heights 3 and 5 are far below what two lines of text need, so they test how a shortage
    // is shared.
    for (const Case c : {Case{1, 0, 100}, Case{1, 1, 101}, Case{1, 1, 3}, Case{2, 1, 100}, Case{1, 2, 5}}) {
        DblVTextLabel label(QStringLiteral("0.00"), QStringLiteral("ИТОГ"));
        label.setAlignments(c.labelWeight, c.headerWeight);
        label.resize(80, c.height);
        label.show();
        // The label's own hint is what is left of the whole hint after 1 and 4 pixels of edges and
        // the caption's height. These numbers hold for the default frame and margins, which the
        // test leaves alone.
        const int labelHint = label.minimumSizeHint().height() - 1 - 4 - (QFontMetrics(label.headerFont()).height() + 2);
        // Negative when the widget is too low. With a caption of 18 and a label hint of 20, height
        // 101 leaves 63 and height 3 leaves -35.
        const int extra = c.height - (QFontMetrics(label.headerFont()).height() + 2) - labelHint;
        // Equal weights halve with a shift, which rounds down: 63 gives 31, and -35 gives -18
        // where a division would give -17. Other weights go through double and are cut towards
        // zero: with weights 2 and 1 and 62 pixels over, 41.33 becomes 41.
        const int expected = c.labelWeight == c.headerWeight
            ? labelHint + (extra >> 1)
            : labelHint + int(double(c.labelWeight) * extra / (c.labelWeight + c.headerWeight));
        EXPECT_EQ(label.labelExtent(), expected) << c.labelWeight << "/" << c.headerWeight << " " << c.height;
        // The text is now wider, yet the split must stay where the last resize put it, or the
        // figures would jump while values change.
        label.setText(QStringLiteral("1234567.89"));
        EXPECT_EQ(label.labelExtent(), expected) << "a new text does not move the split";
    }
}

TEST(DblVTextLabel, OrderPutsTheFigureAboveOrBelowTheCaption)
{
    // Both texts are empty, so the sampled pixels show nothing but the two backgrounds.
    DblVTextLabel label{QString(), QString()};
    label.setFrame(0);
    label.setPaletteRoles(QPalette::Base, QPalette::Text);
    label.setHeaderPaletteRoles(QPalette::Window, QPalette::Text);
    label.resize(60, 100);
    label.show();
    const QColor base = label.palette().color(QPalette::Active, QPalette::Base);
    const QColor header = label.palette().color(QPalette::Active, QPalette::Window);
    QImage image = grab(label);
    // With the default order the caption is on top; setOrder(false) below moves the figure there.
    EXPECT_EQ(image.pixelColor(5, 1), header);
    EXPECT_EQ(image.pixelColor(5, 97), base);
    label.setOrder(false);
    image = grab(label);
    EXPECT_EQ(image.pixelColor(5, 1), base);
    EXPECT_EQ(image.pixelColor(5, 97), header);
}

// A new text repaints the figure only: what the window shows afterwards is
// what painting the whole label gives, caption and frame included.
TEST(DblTextLabels, ANewTextLeavesTheWindowShowingTheWholeLabelAsPainted)
{
    DblVTextLabel vertical(QStringLiteral("0.00"), QStringLiteral("ИТОГ"));
    DblHTextLabel horizontal(QStringLiteral("0.000"), QStringLiteral("количество"));
    horizontal.setOrder(false);
    for (DblTextLabel *label : {static_cast<DblTextLabel *>(&vertical), static_cast<DblTextLabel *>(&horizontal)}) {
        label->setLabelPointSize(20);
        label->resize(240, 90);
        label->show();
        // The texts shrink, vanish and grow again, so digits left over from a longer text would
        // show up as a difference.
        for (const char *text : {"1234.50", "7.00", "", "98765.43"}) {
            label->setText(QString::fromUtf8(text));
            // setText() only schedules the repaint. Both calls let it finish, otherwise the window
            // would still show the old text.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            // Reads what the window shows, while label->grab() below paints the label afresh. Both
            // are converted to one format, because images of different formats can compare
            // unequal.
            const QImage shown = label->screen()
                                     ->grabWindow(label->winId(), 0, 0, label->width(), label->height())
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32);
            const QImage painted = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_TRUE(shown == painted) << label->metaObject()->className() << " \"" << text << '"';
        }
    }
}

// A new text of the same size asks the window for no layout pass (every
// scan sets the footer's figures); a longer one gets its room.
TEST(FlatTextLabel, OnlyATextOfAnotherSizeAsksTheLayoutForRoom)
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *label = new FlatTextLabel(QStringLiteral("123.45"), &window);
    layout->addWidget(label);
    // The stretch takes the spare width and keeps the label near its hint, so a longer text really
    // needs a new layout.
    layout->addStretch(1);
    window.resize(400, 60);
    window.show();
    QApplication::processEvents();
    struct LayoutRequests : QObject
    {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The comparison adds 0 or 1. Returning false lets the window handle the event, which
            // the final width check relies on.
            count += event->type() == QEvent::LayoutRequest;
            return false;
        }
    } requests;
    // Installed only after the first events were processed, so requests caused by showing the
    // window are not counted.
    window.installEventFilter(&requests);

    const QSize hint = label->minimumSizeHint();
    label->setText(QStringLiteral("678.90"));
    // Without digits of equal width the hint would change and a layout request would be right, so
    // the test stops here in that case.
    ASSERT_EQ(label->minimumSizeHint(), hint) << "the font's digits are not all as wide";
    QApplication::processEvents();
    EXPECT_EQ(requests.count, 0);
    EXPECT_EQ(label->text(), QStringLiteral("678.90"));

    label->setText(QStringLiteral("12345678.90"));
    QApplication::processEvents();
    // At least one, since how many requests reach the window is up to Qt.
    EXPECT_GE(requests.count, 1);
    EXPECT_GE(label->width(), label->minimumSizeHint().width());
}

} // namespace

TEST(FlatTextLabel, AWrappingLabelIsAsHighAsItsTextNeedsAtItsWidth)
{
    FlatTextLabel label(QStringLiteral("Всего получено : 1000000.00;  сдача : 999548.08"));
    label.setMargin(4);
    label.setFrame(0);
    label.setPointSize(20);
    label.setBold(true);
    EXPECT_FALSE(label.hasHeightForWidth());
    // Wrapping has to show in the size policy too, because layouts look there before they ask for
    // heightForWidth().
    label.setWordWrap(true);
    EXPECT_TRUE(label.hasHeightForWidth());
    EXPECT_TRUE(label.sizePolicy().hasHeightForWidth());

    const QFontMetrics metrics(label.labelFont());
    // With room, the text stays on one line rather than a word a line.
    const QSize hint = label.sizeHint();
    EXPECT_GT(hint.width(), metrics.horizontalAdvance(label.text()));
    EXPECT_EQ(hint.height(), label.heightForWidth(hint.width()));
    // Less than two line heights, margins included, means a single line.
    EXPECT_LT(hint.height(), 2 * metrics.height());
    // Half as wide it takes more lines, and the narrowest it may get holds the longest word.
    const int narrow = hint.width() / 2;
    const int high = label.heightForWidth(narrow);
    EXPECT_GE(high, 2 * metrics.height());
    EXPECT_LE(label.minimumSizeHint().width(), narrow);
    // A word is not broken, so the longest one, "1000000.00;", sets the lower limit for the width.
    EXPECT_GE(label.minimumSizeHint().width(), metrics.horizontalAdvance(QStringLiteral("1000000.00;")));
    // The margins of 4 take 8 pixels from the width, and one more is left as slack; the 8 added
    // below are the same margins top and bottom. The height of 10000 is merely room for the text
    // to wrap in.
    const QRect text = metrics.boundingRect(QRect(0, 0, narrow - 9, 10000), Qt::TextWordWrap, label.text());
    EXPECT_GE(high, text.height() + 8);
}

// A label that tells the window it paints its whole rectangle must: the
// window no longer fills what lies below it, so a pixel it leaves shows
// whatever was there before. Painted over a colour no label uses, an opaque
// label leaves none of it.
TEST(Labels, ALabelThatPaintsWholeLeavesNoPixelUnpainted)
{
    struct Case
    {
        const char *what;
        std::function<QWidget *()> make;
    };
    // The three factories return a label that the caller owns. The cases hold them by reference,
    // so they must stay in scope as long as the table does.
    const auto flat = [](int frame, bool inverse) {
        auto *label = new FlatTextLabel(QStringLiteral("12.50"));
        label->setFrame(frame);
        label->setInverse(inverse);
        return label;
    };
    const auto horizontal = [](int frame, bool headerShown, bool headerFirst) {
        auto *label = new DblHTextLabel(QStringLiteral("159.90"), QStringLiteral("цена"));
        label->setFrame(frame);
        label->setLayoutFlag(headerShown);
        label->setOrder(headerFirst);
        return label;
    };
    const auto vertical = [](int frame, bool headerFirst, int inset) {
        auto *label = new DblVTextLabel(QStringLiteral("451.92"), QStringLiteral("ИТОГ"));
        label->setFrame(frame);
        label->setOrder(headerFirst);
        label->setMargins(inset, inset, inset, inset);
        return label;
    };
    const Case cases[] = {
        {"flat, framed", [&] { return flat(1, false); }},
        {"flat, framed, inverse", [&] { return flat(1, true); }},
        {"flat, unframed", [&] { return flat(0, false); }},
        {"flat, wide frame", [&] { return flat(3, false); }},
        {"horizontal, header first", [&] { return horizontal(1, true, true); }},
        {"horizontal, header last", [&] { return horizontal(1, true, false); }},
        {"horizontal, header hidden", [&] { return horizontal(1, false, true); }},
        {"horizontal, unframed", [&] { return horizontal(0, true, true); }},
        {"vertical, framed", [&] { return vertical(1, true, 0); }},
        {"vertical, caption below", [&] { return vertical(1, false, 0); }},
        {"vertical, inset", [&] { return vertical(1, true, 3); }},
    };
    const QColor sentinel(1, 254, 3);
    // Labels without the opaque attribute are skipped, so a label that lost it would pass
    // unnoticed; the count of 7 at the end prevents that and has to follow any change to the
    // cases.
    int opaque = 0;
    for (const Case &c : cases) {
        std::unique_ptr<QWidget> label(c.make());
        label->resize(173, 61);
        if (!label->testAttribute(Qt::WA_OpaquePaintEvent))
            continue;
        ++opaque;
        QImage image(label->size(), QImage::Format_RGB32);
        image.fill(sentinel);
        // DrawChildren alone leaves out DrawWindowBackground, which the default flags include.
        // With it Qt would fill the background first and cover the pixels the label missed.
        label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int left = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                left += image.pixelColor(x, y) == sentinel;
        }
        EXPECT_EQ(left, 0) << c.what;
    }
    // The framed ones are the ones that paint whole.
    EXPECT_EQ(opaque, 7);
}
