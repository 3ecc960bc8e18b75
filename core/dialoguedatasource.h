#pragma once

#include "core/amountrange.h"

#include <QObject>

#include <initializer_list>

class OneRowModel;

// The values a module's dialogue shows, behind their one-row model, with
// the amount the cashier enters kept in its range. A setter that changes a
// shown value announces its columns; the amount slots reset the whole row.
class DialogueDataSource : public QObject
{
    Q_OBJECT

public:
    OneRowModel *rowModel() const { return m_rowModel; }

public slots:
    // The amount between its minimum and its maximum; the row is reset, and
    // the page that asked moves its mapper itself.
    virtual void slotNext();
    // The typed amount, cut to the maximum.
    virtual void slotUpdateAmount(const QString &text);
    // The amount clamped into the range; signalBonusAmountIsSet in any case.
    virtual void slotSetAmount(const QString &text);

signals:
    // The whole row changed: the pages read it again.
    void signalInvalidate();
    void signalBonusAmountIsSet();

protected:
    explicit DialogueDataSource(QObject *parent);

    // The model is the source's child, made by the derived source.
    void setRowModel(OneRowModel *model) { m_rowModel = model; }
    void announce(int column);
    // Stores a changed value and announces its columns; false when it was equal.
    template <typename V>
    bool store(V &member, const V &value, std::initializer_list<int> columns)
    {
        if (member == value)
            return false;
        member = value;
        for (const int column : columns)
            announce(column);
        return true;
    }
    // A changed amount resets the row and tells the pages.
    bool takeAmount(bool changed);

    AmountRange m_range;

private:
    OneRowModel *m_rowModel = nullptr;
};
