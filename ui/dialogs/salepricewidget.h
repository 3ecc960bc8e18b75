#pragma once

#include "receipt/goodsrecord.h"

#include <QList>
#include <QWidget>

class DblHTextLabel;
class FlatTextLabel;
class QVBoxLayout;

// The price choice of a product with several prices: one button per offered
// entry of its price table, the first ten with a digit key.
class SalePriceWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SalePriceWidget(QWidget *parent = nullptr, bool touchMode = false);

    // False when no entry of the price table is offered.
    bool setProduct(const GoodsRecord &goods);

    QList<DblHTextLabel *> buttons() const { return m_buttons; }
    int currentButton() const { return m_current; }

signals:
    // The key of the chosen price-table entry.
    void signalPriceSelected(int key);

public slots:
    void slotNext();
    void slotPrevious();
    void slotSelect();
    void slotClicked();
    void slotAction();
    void slotBack();

private:
    void clear();
    void select(int i);

    QVBoxLayout *m_mainLayout = nullptr;
    FlatTextLabel *m_title = nullptr;
    QVBoxLayout *m_buttonLayout = nullptr;
    QList<DblHTextLabel *> m_buttons;
    int m_current = 0;
};
