#pragma once

#include "receipt/goodsrecord.h"
#include "ui/dialogs/choicepage.h"

class QVBoxLayout;

// The price choice of a product with several prices: one button per offered
// entry of its price table.
class SalePriceWidget : public ChoicePage
{
    Q_OBJECT

public:
    explicit SalePriceWidget(QWidget *parent = nullptr, bool touchMode = false);

    // False when no entry of the price table is offered.
    bool setProduct(const GoodsRecord &goods);

public slots:
    void slotAction() override;

signals:
    // The key of the chosen price-table entry.
    void signalPriceSelected(int key);

private:
    void clear();

    QVBoxLayout *m_buttonLayout = nullptr;
};
