#include "ui/dialogs/receiptheaderinfowidget.h"

#include "core/cashcurrency.h"
#include "reportsystem/documentheadermodel.h"
#include "ui/widgets/dblvtextlabel.h"

#include <QDataWidgetMapper>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

struct LabelLayout
{
    const char *caption;
    const char *placeholder; // null: the money text of 0
    int column;
};

const LabelLayout kLabels[ReceiptHeaderInfoWidget::LabelCount] = {
    {QT_TRANSLATE_NOOP("ReceiptHeaderInfoWidget", "СМЕНА"), "YYMMDD", DocumentHeaderModel::SHIFT},
    {QT_TRANSLATE_NOOP("ReceiptHeaderInfoWidget", "КАССА"), "NN", DocumentHeaderModel::CASH},
    {QT_TRANSLATE_NOOP("ReceiptHeaderInfoWidget", "ДОКУМЕНТ"), "NNN", DocumentHeaderModel::NUMBER},
    {QT_TRANSLATE_NOOP("ReceiptHeaderInfoWidget", "ТИП"), "NNNNN", DocumentHeaderModel::TYPE},
    {QT_TRANSLATE_NOOP("ReceiptHeaderInfoWidget", "СТАТУС"), "NNNNNNN", DocumentHeaderModel::DOCSTATUS},
    {QT_TRANSLATE_NOOP("ReceiptHeaderInfoWidget", "ДАТА"), "DD.MM.YY", DocumentHeaderModel::DATE},
    {QT_TRANSLATE_NOOP("ReceiptHeaderInfoWidget", "ВРЕМЯ"), "HH:MM:SS", DocumentHeaderModel::TIME},
    {QT_TRANSLATE_NOOP("ReceiptHeaderInfoWidget", "ПОДИТОГ"), nullptr, DocumentHeaderModel::SUBTOTAL},
    {QT_TRANSLATE_NOOP("ReceiptHeaderInfoWidget", "СКИДКА"), nullptr, DocumentHeaderModel::DISCOUNT},
    {QT_TRANSLATE_NOOP("ReceiptHeaderInfoWidget", "ИТОГ"), nullptr, DocumentHeaderModel::TOTAL},
};

QString placeholder(int which)
{
    const char *text = kLabels[which].placeholder;
    return text ? QString::fromLatin1(text) : CashCurrency().toString();
}

} // namespace

ReceiptHeaderInfoWidget::ReceiptHeaderInfoWidget(QWidget *parent, Qt::WindowFlags f) : QWidget(parent, f)
{
    for (int i = 0; i < LabelCount; ++i) {
        const LabelLayout &entry = kLabels[i];
        m_labels[i] = new DblVTextLabel(placeholder(i), tr(entry.caption), this);
        m_labels[i]->setOrder(true);
        m_labels[i]->setLabelBold(true);
        if (!entry.placeholder)
            m_labels[i]->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_labels[Total]->setLabelPointSize(m_labels[Total]->labelPointSize() * 2);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    auto *firstRow = new QHBoxLayout;
    for (int i = Shift; i <= Status; ++i)
        firstRow->addWidget(m_labels[i]);
    left->addLayout(firstRow);
    layout->addLayout(left, 5);
    auto *when = new QVBoxLayout;
    when->addWidget(m_labels[Date]);
    when->addWidget(m_labels[Time]);
    layout->addLayout(when, 1);
    auto *sums = new QVBoxLayout;
    sums->addWidget(m_labels[SubTotal]);
    sums->addWidget(m_labels[Discount]);
    layout->addLayout(sums, 1);
    layout->addWidget(m_labels[Total], 2);
}

void ReceiptHeaderInfoWidget::setMapper(QDataWidgetMapper *mapper)
{
    if (!mapper)
        return;
    for (int i = 0; i < LabelCount; ++i)
        mapper->addMapping(m_labels[i], kLabels[i].column, QByteArrayLiteral("text"));
    mapper->toFirst();
    mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    // Binding writes the empty values of a missing row; the placeholders
    // stay until there is a row to show.
    if (mapper->currentIndex() < 0) {
        for (int i = 0; i < LabelCount; ++i)
            m_labels[i]->setText(placeholder(i));
    }
}

DblVTextLabel *ReceiptHeaderInfoWidget::label(int which) const
{
    return which >= 0 && which < LabelCount ? m_labels[which] : nullptr;
}

int ReceiptHeaderInfoWidget::column(int which)
{
    return which >= 0 && which < LabelCount ? kLabels[which].column : -1;
}
