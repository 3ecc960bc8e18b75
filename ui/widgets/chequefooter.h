#pragma once

#include <QWidget>

class DblHTextLabel;
class QDataWidgetMapper;

// The details of the current receipt line under the receipt table of the
// keyboard screen: name, article, barcode, kind, price, quantity and sum.
class ChequeFooter : public QWidget
{
    Q_OBJECT

public:
    explicit ChequeFooter(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    // Line columns 1 name, 0 article, 11 barcode, 4 kind, 2 price,
    // 5 quantity, 6 sum.
    void setModels(QDataWidgetMapper *footer);
    // Empties the figures; the captions stay.
    void clear();

    DblHTextLabel *nameLabel() const { return m_nameLabel; }
    DblHTextLabel *articleLabel() const { return m_articleLabel; }
    DblHTextLabel *barcodeLabel() const { return m_barcodeLabel; }
    DblHTextLabel *typeLabel() const { return m_typeLabel; }
    DblHTextLabel *priceLabel() const { return m_priceLabel; }
    DblHTextLabel *lineQuantityLabel() const { return m_lineQuantityLabel; }
    DblHTextLabel *sumLabel() const { return m_sumLabel; }

private:
    DblHTextLabel *m_nameLabel = nullptr;
    DblHTextLabel *m_articleLabel = nullptr;
    DblHTextLabel *m_barcodeLabel = nullptr;
    DblHTextLabel *m_typeLabel = nullptr;
    DblHTextLabel *m_priceLabel = nullptr;
    DblHTextLabel *m_lineQuantityLabel = nullptr;
    DblHTextLabel *m_sumLabel = nullptr;
};
