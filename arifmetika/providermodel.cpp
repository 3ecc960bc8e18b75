/*
 * Shows the storage's providers as a one-column table, and filters and sorts them in a proxy. The
 * proxy knows nothing of the filters: it reads match code and filter mode through the model's own
 * roles. Storage's filter setters send no signal, so reset() has to follow a filter change for the
 * proxy to filter and sort again.
 */
#include "arifmetika/providermodel.h"

#include "arifmetika/storage.h"

#include <QApplication>
#include <QPalette>

namespace arifmetika {

ProviderModel::ProviderModel(const Storage *s, QObject *parent) : QAbstractTableModel(parent), storage(s) {}

int ProviderModel::rowCount(const QModelIndex &parent) const
{
    return (parent.isValid() || !storage) ? 0 : storage->providerCount();
}

int ProviderModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant ProviderModel::data(const QModelIndex &index, int role) const
{
    if (!storage || !index.isValid() || index.row() >= storage->providerCount())
        return QVariant();
    const int row = index.row();
    // Answered before the column check, so an unavailable provider is shaded but stays selectable,
    // as flags() does not look at availability.
    if (role == Qt::BackgroundRole) {
        if (storage->isProviderUnavailable(row))
            return QApplication::palette().brush(QPalette::Active, QPalette::Mid);
        return QVariant();
    }
    if (index.column() != 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return storage->providerAt(row).name;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case ROLE_PROVIDER_CATEGORY:
        return storage->providerAt(row).categoryId;
    case ROLE_PROVIDER_MATCH:
        return int(storage->providerMatch(row));
    case ROLE_FILTER_MODE:
        return storage->filterMode();
    default:
        return QVariant();
    }
}

QVariant ProviderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return storage ? storage->providerHeader() : tr("Поставщик услуги");
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ProviderModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? (Qt::ItemIsSelectable | Qt::ItemIsEnabled) : Qt::NoItemFlags;
}

void ProviderModel::reset()
{
    beginResetModel();
    endResetModel();
}

bool ProviderProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return sourceModel()->data(index, ProviderModel::ROLE_PROVIDER_MATCH).toInt() < kHiddenMatch;
}

bool ProviderProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QAbstractItemModel *source = sourceModel();
    // The mode is the same for all rows, so asking for the left one is enough; 2 means that some
    // filter is set.
    const bool byMatch = source->data(left, ProviderModel::ROLE_FILTER_MODE).toInt() == 2;
    const auto key = [&](const QModelIndex &index) {
        const QString name = source->data(index, Qt::DisplayRole).toString();
        if (!byMatch)
            return name;
        const int match = source->data(index, ProviderModel::ROLE_PROVIDER_MATCH).toInt();
        // Four hex digits with leading zeros make text order equal number order: code 26 becomes
        // "001a" and sorts after "0005". Equal codes leave the decision to the name. The name is
        // inserted last, so a "%1" inside it is not replaced.
        return QStringLiteral("%1%2").arg(match, 4, 16, QLatin1Char('0')).arg(name);
    };
    return QString::localeAwareCompare(key(left), key(right)) < 0;
}

} // namespace arifmetika
