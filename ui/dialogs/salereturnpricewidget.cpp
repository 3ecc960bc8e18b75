/*
 * Takes a unit price for a returned product, typed on the keyboard or, in touch mode, on a keypad
 * that writes into the same line. Return and the keypad's done signal both run
 * slotEditingFinished, which emits a non-zero price and then empties the entry. setProduct fills
 * only the labels and leaves the entry alone. activate grabs the keyboard for the line, so
 * deactivate has to follow before another page can be typed in.
 */
#include "ui/dialogs/salereturnpricewidget.h"

#include "core/typedamount.h"
#include "ui/dialogs/dialoglook.h"
#include "ui/widgets/escapekey.h"
#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>

namespace {

void makeBold(QWidget *widget, int pointSize)
{
    widget->setFont(dialoglook::boldFont(widget->font(), pointSize));
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(16);
    label->setFont(font);
    return label;
}

QLabel *value(QWidget *parent)
{
    auto *label = new QLabel(parent);
    makeBold(label, 20);
    return label;
}

} // namespace

SaleReturnPriceWidget::SaleReturnPriceWidget(QWidget *parent, bool touchMode)
    : QWidget(parent), m_touchMode(touchMode)
{
    m_title = new QLabel(tr("Введите цену за единицу товара"), this);
    makeBold(m_title, 20);
    m_title->setAlignment(Qt::AlignCenter);
    m_code = value(this);
    m_name = value(this);
    m_name->setWordWrap(true);
    m_price = value(this);
    m_priceLine = new QLineEdit(this);
    makeBold(m_priceLine, 20);
    m_priceLine->setFocusPolicy(Qt::StrongFocus);
    // Fraction digits only after the separator: otherwise an eighth and
    // ninth digit would pass as "fraction" and be read as whole roubles.
    m_validator = new QRegExpValidator(QRegExp(QStringLiteral("^\\d{0,7}([.,]\\d{0,2})?$")), this);
    // Accepts 1234567,89 and refuses an eighth whole digit. An empty line and a lone separator
    // match too, so Return can reach slotEditingFinished with no digits in the line.
    m_priceLine->setValidator(m_validator);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    auto *grid = new QGridLayout;
    grid->addWidget(caption(tr("Код товара"), this), 0, 0);
    grid->addWidget(m_code, 0, 1);
    grid->addWidget(caption(tr("Наименование"), this), 1, 0);
    grid->addWidget(m_name, 1, 1);
    grid->addWidget(caption(tr("Текущая цена"), this), 2, 0);
    grid->addWidget(m_price, 2, 1);
    grid->addWidget(caption(tr("Требуемая цена за единицу"), this), 3, 0);
    grid->addWidget(m_priceLine, 3, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch();
    if (m_touchMode) {
        m_keypad = new NumPadWidget(NumPadWidget::defaultButtons, NumPadWidget::Right, this);
        m_keypad->setMoneyMode(true);
        layout->addLayout(m_keypad->buttonLayout());
        connect(m_keypad, &NumPadWidget::signalDone, this, &SaleReturnPriceWidget::slotEditingFinished);
        connect(m_keypad, &NumPadWidget::signalCurrentNumber, this, &SaleReturnPriceWidget::slotChangeCurrentNumber);
        connect(m_keypad, &NumPadWidget::signalBack, this, &SaleReturnPriceWidget::back);
    }
    connect(m_priceLine, &QLineEdit::returnPressed, this, &SaleReturnPriceWidget::slotEditingFinished);
}

void SaleReturnPriceWidget::setProduct(const GoodsRecord &goods)
{
    m_code->setText(goods.code);
    m_name->setText(goods.name);
    m_price->setText(goods.price.toString());
}

void SaleReturnPriceWidget::activate()
{
    m_priceLine->setFocus(Qt::OtherFocusReason);
    m_priceLine->grabKeyboard();
}

void SaleReturnPriceWidget::deactivate()
{
    m_priceLine->releaseKeyboard();
}

QString SaleReturnPriceWidget::codeText() const { return m_code->text(); }
QString SaleReturnPriceWidget::nameText() const { return m_name->text(); }
QString SaleReturnPriceWidget::currentPriceText() const { return m_price->text(); }

void SaleReturnPriceWidget::slotEditingFinished()
{
    const CashCurrency price = currencyFromText(m_priceLine->text());
    // A zero price emits nothing, but the entry is still emptied below.
    if (price.value() != 0)
        emit setProductPrice(price);
    // The keypad exists only in touch mode. It is cleared along with the line, since its number
    // replaces the line's whole text; the line comes last and so ends up empty whatever the keypad
    // sends while clearing.
    if (m_touchMode)
        m_keypad->clear();
    m_priceLine->clear();
}

void SaleReturnPriceWidget::slotChangeCurrentNumber(QString text)
{
    m_priceLine->setText(text);
}

void SaleReturnPriceWidget::back()
{
    postEscapeKeyPress(this);
}
