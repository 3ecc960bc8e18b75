#pragma once

#include "ui/dialogs/datespinner.h"
#include "ui/dialogs/listspinner.h"
#include "ui/dialogs/numberspinner.h"

#include <QWidget>

class FramedLabel;
class QHBoxLayout;

// The filter panel of the document search: shift date, cash number, document
// number and type, stepped field by field.
class DocChooseWidget : public QWidget
{
    Q_OBJECT

public:
    enum Field { ShiftField, CashField, NumberField, TypeField, FieldCount };
    enum { ResetMaximum = 999 };

    explicit DocChooseWidget(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    void setShift(const QString &shift);
    void setCashList(const QStringList &cashNumbers);
    void setDocsNum(int maximum);
    void setTypesList(const QStringList &types);
    void dropNamedValues(int field);
    void reset();

    void previousField();
    void nextField();
    void valueUp();
    void valueDown();

    // Empty for "ВСЕ".
    QString shiftText() const;
    // -1 for "ВСЕ" or a text that is not a number.
    int cashNumber() const;
    int documentNumber() const;
    // The type is never passed on.
    int documentType() const { return 0; }

    int currentField() const { return m_currentField; }
    // The text a field's frame shows.
    QString fieldText(int field) const;
    FramedLabel *fieldFrame(int field) const;

private:
    ValueSpinner &spinner(int field);
    void showField(int field);
    void showAll();
    void highlight();

    int m_currentField = ShiftField;
    QHBoxLayout *m_layout;
    FramedLabel *m_frames[FieldCount];
    DateSpinner m_shift;
    ListSpinner m_cash;
    NumberSpinner m_number;
    ListSpinner m_type;
};
