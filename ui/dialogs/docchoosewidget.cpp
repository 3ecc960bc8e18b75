#include "ui/dialogs/docchoosewidget.h"

#include "ui/dialogs/framedlabel.h"
#include "ui/dialogs/localdate.h"

#include <QHBoxLayout>

#include <algorithm>

namespace {

// Non-numeric texts count as 0.
QStringList sortedByValue(QStringList list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return list;
}

int numberOrAny(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : -1;
}

} // namespace

DocChooseWidget::DocChooseWidget(QWidget *parent, Qt::WindowFlags f)
    : QWidget(parent, f), m_layout(new QHBoxLayout(this))
{
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    const QString captions[FieldCount] = {tr("СМЕНА"), tr("КАССА"), tr("ДОКУМЕНТ"), tr("ТИП")};
    for (int i = 0; i < FieldCount; ++i) {
        m_frames[i] = new FramedLabel(QString(), captions[i], this);
        m_frames[i]->setOrder(true);
        m_frames[i]->setBold(true);
        m_frames[i]->setPointSize(24);
        m_layout->addWidget(m_frames[i]);
    }
    reset();
}

ValueSpinner &DocChooseWidget::spinner(int field)
{
    switch (field) {
    case ShiftField: return m_shift;
    case CashField: return m_cash;
    case NumberField: return m_number;
    default: return m_type;
    }
}

void DocChooseWidget::showField(int field)
{
    m_frames[field]->setLabelTextAndUpdate(spinner(field).text());
}

void DocChooseWidget::showAll()
{
    for (int i = 0; i < FieldCount; ++i)
        showField(i);
}

void DocChooseWidget::highlight()
{
    for (int i = 0; i < FieldCount; ++i)
        m_frames[i]->setHighlighted(i == m_currentField);
}

void DocChooseWidget::setShift(const QString &shift)
{
    m_shift.setBase(shift);
    m_shift.updateInNamed();
    m_shift.refresh();
    showField(ShiftField);
}

void DocChooseWidget::setCashList(const QStringList &cashNumbers)
{
    m_cash.setPlainValues(sortedByValue(cashNumbers));
    m_cash.updateInNamed();
    m_cash.refresh();
    showField(CashField);
}

void DocChooseWidget::setDocsNum(int maximum)
{
    m_number.setMaximum(maximum);
    m_number.updateInNamed();
    m_number.refresh();
    showField(NumberField);
}

void DocChooseWidget::setTypesList(const QStringList &types)
{
    m_type.setPlainValues(types);
    m_type.updateInNamed();
    m_type.refresh();
    showField(TypeField);
}

void DocChooseWidget::dropNamedValues(int field)
{
    if (field < 0 || field >= FieldCount)
        return;
    ValueSpinner &s = spinner(field);
    s.setNamedValues(QStringList());
    s.updateInNamed();
    s.refresh();
    s.stepForward();
    showAll();
}

void DocChooseWidget::reset()
{
    m_currentField = ShiftField;
    const QStringList any{tr("ВСЕ")};
    for (int i = 0; i < FieldCount; ++i)
        spinner(i).setNamedValues(any);
    m_shift.setBase(LocalDate::today().toString(QStringLiteral("yyMMdd")));
    m_cash.setPlainValues(QStringList());
    m_number.setMaximum(ResetMaximum);
    m_type.setPlainValues(QStringList());
    for (int i = 0; i < FieldCount; ++i) {
        spinner(i).updateInNamed();
        spinner(i).refresh();
    }
    showAll();
    highlight();
}

void DocChooseWidget::previousField()
{
    m_currentField = m_currentField == 0 ? FieldCount - 1 : m_currentField - 1;
    highlight();
}

void DocChooseWidget::nextField()
{
    m_currentField = m_currentField == FieldCount - 1 ? 0 : m_currentField + 1;
    highlight();
}

void DocChooseWidget::valueUp()
{
    spinner(m_currentField).stepBackward();
    showField(m_currentField);
}

void DocChooseWidget::valueDown()
{
    spinner(m_currentField).stepForward();
    showField(m_currentField);
}

QString DocChooseWidget::shiftText() const
{
    const QString text = m_shift.text();
    return text == tr("ВСЕ") ? QString() : text;
}

int DocChooseWidget::cashNumber() const
{
    return m_cash.text() == tr("ВСЕ") ? -1 : numberOrAny(m_cash.text());
}

int DocChooseWidget::documentNumber() const
{
    return m_number.text() == tr("ВСЕ") ? -1 : numberOrAny(m_number.text());
}

QString DocChooseWidget::fieldText(int field) const
{
    return field >= 0 && field < FieldCount ? m_frames[field]->text() : QString();
}

FramedLabel *DocChooseWidget::fieldFrame(int field) const
{
    return field >= 0 && field < FieldCount ? m_frames[field] : nullptr;
}
