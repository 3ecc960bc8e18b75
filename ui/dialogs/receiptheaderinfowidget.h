#pragma once

#include <QWidget>

class DblVTextLabel;
class QDataWidgetMapper;

// The details of the current found document, above the document list.
class ReceiptHeaderInfoWidget : public QWidget
{
    Q_OBJECT

public:
    enum Label { Shift, Cash, Number, Type, Status, Date, Time, SubTotal, Discount, Total, LabelCount };

    explicit ReceiptHeaderInfoWidget(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    // Binds each value to its header-model column; the mapper shows the first row.
    void setMapper(QDataWidgetMapper *mapper);
    DblVTextLabel *label(int which) const;
    // The header-model column a label shows.
    static int column(int which);

private:
    DblVTextLabel *m_labels[LabelCount];
};
