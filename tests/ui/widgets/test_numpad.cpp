#include "ui/widgets/numpad.h"
#include "ui/widgets/numpadwidget.h"
#include "ui/widgets/popupadd.h"
#include "ui/widgets/popupwidget.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Presses keys given as a text: digits, '.', 'Z' for "00", '<' for "<-",
// 'C' for a clear.
void press(NumPad &pad, const char *keys)
{
    for (const char *k = keys; *k; ++k) {
        switch (*k) {
        case '.': pad.slotDividerClicked(); break;
        case 'Z': pad.slotDoubleZeroClicked(); break;
        case '<': pad.removeLastDigit(); break;
        case 'C': pad.clear(); break;
        default: pad.slotNumClicked(*k - '0'); break;
        }
    }
}

struct KeyCase
{
    const char *keys;
    const char *text;
};

TEST(NumPad, MoneyModeEditsAnAmountLikeACashRegister)
{
    const KeyCase cases[] = {
        {"", "0.00"},
        {"0", "0.00"},
        {"Z", "0.00"},
        {"<", "0.00"},
        {"12", "12.00"},
        {"12.57", "12.57"},
        {"12.573", "123.57"},
        {"5Z", "500.00"},
        {"5.4", "5.40"},
        {"12.5.", "12.50"},
        {"12.5.7", "12.70"},
        {"123.57<", "12.57"},
        {"5.45<", "0.45"},
        {"5.45<7", "7.45"},
        {"1.Z", "1.00"},
        // "00" on the last fraction place writes one zero and ends the fraction.
        {"1.5Z", "1.50"},
        {"1.5Z3", "13.50"},
        {".0Z5", "5.00"},
        // A clear in mid fraction returns to whole units.
        {"1.C5", "5.00"},
        {"7.3C.9", "0.90"},
    };
    for (const KeyCase &c : cases) {
        NumPad pad(true);
        pad.setMoneyMode(true);
        press(pad, c.keys);
        EXPECT_EQ(pad.text(), QString::fromLatin1(c.text)) << c.keys;
        EXPECT_EQ(pad.text().length() - pad.text().indexOf(QLatin1Char('.')), 3) << c.keys;
    }
}

TEST(NumPad, MoneyEntryStartsOverWithEveryNewText)
{
    NumPad pad(true);
    pad.setMoneyMode(true);
    press(pad, "4.");
    pad.setText(QStringLiteral("10.00"));
    press(pad, "5");
    EXPECT_EQ(pad.text(), QStringLiteral("105.00"));
    press(pad, ".");
    pad.setMoneyMode(true);
    EXPECT_EQ(pad.fractionPos(), 2);
    press(pad, "5");
    EXPECT_EQ(pad.text(), QStringLiteral("5.00"));
    // Off keeps the text.
    pad.setMoneyMode(false);
    EXPECT_EQ(pad.text(), QStringLiteral("5.00"));
}

TEST(NumPad, PlainModeAppendsWhatTheValidatorLets)
{
    const KeyCase cases[] = {
        {"12.5", "12.5"},
        {"1..", "1."},
        {"1.2345", "1.234"},
        {"12345678901234567", "1234567890123456"},
        {"12<3", "13"},
        {"Z1", "001"},
        {"5C7", "7"},
    };
    for (const KeyCase &c : cases) {
        NumPad pad(false);
        press(pad, c.keys);
        EXPECT_EQ(pad.text(), QString::fromLatin1(c.text)) << c.keys;
    }
}

TEST(NumPad, SignalsEveryKeyAndEveryAcceptedChange)
{
    NumPad pad(true);
    pad.setMoneyMode(true);
    QSignalSpy keys(&pad, &NumPad::signalCurrentKey);
    QSignalSpy numbers(&pad, &NumPad::signalCurrentNumber);
    press(pad, "0");
    EXPECT_EQ(keys.count(), 1);
    EXPECT_EQ(numbers.count(), 0) << "a refused key changes nothing";
    press(pad, "Z");
    ASSERT_EQ(keys.count(), 3);
    EXPECT_EQ(keys.at(1), (QVariantList{int(Qt::Key_0), QStringLiteral("0")}));
    EXPECT_EQ(keys.at(2), (QVariantList{int(Qt::Key_0), QStringLiteral("0")}));
    press(pad, "7.");
    EXPECT_EQ(keys.at(3), (QVariantList{int(Qt::Key_7), QStringLiteral("7")}));
    EXPECT_EQ(keys.at(4), (QVariantList{int(Qt::Key_Comma), QStringLiteral(".")}));
    ASSERT_EQ(numbers.count(), 2);
    EXPECT_EQ(numbers.at(0).at(0).toString(), QStringLiteral("7.00"));
    pad.clear();
    EXPECT_EQ(numbers.last().at(0).toString(), QStringLiteral("0.00"));
}

