/*
 * Passes the cashier's amount through the range and refreshes the row when the range reports a
 * change. setRowModel must have run first, since m_rowModel starts null and is dereferenced here.
 */
#include "core/dialoguedatasource.h"

#include "core/onerowmodel.h"
#include "core/typedamount.h"

DialogueDataSource::DialogueDataSource(QObject *parent)
    : QObject(parent)
{
}

void DialogueDataSource::announce(int column)
{
    m_rowModel->setData(m_rowModel->index(0, column), QVariant(), Qt::EditRole);
}

bool DialogueDataSource::takeAmount(bool changed)
{
    if (!changed)
        return false;
    // Reset before the signal, so pages reading again on signalInvalidate find the new row.
    m_rowModel->resetRow();
    emit signalInvalidate();
    return true;
}

void DialogueDataSource::slotNext()
{
    m_range.toggle();
    m_rowModel->resetRow();
}

void DialogueDataSource::slotUpdateAmount(const QString &text)
{
    takeAmount(m_range.setValueUpToMaximum(currencyFromText(text)));
}

void DialogueDataSource::slotSetAmount(const QString &text)
{
    takeAmount(m_range.setValueClamped(currencyFromText(text)));
    emit signalBonusAmountIsSet();
}
