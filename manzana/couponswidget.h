#pragma once

#include <QWidget>

class QPushButton;
class QTableView;

namespace manzana {

class CouponsModel;

// The coupons page: typing coupons (entry mode) and, after the service's
// answer, reviewing which ones do not apply (check mode).
class CouponsWidget : public QWidget
{
    Q_OBJECT

public:
    CouponsWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), bool touch = false);

    void setModel(CouponsModel *model);
    void showCheckMode();
    void showEntryMode();

    QTableView *table() const { return m_table; }
    QPushButton *abortButton() const { return m_abort; }
    QPushButton *continueButton() const { return m_continue; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *deleteButton() const { return m_delete; }

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void modelResetted();
    void abortSlot();
    void backSlot();
    void continueSlot();
    void removeCouponSlot();

signals:
    void signalContinue();
    void signalSaveState();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    const bool touch;
    QTableView *m_table = nullptr;
    QPushButton *m_abort = nullptr;
    QPushButton *m_continue = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_delete = nullptr;

    void postKey(int key);
};

} // namespace manzana