TEST(NumPad, KeyGridFollowsTheBottomRowChoice)
{
    NumPad bottom(true), side(false);
    const auto text = [](NumPad &pad, int row, int column) {
        QLayoutItem *item = pad.grid()->itemAtPosition(row, column);
        return item ? qobject_cast<QPushButton *>(item->widget())->text() : QString();
    };
    EXPECT_EQ(text(bottom, 0, 0), QStringLiteral("7"));
    EXPECT_EQ(text(bottom, 2, 2), QStringLiteral("3"));
    EXPECT_EQ(text(bottom, 3, 0), QStringLiteral("."));
    EXPECT_EQ(text(bottom, 3, 1), QStringLiteral("0"));
    EXPECT_EQ(text(bottom, 3, 2), QStringLiteral("00"));
    EXPECT_EQ(text(side, 0, 3), QStringLiteral("."));
    EXPECT_EQ(text(side, 1, 3), QStringLiteral("0"));
    EXPECT_EQ(text(side, 2, 3), QStringLiteral("00"));
    EXPECT_EQ(text(side, 3, 0), QString());
}

class Host : public QWidget
{
public:
    explicit Host(NumPadWidget *(*make)(QWidget *)) : keypad(make(this)) { setLayout(keypad->buttonLayout()); }
    NumPadWidget *keypad;
};

TEST(NumPadWidget, CommandKeysInTheOrderAndPlaceAsked)
{
    Host host([](QWidget *parent) { return new NumPadWidget({4, 2, 0}, NumPadWidget::Left, parent); });
    NumPadWidget &pad = *host.keypad;
    EXPECT_EQ(pad.button(NumPadWidget::Reset), nullptr);
    EXPECT_EQ(pad.button(NumPadWidget::Back), nullptr);
    QBoxLayout *main = pad.buttonLayout();
    EXPECT_EQ(main->direction(), QBoxLayout::LeftToRight);
    auto *box = qobject_cast<QBoxLayout *>(main->itemAt(0)->layout());
    ASSERT_NE(box, nullptr) << "the keys stand left of the digits";
    EXPECT_EQ(box->direction(), QBoxLayout::TopToBottom);
    EXPECT_EQ(main->stretch(0), 1);
    EXPECT_EQ(main->stretch(1), 3);
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << qobject_cast<QPushButton *>(box->itemAt(i)->widget())->text();
    EXPECT_EQ(texts, (QStringList{"*", "Ok", "<-"}));
    EXPECT_EQ(pad.button(NumPadWidget::Done)->parentWidget(), &host) << "the keys become the host's";
    EXPECT_EQ(pad.button(NumPadWidget::Done)->styleSheet(),
              QStringLiteral("background-color: rgb(112, 207, 175); color: rgb(0, 0, 0)"));

    Host below([](QWidget *parent) { return new NumPadWidget(NumPadWidget::defaultButtons, 7, parent); });
    EXPECT_EQ(below.keypad->buttonLayout()->direction(), QBoxLayout::TopToBottom);
    EXPECT_NE(qobject_cast<QGridLayout *>(below.keypad->buttonLayout()->itemAt(0)->layout()), nullptr)
        << "any other arrangement puts the keys below";
    EXPECT_EQ(below.keypad->button(NumPadWidget::Back)->text(), QStringLiteral("Назад"));
}

