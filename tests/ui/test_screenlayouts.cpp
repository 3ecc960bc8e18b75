// The sale screens of each layout at the window sizes desks have: nothing
// overlaps, nothing is squeezed below what it needs, no key is smaller than
// its text and the close screen's change stays readable.

#include "support/layoutcheck.h"

#include "core/cashcurrency.h"
#include "core/cashstateid.h"
#include "receipt/paymenttypes.h"
#include "screencamera/samplecatalogue.h"
#include "screencamera/samplereceipt.h"
#include "ui/cashinoutwidget.h"
#include "ui/cashmainwidget.h"
#include "ui/chequewidget_usualscreen.h"
#include "ui/closechequewidget.h"
#include "ui/dialogs/corchequeparamwidget.h"
#include "ui/messagewidget.h"
#include "ui/widgets/chequefooter.h"
#include "ui/widgets/dbltextlabel.h"
#include "ui/widgets/dblhtextlabel.h"
#include "ui/widgets/flattextlabel.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One desk to test: a layout mode and the window size it runs at. Because wholeTexts defaults to
// true, an entry that leaves it out gets the stricter check, and only entries that spell out false
// are let off cut table texts.
struct Layout
{
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only letters, digits and underscores.
    const char *name;
    // Goes unchanged to the CashMainWidget constructor and decides which set of screens the window
    // builds.
    const char *mode;
    QSize size;
    // Every receipt line's texts whole; false where the table has room for
    // a few lines only and keeps each to one text line, ended by "…".
    bool wholeTexts = true;
};

// Runs one window through the sale screens for each Layout. The payment types live outside the
// window, in a table shared by the whole program, so the fixture fills it before a test builds its
// window and empties it afterwards.
class ScreenLayoutTest : public ::testing::TestWithParam<Layout>
{
protected:
    void SetUp() override
    {
        // Types left by an earlier test would add entries to the close screen and shift the
        // indexes, so the table starts empty.
        resetPaymentTypes();
        addPaymentType(QStringLiteral("Наличными"), PayType::PB_EMPTY, 0, true);
        addPaymentType(QStringLiteral("Банковская карта"), PayType::PB_REMAINDER, 1, false);
    }
    void TearDown() override { resetPaymentTypes(); }

    // Constructed with the fixture and destroyed with it, so it is in place before SetUp and
    // before any window of the test exists, and goes only after TearDown.
    layoutcheck::DeskFont font;

