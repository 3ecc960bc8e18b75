#include "ui/dialogs/referencefooter.h"

#include "core/typedamount.h"
#include "ui/models/referencemodel.h"
#include "ui/widgets/dblhtextlabel.h"
#include "ui/widgets/dblvtextlabel.h"

#include <QBoxLayout>
#include <QDataWidgetMapper>

namespace {

const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

DblHTextLabel *besideLabel(const QString &caption, QWidget *parent)
{
    auto *label = new DblHTextLabel(QString(), caption, parent);
    label->setOrder(true);
    label->setAlignments(1, 0);
    label->setLabelBold(true);
    label->setLabelPointSize(12);
    label->setHeaderPointSize(10);
    label->setLabelAlignment(kLeft);
    label->setHeaderAlignment(Qt::AlignCenter);
    label->setHeaderPaletteRoles(QPalette::AlternateBase, QPalette::Text);
    return label;
}

DblVTextLabel *figureLabel(const QString &text, const QString &caption, QWidget *parent)
{
    auto *label = new DblVTextLabel(text, caption, parent);
    label->setOrder(true);
    label->setLabelBold(true);
    label->setLabelPointSize(16);
    label->setHeaderPointSize(9);
    label->setLabelAlignment(kRight);
    return label;
}

} // namespace

ReferenceFooter::ReferenceFooter(QWidget *parent)
    : QWidget(parent)
{
    m_search = besideLabel(tr("Поиск"), this);
    m_name = besideLabel(tr("Наименование"), this);
    m_code = besideLabel(tr("Код"), this);
    m_type = besideLabel(tr("тип"), this);
    m_price = figureLabel(QString(), tr("цена"), this);
    m_quantityLabel = figureLabel(m_quantity.toString(), tr("кол-во"), this);
    m_cost = figureLabel(QStringLiteral("000.00"), tr("стоимость"), this);
    m_receiptSumLabel = figureLabel(QStringLiteral("0000.00"), tr("сумма в чеке"), this);
    m_mapper = new QDataWidgetMapper(this);
    m_mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_search);
    layout->addWidget(m_name);
    auto *codes = new QHBoxLayout;
    codes->setSpacing(1);
    codes->addWidget(m_code, 2);
    codes->addWidget(m_type, 1);
    layout->addLayout(codes);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(1);
    figures->addWidget(m_price);
    figures->addWidget(m_quantityLabel);
    figures->addWidget(m_cost);
    figures->addWidget(m_receiptSumLabel);
    layout->addLayout(figures);
}

void ReferenceFooter::setModel(ReferenceModel *model)
{
    m_mapper->clearMapping();
    m_mapper->setModel(model);
    m_mapper->addMapping(m_name, ReferenceModel::Description, "text");
    m_mapper->addMapping(m_code, ReferenceModel::KeyCode, "text");
    m_mapper->addMapping(m_type, ReferenceModel::Flags, "text");
    m_mapper->addMapping(m_price, ReferenceModel::UnitPrice, "text");
    m_mapper->toFirst();
    m_mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
}

void ReferenceFooter::setReceiptSum(const CashCurrency &sum)
{
    m_receiptSum = sum;
    m_receiptSumLabel->setText(sum.toString());
}

void ReferenceFooter::setQuantity(const CashQuantity &quantity)
{
    m_quantity = quantity;
    m_quantityLabel->setText(quantity.toString());
}

void ReferenceFooter::setSearchText(const QString &text)
{
    m_search->setText(text);
}

void ReferenceFooter::showRow(int index, Quantity quantity)
{
    m_quantity = quantity;
    if (index < 0) {
        m_price->setText(QStringLiteral("0.00"));
        m_name->setText(QString());
        m_code->setText(QString());
        m_type->setText(QString());
    } else {
        m_mapper->setCurrentIndex(index);
    }
    recompute();
}

void ReferenceFooter::showCurrent(const QModelIndex &index)
{
    m_mapper->setCurrentIndex(index.row());
    recompute();
}

void ReferenceFooter::recompute()
{
    const CashCurrency price = currencyFromText(m_price->text());
    const CashCurrency cost = price * m_quantity;
    m_quantityLabel->setText(m_quantity.toString());
    m_cost->setText(cost.toString());
    m_receiptSumLabel->setText((m_receiptSum + cost).toString());
}

QString ReferenceFooter::searchText() const { return m_search->text(); }
QString ReferenceFooter::nameText() const { return m_name->text(); }
QString ReferenceFooter::codeText() const { return m_code->text(); }
QString ReferenceFooter::typeText() const { return m_type->text(); }
QString ReferenceFooter::priceText() const { return m_price->text(); }
QString ReferenceFooter::quantityText() const { return m_quantityLabel->text(); }
QString ReferenceFooter::costText() const { return m_cost->text(); }
QString ReferenceFooter::receiptSumText() const { return m_receiptSumLabel->text(); }
