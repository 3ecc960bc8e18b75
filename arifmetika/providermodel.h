#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

namespace arifmetika {

class Storage;

// The provider catalogue with each row's match code and availability.
class ProviderModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        ROLE_PROVIDER_CATEGORY = Qt::UserRole + 2,
        ROLE_PROVIDER_MATCH = Qt::UserRole + 3,
        ROLE_FILTER_MODE = Qt::UserRole + 4,
    };

    explicit ProviderModel(const Storage *storage, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void reset();

private:
    const Storage *storage;
};

// Shows the providers that match what the cashier chose; with a filter set
// the best match comes first, names order the rest.
class ProviderProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    // Match codes from this one up mean "no match".
    static constexpr int kHiddenMatch = 0x3fff;

    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

} // namespace arifmetika
