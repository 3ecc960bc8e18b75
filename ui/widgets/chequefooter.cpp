/*
 * Builds a panel of seven captioned labels and ties them to a data mapper. The constructor
 * describes each label in a small struct, makeLabel turns the struct into a widget, and nested
 * layouts stack a name row, a code row and a row of figures. After setModels the values arrive
 * through the mapper as its current row changes, while clear blanks the labels directly.
 */
#include "ui/widgets/chequefooter.h"

#include "ui/widgets/dblhtextlabel.h"

#include <QBoxLayout>
#include <QDataWidgetMapper>

namespace {

// Filled by position, so the initialisers in the constructor must follow the field order. Copies
// share the string literals the pointers refer to.
struct FooterLabel
{
    const char *header;
    const char *text;
    int frame;
    int labelPointSize;
    bool headerBold;
    Qt::Alignment labelAlignment;
    QPalette::ColorRole labelBack, labelFore, headerBack, headerFore;
};

const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

DblHTextLabel *makeLabel(const FooterLabel &d, QWidget *parent)
{
    // The captions are only marked with QT_TR_NOOP in the constructor; the lookup happens here, so
    // a caption keeps the language installed when the panel was built. The starting text is not
    // translated.
    auto *label = new DblHTextLabel(QString::fromUtf8(d.text), ChequeFooter::tr(d.header), parent);
    label->setOrder(true);
    label->setHeaderAlignment(Qt::AlignCenter);
    label->setAlignments(1, 0);
    label->setFrame(d.frame);
    label->setMargin(1);
    label->setLabelBold(true);
    label->setLabelPointSize(d.labelPointSize);
    label->setHeaderBold(d.headerBold);
    label->setHeaderPointSize(10);
    label->setLabelAlignment(d.labelAlignment);
    label->setPaletteRoles(d.labelBack, d.labelFore);
    label->setHeaderPaletteRoles(d.headerBack, d.headerFore);
    return label;
}

} // namespace

ChequeFooter::ChequeFooter(QWidget *parent, Qt::WindowFlags f)
    : QWidget(parent, f)
{
    using P = QPalette;
    const FooterLabel name{QT_TR_NOOP("Наименование"), "", 1, 12, false, kLeft, P::ToolTipBase, P::Text, P::Dark,
                           P::WindowText};
    const FooterLabel article{QT_TR_NOOP("Артикул"), "", 0, 14, true, kLeft, P::Window, P::WindowText,
                              P::AlternateBase, P::Text};
    // Barcode and type start as copies of the article and differ only in the fields set below, so
    // a change to the article's size or colours reaches all three. Quantity and sum depend on
    // price in the same way.
    FooterLabel barcode = article;
    barcode.header = QT_TR_NOOP("Штрих");
    FooterLabel type = article;
    type.header = QT_TR_NOOP("тип");
    type.labelAlignment = Qt::AlignCenter;
    const FooterLabel price{QT_TR_NOOP("цена"), "0.00", 1, 18, true, kRight, P::Window, P::WindowText, P::Window,
                            P::WindowText};
    FooterLabel quantity = price;
    quantity.header = QT_TR_NOOP("количество");
    quantity.text = "0.000";
    FooterLabel sum = price;
    sum.header = QT_TR_NOOP("сумма");

    m_nameLabel = makeLabel(name, this);
    m_articleLabel = makeLabel(article, this);
    m_barcodeLabel = makeLabel(barcode, this);
    m_typeLabel = makeLabel(type, this);
    m_priceLabel = makeLabel(price, this);
    m_lineQuantityLabel = makeLabel(quantity, this);
    m_sumLabel = makeLabel(sum, this);

    auto *codes = new QHBoxLayout;
    codes->setSpacing(0);
    codes->addWidget(m_articleLabel);
    codes->addWidget(m_barcodeLabel);
    codes->addWidget(m_typeLabel);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(1);
    figures->addWidget(m_priceLabel);
    figures->addWidget(m_lineQuantityLabel);
    figures->addWidget(m_sumLabel);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_nameLabel);
    layout->addLayout(codes);
    layout->addLayout(figures);
    // The height stays at the size hint, so spare vertical room goes to the neighbours in the
    // enclosing layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setContentsMargins(0, 0, 0, 0);
}

void ChequeFooter::setModels(QDataWidgetMapper *footer)
{
    const QPair<DblHTextLabel *, int> mappings[] = {
        {m_nameLabel, 1},  {m_articleLabel, 0},      {m_barcodeLabel, 11}, {m_typeLabel, 4},
        {m_priceLabel, 2}, {m_lineQuantityLabel, 5}, {m_sumLabel, 6},
    };
    for (const auto &m : mappings)
        footer->addMapping(m.first, m.second, "text");
    // Comes after the mappings because moving to a row is what fills the mapped labels.
    footer->toLast();
    footer->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
}

void ChequeFooter::clear()
{
    // The mapper is not involved: under manual submit the blanks stay out of the model unless
    // submit() is called, and the next time the mapper fills the labels the row's values return.
    // Price shows nothing here, not its initial 0.00.
    for (DblHTextLabel *label : {m_nameLabel, m_articleLabel, m_barcodeLabel, m_typeLabel, m_priceLabel,
                                 m_lineQuantityLabel, m_sumLabel})
        label->setText(QString());
}
