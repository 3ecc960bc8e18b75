#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"

#include <QModelIndex>
#include <QWidget>

class DblHTextLabel;
class DblVTextLabel;
class QDataWidgetMapper;
class ReferenceModel;

// The details of the goods reference screen's current product and the money
// it would add to the receipt.
class ReferenceFooter : public QWidget
{
    Q_OBJECT

public:
    explicit ReferenceFooter(QWidget *parent = nullptr);

    // Name, code, type and price follow the mapper's row of the model.
    void setModel(ReferenceModel *model);
    // Neither recomputes the cost.
    void setReceiptSum(const CashCurrency &sum);
    void setQuantity(const CashQuantity &quantity);
    // The last searched text.
    void setSearchText(const QString &text);

    CashCurrency receiptSum() const { return m_receiptSum; }
    CashQuantity quantity() const { return m_quantity; }

    QString searchText() const;
    QString nameText() const;
    QString codeText() const;
    QString typeText() const;
    QString priceText() const;
    QString quantityText() const;
    QString costText() const;
    QString receiptSumText() const;

public slots:
    // A negative index shows no product.
    void showRow(int index, Quantity quantity);
    void showCurrent(const QModelIndex &index);

private:
    void recompute();

    DblHTextLabel *m_search = nullptr;
    DblHTextLabel *m_name = nullptr;
    DblHTextLabel *m_code = nullptr;
    DblHTextLabel *m_type = nullptr;
    DblVTextLabel *m_price = nullptr;
    DblVTextLabel *m_quantityLabel = nullptr;
    DblVTextLabel *m_cost = nullptr;
    DblVTextLabel *m_receiptSumLabel = nullptr;
    QDataWidgetMapper *m_mapper = nullptr;
    CashCurrency m_receiptSum;
    CashQuantity m_quantity = CashQuantity(1000);
};
