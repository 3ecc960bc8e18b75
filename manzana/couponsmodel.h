#pragma once

#include "manzana/couponitem.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

namespace manzana {

// The coupons table: every change that adds rows leaves one empty row at
// the end for the next coupon.
class CouponsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CouponsModel(const QStringList &numbers, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    void setItems(const QVector<CouponItem> &rows);
    void removeRow(int row);
    void removeNotApplicable();
    QStringList applicableNumbers() const;
    QVector<CouponItem> items() const { return m_rows; }
    void clear();
    bool hasNotApplicable() const;

private:
    QVector<CouponItem> m_rows;

    void appendEmptyRowIfNeeded();
};

} // namespace manzana
