#pragma once

#include "core/cashcurrency.h"

#include <QWidget>

class DblHTextLabel;
class QLabel;
class QPushButton;

// The last step of a sale return: the refund amount and how it is paid
// back; the total key confirms, the cancel button leaves.
class SaleRetCloseRecWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SaleRetCloseRecWidget(QWidget *parent = nullptr, bool touchMode = false);

    void setRefund(const Currency &amount, const QString &text, bool toCard);

    bool toCard() const { return m_toCard; }
    QString infoText() const;
    QString amountText() const;
    QString wayText() const;
    QPushButton *totalButton() const { return m_totalButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

signals:
    // True: the refund goes to the payment card.
    void signalPrintSaleRet(bool toCard);

public slots:
    void slotCloseCheque();
    void back();
    void clear();

private:
    QLabel *m_title = nullptr;
    QLabel *m_info = nullptr;
    DblHTextLabel *m_amount = nullptr;
    bool m_toCard = false;
    QPushButton *m_totalButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
