#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

namespace arifmetika {

class Storage;

// The catalogue's categories, "ВСЕ КАТЕГОРИИ" among them, one column.
class ProviderCategoryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        ROLE_CATEGORY_ID = Qt::UserRole + 1,
    };

    explicit ProviderCategoryModel(const Storage *storage, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The storage replaced its lists.
    void reset();

private:
    const Storage *storage;
};

// Categories in the order of their numeric ids, so "-1" (all) comes first.
class ProviderCategoryProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

} // namespace arifmetika