TEST(NumPadWidget, CommandKeysSignalAndClear)
{
    Host host([](QWidget *parent) { return new NumPadWidget({0, 1, 2, 3, 4}, NumPadWidget::Below, parent); });
    NumPadWidget &pad = *host.keypad;
    QSignalSpy quantity(&pad, qOverload<Quantity>(&NumPadWidget::signalQuantity));
    QSignalSpy quantityDone(&pad, qOverload<>(&NumPadWidget::signalQuantity));
    QSignalSpy numbers(&pad, &NumPadWidget::signalCurrentNumber);
    QSignalSpy done(&pad, &NumPadWidget::signalDone);
    QSignalSpy back(&pad, &NumPadWidget::signalBack);
    QSignalSpy reset(&pad, &NumPadWidget::signalReset);

    // "<-" on an empty keypad does nothing at all.
    pad.button(NumPadWidget::RemoveLastDigit)->click();
    EXPECT_EQ(numbers.count(), 0);

    pad.setText(QStringLiteral("2,5"));
    pad.button(NumPadWidget::QuantityKey)->click();
    ASSERT_EQ(quantity.count(), 1);
    EXPECT_EQ(quantity.at(0).at(0).value<Quantity>().value(), 2500);
    EXPECT_EQ(quantityDone.count(), 1);
    EXPECT_TRUE(pad.text().isEmpty());
    pad.button(NumPadWidget::QuantityKey)->click();
    EXPECT_EQ(quantity.at(1).at(0).value<Quantity>().value(), 0) << "an empty keypad gives 0, not one unit";

    pad.setText(QStringLiteral("7"));
    pad.button(NumPadWidget::Done)->click();
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(pad.text(), QStringLiteral("7"));
    pad.button(NumPadWidget::Reset)->click();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_TRUE(pad.text().isEmpty());
    pad.setText(QStringLiteral("7"));
    pad.button(NumPadWidget::Back)->click();
    EXPECT_EQ(back.count(), 1);
    EXPECT_TRUE(pad.text().isEmpty());

    pad.setKeysEnabled(false);
    for (int id : {0, 1, 4})
        EXPECT_FALSE(pad.button(id)->isEnabled()) << id;
    EXPECT_TRUE(pad.button(NumPadWidget::Done)->isEnabled());
    EXPECT_TRUE(pad.button(NumPadWidget::Back)->isEnabled());
    pad.setDoneText(QStringLiteral("Оплатить"));
    EXPECT_EQ(pad.button(NumPadWidget::Done)->text(), QStringLiteral("Оплатить"));

    // The host's validator replaces the keypad's.
    QRegExpValidator twoDigits(QRegExp(QStringLiteral("\\d{0,2}")));
    pad.setValidator(&twoDigits);
    pad.numPad()->slotNumClicked(1);
    pad.numPad()->slotNumClicked(2);
    pad.numPad()->slotNumClicked(3);
    EXPECT_EQ(pad.text(), QStringLiteral("12"));

    numbers.clear();
    pad.setMoneyMode(true);
    EXPECT_EQ(numbers.count(), 2);
    EXPECT_EQ(numbers.last().at(0).toString(), QStringLiteral("0.00"));
}

TEST(PopupWidget, HidesOnDoneAndQuantityAndToggles)
{
    QWidget window;
    auto *target = new QLineEdit(&window);
    window.resize(400, 300);
    target->setGeometry(50, 20, 300, 30);
    window.show();
    PopupWidget popup(&window, target);
    EXPECT_TRUE(popup.isHidden());
    EXPECT_EQ(popup.minimumSize(), QSize(500, 300));
    EXPECT_TRUE(popup.windowFlags() & Qt::Popup);

    popup.toggle();
    EXPECT_TRUE(popup.isVisible());
    const QPoint corner = target->mapToGlobal(target->rect().bottomRight());
    EXPECT_EQ(popup.frameGeometry().topLeft(), QPoint(corner.x() - popup.width(), corner.y()));
    popup.toggle();
    EXPECT_TRUE(popup.isHidden());

    QSignalSpy quantity(&popup, &PopupWidget::signalQuantity);
    QSignalSpy changed(&popup, &PopupWidget::signalChanged);
    popup.show();
    popup.setText(QStringLiteral("3"));
    EXPECT_EQ(changed.count(), 1);
    popup.keypad()->button(NumPadWidget::QuantityKey)->click();
    EXPECT_EQ(quantity.at(0).at(0).value<Quantity>().value(), 3000);
    EXPECT_TRUE(popup.isHidden());
    QSignalSpy done(&popup, &PopupWidget::signalDone);
    popup.show();
    popup.keypad()->button(NumPadWidget::Done)->click();
    EXPECT_EQ(done.count(), 1);
    EXPECT_TRUE(popup.isHidden());

    // A key reaches the target as if typed.
    popup.slotKeyPressed(Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(target->text(), QStringLiteral("5"));
}

TEST(PopupAdd, NamesTheProductAndPlacesItselfUnderTheAnchor)
{
    QWidget anchor;
    anchor.resize(800, 600);
    PopupAdd popup(&anchor, &anchor);
    EXPECT_TRUE(popup.isHidden());
    EXPECT_EQ(popup.maximumSize(), QSize(180, 70));
    popup.setItemName(QStringLiteral("Молоко"));
    EXPECT_EQ(popup.addButton()->text(), QStringLiteral("Добавить Молоко в чек"));
    QSignalSpy add(&popup, &PopupAdd::signalAddItem);
    popup.addButton()->click();
    EXPECT_EQ(add.count(), 1);
    popup.toggle();
    EXPECT_TRUE(popup.isVisible());
    popup.place();
    EXPECT_EQ(popup.frameGeometry().topLeft(), QPoint(300, 599 + 140));
    popup.toggle();
    EXPECT_TRUE(popup.isHidden());
    popup.setShown(true);
    EXPECT_TRUE(popup.isVisible());
    popup.setShown(false);
    EXPECT_TRUE(popup.isHidden());
}

} // namespace