    // Brings the window to the wanted size and lets it settle. It may be called again on a window
    // already shown: the size is set once more and changes made since then are laid out.
    static void show(CashMainWidget &window, const QSize &size)
    {
        window.resize(size);
        window.show();
        // Layout requests and repaints travel as posted events, and handling one can post another,
        // so a few passes run before anything is measured.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // Puts the screen's name on the first line and one indented fault on each line below it, so a
    // failure tells which step of the sequence it belongs to.
    static std::string report(const QString &screen, const QStringList &faults)
    {
        return (screen + QStringLiteral(":\n  ") + faults.join(QStringLiteral("\n  "))).toStdString();
    }
};

TEST_P(ScreenLayoutTest, EveryControlHasItsRoom)
{
    const Layout layout = GetParam();
    CashMainWidget window(QString::fromLatin1(layout.mode));
    // Declared after the window, so the owner, the sample receipt and the goods are destroyed
    // before it, in the reverse order of their declaration.
    QObject owner;
    screensample::SampleReceipt receipt(&owner);
    receipt.attach(*window.chequeScreen());
    // As the desk does: the catalogue before the window has its size.
    screensample::SampleCatalogue goods;
    window.loadChequeCatalog(&goods.pictures, &goods.catalogue);
    window.setStatusTopText(QStringLiteral("Смена открыта"));
    window.setStatusBottomText(QStringLiteral("Кассир: Петрова А. С."));

    // The steps run in this order on one window and build on each other: "close after payment"
    // pays on the screen the step before it opened, "cash out refused" types into the open cash
    // out screen, and the long status texts stay in place under the message. Moving or removing a
    // step changes what the later ones check.
    const std::pair<const char *, std::function<void()>> screens[] = {
        {"receipt with lines", [&] { window.setCurrentIndexNum(FSM_CHEQUE); }},
        {"close before payment",
         [&] {
             // Sums are whole hundredths, so 42798 is 427.98. The 500 typed in the next step is
             // more than that, which brings up the texts for received money and change.
             window.setPaymentSums(CashCurrency(42798), CashCurrency(1298), CashCurrency(0), -1);
             window.setCurrentIndexNum(FSM_CLOSECHEQUE);
         }},
        {"close after payment",
         [&] {
             window.closeChequeScreen()->amountLine()->setText(QStringLiteral("500"));
             window.closeChequeScreen()->addPayment();
         }},
        {"cash in",
         [&] {
             window.cashInOutScreen()->setType(CashInOutWidget::DLG_CASH_IN);
             window.setCurrentIndexNum(FSM_CASH_IN);
         }},
        {"cash out",
         [&] {
             window.cashInOutScreen()->setType(CashInOutWidget::DLG_CASH_OUT);
             // 1254050 is 12540.50. The next step types 5000000, far above it, so that the refusal
             // has to find room on the screen too.
             window.prepareCashOut(CashCurrency(1254050), false);
             window.setCurrentIndexNum(FSM_CASH_OUT);
         }},
        {"cash out refused",
         [&] {
             window.cashInOutScreen()->amountLine()->setText(QStringLiteral("5000000"));
             // The slot is called directly, since setting the text from code does not finish the
             // editing as a key press would.
             window.cashInOutScreen()->slotEditingFinished();
         }},
        {"long status texts",
         [&] {
             window.setStatusTopText(QStringLiteral("Дождитесь завершения работы фискального регистратора: "
                                                    "идёт печать отчёта о закрытии смены"));
             window.setStatusBottomText(QStringLiteral("Информация о товарах, пользователях и скидках успешно обновлена"));
         }},
        {"message",
         [&] {
             window.setMsgMessage(QStringLiteral("Внимание"),
                                  QStringLiteral("Дождитесь завершения работы фискального регистратора"),
                                  MessageWidget::SecondButton, nullptr);
             window.setMsgButton(2, true, QStringLiteral("Отмена"), QStringLiteral("Продолжить"));
             window.setCurrentIndexNum(FSM_MESSAGE);
         }},
    };
    // The window is shown at its size before the first step, so every step changes a live window,
    // as at a desk, and not one still waiting for its first layout.
    show(window, layout.size);
    for (const auto &s : screens) {
        s.second();
        // Called again after the step, because new texts and another page can ask for a new
        // layout.
        show(window, layout.size);
        // Faults are judged for this size only. A window that ended up with another one would be
        // checked for the wrong desk, so the test stops here.
        ASSERT_EQ(window.size(), layout.size);
        QStringList faults = layoutcheck::faults(&window);
        // filter() keeps the entries that match, and the negative lookahead matches those that do
        // not start with a table view's name followed later by " cuts ". Only cut cell texts are
        // dropped this way: a table that overlaps something, or another widget that cuts its text,
        // is still reported.
        if (!layout.wholeTexts)
            faults = faults.filter(QRegularExpression(QStringLiteral("^(?!\\w*TableView .* cuts )")));
        EXPECT_TRUE(faults.isEmpty()) << report(QString::fromLatin1(s.first), faults);
    }
}

// Only the usual layout runs at 600 x 440 here. The touch layouts need more height than that,
// which TouchLayoutsAt600x440 checks on its own.
INSTANTIATE_TEST_SUITE_P(
    Desks, ScreenLayoutTest,
    ::testing::Values(Layout{"Usual600x440", "USUAL_SCREEN", {600, 440}, false},
                      Layout{"Usual800x600", "USUAL_SCREEN", {800, 600}},
                      Layout{"Usual1024x768", "USUAL_SCREEN", {1024, 768}},
                      Layout{"Touch800x600", "TOUCH_SCREEN", {800, 600}, false},
                      Layout{"Touch1024x768", "TOUCH_SCREEN", {1024, 768}},
                      Layout{"Touch1_800x600", "TOUCH_SCREEN_1", {800, 600}},
                      Layout{"Touch1_1024x768", "TOUCH_SCREEN_1", {1024, 768}},
                      Layout{"Zk2w800x600", "ZK2W_SCREEN", {800, 600}},
                      Layout{"Zk2w1024x768", "ZK2W_SCREEN", {1024, 768}}),
    [](const ::testing::TestParamInfo<Layout> &info) { return std::string(info.param.name); });

// The keyboard layout's footer: a goods name longer than its room is cut
// with "…" at its end, as the table's cell is, at every size.
TEST(FooterLayout, ACutNameEndsInAnEllipsis)
{
    layoutcheck::DeskFont font;
    // Must be wider than the label at the largest window, or nothing would be cut; the assertion
    // on horizontalAdvance below guards this.
    const QString name = QStringLiteral("Сыр полутвёрдый Российский весовой, жирность 50 %, производство "
                                        "Алтайского края, нарезка ломтиками в вакуумной упаковке 150 г");
    for (const QSize size : {QSize(600, 440), QSize(800, 600), QSize(1024, 768)}) {
        CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
        // The cast gives null if the mode builds another receipt screen, so the assertion after it
        // also checks that the mode string still selects the layout with this footer.
        auto *screen = qobject_cast<ChequeWidget_UsualScreen *>(window.chequeScreen());
        ASSERT_NE(screen, nullptr);
        DblHTextLabel *label = screen->chequeFooter()->nameLabel();
        screen->setFooterVisible(true);
        window.setCurrentIndexNum(FSM_CHEQUE);
        window.resize(size);
        window.show();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        ASSERT_TRUE(label->isVisible()) << size.width();
        // Set after the window has its final size, so the label cuts the name to the room measured
        // below.
        label->setText(name);
        const QImage painted = label->grab().toImage();
        // The label is passed as the paint device so that widths are measured at its resolution,
        // in the font it draws with.
        const QFontMetrics metrics(label->labelFont(), label);
        // The margin is taken off at both ends: an extent of 500 with a margin of 4 leaves 492 for
        // the text.
        const int room = label->labelExtent() - 2 * label->margin();
        ASSERT_GT(room, 200) << size.width();
        // The widths tried below go up to room + 4. A name that fitted one of them would come back
        // from elidedText unchanged, and the pictures could match without any "…", so the name
        // must be clearly wider.
        ASSERT_GT(metrics.horizontalAdvance(name), room + 8) << size.width();
        // The same picture as the name cut to its room by hand, "…" and all.
        bool ellipsis = false;
        // Tries nine widths, from four pixels below the room to four above, so a small difference
        // between this sum and the label's own does not fail the test. It stops at the first
        // match.
        for (int width = room - 4; width <= room + 4 && !ellipsis; ++width) {
            label->setText(metrics.elidedText(name, Qt::ElideRight, width));
            // Compares the pictures pixel by pixel: the same label draws both, so only the text
            // can make them differ.
            ellipsis = label->grab().toImage() == painted;
        }
        EXPECT_TRUE(ellipsis) << size.width() << ": the cut name has no \"…\"";
    }
}

// The largest amount the close screen takes, and its change, in every
// layout at every size it runs at (the touch layouts from 800 x 600): the
// change line in view, whole, under the keys.
TEST(CloseScreenLayout, TheChangeOfTheLargestPaymentStaysInView)
{
    layoutcheck::DeskFont font;
    resetPaymentTypes();
    addPaymentType(QStringLiteral("Наличными"), PayType::PB_EMPTY, 0, true);
    for (const char *mode : {"USUAL_SCREEN", "TOUCH_SCREEN", "TOUCH_SCREEN_1", "ZK2W_SCREEN"}) {
        for (const QSize size : {QSize(600, 440), QSize(800, 600), QSize(1024, 768)}) {
            // Leaves nine combinations of the twelve: the usual layout at three sizes and the
            // three others at two sizes each.
            if (size.width() < 800 && qstrcmp(mode, "USUAL_SCREEN") != 0)
                continue;
            const std::string where = std::string(mode) + " " + std::to_string(size.width());
            CashMainWidget window(QString::fromLatin1(mode));
            window.setPaymentSums(CashCurrency(45192), CashCurrency(0), CashCurrency(0), -1);
            window.setCurrentIndexNum(FSM_CLOSECHEQUE);
            // The payment is made before the window is resized and shown, so the long change line
            // is already there when the layout is first worked out at this size.
            window.closeChequeScreen()->amountLine()->setText(QStringLiteral("999999.99"));
            window.closeChequeScreen()->addPayment();
            window.resize(size);
            window.show();
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();

            // The change is 99999999 - 45192 = 99954807 hundredths, shown as 999548.07. The string
            // must equal the label's text exactly, including the two spaces after the semicolon.
            const QString text = QStringLiteral("Всего получено : 999999.99;  сдача : 999548.07");
            FlatTextLabel *line = nullptr;
            // The line is found by its text, so the null check below fails both when the label is
            // gone and when its wording or sum differs.
            for (FlatTextLabel *label : window.closeChequeScreen()->findChildren<FlatTextLabel *>())
                if (label->text() == text)
                    line = label;
            ASSERT_NE(line, nullptr) << where;
            // Wrapping lets the line take a second row where the window is narrow, instead of
            // asking for more width.
            EXPECT_TRUE(line->wordWrap()) << where;
            EXPECT_TRUE(line->isVisible()) << where;
            // Its text fits it, and nothing else gave up its room for it or covers it.
            const QStringList faults = layoutcheck::faults(&window);
            EXPECT_TRUE(faults.isEmpty()) << where << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
        }
    }
    resetPaymentTypes();
}

// The touch layouts keep their keys' heights in the 600 x 440 window too
// (the keypad's 45, "Метод Оплаты" 60, "Подытог" 120 and ZK2W's 180), so
// they do not fit it: the demo starts them in a window of the screen's
// size, and their receipt and close screens fit the smallest, 800 x 600.
TEST(TouchLayoutsAt600x440, KeepTheirKeysHeightsAndNeedTheLargerWindow)
{
    layoutcheck::DeskFont font;
    resetPaymentTypes();
    addPaymentType(QStringLiteral("Наличными"), PayType::PB_EMPTY, 0, true);
    // The mode and the least height of its "Подытог" key, the one key height that differs between
    // these layouts.
    const struct { const char *mode; int subtotal; } layouts[] = {
        {"TOUCH_SCREEN", 120}, {"TOUCH_SCREEN_1", 120}, {"ZK2W_SCREEN", 180}};
    for (const auto &l : layouts) {
        CashMainWidget window(QString::fromLatin1(l.mode));
        window.setPaymentSums(CashCurrency(45192), CashCurrency(0), CashCurrency(0), -1);
        window.resize(600, 440);
        window.show();
        // Both screens are visited in one window, so the events are run after each switch to let
        // the new page settle.
        for (const CashStateId state : {FSM_CHEQUE, FSM_CLOSECHEQUE}) {
            window.setCurrentIndexNum(state);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            const std::string where = std::string(l.mode) + " " + std::to_string(int(state));
            // The two screens have different classes, and the conditional operator needs one
            // common type, hence the casts.
            QWidget *screen = state == FSM_CHEQUE ? static_cast<QWidget *>(window.chequeScreen())
                                                  : static_cast<QWidget *>(window.closeChequeScreen());
            int keys = 0;
            for (const QPushButton *key : screen->findChildren<QPushButton *>()) {
                const QString text = key->text();
                // Picks the expected height from the key's text: "7" or "00" has at most two
                // characters and gives 45, "Метод Оплаты" gives 60, "Подытог" gives the layout's
                // own value. Other texts give 0 and are skipped.
                const int height = text == QStringLiteral("Подытог") ? l.subtotal
                    : text == QStringLiteral("Метод Оплаты")          ? 60
                    : text.size() <= 2 || text == QStringLiteral("Ok") || text == QStringLiteral("Назад") ? 45
                                                                          : 0;
                if (height == 0)
                    continue;
                ++keys;
                // Checks the minimum and not the actual height, because the window is too low for
                // the screen here and the height at hand would depend on how the layout shares out
                // the shortage.
                EXPECT_GE(key->minimumHeight(), height) << where << " \"" << text.toStdString() << "\"";
            }
            // Without a lower limit the loop would pass when no key was recognised at all, for
            // instance after the key texts changed.
            EXPECT_GE(keys, 12) << where << ": the keypad's keys";
            // The least size the screen's layout accepts. Its height has to lie from 441 to 600:
            // above the small window, yet within an 800 x 600 one.
            const QSize needed = screen->minimumSizeHint();
            EXPECT_GT(needed.height(), 440) << where << ": the test window would squeeze its keys";
            EXPECT_LE(needed.height(), 600) << where << ": 800 x 600 holds it";
        }
    }
    resetPaymentTypes();
}

TEST(CorrectionScreenLayout, TheFormatErrorWrapsWithinTheScreen)
{
    layoutcheck::DeskFont font;
    for (const QSize size : {QSize(600, 440), QSize(1024, 768)}) {
        // The screen is tested on its own as a top-level window, without CashMainWidget around it.
        CorChequeParamWidget screen;
        screen.resize(size);
        screen.show();
        screen.inputLine()->setText(QStringLiteral("123"));
        // Three digits do not pass as a sign, and finishing the edit is what brings up the error
        // text.
        screen.slotEditingFinished();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        // Without this check the layout could be found faultless simply because no error was on
        // the screen.
        ASSERT_FALSE(screen.errorText().isEmpty());
        const QStringList faults = layoutcheck::faults(&screen);
        EXPECT_TRUE(faults.isEmpty()) << size.width() << ": " << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// The caption and the whole ten-digit sign being typed, at every size.
TEST(CorrectionScreenLayout, TheCaptionAndTheWholeSignFit)
{
    layoutcheck::DeskFont font;
    for (const QSize size : {QSize(600, 440), QSize(800, 600), QSize(1024, 768)}) {
        CorChequeParamWidget screen;
        screen.resize(size);
        screen.show();
        // Editing is not finished here, so what is measured is the screen during typing, with the
        // field filled to its ten digits.
        screen.inputLine()->setText(QStringLiteral("9999999999"));
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        const QStringList faults = layoutcheck::faults(&screen);
        EXPECT_TRUE(faults.isEmpty()) << size.width() << ": " << faults.join(QLatin1Char('\n')).toStdString();
    }
}

// The widths of a figure's runs of inked columns, one run per character
// of a figure whose glyphs do not touch. A pixel is ink when it is nearer
// the text colour than the background.
QList<int> inkRuns(const QImage &image, const QColor &fore, const QColor &back)
{
    // The sum of the differences in red, green and blue. With black text on white, a grey of 100
    // is 300 from the text and 465 from the background, so it is ink; a grey of 128 is 384 and 381
    // away, so it is not.
    auto distance = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    QList<int> runs;
    bool inRun = false;
    for (int x = 0; x < image.width(); ++x) {
        bool inked = false;
        // One inked pixel is enough for the column, so the scan down stops there.
        for (int y = 0; y < image.height() && !inked; ++y) {
            const QColor c = image.pixelColor(x, y);
            inked = distance(c, fore) < distance(c, back);
        }
        // A run starts at 0 and is counted up for its first column just below. Columns "blank,
        // ink, ink, blank, ink" give the runs 2 and 1.
        if (inked && !inRun)
            runs << 0;
        if (inked)
            ++runs.last();
        // Widths are counted as the scan goes, so a run that reaches the last column needs no
        // closing step. An image without ink gives an empty list.
        inRun = inked;
    }
    return runs;
}

// Whether the picture holds the whole figure, a run of nines with a point:
// every character, the first and the last nine as wide as the others (a
// figure cut at its box loses digits, whole or in part), off its edges.
::testing::AssertionResult drawnWhole(const QImage &picture, const QColor &fore, const QColor &back,
                                      const QString &text, const QString &where)
{
    // The picture's edge columns stay blank: ink there was cut.
    QImage padded(picture.width(), picture.height(), QImage::Format_RGB32);
    padded.fill(back);
    // Copies all but the outer two columns to the same place, so those two keep the background
    // colour. The painter is a temporary and ends with this statement, before the image is read.
    QPainter(&padded).drawImage(QPoint(1, 0), picture.copy(1, 0, picture.width() - 2, picture.height()));
    const QList<int> runs = inkRuns(padded, fore, back);
    // "9999999.99" needs ten runs, the point being one of them. A lost digit lowers the number,
    // and so do two glyphs that touch. The equal sizes also make the index into runs below valid.
    if (runs.size() != text.size())
        return ::testing::AssertionFailure() << where.toStdString() << ": " << runs.size() << " characters of "
                                             << text.size() << " drawn";
    // The widest nine serves as the measure, so a nine that was cut does not lower it. In a text
    // without a nine it stays 0 and the number of runs decides alone.
    int nine = 0;
    for (int i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char('9'))
            nine = qMax(nine, runs.at(i));
    // One pixel of difference is allowed for smoothing at the glyph's edge: with nines 7 wide, an
    // end run of 6 passes and one of 5 fails.
    if (runs.first() < nine - 1 || runs.last() < nine - 1)
        return ::testing::AssertionFailure() << where.toStdString() << ": the first and last characters are "
                                             << runs.first() << " and " << runs.last() << " wide, a nine " << nine;
    return ::testing::AssertionSuccess();
}

// A self-painted label's figure, without its caption and frame.
::testing::AssertionResult labelDrawsWhole(QWidget *label, const QString &text)
{
    // The label is changed for the measurement: its frame, and for a two-part label its caption,
    // are removed and not put back. Call this last on a label whose look no longer matters.
    QColor fore, back;
    int points = 0;
    if (auto *flat = qobject_cast<FlatTextLabel *>(label)) {
        points = flat->pointSize();
        // An inverse label paints its text with the background brush and the reverse, so the two
        // colours are swapped to match what is on the screen.
        fore = (flat->inverse() ? flat->backBrush() : flat->foreBrush()).color();
        back = (flat->inverse() ? flat->foreBrush() : flat->backBrush()).color();
        flat->setFrame(0);
    } else if (auto *two = qobject_cast<DblTextLabel *>(label)) {
        points = two->labelPointSize();
        fore = two->labelForeBrush().color();
        back = two->labelBackBrush().color();
        // The caption would add runs of its own to the figure's, and a frame would put ink into
        // every column along it.
        two->setHeader(QString());
        two->setFrame(0);
    } else {
        return ::testing::AssertionFailure() << "not a self-painted label";
    }
    QImage image(label->size(), QImage::Format_RGB32);
    // Pixels the label leaves unpainted then count as background and not as leftover memory.
    image.fill(back);
    label->render(&image);
    return drawnWhole(image, fore, back, text,
                      layoutcheck::describe(label)
                          + QStringLiteral(" %1x%2, %3 pt").arg(label->width()).arg(label->height()).arg(points));
}

// Every cell of the table that holds the figure.
::testing::AssertionResult cellsDrawWhole(QTableView *table, const QString &text)
{
    // Only the viewport is drawn, without table headers and scroll bars. visualRect() uses the
    // viewport's coordinates, so a cell's rectangle can be cut out of this image directly.
    QImage image(table->viewport()->size(), QImage::Format_RGB32);
    table->viewport()->render(&image);
    const QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            // Cells with other texts are passed over, so a table that holds the figure nowhere
            // counts as a success; the caller has to put it there.
            if (table->isColumnHidden(column) || index.data().toString() != text)
                continue;
            // A selected cell is painted in the highlight colours. Measured against the normal
            // ones, its background could be taken for ink.
            const bool selected = table->selectionModel() && table->selectionModel()->isSelected(index);
            const QPalette &palette = table->palette();
            const QRect cell = table->visualRect(index);
            const auto whole = drawnWhole(image.copy(cell),
                                          palette.color(selected ? QPalette::HighlightedText : QPalette::Text),
                                          palette.color(selected ? QPalette::Highlight : QPalette::Base), text,
                                          QStringLiteral("cell %1,%2 %3x%4").arg(row).arg(column)
                                              .arg(cell.width()).arg(cell.height()));
            if (!whole)
                return whole;
        }
    return ::testing::AssertionSuccess();
}

// A desk for the tests that measure drawn figures. Unlike Layout it has no allowance for cut
// texts: a figure has to be whole at every size.
struct FigureCase
{
    const char *name;
    const char *mode;
    QSize size;
};

class LargeFigureTest : public ::testing::TestWithParam<FigureCase>
{
protected:
    layoutcheck::DeskFont font;
};

// A receipt of one line whose price, sum, subtotal and total are the
// figure, its barcode thirteen digits: every label that shows them shows
// them whole, however wide.
TEST_P(LargeFigureTest, TotalsAndTheLineSumAreDrawnWhole)
{
    const FigureCase c = GetParam();
    for (const QString &figure : {QStringLiteral("9999999.99"), QStringLiteral("99999999.99")}) {
        CashMainWidget window(QString::fromLatin1(c.mode));
        QObject owner;
        screensample::SampleReceipt receipt(&owner);
        // Keeps the first line only, so the figure appears in one known row.
        receipt.lines->removeRows(1, receipt.lines->rowCount() - 1);
        for (const int column : {2, 6})
            receipt.lines->item(0, column)->setText(figure);
        // The footer's "Штрих" shows a short code first; a barcode of
        // thirteen digits comes later, into the room the short one had.
        const QString barcode(13, QLatin1Char('9'));
        receipt.lines->item(0, 11)->setText(QStringLiteral("2001"));
        // The cast relies on the sample receipt's header model being a QStandardItemModel, which
        // is needed to reach its items and set their texts.
        auto *header = static_cast<QStandardItemModel *>(receipt.header->model());
        for (const int column : {3, 5})
            header->item(0, column)->setText(figure);
        header->item(0, 4)->setText(QStringLiteral("0.00"));
        receipt.attach(*window.chequeScreen());
        // With one line left, the last row is row 0, the one that holds the figure.
        receipt.footer->toLast();
        window.setCurrentIndexNum(FSM_CHEQUE);
        window.resize(c.size);
        window.show();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        // Changed only after the window has settled, so the label must cope with a longer text in
        // a layout already worked out for four digits.
        receipt.lines->item(0, 11)->setText(barcode);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        ASSERT_EQ(window.size(), c.size);

        int shown = 0;
        for (QWidget *label : window.chequeScreen()->findChildren<QWidget *>()) {
            // Reads the text through the property system, since the children are of many classes.
            // A widget without such a property gives an empty string and is skipped below.
            const QString text = label->property("text").toString();
            if (!label->isVisibleTo(&window) || (text != figure && text != barcode)
                || (!qobject_cast<FlatTextLabel *>(label) && !qobject_cast<DblTextLabel *>(label)))
                continue;
            // Adds 1 for the figure and 0 for the barcode, so a barcode alone does not satisfy the
            // check after the loop.
            shown += text == figure;
            EXPECT_TRUE(labelDrawsWhole(label, text)) << text.toStdString();
        }
        EXPECT_GE(shown, 1) << "no label shows the total " << figure.toStdString();
        for (QTableView *table : window.chequeScreen()->findChildren<QTableView *>()) {
            // cellsDrawWhole uses the model without a null check, so a table that has none is left
            // out here.
            if (table->isVisibleTo(&window) && table->model()) {
                EXPECT_TRUE(cellsDrawWhole(table, figure)) << figure.toStdString();
            }
        }
    }
}

// Shared by LargeFigureTest and ReceivedPaymentTest, so a new entry adds a case to both. The touch
// layouts are included at 600 x 440 as well: their figures must stay whole even where the screens
// lack height.
const FigureCase kFigureCases[] = {
    {"Usual600x440", "USUAL_SCREEN", {600, 440}},       {"Usual800x600", "USUAL_SCREEN", {800, 600}},
    {"Usual1024x768", "USUAL_SCREEN", {1024, 768}},     {"Touch600x440", "TOUCH_SCREEN", {600, 440}},
    {"Touch800x600", "TOUCH_SCREEN", {800, 600}},       {"Touch1024x768", "TOUCH_SCREEN", {1024, 768}},
    {"Touch1_600x440", "TOUCH_SCREEN_1", {600, 440}},   {"Touch1_800x600", "TOUCH_SCREEN_1", {800, 600}},
    {"Touch1_1024x768", "TOUCH_SCREEN_1", {1024, 768}}, {"Zk2w600x440", "ZK2W_SCREEN", {600, 440}},
    {"Zk2w800x600", "ZK2W_SCREEN", {800, 600}},         {"Zk2w1024x768", "ZK2W_SCREEN", {1024, 768}},
};

std::string figureCaseName(const ::testing::TestParamInfo<FigureCase> &info)
{
    return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Desks, LargeFigureTest, ::testing::ValuesIn(kFigureCases), figureCaseName);

// A two-part label's caption part (its header), without the label part and
// the frame.
::testing::AssertionResult headerDrawsWhole(DblTextLabel *label, const QString &text)
{
    // The caption part has brushes of its own, so its colours are taken from the header and not
    // from the label.
    const QColor fore = label->headerForeBrush().color();
    const QColor back = label->headerBackBrush().color();
    // Emptying the label part leaves the caption's text as the only ink. As in labelDrawsWhole,
    // the label is not restored.
    label->setText(QString());
    label->setFrame(0);
    QImage image(label->size(), QImage::Format_RGB32);
    image.fill(back);
    label->render(&image);
    // The label part's background is no ink.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == label->labelBackBrush().color())
                image.setPixelColor(x, y, back);
    return drawnWhole(image, fore, back, text,
                      layoutcheck::describe(label)
                          + QStringLiteral(" %1x%2, %3 pt").arg(label->width()).arg(label->height())
                                .arg(label->headerPointSize()));
}

class ReceivedPaymentTest : public ::testing::TestWithParam<FigureCase>
{
protected:
    void SetUp() override
    {
        resetPaymentTypes();
        addPaymentType(QStringLiteral("Наличными"), PayType::PB_EMPTY, 0, true);
        addPaymentType(QStringLiteral("Банковская карта"), PayType::PB_REMAINDER, 1, false);
        // The test pays one receipt with two types, cash and then card.
        setSinglePayType(false);
    }
    void TearDown() override { resetPaymentTypes(); }

    layoutcheck::DeskFont font;
};

// The largest amount a receipt takes, paid 999 999.99 in cash and the rest
// by card: each received payment shows every digit of its sum.
TEST_P(ReceivedPaymentTest, EveryReceivedSumIsDrawnWhole)
{
    const FigureCase c = GetParam();
    CashMainWidget window(QString::fromLatin1(c.mode));
    // 2147483647 is the largest signed 32-bit number, here 21474836.47 in hundredths.
    window.setPaymentSums(CashCurrency(2147483647), CashCurrency(0), CashCurrency(0), -1);
    window.setCurrentIndexNum(FSM_CLOSECHEQUE);
    window.resize(c.size);
    window.show();
    CloseChequeWidget *screen = window.closeChequeScreen();
    screen->amountLine()->setText(QStringLiteral("999999.99"));
    screen->addPayment();
    // Moves from cash, index 0, to the card, whose amount line is then filled with what is still
    // due.
    screen->toNext();
    ASSERT_EQ(screen->currentIndex(), 1);
    // 21474836.47 - 999999.99 = 20474836.48. The assertion makes sure the second payment is this
    // long sum before it is added.
    ASSERT_EQ(screen->amountLine()->text(), QStringLiteral("20474836.48"));
    screen->addPayment();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_EQ(window.size(), c.size);

    // In the order the payments were made, which is also the index of their received lines.
    const QString sums[] = {QStringLiteral("999999.99"), QStringLiteral("20474836.48")};
    for (int i = 0; i < 2; ++i) {
        DblHTextLabel *line = screen->receivedLine(i);
        ASSERT_NE(line, nullptr);
        ASSERT_TRUE(line->isVisibleTo(&window));
        // The sum is held in the line's header part. Its text is checked first, so a failure of
        // the next check concerns the drawing and not a wrong sum.
        ASSERT_EQ(line->header(), sums[i]);
        EXPECT_TRUE(headerDrawsWhole(line, sums[i])) << sums[i].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Desks, ReceivedPaymentTest, ::testing::ValuesIn(kFigureCases), figureCaseName);

} // namespace
