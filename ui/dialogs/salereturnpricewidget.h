#pragma once

#include "core/cashcurrency.h"
#include "receipt/goodsrecord.h"

#include <QWidget>

class NumPadWidget;
class QLabel;
class QLineEdit;
class QRegExpValidator;

// The unit price of a sale-return item, typed by the cashier.
class SaleReturnPriceWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SaleReturnPriceWidget(QWidget *parent = nullptr, bool touchMode = false);

    void setProduct(const GoodsRecord &goods);
    // The price line takes the focus and the keyboard.
    void activate();
    // Gives the keyboard back when the page is left.
    void deactivate();

    QLineEdit *priceLine() const { return m_priceLine; }
    NumPadWidget *keypad() const { return m_keypad; }
    QString codeText() const;
    QString nameText() const;
    QString currentPriceText() const;
    bool isTouchMode() const { return m_touchMode; }

signals:
    void setProductPrice(Currency price);

public slots:
    void slotEditingFinished();
    void slotChangeCurrentNumber(QString text);
    void back();

private:
    QLabel *m_title = nullptr;
    QLabel *m_code = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_price = nullptr;
    QLineEdit *m_priceLine = nullptr;
    QRegExpValidator *m_validator = nullptr;
    NumPadWidget *m_keypad = nullptr;
    const bool m_touchMode;
};
